#pragma once
// Qt's font system loads the font configuration (fontconfig's files and
// caches) on the window's thread when the first text is shown. Loaded on a
// thread of its own while Qt's platform reaches the display, it is ready when
// the login window draws its first text, which then comes sooner.

#include <thread>

namespace ui {

class FontsAhead {
public:
    FontsAhead();
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

    // Waits until the configuration is loaded.
    void finish();

private:
    std::thread m_thread;
};

} // namespace ui
