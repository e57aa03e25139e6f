// Freight deadlines and fuel exhaustion.
#include "simulation/deadlines.h"

#include "core/numbers.h"
#include "platform/event_loop.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

namespace {

constexpr double EMERGENCY_FUEL_PRICE = 1000000;
constexpr double EMERGENCY_FUEL = 2500; // t
constexpr int32_t FUELOUT_REPUTATION_POINTS = 2;

// Where the goods are held up, the first state that holds.
QString goods_closing(const ShipRecord& s) {
    if (s.aufliegezeit > 0)
        return text_of("main_freight2a");
    if (s.werftzeit > 0)
        return text_of("main_freight2b");
    if (s.wartezeit > 0)
        return text_of("main_freight2c");
    return text_of("main_freight2d");
}

QString goods_overdue_text(const ShipRecord& s, const CompanyRecord& owner, const GoodsRecord& goods,
                           const HarbourRecord& dest) {
    return join_lines({text_line("main_attention1", owner.namereeder),
                       QStringList{text_of("main_freight1a"), goods.warenname, text_of("main_freight1b"), dest.name,
                                   text_of("main_freight1c"), s.name1, goods_closing(s)}
                           .join(QLatin1Char(' '))});
}

// The passenger message; rebooked tells whether the extra line (and the new destination) applies.
QString passenger_overdue_text(const ShipRecord& s, const CompanyRecord& owner, const HarbourRecord& dest,
                               bool rebooked) {
    QString first = QLatin1Char(' ') + owner.namereeder;
    QString closing, extra;
    if (s.seezeit > 0 && s.auf_see != 0) {
        closing = text_of("main_freight3g");
        extra = text_of("main_freight3h");
    } else if (s.aufliegezeit > 0 && s.auf_see == 0) {
        closing = text_of("main_freight3e");
        extra = text_of("main_freight3f");
    } else {
        first = text_of("attention1") + first;
        closing = text_of("main_freight3d");
        extra = text_of("main_freight3b");
    }
    QStringList lines{first, QStringList{text_of("main_freight3a"), dest.name, text_of("main_freight3c"), s.name1,
                                         closing}
                                 .join(QLatin1Char(' '))};
    if (rebooked)
        lines << extra;
    return join_lines(lines);
}

// The deadline of freight k ran out today: the message, and passengers bound elsewhere re-booked.
void report_overdue(int32_t ship, int32_t k) {
    blink_ship(ship);
    ShipRecord& s = ship_at(ship);
    const CompanyRecord& owner = company_at(s.ownerindex);
    const GoodsRecord& goods = goods_at(s.c_frachtcodes.item(k));
    const HarbourRecord& dest = harbour_at(s.c_frachtdest.item(k));
    QString text;
    if (goods.containertype == CONTAINERTYPE_PASSENGERS) {
        const bool rebooked = s.c_frachtdest.item(k) != s.zielortidx;
        text = passenger_overdue_text(s, owner, dest, rebooked);
        if (rebooked)
            s.c_frachtdest.item(k) = to_integer(s.zielortidx);
    } else {
        text = goods_overdue_text(s, owner, goods, dest);
    }
    log_message(text, s.ownerindex);
}

} // namespace

void do_freightdeadlines(int32_t ship) {
    do_events_paced();
    for (int32_t k = 1; k <= cargo_count(ship_at(ship)); ++k) {
        const double p = ship_at(ship).c_frachtpen.item(k);
        int32_t d = ship_at(ship).c_frachtlimit.item(k);
        if (p > 0 && d > 0) {
            d -= 1;
            if (d == 0) {
                report_overdue(ship, k);
                d = -1;
            }
        } else if (p > 0 && d < 0) {
            d -= 1;
        }
        ship_at(ship).c_frachtlimit.item(k) = d;
    }
}

void do_fuelout(int32_t ship) {
    const int32_t owner = ship_at(ship).ownerindex;
    const QString text = join_lines(company_and_cash(company_at(owner))
                                    << text_line("ship1", ship_at(ship).name1) << QString() << text_of("main_fuelout1"));
    blink_ship(ship);
    log_message(text, owner);
    pay_amount(owner, EMERGENCY_FUEL_PRICE, -1);
    ShipRecord& s = ship_at(ship);
    s.ausshiptotal += EMERGENCY_FUEL_PRICE;
    s.ausshipfuel += EMERGENCY_FUEL_PRICE;
    const double capacity = ship_type_at(s.s_info_idx).bunkerkap;
    // The day's negative remainder counts against the 2,500 t; a smaller tank is simply filled.
    if (capacity > EMERGENCY_FUEL)
        s.bunker += EMERGENCY_FUEL;
    else
        s.bunker = capacity;
    lower_reputation(owner, FUELOUT_REPUTATION_POINTS);
}
