// The stand-in purchase decisions of simrun's computer companies.
#include "purchase_standin.h"

#include "broker/ship_market.h"
#include "broker/ship_purchase.h"
#include "core/globals.h"

namespace {

// Buys at most one ship a day for each computer company still in business. buy_for checks the
// fleet size, choose_type picks a type that leaves the reserve intact, and a second question to
// the broker confirms it before the purchase. The broker's noise is drawn once, ahead of all
// companies, so they meet the same draw that day.
purchase_counts totals;

constexpr double FIRST_SHIP_RESERVE = 50000;
constexpr double RESERVE = 400000;

int32_t ships_in_service(int32_t company) {
    int32_t n = 0;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        n += ship.ownerindex == company && ship.valid == SHIP_IN_SERVICE;
    }
    return n;
}

bool can_sail(const ShipTypeRecord& t) {
    return t.kategorie_typ == QLatin1String("CARGO") && t.max_geschw > 0 && t.bunkerkap > 0;
}

// The largest cargo type the company may buy now keeping the reserve; NO_OFFER when there is none.
int32_t choose_type(int32_t company, double reserve) {
    int32_t best = NO_OFFER;
    double best_brt = 0;
    for (int32_t k = 0; k < ship_info_cnt; ++k) {
        const ShipTypeRecord& t = g_shiptypes.at(std::size_t(k));
        if (get_kara_offer(k, company, reserve) < 0 || !can_sail(t))
            continue;
        // Only a strictly larger type replaces the best so far, so of equal ones the first in the
        // table stays.
        if (t.brt > best_brt) {
            best_brt = t.brt;
            best = k;
        }
    }
    return best;
}

void buy_for(int32_t company) {
    const int32_t n = ships_in_service(company);
    if (n >= STANDIN_FLEET)
        return;
    const int32_t best = choose_type(company, n == 0 ? FIRST_SHIP_RESERVE : RESERVE);
    // Asks again about the chosen type, since choose_type went on to ask about others; the price
    // and mortgage read below belong to the last question put to the broker.
    if (best == NO_OFFER || get_kara_offer(best, company, 0) < 0)
        return;
    const QString name = g_shiptypes.at(std::size_t(best)).schiffsname + QLatin1Char(' ') + QString::number(n);
    // Read before the purchase, while the broker's last figures are still those of this offer.
    const double down = get_lastprice() * get_lastmortg();
    QString text;
    do_kara_ai_buy(best, company, name, text);
    ++totals.ships;
    totals.paid += down;
}

} // namespace

const purchase_counts& purchase_totals() { return totals; }

void standin_buyships() {
    set_rnd_forkara();
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        if (company.aiplayer == 1 && company.pleite == 0)
            buy_for(c);
    }
}
