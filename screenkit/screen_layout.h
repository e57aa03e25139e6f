// Where a control goes on the logical 800 x 600 grid, in screen units (twips): the grid is placed, not scaled.
#pragma once

#include <cstdint>

constexpr int32_t PLAY_AREA_WIDTH = 800; ///< logical pixels
constexpr int32_t PLAY_AREA_HEIGHT = 600;

// A rectangle on the logical grid: left, top, width, height in logical pixels.
struct control_rect {
    int16_t x, y, w, h;
};

// A control's Left, Top, Width and Height in screen units, as the layout routines assign them.
struct control_place {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const control_place&) const = default;
};

// place_control's values for a rectangle in logical pixels: each side times g_twips_per_pixel_x or _y, Left
// and Top moved by g_area_offset_x and _y. The game's values are 16-bit; here a value beyond that range
// (a control past 3568 pixels of a very wide full screen) is kept whole, so the control lands where it belongs.
control_place place_twips(int16_t x, int16_t y, int16_t w, int16_t h);
// place_control_inner's: the same without the play-area offset, for a control inside a dialog or container.
control_place place_inner_twips(int16_t x, int16_t y, int16_t w, int16_t h);
// A pointer coordinate in twips as a logical pixel: rounded to whole twips, then divided with the
// remainder dropped; INT32_MIN, off every rectangle, when it cannot be one.
int32_t logical_pixel(float twips, int32_t twips_per_pixel);
