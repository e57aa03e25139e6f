// The day step: the order of the day's bookings and the state machine of every ship's day counters.
#include "game/day_step.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "events/encounter.h"
#include "events/sea_events.h"
#include "game/port_calls.h"
#include "simulation/company_finance.h"
#include "simulation/deadlines.h"
#include "simulation/departure.h"
#include "simulation/economy.h"
#include "simulation/freight_market.h"
#include "simulation/log_texts.h"
#include "simulation/net_worth.h"
#include "simulation/routes.h"
#include "simulation/ship_costs.h"
#include "simulation/ship_loss.h"

namespace {

// Records are fetched afresh in every statement: the ship day events wait for screens that change them.
ShipRecord& ship_at(int32_t ship) { return g_ships.at(std::size_t(ship)); }

// Runs a ship day event; a failure inside ends the event and is recorded.
void call_event(failure_record& log, const char* name, void (*event)(int32_t), int32_t ship) {
    guarded(log, name, [&] { event(ship); });
}

void check_freight_deadlines(int32_t ship, failure_record& log) {
    call_event(log, "do_freightdeadlines", do_freightdeadlines, ship);
}

void check_encounters(int32_t ship, int32_t mode, failure_record& log) {
    guarded(log, "do_encounters", [&] { do_encounters(ship, mode); });
}

void burn_fuel(int32_t ship, failure_record& log) {
    guarded(log, "fuel", [&] { ship_at(ship).bunker -= ship_at(ship).verbrauchtreibstoff; });
    if (guarded_test(log, "fuel", [&] { return ship_at(ship).bunker < 0; }))
        call_event(log, "do_fuelout", do_fuelout, ship);
}

template <typename Test> bool holds(failure_record& log, const char* name, Test&& test) {
    return guarded_test(log, name, std::forward<Test>(test));
}

// In a harbour (auf_see 0).
void count_harbour_day(int32_t s, failure_record& log) {
    if (holds(log, "laid up", [&] { return ship_at(s).aufliegezeit > 0; })) {
        guarded(log, "laid up", [&] { ship_at(s).aufliegezeit -= 1; });
        check_freight_deadlines(s, log);
    } else if (holds(log, "shipyard", [&] { return ship_at(s).werftzeit > 0; })) {
        check_freight_deadlines(s, log);
        guarded(log, "shipyard", [&] { ship_at(s).werftzeit -= 1; });
    } else if (holds(log, "waiting", [&] { return ship_at(s).wartezeit > 0; })) {
        // A newly bought ship waits without deadlines or encounters, but still enters.
        if (holds(log, "waiting", [&] { return ship_at(s).neukauft == 0; }))
            check_freight_deadlines(s, log);
        guarded(log, "waiting", [&] { ship_at(s).wartezeit -= 1; });
        if (holds(log, "waiting", [&] { return ship_at(s).aufliegezeit > 0; })) {
            guarded(log, "waiting", [&] { ship_at(s).wartezeit = 1; });
        } else {
            if (holds(log, "waiting", [&] { return ship_at(s).neukauft == 0; }))
                check_encounters(s, ENCOUNTER_IN_THE_ROADS, log);
            if (holds(log, "waiting", [&] { return ship_at(s).wartezeit == 0; }))
                call_event(log, "do_arrival", do_arrival, s);
        }
    } else if (holds(log, "unloading", [&] { return ship_at(s).loeschzeit > 0; })) {
        guarded(log, "unloading", [&] { ship_at(s).loeschzeit -= 1; });
    } else {
        call_event(log, "do_portstay", do_portstay, s);
    }
}

// With a voyage (auf_see not 0).
void count_voyage_day(int32_t s, failure_record& log) {
    if (holds(log, "laid up at sea", [&] { return ship_at(s).aufliegezeit > 0; })) {
        // No fuel is burnt while laid up.
        check_freight_deadlines(s, log);
        check_encounters(s, ENCOUNTER_LAID_UP_AT_SEA, log);
        guarded(log, "laid up at sea", [&] { ship_at(s).aufliegezeit -= 1; });
    } else if (holds(log, "counters at sea", [&] { return ship_at(s).werftzeit > 0 || ship_at(s).loeschzeit > 0; })) {
        guarded(log, "counters at sea", [&] {
            ship_at(s).werftzeit = 0;
            ship_at(s).loeschzeit = 0;
        });
    } else if (holds(log, "loading", [&] { return ship_at(s).ladezeit > 0; })) {
        guarded(log, "loading", [&] { ship_at(s).ladezeit -= 1; });
        if (holds(log, "loading", [&] { return ship_at(s).ladezeit == 0; }))
            call_event(log, "do_leaveport", do_leaveport, s);
    } else if (holds(log, "lying still", [&] { return ship_at(s).seezeit > 0; })) {
        check_freight_deadlines(s, log);
        guarded(log, "lying still", [&] { ship_at(s).seezeit -= 1; });
        burn_fuel(s, log);
    } else {
        check_freight_deadlines(s, log);
        burn_fuel(s, log);
        if (holds(log, "arrival", [&] {
                const ShipRecord& ship = ship_at(s);
                return ship.currentroutenpos >= ship.routenlenall || ship.ausgangsortidx == ship.zielortidx;
            }))
            arrive_at_destination(s, log);
        else
            guarded(log, "do_seahazards", [&] { do_seahazards(s); });
    }
}

bool runs_today(int32_t ship, int32_t company) {
    const ShipRecord& s = ship_at(ship);
    return s.ownerindex == company && s.valid == SHIP_IN_SERVICE &&
           g_companies.at(std::size_t(s.ownerindex)).pleite == 0;
}

} // namespace

QString internal_error_message(const failure_record& log) {
    return QStringLiteral("Sorry an internal error was detected:") + log.first_reason +
           QStringLiteral(" Please save the game and send it to ") +
           SUPPORT_ADDRESS + QStringLiteral(", we try to fix this error then.");
}

void arrive_at_destination(int32_t s, failure_record& log) {
    guarded(log, "arrival", [&] { ship_at(s).auf_see = 0; });
    guarded(log, "arrival", [&] {
        ship_at(s).wartezeit = g_harbours.at(std::size_t(ship_at(s).zielortidx)).ortswartezeit;
    });
    // Every arriving ship waits at least one day; the waiting days count from tomorrow.
    guarded(log, "arrival", [&] {
        if (ship_at(s).wartezeit <= 0)
            ship_at(s).wartezeit = 1;
    });
    guarded(log, "arrival", [&] { ship_at(s).ausgangsortidx = ship_at(s).zielortidx; });
    guarded(log, "arrival", [&] {
        const HarbourRecord& h = g_harbours.at(std::size_t(ship_at(s).zielortidx));
        ship_at(s).posx = h.x;
        ship_at(s).posy = h.y;
    });
}

void count_ship_day(int32_t ship, failure_record& log) {
    if (holds(log, "in harbour", [&] { return ship_at(ship).auf_see == 0; }))
        count_harbour_day(ship, log);
    else
        count_voyage_day(ship, log);
}

void run_ship_day(int32_t ship, failure_record& log) {
    // The cause belongs to this ship's day: an earlier ship's Bermuda loss or radar text must not become its own.
    g_loss_text.clear();
    book_running_cost(ship, log);
    book_wear(ship, log);
    book_maintenance(ship, log);
    book_mortgage_interest(ship, log);
    count_ship_day(ship, log);
    check_loss_by_condition(ship, log);
    // A loss in the Bermuda area shows no sinking screen.
    if (holds(log, "ship loss",
              [&] { return ship_at(ship).valid == SHIP_LOST && g_loss_text != QLatin1String(LOSS_BERMUDA); }))
        call_event(log, "do_shiploss", do_shiploss, ship);
}

void run_company_day(int32_t company, failure_record& log) {
    book_campaign(company, log);
    book_campaign_change(company, log);
    update_popularity(company, log);
    book_overhead(company, log);
    book_loan_interest(company, log);
    check_office_robbery(company, log);
    book_company_standing(company, log);
}

void do_daystep() {
    // Every computer company's ship in port asks for its mask's reach and routes: the day looks at the mask
    // files once. A file replaced meanwhile serves from the next day on.
    const sea_masks_held masks;
    failure_record log;
    guarded(log, "calc_konjunktur", [] { calc_konjunktur(); });
    // Company by company: a bankruptcy screen of one company is shown before the next company's ships move.
    const int32_t players = noplayers;
    for (int32_t c = 0; c < players; ++c) {
        const int32_t ships = ship_cnt;
        for (int32_t s = 0; s < ships; ++s) {
            if (holds(log, "ship in service", [&] { return runs_today(s, c); }))
                run_ship_day(s, log);
        }
        if (holds(log, "company in play", [&] { return g_companies.at(std::size_t(c)).pleite == 0; }))
            run_company_day(c, log);
    }
    guarded(log, "update_freight_market", [] { update_freight_market(); });
    if (log.any())
        call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"), internal_error_message(log));
}

void day_step() { do_daystep(); }
