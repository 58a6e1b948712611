#include "ui/FontsAhead.h"

#include <dlfcn.h>

namespace ui {

FontsAhead::FontsAhead()
    : m_thread([] {
          // The library Qt's font system already links: taken by name, the
          // program needs no headers of its own for one call. Loading twice
          // is safe: fontconfig keeps the first configuration made.
          void *library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
          if (!library)
              return;
          if (auto *init = reinterpret_cast<int (*)()>(::dlsym(library, "FcInit")))
              init();
          ::dlclose(library);
      })
{}

FontsAhead::~FontsAhead() { m_thread.join(); }

} // namespace ui
