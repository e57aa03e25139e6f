// Rectangle blits through the library's exports: clipping, masks, sampling steps and refusals.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"

#include <gtest/gtest.h>

#include <vector>

namespace api = velrout2_api;

namespace {

constexpr int32_t SRC_W = 16, SRC_H = 12, DEST_W = 20, DEST_H = 20;
constexpr uint8_t BACKGROUND = 7;

// A source whose pixel (x, y) holds (x, y, 100): every copied pixel names its origin.
vel_bitmap coded_source(int32_t w = SRC_W, int32_t h = SRC_H) {
    vel_bitmap s = test_dib::make(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            test_dib::set(s, x, y, uint8_t(x), uint8_t(y), 100);
    return s;
}

struct blit_scene {
    vel_bitmap source = coded_source();
    vel_bitmap dest = test_dib::make(DEST_W, DEST_H, BACKGROUND, BACKGROUND, BACKGROUND);
    ~blit_scene() {
        test_dib::release(source);
        test_dib::release(dest);
    }
    // Which source pixel each destination pixel shows, or (-1, -1) for an untouched one.
    std::vector<std::pair<int, int>> origins() const {
        std::vector<std::pair<int, int>> o;
        for (int32_t y = 0; y < DEST_H; ++y)
            for (int32_t x = 0; x < DEST_W; ++x) {
                const uint8_t* p = test_dib::pixel(dest, x, y);
                o.emplace_back(p[2] == 100 ? std::pair<int, int>(p[0], p[1]) : std::pair<int, int>(-1, -1));
            }
        return o;
    }
};

// Origins expected from copying the destination rectangle (x, y, w, h) from source (sx, sy) at a step.
std::vector<std::pair<int, int>> expected_origins(int x0, int y0, int w, int h, int sx, int sy, int step = 1) {
    std::vector<std::pair<int, int>> o(DEST_W * DEST_H, {-1, -1});
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            o[(y0 + j) * DEST_W + x0 + i] = {sx + i * step, sy + j * step};
    return o;
}

// The origins of two records drawn one after the other.
std::vector<std::pair<int, int>> overlay(std::vector<std::pair<int, int>> first,
                                         const std::vector<std::pair<int, int>>& second) {
    for (size_t i = 0; i < first.size(); ++i)
        if (second[i].first >= 0)
            first[i] = second[i];
    return first;
}

} // namespace

TEST(velrout2_blit, rectangles_are_clipped_at_the_destination_and_the_source) {
    struct {
        const char* what;
        int32_t rect[6];  // xdest, ydest, dx, dy, xsrc, ysrc
        int32_t drawn[6]; // the rectangle that shows, as expected_origins takes it; dx 0 = nothing
    } cases[] = {
        {"inside", {3, 4, 5, 6, 1, 2}, {3, 4, 5, 6, 1, 2}},
        {"left edge: source columns xsrc + 5 to xsrc + 9", {-5, 1, 10, 3, 2, 0}, {0, 1, 5, 3, 7, 0}},
        {"top edge", {2, -3, 4, 6, 0, 1}, {2, 0, 4, 3, 0, 4}},
        {"cut at the right edge", {15, 0, 10, 2, 0, 0}, {15, 0, 5, 2, 0, 0}},
        {"cut at the bottom edge", {0, 17, 2, 9, 0, 0}, {0, 17, 2, 3, 0, 0}},
        {"starting at the right edge", {20, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"starting right of the edge", {25, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"wholly above", {0, -8, 4, 8, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"source past its right edge", {1, 1, 10, 2, 10, 0}, {1, 1, 6, 2, 10, 0}},
        {"source past its bottom edge", {1, 1, 2, 10, 0, 8}, {1, 1, 2, 4, 0, 8}},
        {"source left of its edge", {1, 1, 6, 2, -3, 0}, {4, 1, 3, 2, 0, 0}},
        {"source above its edge", {1, 1, 2, 6, 0, -4}, {1, 5, 2, 2, 0, 0}},
        {"source wholly outside", {1, 1, 4, 4, 16, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        blit_scene s;
        EXPECT_EQ(api::fnVelblit(s.dest, s.source, 0, c.rect, 1, 0), 0) << c.what;
        const int32_t* d = c.drawn;
        EXPECT_EQ(s.origins(), expected_origins(d[0], d[1], d[2], d[3], d[4], d[5])) << c.what;
    }
}

TEST(velrout2_blit, masks_blend_with_a_shift_by_eight_bits) {
    // Mask opacities 0, 128 and 255 in source columns 0, 1 and 2, over a white destination.
    vel_bitmap source = test_dib::make(3, 1, 200, 0, 255);
    vel_bitmap mask = test_dib::make(3, 1);
    test_dib::set(mask, 1, 0, 128, 0, 0);
    test_dib::set(mask, 2, 0, 255, 0, 0);
    vel_bitmap dest = test_dib::make(3, 1, 255, 255, 255);
    const int32_t rect[6] = {0, 0, 3, 1, 0, 0};
    EXPECT_EQ(api::fnVelblit(dest, source, mask, rect, 1, 1), 0);
    const uint8_t expected[3][3] = {
        {254, 254, 254},                                            // d x 255 / 256
        {(255 * 127 + 200 * 128) >> 8, 255 * 127 >> 8, 254},        // (d (255 - m) + s m) / 256
        {200 * 255 / 256, 0, 254},                                   // s x 255 / 256
    };
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(test_dib::pixel(dest, x, 0)[c], expected[x][c]) << "column " << x << " byte " << c;
    test_dib::release(source);
    test_dib::release(mask);
    test_dib::release(dest);
}

TEST(velrout2_blit, mask_flag_rules) {
    const int32_t rect[6] = {2, 2, 4, 3, 1, 1};
    const auto copied = expected_origins(2, 2, 4, 3, 1, 1);
    {
        blit_scene s; // a mask of another size copies without blending
        vel_bitmap small_mask = test_dib::make(4, 4);
        EXPECT_EQ(api::fnVelblit(s.dest, s.source, small_mask, rect, 1, 1), 0);
        EXPECT_EQ(s.origins(), copied);
        test_dib::release(small_mask);
    }
    {
        blit_scene s; // a flag other than 1 copies
        vel_bitmap mask = test_dib::make(SRC_W, SRC_H);
        EXPECT_EQ(api::fnVelblit(s.dest, s.source, mask, rect, 1, 2), 0);
        EXPECT_EQ(s.origins(), copied);
        test_dib::release(mask);
    }
    {
        blit_scene s; // without the flag the mask handle is never read
        EXPECT_EQ(api::fnVelblit(s.dest, s.source, vel_bitmap(1), rect, 1, 0), 0);
        EXPECT_EQ(s.origins(), copied);
    }
    {
        blit_scene s; // a mask asked for without a handle is refused
        const auto before = test_dib::snapshot(s.dest);
        EXPECT_EQ(api::fnVelblit(s.dest, s.source, 0, rect, 1, 1), -1);
        EXPECT_EQ(api::fnVelblitScale(s.dest, s.source, 0, rect, 1, 1, 2), -1);
        EXPECT_EQ(test_dib::snapshot(s.dest), before);
    }
}

TEST(velrout2_blit, refusals_and_a_destination_with_a_colour_table) {
    blit_scene s;
    const int32_t rect[6] = {0, 0, 4, 4, 0, 0};
    vel_bitmap indexed = test_dib::make_indexed(8, 8);
    const auto indexed_before = test_dib::snapshot(indexed);
    EXPECT_EQ(api::fnVelblit(indexed, s.source, 0, rect, 1, 0), 0);
    EXPECT_EQ(api::fnVelblitScale(indexed, s.source, 0, rect, 1, 0, 2), 0);
    EXPECT_EQ(test_dib::snapshot(indexed), indexed_before);
    const auto before = test_dib::snapshot(s.dest);
    EXPECT_EQ(api::fnVelblit(0, s.source, 0, rect, 1, 0), -1);
    EXPECT_EQ(api::fnVelblit(s.dest, 0, 0, rect, 1, 0), -1);
    EXPECT_EQ(api::fnVelblitScale(s.dest, 0, 0, rect, 1, 0, 2), -1);
    EXPECT_EQ(api::fnVelblit(s.dest, indexed, 0, rect, 1, 0), -1) << "an indexed source cannot be read as 24-bit";
    EXPECT_EQ(api::fnVelblit(s.dest, s.source, 0, nullptr, 1, 0), -1);
    EXPECT_EQ(api::fnVelblit(s.dest, s.source, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(test_dib::snapshot(s.dest), before);
    test_dib::release(indexed);
}

TEST(velrout2_blit, every_record_of_the_array_is_drawn) {
    blit_scene s;
    const int32_t rects[12] = {0, 0, 2, 2, 5, 5, 10, 10, 3, 1, 0, 0};
    EXPECT_EQ(api::fnVelblit(s.dest, s.source, 0, rects, 2, 0), 0);
    EXPECT_EQ(s.origins(), overlay(expected_origins(0, 0, 2, 2, 5, 5), expected_origins(10, 10, 3, 1, 0, 0)));
}

TEST(velrout2_blit_scale, steps_of_one_or_less_are_the_plain_blit) {
    const int32_t rect[6] = {-2, 3, 9, 5, 1, 2};
    for (int32_t step : {1, 0, -3}) {
        blit_scene plain, scaled;
        vel_bitmap mask = test_dib::make(SRC_W, SRC_H, 90, 0, 0);
        EXPECT_EQ(api::fnVelblit(plain.dest, plain.source, mask, rect, 1, 1), 0);
        EXPECT_EQ(api::fnVelblitScale(scaled.dest, scaled.source, mask, rect, 1, 1, step), 0);
        EXPECT_EQ(test_dib::snapshot(plain.dest), test_dib::snapshot(scaled.dest)) << "step " << step;
        test_dib::release(mask);
    }
}

TEST(velrout2_blit_scale, samples_every_nth_pixel_and_falls_back_to_step_one) {
    {
        blit_scene s;
        const int32_t rect[6] = {1, 2, 5, 4, 3, 1};
        EXPECT_EQ(api::fnVelblitScale(s.dest, s.source, 0, rect, 1, 0, 2), 0);
        EXPECT_EQ(s.origins(), expected_origins(1, 2, 5, 4, 3, 1, 2));
    }
    {
        // The first record would need source column 3 + 7 x 2 = 17: it and every later record are
        // drawn at step 1, though the second would fit at step 2.
        blit_scene s;
        const int32_t rects[12] = {0, 0, 7, 2, 3, 0, 0, 10, 3, 2, 0, 0};
        EXPECT_EQ(api::fnVelblitScale(s.dest, s.source, 0, rects, 2, 0, 2), 0);
        EXPECT_EQ(s.origins(), overlay(expected_origins(0, 0, 7, 2, 3, 0), expected_origins(0, 10, 3, 2, 0, 0)));
    }
    {
        // Clipping at the left edge moves the source by the clipped destination pixels, unscaled.
        blit_scene s;
        const int32_t rect[6] = {-2, 0, 4, 2, 4, 0};
        api::fnVelblitScale(s.dest, s.source, 0, rect, 1, 0, 2);
        EXPECT_EQ(s.origins(), expected_origins(0, 0, 2, 2, 6, 0, 2));
    }
}

TEST(velrout2_blit_scale, the_mask_is_read_at_the_sampled_source_pixel) {
    blit_scene s;
    vel_bitmap mask = test_dib::make(SRC_W, SRC_H);
    test_dib::set(mask, 4, 2, 255, 0, 0); // sampled by destination (1, 0) at step 2 from (2, 2)
    const int32_t rect[6] = {0, 0, 2, 1, 2, 2};
    api::fnVelblitScale(s.dest, s.source, mask, rect, 1, 1, 2);
    EXPECT_EQ(test_dib::pixel(s.dest, 0, 0)[0], BACKGROUND * 255 / 256);
    EXPECT_EQ(test_dib::pixel(s.dest, 1, 0)[0], 4 * 255 / 256);
    EXPECT_EQ(test_dib::pixel(s.dest, 1, 0)[2], 100 * 255 / 256);
    test_dib::release(mask);
}
