// The globe view's arithmetic: turning to a harbour, rotating and zooming by drags.
#include "newgame/home_port_globe.h"

#include "core/globals.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the globe's heading, pitch and radius in step with harbour choices and pointer drags. Each
// drag event is measured from the position the previous one stored, so start_drag must come before
// the first rotate_globe or zoom_globe, or the view jumps.
void remember_pointer(globe_view& view, double x, double y) {
    view.drag_x = to_integer(x);
    view.drag_y = to_integer(y);
}

} // namespace

bool globe_at_town(const globe_view& view) {
    return view.globe_heading == view.town_heading && view.globe_pitch == view.town_pitch;
}

void reset_globe(globe_view& view) {
    view.globe_heading = 0;
    view.globe_pitch = 0;
    view.globe_radius = GLOBE_WHOLE_EARTH;
}

void turn_to_harbour(globe_view& view, int32_t harbour) {
    const HarbourRecord& h = g_harbours.at(std::size_t(harbour));
    view.globe_heading = view.town_heading = to_long(h.x * 10);
    view.globe_pitch = view.town_pitch = to_long(-(h.y * 10));
    view.globe_radius = GLOBE_CLOSE_UP;
}

void start_drag(globe_view& view, double x, double y) { remember_pointer(view, x, y); }

void rotate_globe(globe_view& view, double x, double y, int32_t width) {
    const double dx = x - view.drag_x;
    const double dy = y - view.drag_y;
    // At width 500 and radius 1000, 10 pixels to the right take 10 tenths, one degree, off the
    // heading. The radius must have been set before, as its default of 0 would divide by zero.
    view.globe_heading = to_long(view.globe_heading - 2.0 * width * dx / view.globe_radius);
    view.globe_pitch = to_long(view.globe_pitch + 2.0 * width * dy / view.globe_radius);
    remember_pointer(view, x, y);
}

void zoom_globe(globe_view& view, double x, double y) {
    const double dx = x - view.drag_x;
    // 90 pixels give f = 0.5: to the right the radius doubles, to the left it halves.
    const double f = 90.0 / (std::fabs(dx) + 90.0);
    double radius = view.globe_radius;
    if (dx < 0)
        radius *= f;
    else if (dx > 0)
        radius /= f;
    view.globe_radius = std::clamp(to_long(radius), GLOBE_MIN_RADIUS, GLOBE_MAX_RADIUS);
    remember_pointer(view, x, y);
}
