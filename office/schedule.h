// The scheduler's lists: a company's reserved offers in every harbour and its freights due within 12 days.
#pragma once

#include "platform/grid.h"

#include <cstdint>

constexpr int32_t DUE_SOON_DAYS = 12; ///< freights with at most this many days left are listed

// The engine half of the scheduler screen: both grids, filled for sched_company; it changes no game data.
class schedule {
public:
    schedule();

    int16_t sched_company = 0;
    grid_model VSFlexGrid1; ///< offers reserved by the company, in every harbour
    grid_model VSFlexGrid2; ///< freights on board the company's ships due within DUE_SOON_DAYS

    void show_schedulinfos1();
    void show_schedulinfos2();
    // Header clicks: the column becomes the sort column.
    void VSFlexGrid1_MouseDown(int mouse_row, int mouse_col);
    void VSFlexGrid2_Click(int mouse_row, int mouse_col);
};
