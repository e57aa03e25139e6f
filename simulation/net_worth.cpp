// Net worth, history ring and bankruptcy.
#include "simulation/net_worth.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

#include <stdexcept>

namespace {

// Values a company, books its daily standing and takes a bankrupt company's ships out of service.
// book_company_standing drives the sequence: get_net_worth fills the parts, the bankruptcy test
// reads the total, and the history ring stores that same total. is_fleet_ship picks the ships for
// both the valuation and the removal, so ships not in service count in neither.
bool is_fleet_ship(int32_t ship, int32_t company) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    return s.valid == SHIP_IN_SERVICE && s.ownerindex == company;
}

} // namespace

void get_net_worth(int32_t company, net_worth_parts& parts) {
    parts = net_worth_parts{};
    if (company < 0 || company >= COMPANY_SLOTS)
        throw std::out_of_range("company index out of range");
    const CompanyRecord& c = company_at(company);
    parts.net_worth = c.barvermoegen;
    parts.bank_loan = c.bankkredit;
    parts.net_worth -= c.bankkredit;
    for (int32_t j = 0; j < c.anzahlaktien; ++j) {
        const PortfolioRecord& holding = c.user_aktien.at(std::size_t(j));
        const double v = holding.shares_held * g_shares.at(std::size_t(holding.share_index)).shares_value;
        parts.share_value += v;
        parts.net_worth += v;
    }
    for (int32_t s = 0; s < ship_cnt; ++s) {
        if (!is_fleet_ship(s, company))
            continue;
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        parts.ship_mortgages += ship.hypowert;
        parts.net_worth -= ship.hypowert;
        // A market price of 1000 with a schiffszustand of 0.5 counts as 450.
        const double v = get_ship_market_price(ship.s_info_idx) * 0.9 * ship.schiffszustand;
        parts.fleet_value += v;
        parts.net_worth += v;
    }
}

void do_bankruptcy(int32_t company) {
    g_cur_company = company;
    wait_for_screen(g_hooks.bankruptcy.show_twkpleite, g_screen_busy, 2);
    failure_record ignored;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        if (guarded_test(ignored, "bankrupt fleet", [&] { return is_fleet_ship(s, company); }))
            set_ship_state(s, SHIP_REMOVED);
    }
}

void book_company_standing(int32_t company, failure_record& log) {
    net_worth_parts parts;
    guarded(log, "net worth", [&] { get_net_worth(company, parts); });
    // Taken before do_bankruptcy removes ships, so the day's history entry still includes the
    // fleet.
    const double nw = parts.net_worth;
    // Nothing else decides a bankruptcy; the player is not asked.
    if (guarded_test(log, "bankruptcy", [&] { return nw < 0 && company_at(company).barvermoegen < 0; })) {
        guarded(log, "bankruptcy", [&] { do_bankruptcy(company); });
        // Guarded apart from the screen and the fleet removal, so that a failure there does not
        // keep pleite from being set.
        guarded(log, "bankruptcy", [&] { company_at(company).pleite = 1; });
    }
    guarded(log, "history", [&] {
        CompanyRecord& c = company_at(company);
        c.verlaufptr += 1;
        // The pointer moves before the write, so it names the newest entry; past HISTORY_RING_DAYS
        // - 1 it returns to 0 and the oldest entries are overwritten.
        if (c.verlaufptr > HISTORY_RING_DAYS - 1)
            c.verlaufptr = 0;
        c.verlauf_networth.at(std::size_t(c.verlaufptr)) = nw;
        c.verlauf_cash.at(std::size_t(c.verlaufptr)) = c.barvermoegen;
    });
    guarded(log, "days in business", [&] { company_at(company).tage += 1; });
    guarded(log, "company chart", [&] { call_hook(g_hooks.main.redraw_strip); });
}
