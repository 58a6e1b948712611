#include "ui/FontsAhead.h"

#include <fontconfig/fontconfig.h>

namespace ui {

// Qt's font system calls it again on the window's thread and finds the
// configuration made.
FontsAhead::FontsAhead() : m_thread([] { FcInit(); }) {}

FontsAhead::~FontsAhead() { m_thread.join(); }

} // namespace ui
