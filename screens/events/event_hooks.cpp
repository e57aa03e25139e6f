// Installs the event screens' answers to the hooks.
#include "screens/events/event_hooks.h"

#include "core/hooks.h"
#include "screens/events/twkevent.h"
#include "screens/events/twksturm.h"
#include "screens/events/twkunter.h"

void install_event_screen_hooks() {
    g_hooks.show_twkevent = open_event_form;
    g_hooks.show_twksturm = open_storm_form;
    g_hooks.show_twkunter = open_sinking_form;
}
