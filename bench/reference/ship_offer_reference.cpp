// The offer check, literally.
#include "ship_offer_reference.h"

#include "broker/ship_market.h"
#include "core/globals.h"

#include <algorithm>
#include <cmath>

reference_offer kara_offer_reference(int32_t t, int32_t c, double reserve) {
    reference_offer o;
    const ShipTypeRecord& type = g_shiptypes[std::size_t(t)];
    const CompanyRecord& company = g_companies[std::size_t(c)];
    const QDate today = startedate.date();
    const int year = std::min(today.year(), 2057);
    const double built = type.baujahr;
    if (built > today.year() || type.maxshipavailable < 1 || built <= year - 35 || built > year)
        return o;
    const double days = double(QDate(int(std::nearbyint(built)), 1, 1).daysTo(today));
    double base = std::nearbyint(double(type.delivertime) - days);
    if (type.delivertime / 10.0 > base)
        base = std::nearbyint(type.delivertime / 10.0);
    const double r = kara_rnd[std::size_t(t % 100)];
    const bool tanker = type.sub_typ == QLatin1String("TANKER");
    double condition = 0;
    double status = 0;
    if (built > year - 8) {
        condition = days < 1460 ? 1.0 : std::min(1.03 - 0.05 * r, 1.0);
        o.down_share = 0.4;
        status = type.statusreq;
        o.delivery_days = int32_t(base) + 14;
    } else if (built > year - 13) {
        condition = 0.70 + 0.07 * r;
        o.down_share = 0.6;
        status = tanker ? 3 : 1;
        o.delivery_days = 3;
    } else {
        condition = 0.55 + 0.15 * r;
        o.down_share = 1.0;
        status = tanker ? 2 : 0;
        o.delivery_days = int32_t(base);
    }
    const double index = glob_konjunktur_mul;
    const double age_factor = std::max(1 - (today.year() - built) * 0.5 / 30, 0.2);
    const double market = std::nearbyint(type.preis_max * 1000 * index) * age_factor;
    o.price = std::nearbyint(market * index * condition);
    if (company.statusreeder >= status && o.price * o.down_share <= company.barvermoegen - reserve)
        o.result = t;
    return o;
}
