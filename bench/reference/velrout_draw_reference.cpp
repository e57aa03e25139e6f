// The globe and the sprite blit done literally: every pixel of the picture or the box on its own.
#include "velrout_draw_reference.h"

#include "globe.h"
#include "sprite.h"

#include <cmath>

using namespace velrout2;

int32_t velray_reference(vel_bitmap dest, vel_bitmap texture, int32_t centre_lon, int32_t centre_lat,
                         int32_t radius) {
    const globe_call g = open_globe(dest, texture, centre_lon, centre_lat, radius);
    if (!g.draw)
        return g.result;
    const globe_tables& t = *g.tables;
    const globe_view& view = g.view;
    const dib_view &d = g.dest, &tex = g.texture;
    const int32_t r_disc = view.radius;
    for (int32_t r = 0; r < d.height; ++r)
        for (int32_t x = 0; x < d.width; ++x) {
            const int32_t dx = x - d.width / 2;
            const int32_t dy = r - d.height / 2;
            uint8_t* out = d.pixels + std::ptrdiff_t(r) * d.stride + 3 * x;
            const int64_t q = int64_t(r_disc) * r_disc - int64_t(dx) * dx - int64_t(dy) * dy;
            if (q <= 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            const double z = std::sqrt(double(q));
            const double u = lookup_acos(t, -(view.cos_b * dy + view.sin_b * z) / r_disc);
            const double p = lookup_sin(t, u) * r_disc;
            double w = p == 0 ? 0 : lookup_acos(t, dx / p);
            if (view.sin_b * dy - view.cos_b * z >= 0)
                w = GLOBE_TWO_PI - w;
            const int32_t c = texel_column(w, view.a, tex.width);
            const int32_t s = texel_row(u, tex.height);
            const int32_t shade = int32_t(z * 100 / r_disc);
            const uint8_t* texel = tex.pixels + std::ptrdiff_t(s) * tex.stride + 3 * c;
            for (int k = 0; k < 3; ++k)
                out[k] = uint8_t(shade * texel[k] / 100);
        }
    return 0;
}

int32_t velblitall_reference(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* sprites,
                             int32_t count, double angle, double scale, int32_t mode, int32_t red,
                             int32_t green, int32_t blue) {
    if (dest == 0 || source == 0 || mask == 0)
        return REFUSED;
    if (count_dib_colors(reinterpret_cast<const void*>(dest)) != 0)
        return 0;
    const dib_view d = view_as_24(dest), s = view_as_24(source), m = view_as_24(mask);
    if (!d.valid() || !s.valid() || !m.valid() || m.width < s.width || m.height < s.height)
        return REFUSED;
    const double k = scale == 0 ? 1 : scale;
    const double ct = std::cos(angle), st = std::sin(angle);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t* rec = sprites + 6 * n;
        const int64_t xdest = rec[0], ydest = rec[1], w = rec[2], h = rec[3], xsrc = rec[4], ysrc = rec[5];
        const int64_t hw = w / 2, hh = h / 2;
        int64_t b = int64_t((std::fabs(st * double(hh)) + std::fabs(ct * double(hw))) / k);
        int64_t a = int64_t((std::fabs(st * double(hw)) + std::fabs(ct * double(hh))) / k);
        const int64_t x0 = xdest - b, y0 = ydest - a;
        const double u0 = double(hw) + k * (double(-b) * ct - double(-a) * st);
        const double v0 = double(hh) + k * (double(-b) * st + double(-a) * ct);
        if (x0 + 2 * b >= d.width)
            b = (d.width - x0) / 2;
        if (y0 + 2 * a >= d.height)
            a = (d.height - y0) / 2;
        if (b <= 0 || a <= 0)
            continue;
        double ur = u0, vr = v0;
        for (int64_t y = y0; y < y0 + 2 * a; ++y) {
            double u = ur, v = vr;
            for (int64_t x = x0; x < x0 + 2 * b; ++x) {
                if (x >= 0 && y >= 0 && u >= 0 && u < double(w) && v >= 0 && v < double(h)) {
                    const int64_t sx = xsrc + int64_t(u), sy = ysrc + int64_t(v);
                    if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) {
                        const uint8_t* sp = pixel_at(s, int32_t(sx), int32_t(sy));
                        const uint8_t mv = pixel_at(m, int32_t(sx), int32_t(sy))[0];
                        uint8_t* dp = pixel_at(d, int32_t(x), int32_t(y));
                        const int32_t colour[3] = {blue, green, red};
                        for (int c = 0; c < 3; ++c) {
                            if (mode == 0)
                                dp[c] = mask_blend(dp[c], sp[c], mv);
                            else if (mode == 1)
                                dp[c] = tint_byte(dp[c], sp[2], mv, colour[c]);
                        }
                    }
                }
                u += k * ct;
                v += k * st;
            }
            ur += -k * st;
            vr += k * ct;
        }
    }
    return 0;
}
