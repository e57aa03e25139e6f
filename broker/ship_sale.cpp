// Selling a ship to the broker.
#include "broker/ship_sale.h"

#include "broker/ship_market.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "simulation/log_texts.h"
#include "core/numbers.h"
#include "network/net_messages.h"
#include "simulation/ship_helpers.h"

#include <QStringList>

namespace {

constexpr double SALE_SHARE = 0.8;

const QString CRLF = QStringLiteral("\r\n");

// The blank at the end lets callers append the next words directly.
QString usd_then_blank(double amount) { return usd(amount) + QLatin1Char(' '); }

} // namespace

double sale_offer(int32_t ship) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    // A market price of 10,000,000 at condition 0.5 gives 10,000,000 * 0.8 * 0.5 = 4,000,000.
    return get_ship_market_price(s.s_info_idx) * SALE_SHARE * s.schiffszustand;
}

int32_t sale_reputation_loss(double baujahr, int32_t year) {
    const double built = round_half_even(baujahr);
    // In 2000, a type of 1999 or later costs 4 points, 1997 and 1998 cost 3, 1995 and 1996 cost 2,
    // and older ones 1. The tests must run from young to old, since a young type would pass all of
    // them.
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
    // Looked up only so that a bad index throws here. lower_reputation uses it last, when the ship
    // is already gone and the money booked.
    static_cast<void>(g_companies.at(std::size_t(g_cur_company)));
    if (ship.valid != SHIP_IN_SERVICE)
        return SALE_NOT_IN_SERVICE;
    // The price is the one stored in the current offer, not computed anew, while the mortgage is
    // read now. An offer of 3,000,000 against a mortgage of 3,500,000 gives -500,000, and the sale
    // stops.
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

text_columns sale_data_columns(int32_t ship) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(s.s_info_idx));
    const int32_t year = startedate.date().year();
    // Labels and values are joined into two separate columns, so each label needs exactly one
    // value at the same position. The mortgage line is therefore added to both lists or to
    // neither.
    QStringList labels, values;
    labels << text_of("k_built") + QLatin1Char(' ');
    values << format_value(t.baujahr, QStringLiteral("###0")) + QStringLiteral(" (") + text_of("k_age") +
                  number_str(year - t.baujahr) + QStringLiteral(" years)");
    labels << QLatin1Char(' ') + text_of("k_speed") + QLatin1Char(' ');
    values << format_value(t.max_geschw, QStringLiteral("#0.0")) + QStringLiteral(" kn");
    labels << QStringLiteral(" TEUs: ");
    values << format_value(t.TEU, QStringLiteral("#0"));
    labels << QLatin1Char(' ') + text_of("k_refrig") + QLatin1Char(' ');
    values << format_value(t.kuehlschiff_TEU, QStringLiteral("#0"));
    labels << QLatin1Char(' ') + text_of("k_passengers") + QLatin1Char(' ');
    values << format_value(t.anzahl_passagiere, QStringLiteral("#0"));
    labels << text_of("k_condition") + QLatin1Char(' ');
    values << format_value(s.schiffszustand * 100, QStringLiteral("#00.0")) + QStringLiteral("%");
    if (s.hypowert > 0) {
        labels << text_of("k_mortgage") + QLatin1Char(' ');
        values << usd_then_blank(s.hypowert) + text_of("k_mortgage2");
    }
    return {join_lines(labels), join_lines(values)};
}

QString sale_offer_text(int32_t ship, double offer) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    const double mortgage = s.hypowert;
    QString t = text_of("k_origin1a") + QLatin1Char(' ') + usd_then_blank(s.kaufpreis) + text_of("k_origin1b") + CRLF;
    if (mortgage >= offer)
        return t + text_of("k_origin1e") + QLatin1Char(' ') + usd_then_blank(offer) + text_of("k_origin1b") + CRLF + text_of("k_origin2");
    // From here on the offer exceeds the mortgage, so the remainder in the last line is above 0.
    t += text_of("k_origin1d") + QLatin1Char(' ') + usd_then_blank(offer);
    if (mortgage > 0)
        t += text_of("k_origin1c") + QLatin1Char(' ') + usd_then_blank(mortgage);
    // An offer of 4,000,000 with a mortgage of 1,500,000 shows 2,500,000, the same amount
    // sell_ship books as net for that offer.
    return t + CRLF + text_of("k_origin1f") + QLatin1Char(' ') + usd_then_blank(offer - mortgage);
}
