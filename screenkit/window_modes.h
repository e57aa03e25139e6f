// How the logical 800 x 600 play area lies on the real screen, in a window or full screen.
#pragma once

#include <cstdint>

// Screen sizes are in pixels, frame heights and the results in screen units (twips); the globals set are
// g_area_offset_x/_y, g_form_width and g_form_height, read with g_twips_per_pixel_x/_y.

constexpr int32_t PLAY_AREA_WIDTH_PX = 800;
constexpr int32_t PLAY_AREA_HEIGHT_PX = 600;
// The window frame is measured in screen units and counted in pixels of 15 units, whatever the screen's own.
constexpr int32_t FRAME_UNITS_PER_PIXEL = 15;

// Where a form of the game's size lies when centred on the screen, in screen units.
struct form_origin {
    double left = 0;
    double top = 0;
};

// Queries

form_origin centred_form_origin(int32_t screen_width_px, int32_t screen_height_px);
// How much the full screen enlarges (or shrinks) everything so that the play area fills the screen with its
// aspect kept: the smaller of the two ratios of screen to play area; 1 for a screen of no size.
double play_area_scale(int32_t screen_width_px, int32_t screen_height_px);

// Operations

// Window mode: no offset, 800 pixels wide, 600 pixels and the frame tall; on a screen no taller than 600
// pixels there is no room for the frame, and the form is 600 pixels tall with it.
void set_window_geometry(int32_t screen_height_px, int32_t frame_height_units);
// Full screen: every form covers the screen and the play area lies in its middle (never at a negative offset).
void set_fullscreen_geometry(int32_t screen_width_px, int32_t screen_height_px);
