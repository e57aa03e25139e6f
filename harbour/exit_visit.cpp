// The harbour exit screen's engine half (twkauslauf): set-up, tug, start and the cargo grid's sorting.
#include "harbour/exit_visit.h"

#include "core/globals.h"
#include "events/storm_report.h"
#include "harbour/tug_service.h"
#include "simulation/departure.h"
#include "simulation/ship_event_support.h"

void activate_exit(exit_visit& visit) { visit.Label_info = start_tug_visit(visit.screen, "as_ina1a"); }

bool exit_tug_click(exit_visit& visit) {
    if (visit.panel_open || !pay_tug(visit.screen))
        return false;
    release_berth(visit.screen.ship_idx, visit.screen.harbour_idx);
    return true;
}

bool wait_for_tugs(exit_visit& visit) {
    if (visit.panel_open || visit.screen.tug_strike != 1)
        return false;
    // The day step counts the last loading day down to 0 and opens this screen again.
    ship_at(visit.screen.ship_idx).ladezeit = 1;
    g_screen_busy = 0;
    return true;
}

void start_voyage(exit_visit& visit) {
    visit.panel_open = false;
    ShipRecord& s = ship_at(visit.screen.ship_idx);
    s.fahrtschub = visit.lever.speed_set;
    s.verbrauchtreibstoff = visit.fuel_day;
    g_screen_busy = 0;
}

// The storm dialog's cargo grid sorts by the same columns.
void sort_exit_cargo(exit_visit& visit, int row, int col) {
    if (row == 0)
        sort_storm_cargo(visit.VSFlexGrid1, col);
}
