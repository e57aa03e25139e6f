// The information board of the harbour screen: show_info12 and its gauges.
#include "harbour/info_board.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/harbour_berths.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "harbour/harbour_logic.h"
#include "simulation/freight_market.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <algorithm>

namespace {

// Fills the board's texts and gauge values from the visit's ship, company and harbour, then lets a
// hook display them. The board outlives a call and is refilled several times during the set-up of
// a visit, so a step that fails leaves older text standing. Reading the fuel can also change the
// ship, since a load above the tank's capacity is cut down in the record itself.
constexpr double CAPACITY_STAND_IN = 1000; // a type without a tank still gets a percentage
const QString CRLF = QStringLiteral("\r\n");
// Must equal the number of lines harbour_lines puts into the facts, or the notice lands on top of
// one of them.
constexpr int FACT_LINES = 6;

// Lines 0 to 5: the company with its cash, the ship.
void company_and_ship_lines(info_board& b, int16_t company, int16_t ship) {
    const CompanyRecord& c = company_at(company);
    const ShipRecord& s = ship_at(ship);
    b.Label_info1[0] = text_of("company");
    b.Label_info1[1] = c.companyname;
    b.Label_info1[2] = text_of("money2");
    b.Label_info1[3] = usd(c.barvermoegen);
    b.Label_info1[4] = text_of("ship1") + QLatin1Char(' ');
    b.Label_info1[5] = s.name1;
}

// The harbour's facts and the notice laid over them, which shows on the line under the facts.
void harbour_lines(info_board& b, int16_t harbour, int16_t company) {
    const HarbourRecord& h = harbour_at(harbour);
    QString facts = text_of("fr_harb1") + QStringLiteral(": ") + h.name + CRLF + text_line("fr_harb2", h.land) + CRLF +
                    text_line("fr_harb3", h.landwaehrung_name) + CRLF +
                    text_line("fr_harb4", format_value(val_number(h.einwohner), QStringLiteral("###,###,#00"))) +
                    CRLF + text_line("fr_hbinfob1", QString::number(h.berth_count)) + CRLF +
                    text_line("fr_hbinfob2", QString::number(free_anchorages(h))) + CRLF;
    // Blank lines push the notice below the facts, as both texts are drawn over the same place.
    QString notice = CRLF.repeated(FACT_LINES);
    int32_t reserved = 0;
    for (int32_t k = 1; k <= h.o_frachtcodes.count(); ++k)
        reserved += h.o_frachtreserve.item(k) == company ? 1 : 0;
    if (reserved >= 1) {
        facts += CRLF;
        notice += text_of("fr_hbinfa1") + CRLF;
        b.notice_red = true;
    }
    // Both texts are assigned only once complete, so a harbour that fails to read leaves the
    // previous pair untouched.
    b.Label_info2 = facts;
    b.Label_info3 = notice;
}

// Keeps the divisor from being zero: 350 t against a capacity of 0 reads as 35 %.
double tank_or_stand_in(double capacity) { return capacity == 0 ? CAPACITY_STAND_IN : capacity; }

} // namespace

QString fuel_line(double fuel, double capacity) {
    return format_value(fuel, QStringLiteral("#0.0")) + QStringLiteral("t (") +
           format_value(fuel / tank_or_stand_in(capacity) * 100, QStringLiteral("#0")) + QStringLiteral("%)");
}

gauge_bar gauge_for(double percent) {
    gauge_bar g;
    // The limits belong to the better band: exactly 60 gives 15 and exactly 30 gives 30. At 20
    // percent the band is 45 and the bar 20 * 155 / 100 = 31 pixels long.
    g.band = percent < 30 ? 45 : percent < 60 ? 30 : 15;
    g.width = to_long(percent * GAUGE_WIDTH / 100);
    return g;
}

void harbour_logic::show_info12() {
    failure_record ignored; // every step on its own: what cannot be read leaves its lines as they were
    info_board& b = board;
    guarded(ignored, "freight panel", [&] {
        Frame_charter = text_of("fr_screen1");
        Label1 = text_of("fr_screen2") + QLatin1Char(' ') + ship_at(visit_sidx).name1 + QLatin1Char(':');
    });
    guarded(ignored, "company and ship", [&] { company_and_ship_lines(b, visit_uidx, visit_sidx); });
    // Declared outside the guarded steps because the reading step fills them and the later fuel
    // lines step uses them.
    double fuel = 0, capacity = 0;
    guarded(ignored, "fuel", [&] {
        ShipRecord& s = ship_at(visit_sidx);
        // A negative bunker is shown as 0 but stays as it is in the ship; only the upper limit is
        // written back.
        fuel = std::max(s.bunker, 0.0);
        capacity = ship_type_at(s.s_info_idx).bunkerkap;
        if (fuel > capacity) { // the tank never holds more than it takes, also in the ship itself
            s.bunker = capacity;
            fuel = capacity;
        }
    });
    guarded(ignored, "condition", [&] {
        const double k = ship_at(visit_sidx).schiffszustand * 100;
        b.Label_info1[6] = text_of("main_event2f");
        b.Label_info1[7] = format_value(k, QStringLiteral("#0.0")) + QLatin1Char('%');
        b.condition = k;
    });
    guarded(ignored, "fuel lines", [&] {
        b.Label_info1[8] = text_of("fr_screen3");
        b.Label_info1[9] = fuel_line(fuel, capacity);
        Label_fuel3 = text_line("fr_screen3", b.Label_info1[9]);
        b.fuel = fuel / tank_or_stand_in(capacity) * 100;
    });
    b.Label_info1[10] = text_of("fr_screen4");
    b.Label_info1[11] = usd(visit_income);
    b.income_red = visit_income < 0;
    const bool penalties = visit_penalties > 0;
    // Without penalties the three lines are emptied, since the board may still hold those of an
    // earlier call.
    b.Label_info1[12] = penalties ? text_of("fr_screen5") : QString();
    b.Label_info1[13] = penalties ? usd(visit_penalties) : QString();
    b.Label_info1[14] = penalties ? text_of("fr_screen6") : QString();
    guarded(ignored, "harbour", [&] { harbour_lines(b, visit_hidx, visit_uidx); });
    // Runs last, when the board holds all of this call's values.
    call_hook(g_hooks.harbour.show_info12);
}
