// The ship outline file: shapes from a rectangle and an outline block, normalised to the rectangle.
#include "scene_fixture.h"

#include "simulators/ship_outlines.h"

namespace {

// A complete rectangle block: keyword, number of corners, then the corners of a box 100 wide and
// 20 high around the origin.
const char* const RECT[] = {"shiprect", "4", "-50,10", "50,10", "50,-10", "-50,-10"};

// Joins the lines with CR LF under a heading line that is neither a keyword nor data.
QString outline_text(std::initializer_list<const char*> lines) {
    QString text = QStringLiteral("outlines\r\n");
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

} // namespace

TEST_F(scene_test, an_outline_is_normalised_to_its_rectangle_after_y_is_negated) {
    load_ship_outlines_text(outline_text({RECT[0], RECT[1], RECT[2], RECT[3], RECT[4], RECT[5], "shippoly", "3",
                                          "50,0", "0,10", "-100,0"}));
    ASSERT_EQ(g_ship_outline_count, 1);
    const ShipOutlineRecord& s = g_ship_outlines[0];
    EXPECT_EQ(s.outline_points, 3);
    // A point is measured from the middle of the box and divided by its size: x 50 gives 50 / 100
    // = 0.5, and -100 gives -1. For y the sign turns first, so 10 becomes -10 / 20 = -0.5.
    EXPECT_DOUBLE_EQ(s.outline_x[0], 0.5);
    EXPECT_DOUBLE_EQ(s.outline_y[0], 0);
    EXPECT_DOUBLE_EQ(s.outline_x[1], 0);
    EXPECT_DOUBLE_EQ(s.outline_y[1], -0.5);
    EXPECT_DOUBLE_EQ(s.outline_x[2], -1); // outside the rectangle it reaches beyond
    // The stored corners carry the negated y as well, so box and outline share one orientation.
    EXPECT_EQ(s.rect_y[0], -10);
}

TEST_F(scene_test, rectangle_counts_are_cut_to_four_corners_and_missing_corners_keep_their_values) {
    // Six pairs: the last two are passed over as lines; the outline after them still counts.
    load_ship_outlines_text(outline_text({"shiprect", "6", "-50,10", "50,10", "50,-10", "-50,-10", "500,500", "-500,-500",
                                          "shippoly", "1", "50,0"}));
    ASSERT_EQ(g_ship_outline_count, 1);
    EXPECT_DOUBLE_EQ(g_ship_outlines[0].outline_x[0], 0.5);
    // The two surplus corner pairs are reported as dropped, though the shape itself is kept.
    EXPECT_EQ(last_outline_read().dropped, 2);
    // Three pairs: the fourth corner is the one the record held, and takes part in the box.
    g_ship_outlines[0].rect_x[3] = -150;
    g_ship_outlines[0].rect_y[3] = 0;
    load_ship_outlines_text(outline_text({"shiprect", "3", "-50,10", "50,10", "50,-10", "shippoly", "1", "50,0"}));
    ASSERT_EQ(g_ship_outline_count, 1);
    EXPECT_DOUBLE_EQ(g_ship_outlines[0].outline_x[0], 200.0 / 200 - 0.5);
}

// The blocks of a shape may come in either order. Two outlines precede the first rectangle, and
// the later one stands: -50 / 100 = -0.5, where the first would have given 0.1. "end" stops the
// reading, so the rectangle behind it never completes the second outline.
TEST_F(scene_test, shapes_complete_when_both_blocks_are_read_the_later_of_two_outlines_standing) {
    load_ship_outlines_text(outline_text({"shippoly", "1", "10,0", "shippoly", "1", "-50,0", RECT[0], RECT[1], RECT[2],
                                          RECT[3], RECT[4], RECT[5], "shippoly", "1", "0,0", "end", RECT[0], RECT[1],
                                          RECT[2], RECT[3], RECT[4], RECT[5]}));
    ASSERT_EQ(g_ship_outline_count, 1); // the second shape has no rectangle before "end"
    EXPECT_DOUBLE_EQ(g_ship_outlines[0].outline_x[0], -0.5);
    // A rectangle without width or height puts its points on the middle.
    load_ship_outlines_text(outline_text({"shiprect", "4", "0,10", "0,10", "0,-10", "0,-10", "shippoly", "1", "7,10"}));
    EXPECT_EQ(g_ship_outlines[0].outline_x[0], 0);
    EXPECT_DOUBLE_EQ(g_ship_outlines[0].outline_y[0], -0.5);
}

TEST_F(scene_test, outline_files_beyond_the_limits_keep_21_shapes_of_at_most_61_points) {
    QString text = QStringLiteral("too many\r\n");
    for (int shape = 0; shape < 30; ++shape) {
        text += QStringLiteral("shiprect\r\n4\r\n-5,10\r\n5,10\r\n5,-10\r\n-5,-10\r\nshippoly\r\n100\r\n");
        // The points stay inside the rectangle, x from -5 to 4 and y from -10 to 9, so only the
        // counts go beyond the limits.
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("%1,%2\r\n").arg(i % 10 - 5).arg(i % 20 - 10);
    }
    load_ship_outlines_text(text);
    // Reaching the full capacity also shows that the points past the limit are passed over
    // properly: otherwise the next "shiprect" would not be found.
    EXPECT_EQ(g_ship_outline_count, SHIP_OUTLINE_CAPACITY);
    for (int16_t k = 0; k < g_ship_outline_count; ++k)
        EXPECT_EQ(g_ship_outlines[std::size_t(k)].outline_points, OUTLINE_POINT_CAPACITY);
    EXPECT_GT(last_outline_read().dropped, 0);
}

TEST_F(scene_test, the_shipped_outline_file_has_a_shape_for_every_ship_kind) {
    // The folder and the application path are both pointed at the real data, and both go back to
    // the test's own folder further down.
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    load_ship_outlines();
    EXPECT_TRUE(last_outline_read().opened);
    // An empty report means that nothing in the file was dropped or misread; otherwise its text is
    // printed with the failure.
    EXPECT_TRUE(last_outline_read().text().isEmpty()) << last_outline_read().text().toStdString();
    ASSERT_EQ(g_ship_outline_count, 7);
    for (int16_t k = 0; k < g_ship_outline_count; ++k) {
        const ShipOutlineRecord& s = g_ship_outlines[std::size_t(k)];
        // Drawn outlines hold at most 50 points with the closing one.
        EXPECT_GE(s.outline_points, 8) << k;
        // The closing point needs one place of the 50, which leaves 49 for the file.
        EXPECT_LE(s.outline_points, 49) << k;
        // Both start beyond the range of a normalised outline, so the first point replaces them.
        double lo = 1, hi = -1;
        for (int16_t i = 0; i < s.outline_points; ++i) {
            EXPECT_LE(std::fabs(s.outline_x[std::size_t(i)]), 0.5 + 1e-9) << k;
            lo = std::min(lo, s.outline_y[std::size_t(i)]);
            hi = std::max(hi, s.outline_y[std::size_t(i)]);
        }
        EXPECT_NEAR(lo, -0.5, 1e-9) << "the bow reaches the rectangle's end";
        EXPECT_NEAR(hi, 0.5, 1e-9) << "so does the stern";
    }
    set_data_folder(dir_.path());
    g_app_path = dir_.path() + QLatin1Char('/');
    // The test's folder has no outline file. The failed load must also clear the seven shapes read
    // before, so that no stale outlines stay in use.
    load_ship_outlines();
    EXPECT_FALSE(last_outline_read().opened);
    EXPECT_EQ(g_ship_outline_count, 0);
}
