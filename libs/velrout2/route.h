// Pieces of the route search shared by the library and its literal reference.
#pragma once

#include "dib.h"

#include <cstdint>

namespace velrout2 {

// Rows the wave sweeps, in stored rows: [ROUTE_BAND_FIRST, route_band_end(H)).
constexpr int32_t ROUTE_BAND_FIRST = 30;
inline int32_t route_band_end(int32_t height) { return height - 1 < 320 ? height - 1 : 320; }

constexpr uint8_t SOURCE_MARK = 1;
constexpr uint8_t GOAL_MARK = 254;
constexpr int32_t MAX_TRACE_MOVES = 3999;

// Wave values cycle through 1..253.
inline uint8_t wave_before(uint8_t v) { return v == 1 ? 253 : uint8_t(v - 1); }
inline uint8_t wave_after(uint8_t v) { return v == 253 ? 1 : uint8_t(v + 1); }

// Everything before the sweeps: the copy, the format test, clamping, relocation and marks.
struct route_setup {
    vel_bitmap copy = 0;
    dib_view view;
    bool searchable = false;      // false: return the copy as it is
    std::ptrdiff_t source = -1;   // byte offsets into the pixels; -1 = outside the bitmap
    std::ptrdiff_t goal = -1;
    bool picture = true;          // false: no copy; `view` is the caller's mask, read only, and only points come back
};
route_setup prepare_route(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The same ends on the mask itself, without copying or marking it: for callers that want the points only.
route_setup locate_route(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The plain search without its picture, for a goal of plain water other than the source on a mask of plain
// water and land in unpadded rows: its wave spread front by front until the goal's front is complete, in a
// scratch of the caller's thread, and traced as finish_route traces, so the entries are the plain search's own.
void goal_directed_route(const route_setup& s, int32_t* xs, int32_t* ys, int32_t* count);

// Trace back from the goal, write the entries, recolour (a setup without a picture only writes the entries). `reached` says whether a sweep reached the goal.
void finish_route(const route_setup& s, bool reached, int32_t* xs, int32_t* ys, int32_t* count);

// The same from a finished wave, for a goal that was plain water in a mask of unpadded rows: the front
// (0 = source) that marked each cell counted modulo SHORT_LEVELS, 1..SHORT_LEVELS (0 = unmarked), two cells
// a byte (low half first). Holds only where every neighbour the trace looks at matches the wave value modulo
// SHORT_LEVELS exactly when it matches modulo 253, and none that matches lies farther out.
constexpr uint8_t SHORT_LEVELS = 15;
// The cells of a kept wave from the first it marked to the last: every other cell is unmarked. `first` is
// even, so two cells share a byte of the short form as they would in the whole wave.
struct wave_window {
    const uint8_t* data = nullptr;
    std::ptrdiff_t first = 0, end = 0; // cells
};
void finish_route_from_short_levels(const route_setup& s, const wave_window& nibbles, int32_t* xs, int32_t* ys,
                                    int32_t* count);

// The same from a search's marks a cell (mask of unpadded rows): a cell marked in search `search` holds it in
// all but its lowest byte and its wave value (1..253) in that byte; any other cell is unmarked.
constexpr uint32_t MAX_SEARCH_MARK = 0xFFFFFF;
struct search_marks {
    const uint32_t* cells = nullptr;
    uint32_t search = 0;
};
void finish_route_from_marks(const route_setup& s, bool reached, const search_marks& marks, int32_t* xs, int32_t* ys,
                             int32_t* count);

// The same from a whole wave's values as the plain search leaves them (1..253, 0 = unmarked), a byte a cell of a
// mask of unpadded rows. Holds where no neighbour the trace looks at matches the wave value while lying
// farther out (the plain search stops before it marks such a cell).
void finish_route_from_wave_values(const route_setup& s, const wave_window& values, int32_t* xs, int32_t* ys,
                                   int32_t* count);

} // namespace velrout2
