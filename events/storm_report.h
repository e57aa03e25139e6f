// The storm report: what the owner of a ship in a storm is told and asked, and the storm dialog's fuel and cargo figures.
#pragma once

#include <QString>

#include <cstdint>

class grid_model;

// The storm dialog's fuel computation for one ship (the dialog's do_calcverbrauch3).
struct storm_fuel {
    double base = 0;       ///< tonnes a day at full power: kw / 1000 x treibstoffverbrauch x 24 / 1000
    double vmax = 0;       ///< top speed, reduced when loaded above 95 % of the deadweight
    double v = 0;          ///< the ship's speed, kn
    double distance = 0;   ///< nautical miles left on the route
    double days = 0;       ///< days left at that speed; 0 for a ship that does not move
    double per_day = 0;    ///< tonnes a day at that speed
    double need = 0;       ///< tonnes to the destination
    double rest = 0;       ///< tonnes left on arrival; 0 or less is not enough
};

// Queries

// The storm report of the ship: owner, ship, condition, overload, cash, the detour text, route, speed and
// days left.
QString storm_report_text(int32_t ship, const QString& detour_text);
// Days left at the ship's speed, 0 when negative or when the ship does not move.
double storm_days_left(int32_t ship);
storm_fuel storm_fuel_figures(int32_t ship);
// Fuel on board, fuel a day, and the fuel left on arrival or the warning that it is not enough.
QString storm_fuel_text(int32_t ship, const storm_fuel& fuel);

// Operations

// Shows the storm report to a person in the storm dialog and waits for the answer: 1 pass through, 0 sail
// round. A computer company is not asked and always sails round; its report is built and not shown.
int16_t do_stormreport(int32_t ship, const QString& detour_text);
// The storm dialog's grid: a click on heading column c (above 0) sorts by it: weights, amounts, revenue
// and days descending as numbers, column 1 by the row numbers of column 0, any other column ascending.
void sort_storm_cargo(grid_model& grid, int col);
