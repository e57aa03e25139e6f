// The harbour scene file: keywords, blocks, where the values go, and what the berth counter makes of the same text.
#include "scene_fixture.h"

#include "core/harbour_berths.h"

#include <QImage>

// Each test turns lines into a scene text, loads it through load_harbour_scene_text and checks the
// global record arrays and last_scene_read. A load replaces what the one before it left, so
// several texts can run in one test. Where random values matter they are scripted before the load.
// One text also goes through count_berth_blocks, which reads the same blocks by its own rules.
// Expected lengths follow from one scene unit being 0.61 m at the default scale, so 61 m is 100
// units.
TEST_F(scene_test, only_exact_keyword_lines_open_blocks_and_poly_takes_its_kind_from_the_line) {
    // A kind of -1 means the line opens no block. Bare "poly" is kind 1; otherwise the number is
    // read after the character that follows "poly", so "poly12" gives 2, and "poly3" has nothing
    // left and gives 0. Halves go to the even number: 2.5 to 2, 3.5 to 4.
    const struct { const char* keyword; int32_t kind; } cases[] = {
        {"poly", 1},      {"poly 3", 3},     {"poly 2.5", 2},  {"poly 3.5", 4}, {"poly x", 0},
        {"poly12", 2},    {"poly3", 0},      {"Poly", -1},     {"ice 1 ", -1},  {" poly", -1},
        {"ice 1", 11},    {"reef 1", 12},    {"darken 1", 13}, {"lighten 1", 14}, {"darken 2", 15},
        {"uwass 1", 20},  {"haeuser 1", 21}, {"sand 1", 22},   {"poly 16", 16}, {"poly -7", -7},
    };
    for (const auto& c : cases) {
        load_harbour_scene_text(scene_text({c.keyword, "2", "1,1", "2,2", "end"}));
        if (c.kind == -1) {
            // The count and the pairs are then passed over as lines that open no block.
            EXPECT_EQ(g_scene_poly_count, 0) << c.keyword;
            EXPECT_EQ(g_scene_point_count, 0) << c.keyword;
            // Without a polygon from this load, record 0 holds nothing to compare.
            continue;
        }
        ASSERT_EQ(g_scene_poly_count, 1) << c.keyword;
        EXPECT_EQ(g_scene_polys[0].poly_kind, c.kind) << c.keyword;
        EXPECT_EQ(g_scene_polys[0].point_count, 2) << c.keyword;
        EXPECT_EQ(g_scene_point_count, 2) << c.keyword;
    }
}

TEST_F(scene_test, every_block_goes_to_its_records_with_y_negated) {
    // The lock block stands before the path in the text, yet the mover draws first, so the lock's
    // state is drawn after the path has been read.
    script_random({0.25f, 0.75f}); // the mover's first wait, then the lock's state
    load_harbour_scene_text(scene_text({
        "calibration", "0,0", "500,0",                     // file units are metres
        "comment lines between blocks are passed over",
        "berth", "0,0", "61,0", "Container", "300,7",
        "road", "0,-61", "0,-122",
        "bridge", "-61,0", "61,0",
        "lock 1", "0,0", "61,0", "61", "12.2",
        "rail 1", "3", "0,0", "61,0", "61,61",
        "path 1", "2", "0,0", "0,61", "nosuchsprite", "99", "2.5", "1", "1", "4", "3",
        "container 1", "2", "0,0", "61,0",
        "assets", "1", "14", "oil tanks", "45", "61", "61",
        "end"}));
    ASSERT_EQ(g_berth_count, 1);
    const BerthRecord& b = g_berths[0];
    EXPECT_NEAR(b.x2, 100, 1e-9);
    EXPECT_EQ(b.berth_kind, QStringLiteral("Container"));
    EXPECT_EQ(b.max_ship_length, 300); // metres, not scaled
    // The centre is the midpoint of the quay line: 61 m is 100 units, half of that 50.
    EXPECT_NEAR(b.cx, 50, 1e-9);
    EXPECT_EQ(b.angle, 0);
    ASSERT_EQ(g_road_count, 1);
    EXPECT_NEAR(g_roads[0].y1, 100, 1e-9); // y negated, then scaled
    EXPECT_NEAR(g_roads[0].angle, 90, 1e-9);
    ASSERT_EQ(g_bridge_count, 1);
    // From -61 to 61 is 122 m, hence 200 units.
    EXPECT_NEAR(g_bridges[0].length, 200, 1e-9);
    ASSERT_EQ(g_lock_count, 1);
    EXPECT_EQ(g_locks[0].length_m, 61);
    ASSERT_EQ(g_rail_point_count, 3);
    // The first point of a track carries the start mark and the track's point count; the points
    // after it hold 0 in both.
    EXPECT_EQ(g_rail_points[0].track_start, 1);
    EXPECT_EQ(g_rail_points[0].track_points, 3);
    EXPECT_EQ(g_rail_points[1].track_start, 0);
    EXPECT_EQ(g_rail_points[2].track_points, 0);
    ASSERT_EQ(g_mover_count, 1);
    const MoverRecord& m = g_movers[0];
    EXPECT_EQ(m.sprite_name, QStringLiteral("nosuchsprite"));
    EXPECT_EQ(m.speed, 2.5);
    EXPECT_EQ(m.loop_mode, 1);
    EXPECT_EQ(m.layer, 1);
    EXPECT_EQ(m.end_pause, 4);
    EXPECT_EQ(m.mover_count, 3);
    // 0.25 x 4 s, from the first scripted value.
    EXPECT_EQ(m.pause_timer, 1); // a quarter of the end pause
    EXPECT_EQ(m.position, 0);
    EXPECT_EQ(m.direction, 0);
    EXPECT_EQ(m.sprite, 0);      // no such sprite anywhere: the default figure draws it
    EXPECT_NEAR(m.path_length, 100, 1e-9);
    EXPECT_NEAR(g_path_points[1].y, -100, 1e-9);
    ASSERT_EQ(g_container_mover_count, 1);
    ASSERT_EQ(g_asset_count, 1);
    // Fields may be split by commas or by line ends: here x and y stand on two lines, while the
    // points above are written as pairs.
    EXPECT_EQ(g_assets[0].sprite_index, 14);
    EXPECT_EQ(g_assets[0].angle, 45);
    EXPECT_NEAR(g_assets[0].y, -100, 1e-9);
    // From the second scripted value, 0.75.
    EXPECT_EQ(g_locks[0].lock_state, 12);
    // Both scripted values are used up, so the load drew at least twice.
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_TRUE(last_scene_read().text().isEmpty()) << last_scene_read().text().toStdString();
    expect_scene_consistent();
}

TEST_F(scene_test, a_later_assets_block_replaces_the_earlier_and_calibration_too) {
    load_harbour_scene_text(scene_text({"assets", "3", "1", "a", "0", "1,1", "2", "b", "0", "2,2", "3", "c", "0", "3,3",
                                        "calibration", "0,0", "100,0", "assets", "2", "7", "x", "10", "5", "5", "8", "y",
                                        "20", "6", "6", "calibration", "0,0", "250,0"}));
    // Two, not five: the later block starts again at record 0 and brings its own count.
    ASSERT_EQ(g_asset_count, 2);
    EXPECT_EQ(g_assets[0].sprite_index, 7);
    EXPECT_EQ(g_assets[1].sprite_index, 8);
    // The scale is 500 / (0.61 x calibration length). The last line, 250 long, gives about 3.28;
    // the first, 100 long, would have given 8.2.
    EXPECT_NEAR(scene_scale, 500 / (0.61 * 250), 1e-12);
}

TEST_F(scene_test, end_stops_the_simulator_but_not_the_berth_counter) {
    const QString text = scene_text({"berth", "0,0", "10,0", "Cargo", "180,1", "end", "berth", "0,0", "10,0", "Tanker",
                                     "240,1"});
    load_harbour_scene_text(text);
    EXPECT_EQ(g_berth_count, 1);
    const berth_blocks counted = count_berth_blocks(text);
    // The second berth, and its length of 240, stand after "end", where the simulator has already
    // stopped reading.
    EXPECT_EQ(counted.count, 2);
    EXPECT_EQ(counted.best, 240);
}

TEST_F(scene_test, a_file_with_only_end_is_an_empty_scene_of_the_default_scale) {
    // One road is loaded first, so that the 0 below shows the next load clearing it.
    load_harbour_scene_text(scene_text({"road", "0,0", "1,1"}));
    ASSERT_EQ(g_road_count, 1);
    load_harbour_scene_text(scene_text({"end", "road", "0,0", "1,1"}));
    EXPECT_EQ(g_road_count, 0);
    EXPECT_EQ(g_scene_poly_count, 0);
    EXPECT_NEAR(scene_scale, 1 / 0.61, 1e-12);
    // The folder is new for each test and nothing wrote this file, so opening it fails and the
    // reason names it.
    load_harbour_scene(data("harbors/shapes/missing.ply"));
    EXPECT_FALSE(last_scene_read().opened);
    EXPECT_TRUE(last_scene_read().text().contains(QStringLiteral("missing.ply: cannot be opened")))
        << last_scene_read().text().toStdString();
}

TEST_F(scene_test, a_field_that_cannot_be_read_keeps_the_readers_last_value) {
    load_harbour_scene_text(scene_text({"berth", "0,0", "10,0", "Cargo", "180,1", "berth", "0,0", "10,0", "Tanker",
                                        "abc,1", "berth", "0,0", "10,0", "Liner"}));
    ASSERT_EQ(g_berth_count, 3);
    EXPECT_EQ(g_berths[1].max_ship_length, 180); // "abc" could not be read
    EXPECT_EQ(g_berths[1].berth_kind, QStringLiteral("Tanker"));
    EXPECT_EQ(g_berths[2].max_ship_length, 180); // the file ended in the block: still recorded
    EXPECT_EQ(g_berths[2].berth_kind, QStringLiteral("Liner"));
    // "abc" is one; the Liner block, which ends before its last line, lacks the two values that
    // line would hold.
    EXPECT_EQ(last_scene_read().unreadable, 3);
    EXPECT_EQ(last_scene_read().first_line, 11); // "abc,1"
}

TEST_F(scene_test, a_mover_takes_sprite_and_mask_from_the_first_folder_its_sprite_loads_from) {
    QImage sprite(6, 20, QImage::Format_RGB888);
    sprite.fill(Qt::red);
    QDir().mkpath(data("harbors/sim2d/tships"));
    ASSERT_TRUE(sprite.save(data("harbors/sim2d/tships/barge.png")));
    QImage mask(3, 10, QImage::Format_RGB888); // another size: brought to the sprite's
    mask.fill(Qt::white);
    ASSERT_TRUE(mask.save(data("harbors/sim2d/tships/barge_m.png")));
    QDir().mkpath(data("user_addons/ships/topview"));
    // The same name in another folder at 8 x 8: the 6 x 20 expected below tells which folder won.
    ASSERT_TRUE(sprite.scaled(8, 8).save(data("user_addons/ships/topview/barge.png")));
    load_harbour_scene_text(scene_text({"path 1", "2", "0,0", "10,0", "barge", "0", "1", "0", "0", "1", "1",
                                        "path 1", "2", "0,0", "10,0", "../tships/barge", "0", "1", "0", "0", "1", "1"}));
    // Seen from tships, "../tships/barge" would lead back to the picture just saved, so its 0
    // means the name was refused, not that no file was there.
    ASSERT_EQ(g_mover_count, 2);
    EXPECT_NE(g_movers[0].sprite, 0);
    EXPECT_NE(g_movers[0].sprite_mask, 0);
    EXPECT_EQ(g_movers[0].sprite_width, 6);
    EXPECT_EQ(g_movers[0].sprite_height, 20);
    EXPECT_EQ(g_movers[1].sprite, 0); // a name that reaches out of its folder loads nothing
    release_scene_sprites();
    EXPECT_EQ(g_movers[0].sprite, 0);
    EXPECT_EQ(g_movers[0].sprite_mask, 0);
}

// Six paths ask for 400 copies each, 2400 in all, and a seventh asks for 0.
TEST_F(scene_test, each_path_may_draw_copies_until_the_frame_holds_as_many_movers_as_outlines) {
    QString text = QStringLiteral("copies\r\n");
    const int32_t paths = 6;
    for (int i = 0; i < paths; ++i)
        text += QStringLiteral("path 1\r\n2\r\n0,0\r\n10,0\r\nx\r\n0\r\n1\r\n0\r\n0\r\n0\r\n400\r\n");
    text += QStringLiteral("path 1\r\n2\r\n0,0\r\n10,0\r\nx\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
    load_harbour_scene_text(text);
    ASSERT_EQ(g_mover_count, paths + 1);
    // The first path keeps its full 400; any cut falls on later ones.
    EXPECT_EQ(g_movers[0].mover_count, 400);
    int32_t copies = 0;
    // A count of 0 still draws one mover, so it adds one to the sum.
    for (int32_t m = 0; m < g_mover_count; ++m)
        copies += std::max(g_movers[std::size_t(m)].mover_count, 1);
    EXPECT_EQ(g_movers[std::size_t(paths)].mover_count, 0); // 0 stays: it counts as one
    EXPECT_LE(copies, MOVER_COPIES_CAPACITY);
    expect_scene_consistent();
}
