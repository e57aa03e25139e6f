// The line exports through the library: clipping, the digital line, the square pen, blends, refusals.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace api = velrout2_api;

namespace {

using pixel_set = std::set<std::pair<int, int>>;

// Draws lines on white bitmaps through the three line exports and compares the set of touched
// pixels with the expected one. painted() collects that set, solid_line() wraps a single opaque
// black draw around it, and row_span() builds the horizontal runs that many expectations consist
// of. Where the colour matters as well, with blending or copying from a source, single pixels are
// read back after the set is checked. The last test confirms that refused calls leave the bitmap
// white.
constexpr uint8_t WHITE = 255;

// Only byte 0 is looked at, so a line whose colour leaves that byte at 255 would go unnoticed.
// Black at alpha 128 still counts, as it leaves 126.
pixel_set painted(vel_bitmap dest) {
    pixel_set p;
    for (int32_t y = 0; y < test_dib::height(dest); ++y)
        for (int32_t x = 0; x < test_dib::width(dest); ++x)
            if (test_dib::pixel(dest, x, y)[0] != WHITE)
                p.insert({x, y});
    return p;
}

pixel_set solid_line(int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    vel_bitmap dest = test_dib::make(w, h, WHITE, WHITE, WHITE);
    // A failed expectation is recorded without leaving the function, so the bitmap is still
    // released.
    EXPECT_EQ(api::fnVelRadarSolidLine(dest, x0, y0, x1, y1, 255, 0, 0, 0), 0);
    pixel_set p = painted(dest);
    test_dib::release(dest);
    return p;
}

pixel_set row_span(int x0, int x1, int y) {
    pixel_set p;
    // Both ends are included, and x0 > x1 gives an empty set.
    for (int x = x0; x <= x1; ++x)
        p.insert({x, y});
    return p;
}

} // namespace

TEST(velrout2_line, digital_lines_and_clipping) {
    // The leading axis advances one pixel at a time and the other is rounded, with a half going on
    // in the direction of travel. From (0, 0) to (4, 1), x = 2 has y = 0.5 and takes 1; drawn from
    // (4, 1) back to (0, 0), the same column takes 0. Swapping the end points can therefore change
    // the pixels.
    struct {
        const char* what;
        int32_t x0, y0, x1, y1;
        // Expected pixels on a 100 x 20 bitmap. The line from (-1, 0) to (2, 1) enters at x = 0
        // with y = 1/3, which is cut to 0. The one from (-3, 2) to (2, -3) reaches x = 0 only at y
        // = -1 and so paints nothing.
        pixel_set expected;
    } cases[] = {
        {"a single point is never visible", 5, 5, 5, 5, {}},
        {"entering at the left edge", -10, 5, 10, 5, row_span(0, 10, 5)},
        {"leaving at the right edge", 90, 5, 130, 5, row_span(90, 99, 5)},
        {"x leads", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {"x leads, drawn from the other end", 4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {"x leads, forwards", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {"y leads", 0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"diagonal: y leads", 2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"vertical", 7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        {"clipped start cut to whole pixels", -1, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        {"through a corner", -5, -5, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"wholly outside", -5, -1, 50, -1, {}},
        {"passing the corner outside", -3, 2, 2, -3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(solid_line(100, 20, c.x0, c.y0, c.x1, c.y1), c.expected) << c.what;
}

TEST(velrout2_line, alpha_blends_below_255_and_writes_from_255_on) {
    vel_bitmap dest = test_dib::make(10, 10, WHITE, WHITE, WHITE);
    api::fnVelRadarSolidLine(dest, 0, 1, 9, 1, 128, 0, 0, 0);
    EXPECT_EQ(test_dib::pixel(dest, 4, 1)[0], 126); // 255 x 127 / 256
    // Alpha 300 overwrites just as 255 does. The colour arguments arrive in the order of bytes 2,
    // 1, 0, so the last one, 10, is read back from byte 0.
    api::fnVelRadarSolidLine(dest, 0, 2, 9, 2, 300, 30, 20, 10);
    const uint8_t* p = test_dib::pixel(dest, 4, 2);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 30);
    test_dib::release(dest);
}

TEST(velrout2_polyline, edges_with_offsets_and_a_square_pen) {
    vel_bitmap dest = test_dib::make(40, 30, WHITE, WHITE, WHITE);
    const std::vector<int32_t> points{0, 0, 10, 0, 10, 5};
    // The count is in points, not array entries: six numbers make three points. Offsets (5, 7)
    // move them to (5, 7), (15, 7) and (15, 12), and no edge closes the shape back to the start.
    EXPECT_EQ(api::fnVelPolyLine(dest, points.data(), 3, 5, 7, 1, 0, 255, 0, 0, 0), 0);
    pixel_set expected = row_span(5, 15, 7);
    for (int y = 7; y <= 12; ++y)
        expected.insert({15, y});
    EXPECT_EQ(painted(dest), expected);
    // The handle has to be released before dest is reused for the next bitmap.
    test_dib::release(dest);

    // Width 3 draws each edge nine times, shifted by -1, 0 and 1: with alpha every copy blends.
    dest = test_dib::make(40, 30, WHITE, WHITE, WHITE);
    const std::vector<int32_t> edge{10, 10, 20, 10};
    api::fnVelPolyLine(dest, edge.data(), 2, 0, 0, 3, 0, 128, 0, 0, 0);
    pixel_set band;
    // Shifting an edge over columns 10 to 20 by one pixel each way covers columns 9 to 21 and rows
    // 9 to 11.
    for (int y = 9; y <= 11; ++y)
        for (const auto& p : row_span(9, 21, y))
            band.insert(p);
    EXPECT_EQ(painted(dest), band);
    // Each copy blends over the last with the fraction cut: 255 x 127 / 256 = 126, then 126 x 127
    // / 256 = 62, then 62 x 127 / 256 = 30. Column 9 is reached only by the copy shifted left,
    // column 10 by two copies and column 15 by all three on its row.
    EXPECT_EQ(test_dib::pixel(dest, 9, 9)[0], 126) << "under one copy";
    EXPECT_EQ(test_dib::pixel(dest, 10, 9)[0], 62) << "under two copies";
    EXPECT_EQ(test_dib::pixel(dest, 15, 10)[0], 30) << "under three copies";
    test_dib::release(dest);
}

TEST(velrout2_polyline, pen_widths) {
    const std::vector<int32_t> edge{10, 10, 20, 10};
    struct {
        // An even width reaches one pixel further towards higher coordinates: 2 covers shifts 0 to
        // 1, and 4 covers -1 to 2, hence rows 9 to 12 and columns 9 to 22. A width of 0 or less
        // still draws a one-pixel line with thick 0, but nothing with thick 1, and the call
        // returns 0 either way.
        int32_t width, thick;
        int rows_from, rows_to; // rows the pen covers; rows_from > rows_to: nothing
        int columns_from, columns_to;
    } cases[] = {
        {1, 0, 10, 10, 10, 20}, {0, 0, 10, 10, 10, 20}, {-2, 0, 10, 10, 10, 20},
        {1, 1, 10, 10, 10, 20}, {2, 0, 10, 11, 10, 21}, {4, 1, 9, 12, 9, 22},
        {0, 1, 1, 0, 0, 0},     {-3, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        vel_bitmap dest = test_dib::make(40, 30, WHITE, WHITE, WHITE);
        EXPECT_EQ(api::fnVelPolyLine(dest, edge.data(), 2, 0, 0, c.width, c.thick, 255, 0, 0, 0), 0);
        pixel_set expected;
        for (int y = c.rows_from; y <= c.rows_to; ++y)
            for (const auto& p : row_span(c.columns_from, c.columns_to, y))
                expected.insert(p);
        EXPECT_EQ(painted(dest), expected) << "width " << c.width << " thick " << c.thick;
        test_dib::release(dest);
    }
}

TEST(velrout2_radar_line, pixels_come_from_the_source_at_the_same_place) {
    vel_bitmap source = test_dib::make(20, 10);
    // Byte 0 holds the column, so a copied pixel names the place it came from. Only row 4 is
    // coded, which is the row the lines run along.
    for (int32_t x = 0; x < 20; ++x)
        test_dib::set(source, x, 4, uint8_t(x), 50, 200);
    vel_bitmap dest = test_dib::make(20, 10, WHITE, WHITE, WHITE);
    EXPECT_EQ(api::fnVelRadarLine(dest, source, -3, 4, 8, 4, 255), 0);
    EXPECT_EQ(painted(dest), row_span(0, 8, 4));
    EXPECT_EQ(test_dib::pixel(dest, 0, 4)[0], 0);
    EXPECT_EQ(test_dib::pixel(dest, 7, 4)[0], 7);
    EXPECT_EQ(test_dib::pixel(dest, 7, 4)[2], 200);
    // Columns 10 to 12 lie past the first line's end at 8, so this blend starts from white: (255 x
    // 127 + 11 x 128) / 256 = 132.
    EXPECT_EQ(api::fnVelRadarLine(dest, source, 10, 4, 12, 4, 128), 0);
    EXPECT_EQ(test_dib::pixel(dest, 11, 4)[0], (WHITE * 127 + 11 * 128) / 256);
    EXPECT_EQ(test_dib::pixel(dest, 11, 4)[1], (WHITE * 127 + 50 * 128) / 256);
    test_dib::release(dest);

    // A source smaller than the destination is not read past its edge.
    vel_bitmap small = test_dib::make(5, 5, 0, 0, 0);
    dest = test_dib::make(20, 10, WHITE, WHITE, WHITE);
    // The line asks for columns 0 to 19, but the source has only 0 to 4. The rest is left white
    // and the call still succeeds.
    EXPECT_EQ(api::fnVelRadarLine(dest, small, 0, 2, 19, 2, 255), 0);
    EXPECT_EQ(painted(dest), row_span(0, 4, 2));
    test_dib::release(dest);
    test_dib::release(small);
    test_dib::release(source);
}

TEST(velrout2_line, refusals) {
    vel_bitmap dest = test_dib::make(10, 10, WHITE, WHITE, WHITE);
    vel_bitmap indexed = test_dib::make_indexed(10, 10);
    const std::vector<int32_t> points{0, 0, 9, 9};
    // An indexed destination gives -1 in all three line exports, whereas fnVelblit and fnVelray
    // return 0 for one.
    EXPECT_EQ(api::fnVelPolyLine(indexed, points.data(), 2, 0, 0, 1, 0, 255, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelPolyLine(dest, points.data(), 1, 0, 0, 1, 0, 255, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelPolyLine(0, points.data(), 2, 0, 0, 1, 0, 255, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelPolyLine(dest, nullptr, 2, 0, 0, 1, 0, 255, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelRadarSolidLine(indexed, 0, 0, 9, 9, 255, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelRadarSolidLine(0, 0, 0, 9, 9, 255, 0, 0, 0), -1);
    EXPECT_EQ(api::fnVelRadarLine(indexed, dest, 0, 0, 9, 9, 255), -1);
    EXPECT_EQ(api::fnVelRadarLine(0, dest, 0, 0, 9, 9, 255), -1);
    EXPECT_EQ(api::fnVelRadarLine(dest, 0, 0, 0, 9, 9, 255), -1);
    // The points (0, 0) and (9, 9) would draw a visible diagonal, so a white bitmap shows that the
    // refused calls stopped before painting.
    EXPECT_TRUE(painted(dest).empty());
    test_dib::release(dest);
    test_dib::release(indexed);
}
