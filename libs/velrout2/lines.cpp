// The line exports: polylines with a square pen, solid radar lines and lines copied from a second picture.
#include "lines.h"

namespace velrout2 {

namespace {

constexpr int32_t OPAQUE = 255;
constexpr int32_t MIN_POLYLINE_POINTS = 2;

// One boundary test of the parametric clip: narrows [t_enter, t_leave] or finds the segment outside.
bool clip_param(double denom, double num, double& t_enter, double& t_leave) {
    if (denom > 0) {
        const double t = num / denom;
        if (t > t_leave)
            return false;
        if (t > t_enter)
            t_enter = t;
    } else if (denom < 0) {
        const double t = num / denom;
        if (t < t_enter)
            return false;
        if (t < t_leave)
            t_leave = t;
    } else if (num > 0) {
        return false;
    }
    return true;
}

int64_t cut_coordinate(double v) { return int64_t(v); }

bool inside(const segment& s, int32_t width, int32_t height) {
    auto in = [](int64_t v, int32_t size) { return v >= 0 && v < size; };
    return in(s.x0, width) && in(s.x1, width) && in(s.y0, height) && in(s.y1, height);
}

bool is_plain_destination(vel_bitmap dest, dib_view& view) {
    if (dest == 0 || count_dib_colors(reinterpret_cast<const void*>(dest)) != 0)
        return false;
    view = view_as_24(dest);
    return view.valid();
}

} // namespace

bool clip_line(segment& s, int32_t width, int32_t height) {
    const double x0 = double(s.x0), y0 = double(s.y0);
    const double dx = double(s.x1) - x0, dy = double(s.y1) - y0;
    if (dx == 0 && dy == 0)
        return false;
    double t_enter = 0, t_leave = 1;
    if (!clip_param(dx, -x0, t_enter, t_leave) || !clip_param(-dx, x0 - (width - 1), t_enter, t_leave) ||
        !clip_param(dy, -y0, t_enter, t_leave) || !clip_param(-dy, y0 - (height - 1), t_enter, t_leave))
        return false;
    if (t_leave < 1) {
        s.x1 = cut_coordinate(x0 + t_leave * dx);
        s.y1 = cut_coordinate(y0 + t_leave * dy);
    }
    if (t_enter > 0) {
        s.x0 = cut_coordinate(x0 + t_enter * dx);
        s.y0 = cut_coordinate(y0 + t_enter * dy);
    }
    return inside(s, width, height);
}

void draw_solid_segment(const dib_view& dest, segment s, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue) {
    if (!clip_line(s, dest.width, dest.height))
        return;
    if (alpha >= OPAQUE) {
        draw_digital_line(s, [&](int32_t x, int32_t y) {
            uint8_t* p = pixel_at(dest, x, y);
            p[0] = uint8_t(blue);
            p[1] = uint8_t(green);
            p[2] = uint8_t(red);
        });
        return;
    }
    draw_digital_line(s, [&](int32_t x, int32_t y) {
        uint8_t* p = pixel_at(dest, x, y);
        p[0] = alpha_blend(alpha, blue, p[0]);
        p[1] = alpha_blend(alpha, green, p[1]);
        p[2] = alpha_blend(alpha, red, p[2]);
    });
}

} // namespace velrout2

using namespace velrout2;

extern "C" {

int32_t fnVelPolyLine(vel_bitmap dest, const int32_t* points, int32_t point_count, int32_t x_offset,
                      int32_t y_offset, int32_t width, int32_t thick, int32_t alpha, int32_t red,
                      int32_t green, int32_t blue) {
    dib_view d;
    if (!is_plain_destination(dest, d) || point_count < MIN_POLYLINE_POINTS || points == nullptr)
        return REFUSED;
    // A square pen of width x width pixels; width 1 without the flag is the plain line.
    const bool pen = width > 1 || thick != 0;
    const int64_t first_shift = pen ? 1 - (int64_t(width) + 1) / 2 : 0;
    const int64_t last_shift = pen ? width / 2 : 0;
    for (int32_t k = 0; k + 1 < point_count; ++k) {
        const segment edge{int64_t(points[2 * k]) + x_offset, int64_t(points[2 * k + 1]) + y_offset,
                           int64_t(points[2 * k + 2]) + x_offset, int64_t(points[2 * k + 3]) + y_offset};
        for (int64_t i = first_shift; i <= last_shift; ++i)
            for (int64_t j = first_shift; j <= last_shift; ++j)
                draw_solid_segment(d, {edge.x0 + i, edge.y0 + j, edge.x1 + i, edge.y1 + j}, alpha, red,
                                   green, blue);
    }
    return 0;
}

int32_t fnVelRadarSolidLine(vel_bitmap dest, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    dib_view d;
    if (!is_plain_destination(dest, d))
        return REFUSED;
    draw_solid_segment(d, {x0, y0, x1, y1}, alpha, red, green, blue);
    return 0;
}

int32_t fnVelRadarLine(vel_bitmap dest, vel_bitmap source, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1, int32_t alpha) {
    dib_view d;
    if (!is_plain_destination(dest, d))
        return REFUSED;
    const dib_view s = view_as_24(source);
    if (!s.valid())
        return REFUSED;
    segment seg{x0, y0, x1, y1};
    if (!clip_line(seg, d.width, d.height))
        return 0;
    draw_digital_line(seg, [&](int32_t x, int32_t y) {
        // A source smaller than the destination is not read outside its pixels.
        if (x >= s.width || y >= s.height)
            return;
        const uint8_t* from = pixel_at(s, x, y);
        uint8_t* to = pixel_at(d, x, y);
        for (int c = 0; c < 3; ++c)
            to[c] = alpha >= OPAQUE ? from[c] : alpha_blend(alpha, from[c], to[c]);
    });
    return 0;
}

} // extern "C"
