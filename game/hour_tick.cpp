// The hour tick of the clock and the ships' hour at sea.
#include "game/hour_tick.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "events/sea_events.h"
#include "game/day_sequence.h"
#include "simulation/clock.h"
#include "simulation/movement.h"
#include "simulation/speed_date.h"

#include <QTimer>

// Turns each timeout of Timer_sim into one game hour: the ships move first, then the day sequence
// runs if it is due, then map and date are refreshed. Ships move in index order up to the count
// taken at the start, and one that did not move skips the passage test.
void move_ships(double hours) {
    g_loss_text.clear();
    const int32_t count = ship_cnt;
    for (int32_t i = 0; i < count; ++i) {
        if (!move_ship(i, hours))
            continue;
        int32_t ship = i;
        check_canalpassage(ship);
    }
}

void Timer_sim_Timer() {
    if (!play_time_left())
        return;
    // A timeout that arrives while an earlier tick is still at work is dropped here.
    if (g_clock.tick_busy == 1)
        return;
    g_clock.tick_busy = 1;
    g_clock.failures.clear();
    failure_record& log = g_clock.failures;
    // While the group is waited for, no hour passes and no ship moves.
    if (g_clock.net_waiting == 0) {
        guarded(log, "hour", [] { ++glob_hrs; });
        guarded(log, "move_ships", [] { move_ships(1.0); });
    }
    // The tick that raises the hour from 24 to 25 starts the day, and run_day_sequence sets it
    // back to 1.
    if (guarded_test(log, "day due", [] { return glob_hrs > 24 || g_clock.net_waiting == 1; })) {
        bool go_on = true;
        guarded(log, "day sequence", [&] { go_on = run_day_sequence(); });
        // The network wait has already cleared tick_busy, so the next tick can enter and ask
        // again.
        if (!go_on)
            return;
    }
    guarded(log, "draw_map", [] {
        if (!g_live_options.slow_refresh)
            call_hook(g_hooks.main.draw_map, 1);
    });
    guarded(log, "show_date", show_date);
    g_clock.tick_busy = 0;
}

void install_game_loop() {
    static const bool installed = [] {
        QObject::connect(&Timer_sim(), &QTimer::timeout, &Timer_sim_Timer);
        return true;
    }();
    (void)installed;
}
