// The freight market of every harbour.
#include "simulation/freight_market.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/random.h"
#include "simulation/freight_offers.h"
#include "simulation/payments.h"
#include "simulation/ship_helpers.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Markets are fetched afresh in every statement: the penalty message waits in the event loop, where
// screens change markets.
HarbourRecord& harbour_at(int32_t harbour) { return g_harbours.at(std::size_t(harbour)); }

// Calls f(list, value) for each of the harbour's nine offer lists with the offer's field of that list.
template <typename F> void each_offer_list(HarbourRecord& h, const FreightOfferRecord& o, F f) {
    f(h.o_frachtcodes, o.o_frachtcodes);
    f(h.o_frachtdest, o.o_frachtdest);
    f(h.o_frachtergtrag, o.o_frachtergtrag);
    f(h.o_frachtteu, o.o_frachtteu);
    f(h.o_frachtweight, o.o_frachtweight);
    f(h.o_frachtmindays, o.o_frachtmindays);
    f(h.o_frachtlimit, o.o_frachtlimit);
    f(h.o_frachtpen, o.o_frachtpen);
    f(h.o_frachtreserve, o.o_frachtreserve);
}

void ensure_placeholder(int32_t harbour, failure_record& log) {
    if (guarded_test(log, "placeholder", [&] { return market_count(harbour) == 0; }))
        guarded(log, "placeholder", [&] { append_offer(harbour, PLACEHOLDER_OFFER); });
    if (guarded_test(log, "placeholder", [&] {
            const game_list<int16_t>& codes = harbour_at(harbour).o_frachtcodes;
            for (int32_t k = 1; k <= codes.count(); ++k)
                if (codes.item(k) == 0)
                    return false;
            return true;
        }))
        insert_placeholder(harbour, log);
}

// Now and then the oldest open offer leaves early.
void drop_random_offer(int32_t harbour, failure_record& log) {
    double r = 1;
    guarded(log, "random drop", [&] { r = double(rnd()); });
    if (guarded_test(log, "random drop", [&] {
            return market_count(harbour) >= 4 && r < 0.2 && harbour_at(harbour).o_frachtreserve.item(2) == OFFER_OPEN;
        }))
        remove_offer(harbour, 2, log);
}

void count_down_offers(int32_t harbour, failure_record& log) {
    int32_t count = 0;
    guarded(log, "countdown", [&] { count = market_count(harbour); });
    for (int32_t k = 2; k <= count; ++k) {
        guarded(log, "countdown", [&] {
            double& limit = harbour_at(harbour).o_frachtlimit.item(k);
            if (limit > 0)
                limit -= 1;
        });
    }
}

// A reservation not fetched in time: the message, 1.5 times the revenue paid (into debt if need be),
// five status points.
void charge_unfetched(int32_t harbour, int32_t k, failure_record& log) {
    int32_t company = 0;
    int32_t goods = 0;
    double penalty = 0;
    guarded(log, "penalty", [&] {
        const HarbourRecord& h = harbour_at(harbour);
        company = h.o_frachtreserve.item(k);
        goods = h.o_frachtcodes.item(k);
        penalty = 1.5 * h.o_frachtergtrag.item(k);
    });
    guarded(log, "penalty message", [&] {
        call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"), penalty_message(company, harbour, goods, penalty));
    });
    guarded(log, "penalty", [&] { pay_amount(company, penalty, -1); });
    guarded(log, "penalty", [&] { lower_reputation(company, 5); });
}

// The first offer from position `from` (at least 2) whose days are up, or that is open and below its
// threshold; 0 none.
int32_t first_expired_offer(int32_t harbour, int32_t from, failure_record& log) {
    int32_t count = 0;
    guarded(log, "expiry", [&] { count = market_count(harbour); });
    for (int32_t k = from; k <= count; ++k) {
        if (guarded_test(log, "expiry", [&] {
                const HarbourRecord& h = harbour_at(harbour);
                const double limit = h.o_frachtlimit.item(k);
                return limit <= 0 || (h.o_frachtreserve.item(k) == OFFER_OPEN && limit < h.o_frachtmindays.item(k));
            }))
            return k;
    }
    return 0;
}

// Each pass removes the offer whose days left it has just read, so the scan ends. The offers before it were
// read and stay where they are, so the next pass goes on from there; after a penalty message, where screens
// may have changed the market, it starts over.
void expire_offers(int32_t harbour, failure_record& log) {
    for (int32_t k = first_expired_offer(harbour, 2, log); k != 0;) {
        const bool charged =
            guarded_test(log, "expiry", [&] { return harbour_at(harbour).o_frachtreserve.item(k) >= 0; });
        if (charged)
            charge_unfetched(harbour, k, log);
        remove_offer(harbour, k, log);
        k = first_expired_offer(harbour, charged ? 2 : k, log);
    }
}

} // namespace

int32_t market_count(int32_t harbour) { return harbour_at(harbour).o_frachtcodes.count(); }

FreightOfferRecord offer_at(int32_t harbour, int32_t k) {
    const HarbourRecord& h = harbour_at(harbour);
    return {h.o_frachtcodes.item(k),   h.o_frachtdest.item(k),   h.o_frachtergtrag.item(k),
            h.o_frachtteu.item(k),     h.o_frachtweight.item(k), h.o_frachtmindays.item(k),
            h.o_frachtlimit.item(k),   h.o_frachtpen.item(k),    h.o_frachtreserve.item(k)};
}

bool market_lists_whole(int32_t harbour) {
    HarbourRecord& h = harbour_at(harbour);
    bool whole = true;
    each_offer_list(h, PLACEHOLDER_OFFER,
                    [&](const auto& list, auto) { whole = whole && list.count() >= h.o_frachtcodes.count(); });
    return whole;
}

fleet_figures compute_fleet_figures() {
    fleet_figures fleet;
    failure_record ignored;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        guarded(ignored, "fleet figures", [&] {
            const ShipRecord& ship = g_ships.at(std::size_t(s));
            if (ship.valid != SHIP_IN_SERVICE)
                return;
            fleet.ships += 1;
            const ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship.s_info_idx));
            fleet.teu_max = std::max(fleet.teu_max, double(t.TEU));
            fleet.dwt_max = std::max(fleet.dwt_max, t.dwt);
            fleet.pax_max = std::max(fleet.pax_max, double(t.anzahl_passagiere));
        });
    }
    return fleet;
}

QString penalty_message(int32_t company, int32_t harbour, int32_t goods, double penalty) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Dear ") + g_companies.at(std::size_t(company)).namereeder + crlf + crlf +
           QStringLiteral("you did not fetch your reserved freight ") + g_goods.at(std::size_t(goods)).warenname +
           QStringLiteral(" from ") + harbour_at(harbour).name + crlf + QStringLiteral("the penalty of ") +
           format_money(penalty) + QStringLiteral(" USD") + crlf + QStringLiteral("is due.") +
           crlf;
}

void append_offer(int32_t harbour, const FreightOfferRecord& offer) {
    each_offer_list(harbour_at(harbour), offer, [](auto& list, auto value) { list.add(value); });
}

// Each list on its own: a list too short for k does not keep the others from losing item k.
void remove_offer(int32_t harbour, int32_t k, failure_record& log) {
    if (k < 2)
        return;
    HarbourRecord* h = nullptr;
    guarded(log, "remove offer", [&] { h = &harbour_at(harbour); });
    if (h)
        each_offer_list(*h, PLACEHOLDER_OFFER,
                        [&](auto& list, auto) { guarded(log, "remove offer", [&] { list.remove(k); }); });
}

void take_offer(int32_t harbour, int32_t k) {
    HarbourRecord& h = harbour_at(harbour);
    each_offer_list(h, PLACEHOLDER_OFFER, [&](auto& list, auto) {
        if (k < 1 || k > list.count())
            throw std::out_of_range("offer position out of range");
    });
    each_offer_list(h, PLACEHOLDER_OFFER, [&](auto& list, auto) { list.remove(k); });
}

void insert_placeholder(int32_t harbour, failure_record& log) {
    HarbourRecord* h = nullptr;
    guarded(log, "placeholder", [&] { h = &harbour_at(harbour); });
    if (h)
        each_offer_list(*h, PLACEHOLDER_OFFER,
                        [&](auto& list, auto value) { guarded(log, "placeholder", [&] { list.insert(1, value); }); });
}

void clear_offer_lists(HarbourRecord& h) {
    h.o_frachtcodes.clear();
    h.o_frachtdest.clear();
    h.o_frachtergtrag.clear();
    h.o_frachtteu.clear();
    h.o_frachtweight.clear();
    h.o_frachtmindays.clear();
    h.o_frachtlimit.clear();
    h.o_frachtpen.clear();
    h.o_frachtreserve.clear();
}

void update_freight_market() {
    failure_record log;
    fleet_figures fleet = compute_fleet_figures();
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        ensure_placeholder(h, log);
        generate_freight_offers(h, fleet, log);
        drop_random_offer(h, log);
        count_down_offers(h, log);
        expire_offers(h, log);
    }
}

void warm_up_freight_markets() {
    for (int run = 0; run < FREIGHT_WARM_UP_RUNS; ++run)
        update_freight_market();
}
