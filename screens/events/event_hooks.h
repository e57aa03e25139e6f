// Installs the event screens' answers to the hooks: the storm dialog, the event popup and the sinking screen.
#pragma once

void install_event_screen_hooks();
