// Segment clipping and the integer digital line, shared by the three line exports.
#pragma once

#include "pixels.h"

#include <cstdint>

namespace velrout2 {

struct segment {
    int64_t x0, y0, x1, y1;
};

// Clips the segment to 0..width - 1 x 0..height - 1 (Liang and Barsky); false when nothing is left.
bool clip_line(segment& s, int32_t width, int32_t height);

// Plots every pixel of the clipped segment, both end points included. The axis with the larger
// doubled difference leads; a tie lets y lead.
template <typename Plot> void draw_digital_line(const segment& s, Plot plot) {
    const int64_t ax = 2 * (s.x1 > s.x0 ? s.x1 - s.x0 : s.x0 - s.x1);
    const int64_t ay = 2 * (s.y1 > s.y0 ? s.y1 - s.y0 : s.y0 - s.y1);
    const int32_t sx = s.x1 - s.x0 > 0 ? 1 : -1;
    const int32_t sy = s.y1 - s.y0 > 0 ? 1 : -1;
    auto x = int32_t(s.x0), y = int32_t(s.y0);
    auto run = [&](int32_t& lead, int64_t lead_end, int32_t lead_step, int64_t a_lead, int32_t& other,
                   int32_t other_step, int64_t a_other) {
        int64_t d = a_other - a_lead / 2;
        for (;;) {
            plot(x, y);
            if (lead == lead_end)
                return;
            if (d >= 0) {
                other += other_step;
                d -= a_lead;
            }
            lead += lead_step;
            d += a_other;
        }
    };
    if (ax > ay)
        run(x, s.x1, sx, ax, y, sy, ay);
    else
        run(y, s.y1, sy, ay, x, sx, ax);
}

// A segment clipped to the picture and drawn in one colour; alpha 255 or more writes the colour.
void draw_solid_segment(const dib_view& dest, segment s, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue);

} // namespace velrout2
