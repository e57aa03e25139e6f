// The finishing pass of a load: scale, scene units, boxes, centres, lock outlines, rails, paths, container rows.
#include "scene_fixture.h"

#include <QString>

namespace {

// A polygon of one point at file position (x, y) under the calibration points (0, 0) and (d, 0).
void load_point(double d, const QString& x, const QString& y) {
    // Seventeen significant digits let the double read back from the text unchanged; fewer could
    // shift d and spoil the exact scale that distance_for_scale_2 looks for.
    load_harbour_scene_text(QStringLiteral("t\r\ncalibration\r\n0,0\r\n%1,0\r\npoly\r\n1\r\n%2,%3\r\n")
                                .arg(QString::number(d, 'g', 17), x, y));
}

// Calibration points this far apart make the scale exactly 2.
double distance_for_scale_2() {
    // The scale is 500 / (0.61 * d), so d has to be about 409.836, where 0.61 * d is 250.
    double d = 500 / (0.61 * 2);
    // Rounding can leave the product just off 250, so d moves one representable double at a time
    // towards it. The loop gives up after 64 steps, and the caller has to check the scale it gets.
    for (int i = 0; i < 64 && 0.61 * d != 250; ++i)
        d = std::nextafter(d, 0.61 * d < 250 ? 1e9 : -1e9);
    return d;
}

} // namespace

TEST_F(scene_test, the_calibration_points_lie_500_m_apart) {
    const struct { double d; const char* x; const char* y; int32_t sx, sy; } cases[] = {
        {500, "100", "50", 164, -82},  // scale 1 / 0.61
        {250, "100", "0", 328, 0},     // 327.87
        {0, "100", "50", 164, -82},    // no calibration: metres
    };
    // By hand for the first row: 100 / 0.61 = 163.93 gives 164, and 50 / 0.61 = 81.97 gives 82,
    // negated to -82.
    for (const auto& c : cases) {
        load_point(c.d, QString::fromLatin1(c.x), QString::fromLatin1(c.y));
        EXPECT_EQ(g_scene_pt_x[0], c.sx) << c.d;
        EXPECT_EQ(g_scene_pt_y[0], c.sy) << c.d;
        // A tolerance of 0 asks for equality, so the raw value must not have gone through the
        // scale or any rounding.
        EXPECT_NEAR(g_scene_raw_y[0], -std::stod(c.y), 0) << "the raw point keeps file units, y negated";
    }
}

TEST_F(scene_test, scaled_points_go_to_the_nearest_whole_number_halves_to_even) {
    const double d = distance_for_scale_2();
    // Doubled, these are 2.5, 3.5, -2.5 and 2.4998. Rounding halves away from zero would give 3
    // and -3 for the first and third.
    const struct { const char* raw; int32_t whole; } cases[] = {{"1.25", 2}, {"1.75", 4}, {"-1.25", -2}, {"1.2499", 2}};
    for (const auto& c : cases) {
        load_point(d, QString::fromLatin1(c.raw), QStringLiteral("0"));
        // Without a scale of exactly 2 the products are no longer true halves and the checks below
        // would prove nothing, so the test stops here.
        ASSERT_EQ(scene_scale, 2);
        EXPECT_EQ(g_scene_pt_x[0], c.whole) << c.raw;
    }
}

TEST_F(scene_test, polygon_boxes_hold_their_points_and_an_empty_polygon_a_finite_box) {
    load_harbour_scene_text(scene_text({"poly", "4", "61,-61", "-122,0", "0,183", "61,-61", "poly", "0", "poly", "1",
                                        "6.1,6.1"}));
    ASSERT_EQ(g_scene_poly_count, 3);
    // At 1 / 0.61 with y negated the points are (100, 100), (-200, 0), (0, -300) and the first one
    // again.
    const ScenePolygonRecord& p = g_scene_polys[0];
    EXPECT_EQ(p.min_x, -200);
    EXPECT_EQ(p.max_x, 100);
    EXPECT_EQ(p.min_y, -300);
    EXPECT_EQ(p.max_y, 100);
    EXPECT_EQ(g_scene_polys[1].point_count, 0);
    // A minimum that starts from infinity would stay there when no point lowers it.
    EXPECT_TRUE(std::isfinite(g_scene_polys[1].min_x));
    // The empty polygon takes a record but no points, so the third one starts right after the four
    // of the first.
    EXPECT_EQ(g_scene_polys[2].first_point, 4);
    EXPECT_EQ(g_scene_polys[2].min_x, 10);
    EXPECT_EQ(g_scene_polys[2].max_y, -10);
}

TEST_F(scene_test, a_lock_gets_its_eight_corners_a_random_state_and_half_water) {
    for (const auto& [r, state] : {std::pair{0.3f, 3}, std::pair{0.5f, 12}, std::pair{0.9f, 12}}) {
        // The load itself draws the lock state, so the script must be set before it.
        script_random({r});
        // Axis (0, 0)-(100, 0) in scene units: 61 m; chamber 61 m x 12.2 m, so L = 100 and W = 20.
        load_harbour_scene_text(scene_text({"lock 1", "0,0", "61,0", "61", "12.2"}));
        ASSERT_EQ(g_lock_count, 1);
        const LockRecord& l = g_locks[0];
        EXPECT_EQ(l.lock_state, state) << r;
        EXPECT_EQ(l.water_level, 0.5);
        EXPECT_EQ(l.gate_a, 0);
        EXPECT_EQ(l.gate_b, 0);
        EXPECT_NEAR(l.cx, 50, 1e-9);
        EXPECT_NEAR(l.axis_x, 1, 1e-12);
        // Corners are offsets from the centre, not scene positions: along the axis L / 2 = 50 and
        // L / 2 + W = 70, across it W / 2 = 10.
        const double corners[8][2] = {{70, 10}, {70, -10}, {50, 10}, {50, -10}, {-50, 10}, {-50, -10}, {-70, 10}, {-70, -10}};
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(l.corner_x[k], corners[k][0], 1e-9) << k;
            EXPECT_NEAR(l.corner_y[k], corners[k][1], 1e-9) << k;
        }
        // The local pair is the corner turned a quarter: (70, 10) becomes (-10, 70), with the axis
        // along local y.
        EXPECT_NEAR(l.local_x[0], -10, 1e-9);
        EXPECT_NEAR(l.local_y[0], 70, 1e-9);
    }
    // A lock without an axis: every corner on its centre, all finite.
    script_random({0.1f});
    // Equal axis points give length 0, and dividing by it would yield NaN.
    load_harbour_scene_text(scene_text({"lock 1", "5,5", "5,5", "61", "12.2"}));
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_TRUE(std::isfinite(g_locks[0].corner_x[k]) && std::isfinite(g_locks[0].corner_y[k]));
    EXPECT_EQ(g_locks[0].axis_x, 0);
}

TEST_F(scene_test, rail_points_measure_to_the_next_entry_across_tracks) {
    load_harbour_scene_text(scene_text({"rail 1", "2", "0,0", "61,0", "rail 1", "2", "61,61", "61,61", "rail 1", "1",
                                        "0,0"}));
    ASSERT_EQ(g_rail_point_count, 5);
    EXPECT_NEAR(g_rail_points[0].segment_length, 100, 1e-9);
    EXPECT_NEAR(g_rail_points[0].normal_x, 0, 1e-12);
    EXPECT_NEAR(g_rail_points[0].normal_y, -1, 1e-12);
    EXPECT_NEAR(g_rail_points[1].segment_length, 100, 1e-9); // the way to the next track's first point
    EXPECT_EQ(g_rail_points[2].segment_length, 0);            // two equal points: no direction
    EXPECT_EQ(g_rail_points[2].normal_x, 0);
    // Entry 4 opens the third track yet holds 1 here, so track_start is not an index into the
    // points.
    EXPECT_EQ(g_rail_points[4].track_start, 1);
    EXPECT_EQ(g_rail_points[4].track_points, 1);
}

TEST_F(scene_test, paths_are_measured_and_container_carriers_start_somewhere_on_their_rows) {
    // The order counts: the position checked below comes from the fourth value, so a load that
    // draws more or fewer numbers before it fails the test.
    script_random({0.5f, 0.25f, 0.7f, 0.75f, 0.2f});
    load_harbour_scene_text(scene_text({"path 1", "3", "0,0", "61,0", "61,0", "x", "0", "1", "0", "0", "0", "1",
                                        "container 1", "3", "0,0", "61,0", "61,61", "container 1", "1", "0,0"}));
    ASSERT_EQ(g_mover_count, 1);
    EXPECT_NEAR(g_movers[0].path_length, 100, 1e-9);
    EXPECT_NEAR(g_path_points[0].segment_angle, 0, 1e-9);
    EXPECT_EQ(g_path_points[1].segment_length, 0);
    EXPECT_NEAR(g_path_points[1].segment_angle, 90, 1e-9); // a degenerate segment points along +y
    ASSERT_EQ(g_container_mover_count, 2);
    const ContainerMoverRecord& row = g_container_movers[0];
    EXPECT_NEAR(row.path_length, 200, 1e-9);
    EXPECT_NEAR(row.position, 0.75 * 200, 1e-6); // the draws after the last segment stand
    EXPECT_EQ(row.direction, 1);
    // The second segment runs from (100, 0) to (100, -100) because y is negated, which is 270
    // degrees and not 90.
    EXPECT_NEAR(g_container_path_points[1].segment_angle, 270, 1e-6);
    // A row of one point has no segment to travel, so position and direction stay 0.
    EXPECT_EQ(g_container_movers[1].position, 0);
    EXPECT_EQ(g_container_movers[1].direction, 0);
}
