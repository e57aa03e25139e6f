// The route search through the library's exports, bound by name as the game binds them.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "velrout_reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace api = velrout2_api;

namespace {

constexpr uint8_t LAND = 255;

struct route {
    std::vector<int32_t> xs = std::vector<int32_t>(VEL_ROUTE_CAPACITY, -7);
    std::vector<int32_t> ys = std::vector<int32_t>(VEL_ROUTE_CAPACITY, -7);
    int32_t count = -5;
    vel_bitmap copy = 0;
    ~route() { test_dib::release(copy); }
    std::vector<std::pair<int, int>> points() const {
        std::vector<std::pair<int, int>> p;
        for (int i = 0; i < count; ++i)
            p.emplace_back(xs[i], ys[i]);
        return p;
    }
};

void search(route& r, vel_bitmap mask, int x1, int y1, int x2, int y2) {
    r.copy = api::fnVelrout(mask, x1, y1, x2, y2, r.xs.data(), r.ys.data(), &r.count);
}

// The 720 x 360 mask the game uses, all land.
vel_bitmap land_mask() { return test_dib::make(720, 360, LAND, LAND, LAND); }
void water(vel_bitmap m, int x, int y) { test_dib::set(m, x, y, 0, 0, 0); }

} // namespace

TEST(velrout2, version_is_274) { EXPECT_EQ(api::fnVelVersion(), 274); }

TEST(velrout2, short_channel_route_takes_diagonals_first) {
    vel_bitmap mask = land_mask();
    for (int y = 100; y <= 103; ++y)
        for (int x = 2; x <= 8; ++x)
            water(mask, x, y);
    for (int y = 101; y <= 103; ++y)
        test_dib::set(mask, 5, y, LAND, LAND, LAND);
    route r;
    search(r, mask, 8, 100, 2, 103);
    const std::vector<std::pair<int, int>> expected{{2, 103}, {3, 102}, {4, 101}, {5, 100},
                                                    {6, 100}, {7, 100}, {8, 100}, {8, 100}};
    EXPECT_EQ(r.count, 8);
    EXPECT_EQ(r.points(), expected);
    // Route cells but the goal show white; the rest is recoloured (land with green 255 turns black).
    EXPECT_EQ(test_dib::pixel(r.copy, 3, 102)[0], 255);
    EXPECT_EQ(test_dib::pixel(r.copy, 2, 103)[0], 0);
    EXPECT_EQ(test_dib::pixel(r.copy, 50, 50)[1], 0);
    // The mask itself is untouched.
    EXPECT_EQ(test_dib::pixel(mask, 8, 100)[0], 0);
    test_dib::release(mask);
}

TEST(velrout2, three_entry_routes) {
    // Same cell: the goal moves to the neighbouring water; goal next to source: goal, source, source.
    struct { int x1, y1, x2, y2; std::vector<std::pair<int, int>> expected; } cases[] = {
        {100, 200, 100, 200, {{101, 200}, {100, 200}, {100, 200}}},
        {100, 200, 101, 200, {{101, 200}, {100, 200}, {100, 200}}},
        {100, 200, 100, 201, {{100, 201}, {100, 200}, {100, 200}}},
    };
    for (const auto& c : cases) {
        vel_bitmap mask = test_dib::make(720, 360, 0, 0, 0);
        route r;
        search(r, mask, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(r.count, 3);
        EXPECT_EQ(r.points(), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        test_dib::release(mask);
    }
}

TEST(velrout2, no_route_gives_count_zero_and_black_copy) {
    // Land in columns 0 and 360: the halves cannot meet, not even through the wrap at the edges.
    vel_bitmap mask = test_dib::make(720, 360, 0, 0, 0);
    for (int y = 0; y < 360; ++y) {
        test_dib::set(mask, 0, y, LAND, LAND, LAND);
        test_dib::set(mask, 360, y, LAND, LAND, LAND);
    }
    route r;
    search(r, mask, 100, 200, 600, 200);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.xs[0], -7) << "arrays are not written";
    bool all_black = true;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 720; ++x) {
            const uint8_t* p = test_dib::pixel(r.copy, x, y);
            all_black = all_black && p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
    EXPECT_TRUE(all_black);
    test_dib::release(mask);
}

TEST(velrout2, goal_above_the_swept_band_is_never_reached) {
    vel_bitmap mask = test_dib::make(720, 360, 0, 0, 0);
    route r;
    search(r, mask, 100, 40, 100, 25);
    EXPECT_EQ(r.count, 0);
    test_dib::release(mask);
}

TEST(velrout2, source_is_clamped_into_the_rows) {
    // A source at y = 5 is marked at y = 20: marking clears the second byte, which the recolouring
    // keeps, so the mark shows in a mask whose water has green in it. Row 20 lies outside the band.
    vel_bitmap mask = test_dib::make(720, 360, 0, 9, 0);
    route r;
    search(r, mask, 100, 5, 300, 200);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(test_dib::pixel(r.copy, 100, 20)[1], 0);
    EXPECT_EQ(test_dib::pixel(r.copy, 100, 5)[1], 9);
    EXPECT_EQ(test_dib::pixel(r.copy, 100, 21)[1], 9);
    test_dib::release(mask);
}

TEST(velrout2, eight_bit_mask_returns_unmarked_copy) {
    vel_info_header info{};
    info.biSize = 40;
    info.biWidth = 720;
    info.biHeight = 360;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biClrUsed = 256;
    const size_t image = 720 * 360;
    auto* block = static_cast<uint8_t*>(std::calloc(1, 40 + 1024 + image));
    std::memcpy(block, &info, sizeof info);
    block[40 + 1024 + 5] = 77;
    route r;
    r.count = 12;
    search(r, reinterpret_cast<vel_bitmap>(block), 1, 100, 10, 100);
    EXPECT_EQ(r.count, 12);
    ASSERT_NE(r.copy, 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(r.copy)[40 + 1024 + 5], 77);
    std::free(block);
}

TEST(velrout2, long_trace_is_capped_at_4001_entries) {
    // A serpentine channel far longer than 3999 moves.
    vel_bitmap mask = land_mask();
    int len = 0;
    for (int y = 40; y < 320 && len < 20000; y += 2) {
        for (int x = 10; x < 700; ++x)
            water(mask, x, y);
        const int link_x = ((y - 40) / 2) % 2 == 0 ? 699 : 10;
        if (y + 1 < 320)
            water(mask, link_x, y + 1);
        len += 690;
    }
    route r;
    search(r, mask, 10, 40, 10, 90);
    EXPECT_EQ(r.count, 4001);
    EXPECT_EQ(r.xs[4000], r.xs[3999]);
    EXPECT_EQ(r.ys[4000], r.ys[3999]);
    test_dib::release(mask);
}

TEST(velrout2, route_wraps_at_the_picture_edges_in_storage_order) {
    // Water only at the right edge of row 200 and the left edge of row 199: a route can step
    // from the last pixel of a row to the first pixel of the row above.
    vel_bitmap mask = land_mask();
    for (int x = 700; x < 720; ++x)
        water(mask, x, 200);
    for (int x = 0; x < 20; ++x)
        water(mask, x, 199);
    route r;
    search(r, mask, 705, 200, 10, 199);
    EXPECT_GT(r.count, 0);
    EXPECT_EQ(r.xs[r.count - 1], 705);
    test_dib::release(mask);
}

TEST(velrout2, small_masks_stay_inside_the_bitmap) {
    // Masks lower than the band and the clamps: no route, and no access outside (the sanitizer watches).
    for (int h : {1, 5, 20, 31, 45, 60}) {
        for (int w : {1, 4, 16}) {
            vel_bitmap mask = test_dib::make(w, h, 0, 0, 0);
            route r;
            search(r, mask, 0, 0, w - 1, h - 1);
            EXPECT_NE(r.copy, 0);
            EXPECT_LE(r.count, VEL_ROUTE_CAPACITY);
            test_dib::release(mask);
        }
    }
    EXPECT_EQ(api::fnVelrout(0, 0, 0, 1, 1, nullptr, nullptr, nullptr), 0);
}

namespace {

// Random masks with land blobs, stray barrier values and both end points in odd places.
vel_bitmap random_mask(std::mt19937& rng, int w, int h) {
    vel_bitmap m = test_dib::make(w, h, 0, 0, 0);
    std::uniform_int_distribution<int> coin(0, 99);
    const int density = 20 + int(rng() % 45);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = coin(rng);
            if (c < density)
                test_dib::set(m, x, y, LAND, uint8_t(rng() % 2 ? 255 : 0), 0);
            else if (c == 99 && rng() % 4 == 0)
                test_dib::set(m, x, y, uint8_t(1 + rng() % 254), 0, 0); // a barrier that acts as a mark
        }
    return m;
}

} // namespace

TEST(velrout2, wave_front_matches_the_literal_sweeps) {
    std::mt19937 rng(4711);
    const int sizes[][2] = {{720, 360}, {64, 360}, {100, 80}, {33, 52}, {720, 360}};
    for (int trial = 0; trial < 60; ++trial) {
        const int w = sizes[trial % 5][0], h = sizes[trial % 5][1];
        vel_bitmap mask = random_mask(rng, w, h);
        const int x1 = int(rng() % (w + 20)) - 10, y1 = int(rng() % (h + 20)) - 10;
        const int x2 = int(rng() % (w + 20)) - 10, y2 = int(rng() % (h + 20)) - 10;
        route fast, literal;
        search(fast, mask, x1, y1, x2, y2);
        literal.copy = velrout_reference(mask, x1, y1, x2, y2, literal.xs.data(), literal.ys.data(),
                                         &literal.count);
        ASSERT_EQ(fast.count, literal.count) << "trial " << trial;
        EXPECT_EQ(fast.xs, literal.xs) << "trial " << trial;
        EXPECT_EQ(fast.ys, literal.ys) << "trial " << trial;
        const size_t bytes = 40 + size_t(((w * 24 + 31) / 32) * 4) * size_t(h);
        const auto* a = reinterpret_cast<const uint8_t*>(fast.copy);
        const auto* b = reinterpret_cast<const uint8_t*>(literal.copy);
        size_t first_difference = bytes;
        for (size_t i = 0; i < bytes && first_difference == bytes; ++i)
            if (a[i] != b[i])
                first_difference = i;
        EXPECT_EQ(first_difference, bytes) << "trial " << trial << " (" << w << " x " << h << ")";
        test_dib::release(mask);
    }
}

// The returned copy: green 255 turns black, else red 255 white, else blue is cleared; every other byte stays.
// A mask without water finds no route, so besides the rule only the two marks (green 0) change the picture.
TEST(velrout2, copy_is_recoloured_pixel_by_pixel) {
    const uint8_t values[] = {0, 1, 7, 128, 253, 254, 255};
    const int w = 64, h = 90; // rows without padding: a padding byte would read as water
    vel_bitmap mask = test_dib::make(w, h);
    int k = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++k)
            test_dib::set(mask, x, y, 255, values[k % 7], values[(k / 7) % 7]);
    const int sx = 5, sy = 40, gx = 50, gy = 45;
    route r;
    search(r, mask, sx, sy, gx, gy);
    EXPECT_EQ(r.count, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* in = test_dib::pixel(mask, x, y);
            uint8_t g = in[1];
            if ((x == sx && y == sy) || (x == gx && y == gy))
                g = 0;
            const uint8_t red = in[2];
            const uint8_t* out = test_dib::pixel(r.copy, x, y);
            const uint8_t want[3] = {uint8_t(g != 255 && red == 255 ? 255 : 0),
                                     uint8_t(g == 255 ? 0 : (red == 255 ? 255 : g)), uint8_t(g == 255 ? 0 : red)};
            ASSERT_EQ(out[0], want[0]) << x << "," << y;
            ASSERT_EQ(out[1], want[1]) << x << "," << y;
            ASSERT_EQ(out[2], want[2]) << x << "," << y;
        }
    test_dib::release(mask);
}
