// The slide's frame geometry: strip pieces, the side view's centre and the water line on the sea row.
#include "screenkit/slide.h"

#include <gtest/gtest.h>

TEST(slide_geometry, the_strip_wraps_into_two_pieces_from_the_middle_on) {
    struct {
        int32_t x;
        int32_t count;
        slide_piece first, second;
    } cases[] = {
        {0, 1, {0, 0, 477}, {}},
        {476, 1, {0, 476, 477}, {}},
        {477, 1, {0, 477, 477}, {}},
        {700, 2, {0, 700, 254}, {254, 0, 223}},
        {953, 2, {0, 953, 1}, {1, 0, 476}},
    };
    for (const auto& c : cases) {
        const slide_pieces p = slide_strip_pieces(c.x);
        EXPECT_EQ(p.count, c.count) << "x " << c.x;
        EXPECT_EQ(p.piece[0].canvas_x, c.first.canvas_x) << "x " << c.x;
        EXPECT_EQ(p.piece[0].strip_x, c.first.strip_x) << "x " << c.x;
        EXPECT_EQ(p.piece[0].width, c.first.width) << "x " << c.x;
        if (p.count == 2) {
            EXPECT_EQ(p.piece[1].canvas_x, c.second.canvas_x) << "x " << c.x;
            EXPECT_EQ(p.piece[1].strip_x, c.second.strip_x) << "x " << c.x;
            EXPECT_EQ(p.piece[1].width, c.second.width) << "x " << c.x;
        }
        int32_t covered = 0;
        for (int32_t i = 0; i < p.count; ++i)
            covered += p.piece[std::size_t(i)].width;
        EXPECT_EQ(covered, SLIDE_CANVAS_WIDTH) << "x " << c.x;
    }
}

TEST(slide_geometry, side_views_are_centred_on_the_canvas_or_shifted_when_wider) {
    // 238.5 rounds to the even 238; a 577-pixel view is shifted by 100 to 138.5, which rounds to 138.
    EXPECT_EQ(slide_centre_x(300, 300 - 477), 238);
    EXPECT_EQ(slide_centre_x(476, 476 - 477), 238);
    EXPECT_EQ(slide_centre_x(477, 0), 238);
    EXPECT_EQ(slide_centre_x(577, 100), 138);
    EXPECT_EQ(slide_centre_x(578, 101), 138);
}

TEST(slide_geometry, the_water_line_for_the_load_lies_on_the_sea_row) {
    // waterline 100, waterempty 80, 120 rows high: empty the top edge is at row 13, fully laden at -7.
    EXPECT_EQ(slide_centre_y(120, 100, 80, 0.0) - 60, 13);
    EXPECT_EQ(slide_centre_y(120, 100, 80, 1.0) - 60, -7);
    EXPECT_EQ(slide_centre_y(120, 100, 80, 0.5) - 60, 3);
    // Half-way rows round halves to even: 93 - 85.5 + 10 = 17.5 gives 18, 93 - 86.5 + 10 = 16.5 gives 16.
    EXPECT_EQ(slide_centre_y(20, 86, 85, 0.5), 18);
    EXPECT_EQ(slide_centre_y(20, 88, 85, 0.5), 16);
    // An odd height puts the centre half a row down.
    EXPECT_EQ(slide_centre_y(21, 15, 18, 0.0), 86);

    // Without waterempty: (95 - waterline) - (0.5 - load) x (height - waterline) / 2 + height / 2.
    EXPECT_EQ(slide_centre_y(120, 100, 0, 0.0), 50);
    EXPECT_EQ(slide_centre_y(120, 100, 0, 0.5), 55);
    EXPECT_EQ(slide_centre_y(120, 100, 0, 1.0), 60);
    EXPECT_EQ(slide_centre_y(40, 30, 0, 0.25), 84); // 65 - 1.25 + 20 = 83.75
}

TEST(slide_geometry, speed_is_pixels_per_millisecond) {
    EXPECT_DOUBLE_EQ(scale_slide_speed(0), 0);
    EXPECT_DOUBLE_EQ(scale_slide_speed(1), 0.00056);
    EXPECT_DOUBLE_EQ(scale_slide_speed(250), 0.14);
}
