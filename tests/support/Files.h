#pragma once
// Files a test prepares and reads back whole: by path, or by name in a
// temporary folder of the test's own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The file's bytes; "<missing>" when it cannot be read, which no expected
// content equals.
inline QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes `bytes` as the whole file, its folder made first.
inline void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// The refusal of a save whose file name is a symbolic link, naming the file.
inline QString linkMessage(const QString &path)
{
    return QStringLiteral("Attenzione: il file \"%1\" è un collegamento simbolico ad un altro file, quindi per "
                          "sicurezza non viene sovrascritto.\r\n\r\n"
                          "Eliminare il collegamento dalla cartella del programma e ripetere l'operazione.")
        .arg(path);
}

// A temporary folder, removed with its files at the end of the test.
class InFolder {
protected:
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray content(const QString &name) const { return contentOf(file(name)); }
    void put(const QString &name, const QByteArray &bytes) const { ::put(file(name), bytes); }

    QTemporaryDir dir;
};
