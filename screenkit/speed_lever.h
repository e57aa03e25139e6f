// The speed lever of the harbour exit screen and of the office's route page: its bitmaps, drawing and movement.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <cstdint>

class picbuf;

// The lever is drawn into a canvas bitmap that its picture buffer shows, so a redraw costs three rectangle
// copies and one refresh. Each screen that shows a lever owns one speed_lever: its own canvas, and its own
// sprite sheet and mask, which are loaded once and kept until the screen releases them.

// Fixed values (pixels of the canvas and of the sprite sheet)

constexpr int32_t LEVER_CANVAS_WIDTH = 207;
constexpr int32_t LEVER_CANVAS_HEIGHT = 349;
constexpr int16_t LEVER_TOP = 0;      ///< position at the top: speed_max
constexpr int16_t LEVER_BOTTOM = 171; ///< position at the bottom: speed_min
constexpr int32_t LEVER_TRACK_Y = 50; ///< canvas row of position 0
constexpr int32_t LEVER_HANDLE_X = 22, LEVER_HANDLE_W = 62, LEVER_HANDLE_H = 20;
constexpr int32_t LEVER_HANDLE_SRC_X = 240, LEVER_HANDLE_SRC_Y = 0;
constexpr int32_t LEVER_INDICATOR_X = 122, LEVER_INDICATOR_W = 49, LEVER_INDICATOR_H = 22;
constexpr int32_t LEVER_INDICATOR_SRC_X = 240, LEVER_INDICATOR_SRC_Y = 83;
constexpr int32_t LEVER_SPARE_X = 556, LEVER_SPARE_Y = 225; ///< where the sheet keeps the clean canvas
// The pointer moves the lever inside this area (bounds included); the handle's grip lies 58 rows down.
constexpr int32_t LEVER_MOUSE_LEFT = 22, LEVER_MOUSE_RIGHT = 126, LEVER_MOUSE_TOP = 0, LEVER_MOUSE_BOTTOM = 287;
constexpr int32_t LEVER_GRIP_OFFSET = 58;
constexpr int16_t LEVER_FOLLOW_STEP = 10; ///< the indicator's long step toward the lever

// The pictures, after g_app_path.
extern const char* const LEVER_CANVAS_PICTURE; ///< "\images\speed_control"
extern const char* const LEVER_SHEET_PICTURE;  ///< "\images\radarovl1"
extern const char* const LEVER_MASK_PICTURE;   ///< "\images\radarovlm1"

// One lever: the speed range it spans, the chosen speed, its two positions and its three bitmaps (0 none).
struct speed_lever {
    double speed_max = 0;        ///< knots at LEVER_TOP
    double speed_min = 0;        ///< knots at LEVER_BOTTOM
    double speed_set = 0;        ///< knots the lever stands for, written by draw_lever
    int16_t lever_pos = 0;       ///< commanded position, 0..171 once drawn
    int16_t lever_shown = 0;     ///< the follower indicator beside the lever; never clamped
    vel_bitmap dib_lever_bg = 0; ///< the canvas the lever's picture buffer shows
    vel_bitmap dib_sprites = 0;  ///< the sprite sheet, with the clean canvas in its spare area
    vel_bitmap dib_sprite_mask = 0; ///< its mask: the first byte of a pixel is the sprite's opacity
    bool canvas_drawn = false;   ///< the canvas shows the lever drawn since it was loaded
    bool sheet_parked = false;   ///< the sheet and mask were given back while the screen was hidden

    speed_lever() = default;
    speed_lever(const speed_lever&) = delete;
    speed_lever& operator=(const speed_lever&) = delete;
    ~speed_lever(); ///< frees whatever release_lever_bitmaps left; detach the canvas before
};

// Queries

// The factor the top speed keeps at a load ratio: 1 up to 0.95, then 1 - (r - 0.95) / 1.1, never below 0.5.
double overload_speed_factor(double load_ratio);
// Whether the lever spans speeds: a top speed at or below the minimum leaves it none, the speed is then fixed.
bool lever_has_range(const speed_lever& lever);
// The speed at a lever position, linear from speed_max at the top to speed_min at the bottom.
double lever_speed(const speed_lever& lever, int16_t position);
// The position that stands for `speed` (rounded, halves to even; not clamped to the track, only to 16 bits);
// LEVER_TOP for a lever without range.
int16_t lever_position_for(const speed_lever& lever, double speed);
// The position a left-button pointer at canvas pixel (px, py) asks for, clamped to the track; -1 outside the
// mouse area.
int16_t lever_position_at(int32_t px, int32_t py);

// Operations

// The range for a ship type's top speed at a load ratio: speed_max lowered by overload, speed_min a quarter
// of it but at least 1 knot.
void set_lever_range(speed_lever& lever, double type_top_speed, double load_ratio);
// The pointer's handler: ignored while `busy`; yields before and after. The left button (1) inside the mouse
// area moves lever_pos; a lever without range does not move.
void point_lever(speed_lever& lever, int16_t& busy, int16_t button, int32_t px, int32_t py);
// The arrow keys: up (38) one step faster, down (40) one slower, clamped to the track; false for other keys,
// while `busy` and on a lever without range.
bool press_lever_key(speed_lever& lever, int16_t& busy, int key_code);

// The activation's part: the canvas loaded anew into `speed` (which then shows it), the sheet and its mask
// loaded through `temp` only while missing. A picture that cannot be loaded leaves its handle 0.
void load_lever_bitmaps(speed_lever& lever, picbuf& speed, picbuf& temp);
// Saves the clean canvas into the sheet's spare area; nothing while either is missing.
void rette_reglerdib(speed_lever& lever);
// One rectangle of the sheet into `destdib`: blended through the mask when alphaflg is 1, copied when 0.
void q2_blit(const speed_lever& lever, vel_bitmap destdib, int32_t xdest, int32_t ydest, int32_t dx, int32_t dy,
             int32_t xsrc, int32_t ysrc, int32_t alphaflg);
// Restores the canvas, draws indicator and handle, clamps lever_pos and sets speed_set from it (a lever without
// range stands at the top, at speed_max). Draws nothing while a bitmap is missing; the caller then recalculates
// and refreshes the buffer.
void draw_lever(speed_lever& lever);
// One timer step of the indicator: 10 toward the lever while farther than that, else 1, none when there.
void follow_lever(speed_lever& lever);
// Detaches the canvas from `speed` and frees all three bitmaps.
void release_lever_bitmaps(speed_lever& lever, picbuf& speed);
// A hidden screen gives back the sheet and its mask (about 3.5 MB, read again from their files); the canvas stays.
void park_lever_sheet(speed_lever& lever);
// Shown again after `park_lever_sheet`: the sheet, mask and clean canvas read again and the lever drawn where it
// stood, so the canvas shows what it showed; true then. Nothing when not parked.
bool restore_lever_sheet(speed_lever& lever, picbuf& speed, picbuf& temp);
