// The storm report and the storm dialog's figures.
#include "events/storm_report.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "events/event_support.h"
#include "platform/grid.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

#include <cmath>

namespace {

// Tells what a storm means for one ship and gets its owner's decision. do_stormreport fills the
// shared event globals with picture, video and text, then answers 0 at once for a computer company
// or waits for the storm dialog, whose answer comes back through g_storm_choice. The fuel
// functions form a pair: storm_fuel_figures computes from the ship and its type, storm_fuel_text
// words the result.
const QString STORM_VIDEO = QStringLiteral("wetter8");
const QString STORM_PICTURE = QStringLiteral("event");
constexpr double HEAVY_LOAD = 0.95; // above this share of the deadweight the top speed falls

// One line of the report; a line whose data cannot be read is left out.
template <typename Line> void add_line(QString& text, failure_record& log, Line&& line) {
    // line() runs before anything is appended, so a line that fails leaves the text as it was.
    guarded(log, "report line", [&] { text += line(); });
}

QString harbour_name(int32_t harbour) { return harbour_at(harbour).name; }

} // namespace

// Miles left over knots give hours, and 24 turns them into days: 2400 miles with 1200 done at 10
// kn leave 5. A ship past the end of its route comes out negative and gets 0.
double storm_days_left(int32_t ship) {
    const ShipRecord& s = ship_at(ship);
    if (!(s.fahrtschub != 0))
        return 0;
    const double days = (s.routenlenall - s.currentroutenpos) / s.fahrtschub / 24;
    return days > 0 && std::isfinite(days) ? days : 0;
}

QString storm_report_text(int32_t ship, const QString& detour_text) {
    failure_record ignored;
    QString text;
    const ShipRecord& s = ship_at(ship);
    const int32_t owner = s.ownerindex;
    int32_t heaviest = 0;
    double overload = 0;
    // If this fails, overload stays 0 and the overload line below is not written.
    guarded(ignored, "overload", [&] { overload = get_overload_ratio(ship, heaviest); });
    add_line(text, ignored, [&] { return text_line("shipowner1", company_at(owner).namereeder) + CRLF; });
    add_line(text, ignored, [&] { return text_line("ship1", s.name1) + CRLF; });
    add_line(text, ignored, [&] {
        return text_line("k_condition", pattern_text(s.schiffszustand * 100, "#0.0") + QStringLiteral("%")) + CRLF;
    });
    if (overload > 0)
        add_line(text, ignored, [&] {
            return text_line("main_shipoverload1", pattern_text(overload * 100, "#0") + QStringLiteral("%")) + CRLF;
        });
    add_line(text, ignored, [&] { return text_line("money2", usd(company_at(owner).barvermoegen)) + CRLF; });
    text += CRLF + detour_text + CRLF;
    add_line(text, ignored, [&] { return text_line("wo_del2", harbour_name(s.ausgangsortidx)) + CRLF; });
    add_line(text, ignored, [&] { return text_line("wo_del3", harbour_name(s.zielortidx)) + CRLF; });
    add_line(text, ignored, [&] {
        return text_line("wo_del5", pattern_text(s.fahrtschub, "#0.0") + QStringLiteral(" kn")) + CRLF;
    });
    add_line(text, ignored, [&] {
        return text_line("wo_del6a", pattern_text(storm_days_left(ship), "#0.0") + QLatin1Char(' ') + text_of("wo_del6b"));
    });
    return text;
}

storm_fuel storm_fuel_figures(int32_t ship) {
    const ShipRecord& s = ship_at(ship);
    const ShipTypeRecord& type = ship_type_at(s.s_info_idx);
    storm_fuel f;
    // With kw 10000 and treibstoffverbrauch 200 this is 10 x 200 x 24 / 1000 = 48 tonnes a day.
    f.base = type.kw / 1000 * type.treibstoffverbrauch * 24 / 1000;
    f.vmax = type.max_geschw;
    int32_t heaviest = 0;
    const double load = get_load_ratio(ship, heaviest);
    // A load of 1.06 is 0.11 over the limit and leaves 1 - 0.11 / 1.1 = 0.9 of the top speed; from
    // a load of 1.5 on the factor stays at 0.5.
    if (load > HEAVY_LOAD)
        f.vmax *= std::max(1 - (load - HEAVY_LOAD) / 1.1, 0.5);
    f.v = s.fahrtschub;
    f.distance = s.routenlenall - s.currentroutenpos;
    // A ship that does not move needs nothing more to arrive: its days are 0, never an earlier storm's.
    f.days = f.v != 0 ? f.distance / f.v / 24 : 0;
    // A type without a top speed is taken at full power.
    f.per_day = f.vmax > 0 ? 1 + (f.base - 1) * f.v * f.v * f.v / (f.vmax * f.vmax * f.vmax) : f.base;
    // per_day grows with the cube of the speed on top of a fixed 1 tonne: with base 48 at half of
    // vmax it is 1 + 47 / 8 = 6.875.
    f.need = f.per_day * f.days;
    f.rest = s.bunker - f.need;
    return f;
}

// The fuel on board is read from the ship but the other figures from `fuel`, so both must belong
// to the same ship.
QString storm_fuel_text(int32_t ship, const storm_fuel& fuel) {
    const ShipRecord& s = ship_at(ship);
    QString text = text_line("as_stre2", pattern_text(s.bunker, "#0") + QStringLiteral(" t")) + CRLF +
                   text_line("as_using1a", pattern_text(fuel.per_day, "#0.0") + QLatin1Char(' ') + text_of("as_using1b")) +
                   CRLF;
    if (fuel.rest <= 0)
        return text + text_of("as_stre3");
    return text + text_line("as_str4", pattern_text(fuel.rest, "#0") + QStringLiteral(" t"));
}

int16_t do_stormreport(int32_t ship, const QString& detour_text) {
    const int32_t owner = ship_at(ship).ownerindex;
    blink_ship(ship);
    g_event_picture = STORM_PICTURE;
    g_event_video = STORM_VIDEO;
    g_event_text = storm_report_text(ship, detour_text);
    g_cur_ship = ship;
    if (is_computer_owner(owner)) {
        // Nobody answers for the computer: it sails round, and no screen waits for it.
        g_storm_choice = 0;
        return g_storm_choice;
    }
    g_storm_choice = 0; // the answer when no dialog is there to give one
    wait_for_screen(g_hooks.show_twksturm, g_screen_busy);
    // Read only after the wait, so that an answer given in the dialog replaces the 0 set above.
    return g_storm_choice;
}

void sort_storm_cargo(grid_model& grid, int col) {
    if (col <= 0 || col >= grid.cols())
        return;
    grid.set_current_col(col);
    switch (col) {
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        grid.sort(grid_sort::numeric_descending);
        break;
    case 1:
        // The sort goes by the current column, so a click on column 1 moves it to column 0, which
        // stays current afterwards.
        grid.set_current_col(0);
        grid.sort(grid_sort::numeric_ascending);
        break;
    default:
        grid.sort(grid_sort::generic_ascending);
        break;
    }
}
