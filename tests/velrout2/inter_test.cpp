// Outline intersection through the library's export.
#include "platform/velrout2_api.h"

#include <gtest/gtest.h>

#include <vector>

namespace api = velrout2_api;

namespace {

// Feeds pairs of outlines to fnVeInter and checks the result code, the rounded meeting point and
// the segment of B that was hit. An outline keeps its coordinates in two parallel vectors, so {{0,
// 10}, {0, 10}} runs from (0, 0) to (10, 10). The intersect helper passes both outlines on and
// gathers the outputs in a hit, whose fields start at a marker value so that a test can tell an
// output left alone from one set to 0.
struct outline {
    std::vector<int32_t> x, y;
};

// Must stay a value that no expected output uses; 0 would not do, since the point is set to 0 when
// nothing is hit.
constexpr int32_t UNTOUCHED = -99;

struct hit {
    int32_t result = UNTOUCHED, ix = UNTOUCHED, iy = UNTOUCHED, bx1 = UNTOUCHED, by1 = UNTOUCHED,
            bx2 = UNTOUCHED, by2 = UNTOUCHED, segment = UNTOUCHED;
};

hit intersect(const outline& a, const outline& b) {
    hit h;
    // The point counts come from x alone, so y must hold at least as many entries.
    h.result = api::fnVeInter(int32_t(a.x.size()), a.x.data(), a.y.data(), int32_t(b.x.size()),
                              b.x.data(), b.y.data(), &h.ix, &h.iy, &h.bx1, &h.by1, &h.bx2, &h.by2,
                              &h.segment);
    return h;
}

} // namespace

TEST(velrout2_inter, crossing_segments_give_the_point_and_the_hit_segment_of_b) {
    const hit h = intersect({{0, 10}, {0, 10}}, {{0, 10}, {10, 0}});
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(h.ix, 5);
    EXPECT_EQ(h.iy, 5);
    EXPECT_EQ(h.segment, 0);
    EXPECT_EQ(h.bx1, 0);
    EXPECT_EQ(h.by1, 10);
    EXPECT_EQ(h.bx2, 10);
    EXPECT_EQ(h.by2, 0);
}

TEST(velrout2_inter, results_and_rounded_points) {
    struct {
        const char* what;
        outline a, b;
        // Result 1 is a crossing, 2 two segments on one line, even when they lie apart, and 0 no
        // hit. For the nearest whole point, y = x meets y = 2 - 2x/3 at 1.2, which rounds to 1.
        int32_t result, ix, iy;
    } cases[] = {
        {"touching end points", {{0, 10}, {0, 0}}, {{10, 10}, {0, 10}}, 1, 10, 0},
        {"half rounds away from zero", {{0, 1}, {0, 1}}, {{0, 1}, {1, 0}}, 1, 1, 1},
        {"negative half rounds away from zero", {{0, -1}, {0, -1}}, {{0, -1}, {-1, 0}}, 1, -1, -1},
        {"nearest whole point", {{0, 3}, {0, 3}}, {{0, 3}, {2, 0}}, 1, 1, 1},
        {"overlapping on one line", {{0, 10}, {0, 0}}, {{5, 15}, {0, 0}}, 2, 0, 0},
        {"apart on one line", {{0, 1}, {0, 0}}, {{5, 6}, {0, 0}}, 2, 0, 0},
        {"parallel apart", {{0, 10}, {0, 0}}, {{0, 10}, {1, 1}}, 0, 0, 0},
        {"missing each other", {{0, 4}, {0, 4}}, {{6, 10}, {0, 10}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const hit h = intersect(c.a, c.b);
        EXPECT_EQ(h.result, c.result) << c.what;
        EXPECT_EQ(h.ix, c.ix) << c.what;
        EXPECT_EQ(h.iy, c.iy) << c.what;
        // Segments on one line still report segment 0 although their point stays (0, 0); only a
        // miss gives -1.
        EXPECT_EQ(h.segment, c.result == 0 ? -1 : 0) << c.what;
        if (c.result == 0) { // only segment and point are written without a hit
            EXPECT_EQ(h.bx1, UNTOUCHED) << c.what;
        }
    }
}

TEST(velrout2_inter, the_lowest_segment_of_a_then_of_b_wins) {
    // B's segments 0 and 2 are both crossed by A's segment 0: B's lower index wins, though the
    // other crossing comes first along A.
    const outline b{{15, 15, 5, 5}, {0, 10, 10, 0}};
    // B runs up x = 15, across y = 10 and down x = 5. A moves right along y = 5 and so meets
    // segment 2 at x = 5 before segment 0 at x = 15.
    hit h = intersect({{0, 20}, {5, 5}}, b);
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(h.segment, 0);
    EXPECT_EQ(h.ix, 15);
    // A's segment 0 meets only B's segment 2, A's segment 1 meets B's segment 0: A's order decides.
    h = intersect({{0, 8, 20}, {5, 5, 6}}, b);
    EXPECT_EQ(h.segment, 2);
    EXPECT_EQ(h.ix, 5);
    // Segment 2 starts at B's third point, (5, 10), so the end points follow B's own order.
    EXPECT_EQ(h.bx1, 5);
    EXPECT_EQ(h.by1, 10);
}

TEST(velrout2_inter, outlines_of_fewer_than_two_points_never_cross) {
    // The single point (5, 5) lies on B's line y = 5, yet without a second point there is no
    // segment to test.
    hit h = intersect({{5}, {5}}, {{0, 10}, {5, 5}});
    EXPECT_EQ(h.result, 0);
    EXPECT_EQ(h.segment, -1);
    EXPECT_EQ(h.ix, 0);
    EXPECT_EQ(h.iy, 0);
    EXPECT_EQ(h.bx1, UNTOUCHED);
    h = intersect({{0, 10}, {5, 5}}, {{5}, {0}});
    EXPECT_EQ(h.result, 0);
    EXPECT_EQ(h.segment, -1);
}
