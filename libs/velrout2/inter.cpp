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

// The integer line-segment test of Graphics Gems II, in single precision. The point is the
// crossing with half the denominator added away from zero, so that cutting it rounds it.
int32_t intersect_segments(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, float& x, float& y) {
    const float a1 = y2 - y1;
    const float b1 = x1 - x2;
    const float c1 = x2 * y1 - x1 * y2;
    const float r3 = a1 * x3 + b1 * y3 + c1;
    const float r4 = a1 * x4 + b1 * y4 + c1;
    if (r3 != 0 && r4 != 0 && same_signs(r3, r4))
        return DONT_INTERSECT;

    const float a2 = y4 - y3;
    const float b2 = x3 - x4;
    const float c2 = x4 * y3 - x3 * y4;
    const float r1 = a2 * x1 + b2 * y1 + c2;
    const float r2 = a2 * x2 + b2 * y2 + c2;
    if (r1 != 0 && r2 != 0 && same_signs(r1, r2))
        return DONT_INTERSECT;

    const float denom = a1 * b2 - a2 * b1;
    if (denom == 0)
        return COLLINEAR;
    const float offset = std::fabs(denom) / 2;
    float num = b1 * c2 - b2 * c1;
    x = (num < 0 ? num - offset : num + offset) / denom;
    num = a2 * c1 - a1 * c2;
    y = (num < 0 ? num - offset : num + offset) / denom;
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
