// The outline intersection export: the first crossing of two polylines.
#include "velrout2.h"

#include <cmath>
#include <cstdint>

namespace {

enum segment_result : int32_t { DONT_INTERSECT = 0, DO_INTERSECT = 1, COLLINEAR = 2 };

constexpr int32_t NO_SEGMENT = -1;

bool same_signs(float a, float b) { return (a > 0) == (b > 0); }

// Whole part of a crossing coordinate. Crossings of int32 points stay near the int32 range;
// only rounding at its very ends can leave it, and those saturate instead of overflowing.
int32_t whole_part(float v) {
    if (!(v > -2147483648.0f))
        return INT32_MIN;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    return int32_t(v);
}

// The line a x + b y + c = 0 through two points, and the side of it a point lies on.
struct line_equation {
    float a, b, c;
    float side(float x, float y) const { return a * x + b * y + c; }
};

line_equation line_through(float x1, float y1, float x2, float y2) {
    return {y2 - y1, x1 - x2, x2 * y1 - x1 * y2};
}

bool same_side(const line_equation& line, float xa, float ya, float xb, float yb) {
    const float ra = line.side(xa, ya), rb = line.side(xb, yb);
    return ra != 0 && rb != 0 && same_signs(ra, rb);
}

// Half the denominator added away from zero, so that cutting the quotient rounds it.
float rounding_quotient(float num, float denom) {
    const float offset = std::fabs(denom) / 2;
    return (num < 0 ? num - offset : num + offset) / denom;
}

// The integer line-segment test of Graphics Gems II, in single precision.
int32_t intersect_segments(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, float& x, float& y) {
    const line_equation first = line_through(x1, y1, x2, y2);
    if (same_side(first, x3, y3, x4, y4))
        return DONT_INTERSECT;
    const line_equation second = line_through(x3, y3, x4, y4);
    if (same_side(second, x1, y1, x2, y2))
        return DONT_INTERSECT;
    const float denom = first.a * second.b - second.a * first.b;
    if (denom == 0)
        return COLLINEAR;
    x = rounding_quotient(first.b * second.c - second.b * first.c, denom);
    y = rounding_quotient(second.a * first.c - first.a * second.c, denom);
    return DO_INTERSECT;
}

} // namespace

extern "C" int32_t fnVeInter(int32_t count_a, const int32_t* xa, const int32_t* ya, int32_t count_b,
                             const int32_t* xb, const int32_t* yb, int32_t* ix, int32_t* iy,
                             int32_t* bx1, int32_t* by1, int32_t* bx2, int32_t* by2,
                             int32_t* segment) {
    *segment = NO_SEGMENT;
    *ix = 0;
    *iy = 0;
    if (count_a < 2)
        return DONT_INTERSECT;
    for (int32_t i = 0; i + 1 < count_a; ++i)
        for (int32_t j = 0; j + 1 < count_b; ++j) {
            float x = 0, y = 0;
            const int32_t hit =
                intersect_segments(float(xa[i]), float(ya[i]), float(xa[i + 1]), float(ya[i + 1]),
                                   float(xb[j]), float(yb[j]), float(xb[j + 1]), float(yb[j + 1]), x, y);
            if (hit == DONT_INTERSECT)
                continue;
            *segment = j;
            *ix = whole_part(x);
            *iy = whole_part(y);
            *bx1 = xb[j];
            *by1 = yb[j];
            *bx2 = xb[j + 1];
            *by2 = yb[j + 1];
            return hit;
        }
    return DONT_INTERSECT;
}
