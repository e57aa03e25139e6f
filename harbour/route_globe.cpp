// The freight panel's globe: projection, centring, markers, the route and the mouse.
#include "harbour/route_globe.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "platform/event_loop.h"
#include "screenkit/globe_drawing.h"
#include "simulation/ship_event_support.h"

#include <algorithm>
#include <cmath>

namespace {

// The game's own pi here: the pictures must line up with where the markers were always drawn.
constexpr double GLOBE_PI = 3.1415926;
// Compared for equality in mouse_move, so the left button held together with another one does not
// drag; CTRL is tested as a bit and may come with other keys.
constexpr int LEFT_BUTTON = 1;
constexpr int CTRL_KEY = 2;
constexpr double SPLINE_TENSION = 0.25;
// The sideways drag that halves or doubles the radius in a single move.
constexpr double ZOOM_STEP_PIXELS = 90;
constexpr double FAR_EAST = 100;  ///< beyond +-100 degrees a segment may cross the date line
constexpr int MARKER_SIZE = 6;
constexpr int NAME_HEIGHT = 18;
constexpr game_colour MARKER_RED = game_rgb(255, 0, 0);
constexpr game_colour MARKER_YELLOW = game_rgb(255, 255, 130);

// Route coordinates count half degrees from the corner: 0 is -180, 360 is 0 and 720 is 180.
// Latitudes run likewise from -90.
double grid_lon(int i) { return g_route_x.at(std::size_t(i)) / 2 - 180; }
double grid_lat(int i) { return g_route_y.at(std::size_t(i)) / 2 - 90; }

} // namespace

// Angles are in tenths of a degree, hence 1800. The results are pixels from the globe's centre: x
// to the right, y downwards, z towards the viewer, so z > 0 means the near side. A point whose
// phi_o equals phi_dreh and whose phi_l equals -phi_neig lands at x = 0, y = 0 with z equal to the
// radius.
void calc_kugelphito2d(double phi_dreh, double phi_neig, double phi_o, double phi_l, double radius1, int32_t& x,
                       int32_t& y, int32_t& z) {
    const double a = GLOBE_PI / 1800;
    const double s1 = std::sin(-a * phi_neig), c1 = std::cos(-a * phi_neig);
    const double s2 = std::sin(a * (phi_o - phi_dreh)), c2 = std::cos(a * (phi_o - phi_dreh));
    const double s3 = std::sin(a * phi_l), c3 = std::cos(a * phi_l);
    const double p = radius1 * c3 * c2;
    const double q = radius1 * s3;
    x = to_long(radius1 * c3 * s2);
    y = to_long(q * c1 - s1 * p);
    z = to_long(q * s1 + p * c1);
}

// Brings a longitude into the range above -180 up to and including 180: 190 becomes -170, and -180
// becomes 180. Only one turn is added or taken, so the input must lie within one and a half turns
// of zero.
double wrap_longitude(double lon) {
    if (lon > 180)
        return lon - 360;
    if (lon <= -180)
        return lon + 360;
    return lon;
}

// Turns the globe so that the harbour sits in the middle, at the standard radius whatever the zoom
// was, and remembers it as one of the two marked towns. The other town keeps its marker.
void route_globe::do_showposerde(int16_t hidx, bool mytownflg) {
    const HarbourRecord& h = harbour_at(hidx);
    const int32_t lon10 = to_long(10 * h.x);
    const int32_t y10 = to_long(10 * h.y);
    globe_phi_dreh = lon10;
    // The tilt is the negated latitude; with the same sign the harbour would not project to the
    // centre.
    globe_phi_neig = -y10;
    globe_radius = ROUTE_GLOBE_CENTRED_RADIUS;
    if (Picbuf_erde1)
        draw_globe(*Picbuf_erde1, globe_phi_dreh, globe_phi_neig, globe_radius);
    // Stored even when there is no picture, so a later redraw can show the town.
    if (mytownflg) {
        mytown_name = h.name;
        mytown_phi_o = lon10;
        mytown_phi_l = y10;
    } else {
        desttown_name = h.name;
        desttown_phi_o = lon10;
        desttown_phi_l = y10;
    }
    draw_markers_and_route();
}

// The globe is painted before the markers and the route because they lie on top of it.
void route_globe::redraw() {
    if (!Picbuf_erde1)
        return;
    draw_globe(*Picbuf_erde1, globe_phi_dreh, globe_phi_neig, globe_radius);
    draw_markers_and_route();
}

// Expects the globe to be painted already with the current angles and radius, as the projection
// here uses the same ones. Towns on the far side or exactly on the rim have no positive z and are
// left out. The route comes last and so runs over the dots.
void route_globe::draw_markers_and_route() {
    if (!Picbuf_erde1)
        return;
    picbuf& p = Picbuf_erde1->buffer();
    int32_t x = 0, y = 0, z = 0;
    calc_kugelphito2d(globe_phi_dreh, globe_phi_neig, mytown_phi_o, mytown_phi_l, globe_radius, x, y, z);
    if (z > 0)
        draw_testdot(p, x, y, mytown_name, true);
    calc_kugelphito2d(globe_phi_dreh, globe_phi_neig, desttown_phi_o, desttown_phi_l, globe_radius, x, y, z);
    if (z > 0)
        draw_testdot(p, x, y, desttown_name, false);
    draw_route3d(p);
    p.refresh();
}

// xi and yi are offsets from the picture's centre, as calc_kugelphito2d gives them: 50 in a
// picture 400 wide puts the dot's left edge at 248. An empty name means no town has been set, and
// no dot is drawn.
void route_globe::draw_testdot(picbuf& target, int32_t xi, int32_t yi, const QString& townname, bool mytownflg) {
    if (townname.isEmpty())
        return;
    const int w = target.width(), h = target.height();
    const int32_t cx = to_long(w / 2.0 + xi - 2);
    const int32_t cy = to_long(h / 2.0 + yi - 2);
    const game_colour fore = mytownflg ? MARKER_RED : MARKER_YELLOW;
    target.draw_ellipse(QRect(cx, cy, MARKER_SIZE, MARKER_SIZE), pen_style{COLOUR_BLACK}, fore);
    text_style name;
    name.colour = fore;
    name.wrap = false;
    target.draw_text(townname, QRect(cx + 2, cy + 8, w / 2, NAME_HEIGHT), name);
}

// Marks the middle of the picture without projecting anything, so the target must already show the
// globe centred on this town.
void route_globe::show_town(picbuf& target, const QString& tname) {
    const int w = target.width(), h = target.height();
    target.draw_ellipse(QRect(w / 2 - 2, h / 2 - 2, MARKER_SIZE, MARKER_SIZE), pen_style{COLOUR_BLACK}, MARKER_RED);
    text_style name;
    name.colour = COLOUR_WHITE;
    name.wrap = false;
    target.draw_text(tname, QRect(w / 2, h / 2 - 20, w / 2, NAME_HEIGHT), name);
}

// The four neighbours' longitudes are brought to one side of the date line before the spline runs between
// them, so that a segment across it does not sweep round the world.
std::vector<std::pair<double, double>> route_globe::route_points() const {
    std::vector<std::pair<double, double>> list;
    const int n = g_route_count;
    const bool smooth = globe_radius >= ROUTE_GLOBE_SPLINE_RADIUS;
    for (int i = 0; i < n; ++i) {
        failure_record ignored;
        // Guarded point by point: one that fails is skipped and the rest of the route still comes
        // out. A return inside ends this point only, not the loop.
        guarded(ignored, "point", [&] {
            // A spline needs the points i - 1 to i + 2, so the first and the last two go in as
            // they are, and on a small globe all of them do. A smooth route of 10 points gives 3
            // plain ones and 7 * 4 = 28 from splines, 31 in all.
            if (!smooth || i == 0 || i >= n - 2) {
                list.emplace_back(wrap_longitude(grid_lon(i)), grid_lat(i));
                return;
            }
            double lon[4], lat[4];
            for (int k = 0; k < 4; ++k) {
                lon[k] = wrap_longitude(grid_lon(i - 1 + k));
                lat[k] = grid_lat(i - 1 + k);
            }
            // Longitudes -179, -179.5, 179.5, 179 become 181, 180.5, 179.5, 179, so the curve
            // takes the short way of one degree. The fourth is not moved, as it is on the side the
            // others join.
            if ((lon[0] < -FAR_EAST || lon[1] < -FAR_EAST) && (lon[2] > FAR_EAST || lon[3] > FAR_EAST))
                for (int k = 0; k < 3; ++k)
                    if (lon[k] < -FAR_EAST)
                        lon[k] += 360;
            // The same crossing in the other direction: 179.5 followed by -179.5 becomes -180.5
            // followed by -179.5.
            if ((lon[0] > FAR_EAST || lon[1] > FAR_EAST) && (lon[2] < -FAR_EAST || lon[3] < -FAR_EAST))
                for (int k = 0; k < 3; ++k)
                    if (lon[k] > FAR_EAST)
                        lon[k] -= 360;
            // The end, t = 1, is left out because the next index begins there with its own t = 0.
            for (double t : {0.0, 0.25, 0.5, 0.75}) {
                double x = 0, y = 0;
                get_spline_point(lon[0], lat[0], lon[1], lat[1], lon[2], lat[2], lon[3], lat[3], t, SPLINE_TENSION, x, y);
                // Shifted longitudes such as 180.5 leave the usual range and are brought back
                // here, to -179.5.
                list.emplace_back(wrap_longitude(x), y);
            }
        });
        // Checked after a point's share is added, so the list can end up to four entries above the
        // limit.
        if (int(list.size()) > ROUTE_GLOBE_MOST_POINTS)
            break;
    }
    return list;
}

// Cuts the route wherever it goes behind the globe, so that no line is drawn across the front
// between two visible stretches. Five points with the third one hidden give two lines of two
// points each.
std::vector<QPolygon> route_globe::route_polylines(int w, int h) const {
    std::vector<QPolygon> lines;
    QPolygon run;
    for (const auto& [lon, lat] : route_points()) {
        failure_record ignored;
        // lon and lat are copied by name because structured bindings cannot be captured by
        // reference before C++20.
        guarded(ignored, "project", [&, lon = lon, lat = lat] {
            int32_t x = 0, y = 0, z = 0;
            // Route points are in degrees, the projection takes tenths.
            calc_kugelphito2d(globe_phi_dreh, globe_phi_neig, 10 * lon, 10 * lat, globe_radius, x, y, z);
            if (z > 0) {
                run << QPoint(to_long(w / 2.0 + x), to_long(h / 2.0 + y));
            } else if (!run.isEmpty()) {
                // A single visible point makes no line and is dropped.
                if (run.size() >= 2)
                    lines.push_back(run);
                run.clear();
            }
        });
        if (run.size() > ROUTE_GLOBE_MOST_POINTS)
            break;
    }
    // A route that ends on the near side never meets a hidden point to close its last run, so that
    // run is added here.
    if (!run.isEmpty())
        lines.push_back(run);
    return lines;
}

void route_globe::draw_route3d(picbuf& target) const {
    if (g_route_count == 0)
        return;
    const pen_style white{COLOUR_WHITE, 1, line_style::solid};
    for (const QPolygon& line : route_polylines(target.width(), target.height()))
        target.draw_polyline(line, white);
}

// Remembers where the drag starts, in pixels; mouse_move measures its first step from here.
void route_globe::mouse_down(int, int, float x, float y) {
    failure_record ignored;
    guarded(ignored, "press", [&] {
        globe_last_x = to_integer(double(x) / g_twips_per_pixel_x);
        globe_last_y = to_integer(double(y) / g_twips_per_pixel_y);
    });
}

// Dragging with the left button turns the globe, with CTRL held a sideways drag zooms it. The
// position is stored after each step, so every move counts only the distance since the last one.
void route_globe::mouse_move(int button, int shift, float x, float y) {
    // do_events below can deliver further mouse moves while this one is being handled; they are
    // dropped instead of nesting.
    if (globe_move_busy == 1)
        return;
    globe_move_busy = 1;
    do_events();
    failure_record ignored;
    guarded(ignored, "move", [&] {
        const double px = double(x) / g_twips_per_pixel_x;
        const double py = double(y) / g_twips_per_pixel_y;
        if (button != LEFT_BUTTON)
            return;
        const double dx = px - globe_last_x;
        if ((shift & CTRL_KEY) == 0) {
            const double w = Picbuf_erde1 ? Picbuf_erde1->buffer().width() : 0;
            const double dy = py - globe_last_y;
            // Dividing by the radius makes a zoomed globe turn more slowly: in a picture 400 wide,
            // 10 pixels at radius 400 give 2 * 400 * 10 / 400 = 20 tenths, so 2 degrees. Without a
            // picture w is 0 and the angles stay.
            globe_phi_dreh = to_long(globe_phi_dreh - 2 * w * dx / globe_radius);
            globe_phi_neig = to_long(globe_phi_neig + 2 * w * dy / globe_radius);
            redraw();
            do_events();
            globe_last_x = to_integer(px);
            globe_last_y = to_integer(py);
        } else {
            // 10 pixels give f = 0.9: to the left a radius of 500 shrinks to 450, to the right it
            // grows to about 556. Equal drags there and back cancel out apart from rounding and
            // the limits.
            const double f = ZOOM_STEP_PIXELS / (std::fabs(dx) + ZOOM_STEP_PIXELS);
            if (dx < 0)
                globe_radius = to_long(globe_radius * f);
            else if (dx > 0)
                globe_radius = to_long(globe_radius / f);
            globe_radius = std::clamp(globe_radius, ROUTE_GLOBE_MIN_RADIUS, ROUTE_GLOBE_MAX_RADIUS);
            redraw();
            globe_last_x = to_integer(px);
            globe_last_y = to_integer(py);
            do_events(3);
        }
    });
    // The returns above leave only the lambda, so a move without the left button also gets here;
    // otherwise the flag would stay set and block all later moves.
    globe_move_busy = 0;
}

void route_globe::mouse_up(int, int, float, float) { redraw(); }
