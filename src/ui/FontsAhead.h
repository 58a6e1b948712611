#pragma once
// Qt's font system loads the font configuration (fontconfig's files and
// caches) on the window's thread when the first text is shown. Loaded on a
// thread of its own while Qt's platform reaches the display, it is ready when
// the login window draws its first text, which then comes sooner.
//
// The configuration made here writes the caches it has to make in a folder
// of the process's own, removed at the end, and reads the valid caches of
// the system and the user as always: fontconfig writes to the first cache
// folder it may write to, which for root is the system's, and a start that
// could not read the fonts (memory short) would leave a cache without them
// that every program on the machine then reads.

#include <QByteArray>
#include <thread>

namespace ui {

class FontsAhead {
public:
    FontsAhead();
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

    // Waits until the configuration is loaded and current. Before Qt's font
    // system or anything else first asks fontconfig.
    void finish();

private:
    QByteArray m_cacheFolder;
    std::thread m_thread;
};

} // namespace ui
