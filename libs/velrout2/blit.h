// The rectangle record of the blit exports and the checks the three blits share.
#pragma once

#include "pixels.h"

#include <cstdint>

namespace velrout2 {

// One record of a blit's rectangle array, widened so that clipping absurd values cannot overflow.
struct blit_rect {
    int64_t xdest, ydest, dx, dy, xsrc, ysrc;
};
constexpr int32_t BLIT_RECT_FIELDS = 6;

inline blit_rect read_blit_rect(const int32_t* rects, int32_t k) {
    const int32_t* r = rects + std::ptrdiff_t(k) * BLIT_RECT_FIELDS;
    return {r[0], r[1], r[2], r[3], r[4], r[5]};
}

// The bitmaps of one blit call, or why the call is not drawn.
struct blit_bitmaps {
    dib_view dest, source, mask;
    int32_t result = 0; // REFUSED, or 0
    bool draw = false;
};

// Null handles and a mask asked for without one are refused; a destination with a colour table
// draws nothing. `mask_required` says whether the mask is used and its handle must be there.
blit_bitmaps open_blit(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                       int32_t count, bool mask_required);

} // namespace velrout2
