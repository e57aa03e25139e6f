// The parallel lists of a ship kept in step, the route buffer's conversion to degrees, and the reset values.
#include "core/records.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/random.h"

#include <algorithm>
#include <stdexcept>

// Treats a ship's eight cargo lists as one table and its three route lists as another: position k,
// counted from 1, belongs to the same freight or point in each list of a group. Adding, removing
// and clearing touch every list of the group so that positions stay matched, which is why the
// counts can be read from the first list alone. copy_route_buffer refills the route group from the
// global buffer, and the resets put ship totals and company fields back to their start values.
int32_t cargo_count(const ShipRecord& ship) { return ship.c_frachtcodes.count(); }

CargoRecord cargo_at(const ShipRecord& ship, int32_t k) {
    // The braces fill CargoRecord by position, so this order must match the order of its fields; k
    // is not checked here.
    return CargoRecord{ship.c_frachtcodes.item(k),  ship.c_frachtdest.item(k),   ship.c_frachtergtrag.item(k),
                       ship.c_frachtteu.item(k),    ship.c_frachtweight.item(k), ship.c_frachtlimit.item(k),
                       ship.c_frachtpen.item(k),    ship.c_frachtreserve.item(k)};
}

int32_t route_count(const ShipRecord& ship) { return ship.c_routenposx.count(); }

RoutePointRecord route_point_at(const ShipRecord& ship, int32_t k) {
    return RoutePointRecord{ship.c_routenposx.item(k), ship.c_routenposy.item(k), ship.c_routenposl.item(k)};
}

void add_cargo(ShipRecord& ship, const CargoRecord& cargo) {
    ship.c_frachtcodes.add(cargo.c_frachtcodes);
    ship.c_frachtdest.add(cargo.c_frachtdest);
    ship.c_frachtergtrag.add(cargo.c_frachtergtrag);
    ship.c_frachtteu.add(cargo.c_frachtteu);
    ship.c_frachtweight.add(cargo.c_frachtweight);
    ship.c_frachtlimit.add(cargo.c_frachtlimit);
    ship.c_frachtpen.add(cargo.c_frachtpen);
    ship.c_frachtreserve.add(cargo.c_frachtreserve);
}

namespace {

void check_cargo_position(const ShipRecord& ship, int32_t k) {
    if (k < 1 || k > cargo_count(ship))
        throw std::out_of_range("cargo position out of range");
}

} // namespace

void set_cargo(ShipRecord& ship, int32_t k, const CargoRecord& cargo) {
    // Checked before the first write, so a bad k throws with no list changed.
    check_cargo_position(ship, k);
    ship.c_frachtcodes.item(k) = cargo.c_frachtcodes;
    ship.c_frachtdest.item(k) = cargo.c_frachtdest;
    ship.c_frachtergtrag.item(k) = cargo.c_frachtergtrag;
    ship.c_frachtteu.item(k) = cargo.c_frachtteu;
    ship.c_frachtweight.item(k) = cargo.c_frachtweight;
    ship.c_frachtlimit.item(k) = cargo.c_frachtlimit;
    ship.c_frachtpen.item(k) = cargo.c_frachtpen;
    ship.c_frachtreserve.item(k) = cargo.c_frachtreserve;
}

void remove_cargo(ShipRecord& ship, int32_t k) {
    // Checked once up front, so a bad position cannot leave the eight lists out of step.
    check_cargo_position(ship, k);
    ship.c_frachtcodes.remove(k);
    ship.c_frachtdest.remove(k);
    ship.c_frachtergtrag.remove(k);
    ship.c_frachtteu.remove(k);
    ship.c_frachtweight.remove(k);
    ship.c_frachtlimit.remove(k);
    ship.c_frachtpen.remove(k);
    ship.c_frachtreserve.remove(k);
}

void clear_cargo(ShipRecord& ship) {
    ship.c_frachtcodes.clear();
    ship.c_frachtdest.clear();
    ship.c_frachtergtrag.clear();
    ship.c_frachtteu.clear();
    ship.c_frachtweight.clear();
    ship.c_frachtlimit.clear();
    ship.c_frachtpen.clear();
    ship.c_frachtreserve.clear();
}

void add_route_point(ShipRecord& ship, const RoutePointRecord& point) {
    ship.c_routenposx.add(point.c_routenposx);
    ship.c_routenposy.add(point.c_routenposy);
    ship.c_routenposl.add(point.c_routenposl);
}

void clear_route(ShipRecord& ship) {
    ship.c_routenposx.clear();
    ship.c_routenposy.clear();
    ship.c_routenposl.clear();
}

// Grid units are half degrees: x = 360, y = 180 is longitude 0, latitude 0, and y = 0 is latitude
// -90, the north edge.
RoutePointRecord route_point_from_grid(double x, double y, int32_t dist) {
    double longitude = x / 2 - 180;
    // At most one turn of 360 is applied, which brings x from -720 to 1440 into range: x = 740
    // gives 190, which becomes -170.
    if (longitude > 180)
        longitude -= 360;
    else if (longitude < -180)
        longitude += 360;
    return RoutePointRecord{longitude, y / 2 - 90, double(dist)};
}

void copy_route_buffer(ShipRecord& ship) {
    // The old points go first, since add_route_point appends.
    clear_route(ship);
    // The global count is held to 0..ROUTE_BUFFER_POINTS: a negative one gives an empty route, a
    // larger one stops at the buffer's limit.
    const int32_t n = g_route_count < 0 ? 0 : std::min<int32_t>(g_route_count, ROUTE_BUFFER_POINTS);
    for (int32_t i = 0; i < n; ++i)
        add_route_point(ship, route_point_from_grid(g_route_x[i], g_route_y[i], g_route_dist[i]));
}

void clear_ship_totals(ShipRecord& ship) {
    ship.einshiptotal = ship.ausshiptotal = ship.ausshiprep = ship.ausshipmaint = 0;
    ship.ausshipstra = ship.ausshipfuel = ship.ausshiplauf = ship.ausshiphypo = 0;
    ship.ausshipkanal = ship.ausshipschlepper = ship.ausshipsonst = 0;
}

void reset_company(CompanyRecord& c) {
    // The order of the game's reset; only buerozeit draws, once per company.
    c.ausgaben = 0;
    c.ausgzins = 0;
    c.verlaufptr = 0;
    c.einrede = 0;
    c.einverk = 0;
    c.hometown = 0;
    c.kaphorner = 0;
    c.statusreeder = 0;
    c.signed_ = 1;
    c.bankkredit = 0;
    c.lastmarketing = 0;
    c.marketing = 0;
    c.popularity = 0;
    c.mperiod = 0;
    // r = 0.5 gives 10 and r = 0.99 gives 19.8, rounded to 20, so the range is 0..20 with both
    // ends included.
    c.buerozeit = to_long(rnd() * 20.0f); // a single-precision product, as the game computes it
    c.pleite = 0;
    c.zeitkredit = 0;
    c.zinsschuld = 0;
    c.aiplayer = 0;
    c.verlauf_networth.fill(0);
    // Both histories share the ring index: a cash history left behind would show the old game in the new one's chart.
    c.verlauf_cash.fill(0);
    // With the count at 0, entries left in user_aktien are out of use.
    c.anzahlaktien = 0;
}
