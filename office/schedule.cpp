// The scheduler's lists: a company's reserved offers in every harbour and its freights due within 12 days.
#include "office/schedule.h"

#include "core/globals.h"
#include "core/guard.h"
#include "harbour/harbour_logic.h"
#include "office/office_market.h"

namespace {

// Fills and sorts the scheduler's two grids for sched_company. The rows come from the harbour's
// freight logic, which is asked once for the reserved offers of all harbours and ship by ship for
// the freights on board. Both lists start in a fixed order, and a click on a header sorts them
// again by that column, in the direction reserved_sort or due_sort gives. sched_company must be
// set before either list is filled.
constexpr int RESERVATION_COL = 10;
constexpr int PER_UNIT_COL = 7;
constexpr int DAYS_LEFT_COL = 8;

grid_sort reserved_sort(int col) {
    switch (col) {
    case 6: case 8: return grid_sort::numeric_descending;
    case RESERVATION_COL: return grid_sort::custom;
    case PER_UNIT_COL: return grid_sort::numeric_ascending;
    default: return grid_sort::generic_ascending;
    }
}

grid_sort due_sort(int col) {
    switch (col) {
    case 7: case 9: return grid_sort::numeric_descending;
    case 0: case 8: return grid_sort::numeric_ascending;
    default: return grid_sort::generic_ascending;
    }
}

} // namespace

schedule::schedule() {
    // Used by the custom sort of the reservation column. Rows outside the data compare as equal.
    // The function holds this object's address, so a copied or moved schedule would need its own.
    VSFlexGrid1.set_compare([this](int r1, int r2) {
        return r1 < 1 || r2 < 0 ? 0 : compare_money_cells(VSFlexGrid1, VSFlexGrid1.current_col(), r1, r2);
    });
}

void schedule::show_schedulinfos1() {
    failure_record ignored;
    twkfreight_logic().show_availablefreights(VSFlexGrid1, sched_company, ALL_HARBOURS, NO_SHIP, QString(),
                                              sched_company, 0, QString(), QString());
    guarded(ignored, "sort", [&] { VSFlexGrid1.sort(grid_sort::numeric_ascending, PER_UNIT_COL); });
}

void schedule::show_schedulinfos2() {
    failure_record ignored;
    // 1 until the first ship in service has been listed. Later ships pass 0, so their rows join
    // those already in the grid; skipped ships leave it alone.
    int16_t first = 1;
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = g_ships.at(std::size_t(i));
        if (s.ownerindex != sched_company || s.valid != SHIP_IN_SERVICE)
            continue;
        QString summary;
        twkfreight_logic().show_loadedfreights(VSFlexGrid2, int16_t(i), summary, s.c_frachtcodes.count(), first,
                                               DUE_SOON_DAYS, 1);
        first = 0;
    }
    // Without a ship in service the grid is set up as a first call sets it up: its header and no rows.
    if (first == 1) {
        QString summary;
        twkfreight_logic().show_loadedfreights(VSFlexGrid2, NO_SHIP, summary, 0, 1, DUE_SOON_DAYS, 1);
    }
    // Sorted after the loop, so the days left are in order across all ships and not just within
    // one.
    guarded(ignored, "sort", [&] { VSFlexGrid2.sort(grid_sort::numeric_ascending, DAYS_LEFT_COL); });
}

void schedule::VSFlexGrid1_MouseDown(int mouse_row, int mouse_col) {
    guarded_statement([&] {
        if (mouse_row != 0 || mouse_col < 0)
            return;
        // Must come before the sort, as the compare function reads the current column from the
        // grid.
        VSFlexGrid1.set_current_col(mouse_col);
        VSFlexGrid1.sort(reserved_sort(mouse_col));
        if (mouse_col == RESERVATION_COL)
            VSFlexGrid1.set_current_row(1);
    });
}

void schedule::VSFlexGrid2_Click(int mouse_row, int mouse_col) {
    guarded_statement([&] {
        if (mouse_row != 0 || mouse_col < 0)
            return;
        VSFlexGrid2.set_current_col(mouse_col);
        VSFlexGrid2.sort(due_sort(mouse_col));
    });
}
