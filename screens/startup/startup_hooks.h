// Installs the start-up subsystem's answers to the hooks: the options screen for the main screen's side bar.
#pragma once

void install_startup_hooks();
