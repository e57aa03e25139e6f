// The rectangle blit exports: one-to-one copies and copies that sample every n-th source pixel.
#include "blit.h"

#include <cstring>

namespace velrout2 {

namespace {

constexpr int32_t MASK_BLEND = 1;

// Cuts the rectangle at the destination's edges; false when nothing of it is left.
bool clip_to_destination(blit_rect& r, int32_t width, int32_t height) {
    if (r.xdest < 0) {
        r.dx += r.xdest;
        r.xsrc -= r.xdest;
        r.xdest = 0;
    }
    if (r.ydest < 0) {
        r.dy += r.ydest;
        r.ysrc -= r.ydest;
        r.ydest = 0;
    }
    if (r.xdest + r.dx >= width)
        r.dx = width - r.xdest;
    if (r.ydest + r.dy >= height)
        r.dy = height - r.ydest;
    return r.dx > 0 && r.dy > 0;
}

// Cuts one axis so that every sample start + i x step lies in 0..size - 1; the destination moves
// with the samples dropped at the start.
void clip_axis_to_source(int64_t& dest, int64_t& extent, int64_t& start, int64_t step, int64_t size) {
    if (start < 0) {
        const int64_t skipped = (-start + step - 1) / step;
        dest += skipped;
        extent -= skipped;
        start += skipped * step;
    }
    const int64_t fitting = start < size ? (size - 1 - start) / step + 1 : 0;
    if (extent > fitting)
        extent = fitting;
}

// A source rectangle reaching outside the source is cut to it rather than read outside it.
bool clip_to_source(blit_rect& r, const dib_view& source, int64_t step) {
    clip_axis_to_source(r.xdest, r.dx, r.xsrc, step, source.width);
    clip_axis_to_source(r.ydest, r.dy, r.ysrc, step, source.height);
    return r.dx > 0 && r.dy > 0;
}

// The map's texture layer goes through here on every game hour: whole rows at step 1, and at larger
// steps each pixel as one 4-byte move whose spare byte the next pixel overwrites (the last pixel alone
// is moved bytewise, so nothing past the row is touched).
void copy_row(uint8_t* d, const uint8_t* s, int64_t count, int64_t step) {
    if (step == 1) {
        std::memmove(d, s, std::size_t(3 * count));
        return;
    }
    const std::ptrdiff_t src_step = 3 * std::ptrdiff_t(step);
    for (int64_t i = 0; i + 1 < count; ++i, d += 3, s += src_step)
        std::memmove(d, s, 4);
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

void copy_rect(const blit_bitmaps& b, const blit_rect& r, int64_t step, bool blend) {
    const std::ptrdiff_t src_step = 3 * std::ptrdiff_t(step);
    for (int64_t j = 0; j < r.dy; ++j) {
        const auto sy = int32_t(r.ysrc + j * step);
        uint8_t* d = pixel_at(b.dest, int32_t(r.xdest), int32_t(r.ydest + j));
        const uint8_t* s = pixel_at(b.source, int32_t(r.xsrc), sy);
        if (!blend) {
            copy_row(d, s, r.dx, step);
            continue;
        }
        const uint8_t* m = pixel_at(b.mask, int32_t(r.xsrc), sy);
        for (int64_t i = 0; i < r.dx; ++i, d += 3, s += src_step, m += src_step) {
            d[0] = mask_blend(d[0], s[0], m[0]);
            d[1] = mask_blend(d[1], s[1], m[0]);
            d[2] = mask_blend(d[2], s[2], m[0]);
        }
    }
}

// Both exports; a step of 1 is the plain blit.
int32_t blit_rects(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                   int32_t count, int32_t mask_flag, int32_t step) {
    const bool masked = mask_flag == MASK_BLEND;
    const blit_bitmaps b = open_blit(dest, source, mask, rects, count, masked);
    if (!b.draw)
        return b.result;
    // Only a mask of the source's size blends; with any other the rectangles are copied.
    const bool blend = masked && b.mask.valid() && b.mask.width == b.source.width &&
                       b.mask.height == b.source.height;
    int64_t n = step;
    for (int32_t k = 0; k < count; ++k) {
        blit_rect r = read_blit_rect(rects, k);
        if (!clip_to_destination(r, b.dest.width, b.dest.height))
            continue;
        // Sampling that would run past the source falls back to step 1, for this record and the rest.
        if (n > 1 && (r.dx * n + r.xsrc > b.source.width || r.dy * n + r.ysrc > b.source.height))
            n = 1;
        if (!clip_to_source(r, b.source, n))
            continue;
        copy_rect(b, r, n, blend);
    }
    return 0;
}

} // namespace

blit_bitmaps open_blit(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                       int32_t count, bool mask_required) {
    blit_bitmaps b;
    b.result = REFUSED;
    if (dest == 0 || source == 0 || (mask_required && mask == 0) || (rects == nullptr && count > 0))
        return b;
    if (count_dib_colors(reinterpret_cast<const void*>(dest)) != 0) {
        b.result = 0;
        return b;
    }
    b.dest = view_as_24(dest);
    b.source = view_as_24(source);
    // Without the mask flag the mask handle is not looked at: it may be anything.
    if (mask_required)
        b.mask = view_as_24(mask);
    if (!b.dest.valid() || !b.source.valid())
        return b;
    b.result = 0;
    b.draw = true;
    return b;
}

} // namespace velrout2

using namespace velrout2;

extern "C" {

int32_t fnVelblit(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                  int32_t count, int32_t mask_flag) {
    return blit_rects(dest, source, mask, rects, count, mask_flag, 1);
}

int32_t fnVelblitScale(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                       int32_t count, int32_t mask_flag, int32_t step) {
    return blit_rects(dest, source, mask, rects, count, mask_flag, step <= 1 ? 1 : step);
}

} // extern "C"
