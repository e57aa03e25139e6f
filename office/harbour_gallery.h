// The harbour information table: a company's entries in every harbour, its berths and their limits.
#pragma once

#include "platform/grid.h"

#include <cstdint>

constexpr game_colour GALLERY_ENTRIES_OK = game_rgb(54, 255, 54); ///< successful entries steered by hand
constexpr game_colour GALLERY_ENTRIES = game_rgb(255, 255, 54);   ///< entries steered by hand

// The engine half of the harbour gallery: one row per harbour for gallery_company; it changes no game data.
class harbour_gallery {
public:
    int16_t gallery_company = 0; ///< index into g_companies; below 0 shows "?" in the counters
    grid_model VSFlexGrid1;

    // Fills one row per harbour and sorts them, the best-steered harbours first.
    void show_hafeninfos();

private:
    void fill_row(int row, int32_t harbour);
};

// Anchorages of the harbour that hold a ship (slots 0..299).
int32_t occupied_berths(int32_t harbour);
// The berth limit's cell: "-any-" for the no-limit value, else its number text and "m".
QString berth_limit_text(double berth_limit);
