// The hooks table and the opening of modal game screens.
#include "core/hooks.h"

#include "core/globals.h"

game_hooks g_hooks;

void clear_hooks() { g_hooks = game_hooks{}; }

void open_screen(const std::function<void()>& show, int16_t& busy) {
    if (!show) {
        busy = 0;
        return;
    }
    show();
}

void open_screen(const std::function<void()>& show) { open_screen(show, g_screen_busy); }
