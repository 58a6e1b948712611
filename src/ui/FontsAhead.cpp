#include "ui/FontsAhead.h"

#include "ui/StartCrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <fontconfig/fontconfig.h>

namespace ui {

namespace {

// A folder of the process's own for the caches fontconfig makes, in the
// session's runtime folder (cleared when the session ends) or the temporary one.
QByteArray makeCacheFolder()
{
    QString parent = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (parent.isEmpty() || !QFileInfo(parent).isWritable())
        parent = QDir::tempPath();
    QByteArray folder = QFile::encodeName(parent + QStringLiteral("/velmora-fonts-XXXXXX"));
    if (!::mkdtemp(folder.data()))
        return {};
    return folder;
}

QByteArray escaped(const QByteArray &text) { return QString::fromLocal8Bit(text).toHtmlEscaped().toUtf8(); }

// The user's configuration as fontconfig would load it, our cache folder first.
void loadConfiguration(const QByteArray &cacheFolder)
{
    FcConfig *config = FcConfigCreate();
    if (!config)
        sayAndEndNow(kNoMemoryToStart);
    if (!cacheFolder.isEmpty()) {
        const QByteArray first =
            "<?xml version=\"1.0\"?><fontconfig><cachedir>" + escaped(cacheFolder) + "</cachedir></fontconfig>";
        // A few bytes in memory fail to parse only when memory cannot be had;
        // without them the system's cache folder would come first.
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(first.constData()), FcTrue))
            sayAndEndNow(kNoMemoryToStart);
    }
    // Null: FONTCONFIG_FILE, or the system's fonts.conf. A configuration that
    // does not parse is built all the same, as fontconfig's own default is.
    FcConfigParseAndLoad(config, nullptr, FcTrue);
    // Building fails only when memory cannot be had. Left without a current
    // configuration, the first to ask fontconfig would make the default one,
    // which writes to the system's caches.
    if (!FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        noteMemorySaid("Cannot allocate memory");
        sayAndEndNow(kNoMemoryToStart);
    }
    FcConfigDestroy(config); // the current configuration keeps its own reference
}

} // namespace

FontsAhead::FontsAhead()
    : m_cacheFolder(makeCacheFolder()), m_thread([folder = m_cacheFolder] { loadConfiguration(folder); })
{}

FontsAhead::~FontsAhead()
{
    finish();
    if (!m_cacheFolder.isEmpty())
        QDir(QFile::decodeName(m_cacheFolder)).removeRecursively();
}

void FontsAhead::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ui
