// Velmora 2.0: builds the application object and hands over to start-up.

#include "app/Startup.h"
#include "ui/Application.h"
#include "ui/Screen.h"

#include <cstdio>

int main(int argc, char **argv)
{
    const QString noScreen = ui::screenProblem(argc, argv);
    if (!noScreen.isEmpty()) {
        std::fprintf(stderr, "%s\n", noScreen.toUtf8().constData());
        return 1;
    }
    ui::Application app(argc, argv);
    return app::run(app);
}
