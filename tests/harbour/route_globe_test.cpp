// The freight panel's globe: projection, centring, markers, the route with its smoothing, turning and zooming.
#include "harbour/route_globe.h"
#include "blank_control.h"

#include "core/globals.h"
#include "tests/simulation/world_fixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Both sizes are odd, so the exact middle lies on a half pixel, at 252.5 and 104.5.
constexpr int W = 505, H = 209;

// Each test gets a fresh globe drawing into a plain control, with two harbours in the world's
// tables. The route is not a member: it travels through the global buffers that set_route fills.
class route_globe_test : public clean_world {
protected:
    route_globe globe;
    blank_control control{W, H, game_rgb(10, 20, 40)}; // the globe's picture: dark blue, no texture drawn over it

    void SetUp() override {
        clean_world::SetUp();
        g_twips_per_pixel_x = 15;
        g_twips_per_pixel_y = 15;
        HarbourRecord h;
        h.name = QStringLiteral("Hamburg");
        h.x = 10;
        // Latitudes are stored with north negative. The tests address the harbours by the order
        // they are added here, Hamburg as 0 and Santos as 1.
        h.y = -53.5;
        add_harbour(h);
        h.name = QStringLiteral("Santos");
        h.x = -46.3;
        h.y = 23.9;
        add_harbour(h);
        globe.Picbuf_erde1 = &control;
    }

    // The route buffer from (longitude, latitude) points in degrees.
    static void set_route(const std::vector<std::pair<double, double>>& points) {
        // Entries beyond the count keep the values of an earlier, longer route, so the count alone
        // says where the route ends.
        g_route_count = int32_t(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The buffers hold half degrees counted from -180 and -90. Longitude 10 becomes (10 +
            // 180) * 2 = 380.
            g_route_x.at(i) = (points[i].first + 180) * 2;
            g_route_y.at(i) = (points[i].second + 90) * 2;
        }
    }
    // Counts pure white alone, the colour the route test looks for; a blended edge pixel would not
    // count.
    int white_pixels() {
        const QImage& p = control.buffer().picture();
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += p.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        return n;
    }
    static float twips(int pixels) { return float(pixels * 15); }
};

TEST(route_globe_projection, the_view_centre_is_at_the_middle_and_a_quarter_turn_away_is_hidden) {
    struct probe {
        double dreh, neig, o, l, r;
        int32_t x, y, z;
    };
    // Angles are in tenths of a degree, x grows to the right, y downwards and z towards the
    // viewer. The last row is 30 degrees east: 1000 * sin 30 = 500 across and 1000 * cos 30 = 866
    // deep.
    const probe cases[] = {
        {100, 535, 100, -535, 1000, 0, 0, 1000},   // Hamburg centred: tilt = -y
        {-463, -239, -463, 239, 700, 0, 0, 700},   // south of the equator
        {0, 0, 900, 0, 100, 100, 0, 0},            // 90 degrees east: on the rim, depth 0
        {0, 0, 0, -900, 100, 0, -100, 0},          // the north pole from the equator: up, depth 0
        {0, 0, 1800, 0, 100, 0, 0, -100},          // the far side
        {0, 0, 300, 0, 1000, 500, 0, 866},
    };
    for (const probe& c : cases) {
        // No case expects -1, so a result left unwritten fails.
        int32_t x = -1, y = -1, z = -1;
        calc_kugelphito2d(c.dreh, c.neig, c.o, c.l, c.r, x, y, z);
        EXPECT_EQ(x, c.x) << c.o << "," << c.l;
        EXPECT_EQ(y, c.y) << c.o << "," << c.l;
        EXPECT_EQ(z, c.z) << c.o << "," << c.l;
    }
}

TEST_F(route_globe_test, centring_resets_the_zoom_and_sets_one_marker_keeping_the_other) {
    globe.globe_radius = 1700;
    // True sets the own marker, false the destination's. The view's tilt is the negated latitude,
    // so -53.5 gives 535, while the marker keeps the sign as -535.
    globe.do_showposerde(0, true);
    EXPECT_EQ(globe.globe_phi_dreh, 100);
    EXPECT_EQ(globe.globe_phi_neig, 535);
    EXPECT_EQ(globe.globe_radius, 1000);
    EXPECT_EQ(globe.mytown_name, "Hamburg");
    EXPECT_EQ(globe.mytown_phi_o, 100);
    EXPECT_EQ(globe.mytown_phi_l, -535);
    EXPECT_TRUE(globe.desttown_name.isEmpty());
    // The own marker sits at the centre in red.
    EXPECT_EQ(control.buffer().picture().pixel(W / 2 + 1, H / 2 + 1), qRgb(255, 0, 0));

    // The first call came down to 1000 from above; this one has to come up to it from below.
    globe.globe_radius = 60;
    globe.do_showposerde(1, false);
    EXPECT_EQ(globe.globe_radius, 1000);
    EXPECT_EQ(globe.globe_phi_dreh, -463);
    EXPECT_EQ(globe.globe_phi_neig, -239);
    EXPECT_EQ(globe.desttown_name, "Santos");
    EXPECT_EQ(globe.desttown_phi_l, 239);
    EXPECT_EQ(globe.mytown_name, "Hamburg");
    // The view is now centred on Santos, so the middle shows the destination's colour although
    // Hamburg's marker is still set.
    EXPECT_EQ(control.buffer().picture().pixel(W / 2 + 1, H / 2 + 1), qRgb(255, 255, 130));
}

TEST_F(route_globe_test, a_marker_without_a_name_or_behind_the_globe_draws_nothing) {
    // QImage shares its pixels until one side is written to, so this copy keeps the old picture
    // when something is drawn.
    const QImage before = control.buffer().picture();
    route_globe::draw_testdot(control.buffer(), 0, 0, QString(), true);
    EXPECT_EQ(control.buffer().picture(), before);
    globe.mytown_name = QStringLiteral("Far away");
    globe.mytown_phi_o = 1800; // the far side of a globe centred on 0, 0
    globe.globe_radius = 100;
    globe.redraw();
    EXPECT_EQ(control.buffer().picture(), before);
}

TEST_F(route_globe_test, routes_up_to_three_points_are_drawn_plainly_and_longer_ones_smoothed_from_1200) {
    set_route({{0, 0}, {1, 0}, {2, 0}});
    // Far above the smoothing threshold, so the three points stay plain because of their number,
    // not because of the radius.
    globe.globe_radius = 2000;
    EXPECT_EQ(globe.route_points().size(), 3u);

    set_route({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}});
    globe.globe_radius = 1199;
    EXPECT_EQ(globe.route_points().size(), 5u);
    globe.globe_radius = 1200;
    const auto pts = globe.route_points();
    // Point 0, four per route point 1 and 2, the last two.
    ASSERT_EQ(pts.size(), 11u);
    // Index 0 is the first route point, 1 to 4 start at the second, 5 to 8 at the third, and 9 and
    // 10 are the last two: 1 + 2 * 4 + 2 = 11.
    EXPECT_DOUBLE_EQ(pts[1].first, 1); // t = 0 is the route point itself
    EXPECT_DOUBLE_EQ(pts[5].first, 2);
    EXPECT_GT(pts[3].first, 1);
    EXPECT_LT(pts[3].first, 2);
    EXPECT_DOUBLE_EQ(pts[9].first, 3);
    EXPECT_DOUBLE_EQ(pts[10].first, 4);
}

TEST_F(route_globe_test, longitudes_of_minus_180_are_drawn_as_180_and_splines_do_not_sweep_round_the_world) {
    set_route({{-180, 10}, {179, 10}});
    globe.globe_radius = 100;
    const auto plain = globe.route_points();
    // Both values name the same meridian; 180 puts the point on the same side as its neighbour at
    // 179.
    EXPECT_DOUBLE_EQ(plain[0].first, 180);

    // Across the date line: every smoothed point stays near it.
    set_route({{178, 0}, {179, 0}, {-179, 0}, {-178, 0}, {-177, 0}});
    // The radius and the five points both call for smoothing. Plain interpolation from 179 to -179
    // would pass through 0, which the bound of 170 catches.
    globe.globe_radius = 1500;
    for (const auto& [lon, lat] : globe.route_points())
        EXPECT_GT(std::abs(lon), 170) << lon;
}

TEST_F(route_globe_test, a_route_behind_the_globe_breaks_into_polylines_and_a_lone_visible_point_is_dropped) {
    globe.globe_radius = 100;
    // Visible, visible, hidden, visible (lone), hidden, visible (lone, at the end).
    set_route({{0, 0}, {10, 0}, {180, 0}, {20, 0}, {170, 0}, {30, 0}});
    const std::vector<QPolygon> lines = globe.route_polylines(W, H);
    // The point at 20 between two hidden ones leaves no line, but the one at 30 ends the route and
    // remains as a polyline of a single point.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2);
    EXPECT_EQ(lines[0][0], QPoint(252, 104)); // 252.5 and 104.5 to the even neighbour
    EXPECT_EQ(lines[1].size(), 1);

    g_route_count = 0;
    const QImage before = control.buffer().picture();
    globe.draw_route3d(control.buffer());
    EXPECT_EQ(control.buffer().picture(), before);
    set_route({{-20, 0}, {20, 0}});
    globe.draw_route3d(control.buffer());
    // At radius 100 the line runs from -34 to 34 pixels around the middle, 2 * 100 * sin 20 = 68
    // wide, so an unbroken line passes 60.
    EXPECT_GT(white_pixels(), 60);
}

TEST_F(route_globe_test, ctrl_drag_of_90_pixels_doubles_or_halves_the_radius_within_50_to_2000) {
    struct zoom {
        int32_t from;
        int dx;
        int32_t to;
    };
    // A drag to the right multiplies by 1 + dx / 90, so 30 pixels turn 1000 into 1333. 1500 would
    // reach 3000 and stops at 2000; 80 would fall to 40 and stops at 50.
    const zoom cases[] = {{400, 90, 800}, {400, -90, 200}, {400, 0, 400}, {1500, 90, 2000}, {80, -90, 50}, {1000, 30, 1333}};
    for (const zoom& c : cases) {
        globe.globe_radius = c.from;
        globe.mouse_down(1, 2, twips(200), twips(100));
        globe.mouse_move(1, 2, twips(200 + c.dx), twips(140)); // vertical movement ignored
        EXPECT_EQ(globe.globe_radius, c.to) << c.from << " " << c.dx;
        // The last position follows the pointer, so the next move is measured from here and not
        // from the press.
        EXPECT_EQ(globe.globe_last_x, 200 + c.dx);
        EXPECT_EQ(globe.globe_move_busy, 0);
    }
}

TEST_F(route_globe_test, dragging_turns_the_view_with_the_pointer_and_other_buttons_change_nothing) {
    // 1010 is twice the picture's width, which makes one pixel of dragging one tenth of a degree.
    globe.globe_radius = 1010;
    globe.mouse_down(1, 0, twips(100), twips(100));
    globe.mouse_move(1, 0, twips(110), twips(95));
    EXPECT_EQ(globe.globe_phi_dreh, -10); // 2 x 505 x 10 / 1010 westwards
    EXPECT_EQ(globe.globe_phi_neig, -5);  // the pointer up: the view southwards
    EXPECT_EQ(globe.globe_last_x, 110);
    // Neither the second button nor Ctrl without a button may turn or zoom, nor shift the position
    // the next drag is measured from.
    globe.mouse_move(2, 0, twips(300), twips(300));
    globe.mouse_move(0, 2, twips(300), twips(300));
    EXPECT_EQ(globe.globe_phi_dreh, -10);
    EXPECT_EQ(globe.globe_radius, 1010);
    EXPECT_EQ(globe.globe_last_x, 110);
}

TEST_F(route_globe_test, a_move_arriving_while_one_is_handled_is_dropped) {
    globe.globe_radius = 400;
    globe.mouse_down(1, 2, twips(100), twips(100));
    int inner_calls = 0;
    // Delivered during the first move's yield.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            ++inner_calls;
            // Had this move counted, its further 180 pixels to the right would have pushed the
            // radius beyond 800.
            globe.mouse_move(1, 2, twips(370), twips(100));
        },
        Qt::QueuedConnection);
    globe.mouse_move(1, 2, twips(190), twips(100));
    // Proves that the inner move really arrived during the outer one; without it the checks below
    // would hold even if nothing had interrupted.
    EXPECT_EQ(inner_calls, 1);
    EXPECT_EQ(globe.globe_radius, 800); // only the first: 90 pixels
    EXPECT_EQ(globe.globe_last_x, 190);
}

} // namespace
