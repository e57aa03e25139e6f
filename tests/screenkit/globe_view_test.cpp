// The globe view's headings and zoom, and its pointer on a picture buffer.
#include "screenkit/globe_view.h"
#include "blank_control.h"

#include "core/globals.h"
#include "core/language.h"

#include <QColor>

#include <gtest/gtest.h>

#include <utility>

// Checks how a view turns and zooms, first through the plain functions and then through the
// pointer handlers, which choose between the two by button and Ctrl. Heading and pitch are whole
// tenths of a degree, the pitch with its sign turned round, and ties go to the even number. A drag
// needs a start position; each step then counts from the last position kept in the view.
TEST(globe_view, a_point_turns_the_globe_to_it_close_up) {
    globe_view v;
    turn_globe_to(v, 4.5, 51.9);
    EXPECT_EQ(v.globe_heading, 45);
    EXPECT_EQ(v.globe_pitch, -519);
    EXPECT_EQ(v.centre_heading, 45);
    EXPECT_EQ(v.centre_pitch, -519);
    EXPECT_EQ(v.globe_radius, 1000);
    EXPECT_TRUE(globe_at_centre(v));
    turn_globe_to(v, -0.25, 0.05);
    EXPECT_EQ(v.globe_heading, -2) << "-2.5 goes to -2";
    EXPECT_EQ(v.globe_pitch, 0) << "-0.5 goes to 0";
    turn_globe_to(v, 12.25, 10.75);
    EXPECT_EQ(v.globe_heading, 122) << "122.5 goes to 122";
    EXPECT_EQ(v.globe_pitch, -108) << "-107.5 goes to -108";
}

TEST(globe_view, dragging_turns_by_the_same_factor_both_ways_and_drops_the_marker) {
    globe_view v;
    reset_globe(v);
    start_drag(v, 100, 100);
    // The turn in tenths of a degree is 2 x 281 x pixels / radius, taken off the heading and added
    // to the pitch: 10 pixels right at radius 100 give 56.2, so 0 becomes -56.
    rotate_globe(v, 110, 100, 281);
    EXPECT_EQ(v.globe_heading, -56) << "10 pixels right at radius 100: 5.6 degrees";
    EXPECT_EQ(v.globe_pitch, 0);
    EXPECT_EQ(v.mouse_last_x, 110);
    rotate_globe(v, 110, 95, 281);
    EXPECT_EQ(v.globe_pitch, -28) << "-28.1";
    v.globe_radius = 1000;
    rotate_globe(v, 120, 1095, 281);
    EXPECT_EQ(v.globe_heading, -62) << "-5.62";
    EXPECT_EQ(v.globe_pitch, 534) << "the pitch runs over the pole unbounded";

    turn_globe_to(v, 4.5, 51.9);
    start_drag(v, 50, 50);
    // One pixel is enough at radius 1000: 2 x 281 / 1000 = 0.562 tenths moves the heading from 45
    // to 44, off the centre.
    rotate_globe(v, 51, 50, 281);
    EXPECT_FALSE(globe_at_centre(v)) << "no marker after a rotation";
    turn_globe_to(v, 4.5, 51.9);
    start_drag(v, 50, 50);
    zoom_globe(v, 80, 50);
    EXPECT_TRUE(globe_at_centre(v)) << "the marker comes back after a zoom";
}

TEST(globe_view, ctrl_dragging_zooms_within_50_and_3000) {
    globe_view v;
    reset_globe(v);
    start_drag(v, 0, 0);
    zoom_globe(v, 90, 0);
    EXPECT_EQ(v.globe_radius, 200) << "90 pixels right doubles";
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 100) << "90 pixels left halves";
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 100) << "no move, no change";
    // From x 0 this is 270 pixels left, which divides the radius by 1 + 270 / 90 = 4; 100 / 4 = 25
    // lies under the lower limit.
    zoom_globe(v, -270, 0);
    EXPECT_EQ(v.globe_radius, 50) << "25 raised to 50";
    // Setting the radius directly leaves the last x at -270, so going back to 0 counts as a move
    // to the right.
    v.globe_radius = 2000;
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 3000) << "5000 lowered to 3000";
    v.globe_radius = 101;
    zoom_globe(v, 90, 0);
    EXPECT_EQ(v.globe_radius, 202);
    v.globe_radius = 101;
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 50) << "50.5 goes to 50";
}

namespace {

// Starts each test with the pointer pressed at (100, 50) on a centred view of radius 1000. The
// twip scale is global, so it is set to 1 for positions in plain pixels and put back afterwards.
class globe_pointer : public ::testing::Test {
protected:
    void SetUp() override {
        saved_x = std::exchange(g_twips_per_pixel_x, 1);
        saved_y = std::exchange(g_twips_per_pixel_y, 1);
        turn_globe_to(v, 4.5, 51.9);
        globe_mouse_down(v, 100, 50);
    }
    void TearDown() override {
        g_twips_per_pixel_x = saved_x;
        g_twips_per_pixel_y = saved_y;
    }
    void move(int button, int shift, float x, float y) {
        globe_mouse_move(v, control, button, shift, x, y, [this] { ++marks; });
    }
    globe_view v;
    blank_control control{200, 100, COLOUR_BLACK, 1}; // one twip a pixel; no texture, so drawing leaves it as it is
    int marks = 0;
    int32_t saved_x = 0, saved_y = 0;
};

} // namespace

TEST_F(globe_pointer, left_drag_turns_ctrl_drag_zooms_and_only_a_centred_view_is_marked) {
    move(1, 2, 190, 80);
    EXPECT_EQ(v.globe_radius, 2000) << "90 pixels right with Ctrl doubles; the vertical part plays no role";
    EXPECT_EQ(marks, 1) << "the view is still centred after a zoom";
    // The zoom before this has to store both coordinates: the turn counts 10 pixels from x 190,
    // and a y still at 50 would change the pitch by 2 x 200 x 30 / 2000 = 6.
    move(1, 1, 200, 80);
    EXPECT_EQ(v.globe_heading, 45 - 2) << "Shift does not matter: 2 x 200 x 10 / 2000";
    EXPECT_EQ(marks, 1) << "no marker while turning";
    move(1, 2, 210, 80);
    EXPECT_EQ(marks, 1) << "a zoom away from the centre draws no marker";
    globe_mouse_up(v, control, [this] { ++marks; });
    EXPECT_EQ(marks, 1);
    v.globe_heading = v.centre_heading;
    globe_mouse_up(v, control, [this] { ++marks; });
    EXPECT_EQ(marks, 2) << "turned back exactly: the marker again on release";
}

TEST_F(globe_pointer, moves_without_the_left_button_or_during_a_move_change_nothing) {
    const globe_view before = v;
    move(2, 0, 150, 80);
    // Button 3 is ignored too, so the handler has to compare with 1 and not test a single bit.
    move(3, 0, 150, 80);
    v.move_busy = true;
    move(1, 0, 150, 80);
    EXPECT_EQ(v.globe_heading, before.globe_heading);
    EXPECT_EQ(v.globe_pitch, before.globe_pitch);
    EXPECT_EQ(v.globe_radius, before.globe_radius);
    EXPECT_EQ(v.mouse_last_x, 100);
    EXPECT_EQ(marks, 0);
}

TEST(globe_view, the_harbour_marker_is_red_at_the_centre) {
    picbuf b;
    // Odd sizes give an exact middle pixel, (100, 50). The checks bound the marker: red two pixels
    // out diagonally, background again five pixels to the left.
    b.create_blank(201, 101, COLOUR_BLACK);
    draw_town_marker(b, QStringLiteral("Rotterdam"));
    EXPECT_EQ(b.picture().pixelColor(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(b.picture().pixelColor(98, 48), QColor(255, 0, 0));
    EXPECT_EQ(b.picture().pixelColor(95, 50), QColor(0, 0, 0));
}

// The wizard's and the home port's description reads the population with its thousands grouped, as the harbour
// office does; a population given in words stays as it is.
TEST(globe_view, the_harbour_description_groups_the_population) {
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    load_language_texts(english, english);
    // The harbour list is global. EXPECT lets the test run on after a failed check, so the
    // restoring lines at the end are still reached.
    const auto saved = g_harbours;
    g_harbours.assign(2, HarbourRecord{});
    g_harbours[0].land = QStringLiteral("Chile");
    g_harbours[0].einwohner = QStringLiteral("530000");
    g_harbours[0].landwaehrung_name = QStringLiteral("Peso");
    g_harbours[1].einwohner = QStringLiteral("about half a million");
    EXPECT_EQ(harbour_description(0), QStringLiteral("Country: Chile\r\nPopulation: 530,000\r\nCurrency: Peso"));
    EXPECT_TRUE(harbour_description(1).contains(QStringLiteral("Population: about half a million")));
    g_harbours = saved;
    reset_text_table();
}
