// Texts and cells both freight grids write.
#include "harbour/freight_columns.h"

#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/language.h"
#include "core/player_text.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

// Every fill of either grid reads these: each is looked up once and read again while its entry is unchanged.
freight_texts freight_texts::load() {
    // The position in this array is the containertype that unit_kind_text looks up, so 1 must stay
    // the refrigerated text. Reordering the entries would mislabel freights without any error.
    static kept_text unit_kind[8]{kept_text("fr_c_standard"), kept_text("fr_c_refrigerated"),
                                  kept_text("fr_c_vehicles"), kept_text("fr_c_special"),
                                  kept_text("fr_c_living"),   kept_text("fr_c_tanks"),
                                  kept_text("fr_c_gas"),      kept_text("fr_c_heated")};
    static kept_text days("k_super2c"), day("k_super2c_one"), take_now("bu_now1"), open("fr_tab1"),
        open_to_all("fr_tab2"), tanker("fr_tab3"), gas_tanker("fr_tab4"), heated_tanks("fr_tab5"), ferry("fr_tab5fe");
    freight_texts t;
    // The bound is the size of the target's array, which therefore must not grow beyond the 8
    // texts kept above.
    for (std::size_t k = 0; k < t.unit_kind.size(); ++k)
        t.unit_kind[k] = unit_kind[k].get();
    t.days = days.get();
    t.day = day.get();
    t.take_now = take_now.get();
    t.open = open.get();
    t.open_to_all = open_to_all.get();
    t.tanker = tanker.get();
    t.gas_tanker = gas_tanker.get();
    t.heated_tanks = heated_tanks.get();
    t.ferry = ferry.get();
    return t;
}

QString freight_texts::unit_kind_text(int32_t containertype) const {
    // The test for negative values comes before the cast to size_t, which would turn them into
    // huge indices. UNKNOWN_CONTAINERTYPE is negative and so gives an empty text.
    return containertype >= 0 && containertype < int32_t(unit_kind.size()) ? unit_kind[std::size_t(containertype)]
                                                                            : QString();
}

bool is_tonnage_or_passenger_kind(const QString& kind) {
    return is_bulk_kind(kind) || kind == QLatin1String("PASSENGERS") || kind == QLatin1String("FERRY");
}

// The match is exact and case-sensitive; an empty kind is not bulk.
bool is_bulk_kind(const QString& kind) { return kind == QLatin1String("CARGO") || kind == QLatin1String("TANKER"); }

QString passenger_text(int32_t amount, const QString& name) {
    // Only exactly 1 takes the name as it is; 0 gets the plural like 2 or more.
    if (amount == 1)
        return QStringLiteral("1 ") + name;
    // A name given in the plural already ("Passengers") keeps its own ending.
    const QString plural = name.endsWith(QLatin1Char('s')) ? name : name + QLatin1Char('s');
    return QString::number(amount) + QLatin1Char(' ') + plural;
}

QString vehicle_text(int32_t amount, const QString& name) { return QString::number(amount) + QLatin1Char(' ') + name; }

QString weight_text(double tonnes) { return count_text(tonnes); }

game_colour deadline_colour(double days_left, double voyage_days) {
    // Red is tested first, so a long voyage outweighs a distant deadline: 60 days left on a voyage
    // of 70 are red, though more than 50 would otherwise be black. On a voyage of 10 days, 50 left
    // are green and 51 black.
    if (days_left <= 5 || days_left < voyage_days)
        return COLOUR_DAYS_RED;
    return days_left > 50 ? COLOUR_BLACK : COLOUR_DAYS_GREEN;
}

void colour_deadlines_for_voyage(grid_model& grid, int days_col, int16_t ship, double voyage_days) {
    const ShipRecord& s = ship_at(ship);
    for (int r = 1; r < grid.rows(); ++r) {
        // The row's data, not its place in the grid, names the freight, as a 1-based position in
        // the ship's lists.
        const int32_t k = grid.row_data(r);
        // The range is checked before item(k) is read. Rows without a valid freight, and freights
        // with a limit of 0, meaning no deadline, keep the colour they have.
        if (k < 1 || k > s.c_frachtlimit.count() || s.c_frachtlimit.item(k) == 0)
            continue;
        // The penalty stands in the column right after the days, and both cells share one colour.
        for (int col : {days_col, days_col + 1})
            grid.set_fore_colour(r, col, deadline_colour(s.c_frachtlimit.item(k), voyage_days));
    }
}

void write_deadline_cells(grid_model& grid, int row, int days_col, double days, double penalty, game_colour colour,
                          const freight_texts& texts) {
    // Zero days stands for no deadline, so neither the penalty nor the colour passed in is used.
    if (days == 0) {
        for (int col : {days_col, days_col + 1}) {
            grid.set_text(row, col, QStringLiteral("-"));
            grid.set_fore_colour(row, col, COLOUR_BLACK);
        }
        return;
    }
    const QString count = format_value(days, QStringLiteral("#,##0"));
    // Day or days is chosen from the formatted text, not the number, so that the word fits what is
    // shown: 1.2 is formatted as 1 and takes the singular.
    grid.set_text(row, days_col, count + QLatin1Char(' ') + (reads_as_one(count) ? texts.day : texts.days));
    grid.set_text(row, days_col + 1, usd(penalty));
    for (int col : {days_col, days_col + 1}) {
        grid.set_fore_colour(row, col, colour);
        grid.set_alignment(row, col, cell_alignment::right);
    }
}

int compare_money_cells(const grid_model& grid, int col, int row1, int row2) {
    // Trimming makes a cell holding only blanks count as empty.
    const QString first = grid.text(row1, col).trimmed();
    const QString second = grid.text(row2, col).trimmed();
    if (first.isEmpty())
        return 1;
    if (second.isEmpty())
        return -1;
    const double a = parse_money(first), b = parse_money(second);
    // Larger sums come first: 500 in row1 against 200 in row2 gives -1. The parsed values are
    // compared because as text 90 would rank above 500.
    return a < b ? 1 : a == b ? 0 : -1;
}
