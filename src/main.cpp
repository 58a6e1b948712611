// Velmora 2.0: builds the application object and hands over to start-up.

#include "app/Startup.h"
#include "ui/Application.h"
#include "ui/FontsAhead.h"
#include "ui/Screen.h"

int main(int argc, char **argv)
{
    // A display that cannot be reached is said in Italian, never an abort.
    ui::ScreenWatch screen(ui::screenWait());
    const ui::FontsAhead fonts;
    ui::Application app(argc, argv);
    screen.answered();
    return app::run(app);
}
