// The globe export: an equirectangular texture shaded onto a sphere, from lookup tables.
#include "globe.h"

#include "pixels.h"

#include <cstring>
#include <memory>
#include <numbers>

namespace velrout2 {

namespace {

std::unique_ptr<globe_tables> g_tables;
int32_t g_table_builds = 0;

// The arc cosine as arc tangent(-x / sqrt(1 - x^2)) + pi / 2 with the globe's own pi; at -1 and 1
// the arc tangent takes its limits.
double globe_acos(double x) {
    const double rest = 1 - x * x;
    const double quarter = std::numbers::pi / 2;
    const double atan_part = rest > 0 ? std::atan(-x / std::sqrt(rest)) : (x > 0 ? -quarter : quarter);
    return atan_part + GLOBE_PI / 2;
}

void build_tables(globe_tables& t) {
    for (int32_t i = 0; i < ACOS_ENTRIES; ++i)
        t.acos[i] = globe_acos((i - 10000) * 0.0001);
    for (int32_t i = 0; i < ANGLE_ENTRIES; ++i) {
        const double angle = i * GLOBE_PI / 18000;
        t.sin[i] = std::sin(angle);
        t.cos[i] = std::cos(angle);
    }
}

// One pixel pair of a row: the pixels at +dx and -dx share everything but the longitude angle.
struct row_rule {
    const globe_tables& t;
    const globe_view& view;
    const dib_view& texture;
    double sin_b_dy;
    double cos_b_dy;
    int32_t dy;

    // Writes the pixel(s) at dx and -dx of a point inside the disc; q = R^2 - dx^2 - dy^2 > 0.
    void shade(int64_t q, int32_t dx, uint8_t* right, uint8_t* left) const {
        const double z = std::sqrt(double(q));
        const double r = view.radius;
        const double u = lookup_acos(t, -(cos_b_dy + view.sin_b * z) / r);
        const double p = lookup_sin(t, u) * r;
        const bool far_side = sin_b_dy - view.cos_b * z >= 0;
        const int32_t s = texel_row(u, texture.height);
        const int32_t shade = int32_t(z * 100 / r);
        const uint8_t* texel_row_start = texture.pixels + std::ptrdiff_t(s) * texture.stride;
        auto put = [&](uint8_t* out, double w) {
            if (far_side)
                w = GLOBE_TWO_PI - w;
            const int32_t c = texel_column(w, view.a, texture.width);
            const uint8_t* texel = texel_row_start + 3 * std::ptrdiff_t(c);
            out[0] = uint8_t(shade * texel[0] / 100);
            out[1] = uint8_t(shade * texel[1] / 100);
            out[2] = uint8_t(shade * texel[2] / 100);
        };
        if (right)
            put(right, p == 0 ? 0 : lookup_acos(t, dx / p));
        if (left)
            put(left, p == 0 ? 0 : lookup_acos(t, -dx / p));
    }
};

void draw_row(const row_rule& rule, const dib_view& dest, uint8_t* row) {
    const int32_t half_w = dest.width / 2;
    std::memset(row, 0, std::size_t(dest.width) * 3);
    const int64_t r2 = int64_t(rule.view.radius) * rule.view.radius;
    const int64_t rest = r2 - int64_t(rule.dy) * rule.dy;
    // Columns right of the centre reach dx = W - 1 - W/2, left ones dx = W/2.
    const int32_t right_end = dest.width - 1 - half_w;
    for (int32_t dx = 0; dx <= half_w || dx <= right_end; ++dx) {
        const int64_t q = rest - int64_t(dx) * dx;
        if (q <= 0)
            break;
        uint8_t* right = dx <= right_end ? row + 3 * std::ptrdiff_t(half_w + dx) : nullptr;
        uint8_t* left = dx > 0 && dx <= half_w ? row + 3 * std::ptrdiff_t(half_w - dx) : nullptr;
        rule.shade(q, dx, right, left);
    }
}

} // namespace

const globe_tables& globe_lookup_tables() {
    if (!g_tables) {
        auto t = std::make_unique<globe_tables>();
        build_tables(*t);
        g_tables = std::move(t);
        ++g_table_builds;
    }
    return *g_tables;
}

int32_t globe_table_builds() { return g_table_builds; }

globe_view make_globe_view(const globe_tables& t, int32_t longitude10, int32_t latitude10, int32_t radius) {
    globe_view v;
    v.radius = radius < GLOBE_MIN_RADIUS ? GLOBE_MIN_RADIUS : (radius > GLOBE_MAX_RADIUS ? GLOBE_MAX_RADIUS : radius);
    // Remainders keep the dividend's sign; in 64 bits so extreme centres cannot overflow.
    v.a = double((900 - int64_t(longitude10)) % 3600) * GLOBE_PI / 1800;
    const double b = double((int64_t(latitude10) + 1800) % 3600) * GLOBE_PI / 1800;
    v.sin_b = lookup_sin(t, b);
    v.cos_b = lookup_cos(t, b);
    return v;
}

globe_call open_globe(vel_bitmap dest, vel_bitmap texture, int32_t longitude10, int32_t latitude10,
                      int32_t radius) {
    globe_call g;
    if (dest == 0 || texture == 0) {
        g.result = REFUSED;
        return g;
    }
    g.tables = &globe_lookup_tables();
    g.view = make_globe_view(*g.tables, longitude10, latitude10, radius);
    g.dest = view_dib(dest);
    g.texture = view_dib(texture);
    // A texture of another format would be read past its pixels; it draws nothing, like such a destination.
    g.draw = g.dest.is_plain_24() && g.texture.is_plain_24();
    return g;
}

} // namespace velrout2

using namespace velrout2;

extern "C" int32_t fnVelray(vel_bitmap dest, vel_bitmap texture, int32_t centre_lon, int32_t centre_lat,
                            int32_t radius) {
    const globe_call g = open_globe(dest, texture, centre_lon, centre_lat, radius);
    if (!g.draw)
        return g.result;
    const dib_view& d = g.dest;
    for (int32_t r = 0; r < d.height; ++r) {
        const int32_t dy = r - d.height / 2;
        const row_rule rule{*g.tables, g.view, g.texture, g.view.sin_b * dy, g.view.cos_b * dy, dy};
        draw_row(rule, d, d.pixels + std::ptrdiff_t(r) * d.stride);
    }
    return 0;
}
