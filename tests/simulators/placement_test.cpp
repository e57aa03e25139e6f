// The scene moved to the run's start, the target box, the berth-side objects and the life raft.
#include "drawing_fixture.h"

#include "simulators/scene_drawing.h"
#include "simulators/scene_placement.h"

#include <algorithm>

TEST_F(scene_test, do_norm_moves_every_stored_coordinate_and_rounds_the_whole_number_points) {
    const QString text = scene_text({"poly", "3", "6.1,0", "6.71,0", "0,-6.1", "berth", "0,0", "61,0", "Cargo", "100,1",
                                     "road", "0,0", "61,0", "bridge", "0,0", "61,0", "lock 1", "0,0", "61,0", "61", "12.2",
                                     "rail 1", "1", "61,0", "path 1", "1", "61,0", "x", "0", "1", "0", "0", "0", "1",
                                     "container 1", "1", "61,0", "assets", "1", "0", "a", "0", "61,0"});
    load_harbour_scene_text(text);
    const double corner = g_locks[0].corner_x[0];
    do_norm(0, 0);
    EXPECT_EQ(g_scene_pt_x[0], 10);
    EXPECT_EQ(g_berths[0].cx, 50);
    do_norm(0.5, 0);
    EXPECT_EQ(g_scene_pt_x[0], 10); // 9.5 goes to the even 10
    EXPECT_EQ(g_scene_pt_x[1], 10); // 10.5 as well
    EXPECT_EQ(g_scene_polys[0].min_x, -0.5);
    EXPECT_EQ(g_scene_polys[0].max_x, 10.5);
    load_harbour_scene_text(text);
    do_norm(100, -100);
    EXPECT_NEAR(g_berths[0].x2, 0, 1e-9);
    EXPECT_NEAR(g_berths[0].cy, 100, 1e-9);
    EXPECT_NEAR(g_roads[0].cx, -50, 1e-9);
    EXPECT_NEAR(g_bridges[0].x1, -100, 1e-9);
    EXPECT_NEAR(g_locks[0].cx, -50, 1e-9);
    EXPECT_EQ(g_locks[0].corner_x[0], corner) << "lock corners are offsets from its centre";
    EXPECT_NEAR(g_rail_points[0].x, 0, 1e-9);
    EXPECT_NEAR(g_path_points[0].y, 100, 1e-9);
    EXPECT_NEAR(g_container_path_points[0].x, 0, 1e-9);
    EXPECT_NEAR(g_assets[0].x, 0, 1e-9);
    EXPECT_NEAR(g_scene_raw_x[0], 6.1, 1e-12) << "the file's points stay";
}

TEST_F(drawing_test, the_target_box_is_set_in_turned_axes_and_drawn_with_its_arrow) {
    g_sim2d.ship_beam_m = 30.5;
    g_sim2d.ship_length_m = 61;
    setze_anlege(100, 50, 0, 1.4, 1.4);
    const double corners[4][2] = {{65, -20}, {65, 120}, {135, 120}, {135, -20}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(g_sim2d.berth_box_x[i], corners[i][0], 1e-9) << i;
        EXPECT_NEAR(g_sim2d.berth_box_y[i], corners[i][1], 1e-9) << i;
    }
    EXPECT_EQ(g_sim2d.scene_angle, 0);
    EXPECT_EQ(g_sim2d.berth_view_x, 100);
    EXPECT_EQ(g_sim2d.berth_view_y, 50);
    // The box: a fifth of light blue over black; the arrow's tip 0.45 box lengths up from its centre.
    EXPECT_EQ(at(356 - 30, 306), (rgb{0, 129 * 50 / 256, 250 * 50 / 256}));
    EXPECT_GT(at(356, 306 - 63).r, 40) << "the arrow's tip, up";
    EXPECT_EQ(at(356, 306 + 66).r, 0) << "and none down";
    EXPECT_TRUE(black(356, 306 + 80));

    setze_anlege(0, 10, 90, 1, 1);
    EXPECT_NEAR((g_sim2d.berth_box_x[0] + g_sim2d.berth_box_x[2]) / 2, 10, 1e-5);
    EXPECT_NEAR((g_sim2d.berth_box_y[0] + g_sim2d.berth_box_y[2]) / 2, 0, 1e-5);
    EXPECT_NE((g_sim2d.berth_box_x[0] + g_sim2d.berth_box_x[2]) / 2, 10) << "3.141592, not pi";
}

// The departure's exit box at every zoom, over a harbour's dark-blue fairway: outlined in the marker's yellow, never
// drawn smaller than the least size on the screen (its own size while that is larger), its arrow inside in the
// same yellow; the arrival test keeps the box's own size at every zoom.
TEST_F(drawing_test, the_exit_box_is_marked_and_readable_at_every_zoom) {
    const rgb fairway{0, 40, 120};
    const rgb mark{MARK_COLOUR.red, MARK_COLOUR.green, MARK_COLOUR.blue};
    EXPECT_GE(mark.r, 200) << "far from any blue";
    EXPECT_LE(mark.b, 60);
    g_sim2d.ship_beam_m = 12.2; // the box 80 units across
    g_sim2d.ship_length_m = 61; // and 190 along
    g_road_count = 1;
    g_roads[0].cx = 0;
    g_roads[0].cy = 0;
    g_roads[0].angle = 90; // the box upright, its arrow pointing up
    struct zoom_case {
        int zoom;
        double scale;
        int across, along; // the drawn size in pixels
    };
    const zoom_case cases[] = {{1, 1, 80, 190}, {2, 2, 40, 95}, {3, 4, 24, 48}, {4, 8, 24, 40},
                               {5, 16, 24, 40}, {6, 32, 24, 40}};
    for (const zoom_case& c : cases) {
        SCOPED_TRACE(c.zoom);
        g_sim2d.zoom_scale = c.scale;
        test_dib::fill(g_sim2d.scene_dib, uint8_t(fairway.b), uint8_t(fairway.g), uint8_t(fairway.r));
        draw_exit_box();
        EXPECT_NEAR(g_sim2d.berth_box_x[2] - g_sim2d.berth_box_x[0], 80, 1) << "the target's own size";
        EXPECT_NEAR(g_sim2d.berth_box_y[2] - g_sim2d.berth_box_y[0], 190, 1);
        int left = SCENE_DIB_SIZE, right = -1, top = SCENE_DIB_SIZE, bottom = -1, inside = 0;
        for (int y = 0; y < SCENE_DIB_SIZE; ++y)
            for (int x = 0; x < SCENE_DIB_SIZE; ++x)
                if (at(x, y) == mark) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "no marker drawn";
        // The outline's pen is two pixels: the marked area is the drawn box, a pixel either way.
        EXPECT_NEAR(right - left, c.across, 2);
        EXPECT_NEAR(bottom - top, c.along, 2);
        for (int y = top + 3; y <= bottom - 3; ++y)
            for (int x = left + 3; x <= right - 3; ++x)
                inside += at(x, y) == mark ? 1 : 0;
        EXPECT_GE(inside, c.along / 2) << "the arrow, inside the outline";
        EXPECT_NE(at(left + 3, bottom - 3), fairway) << "the box's fill over the fairway, in its corner";
    }
}

TEST_F(drawing_test, berth_objects_come_from_their_sheet_areas_and_a_bad_crane_frame_shows_frame_0) {
    std::vector<std::pair<std::array<int, 4>, rgb>> frames;
    for (int f = 0; f < 5; ++f)
        frames.push_back({{0, 64 * f, 256, 64}, frame_colour(f)});
    g_sim2d.crane_sheet = make_sheet(256, 320, frames);
    g_sim2d.objects_sheet = make_sheet(700, 210, {{{238, 66, 120, 63}, {1, 2, 3}}, {{226, 137, 145, 63}, {4, 5, 6}},
                                                  {{428, 0, 92, 200}, {7, 8, 9}},  {{542, 2, 41, 13}, {10, 11, 12}},
                                                  {{621, 43, 64, 111}, {13, 14, 15}}, {{546, 25, 9, 55}, {16, 17, 18}}});
    const struct { int16_t kind, variant, written; rgb colour; } cases[] = {
        {1, 7, 0, frame_colour(0)}, {1, -1, 0, frame_colour(0)}, {1, 3, 3, frame_colour(3)},
        {2, 0, 0, {1, 2, 3}},      {2, 5, 5, {4, 5, 6}},          {3, 0, 0, {7, 8, 9}},
        {3, 1, 1, {10, 11, 12}},   {4, 0, 0, {13, 14, 15}},       {7, 0, 0, {16, 17, 18}},
    };
    for (const auto& c : cases) {
        test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
        int16_t variant = c.variant;
        setze_object(0, 0, 0, c.kind, 1, variant);
        // An opaque mask byte of 255 blends 255 / 256 of the sprite over black.
        const rgb seen{c.colour.r * 255 / 256, c.colour.g * 255 / 256, c.colour.b * 255 / 256};
        EXPECT_EQ(at(256, 256), seen) << c.kind << "/" << c.variant;
        EXPECT_EQ(variant, c.written) << c.kind << "/" << c.variant;
    }
    for (int16_t kind : {0, 5, 6, 8}) {
        test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
        int16_t variant = 0;
        setze_object(0, 0, 0, kind, 1, variant);
        EXPECT_TRUE(black(256, 256)) << kind;
    }
    // Every kind needs both sheets.
    test_dib::release(g_sim2d.crane_sheet.mask);
    g_sim2d.crane_sheet.mask = 0;
    int16_t variant = 0;
    setze_object(0, 0, 0, 2, 1, variant);
    EXPECT_TRUE(black(256, 256));
}

TEST_F(drawing_test, the_raft_never_shrinks_below_a_quarter_and_its_square_covers_12_units) {
    g_sim2d.raft_sheet = make_sheet(12, 12, {{{0, 0, 12, 12}, {250, 120, 20}}});
    double phi = 33;
    g_sim2d.zoom_scale = 16;
    setze_insel(160, 0, phi);
    EXPECT_EQ(phi, 0);
    EXPECT_EQ(g_sim2d.raft_poly_count, 5);
    EXPECT_EQ(g_sim2d.raft_poly_x[0], 154);
    EXPECT_EQ(g_sim2d.raft_poly_y[2], 6);
    EXPECT_EQ(g_sim2d.raft_poly_x[4], 154);
    int drawn = 0;
    for (int x = 256; x < 280; ++x)
        drawn += !black(x, 256);
    // About 12 / 4 pixels wide; drawn at scale 16 the raft would vanish.
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 3);

    // Without the raft sheet nothing is drawn and the square stays; with the contour box ticked it is outlined.
    test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
    g_sim2d.zoom_scale = 1;
    g_contour_test = 1;
    setze_insel(-100, -100, phi);
    EXPECT_FALSE(black(156 - 6, 156)) << "the square's left side";
    EXPECT_GT(at(156 - 6, 160).r, at(156 - 6, 160).g);
    const vel_bitmap sheet = g_sim2d.raft_sheet.picture;
    g_sim2d.raft_sheet.picture = 0;
    phi = 7;
    setze_insel(0, 0, phi);
    EXPECT_EQ(phi, 7);
    EXPECT_EQ(g_sim2d.raft_poly_x[0], -106);
    g_sim2d.raft_sheet.picture = sheet;
}
