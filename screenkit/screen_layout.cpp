// Where a control goes on the logical 800 x 600 grid, in screen units.
#include "screenkit/screen_layout.h"

#include "core/globals.h"
#include "core/numbers.h"

namespace {

// Converts rectangles in logical pixels to twips, computed in 32 bits with the offset added to the
// position but not the size, and converts pointer twips back to pixels.
control_place place(int16_t x, int16_t y, int16_t w, int16_t h, int32_t offset_x, int32_t offset_y) {
    g_scratch.layout = {x, y, w, h};
    return {int32_t(x) * g_twips_per_pixel_x + offset_x, int32_t(y) * g_twips_per_pixel_y + offset_y,
            int32_t(w) * g_twips_per_pixel_x, int32_t(h) * g_twips_per_pixel_y};
}

} // namespace

control_place place_twips(int16_t x, int16_t y, int16_t w, int16_t h) {
    return place(x, y, w, h, g_area_offset_x, g_area_offset_y);
}

control_place place_inner_twips(int16_t x, int16_t y, int16_t w, int16_t h) { return place(x, y, w, h, 0, 0); }

int32_t logical_pixel(float twips, int32_t twips_per_pixel) {
    const double whole = round_half_even(double(twips));
    // Written as a negated range test so that NaN, which fails both comparisons, is turned away
    // too.
    if (twips_per_pixel == 0 || !(whole >= INT32_MIN && whole <= INT32_MAX))
        return INT32_MIN;
    return int32_t(whole) / twips_per_pixel;
}
