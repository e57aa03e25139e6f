// What the cargo grid and the offer grid write alike: the fixed texts of a fill, freight names, day cells.
#pragma once

#include "platform/grid.h"

#include <QString>

#include <array>
#include <cstdint>

// The language texts a fill writes on every row, read once per fill.
struct freight_texts {
    std::array<QString, 8> unit_kind; ///< unit classes 0..7: standard, refrigerated, vehicles, special, ...
    QString days;                     ///< after a day count
    QString day;                      ///< after a count of 1
    QString take_now;                 ///< offer column 11
    QString open, open_to_all;        ///< reservation marks -9999 and -1
    QString tanker, gas_tanker, heated_tanks, ferry; ///< offer remarks of unit classes 5, 6, 7 and 20/21

    static freight_texts load();
    // The unit class's label, empty for classes outside 0..7.
    QString unit_kind_text(int32_t containertype) const;
};

// The ship kinds whose grids have no container column ("CARGO", "TANKER", "PASSENGERS", "FERRY").
// Money texts of one column by amount, largest first; empty cells last (the freight grids' compare event).
int compare_money_cells(const grid_model& grid, int col, int row1, int row2);
bool is_tonnage_or_passenger_kind(const QString& kind);
// "CARGO" and "TANKER": offers other than passengers are measured in tonnes.
bool is_bulk_kind(const QString& kind);
// Passengers: "1 " and the name for one, else the count, a blank, the name and "s".
QString passenger_text(int32_t amount, const QString& name);
// Cars and trailers: the count, a blank and the name.
QString vehicle_text(int32_t amount, const QString& name);
// The weight column's text wherever freight is listed: whole tonnes, thousands grouped ("14,018").
QString weight_text(double tonnes);
// One colour for one deadline wherever it is listed (offers, freight aboard, voyage planning): black with more
// than 50 days left, green with more than 5, red with 5 or fewer (overdue included), and red as well when the
// voyage being planned takes longer than the days left.
game_colour deadline_colour(double days_left, double voyage_days = 0);
// The deadline cells of a cargo grid's rows (days in column days_col) coloured for a voyage of voyage_days.
void colour_deadlines_for_voyage(grid_model& grid, int days_col, int16_t ship, double voyage_days);
// The days-left and penalty cells: "-" in black without a deadline, else the days or the penalty, right-aligned,
// in the colour given.
void write_deadline_cells(grid_model& grid, int row, int days_col, double days, double penalty, game_colour colour,
                          const freight_texts& texts);
