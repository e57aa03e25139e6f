// Ship value, load and handling helpers.
#include "simulation/ship_helpers.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "simulation/economy.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Looks up ship, type and company records by index and derives corrosion, market price, load
// ratios and handling days from them; two functions write back, one to a company's standing, the
// other to a ship's state and berth. Both load ratios use the same cargo sum and the same divisor,
// which is never zero. Ages are counted from the year of startedate, read anew at each call unless
// the caller passes a year.
int32_t game_year() { return startedate.date().year(); }

const ShipTypeRecord& ship_type_of(int32_t type) { return g_shiptypes.at(std::size_t(type)); }

// A negative index becomes a huge std::size_t in the cast, so at() rejects it like one past the
// end.
ShipRecord& ship_at(int32_t ship) { return g_ships.at(std::size_t(ship)); }

// The cargo weight on board and the position of the first freight of the largest weight (0 none).
double cargo_weight(const ShipRecord& s, int32_t& heaviest) {
    heaviest = 0;
    double sum = 0, largest = 0;
    for (int32_t k = 1; k <= s.c_frachtweight.count(); ++k) {
        const double w = s.c_frachtweight.item(k);
        sum += w;
        // The strict comparison keeps the first of equal weights and leaves heaviest at 0 when no
        // weight is positive.
        if (w > largest) {
            largest = w;
            heaviest = k;
        }
    }
    return sum;
}

double deadweight_of(const ShipRecord& s) {
    const double dwt = ship_type_of(s.s_info_idx).dwt;
    return dwt == 0 ? 1 : dwt;
}

} // namespace

double get_corrosion_factor(int32_t ship_type) {
    const ShipTypeRecord& t = ship_type_of(ship_type);
    const double year = game_year();
    // The min keeps a type built after the current year at age 0, so its factor never drops below
    // korrosionsfak. An age of 15 years adds 2.
    return t.korrosionsfak + (year - std::min(t.baujahr, year)) * 4 / 30;
}

double get_ship_market_price(int32_t ship_type) { return ship_market_price_in(ship_type, game_year()); }

double ship_market_price_in(int32_t ship_type, int32_t year) {
    const ShipTypeRecord& t = ship_type_of(ship_type);
    const double price = round_half_even(t.preis_max * 1000 * get_price_index());
    // Half the value is gone after 30 years; no upper bound for types from a later year.
    const double f = std::max(1 - (year - t.baujahr) * 0.5 / 30, 0.2);
    return price * f;
}

double get_load_ratio(int32_t ship, int32_t& heaviest) {
    const ShipRecord& s = ship_at(ship);
    const double dwt = deadweight_of(s);
    return cargo_weight(s, heaviest) / dwt;
}

double get_overload_ratio(int32_t ship, int32_t& heaviest) {
    const ShipRecord& s = ship_at(ship);
    const double dwt = deadweight_of(s);
    const double sum = cargo_weight(s, heaviest);
    // 12000 on a dwt of 10000 gives 0.2; a load of exactly dwt gives 0.
    return sum > dwt ? sum / dwt - 1 : 0;
}

void lower_reputation(int32_t company, int32_t points) {
    if (company < 0 || company >= COMPANY_SLOTS)
        throw std::out_of_range("company index out of range");
    CompanyRecord& c = g_companies.at(std::size_t(company));
    c.statusreeder = std::max(c.statusreeder - points, 0);
    // A popularity already at or below 0 is left alone, since the max would lift a negative one to
    // 0. 3 points cost 0.3, 4 points cost 1.6.
    if (c.popularity > 0)
        c.popularity = std::max(c.popularity - points * (points <= 3 ? 0.1 : 0.4), 0.0);
}

void set_ship_state(int32_t ship, int32_t state) {
    failure_record ignored;
    if (state != SHIP_IN_SERVICE && guarded_test(ignored, "anchorage", [&] { return ship_at(ship).liegehafen != NO_HARBOUR; })) {
        // Must run before the ship's harbour and berth are cleared, as they index the table entry
        // to free. The separate guards let the state still be set when this fails.
        guarded(ignored, "free anchorage", [&] {
            ShipRecord& s = ship_at(ship);
            if (s.liegeplatz != NO_BERTH)
                g_harbours.at(std::size_t(s.liegehafen)).berth_table.at(std::size_t(s.liegeplatz)) = BERTH_FREE;
        });
        guarded(ignored, "leave harbour", [&] {
            ShipRecord& s = ship_at(ship);
            s.liegehafen = NO_HARBOUR;
            s.liegeplatz = NO_BERTH;
        });
    }
    guarded(ignored, "state", [&] { ship_at(ship).valid = state; });
}

void calc_handling_days(int32_t ship, int32_t& unload_days, int32_t& load_days) {
    unload_days = 0;
    load_days = 1;
    const ShipRecord& s = ship_at(ship);
    const ShipTypeRecord& t = ship_type_of(s.s_info_idx);
    int32_t days = 0;
    double amount = 0, weight = 0;
    for (int32_t k = 1; k <= s.c_frachtcodes.count(); ++k) {
        const int16_t goods = s.c_frachtcodes.item(k);
        if (g_goods.at(std::size_t(goods)).containertype == CONTAINERTYPE_PASSENGERS) {
            if (unload_days == 0)
                unload_days = 1;
        } else if (goods > 0) {
            // Also marks that there is cargo other than passengers: with passengers alone days
            // stays 0 and the result is one day each way.
            days = t.umschlagzeit;
            amount += s.c_frachtteu.item(k);
            weight += s.c_frachtweight.item(k);
        }
    }
    if (days < 1)
        return;
    // Capped at the type's capacity, so an overloaded ship needs no more than its full
    // umschlagzeit.
    amount = std::min(amount, double(t.TEU));
    weight = std::min(weight, t.dwt);
    // TEU decides when there is any, weight only otherwise. With an umschlagzeit of 6, 500 of 1000
    // TEU take 3 days.
    double c = days;
    if (amount > 0 && t.TEU > 0)
        c = days * amount / t.TEU;
    else if (weight > 0 && t.dwt > 0)
        c = days * weight / t.dwt;
    const int32_t handling = std::max(to_long(c), 1);
    unload_days = handling;
    load_days = handling;
}
