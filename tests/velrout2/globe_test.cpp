// The globe through the library's export: texel choice, shading, edges and refusals.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "velrout_draw_reference.h"

#include "globe.h"

#include <gtest/gtest.h>

#include <random>

namespace api = velrout2_api;

namespace {

// Draws globes with fnVelray and reads back which texel each pixel shows. The texture stores its
// own column and row in the colour bytes, so a drawn pixel can be compared with a hand-listed
// texel scaled by its shade. The globe fixture holds a texture and a destination and translates
// centre-based coordinates into bitmap ones. Beyond the listed pixels, random views are compared
// byte for byte with velray_reference, and the refusals are checked by snapshots taken before and
// after the calls.
constexpr int32_t TEX_W = 360, TEX_H = 180;

// A texture whose texel at column c and stored row s holds (c mod 256, s, c / 256).
vel_bitmap coded_texture(int32_t w = TEX_W, int32_t h = TEX_H) {
    vel_bitmap t = test_dib::make(w, h);
    // Stored rows count from the bottom, hence the flip: s = 0 lands at y = h - 1. A column above
    // 255 needs two bytes, so column 258 is kept as 2 in byte 0 and 1 in byte 2.
    for (int32_t s = 0; s < h; ++s)
        for (int32_t c = 0; c < w; ++c)
            test_dib::set(t, c, h - 1 - s, uint8_t(c % 256), uint8_t(s), uint8_t(c / 256));
    return t;
}

// Owns both bitmaps and releases them in the destructor; a copy would release the same handles
// twice, so pass it by reference. The fill of 9 tells an untouched pixel from one drawn black.
struct globe {
    vel_bitmap texture = coded_texture();
    vel_bitmap dest;
    explicit globe(int32_t w, int32_t h) : dest(test_dib::make(w, h, 9, 9, 9)) {}
    ~globe() {
        test_dib::release(texture);
        test_dib::release(dest);
    }
    // The pixel at (dx, dy) from the centre, dy counted upwards as the globe counts it.
    const uint8_t* at(int32_t dx, int32_t dy) const {
        // On a 101 x 101 bitmap the centre is (50, 50), and dy = 20 reads y = 100 - 70 = 30, above
        // the centre.
        const int32_t w = test_dib::width(dest), h = test_dib::height(dest);
        return test_dib::pixel(dest, w / 2 + dx, h - 1 - (h / 2 + dy));
    }
};

// The texel at column 0, row 0 is coded (0, 0, 0) too, so black alone does not prove that a pixel
// lies outside the disc.
bool is_black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

} // namespace

TEST(velrout2_globe, texels_and_shades_follow_the_lookup_rule) {
    // Texel column, stored row and shade for pixels of a 101 x 101 globe of radius 50.
    struct pixel_case {
        int32_t dx, dy, column, row, shade;
    };
    struct {
        // Angles are in tenths of a degree. The centre column 180 of the first view becomes 303 at
        // lon10 = 1234, as 123.4 degrees move it 123 whole columns on this 360-wide texture.
        // Latitude -200 degrees passes over a pole: the view shows latitude 20 on the opposite
        // meridian, hence column 300 and row 110.
        int32_t lon10, lat10;
        pixel_case pixels[6];
    } views[] = {
        {0, 0, {{0, 0, 180, 90, 100}, {30, 20, 220, 114, 69}, {-30, -20, 139, 67, 69},
                {49, 0, 258, 90, 19}, {0, -49, 180, 12, 19}, {35, 35, 258, 135, 14}}},
        {1234, -456, {{0, 0, 303, 45, 100}, {30, 20, 341, 78, 69}, {-30, -20, 231, 40, 69},
                      {49, 0, 25, 82, 19}, {0, -49, 123, 35, 19}, {35, 35, 352, 113, 14}}},
        {-1799, 899, {{0, 0, 0, 0, 100}, {30, 20, 124, 134, 69}, {-30, -20, 304, 134, 69},
                      {49, 0, 90, 102, 19}, {0, -49, 0, 102, 19}, {35, 35, 136, 99, 14}}},
        {3000, -2000, {{0, 0, 300, 110, 100}, {30, 20, 262, 83, 69}, {-30, -20, 349, 128, 69},
                       {49, 0, 220, 94, 19}, {0, -49, 120, 172, 19}, {35, 35, 238, 53, 14}}},
    };
    for (const auto& v : views) {
        globe g(101, 101);
        EXPECT_EQ(api::fnVelray(g.dest, g.texture, v.lon10, v.lat10, 50), 0);
        for (const pixel_case& p : v.pixels) {
            const uint8_t* out = g.at(p.dx, p.dy);
            // Splits the column as coded_texture stores it. The shade is a percentage with the
            // fraction cut: column 220 at shade 69 gives 15180 / 100 = 151.
            const int32_t texel[3] = {p.column % 256, p.row, p.column / 256};
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out[c], p.shade * texel[c] / 100)
                    << "view " << v.lon10 << "," << v.lat10 << " pixel " << p.dx << "," << p.dy << " byte " << c;
        }
        // 900 + 1600 = 2500 = 50 squared, so the rim itself is excluded. Black instead of the fill
        // value 9 shows that the surroundings are overwritten.
        EXPECT_TRUE(is_black(g.at(30, 40))) << "dx^2 + dy^2 = R^2 lies outside the disc";
        EXPECT_TRUE(is_black(g.at(-50, -50)));
    }
}

TEST(velrout2_globe, the_pole_in_view_shows_the_bottom_texture_row) {
    // At latitude 90 the centre's u is below pi / Ht: its row cuts to 0, which is not raised.
    globe g(11, 11);
    api::fnVelray(g.dest, g.texture, 0, 900, 5);
    EXPECT_EQ(g.at(0, 0)[1], 0);
    // Byte 1 would also be 0 on the black background; the column byte 180 shows that the centre
    // was really drawn.
    EXPECT_EQ(g.at(0, 0)[0], 180);
}

TEST(velrout2_globe, radius_is_clamped_to_1_and_3000) {
    globe g(9, 9);
    // Radius 0 is raised to 1, where only dx = dy = 0 satisfies dx^2 + dy^2 < 1, so one pixel is
    // lit.
    api::fnVelray(g.dest, g.texture, 0, 0, 0);
    int32_t lit = 0;
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x)
            lit += is_black(test_dib::pixel(g.dest, x, y)) ? 0 : 1;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(g.at(0, 0)[0], 180) << "a single unshaded texel at the centre";

    // The corners lie about 45 pixels from the centre, far inside either radius, so the disc fills
    // both bitmaps and a different scale would show as different texels.
    globe big(64, 64), clamped(64, 64);
    api::fnVelray(big.dest, big.texture, 250, 300, 3000);
    api::fnVelray(clamped.dest, clamped.texture, 250, 300, 5000);
    EXPECT_EQ(test_dib::snapshot(big.dest), test_dib::snapshot(clamped.dest));
}

TEST(velrout2_globe, other_formats_draw_nothing_and_null_handles_are_refused) {
    vel_bitmap texture = coded_texture();
    vel_bitmap indexed = test_dib::make_indexed(16, 16);
    vel_bitmap dest = test_dib::make(16, 16, 9, 9, 9);
    const auto before = test_dib::snapshot(indexed);
    EXPECT_EQ(api::fnVelray(indexed, texture, 0, 0, 8), 0);
    EXPECT_EQ(test_dib::snapshot(indexed), before);
    // An indexed texture would be read past its pixels as 24-bit.
    const auto dest_before = test_dib::snapshot(dest);
    // An indexed bitmap on either side yields 0 and a null handle yields -1. In both cases the
    // destination keeps its fill, without even the black background.
    EXPECT_EQ(api::fnVelray(dest, indexed, 0, 0, 8), 0);
    EXPECT_EQ(test_dib::snapshot(dest), dest_before);
    EXPECT_EQ(api::fnVelray(0, texture, 0, 0, 8), -1);
    EXPECT_EQ(api::fnVelray(dest, 0, 0, 0, 8), -1);
    EXPECT_EQ(test_dib::snapshot(dest), dest_before);
    test_dib::release(texture);
    test_dib::release(indexed);
    test_dib::release(dest);
}

TEST(velrout2_globe, mirrored_pixel_pairs_match_the_literal_per_pixel_rule) {
    // The fixed seed gives the same views on every run, so a failing trial can be repeated.
    std::mt19937 rng(1903);
    const int32_t sizes[][2] = {{101, 101}, {100, 61}, {37, 90}, {1, 1}, {2, 3}, {64, 64}};
    const int32_t radii[] = {1, 20, 45, 3000, -4};
    vel_bitmap odd_texture = coded_texture(123, 77);
    vel_bitmap texture = coded_texture();
    // Six sizes and five radii share no common factor, so 30 trials pair each size with each
    // radius once. Changing either array's length means changing the moduli and this count.
    for (int trial = 0; trial < 30; ++trial) {
        const int32_t w = sizes[trial % 6][0], h = sizes[trial % 6][1];
        // Longitude spans -720.0 to 719.9 degrees and latitude -360.0 to 359.9, so wrapping is
        // exercised both ways. The cast must come before the subtraction, or the unsigned value
        // would wrap instead of going negative.
        const int32_t lon = int32_t(rng() % 14400) - 7200, lat = int32_t(rng() % 7200) - 3600;
        const int32_t radius = radii[trial % 5];
        // Only the handle is copied here; the two textures are released once, after the loop.
        const vel_bitmap tex = trial % 2 ? texture : odd_texture;
        vel_bitmap fast = test_dib::make(w, h, 9, 9, 9), literal = test_dib::make(w, h, 9, 9, 9);
        api::fnVelray(fast, tex, lon, lat, radius);
        velray_reference(literal, tex, lon, lat, radius);
        EXPECT_EQ(test_dib::snapshot(fast), test_dib::snapshot(literal))
            << "trial " << trial << ": " << w << " x " << h << " view " << lon << "," << lat << " r " << radius;
        test_dib::release(fast);
        test_dib::release(literal);
    }
    // The tables are built on the first globe and kept.
    EXPECT_EQ(velrout2::globe_table_builds(), 1);
    test_dib::release(texture);
    test_dib::release(odd_texture);
}
