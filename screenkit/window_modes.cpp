// How the play area lies on the real screen.
#include "screenkit/window_modes.h"

#include "core/globals.h"
#include "core/numbers.h"

#include <algorithm>

// Works out in twips how the 800 x 600 play area sits on a screen. Both set functions write the
// same four globals, so the later call decides which mode is in force. The twips-per-pixel globals
// must hold their values before either runs, and the centring function reads the form size they
// leave behind, so it belongs after them.
form_origin centred_form_origin(int32_t screen_width_px, int32_t screen_height_px) {
    const double width = double(screen_width_px) * g_twips_per_pixel_x;
    const double height = double(screen_height_px) * g_twips_per_pixel_y;
    return {(width - g_form_width) / 2, (height - g_form_height) / 2};
}

double play_area_scale(int32_t screen_width_px, int32_t screen_height_px) {
    if (screen_width_px <= 0 || screen_height_px <= 0)
        return 1;
    // A 1920 x 1080 screen gives ratios 2.4 and 1.8; the smaller, 1.8, keeps the whole area
    // visible.
    return std::min(double(screen_width_px) / PLAY_AREA_WIDTH_PX, double(screen_height_px) / PLAY_AREA_HEIGHT_PX);
}

void set_window_geometry(int32_t screen_height_px, int32_t frame_height_units) {
    g_area_offset_x = 0;
    g_area_offset_y = 0;
    g_form_width = PLAY_AREA_WIDTH_PX * g_twips_per_pixel_x;
    if (int64_t(screen_height_px) * g_twips_per_pixel_y > int64_t(PLAY_AREA_HEIGHT_PX) * g_twips_per_pixel_y) {
        // A frame of 450 units adds 30 pixels; a negative height adds none.
        const int32_t frame_px = std::max(0, to_long(double(frame_height_units) / FRAME_UNITS_PER_PIXEL));
        g_form_height = (PLAY_AREA_HEIGHT_PX + frame_px) * g_twips_per_pixel_y;
    } else {
        g_form_height = PLAY_AREA_HEIGHT_PX * g_twips_per_pixel_y;
    }
}

void set_fullscreen_geometry(int32_t screen_width_px, int32_t screen_height_px) {
    const double screen_width = double(screen_width_px) * g_twips_per_pixel_x;
    const double screen_height = double(screen_height_px) * g_twips_per_pixel_y;
    // With 15 twips per pixel, a width of 1920 gives (28800 - 12000) / 2 = 8400.
    g_area_offset_x = std::max(0, to_long((screen_width - PLAY_AREA_WIDTH_PX * g_twips_per_pixel_x) / 2));
    g_area_offset_y = std::max(0, to_long((screen_height - PLAY_AREA_HEIGHT_PX * g_twips_per_pixel_y) / 2));
    g_form_width = to_long(screen_width);
    g_form_height = to_long(screen_height);
}
