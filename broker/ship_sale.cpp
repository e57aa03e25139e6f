// Selling a ship to the broker.
#include "broker/ship_sale.h"

#include "broker/ship_market.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "network/net_messages.h"
#include "simulation/ship_helpers.h"

namespace {

constexpr double SALE_SHARE = 0.8;

} // namespace

double sale_offer(int32_t ship) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    return get_ship_market_price(s.s_info_idx) * SALE_SHARE * s.schiffszustand;
}

int32_t sale_reputation_loss(double baujahr, int32_t year) {
    const double built = round_half_even(baujahr);
    if (built >= year - 1)
        return 4;
    if (built >= year - 3)
        return 3;
    if (built >= year - 5)
        return 2;
    return 1;
}

void offer_ship_for_sale(int32_t ship) {
    g_kara.kara_selected = ship;
    g_kara.kara_price = 0;
    g_kara.kara_price = sale_offer(ship);
}

int16_t sell_ship() {
    // Every record the sale touches is looked up before anything changes: a sale happens whole or not at all.
    const int32_t s = g_kara.kara_selected;
    const ShipRecord& ship = g_ships.at(std::size_t(s));
    const int32_t t = ship.s_info_idx;
    CompanyRecord& owner = g_companies.at(std::size_t(ship.ownerindex));
    ShipTypeRecord& type = g_shiptypes.at(std::size_t(t));
    static_cast<void>(g_companies.at(std::size_t(g_cur_company)));
    if (ship.valid != SHIP_IN_SERVICE)
        return SALE_NOT_IN_SERVICE;
    const double net = g_kara.kara_price - ship.hypowert;
    if (net < 0)
        return SALE_BELOW_MORTGAGE;
    type.maxshipavailable += 1;
    send_market_value(t, type.maxshipavailable);
    set_ship_state(s, SHIP_REMOVED);
    owner.barvermoegen += net;
    owner.einverk += net;
    lower_reputation(g_cur_company, sale_reputation_loss(type.baujahr, startedate.date().year()));
    return SALE_DONE;
}
