// The stand-in port decisions of simrun's computer companies.
#include "port_standin.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/economy.h"
#include "simulation/freight_market.h"
#include "simulation/payments.h"
#include "simulation/routes.h"
#include "simulation/ship_helpers.h"

#include <algorithm>
#include <vector>

namespace {

// Handles a ship's port call for a computer company in one go, from paying out freight to setting
// up the next voyage. standin_inport runs the steps in order: delivery, fuel, a possible yard stay
// that ends the call, choice of destination, route, loading. Payments change the company's cash
// and the ship's own running totals together, and the ledger reads the latter. Destination choice
// and loading share the same tests for an open offer and for room on board. The counters here add
// up over the whole run.
standin_counts totals;

constexpr double REPAIR_BELOW = 0.5;  // condition that sends a ship to the yard
constexpr int32_t REPAIR_DAYS = 7;
constexpr double REPAIR_SHARE = 0.1;  // of the market price per condition lost

ShipRecord& ship_at(int32_t s) { return g_ships.at(std::size_t(s)); }
const ShipTypeRecord& type_of(const ShipRecord& s) { return g_shiptypes.at(std::size_t(s.s_info_idx)); }

// Revenue of the freight bound here less its overdue penalty; the freight leaves the ship.
void deliver_freight(int32_t company, int32_t ship) {
    ShipRecord& s = ship_at(ship);
    // Counts down so that removing a freight does not shift those still to be looked at.
    for (int32_t k = cargo_count(s); k >= 1; --k) {
        const CargoRecord c = cargo_at(s, k);
        if (c.c_frachtdest != s.ausgangsortidx)
            continue;
        // A negative limit is the number of days overdue: pay of 100,000 with a penalty of 2,000
        // and a limit of -3 leaves 94,000. A long delay can push the result below zero, and the
        // company then pays.
        const double paid = c.c_frachtergtrag - (c.c_frachtlimit < 0 ? c.c_frachtpen * -c.c_frachtlimit : 0);
        CompanyRecord& owner = g_companies.at(std::size_t(company));
        owner.barvermoegen += paid;
        owner.einrede += paid;
        s.einshiptotal += paid;
        remove_cargo(s, k);
        ++totals.deliveries;
    }
    // The voyage's event marks are cleared on each port call, whether or not freight was
    // delivered.
    s.eventmerker = s.eventpanama = s.eventsuez = s.eventbarrier = s.eventschiffbr = s.ergmerker = 0;
}

void refuel(int32_t company, int32_t ship) {
    ShipRecord& s = ship_at(ship);
    const double tonnes = type_of(s).bunkerkap - s.bunker;
    // A full tank costs nothing and leaves the books untouched.
    if (tonnes <= 0)
        return;
    const double cost = tonnes * g_harbours.at(std::size_t(s.ausgangsortidx)).treibstoffpreis * get_price_index();
    pay_amount(company, cost, -1);
    s.ausshiptotal += cost;
    s.ausshipfuel += cost;
    s.bunker = type_of(s).bunkerkap;
}

// Returns true when the ship goes to the yard, which tells standin_inport to plan no voyage this
// time.
bool send_to_yard(int32_t company, int32_t ship) {
    ShipRecord& s = ship_at(ship);
    if (s.schiffszustand >= REPAIR_BELOW)
        return false;
    // A ship with a market price of 20 million at condition 0.4 pays 20 million * 0.6 * 0.1 = 1.2
    // million.
    const double cost = get_ship_market_price(s.s_info_idx) * (1 - s.schiffszustand) * REPAIR_SHARE;
    pay_amount(company, cost, -1);
    s.ausshiptotal += cost;
    s.ausshiprep += cost;
    s.schiffszustand = 1;
    s.werftzeit = REPAIR_DAYS;
    ++totals.repairs;
    return true;
}

double cargo_weight(const ShipRecord& s) {
    double w = 0;
    for (int32_t k = 1; k <= cargo_count(s); ++k)
        w += s.c_frachtweight.item(k);
    return w;
}

int64_t passengers_on_board(const ShipRecord& s) {
    int64_t n = 0;
    for (int32_t k = 1; k <= cargo_count(s); ++k)
        if (g_goods.at(std::size_t(s.c_frachtcodes.item(k))).containertype == CONTAINERTYPE_PASSENGERS)
            n += s.c_frachtteu.item(k);
    return n;
}

// Passengers need berths, everything else deadweight.
bool fits(const ShipRecord& s, const FreightOfferRecord& o) {
    const ShipTypeRecord& t = type_of(s);
    // The two limits are separate: passengers are checked against berths only, other goods against
    // deadweight only. Filling a limit exactly is allowed.
    if (g_goods.at(std::size_t(o.o_frachtcodes)).containertype == CONTAINERTYPE_PASSENGERS)
        return passengers_on_board(s) + o.o_frachtteu <= t.anzahl_passagiere;
    return cargo_weight(s) + o.o_frachtweight <= t.dwt;
}

bool is_open_offer(const FreightOfferRecord& o, int32_t here) {
    return o.o_frachtreserve == OFFER_OPEN && o.o_frachtcodes > 0 && o.o_frachtdest >= 0 &&
           o.o_frachtdest < glob_hafen_cnt && o.o_frachtdest != here;
}

// The destination whose open offers that fit pay most together, NO_HARBOUR when none fits.
int32_t best_destination(const ShipRecord& s, int32_t here) {
    std::vector<double> pay(std::size_t(glob_hafen_cnt), 0.0);
    // Starts at entry 2, as load_freight stops there, so both look at the same offers.
    for (int32_t k = 2; k <= market_count(here); ++k) {
        const FreightOfferRecord o = offer_at(here, k);
        // Each offer is tested alone against what is already aboard, so the sum ranks harbours and
        // does not promise a load: two offers of 30,000 tonnes both count for a 40,000-tonne ship,
        // which can take one.
        if (is_open_offer(o, here) && fits(s, o))
            pay.at(std::size_t(o.o_frachtdest)) += o.o_frachtergtrag;
    }
    const auto best = std::max_element(pay.begin(), pay.end());
    // Of harbours with equal pay the lowest index wins, because max_element returns the first. A
    // best sum of 0 means that nothing suitable was on offer.
    return *best > 0 ? int32_t(best - pay.begin()) : NO_HARBOUR;
}

// Every open offer for the destination that still fits goes on board and leaves the market.
void load_freight(int32_t ship, int32_t here, int32_t dest) {
    failure_record ignored;
    // Counting down keeps the numbers of the offers still ahead valid after a removal. Room is
    // tested afresh for each offer, with the freight just loaded included.
    for (int32_t k = market_count(here); k >= 2; --k) {
        const FreightOfferRecord o = offer_at(here, k);
        if (!is_open_offer(o, here) || o.o_frachtdest != dest || !fits(ship_at(ship), o))
            continue;
        CargoRecord c;
        c.c_frachtcodes = o.o_frachtcodes;
        c.c_frachtdest = o.o_frachtdest;
        c.c_frachtergtrag = o.o_frachtergtrag;
        c.c_frachtteu = to_long(o.o_frachtteu);
        c.c_frachtweight = o.o_frachtweight;
        c.c_frachtlimit = to_long(o.o_frachtlimit);
        c.c_frachtpen = o.o_frachtpen;
        c.c_frachtreserve = OFFER_OPEN;
        add_cargo(ship_at(ship), c);
        remove_offer(here, k, ignored);
    }
}

int32_t draw_other_harbour(int32_t here) {
    // The cap keeps the index inside the table should the draw come out at 1.
    const int32_t h = std::min(whole_part(double(rnd()) * glob_hafen_cnt), glob_hafen_cnt - 1);
    // Drawing the present harbour moves on to the next one, and from the last back to 0, so the
    // ship does get a different destination as long as there are two harbours.
    return h == here ? (h + 1) % glob_hafen_cnt : h;
}

// The grid has two cells per degree and starts at -180 and -90: longitude 10 becomes 380, latitude
// 0 becomes 180.
double grid_x(double longitude) { return (longitude + 180) * 2; }
double grid_y(double latitude) { return (latitude + 90) * 2; }

// The route into the ship's lists and the voyage fields; false when the search found none.
bool set_up_voyage(int32_t ship, int32_t dest) {
    const ShipRecord& s = ship_at(ship);
    const HarbourRecord& from = g_harbours.at(std::size_t(s.ausgangsortidx));
    const HarbourRecord& to = g_harbours.at(std::size_t(dest));
    // Cleared first so that a route left from an earlier search cannot pass for the result of this
    // one.
    g_route_count = 0;
    find_sea_route(s.s_info_idx, nullptr, grid_x(to.x), grid_y(to.y), grid_x(from.x), grid_y(from.y));
    // A route needs at least a start and an end point. The ship has not been changed yet, so a
    // failed search leaves it as it was.
    if (g_route_count < 2)
        return false;
    ShipRecord& sh = ship_at(ship);
    sh.routenlenall = get_route_length();
    copy_route_buffer(sh);
    sh.currentroutenpos = 0;
    sh.zielortidx = dest;
    sh.quellortidx = sh.ausgangsortidx;
    sh.auf_see = 1;
    return true;
}

} // namespace

const standin_counts& standin_totals() { return totals; }

void standin_inport(int32_t company, int32_t ship) {
    // Delivery comes first because it frees the room that the offers are measured against below.
    deliver_freight(company, ship);
    refuel(company, ship);
    if (send_to_yard(company, ship))
        return;
    const int32_t here = ship_at(ship).ausgangsortidx;
    int32_t dest = best_destination(ship_at(ship), here);
    const bool empty = dest == NO_HARBOUR;
    if (empty)
        dest = draw_other_harbour(here);
    // The route is settled before loading, so an unreachable destination takes no freight off the
    // market.
    if (!set_up_voyage(ship, dest)) {
        ++totals.no_route;
        return;
    }
    if (!empty)
        load_freight(ship, here, dest);
    // Loading days follow the freight taken on.
    int32_t unload_days = 0, load_days = 0;
    calc_handling_days(ship, unload_days, load_days);
    ship_at(ship).ladezeit = load_days;
    ++totals.voyages;
    totals.empty_voyages += empty;
}
