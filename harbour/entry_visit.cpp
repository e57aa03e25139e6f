// The harbour entry screen's engine half (twkeinlauf): the set-up with the berth allocation, and the tug.
#include "harbour/entry_visit.h"

#include "core/globals.h"
#include "core/guard.h"
#include "harbour/tug_service.h"
#include "screenkit/pictures.h"
#include "simulation/harbour_entry.h"
#include "simulation/ship_event_support.h"

namespace {

// Both writes go together: done makes the click handlers below return at once, and g_screen_busy
// at 0 is the same signal entry_manual_click reads after steering by hand.
void end_entry(entry_visit& visit) {
    visit.done = true;
    g_screen_busy = 0;
}

void allocate(entry_visit& visit, picbuf& map) {
    manual_steering_screen& s = visit.screen;
    // The outcome is read back from the ship's liegeplatz below. The map is loaded before that
    // check, so the load is attempted with or without a berth.
    allocate_berth(s.ship_idx, s.harbour_idx);
    guarded_statement([&] { load_harbour_map(map, s.harbour_idx); });
    if (ship_at(s.ship_idx).liegeplatz != NO_BERTH)
        return;
    // The callback may be unset; the waiting days and the end of the visit follow either way.
    if (s.show_message)
        s.show_message(full_harbour_message(s.ship_idx, s.harbour_idx));
    ship_at(s.ship_idx).wartezeit = FULL_HARBOUR_WAIT_DAYS;
    end_entry(visit);
}

} // namespace

void activate_entry(entry_visit& visit, picbuf& map) {
    manual_steering_screen& s = visit.screen;
    visit.done = false;
    // Has to run first: the berth check and allocate read the ship and harbour indices it sets up
    // in the screen.
    visit.Label_info = start_tug_visit(s, "en_shm1b");
    // A ship that already holds a berth here (the screen activated again after a manoeuvre) keeps it.
    if (ship_at(s.ship_idx).liegehafen != s.harbour_idx)
        allocate(visit, map);
}

void entry_tug_click(entry_visit& visit) {
    if (visit.done)
        return;
    manual_steering_screen& s = visit.screen;
    if (!pay_tug(s))
        return;
    // Reached only after pay_tug succeeded, so a refused payment counts no entry and leaves done
    // false for another try.
    harbour_at(s.harbour_idx).port_entries.at(std::size_t(s.company_idx)) += 1;
    end_entry(visit);
}

bool wait_for_tugs(entry_visit& visit) {
    if (visit.done || visit.screen.tug_strike != 1)
        return false;
    ship_at(visit.screen.ship_idx).wartezeit = 1;
    end_entry(visit);
    return true;
}

void entry_manual_click(entry_visit& visit) {
    if (visit.done)
        return;
    manual_entry_click(visit.screen);
    // The steering reports its end through g_screen_busy alone; while that is not 0, done stays
    // false and the other buttons still work.
    if (g_screen_busy == 0)
        visit.done = true;
}
