// The ship slide: a ship type's side view sailing through an endless sea strip in a screen's picture buffer.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "platform/picbuf_control.h"

#include <array>
#include <cstdint>

class QTimer;

// The screens that show a slide (broker, harbour exit, ship performance) start it with start_slide, then
// call advance_slide from their own timer's tick, and end it with free_slide when they leave or change ship.

// Fixed values

constexpr int32_t SLIDE_STRIP_WIDTH = 954;    ///< the sea strip, twice the canvas; positions wrap here
constexpr int32_t SLIDE_CANVAS_WIDTH = 477;
constexpr int32_t SLIDE_CANVAS_HEIGHT = 150;
constexpr int32_t SLIDE_SEA_ROW = 93;         ///< canvas row of the sea for types that give waterempty
constexpr int32_t SLIDE_SEA_ROW_PLAIN = 95;   ///< and for types that do not
constexpr double SLIDE_SPEED_FACTOR = 0.00056; ///< pixels per millisecond per unit of the caller's speed
constexpr int32_t SLIDE_LONGEST_TICK_MS = 1000; ///< a longer gap (hidden or blocked screen) ...
constexpr int32_t SLIDE_GAP_TICK_MS = 10;       ///< ... counts as this much

// Slide state: one slide at a time for the whole program. Bitmaps are handles, 0 none.

extern vel_bitmap g_slide_bk;        ///< the sea strip images\slide\slidebk1.png, 954 x 150
extern vel_bitmap g_slide_bk_mask;   ///< its mask images\slide\slidebk1_m.png, at the strip's size
extern vel_bitmap g_slide_ship;      ///< side view of the ship type
extern vel_bitmap g_slide_ship_mask; ///< its mask, at the side view's size
extern vel_bitmap g_slide_canvas;    ///< the 477 x 150 canvas of every frame; made once, kept for the run
extern int16_t g_slide_ship_width;   ///< side-view size, pixels
extern int16_t g_slide_ship_height;
extern int32_t g_slide_waterline;    ///< picture row of the loaded water line (the type's waterline)
extern int32_t g_slide_waterempty;   ///< picture row of the empty water line; 0 not given
extern double g_slide_load;          ///< 0 empty .. 1 full, as the caller gave it
extern double g_slide_shift;         ///< side-view width - 477
extern double g_slide_pos;           ///< position in the strip, 0 <= position < 954 pixels
extern int16_t g_slide_ready;        ///< 1 once every bitmap of the slide is loaded
extern int16_t g_slide_drawing;      ///< 1 while a frame is being composed

// Queries: the geometry of a frame

// A piece of the strip copied onto the canvas.
struct slide_piece {
    int32_t canvas_x = 0; ///< canvas column of its left edge
    int32_t strip_x = 0;  ///< strip column it starts from
    int32_t width = 0;
};
struct slide_pieces {
    int32_t count = 0; ///< 1 or 2
    std::array<slide_piece, 2> piece{};
};
// The strip at position x (0..953) on the canvas: one piece, or two when the strip wraps round (x above 477).
slide_pieces slide_strip_pieces(int32_t x);
// Canvas column of the side view's centre: the canvas's middle, moved left by the shift of a wide view.
int32_t slide_centre_x(int16_t ship_width, double shift);
// Canvas row of the side view's centre, which puts the water line for `load` on the sea row.
int32_t slide_centre_y(int16_t ship_height, int32_t waterline, int32_t waterempty, double load);
// The slide speed in pixels per millisecond for the caller's speed value x.
double scale_slide_speed(double x);

// Operations

// Loads the strip and the side view of ship_type (index into g_shiptypes), laden `load` (0..1); the first
// start also makes the canvas, as a blue picture in target. Frees the previous slide's pictures first.
void start_slide(picbuf_control& target, int32_t ship_type, double load);
// One tick of the caller's timer: draws the frame when target is shown (else stops timer), then moves on by
// the time since the previous tick times speed (from scale_slide_speed).
void advance_slide(picbuf_control& target, QTimer& timer, double speed);
// Composes the frame at strip position x and shows it in target; nothing without every bitmap of the slide.
void draw_slide(picbuf_control& target, int32_t x);
// Frees the slide's pictures; the canvas stays.
void free_slide();
