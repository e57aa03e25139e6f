// reset_gamedata: the empty game a new game is set up in and a save file is read into.
#include "savegame/savegame.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "network/stock_lines.h"
#include "simulation/clock.h"
#include "simulation/freight_market.h"
#include "stock/stock_market.h"

namespace {

constexpr std::size_t RESET_ENTRY_COMPANIES = 8; // the ninth counter of a harbour is left alone

void reset_ship(ShipRecord& s) {
    clear_cargo(s);
    s.fahrtschub = 0;
    s.auf_see = 0;
    s.aufliegezeit = 0;
    s.werftzeit = 0;
    s.currentroutenpos = 0;
    s.ergmerker = 0;
    s.eventmerker = s.eventpanama = s.eventbarrier = s.eventschiffbr = s.eventsuez = 0;
    s.fahrzeit = 0;
    s.routenlenall = 0;
    s.schmuggelart = 0;
    s.schmuggelwert = 0;
    s.schmuggelziel = NO_HARBOUR;
    s.liegeplatz = NO_BERTH;
    s.liegehafen = NO_HARBOUR;
    s.escorteship = 0;
    s.antipirateshield = 0;
    clear_ship_totals(s);
    clear_route(s);
    s.valid = SHIP_REMOVED;
}

void reset_harbour(HarbourRecord& h) {
    for (int b = 0; b < BERTH_SLOTS_USABLE; ++b)
        h.berth_table[std::size_t(b)] = BERTH_FREE;
    for (std::size_t c = 0; c < RESET_ENTRY_COMPANIES; ++c)
        h.manual_entries_ok[c] = h.manual_entries[c] = h.port_entries[c] = 0;
    clear_offer_lists(h);
}

} // namespace

void clear_game_state() {
    failure_record skipped; // a step that fails is skipped; the reset reports nothing
    xatxt = XATXT_REVISION;
    for (int32_t c = 0; c < noplayers; ++c)
        guarded(skipped, "company", [&] { reset_company(g_companies.at(std::size_t(c))); });
    noplayers = 0;
    for (int32_t i = 0; i < ship_cnt; ++i)
        guarded(skipped, "ship", [&] { reset_ship(g_ships.at(std::size_t(i))); });
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        guarded(skipped, "harbour", [&] { reset_harbour(g_harbours.at(std::size_t(h))); });
    ship_cnt = 0;
    // A game whose play time ran out ends there: the next game, new or loaded, has its own.
    g_clock.playtime_over = 0;
    guarded(skipped, "freight market", warm_up_freight_markets);
    guarded(skipped, "chart", [] { call_hook(g_hooks.main.redraw_strip); });
    guarded(skipped, "stock market", [] { send_stock_listings(init_stock_market()); });
}
