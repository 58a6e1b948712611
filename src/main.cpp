// Velmora 2.0: builds the application object and hands over to start-up.

#include "app/Startup.h"
#include "ui/Application.h"

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    return app::run(app);
}
