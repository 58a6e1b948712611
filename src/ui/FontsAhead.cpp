#include "ui/FontsAhead.h"

#include <fontconfig/fontconfig.h>

namespace ui {

// Qt's font system calls it again on the window's thread and finds the
// configuration made.
FontsAhead::FontsAhead() : m_thread([] { FcInit(); }) {}

FontsAhead::~FontsAhead() { finish(); }

void FontsAhead::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ui
