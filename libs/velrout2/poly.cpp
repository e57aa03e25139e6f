// The polygon fill export: even-odd scan lines, in a solid colour or a tiled pattern.
#include "pixels.h"

#include <algorithm>
#include <vector>

namespace velrout2 {

namespace {

// The crossing buffer of one row; a row with more crossings is refused.
constexpr std::size_t MAX_ROW_CROSSINGS = 16384;
constexpr int32_t OPAQUE = 255;

// One corner with the offsets added; y is kept doubled and odd (2y + 1), so that no scan row
// (2i) ever meets a corner and every edge covers the rows after its upper end up to its lower end.
struct corner {
    int64_t x;
    int64_t y2;
};

int64_t plain_y(int64_t y2) { return (y2 - 1) / 2; }

// n / d rounded to the nearest integer, halves away from zero; d is not 0.
int64_t round_half_away(__int128 n, __int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return n >= 0 ? int64_t((2 * n + d) / (2 * d)) : -int64_t((-2 * n + d) / (2 * d));
}

// Where edge a-b crosses row i, if it does (get_edge_crossing).
bool get_edge_crossing(const corner& a, const corner& b, int64_t i, int64_t& x) {
    if (a.y2 == b.y2)
        return false;
    const int64_t scan = 2 * i;
    if (scan <= std::min(a.y2, b.y2) || scan >= std::max(a.y2, b.y2))
        return false;
    const int64_t ya = plain_y(a.y2), yb = plain_y(b.y2);
    x = round_half_away(__int128(a.x) * (yb - ya) + __int128(b.x - a.x) * (i - ya), yb - ya);
    return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x);
}

// The sorted crossings of row i; false when they do not fit the buffer.
bool row_crossings(const std::vector<corner>& corners, int64_t i, std::vector<int64_t>& xs) {
    xs.clear();
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
        int64_t x;
        if (!get_edge_crossing(corners[k], corners[k + 1], i, x))
            continue;
        if (xs.size() == MAX_ROW_CROSSINGS)
            return false;
        xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    return true;
}

struct fill_style {
    const dib_view& pattern;
    int64_t pattern_x, pattern_y, tile_mask; // tile_mask = P - 1
    int64_t min_x, min_y;
    int32_t alpha;
    bool solid;
    uint8_t colour[3]; // blue, green, red
};

void paint_span(const dib_view& dest, const fill_style& f, int64_t i, int64_t l, int64_t r) {
    uint8_t* p = pixel_at(dest, int32_t(l), int32_t(i));
    const uint8_t* tile_row = nullptr;
    if (!f.solid)
        tile_row = pixel_at(f.pattern, 0, int32_t(f.pattern_y + ((i - f.min_y) & f.tile_mask)));
    for (int64_t x = l; x <= r; ++x, p += 3) {
        const uint8_t* c = f.solid ? f.colour : tile_row + 3 * (f.pattern_x + ((x - f.min_x) & f.tile_mask));
        // Only exactly 255 writes; the fill blends every other alpha.
        if (f.alpha == OPAQUE) {
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        } else {
            p[0] = alpha_blend(f.alpha, c[0], p[0]);
            p[1] = alpha_blend(f.alpha, c[1], p[1]);
            p[2] = alpha_blend(f.alpha, c[2], p[2]);
        }
    }
}

void fill_row(const dib_view& dest, const fill_style& f, int64_t i, const std::vector<int64_t>& xs) {
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        int64_t l = xs[k], r = xs[k + 1];
        if (l < 0)
            l = 0;
        if (r < 0)
            continue;
        if (r >= dest.width)
            r = dest.width - 1;
        if (l >= dest.width)
            continue;
        paint_span(dest, f, i, l, r);
    }
}

} // namespace

} // namespace velrout2

using namespace velrout2;

extern "C" int32_t fnVelPoly1(vel_bitmap dest, vel_bitmap pattern, const int32_t* points,
                              int32_t point_count, int32_t x_offset, int32_t y_offset, int32_t pattern_x,
                              int32_t pattern_y, int32_t pattern_size, int32_t alpha, int32_t solid,
                              int32_t red, int32_t green, int32_t blue) {
    if (dest == 0 || pattern == 0 || (points == nullptr && point_count > 0))
        return REFUSED;
    if (count_dib_colors(reinterpret_cast<const void*>(dest)) != 0)
        return REFUSED;
    const dib_view d = view_as_24(dest);
    // A solid fill only reads the pattern's size; a pattern fill reads its pixels as 24-bit.
    const dib_view pat = solid != 0 ? view_dib(pattern) : view_as_24(pattern);
    if (!d.valid() || !pat.valid())
        return REFUSED;
    if (point_count <= 0)
        return 0;

    std::vector<corner> corners(static_cast<std::size_t>(point_count));
    int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_y = INT64_MIN;
    for (int32_t k = 0; k < point_count; ++k) {
        const int64_t x = int64_t(points[2 * k]) + x_offset;
        const int64_t y = int64_t(points[2 * k + 1]) + y_offset;
        corners[std::size_t(k)] = {x, 2 * y + 1};
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
    }
    const int64_t size = pattern_size;
    if (max_y < 0 || min_y >= d.height || pat.height < int64_t(pattern_y) + size ||
        pat.width < int64_t(pattern_x) + size)
        return 0;
    // A tile reaching left of or above the pattern, or of no size, would be read outside it.
    if (solid == 0 && (pattern_x < 0 || pattern_y < 0 || size <= 0))
        return 0;

    const int64_t first_row = std::max<int64_t>(min_y, 0);
    const int64_t last_row = std::min<int64_t>(max_y, d.height - 1);
    std::vector<int64_t> xs;
    xs.reserve(std::min<std::size_t>(corners.size(), MAX_ROW_CROSSINGS));
    // Only a polygon with more edges than the buffer holds can overflow it; such a call is
    // checked whole before anything is drawn.
    if (corners.size() - 1 > MAX_ROW_CROSSINGS)
        for (int64_t i = first_row; i <= last_row; ++i)
            if (!row_crossings(corners, i, xs))
                return REFUSED;

    const fill_style style{pat,   pattern_x, pattern_y, size - 1,  min_x, min_y, alpha, solid != 0,
                           {uint8_t(blue), uint8_t(green), uint8_t(red)}};
    for (int64_t i = first_row; i <= last_row; ++i) {
        row_crossings(corners, i, xs);
        if (xs.size() >= 2)
            fill_row(d, style, i, xs);
    }
    return 0;
}
