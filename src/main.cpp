// Velmora 2.0: builds the application object and hands over to start-up.

#include "app/Startup.h"
#include "ui/Application.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (!ui::Application::desktopAvailable(argc, argv)) {
        std::fprintf(stderr, "%s\n", ui::kNoDesktop);
        return 1;
    }
    ui::Application app(argc, argv);
    return app::run(app);
}
