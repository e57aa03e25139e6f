// The turned and scaled sprite's box and source stepping, shared by the export and its yardstick.
#pragma once

#include "blit.h"

#include <cstdint>

namespace velrout2 {

enum sprite_mode : int32_t { SPRITE_MASK_BLEND = 0, SPRITE_TINT = 1 };

// The part of one sprite's box that lies on the destination, and where its source position starts.
struct sprite_box {
    int64_t x0 = 0, y0 = 0;       // top-left corner of the box (may lie left of or above the picture)
    int64_t columns = 0, rows = 0; // 2B and 2A after clipping at the right and bottom edges
    double u0 = 0, v0 = 0;         // source position at (x0, y0)
    double du_column = 0, dv_column = 0, du_row = 0, dv_row = 0;
    int64_t width = 0, height = 0; // the source rectangle's size
};

struct sprite_turn {
    double cos_t, sin_t, k;
};
sprite_turn make_sprite_turn(double angle, double scale);

// False when the record draws nothing.
bool place_sprite(const blit_rect& r, const sprite_turn& turn, int32_t dest_width, int32_t dest_height,
                  sprite_box& box);

// The mode-1 tint of one destination byte: source red s as intensity, opacity m, colour c.
inline uint8_t tint_byte(uint8_t d, uint8_t s, uint8_t m, int32_t c) {
    return uint8_t((int64_t(s) * m * c / 256 + int64_t(d) * (255 - m)) / 256);
}

} // namespace velrout2
