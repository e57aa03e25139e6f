// The map's view arithmetic: placement at the date line, zoom, drag and follow, and the base layer's rectangles.
#include "tests/worldmap/map_fixture.h"

#include "core/numbers.h"
#include "worldmap/map_view.h"

namespace {

// Row 0 is the default because level 0 shows the map's whole height in 360 pixels.
map_view_state at(int16_t zoom, int16_t x, int16_t y = 0) { return map_view_state{zoom, x, y}; }

} // namespace

// A map unit is a quarter of a degree counted from -180 and -90, so the map is 1440 units wide and
// 720 high: 179 gives (179 + 180) x 4 = 1436.
TEST(map_view, positions_become_quarter_degree_map_units_with_halves_to_even) {
    EXPECT_EQ(map_column(-180), 0);
    EXPECT_EQ(map_column(179), 1436);
    EXPECT_EQ(map_column(-179), 4);
    EXPECT_EQ(map_column(0.125), 720);  // 720.5 goes to the even neighbour
    EXPECT_EQ(map_column(0.375), 722);  // 721.5
    EXPECT_EQ(map_row(-90), 0);         // the north as stored
    EXPECT_EQ(map_row(90), 720);
    // 1e12 degrees would be about 4e12 units, beyond a 32-bit column, so the conversion throws
    // instead of handing back a wrapped number.
    EXPECT_THROW(map_column(1e12), overflow_error);
}

// The ships are 8 units apart over the date line, at columns 1436 and 4. At level 0 a view
// starting at 0 puts them at opposite edges, while one starting at 360 gives 718 - 360 = 358 and 2
// - 360 + 720 = 362, four pixels apart.
TEST(map_view, ships_either_side_of_the_date_line_meet_across_the_wrap) {
    const int32_t east = map_column(179), west = map_column(-179), row = map_row(0);
    EXPECT_EQ(view_point(at(0, 0), east, row), QPoint(718, 180));
    EXPECT_EQ(view_point(at(0, 0), west, row), QPoint(2, 180));
    EXPECT_EQ(view_point(at(0, 360), east, row), QPoint(358, 180));
    EXPECT_EQ(view_point(at(0, 360), west, row), QPoint(362, 180));
    // Level 1 wraps only on the left, level 2 likewise by its own width.
    EXPECT_EQ(view_point(at(1, 1400, 180), west, row), QPoint(44, 180));
    EXPECT_EQ(view_point(at(1, 1400, 180), east, row), QPoint(36, 180));
    EXPECT_EQ(view_point(at(2, 2800, 540), west, row), QPoint(88, 180));
    EXPECT_EQ(view_point(at(2, 2800, 540), east, row), QPoint(72, 180));
}

TEST(map_view, level_zero_rounds_the_halved_unit_and_wraps_both_ways) {
    EXPECT_EQ(view_point(at(0, 0), 5, 7), QPoint(2, 4));      // 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(view_point(at(0, 0), 7, 5), QPoint(4, 2));
    EXPECT_EQ(view_point(at(0, 1), 0, 0), QPoint(719, 0));    // -1 + 720
    EXPECT_EQ(view_point(at(0, 0), 1440, 0), QPoint(0, 0));   // 720 - 720
    EXPECT_EQ(view_point(at(1, 10, 20), 100, 50), QPoint(90, 30));
    EXPECT_EQ(view_point(at(2, 10, 20), 100, 50), QPoint(190, 80));
}

// The corner of a mark lies one pixel up and left of the harbour. That pixel comes off before the
// wrap, or a harbour at column 0 would be placed at -1 instead of 719.
TEST(map_view, harbour_marks_are_centred_by_one_pixel_before_the_wrap) {
    // Level 0 subtracts inside the rounding: 3 / 2 - 1 = 0.5 -> 0.
    EXPECT_EQ(harbour_point(at(0, 0), 3, 3), QPoint(0, 0));
    EXPECT_EQ(harbour_point(at(0, 0), 5, 5), QPoint(2, 2)); // 1.5 -> 2
    EXPECT_EQ(harbour_point(at(0, 0), 0, 100), QPoint(719, 49));
    EXPECT_EQ(harbour_point(at(1, 0, 0), 0, 100), QPoint(1439, 99));
    EXPECT_EQ(harbour_point(at(2, 100, 0), 50, 10), QPoint(2879, 19));
}

// The middle pixel is what stays: x = 100 at level 0 has its middle at 460, which is 920 at level
// 1, and 920 - 360 = 560. From level 2 back to 0 it is (1480 + 360) / 4 - 360 = 100.
TEST(map_view, zooming_round_the_three_levels_keeps_the_centre) {
    map_view_state v = at(0, 100);
    zoom_view(v);
    EXPECT_EQ(v.map_zoom, 1);
    EXPECT_EQ(v.map_view_x, 560);
    EXPECT_EQ(v.map_view_y, 180);
    zoom_view(v);
    EXPECT_EQ(v.map_zoom, 2);
    EXPECT_EQ(v.map_view_x, 1480);
    EXPECT_EQ(v.map_view_y, 540);
    zoom_view(v);
    EXPECT_EQ(v.map_zoom, 0);
    EXPECT_EQ(v.map_view_x, 100);
    EXPECT_EQ(v.map_view_y, 0);
}

// Going from level 2 to 0 the new x is (x - 1080) / 4, rounded and then wrapped. Views at 0 and
// 2880 show the same place, so both must end at 450.
TEST(map_view, zooming_normalises_the_view_into_each_levels_range) {
    const struct {
        map_view_state from;
        map_view_state to;
    } table[] = {
        {at(0, 600), at(1, 120, 180)},     // 1560 - 1440
        {at(1, 1300, 0), at(2, 80, 180)},  // 2960 - 2880; (0 - 180) x 2 + 540
        {at(1, 100, 360), at(2, 560, 900)},
        {at(1, 100, 1000), at(2, 560, 1080)}, // clamped
        {at(2, 0, 500), at(0, 450, 0)},    // nint(-270) + 720
        {at(2, 2880, 0), at(0, 450, 0)},
        {at(2, 1082, 0), at(0, 0, 0)},     // nint(0.5) = 0
        {at(2, 1086, 0), at(0, 2, 0)},     // nint(1.5) = 2
    };
    // 540 x 2 + 360 = 1440 is inside 0..1440 and is kept.
    map_view_state edge = at(0, 540);
    zoom_view(edge);
    EXPECT_EQ(edge.map_view_x, 1440);
    for (std::size_t i = 0; i < std::size(table); ++i) {
        map_view_state v = table[i].from;
        zoom_view(v);
        EXPECT_EQ(v.map_zoom, table[i].to.map_zoom) << i;
        EXPECT_EQ(v.map_view_x, table[i].to.map_view_x) << i;
        EXPECT_EQ(v.map_view_y, table[i].to.map_view_y) << i;
    }
}

// The drag is added to the view's corner. Columns wrap at 720, 1440 or 2880, and rows stop at 0,
// 360 or 1080, the last row from which 360 pixels still fit: 350 + 30 = 380 stops at 360.
TEST(map_view, dragging_wraps_the_columns_and_clamps_the_rows_by_level) {
    map_view_state v = at(0, 10);
    drag_view(v, -25, 40);
    EXPECT_EQ(v.map_view_x, 720 - 15);
    EXPECT_EQ(v.map_view_y, 0);
    drag_view(v, 30, 0);
    EXPECT_EQ(v.map_view_x, 15);
    v = at(0, 700);
    drag_view(v, 20, 0);
    EXPECT_EQ(v.map_view_x, 0); // 720 is outside 0..719 at this level
    v = at(1, 1430, 350);
    drag_view(v, 20, 30);
    EXPECT_EQ(v.map_view_x, 10);
    EXPECT_EQ(v.map_view_y, 360);
    drag_view(v, -20, -400);
    EXPECT_EQ(v.map_view_x, 1430);
    EXPECT_EQ(v.map_view_y, 0);
    v = at(2, 5, 1000);
    drag_view(v, -10, 100);
    EXPECT_EQ(v.map_view_x, 2875);
    EXPECT_EQ(v.map_view_y, 1080);
    v = at(2, 5, 1000);
    drag_view(v, 100000, 0); // far off the map: still one wrap of the image
    // 100005 holds 34 widths of 2880, so taking the width off once would not bring the view into
    // range; the remainder is 2085.
    EXPECT_EQ(v.map_view_x, (5 + 100000) % 2880);
}

// The corner becomes the ship's pixel less half the view, 360 across and 180 down, then wraps and
// clamps as in a drag.
TEST(map_view, following_a_ship_centres_it_at_the_closer_levels_only) {
    map_view_state v = at(0, 33);
    follow_point(v, 100, 200);
    EXPECT_EQ(v.map_view_x, 33);
    v = at(1, 0, 0);
    follow_point(v, 100, 200);
    EXPECT_EQ(v.map_view_x, 100 - 360 + 1440);
    EXPECT_EQ(v.map_view_y, 20);
    follow_point(v, 1000, 700);
    EXPECT_EQ(v.map_view_x, 640);
    EXPECT_EQ(v.map_view_y, 360);
    v = at(2, 0, 0);
    follow_point(v, 100, 50);
    EXPECT_EQ(v.map_view_x, 200 - 360 + 2880);
    EXPECT_EQ(v.map_view_y, 0);
    follow_point(v, 1439, 700);
    EXPECT_EQ(v.map_view_x, 2878 - 360);
    EXPECT_EQ(v.map_view_y, 1080);
}

namespace {

// A rectangle reads view x, view y, width, height, source x, source y. The step is the number of
// texture pixels per view pixel, so the source column is the view's x times the step.
struct layer_case {
    map_view_state view;
    int32_t step;
    std::vector<blit_rect> rects;
};

} // namespace

// The base layer through the recording stand-in: one scaled copy of one or two rectangles, no mask.
TEST_F(map_world, the_base_layer_copies_one_rectangle_or_two_at_the_seam) {
    // At x = 300 the first 720 - 300 = 420 columns come from texture column 300 x 4 = 1200, and
    // the other 300 start again at texture column 0. A view exactly at the limit still gives two
    // rectangles, one of them of zero width.
    const layer_case cases[] = {
        {at(0, 0), 4, {{0, 0, 720, 360, 0, 0}}},
        {at(0, 1), 4, {{0, 0, 719, 360, 4, 0}, {719, 0, 1, 360, 0, 0}}},
        {at(0, 300), 4, {{0, 0, 420, 360, 1200, 0}, {420, 0, 300, 360, 0, 0}}},
        {at(0, 720), 4, {{0, 0, 0, 360, 2880, 0}, {0, 0, 720, 360, 0, 0}}},
        {at(1, 719, 360), 2, {{0, 0, 720, 360, 1438, 720}}},
        {at(1, 720, 5), 2, {{0, 0, 720, 360, 1440, 10}, {720, 0, 0, 360, 0, 10}}},
        {at(1, 1000, 101), 2, {{0, 0, 440, 360, 2000, 202}, {440, 0, 280, 360, 0, 202}}},
        {at(2, 2159, 1080), 1, {{0, 0, 720, 360, 2159, 1080}}},
        {at(2, 2500, 3), 1, {{0, 0, 380, 360, 2500, 3}, {380, 0, 340, 360, 0, 3}}},
    };
    for (const layer_case& c : cases) {
        rec.calls.clear();
        map.view = c.view;
        map.draw_map(1);
        const auto scaled = rec.of("scale");
        ASSERT_EQ(scaled.size(), 1u) << c.view.map_zoom << "/" << c.view.map_view_x;
        EXPECT_EQ(scaled[0].source, g_map_texture);
        EXPECT_EQ(scaled[0].dest, g_map_view);
        EXPECT_EQ(scaled[0].mask, 0);
        EXPECT_EQ(scaled[0].flag, 0);
        EXPECT_EQ(scaled[0].step, c.step);
        EXPECT_EQ(scaled[0].rects, c.rects) << c.view.map_zoom << "/" << c.view.map_view_x;
        if (c.rects.size() == 2) { // the seam
            EXPECT_EQ(scaled[0].rects[1][0], scaled[0].rects[0][2]);
        }
    }
}

// The upper ends are inclusive: 720 is still drawn at level 0, while 721 is refused. A view out of
// range is not clamped here; no copy is made at all.
TEST_F(map_world, a_view_outside_its_range_leaves_the_base_layer_as_it_was) {
    for (const map_view_state v : {at(0, -1), at(0, 721), at(1, -1, 0), at(1, 1441, 0), at(1, 0, 361), at(1, 0, -1),
                                   at(2, 2881, 0), at(2, 0, 1081), at(3, 0, 0)}) {
        rec.calls.clear();
        map.view = v;
        map.draw_map(1);
        EXPECT_TRUE(rec.of("scale").empty()) << v.map_zoom << "/" << v.map_view_x << "/" << v.map_view_y;
    }
}

// At level 0 the step is the smaller of width / 720 and height / 360, each rounded, so that
// neither direction reads past the texture's rounded size.
TEST_F(map_world, the_step_comes_from_the_texture_resolution_alone) {
    free_bitmaps();
    load_texture(720, 360); // W = 1: the higher levels show it unmagnified
    for (int16_t zoom : {0, 1, 2}) {
        rec.calls.clear();
        map.view = at(zoom, 0, 0);
        map.draw_map(1);
        ASSERT_EQ(rec.of("scale").size(), 1u);
        EXPECT_EQ(rec.of("scale")[0].step, zoom == 0 ? 1 : 0);
    }
    free_bitmaps();
    load_texture(1500, 700); // min(nint(2.08), nint(1.94)) = 2
    rec.calls.clear();
    map.view = at(0, 10);
    map.draw_map(1);
    EXPECT_EQ(rec.of("scale").at(0).step, 2);
    EXPECT_EQ(rec.of("scale").at(0).rects.at(0)[4], 20);
}
