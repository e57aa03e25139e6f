// Until the manoeuvres are in, the manual buttons end the entry or hand over to the exit's lever at once.
#include "harbour/manual_steering.h"

#include "core/globals.h"

void manual_entry_click(manual_steering_screen& screen) {
    if (screen.manual_busy == 1)
        return;
    g_screen_busy = 0;
}

void manual_exit_click(manual_steering_screen& screen, const std::function<void()>& hand_over) {
    if (screen.manual_busy == 1)
        return;
    if (hand_over)
        hand_over();
}
