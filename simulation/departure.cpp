// Departure: the exit screen hand-over and the computer's choice of speed.
#include "simulation/departure.h"

#include "core/hooks.h"
#include "simulation/ship_event_support.h"

#include <stdexcept>

namespace {

constexpr int32_t NO_DEADLINE = 9999;
// Deadlines further off than this allow the slower, cheaper speed.
constexpr int32_t RELAXED_DEADLINE_DAYS = 55;
// Fuel the computer keeps in the tank at arrival, t.
constexpr double FUEL_RESERVE = 200;

// The smallest positive days left of the freights on board, NO_DEADLINE when none has one.
int32_t tightest_deadline(const ShipRecord& s) {
    int32_t dmin = NO_DEADLINE;
    for (int32_t k = 1; k <= s.c_frachtlimit.count(); ++k) {
        const int32_t d = s.c_frachtlimit.item(k);
        if (d > 0 && d < dmin)
            dmin = d;
    }
    return dmin;
}

double fuel_at_top_speed(const ShipTypeRecord& t) { return t.kw / 1000 * t.treibstoffverbrauch * 24 / 1000; }

// Fuel burnt in a day at speed v: 1 t at standstill, the top-speed figure at top speed, cubic in between.
double fuel_per_day(const ShipTypeRecord& t, double v) {
    const double top = t.max_geschw;
    return (fuel_at_top_speed(t) - 1) * v * v * v / (top * top * top) + 1;
}

// Lowers the speed knot by knot until the fuel on board leaves the reserve at arrival, or the speed is 0.
// A fuel figure that is not a number counts as short, so the search always ends.
double speed_within_fuel(const ShipTypeRecord& t, double route_length, double bunker, double v) {
    for (;;) {
        const double days = route_length / v / 24;
        const double rest = bunker - days * fuel_per_day(t, v);
        if (!(rest > FUEL_RESERVE)) {
            v -= 1;
            if (v < 0)
                v = 0;
        }
        if (rest >= FUEL_RESERVE || v <= 0)
            return v;
    }
}

} // namespace

void do_leaveport(int32_t ship) {
    g_cur_ship = ship;
    const int32_t owner = ship_at(ship).ownerindex;
    blink_ship(ship);
    // Until the exit screen is there to steer a human company's ship out, it leaves as a computer's does:
    // without a speed it would never move.
    if (company_at(owner).aiplayer == 1 || !g_hooks.exit.show_twkauslauf)
        do_departure(owner, ship);
    else {
        wait_for_screen(g_hooks.exit.show_twkauslauf, g_screen_busy);
        call_hook(g_hooks.exit.hide_twkauslauf); // the screen never hides itself
    }
}

void release_berth(int32_t ship, int32_t harbour) {
    ShipRecord& s = ship_at(ship);
    if (s.liegeplatz >= 0)
        harbour_at(harbour).berth_table.at(std::size_t(s.liegeplatz)) = BERTH_FREE;
    s.liegeplatz = NO_BERTH;
    s.liegehafen = NO_HARBOUR;
}

void do_departure(int32_t /*company*/, int32_t ship) {
    ShipRecord& s = ship_at(ship);
    const ShipTypeRecord& t = ship_type_at(s.s_info_idx);
    const double top = t.max_geschw;
    if (!(top > 0)) {
        // Every speed would be divided by the top speed: the ship keeps its anchorage and stays in port.
        s.auf_see = 0;
        s.ladezeit = 0;
        throw std::domain_error("ship type without a top speed cannot leave port");
    }
    if (s.liegeplatz >= 0)
        release_berth(ship, s.ausgangsortidx);
    const double vmin = top / 4;
    const int32_t dmin = tightest_deadline(s);
    double v = dmin > RELAXED_DEADLINE_DAYS ? top * 0.88 : top * 0.91;
    // Freight that will be late anyway goes at full speed.
    if (int64_t(t.umschlagzeit) + dmin + 7 < s.routenlenall / v / 24)
        v = top;
    v = speed_within_fuel(t, s.routenlenall, s.bunker, v);
    // Never slower than a quarter of top speed, even when that leaves the ship short of fuel.
    if (v <= vmin)
        v = vmin;
    s.fahrtschub = v;
    s.verbrauchtreibstoff = fuel_per_day(t, v);
}
