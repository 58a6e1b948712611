#pragma once
// fontconfig set up by a test: a configuration of its own that reads the
// fonts of one folder and writes caches to another, which stands for the
// system's cache folder as root has it (fontconfig writes to the first cache
// folder it may write to).

#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes the configuration to `path`, for FONTCONFIG_FILE, and returns `path`.
inline QString writeFontConfig(const QString &path, const QString &fonts, const QString &cache)
{
    put(path, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + QFile::encodeName(fonts) + "</dir><cachedir>"
                  + QFile::encodeName(cache) + "</cachedir></fontconfig>\n");
    return path;
}

// Whether a font cache was written under `folder`, in any folder within.
inline bool holdsFontCache(const QString &folder)
{
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.isDir() ? holdsFontCache(entry.filePath()) : entry.fileName().contains(QLatin1String(".cache-")))
            return true;
    }
    return false;
}
