// draw_globe headless: the target's picture against fnVelray's own rules and the literal per-pixel globe.
#include "screenkit/globe_drawing.h"

#include "bench/reference/dib_fixture.h"
#include "core/globals.h"
#include "platform/dib_image.h"
#include "screenkit/work_buffers.h"
#include "velrout_draw_reference.h"

#include "media_files.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace media_test;

namespace {

// A 360 x 180 texture whose texel at column c and stored row s (from the bottom) is (c mod 256, s, c / 256)
// as blue, green, red.
vel_bitmap coded_texture() {
    vel_bitmap t = test_dib::make(360, 180);
    for (int32_t s = 0; s < 180; ++s)
        for (int32_t c = 0; c < 360; ++c)
            test_dib::set(t, c, 179 - s, uint8_t(c % 256), uint8_t(s), uint8_t(c / 256));
    return t;
}

// The texel as a colour shaded to `shade` percent, as the globe shades it.
QColor texel(int32_t column, int32_t row, int32_t shade) {
    return QColor(shade * (column / 256) / 100, shade * row / 100, shade * (column % 256) / 100);
}

class globe_drawing : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        g_map_texture = coded_texture();
    }
    void TearDown() override {
        test_dib::release(g_map_texture);
        g_map_texture = 0;
    }
};

} // namespace

TEST_F(globe_drawing, renders_the_globe_for_the_centre_and_radius_at_the_targets_size) {
    test_control target(101, 101);
    draw_globe(target, 0, 0, 50);
    const QImage shown = target.buffer().picture();
    ASSERT_EQ(shown.size(), QSize(101, 101));

    // Row r from the top is the globe's dy = 50 - r; column x its dx = x - 50.
    auto at = [&](int dx, int dy) { return shown.pixelColor(50 + dx, 50 - dy); };
    EXPECT_EQ(at(0, 0), texel(180, 90, 100)) << "the centre shows longitude 0, latitude 0 unshaded";
    EXPECT_EQ(at(30, 20), texel(220, 114, 69));
    EXPECT_EQ(at(-30, -20), texel(139, 67, 69));
    EXPECT_EQ(at(49, 0), texel(258, 90, 19));
    EXPECT_EQ(at(30, 40), QColor(0, 0, 0)) << "dx^2 + dy^2 = R^2 lies outside the disc";
    EXPECT_EQ(at(-50, 50), QColor(0, 0, 0));

    // Every pixel as the literal rule draws it on the grey picture.
    vel_bitmap literal = test_dib::make(101, 101, 128, 128, 128);
    velray_reference(literal, g_map_texture, 0, 0, 50);
    EXPECT_EQ(shown, image_from_dib(literal));
    test_dib::release(literal);

    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone again";
    EXPECT_EQ(Picbuf_3derdetemp().shown_bitmap(), 0) << "the work buffer lets go of the freed copy";
}

TEST_F(globe_drawing, the_view_centre_and_radius_go_to_the_library_unchanged) {
    test_control target(200, 120);
    draw_globe(target, 1234, -456, 5000);
    vel_bitmap literal = test_dib::make(200, 120, 128, 128, 128);
    velray_reference(literal, g_map_texture, 1234, -456, 5000);
    EXPECT_EQ(target.buffer().picture(), image_from_dib(literal));
    test_dib::release(literal);
}

TEST_F(globe_drawing, a_target_of_200_pixels_square_gets_a_200_pixel_globe) {
    test_control target(200, 200);
    draw_globe(target, -1799, 899, 80);
    EXPECT_EQ(target.buffer().picture().size(), QSize(200, 200));
}

TEST_F(globe_drawing, without_the_world_texture_the_target_keeps_its_picture) {
    test_dib::release(g_map_texture);
    g_map_texture = 0;
    test_control target(200, 200);
    target.buffer().create_blank(30, 20, 0x123456);
    const QImage before = target.buffer().picture();
    draw_globe(target, 0, 0, 50);
    EXPECT_EQ(target.buffer().picture(), before);
}
