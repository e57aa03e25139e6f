// The home-port globe's view: heading, pitch and radius, turned by dragging and zoomed by Ctrl-dragging.
#pragma once

#include <cstdint>

// Heading and pitch are tenths of a degree (a full turn 3600), never wrapped: draw_globe takes any value.
struct globe_view {
    int32_t globe_heading = 0; ///< longitude x 10 of the point at the centre
    int32_t globe_pitch = 0;   ///< minus the latitude x 10 of the point at the centre
    int32_t town_heading = 0;  ///< globe_heading with the selected harbour at the centre
    int32_t town_pitch = 0;    ///< globe_pitch with the selected harbour at the centre
    int32_t globe_radius = 0;  ///< pixels; 100 shows the whole earth, 1000 a close-up
    int16_t drag_x = 0;        ///< pointer position at the last mouse event, pixels
    int16_t drag_y = 0;
};

constexpr int32_t GLOBE_WHOLE_EARTH = 100;
constexpr int32_t GLOBE_CLOSE_UP = 1000;
constexpr int32_t GLOBE_MIN_RADIUS = 50;
constexpr int32_t GLOBE_MAX_RADIUS = 3000;

// Queries

// The selected harbour lies at the centre: its marker may be drawn.
bool globe_at_town(const globe_view& view);

// Operations

// Entering the home-port page: heading 0, pitch 0, the whole earth.
void reset_globe(globe_view& view);
// A harbour chosen in the list: the globe turns to it, close up.
void turn_to_harbour(globe_view& view, int32_t harbour);
// Mouse-down: the drag starts at (x, y), pixels.
void start_drag(globe_view& view, double x, double y);
// A drag with the left button to (x, y) in a picture `width` pixels wide: one pixel turns the globe by
// 0.2 x width / radius degrees, both ways alike.
void rotate_globe(globe_view& view, double x, double y, int32_t width);
// A drag with Ctrl to (x, y): to the right zooms in, to the left out, by 90 / (|dx| + 90); the radius stays
// within 50..3000.
void zoom_globe(globe_view& view, double x, double y);
