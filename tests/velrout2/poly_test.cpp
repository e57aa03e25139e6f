// The polygon fill through the library's export: covered rows and columns, patterns, blends, refusals.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace api = velrout2_api;

namespace {

constexpr uint8_t WHITE = 255;

// Owns both bitmaps and releases them in its destructor, so a scene is used in place and not
// copied. The destination starts white. Each pattern texel holds its column, its row and 77, so a
// painted pixel tells which texel it came from.
struct fill_scene {
    vel_bitmap dest;
    vel_bitmap pattern = test_dib::make(16, 16);
    explicit fill_scene(int32_t w = 40, int32_t h = 30) : dest(test_dib::make(w, h, WHITE, WHITE, WHITE)) {
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                test_dib::set(pattern, x, y, uint8_t(x), uint8_t(y), 77);
    }
    ~fill_scene() {
        test_dib::release(dest);
        test_dib::release(pattern);
    }
    // Fills with solid black, which painted() can tell from the white ground. The points are x, y
    // pairs, so the count passed on is half the vector's size.
    int32_t solid(const std::vector<int32_t>& points, int32_t alpha = 255, int32_t x_offset = 0,
                  int32_t y_offset = 0) {
        return api::fnVelPoly1(dest, pattern, points.data(), int32_t(points.size() / 2), x_offset, y_offset,
                               0, 0, 8, alpha, 1, 0, 0, 0);
    }
    // Judges by the first byte alone: a pixel painted with 255 there would pass for untouched. The
    // black fills and the pattern's columns of 0 to 15 stay clear of that.
    std::set<std::pair<int, int>> painted() const {
        std::set<std::pair<int, int>> p;
        for (int32_t y = 0; y < test_dib::height(dest); ++y)
            for (int32_t x = 0; x < test_dib::width(dest); ++x)
                if (test_dib::pixel(dest, x, y)[0] != WHITE)
                    p.insert({x, y});
        return p;
    }
};

// Both corners are included: (10, 11) to (20, 20) gives 11 columns by 10 rows, 110 pixels.
std::set<std::pair<int, int>> rect_pixels(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.insert({x, y});
    return p;
}

// The fifth point repeats the first because the fill does not close a shape itself;
// shapes_that_fill_nothing has the same square without it.
const std::vector<int32_t> SQUARE{10, 10, 20, 10, 20, 20, 10, 20, 10, 10};

} // namespace

TEST(velrout2_poly, the_square_covers_the_rows_after_its_top_and_both_side_columns) {
    fill_scene s;
    EXPECT_EQ(s.solid(SQUARE), 0);
    EXPECT_EQ(s.painted(), rect_pixels(10, 11, 20, 20));
    EXPECT_EQ(test_dib::pixel(s.dest, 15, 15)[0], 0);

    fill_scene shifted; // offsets are added to every point
    shifted.solid(SQUARE, 255, -5, 3);
    EXPECT_EQ(shifted.painted(), rect_pixels(5, 14, 15, 23));
}

TEST(velrout2_poly, shapes_that_fill_nothing) {
    struct {
        const char* what;
        std::vector<int32_t> points;
    } cases[] = {
        {"square without its repeated first point", {10, 10, 20, 10, 20, 20, 10, 20}},
        {"two points", {10, 10, 20, 20}},
        {"one point", {10, 10}},
        {"no point", {}},
        {"above the picture", {10, -20, 20, -20, 20, -1, 10, -1, 10, -20}},
        {"below the picture", {10, 30, 20, 30, 20, 40, 10, 40, 10, 30}},
        {"right of the picture", {40, 5, 50, 5, 50, 9, 40, 9, 40, 5}},
        {"left of the picture", {-9, 5, -1, 5, -1, 9, -9, 9, -9, 5}},
    };
    // Without the closing point the square lacks its left edge, so its rows cross only the right
    // one and have no second crossing to fill up to. The four shapes outside lie right against the
    // 40 x 30 picture, at row -1, row 30, column 40 and column -1, to catch clipping that is off
    // by one.
    for (const auto& c : cases) {
        fill_scene s;
        // For the empty list data() may be null, yet the answer must be 0 because the count is 0;
        // a null list with a count of 5 is refused.
        EXPECT_EQ(s.solid(c.points), 0) << c.what;
        EXPECT_TRUE(s.painted().empty()) << c.what;
    }
}

TEST(velrout2_poly, even_odd_rows_and_crossings_rounded_half_away_from_zero) {
    fill_scene s;
    // A U: rows 5 to 10 cross four edges and leave the notch between columns 4 and 8 open.
    s.solid({0, 0, 12, 0, 12, 10, 8, 10, 8, 4, 4, 4, 4, 10, 0, 10, 0, 0});
    // Row 4 still spans the full width: an edge counts from the row after its upper end, so the
    // notch's sides, which start at row 4, first cross row 5.
    std::set<std::pair<int, int>> expected = rect_pixels(0, 1, 12, 4);
    for (const auto& p : rect_pixels(0, 5, 4, 10))
        expected.insert(p);
    for (const auto& p : rect_pixels(8, 5, 12, 10))
        expected.insert(p);
    EXPECT_EQ(s.painted(), expected);

    // Slanted edges crossing row 1 at x = 2.5 and at x = -0.5: 3 and -1.
    fill_scene r;
    // The row 1 crossing at 2.5 becomes 3, and the offset of 20 makes it column 23.
    r.solid({0, 0, 5, 2, 0, 2, 0, 0}, 255, 20, 0);
    // Rounding -0.5 up to 0 would paint (0, 11), so this shape tells the two ways of rounding
    // apart.
    r.solid({-10, 0, -1, 0, 0, 2, -10, 2, -10, 0}, 255, 0, 10);
    expected = rect_pixels(20, 1, 23, 1);
    for (const auto& p : rect_pixels(20, 2, 25, 2))
        expected.insert(p);
    expected.insert({0, 12}); // row 11 ends at -1 and is skipped; row 12 ends at column 0
    EXPECT_EQ(r.painted(), expected);
}

TEST(velrout2_poly, pattern_tiles_from_the_leftmost_and_topmost_point) {
    fill_scene s;
    const std::vector<int32_t> points{3, 5, 30, 5, 30, 25, 3, 25, 3, 5};
    EXPECT_EQ(api::fnVelPoly1(s.dest, s.pattern, points.data(), 5, 0, 0, 4, 2, 8, 255, 0, 0, 0, 0), 0);
    for (int32_t y = 6; y <= 25; ++y)
        for (int32_t x = 3; x <= 30; ++x) {
            // The row phase counts from the topmost point at y = 5 although that row stays
            // unpainted, so the first painted row, 6, shows pattern row 2 + 1 = 3. Likewise x = 13
            // shows column 4 + (10 & 7) = 6.
            const uint8_t* p = test_dib::pixel(s.dest, x, y);
            ASSERT_EQ(p[0], 4 + ((x - 3) & 7)) << x << "," << y;
            ASSERT_EQ(p[1], 2 + ((y - 5) & 7)) << x << "," << y;
            ASSERT_EQ(p[2], 77);
        }
    EXPECT_EQ(s.painted(), rect_pixels(3, 6, 30, 25));
}

TEST(velrout2_poly, alpha_blends_colour_and_pattern) {
    fill_scene s;
    // alpha 128, black over white: 255 x 127 / 256 = 126.
    s.solid(SQUARE, 128);
    EXPECT_EQ(test_dib::pixel(s.dest, 15, 15)[0], 126);
    EXPECT_EQ(test_dib::pixel(s.dest, 15, 15)[2], 126);

    fill_scene colour; // colours arrive as red, green, blue and are stored blue, green, red
    api::fnVelPoly1(colour.dest, colour.pattern, SQUARE.data(), 5, 0, 0, 0, 0, 8, 255, 1, 1, 2, 3);
    const uint8_t* p = test_dib::pixel(colour.dest, 15, 15);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);

    fill_scene pattern;
    api::fnVelPoly1(pattern.dest, pattern.pattern, SQUARE.data(), 5, 0, 0, 0, 0, 8, 100, 0, 0, 0, 0);
    p = test_dib::pixel(pattern.dest, 12, 13); // texel (2, 3, 77)
    // The square starts at (10, 10), so pixel (12, 13) takes texel column 2 and row 3. The three
    // bytes come to 155, 155 and 184 after the division drops the fraction.
    EXPECT_EQ(p[0], (100 * 2 + 155 * 255) / 256);
    EXPECT_EQ(p[1], (100 * 3 + 155 * 255) / 256);
    EXPECT_EQ(p[2], (100 * 77 + 155 * 255) / 256);
}

TEST(velrout2_poly, pattern_squares_outside_the_pattern_draw_nothing) {
    struct {
        const char* what;
        int32_t solid, pattern_x, pattern_y, size;
    } cases[] = {
        {"solid fill, pattern narrower than x + P", 1, 9, 0, 8},
        {"solid fill, pattern lower than y + P", 1, 0, 9, 8},
        {"pattern fill beyond the right edge", 0, 12, 0, 8},
        {"pattern fill left of the pattern", 0, -1, 0, 8},
        {"pattern fill above the pattern", 0, 0, -4, 8},
        {"pattern fill of size 0", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        fill_scene s;
        // The pattern is 16 x 16, so a start of 9 with size 8 needs 17 columns or rows, one too
        // many, and this stops even a solid fill. Such calls answer 0, unlike the -1 of the
        // refusals.
        EXPECT_EQ(api::fnVelPoly1(s.dest, s.pattern, SQUARE.data(), 5, 0, 0, c.pattern_x, c.pattern_y, c.size,
                                  255, c.solid, 0, 0, 0),
                  0)
            << c.what;
        EXPECT_TRUE(s.painted().empty()) << c.what;
    }
}

TEST(velrout2_poly, refusals) {
    fill_scene s;
    vel_bitmap indexed = test_dib::make_indexed(40, 30);
    EXPECT_EQ(api::fnVelPoly1(indexed, s.pattern, SQUARE.data(), 5, 0, 0, 0, 0, 8, 255, 1, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelPoly1(0, s.pattern, SQUARE.data(), 5, 0, 0, 0, 0, 8, 255, 1, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelPoly1(s.dest, 0, SQUARE.data(), 5, 0, 0, 0, 0, 8, 255, 1, 0, 0, 0), -1)
        << "the pattern handle is needed even for a solid fill";
    EXPECT_EQ(api::fnVelPoly1(s.dest, s.pattern, nullptr, 5, 0, 0, 0, 0, 8, 255, 1, 0, 0, 0), -1);
    // Two of the refused calls were given this destination, so it must still be all white.
    EXPECT_TRUE(s.painted().empty());
    test_dib::release(indexed);
}

TEST(velrout2_poly, a_row_with_more_crossings_than_the_buffer_is_refused) {
    // A zigzag between rows 0 and 10: every edge crosses rows 1 to 10.
    auto zigzag = [](int32_t points) {
        std::vector<int32_t> p;
        for (int32_t k = 0; k < points; ++k) {
            // Keeps x within 0 to 29, the columns of the 30 pixel wide scenes below.
            p.push_back(k % 30);
            p.push_back(k % 2 ? 10 : 0);
        }
        return p;
    };
    fill_scene fits(30, 12), overflows(30, 12);
    // n points make n - 1 edges, each crossing rows 1 to 10 once: 16385 points give 16384
    // crossings in a row, which still fit, and one more point gives 16385, which do not.
    const std::vector<int32_t> most = zigzag(16385), too_many = zigzag(16386);
    EXPECT_EQ(fits.solid(most), 0);
    EXPECT_FALSE(fits.painted().empty());
    EXPECT_EQ(overflows.solid(too_many), -1);
    EXPECT_TRUE(overflows.painted().empty()) << "a refused fill draws nothing";
}
