// The globe view's arithmetic (turning to a point, rotating and zooming by drags), its drawing and its pointer.
#include "screenkit/globe_view.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/player_text.h"
#include "platform/colour.h"
#include "platform/event_loop.h"
#include "screenkit/globe_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a globe's heading, pitch and radius in a globe_view and redraws the picture from them
// after each change. Mouse-down stores the pointer position, and each handled move turns or zooms
// by the distance from it and stores the new one. Turning to a harbour also records the centre,
// which later decides whether the marker may be drawn again. Drawing comes before marking, because
// a fresh globe replaces the picture the marker stood on.
constexpr int LEFT_BUTTON = 1;
constexpr int CTRL_KEY = 2;
constexpr game_colour MARKER_RED = game_rgb(255, 0, 0);
constexpr int MARKER_SIZE = 6;
constexpr int NAME_HEIGHT = 18;
constexpr int NAME_RISE = 20;

void remember_pointer(globe_view& view, double x, double y) {
    view.mouse_last_x = to_integer(x);
    view.mouse_last_y = to_integer(y);
}

void mark_if_centred(const globe_view& view, const globe_marker& mark) {
    if (!mark || !globe_at_centre(view))
        return;
    failure_record ignored;
    guarded(ignored, "marker", [&] { mark(); });
}

} // namespace

bool globe_at_centre(const globe_view& view) {
    return view.globe_heading == view.centre_heading && view.globe_pitch == view.centre_pitch;
}

// The population is regrouped only when the trimmed text is non-empty and consists of nothing but
// what keep_digits retains; other wording is shown as it stands. An index outside g_harbours
// throws from at(), a negative one too, since it becomes a huge size_t.
QString harbour_description(int32_t harbour) {
    const HarbourRecord& h = g_harbours.at(std::size_t(harbour));
    // A population given as a plain number is read with its thousands grouped, as the harbour office shows it.
    const QString people = keep_digits(h.einwohner) == h.einwohner.trimmed() && !h.einwohner.trimmed().isEmpty()
                               ? count_text(val_number(h.einwohner))
                               : h.einwohner;
    return get_text(QStringLiteral("country")) + QLatin1Char(' ') + h.land + QStringLiteral("\r\n") +
           get_text(QStringLiteral("population")) + QLatin1Char(' ') + people + QStringLiteral("\r\n") +
           get_text(QStringLiteral("currency")) + QLatin1Char(' ') + h.landwaehrung_name;
}

void reset_globe(globe_view& view) {
    view.globe_heading = 0;
    view.globe_pitch = 0;
    view.globe_radius = GLOBE_WHOLE_EARTH;
}

// Longitude 10 and latitude 53.5 give heading 100 and pitch -535. Writing the centre fields
// together with the current ones makes globe_at_centre true until a drag changes heading or pitch.
void turn_globe_to(globe_view& view, double longitude, double latitude) {
    view.globe_heading = view.centre_heading = to_long(longitude * 10);
    view.globe_pitch = view.centre_pitch = to_long(-(latitude * 10));
    view.globe_radius = GLOBE_CLOSE_UP;
}

void turn_to_harbour(globe_view& view, int32_t harbour) {
    const HarbourRecord& h = g_harbours.at(std::size_t(harbour));
    turn_globe_to(view, h.x, h.y);
}

void start_drag(globe_view& view, double x, double y) { remember_pointer(view, x, y); }

// With width 400 and radius 1000, a drag of 10 pixels to the right lowers the heading by 2 x 400 x
// 10 / 1000 = 8, which is 0.8 degrees; the same distance down raises the pitch by 8. The radius
// divides, so it must not be 0, as it is in a new globe_view before reset_globe or turn_globe_to.
void rotate_globe(globe_view& view, double x, double y, int32_t width) {
    const double dx = x - view.mouse_last_x;
    const double dy = y - view.mouse_last_y;
    view.globe_heading = to_long(view.globe_heading - 2.0 * width * dx / view.globe_radius);
    view.globe_pitch = to_long(view.globe_pitch + 2.0 * width * dy / view.globe_radius);
    remember_pointer(view, x, y);
}

void zoom_globe(globe_view& view, double x, double y) {
    const double dx = x - view.mouse_last_x;
    // For dx = 90 the factor is 0.5, so a radius of 1000 becomes 2000 to the right and 500 to the
    // left. Dividing one way and multiplying the other lets an equal drag back undo the zoom,
    // apart from rounding and the limits.
    const double f = 90.0 / (std::fabs(dx) + 90.0);
    double radius = view.globe_radius;
    if (dx < 0)
        radius *= f;
    else if (dx > 0)
        radius /= f;
    view.globe_radius = std::clamp(to_long(radius), GLOBE_MIN_RADIUS, GLOBE_MAX_RADIUS);
    remember_pointer(view, x, y);
}

void draw_globe_view(picbuf_control& target, const globe_view& view) {
    failure_record ignored;
    guarded(ignored, "globe",
            [&] { draw_globe(target, view.globe_heading, view.globe_pitch, view.globe_radius); });
}

// In a 400 x 300 picture the mark starts at (198, 148), and the name's box runs from (200, 130) to
// the right edge, 18 pixels high, so it ends just where the mark begins.
void draw_town_marker(picbuf& target, const QString& name) {
    const int w = target.width();
    const int h = target.height();
    target.draw_box(QRect(w / 2 - 2, h / 2 - 2, MARKER_SIZE, MARKER_SIZE),
                    pen_style{MARKER_RED}, MARKER_RED);
    text_style style;
    style.colour = COLOUR_WHITE;
    style.wrap = false;
    target.draw_text(name, QRect(w / 2, h / 2 - NAME_RISE, w / 2, NAME_HEIGHT), style);
    target.refresh();
}

void show_harbour_on_globe(globe_view& view, picbuf_control& target, int32_t harbour, const QString& name) {
    failure_record ignored;
    guarded(ignored, "turn", [&] { turn_to_harbour(view, harbour); });
    draw_globe_view(target, view);
    guarded(ignored, "town", [&] { draw_town_marker(target.buffer(), name); });
}

void globe_mouse_down(globe_view& view, float x, float y) {
    failure_record ignored;
    guarded(ignored, "drag",
            [&] { start_drag(view, double(x) / g_twips_per_pixel_x, double(y) / g_twips_per_pixel_y); });
}

void globe_mouse_move(globe_view& view, picbuf_control& target, int button, int shift, float x, float y,
                      const globe_marker& mark) {
    // The next handled move covers the whole distance of the dropped ones.
    if (view.move_busy)
        return;
    // Set before do_events, since the events handled there can bring another move into this
    // function.
    view.move_busy = true;
    do_events();
    failure_record ignored;
    const double px = double(x) / g_twips_per_pixel_x;
    const double py = double(y) / g_twips_per_pixel_y;
    if (button == LEFT_BUTTON && (shift & CTRL_KEY) == 0) {
        guarded(ignored, "rotate", [&] { rotate_globe(view, px, py, target.buffer().width()); });
        draw_globe_view(target, view);
        do_events();
    } else if (button == LEFT_BUTTON) {
        guarded(ignored, "zoom", [&] { zoom_globe(view, px, py); });
        draw_globe_view(target, view);
        // Zooming leaves heading and pitch alone, so a centred marker remains valid and is put
        // back on the new picture; the turning branch draws none.
        mark_if_centred(view, mark);
        do_events(3);
    }
    view.move_busy = false;
}

// Brings the marker back only if the drag ended on exactly the recorded heading and pitch.
void globe_mouse_up(globe_view& view, picbuf_control& target, const globe_marker& mark) {
    draw_globe_view(target, view);
    mark_if_centred(view, mark);
}
