// The quit routine and the update launch: both end the program once a save in flight is written.
#include "game/quit.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "network/mcast_control.h"
#include "platform/event_loop.h"
#include "savegame/save_in_flight.h"
#include "screenkit/flic.h"
#include "simulators/sim_sound.h"

#include <cstdlib>

namespace {

void free_bitmap(intptr_t& handle) {
    if (handle != 0) {
        std::free(reinterpret_cast<void*>(handle));
        handle = 0;
    }
}

} // namespace

void quit_game(int16_t& cancel) {
    g_skip_activate = 1;
    if (call_hook(g_hooks.kit.ask_yes_no, get_text(QStringLiteral("quit_msg"))) != 1) {
        cancel = -1;
        return;
    }
    // Each step on its own: quitting never fails visibly, and a step with nothing to free is skipped.
    failure_record ignored;
    guarded(ignored, "close_flic", [] {
        if (g_flic_handle > 0)
            close_flic();
    });
    guarded(ignored, "winner", [] {
        if (noplayers > 0)
            call_hook(g_hooks.winner.show_twk_winner);
    });
    guarded(ignored, "leave_network", [] {
        if (g_net_role <= 0)
            return;
        leave_network_game(MCast1(), g_net_name);
        call_hook(g_hooks.wizard.set_join_caption, get_text(QStringLiteral("intro_jn11")));
    });
    guarded(ignored, "map_bitmaps", [] {
        free_bitmap(g_map_texture);
        free_bitmap(g_map_overlay_mask);
        free_bitmap(g_map_overlay);
    });
    guarded(ignored, "map_view", [] {
        // The picture buffer lets go of the view before it is freed under it.
        call_hook(g_hooks.main.detach_map_view);
        free_bitmap(g_map_view);
    });
    guarded(ignored, "sound", [] { cleanup_sound(); });
    do_events();
    end_program_after_save();
}

bool run_online_update() {
    // Without the update screen there is nothing to repair with: the player is told and the game goes on.
    if (!g_hooks.update.run_update_screen) {
        call_hook(g_hooks.kit.show_warning, g_game_title, QString::fromLatin1(UPDATE_NOT_AVAILABLE));
        return false;
    }
    const update_request repair{{{QStringLiteral("Twk QZT"), g_app_path, 2, 1, 2, 1, QString()}}, false};
    failure_record ignored;
    guarded(ignored, "update_screen", [&] { call_hook(g_hooks.update.run_update_screen, repair); });
    end_program_after_save();
    return true;
}
