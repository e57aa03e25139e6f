// The sprite export: source rectangles turned and scaled about a centre, masked or tinted.
#include "sprite.h"

#include <algorithm>
#include <cmath>

namespace velrout2 {

namespace {

// Whole part of a box half extent; absurd scales saturate far beyond any picture, NaN gives none.
int64_t cut_extent(double v) {
    constexpr double LIMIT = 1e12;
    if (!(v > -LIMIT))
        return v != v ? 0 : -int64_t(LIMIT);
    if (v >= LIMIT)
        return int64_t(LIMIT);
    return int64_t(v);
}

// The source pixel under (u, v), inside the source rectangle and the source bitmap, or null. Both limits
// are folded into one range of u and one of v before any pixel is drawn: the whole part of u lies at or past
// -xsrc exactly when u does, and below source.width - xsrc exactly when u does.
struct sprite_source {
    const dib_view& source;
    const dib_view& mask;
    const blit_rect& r;
    double u_low, u_high, v_low, v_high;

    sprite_source(const dib_view& s, const dib_view& m, const blit_rect& rect, int64_t width, int64_t height)
        : source(s), mask(m), r(rect) {
        u_low = double(std::max<int64_t>(0, -int64_t(r.xsrc)));
        u_high = double(std::min<int64_t>(width, int64_t(s.width) - r.xsrc));
        v_low = double(std::max<int64_t>(0, -int64_t(r.ysrc)));
        v_high = double(std::min<int64_t>(height, int64_t(s.height) - r.ysrc));
    }

    bool pick(double u, double v, const uint8_t*& s, const uint8_t*& m) const {
        if (!(u >= u_low && u < u_high && v >= v_low && v < v_high))
            return false;
        const int32_t sx = int32_t(r.xsrc + int64_t(u));
        const int32_t sy = int32_t(r.ysrc + int64_t(v));
        s = pixel_at(source, sx, sy);
        m = pixel_at(mask, sx, sy);
        return true;
    }
};

template <typename Paint>
void draw_sprite(const dib_view& dest, const sprite_box& box, const sprite_source& src, Paint paint) {
    double u_row = box.u0, v_row = box.v0;
    for (int64_t j = 0; j < box.rows; ++j, u_row += box.du_row, v_row += box.dv_row) {
        const int64_t y = box.y0 + j;
        if (y < 0)
            continue;
        double u = u_row, v = v_row;
        int64_t i = 0;
        // Columns left of the picture still advance the position: the sum decides the edge pixels.
        for (; i < box.columns && box.x0 + i < 0; ++i) {
            u += box.du_column;
            v += box.dv_column;
        }
        if (i >= box.columns)
            continue;
        uint8_t* d = pixel_at(dest, int32_t(box.x0 + i), int32_t(y));
        // u and v move by constant steps, so the picked columns of a row are one run.
        bool entered = false;
        for (; i < box.columns; ++i, d += 3, u += box.du_column, v += box.dv_column) {
            const uint8_t* s;
            const uint8_t* m;
            if (src.pick(u, v, s, m)) {
                paint(d, s, m[0]);
                entered = true;
            } else if (entered) {
                break;
            }
        }
    }
}

// Colours of 0..255, as every caller passes them, keep the tint's sums non-negative and within 32 bits:
// the same bytes as tint_byte, without its signed 64-bit arithmetic.
bool byte_colour(int32_t c) { return c >= 0 && c <= 255; }

} // namespace

sprite_turn make_sprite_turn(double angle, double scale) {
    return {std::cos(angle), std::sin(angle), scale == 0 ? 1.0 : scale};
}

bool place_sprite(const blit_rect& r, const sprite_turn& t, int32_t dest_width, int32_t dest_height,
                  sprite_box& box) {
    const int64_t hw = r.dx / 2, hh = r.dy / 2;
    int64_t b = cut_extent((std::fabs(t.sin_t * double(hh)) + std::fabs(t.cos_t * double(hw))) / t.k);
    int64_t a = cut_extent((std::fabs(t.sin_t * double(hw)) + std::fabs(t.cos_t * double(hh))) / t.k);
    box.x0 = r.xdest - b;
    box.y0 = r.ydest - a;
    const double ex = double(box.x0 - r.xdest), ey = double(box.y0 - r.ydest);
    if (box.x0 + 2 * b >= dest_width)
        b = (dest_width - box.x0) / 2;
    if (box.y0 + 2 * a >= dest_height)
        a = (dest_height - box.y0) / 2;
    if (b <= 0 || a <= 0)
        return false;
    box.columns = 2 * b;
    box.rows = 2 * a;
    box.u0 = double(hw) + t.k * (ex * t.cos_t - ey * t.sin_t);
    box.v0 = double(hh) + t.k * (ex * t.sin_t + ey * t.cos_t);
    box.du_column = t.k * t.cos_t;
    box.dv_column = t.k * t.sin_t;
    box.du_row = -t.k * t.sin_t;
    box.dv_row = t.k * t.cos_t;
    box.width = r.dx;
    box.height = r.dy;
    return true;
}

} // namespace velrout2

using namespace velrout2;

extern "C" int32_t fnVelblitAll(vel_bitmap dest, vel_bitmap source, vel_bitmap mask,
                                const int32_t* sprites, int32_t count, double angle, double scale,
                                int32_t mode, int32_t red, int32_t green, int32_t blue) {
    const blit_bitmaps b = open_blit(dest, source, mask, sprites, count, true);
    if (!b.draw)
        return b.result;
    // Mask pixels are read at the source pixel's position: a smaller mask would be read outside.
    if (!b.mask.valid() || b.mask.width < b.source.width || b.mask.height < b.source.height)
        return REFUSED;
    if (mode != SPRITE_MASK_BLEND && mode != SPRITE_TINT)
        return 0;
    const sprite_turn turn = make_sprite_turn(angle, scale);
    for (int32_t k = 0; k < count; ++k) {
        const blit_rect r = read_blit_rect(sprites, k);
        sprite_box box;
        if (!place_sprite(r, turn, b.dest.width, b.dest.height, box))
            continue;
        const sprite_source src{b.source, b.mask, r, box.width, box.height};
        if (mode == SPRITE_MASK_BLEND)
            draw_sprite(b.dest, box, src, [](uint8_t* d, const uint8_t* s, uint8_t m) {
                d[0] = mask_blend(d[0], s[0], m);
                d[1] = mask_blend(d[1], s[1], m);
                d[2] = mask_blend(d[2], s[2], m);
            });
        else if (byte_colour(red) && byte_colour(green) && byte_colour(blue))
            draw_sprite(b.dest, box, src, [=](uint8_t* d, const uint8_t* s, uint8_t m) {
                const uint32_t sm = uint32_t(s[2]) * m, dm = 255u - m;
                d[0] = uint8_t(((sm * uint32_t(blue) >> 8) + d[0] * dm) >> 8);
                d[1] = uint8_t(((sm * uint32_t(green) >> 8) + d[1] * dm) >> 8);
                d[2] = uint8_t(((sm * uint32_t(red) >> 8) + d[2] * dm) >> 8);
            });
        else
            draw_sprite(b.dest, box, src, [=](uint8_t* d, const uint8_t* s, uint8_t m) {
                d[0] = tint_byte(d[0], s[2], m, blue);
                d[1] = tint_byte(d[1], s[2], m, green);
                d[2] = tint_byte(d[2], s[2], m, red);
            });
    }
    return 0;
}
