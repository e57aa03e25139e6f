// Where a control goes on the logical 800 x 600 grid, in screen units.
#include "core/screen_layout.h"

#include "core/globals.h"

namespace {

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
