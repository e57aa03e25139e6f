// The arrival settlement of the freight on board: update_freight.
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/player_text.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int32_t LATE_FREIGHT_REPUTATION_POINTS = 1;

QString days_late(int32_t days) { return count_words(days, QStringLiteral("fr_infofr2day")); }

QString charge_line(const char* key, double charge) { return join_words({text_of(key), usd(charge)}); }

// The message of one overdue freight; the caller has read the freight before it left the ship.
QString overdue_text(const CargoRecord& c, int32_t days, double charge, bool at_destination) {
    const GoodsRecord& goods = goods_at(c.c_frachtcodes);
    if (goods.containertype == CONTAINERTYPE_PASSENGERS)
        return join_words({text_of("fr_infopass1"), days_late(days)}) + CRLF + charge_line("fr_infopass2", charge);
    const QString late = join_words({text_of("fr_infofr1c"), days_late(days)});
    if (at_destination)
        return join_words({text_of("fr_infofr1a"), goods.warenname, late}) + CRLF + charge_line("fr_screen56", charge);
    return join_words({text_of("fr_infofr1a"), goods.warenname, text_of("fr_infofr1b"), harbour_at(c.c_frachtdest).name,
                       late}) +
           CRLF + text_of("fr_infofr2") + CRLF + charge_line("fr_screen56", charge);
}

} // namespace

void harbour_logic::update_freight(int16_t g_sidx, int16_t g_uidx, int16_t g_hidx) {
    failure_record ignored; // an error ends the settlement; what it settled and removed stays so
    guarded(ignored, "settlement", [&] { settle_freight(g_sidx, g_uidx, g_hidx); });
}

// Each pass starts at the first freight again after one left the ship. Nothing here yields to the event loop
// while a pass walks the lists; the only waits are the message boxes, which come after the freight is gone.
void harbour_logic::settle_freight(int16_t g_sidx, int16_t g_uidx, int16_t g_hidx) {
    const int32_t owner = ship_at(g_sidx).ownerindex;
    Label_dist.clear();
    visit_income = 0;
    visit_penalties = 0;
    const bool computer = company_at(g_uidx).aiplayer == 1;
    ShipRecord& s = ship_at(g_sidx);
    s.eventmerker = s.eventpanama = s.eventsuez = s.eventschiffbr = s.ergmerker = s.eventbarrier = 0;
    for (bool removed = true; removed;) {
        removed = false;
        const int32_t n = cargo_count(ship_at(g_sidx));
        for (int32_t k = 1; k <= n && !removed; ++k) {
            const CargoRecord c = cargo_at(ship_at(g_sidx), k);
            if (c.c_frachtlimit < 0) {
                settle_overdue(g_sidx, k, g_uidx, g_hidx, computer);
                removed = true;
            } else if (c.c_frachtdest == g_hidx || c.c_frachtcodes == 0) {
                if (c.c_frachtcodes >= 1) {
                    CompanyRecord& o = company_at(owner);
                    o.barvermoegen += c.c_frachtergtrag;
                    o.einrede += c.c_frachtergtrag;
                    ship_at(g_sidx).einshiptotal += c.c_frachtergtrag;
                    visit_income += c.c_frachtergtrag;
                }
                remove_cargo(ship_at(g_sidx), k);
                removed = true;
            }
        }
    }
}

void harbour_logic::settle_overdue(int16_t ship, int32_t k, int16_t g_uidx, int16_t g_hidx, bool computer) {
    const CargoRecord c = cargo_at(ship_at(ship), k);
    const int32_t days = -c.c_frachtlimit;
    const double charge = days * c.c_frachtpen;
    const bool at_destination = c.c_frachtdest == g_hidx;
    const double net = at_destination ? c.c_frachtergtrag - charge : -charge;
    visit_income += net;
    visit_penalties += charge;
    const QString text = overdue_text(c, days, charge, at_destination);
    if (!at_destination && goods_at(c.c_frachtcodes).containertype != CONTAINERTYPE_PASSENGERS)
        lower_reputation(g_uidx, LATE_FREIGHT_REPUTATION_POINTS);
    ShipRecord& s = ship_at(ship);
    CompanyRecord& owner = company_at(s.ownerindex);
    owner.barvermoegen += net;
    owner.ausgaben += charge;
    if (at_destination) {
        owner.einrede += c.c_frachtergtrag;
        s.einshiptotal += c.c_frachtergtrag;
    }
    s.ausshiptotal += charge;
    s.ausshipstra += charge;
    show_info12();
    // Off the ship before the message box lets events run, so no pass ever works on a list read before it.
    remove_cargo(ship_at(ship), k);
    if (computer)
        log_message(text_line("company", company_at(ship_at(ship).ownerindex).companyname) + CRLF + text, g_uidx);
    else
        message_box(TWKFREIGHT, text);
}
