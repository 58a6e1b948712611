// Velmora 2.0: hands over to start-up.

#include "app/Startup.h"

int main(int argc, char **argv) { return app::start(argc, argv); }
