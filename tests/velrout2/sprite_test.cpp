// The sprite blit through the library's export: placement, turning, scaling, modes and refusals.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "velrout_draw_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace api = velrout2_api;

namespace {

// The sizes keep 10 * x and 10 * y within a byte (at most 150 and 110), so no two source pixels
// share a colour and a drawn pixel tells where it came from.
constexpr int32_t SRC_W = 16, SRC_H = 12, DEST_W = 40, DEST_H = 40;
constexpr uint8_t BACKGROUND = 60;
constexpr uint8_t OPAQUE_MASK = 255;

using origin_map = std::map<std::pair<int, int>, std::pair<int, int>>; // destination -> source pixel

// Owns the three bitmaps of a drawing and releases them when it goes out of scope. Each compared
// drawing gets a new scene, so pixels left by an earlier case cannot satisfy or spoil the next
// one.
struct sprite_scene {
    vel_bitmap source = test_dib::make(SRC_W, SRC_H);
    // The mask weight sits in the first byte of a mask pixel; the other two bytes stay 0.
    vel_bitmap mask = test_dib::make(SRC_W, SRC_H, OPAQUE_MASK, 0, 0);
    vel_bitmap dest = test_dib::make(DEST_W, DEST_H, BACKGROUND, BACKGROUND, BACKGROUND);
    sprite_scene() {
        for (int32_t y = 0; y < SRC_H; ++y)
            for (int32_t x = 0; x < SRC_W; ++x)
                test_dib::set(source, x, y, uint8_t(10 * x), uint8_t(10 * y), 200);
    }
    ~sprite_scene() {
        test_dib::release(source);
        test_dib::release(mask);
        test_dib::release(dest);
    }
    // Draws one rectangle with the scene's own bitmaps. The six numbers are the centre in the
    // destination, the width and height, and the left column and top row in the source.
    int32_t draw(const int32_t* rect, double angle, double scale, int32_t mode = 0) {
        return api::fnVelblitAll(dest, source, mask, rect, 1, angle, scale, mode, 0, 0, 0);
    }
    // Every destination pixel: the opaque mask blend of its source pixel, or the background.
    void expect_origins(const origin_map& drawn, const char* what) const {
        for (int32_t y = 0; y < DEST_H; ++y)
            for (int32_t x = 0; x < DEST_W; ++x) {
                const uint8_t* p = test_dib::pixel(dest, x, y);
                const auto it = drawn.find({x, y});
                uint8_t want[3] = {BACKGROUND, BACKGROUND, BACKGROUND};
                // Even the full mask loses a little: a byte s becomes s * 255 >> 8, so the red of
                // 200 arrives as 199. The background's red is 60, so an undrawn pixel cannot pass
                // for a drawn one.
                if (it != drawn.end()) {
                    const uint8_t* s = test_dib::pixel(source, it->second.first, it->second.second);
                    for (int c = 0; c < 3; ++c)
                        want[c] = uint8_t((BACKGROUND * 0 + s[c] * OPAQUE_MASK) >> 8);
                }
                // The first wrong pixel ends this check, which avoids up to 1600 messages for one
                // bad drawing; the calling test itself goes on.
                ASSERT_TRUE(p[0] == want[0] && p[1] == want[1] && p[2] == want[2])
                    << what << ": pixel " << x << "," << y;
            }
    }
};

// Maps a w by h destination block to source pixels that lie step apart. For example block(18, 19,
// 4, 2, 2, 4, 2) pairs destination columns 18 to 21 with source columns 2, 4, 6 and 8, and rows 19
// and 20 with source rows 4 and 6.
origin_map block(int x0, int y0, int w, int h, int sx, int sy, int step = 1) {
    origin_map m;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            m[{x0 + i, y0 + j}] = {sx + i * step, sy + j * step};
    return m;
}

} // namespace

TEST(velrout2_sprite, unturned_sprites_are_centred_and_scaled) {
    const int32_t rect[6] = {20, 20, 8, 6, 2, 3};
    // At scale 1 the box starts at 20 - 8 / 2 = 16 and 20 - 6 / 2 = 17. A larger scale shrinks the
    // sprite: at 2 the 8 columns become 4, while the 6 rows leave just two, taken from source rows
    // 4 and 6 rather than from row 3 on.
    struct {
        const char* what;
        double scale;
        origin_map drawn;
    } cases[] = {
        {"scale 1: columns xdest - 4 to xdest + 3", 1.0, block(16, 17, 8, 6, 2, 3)},
        {"scale 0 counts as 1", 0.0, block(16, 17, 8, 6, 2, 3)},
        {"scale 2: half size", 2.0, block(18, 19, 4, 2, 2, 4, 2)},
    };
    for (const auto& c : cases) {
        sprite_scene s;
        EXPECT_EQ(s.draw(rect, 0.0, c.scale), 0) << c.what;
        s.expect_origins(c.drawn, c.what);
    }
}

TEST(velrout2_sprite, turned_edges_follow_the_running_source_position) {
    // A 4 x 2 sprite turned a quarter and half a radian: the summed steps decide its edge pixels.
    const int32_t rect[6] = {20, 20, 4, 2, 3, 5};
    // The maps are keyed by destination pixel, so one source pixel may appear twice: at 0.5
    // radians source pixel 5,6 is drawn at both 20,20 and 21,20. In the quarter turn the sprite
    // becomes one column, whose last pixel comes from source row 6 and the others from row 5.
    struct {
        double angle;
        origin_map drawn;
    } cases[] = {
        {std::numbers::pi / 2, {{{20, 19}, {6, 5}}, {{20, 20}, {5, 5}}, {{20, 21}, {4, 6}}}},
        {0.5, {{{18, 20}, {3, 5}}, {{19, 20}, {4, 5}}, {{20, 19}, {5, 5}}, {{20, 20}, {5, 6}},
               {{21, 19}, {6, 5}}, {{21, 20}, {5, 6}}}},
    };
    for (const auto& c : cases) {
        sprite_scene s;
        s.draw(rect, c.angle, 1.0);
        s.expect_origins(c.drawn, "turned");
    }
}

TEST(velrout2_sprite, the_box_is_clipped_at_the_edges_and_the_source) {
    {
        // At the right edge the box keeps whole pairs of columns: 33 to 38, not column 39.
        sprite_scene s;
        // The unclipped box would be columns 37 - 4 = 33 to 40. Seven of them fit before the edge
        // at 39, and six are drawn.
        const int32_t rect[6] = {37, 20, 8, 6, 2, 3};
        s.draw(rect, 0.0, 1.0);
        s.expect_origins(block(33, 17, 6, 6, 2, 3), "right edge");
    }
    {
        // Off the top-left corner: the columns and rows from 0 on are drawn.
        sprite_scene s;
        // The box would start at column 1 - 4 = -3 and row 2 - 3 = -1. The source start moves by
        // the same amounts, from 2,3 to 5,4, so the visible part is cut and not shifted.
        const int32_t rect[6] = {1, 2, 8, 6, 2, 3};
        s.draw(rect, 0.0, 1.0);
        s.expect_origins(block(0, 0, 5, 5, 5, 4), "top-left corner");
    }
    {
        // A source rectangle reaching past the source's right edge is cut there.
        sprite_scene s;
        // Source columns 12 to 19 are asked for and 12 to 15 exist. The box still starts at 10 - 4
        // = 6: it is placed by the full width of 8 and not centred again on the four columns left.
        const int32_t rect[6] = {10, 10, 8, 6, 12, 0};
        s.draw(rect, 0.0, 1.0);
        s.expect_origins(block(6, 7, 4, 6, 12, 0), "source edge");
    }
}

TEST(velrout2_sprite, tint_mode_uses_the_source_red_as_intensity) {
    sprite_scene s;
    // Blue and green are 9 so that a tint taking its intensity from them instead of the red of 200
    // would give other bytes.
    vel_bitmap source = test_dib::make(2, 2, 9, 9, 200);
    vel_bitmap mask = test_dib::make(2, 2, 255, 0, 0);
    test_dib::set(mask, 1, 1, 100, 0, 0);
    const int32_t rect[6] = {10, 10, 2, 2, 0, 0};
    // The colour is passed as red, green, blue, while the pixel bytes checked below lie in the
    // order blue, green, red.
    EXPECT_EQ(api::fnVelblitAll(s.dest, source, mask, rect, 1, 0.0, 1.0, 1, 30, 20, 10), 0);
    // ((s m C) / 256 + d (255 - m)) / 256 per byte, C = blue 10, green 20, red 30.
    auto tint = [](int m, int c) { return ((200 * m * c) / 256 + BACKGROUND * (255 - m)) / 256; };
    // The 2 x 2 sprite covers pixels 9 and 10 both ways. Under the full mask the bytes are 7, 15
    // and 23; blue, for example, is 200 * 255 * 10 / 256 = 1992, then 1992 / 256 = 7.
    const uint8_t* full = test_dib::pixel(s.dest, 9, 9);
    const uint8_t* part = test_dib::pixel(s.dest, 10, 10);
    EXPECT_EQ(full[0], tint(255, 10));
    EXPECT_EQ(full[1], tint(255, 20));
    EXPECT_EQ(full[2], tint(255, 30));
    // With mask 100 the background shows through: blue is (200000 / 256 + 60 * 155) / 256 = (781 +
    // 9300) / 256 = 39, and red is 45.
    EXPECT_EQ(part[0], tint(100, 10));
    EXPECT_EQ(part[2], tint(100, 30));
    test_dib::release(source);
    test_dib::release(mask);
}

TEST(velrout2_sprite, refusals_and_calls_that_draw_nothing) {
    sprite_scene s;
    const int32_t rect[6] = {20, 20, 8, 6, 2, 3};
    // Taken ahead of the calls and compared once after them, so a write to the scene's destination
    // by one of them shows up whatever it returned.
    const auto before = test_dib::snapshot(s.dest);
    // One column narrower than the source, which is enough for the mask to be refused.
    vel_bitmap small_mask = test_dib::make(SRC_W - 1, SRC_H);
    vel_bitmap indexed = test_dib::make_indexed(8, 8);
    EXPECT_EQ(s.draw(rect, 0.3, 1.0, 2), 0) << "mode 2 draws nothing";
    EXPECT_EQ(api::fnVelblitAll(s.dest, s.source, 0, rect, 1, 0.3, 1.0, 0, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelblitAll(s.dest, s.source, small_mask, rect, 1, 0.3, 1.0, 0, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelblitAll(0, s.source, s.mask, rect, 1, 0.3, 1.0, 0, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelblitAll(s.dest, 0, s.mask, rect, 1, 0.3, 1.0, 0, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelblitAll(s.dest, s.source, s.mask, nullptr, 1, 0.3, 1.0, 0, 0, 0, 0), -1);
    // A bad number is not an error like a missing bitmap: a NaN angle and a negative scale return
    // 0 and draw nothing. A scale of 0, in contrast, is drawn as 1.
    EXPECT_EQ(api::fnVelblitAll(s.dest, s.source, s.mask, rect, 1, std::nan(""), 1.0, 0, 0, 0, 0), 0);
    EXPECT_EQ(api::fnVelblitAll(s.dest, s.source, s.mask, rect, 1, 0.3, -1.0, 0, 0, 0, 0), 0);
    EXPECT_EQ(test_dib::snapshot(s.dest), before);
    EXPECT_EQ(api::fnVelblitAll(indexed, s.source, s.mask, rect, 1, 0.3, 1.0, 0, 0, 0, 0), 0);
    test_dib::release(small_mask);
    test_dib::release(indexed);
}

TEST(velrout2_sprite, matches_the_literal_per_pixel_rule) {
    // The fixed seed repeats the same trials on each run, so a trial number in a failure message
    // can be looked up again.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> angle(-7.0, 7.0), scale(0.4, 3.0);
    for (int trial = 0; trial < 80; ++trial) {
        // Two equal scenes, one drawn by the library and one by the reference, must end with the
        // same destination bytes.
        sprite_scene fast, literal;
        for (auto* s : {&fast, &literal})
            for (int32_t y = 0; y < SRC_H; ++y)
                for (int32_t x = 0; x < SRC_W; ++x)
                    test_dib::set(s->mask, x, y, uint8_t((x * 37 + y * 11) % 256), 0, 0);
        const int32_t w = 1 + int32_t(rng() % SRC_W), h = 1 + int32_t(rng() % SRC_H);
        // Centres run from -10 to 49 around a destination of 0 to 39, and source starts go down to
        // -2, so clipping is met on all sides. The cast comes before the subtraction because the
        // generator's numbers are unsigned and would wrap below 0.
        const int32_t rect[6] = {int32_t(rng() % 60) - 10, int32_t(rng() % 60) - 10, w, h,
                                 int32_t(rng() % 8) - 2,   int32_t(rng() % 6) - 2};
        // Each seventh trial uses exactly 1.0, which the random range would hardly ever give. As 7
        // is odd and the mode alternates, these trials meet both modes.
        const double t = angle(rng), k = trial % 7 == 0 ? 1.0 : scale(rng);
        const int32_t mode = int32_t(trial % 2);
        EXPECT_EQ(api::fnVelblitAll(fast.dest, fast.source, fast.mask, rect, 1, t, k, mode, 250, 128, 3), 0);
        velblitall_reference(literal.dest, literal.source, literal.mask, rect, 1, t, k, mode, 250, 128, 3);
        EXPECT_EQ(test_dib::snapshot(fast.dest), test_dib::snapshot(literal.dest)) << "trial " << trial;
    }
}

// Colours of 0..255 take a 32-bit path through the tint; any other value keeps the 64-bit rule. Both give the
// literal rule's bytes.
TEST(velrout2_sprite, tint_colours_in_and_out_of_the_byte_range_match_the_literal_rule) {
    // The first row holds both ends of the byte range, the last one the values just past them. The
    // largest product shows why width matters: 255 * 255 * 255 fits 32 bits, but 255 * 255 * 70000
    // is over 4.5 billion.
    const int32_t colours[][3] = {{0, 255, 77}, {255, 255, 255}, {-40, 300, 70000}, {-1, 256, 1 << 20}};
    int trial = 0;
    for (const auto& c : colours)
        for (const double t : {0.0, 0.7, 2.9}) {
            sprite_scene fast, literal;
            for (auto* s : {&fast, &literal})
                for (int32_t y = 0; y < SRC_H; ++y)
                    for (int32_t x = 0; x < SRC_W; ++x) {
                        test_dib::set(s->mask, x, y, uint8_t((x * 53 + y * 29) % 256), 0, 0);
                        test_dib::set(s->source, x, y, 0, 0, uint8_t((x * 91 + y * 7) % 256));
                    }
            // The whole source at scale 0.8 grows to about 20 x 15 around the middle of the
            // destination, so it stays inside at any angle and the edges play no part.
            const int32_t rect[6] = {20, 20, SRC_W, SRC_H, 0, 0};
            EXPECT_EQ(api::fnVelblitAll(fast.dest, fast.source, fast.mask, rect, 1, t, 0.8, 1, c[0], c[1], c[2]), 0);
            velblitall_reference(literal.dest, literal.source, literal.mask, rect, 1, t, 0.8, 1, c[0], c[1], c[2]);
            EXPECT_EQ(test_dib::snapshot(fast.dest), test_dib::snapshot(literal.dest)) << "trial " << trial++;
        }
}
