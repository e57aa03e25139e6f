// The exit screen's voyage planning: speed range and starting speed, the lever, fuel and days at sea.
#include "harbour/exit_visit.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "harbour/freight_columns.h"
#include "harbour/harbour_logic.h"
#include "screenkit/slide.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

namespace {

constexpr double START_SHARE = 0.75; ///< the panel opens at three quarters of top speed ...
constexpr double FIT_STEP = 1;       ///< ... lowered by this many knots while the fuel does not last
constexpr double LOWEST_FIT_SPEED = 1;
constexpr double STANDSTILL_SPEED = 0.1; ///< what a speed of 0 or less is worked out at
constexpr int CARGO_DAYS_COL = 7;         ///< the cargo grid's days-left column (no ship-name column)

QString figure(double value, const char* pattern) { return format_value(value, QString::fromLatin1(pattern)); }

// "key value after_key" with blanks between.
QString figure_line(const char* key, double value, const char* pattern, const char* after_key) {
    return text_of(key) + QLatin1Char(' ') + figure(value, pattern) + QLatin1Char(' ') + text_of(after_key);
}

// A deep-laden ship is slowed from 95 % of its deadweight on, but it is overloaded, and said to be, only with more
// weight aboard than its deadweight: the rule the freight panel's tons left and its overload protection follow.
void set_overload_warning(exit_visit& visit) {
    int32_t heaviest = 0;
    if (!(get_overload_ratio(visit.screen.ship_idx, heaviest) > 0))
        return;
    const int32_t pct = to_long(overload_speed_factor(visit.load_ratio) * 100);
    if (pct < 100)
        visit.Label_over = text_of("leave_m1") + QLatin1Char(' ') + figure(pct, "#0") + QStringLiteral("% ") +
                           text_of("leave_m2");
}

// The starting speed: knot by knot down from three quarters of top speed while the fuel does not last.
void fit_speed_to_fuel(exit_visit& visit) {
    int16_t short_of_fuel = 0;
    do {
        short_of_fuel = do_calcverbrauch(visit);
        if (short_of_fuel == 1)
            visit.lever.speed_set -= FIT_STEP;
    } while (visit.lever.speed_set > LOWEST_FIT_SPEED && short_of_fuel == 1);
}

void fill_cargo(exit_visit& visit) {
    const int16_t ship = int16_t(visit.screen.ship_idx);
    QString summary;
    twkfreight_logic().show_loadedfreights(visit.VSFlexGrid1, ship, summary, ship_at(ship).c_frachtcodes.count(), 1,
                                           ALL_ITEMS, 0);
}

} // namespace

double fuel_per_day_at(double fuel_full_day, double speed, double speed_max) {
    if (!(speed_max > 0))
        return fuel_full_day;
    const double share = speed / speed_max;
    return 1 + (fuel_full_day - 1) * share * share * share;
}

void init_aus2(exit_visit& visit) {
    failure_record ignored;
    speed_lever& lever = visit.lever;
    guarded(ignored, "type", [&] {
        const ShipTypeRecord& t = ship_type_at(ship_at(visit.screen.ship_idx).s_info_idx);
        visit.fuel_rate = t.treibstoffverbrauch;
        visit.engine_kw = t.kw;
        lever.speed_max = t.max_geschw;
    });
    visit.Label_over.clear();
    guarded(ignored, "load", [&] {
        int32_t heaviest = 0;
        visit.load_ratio = get_load_ratio(visit.screen.ship_idx, heaviest);
        set_lever_range(lever, lever.speed_max, visit.load_ratio);
        set_overload_warning(visit);
    });
    lever.speed_set = lever.speed_max * START_SHARE;
    visit.slide_speed = scale_slide_speed(lever.speed_set);
    guarded(ignored, "fuel fit", [&] { fit_speed_to_fuel(visit); });
    // Below speed_min the lever stands at the bottom; a lever without range stands at the top, speed fixed.
    lever.lever_pos = lever.lever_shown = lever_position_for(lever, lever.speed_set);
    guarded(ignored, "lever", [&] { redraw2_arrows(visit); });
    guarded(ignored, "cargo", [&] { fill_cargo(visit); });
    guarded(ignored, "deadlines", [&] {
        colour_deadlines_for_voyage(visit.VSFlexGrid1, CARGO_DAYS_COL, int16_t(visit.screen.ship_idx), visit.sea_days);
    });
    visit.panel_open = true;
}

int16_t do_calcverbrauch(exit_visit& visit) {
    failure_record ignored;
    speed_lever& lever = visit.lever;
    visit.fuel_full_day = visit.engine_kw / 1000 * visit.fuel_rate * 24 / 1000;
    if (lever.speed_set <= 0)
        lever.speed_set = STANDSTILL_SPEED;
    int16_t result = 0;
    guarded(ignored, "days", [&] { visit.sea_days = ship_at(visit.screen.ship_idx).routenlenall / lever.speed_set / 24; });
    // A deadline this voyage cannot meet reads red at the speed the lever now gives.
    guarded(ignored, "deadlines", [&] {
        colour_deadlines_for_voyage(visit.VSFlexGrid1, CARGO_DAYS_COL, int16_t(visit.screen.ship_idx), visit.sea_days);
    });
    visit.fuel_day = fuel_per_day_at(visit.fuel_full_day, lever.speed_set, lever.speed_max);
    guarded(ignored, "figures", [&] {
        visit.Label_info2 = join_lines({text_of("ship1") + QLatin1Char(' ') + ship_at(visit.screen.ship_idx).name1,
                                        figure_line("as_using1a", visit.fuel_day, "#0.0", "as_using1b"),
                                        figure_line("as_time1a", visit.sea_days, "#0.0", "as_time1b"),
                                        figure_line("as_speed1a", lever.speed_set, "#0.00", "as_speed1b"),
                                        figure_line("wo_delinfo5", lever.speed_max, "#0.00", "as_speed1b")});
    });
    guarded(ignored, "fuel left", [&] {
        const ShipRecord& s = ship_at(visit.screen.ship_idx);
        const double rest = s.bunker - visit.fuel_day * visit.sea_days;
        const QString blank(QLatin1Char(' '));
        QStringList lines{text_of("as_stre1a") + blank + harbour_at(s.ausgangsortidx).name + blank +
                              text_of("as_stre1b") + blank + harbour_at(s.zielortidx).name,
                          figure(s.routenlenall, "#0") + QStringLiteral(" nm"),
                          text_of("as_stre2") + blank + figure(s.bunker, "#0") + QStringLiteral(" t")};
        if (rest > 0) {
            lines << text_of("as_str4") + blank + figure(rest, "#0") + QStringLiteral(" t");
        } else {
            lines << text_of("as_stre3");
            result = 1;
        }
        visit.Label_info2b = join_lines(lines);
    });
    return result;
}

void redraw2_arrows(exit_visit& visit) {
    draw_lever(visit.lever);
    do_calcverbrauch(visit);
    visit.slide_speed = scale_slide_speed(visit.lever.speed_set);
}

void check_s2dr_fahrt(exit_visit& visit, int16_t button, int32_t px, int32_t py) {
    point_lever(visit.lever, visit.pointer_busy, button, px, py);
}

void exit_key_down(exit_visit& visit, int key_code) {
    if (press_lever_key(visit.lever, visit.key_busy, key_code))
        do_calcverbrauch(visit);
}

void exit_lever_tick(exit_visit& visit) {
    follow_lever(visit.lever);
    redraw2_arrows(visit);
}
