// The arrival settlement of the freight on board (update_freight) and the destination list's reset.
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/globals.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

namespace {

QString overdue_text(const CargoRecord& c, int32_t days, double charge, bool here) {
    const QString d = QLatin1Char(' ') + QString::number(days);
    const QString money = format_money(charge) + QStringLiteral(" USD");
    if (goods_at(c.c_frachtcodes).containertype == CONTAINERTYPE_PASSENGERS)
        return text_of("fr_infopass1") + d + QLatin1Char(' ') + text_of("fr_infofr2day") + QStringLiteral("\r\n") +
               text_of("fr_infopass2") + QLatin1Char(' ') + money;
    const QString head = text_of("fr_infofr1a") + QLatin1Char(' ') + goods_at(c.c_frachtcodes).warenname + QLatin1Char(' ');
    if (here)
        return head + text_of("fr_infofr1c") + QLatin1Char(' ') + d + QLatin1Char(' ') + text_of("fr_infofr2day") +
               QStringLiteral("\r\n") + text_of("fr_screen56") + QLatin1Char(' ') + money;
    return head + text_of("fr_infofr1b") + QLatin1Char(' ') + harbour_at(c.c_frachtdest).name + QLatin1Char(' ') +
           text_of("fr_infofr1c") + QLatin1Char(' ') + d + QLatin1Char(' ') + text_of("fr_infofr2day") +
           QStringLiteral("\r\n") + text_of("fr_infofr2") + QStringLiteral("\r\n") + text_of("fr_screen56") +
           QLatin1Char(' ') + money;
}

} // namespace

void harbour_logic::update_freight(int16_t g_sidx, int16_t g_uidx, int16_t g_hidx) {
    ShipRecord& s = ship_at(g_sidx);
    CompanyRecord& owner = company_at(s.ownerindex);
    visit_income = 0;
    visit_penalties = 0;
    const bool computer = company_at(g_uidx).aiplayer == 1;
    s.eventmerker = s.eventpanama = s.eventsuez = s.eventschiffbr = s.ergmerker = s.eventbarrier = 0;
    // Each removal starts the look again from the first freight; what stays keeps its order.
    for (int32_t k = 1; k <= cargo_count(s);) {
        const CargoRecord c = cargo_at(s, k);
        const bool here = c.c_frachtdest == g_hidx;
        if (c.c_frachtlimit < 0) {
            const int32_t days = -c.c_frachtlimit;
            const double charge = days * c.c_frachtpen;
            const double net = (here ? c.c_frachtergtrag : 0) - charge;
            visit_income += net;
            visit_penalties += charge;
            const QString text = overdue_text(c, days, charge, here);
            if (!here && goods_at(c.c_frachtcodes).containertype != CONTAINERTYPE_PASSENGERS)
                lower_reputation(g_uidx, 1);
            owner.barvermoegen += net;
            owner.ausgaben += charge;
            if (here) {
                owner.einrede += c.c_frachtergtrag;
                s.einshiptotal += c.c_frachtergtrag;
            }
            s.ausshiptotal += charge;
            s.ausshipstra += charge;
            if (computer)
                log_message(text_of("company") + QLatin1Char(' ') + owner.companyname + QStringLiteral("\r\n") + text,
                            g_uidx);
            else
                message_box(TWKFREIGHT, text);
        } else if (!here && c.c_frachtcodes != 0) {
            ++k;
            continue;
        } else if (c.c_frachtcodes >= 1) {
            owner.barvermoegen += c.c_frachtergtrag;
            owner.einrede += c.c_frachtergtrag;
            s.einshiptotal += c.c_frachtergtrag;
            visit_income += c.c_frachtergtrag;
        }
        remove_cargo(s, k);
        k = 1;
    }
}

void harbour_logic::fill_harbours() {
    dest_row = NO_GRID_ROW;
    escort_price = 0;
    VSFlexGrid2.set_rows(1);
}
