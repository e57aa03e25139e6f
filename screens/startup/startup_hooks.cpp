// Installs the start-up subsystem's answers to the hooks.
#include "screens/startup/startup_hooks.h"

#include "core/hooks.h"
#include "screens/startup/twkoptions.h"

void install_startup_hooks() { g_hooks.show_twkoptions = open_options_screen; }
