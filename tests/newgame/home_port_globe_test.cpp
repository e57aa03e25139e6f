// The home-port globe's headings and zoom.
#include "newgame/home_port_globe.h"

#include "newgame_fixture.h"

using home_port_globe = newgame_test;

TEST_F(home_port_globe, a_harbour_turns_the_globe_to_its_position_close_up) {
    const int32_t h = add_harbour(QStringLiteral("Rotterdam"), 0, 0, 4.5, 51.9);
    globe_view v;
    turn_to_harbour(v, h);
    // Headings are whole tenths of a degree, and the pitch is the latitude with its sign turned:
    // 4.5 gives 45, 51.9 gives -519.
    EXPECT_EQ(v.globe_heading, 45);
    EXPECT_EQ(v.globe_pitch, -519);
    EXPECT_EQ(v.town_heading, 45);
    EXPECT_EQ(v.town_pitch, -519);
    EXPECT_EQ(v.globe_radius, 1000);
    EXPECT_TRUE(globe_at_town(v));
    // Both values end on a half: -0.25 gives -2.5 and 0.05 gives -0.5. Halves go to the even
    // neighbour, hence -2 and 0.
    const int32_t half = add_harbour(QStringLiteral("Half"), 0, 0, -0.25, 0.05);
    turn_to_harbour(v, half);
    EXPECT_EQ(v.globe_heading, -2) << "-2.5 goes to -2";
    EXPECT_EQ(v.globe_pitch, 0) << "-0.5 goes to 0";
}

TEST_F(home_port_globe, dragging_turns_by_the_same_factor_both_ways_and_drops_the_marker) {
    globe_view v;
    reset_globe(v);
    start_drag(v, 100, 100);
    // One pixel turns by 2 x 281 / radius tenths of a degree: 10 x 562 / 100 = 56.2, stored as
    // -56. At radius 1000 the same 10 pixels give 5.62.
    rotate_globe(v, 110, 100, 281);
    EXPECT_EQ(v.globe_heading, -56) << "10 pixels right at radius 100: 5.6 degrees";
    EXPECT_EQ(v.globe_pitch, 0);
    // The start of the drag follows the pointer, so the next call, with x still at 110, leaves the
    // heading alone.
    EXPECT_EQ(v.drag_x, 110);
    rotate_globe(v, 110, 95, 281);
    EXPECT_EQ(v.globe_pitch, -28) << "-28.1";
    v.globe_radius = 1000;
    rotate_globe(v, 120, 1095, 281);
    EXPECT_EQ(v.globe_heading, -62) << "-5.62";
    EXPECT_EQ(v.globe_pitch, 534) << "the pitch runs over the pole unbounded";

    const int32_t h = add_harbour(QStringLiteral("Rotterdam"), 0, 0, 4.5, 51.9);
    turn_to_harbour(v, h);
    start_drag(v, 50, 50);
    rotate_globe(v, 51, 50, 281);
    EXPECT_FALSE(globe_at_town(v)) << "no marker after a rotation";
    turn_to_harbour(v, h);
    start_drag(v, 50, 50);
    zoom_globe(v, 80, 50);
    EXPECT_TRUE(globe_at_town(v)) << "the marker comes back after a zoom";
}

TEST_F(home_port_globe, ctrl_dragging_zooms_within_50_and_3000) {
    globe_view v;
    reset_globe(v);
    start_drag(v, 0, 0);
    zoom_globe(v, 90, 0);
    EXPECT_EQ(v.globe_radius, 200) << "90 pixels right doubles";
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 100) << "90 pixels left halves";
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 100) << "no move, no change";
    // Moving left divides by the factor that moving right multiplies by: 100 / (1 + 270 / 90) =
    // 25, below the lower limit.
    zoom_globe(v, -270, 0);
    EXPECT_EQ(v.globe_radius, 50) << "25 raised to 50";
    v.globe_radius = 2000;
    // The last call left the pointer at -270, so x = 0 is a move to the right here.
    zoom_globe(v, 0, 0);
    EXPECT_EQ(v.globe_radius, 3000) << "5000 lowered to 3000";
    v.globe_radius = 101;
    zoom_globe(v, 90, 0);
    EXPECT_EQ(v.globe_radius, 202);
    v.globe_radius = 101;
    zoom_globe(v, 0, 0);
    // 101 / 2 = 50.5 is a half again and goes to the even 50, which is also the lower limit.
    EXPECT_EQ(v.globe_radius, 50) << "50.5 goes to 50";
}
