// The play area on the screen: window mode and full screen.
#include "core/globals.h"
#include "screenkit/window_modes.h"

#include <gtest/gtest.h>

namespace {

class window_modes : public ::testing::Test {
protected:
    void SetUp() override { init_game_globals(); }
    void TearDown() override { init_game_globals(); }
};

} // namespace

TEST_F(window_modes, a_window_is_800_by_600_and_its_frame) {
    set_window_geometry(768, 30 * 15);
    EXPECT_EQ(g_form_width, 12000);
    EXPECT_EQ(g_form_height, 9450);
    EXPECT_EQ(g_area_offset_x, 0);
    EXPECT_EQ(g_area_offset_y, 0);
    const form_origin at = centred_form_origin(1024, 768);
    EXPECT_EQ(at.left, (15360 - 12000) / 2.0);
    EXPECT_EQ(at.top, (11520 - 9450) / 2.0);
}

TEST_F(window_modes, the_frame_counts_in_pixels_of_15_units_and_never_below_0) {
    set_window_geometry(768, 29 * 15 + 7); // 29.47 pixels
    EXPECT_EQ(g_form_height, (600 + 29) * 15);
    set_window_geometry(768, -45);
    EXPECT_EQ(g_form_height, 600 * 15);
    g_twips_per_pixel_x = g_twips_per_pixel_y = 12; // the frame still counts by 15
    set_window_geometry(768, 30 * 15);
    EXPECT_EQ(g_form_width, 800 * 12);
    EXPECT_EQ(g_form_height, 630 * 12);
}

TEST_F(window_modes, a_screen_600_pixels_tall_leaves_no_room_for_the_frame) {
    set_window_geometry(600, 30 * 15);
    EXPECT_EQ(g_form_height, 9000);
    set_window_geometry(601, 30 * 15);
    EXPECT_EQ(g_form_height, 9450);
}

TEST_F(window_modes, full_screen_centres_the_play_area) {
    const struct {
        int32_t width, height;
        int32_t offset_x, offset_y, form_width, form_height;
    } cases[] = {
        {1024, 768, 1680, 1260, 15360, 11520},
        {800, 600, 0, 0, 12000, 9000},
        {640, 480, 0, 0, 9600, 7200}, // smaller than the play area: its right and bottom fall off the screen
        {1920, 1080, 8400, 3600, 28800, 16200},
        {801, 601, 8, 8, 12015, 9015}, // 7.5 rounds to the even 8
    };
    for (const auto& c : cases) {
        set_fullscreen_geometry(c.width, c.height);
        EXPECT_EQ(g_area_offset_x, c.offset_x) << c.width;
        EXPECT_EQ(g_area_offset_y, c.offset_y) << c.height;
        EXPECT_EQ(g_form_width, c.form_width) << c.width;
        EXPECT_EQ(g_form_height, c.form_height) << c.height;
        const form_origin at = centred_form_origin(c.width, c.height);
        EXPECT_EQ(at.left, 0);
        EXPECT_EQ(at.top, 0);
    }
}

TEST_F(window_modes, full_screen_scales_the_play_area_to_fill_the_screen_with_its_aspect_kept) {
    const struct {
        int32_t width, height;
        double scale;
    } cases[] = {
        {1920, 1080, 1.8},   // as tall as the screen, bars at the sides
        {1280, 1024, 1.6},   // as wide as the screen, bars above and below
        {800, 600, 1},
        {1024, 768, 1.28},
        {2560, 1080, 1.8},
        {640, 480, 0.8},     // a smaller screen shrinks it to fit
        {0, 1080, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(play_area_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}
