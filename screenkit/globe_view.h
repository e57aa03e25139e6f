// A globe on a screen's picture buffer: turned to a harbour or a ship, turned by dragging, zoomed by Ctrl-dragging.
#pragma once

#include "platform/picbuf_control.h"

#include <QString>

#include <cstdint>
#include <functional>

// Heading and pitch are tenths of a degree (a full turn 3600), never wrapped: draw_globe takes any value.
struct globe_view {
    int32_t globe_heading = 0;  ///< longitude x 10 of the point at the centre
    int32_t globe_pitch = 0;    ///< minus the latitude x 10 of the point at the centre
    int32_t centre_heading = 0; ///< globe_heading as turned to the selected harbour or ship
    int32_t centre_pitch = 0;   ///< globe_pitch as turned to the selected harbour or ship
    int32_t globe_radius = 0;   ///< pixels; 100 shows the whole earth, 1000 a close-up
    int16_t mouse_last_x = 0;   ///< pointer position at the last mouse event, pixels
    int16_t mouse_last_y = 0;
    bool move_busy = false;     ///< a pointer move is being handled; moves arriving meanwhile are dropped
};

constexpr int32_t GLOBE_WHOLE_EARTH = 100;
constexpr int32_t GLOBE_CLOSE_UP = 1000;
constexpr int32_t GLOBE_MIN_RADIUS = 50;
constexpr int32_t GLOBE_MAX_RADIUS = 3000;

// Draws the marker of the selected harbour or ship at the picture's centre; does nothing without a selection.
using globe_marker = std::function<void()>;

// Queries

// The selected harbour or ship still lies at the centre: its marker may be drawn.
bool globe_at_centre(const globe_view& view);
// The description beside a harbour's globe: country, population and currency, one a line.
QString harbour_description(int32_t harbour);

// Operations

// Heading 0, pitch 0, the whole earth.
void reset_globe(globe_view& view);
// The point (longitude, latitude in degrees) to the centre, close up.
void turn_globe_to(globe_view& view, double longitude, double latitude);
// A harbour of g_harbours to the centre, close up.
void turn_to_harbour(globe_view& view, int32_t harbour);
// Mouse-down: the drag starts at (x, y), pixels.
void start_drag(globe_view& view, double x, double y);
// A drag with the left button to (x, y) in a picture `width` pixels wide: one pixel turns the globe by
// 0.2 x width / radius degrees, both ways alike.
void rotate_globe(globe_view& view, double x, double y, int32_t width);
// A drag with Ctrl to (x, y): to the right zooms in, to the left out, by 90 / (|dx| + 90); the radius stays
// within 50..3000.
void zoom_globe(globe_view& view, double x, double y);

// Drawing

// draw_globe with the view; a failure leaves the picture as it was.
void draw_globe_view(picbuf_control& target, const globe_view& view);
// The harbour marker: a red mark 6 pixels across at the centre and the name in white beside it.
void draw_town_marker(picbuf& target, const QString& name);
// A harbour chosen from a list: the globe turned to it close up, drawn, and marked with `name`.
void show_harbour_on_globe(globe_view& view, picbuf_control& target, int32_t harbour, const QString& name);

// The pointer over the globe (positions in twips, as the picture buffer reports them)

void globe_mouse_down(globe_view& view, float x, float y);
// Left button: turn; left button with Ctrl: zoom, with the marker again while the view is centred; the globe is drawn
// anew. Moves arriving while one is handled are dropped.
void globe_mouse_move(globe_view& view, picbuf_control& target, int button, int shift, float x, float y,
                      const globe_marker& mark);
// The globe drawn anew, with the marker while the view is centred.
void globe_mouse_up(globe_view& view, picbuf_control& target, const globe_marker& mark);
