// The weather model.
#include "simulation/weather.h"

#include "core/formats.h"
#include "core/numbers.h"
#include "core/random.h"

#include <algorithm>

namespace {

struct drift {
    int8_t dr; // source band offset (south positive)
    int8_t dc; // source sector offset (east positive)
};
using drift_grid = std::array<std::array<drift, WEATHER_SECTORS>, WEATHER_BANDS>;

// Climate per cell, band by sector.
constexpr weather_grid CLIMATE = {{
    {1, 3, 2, 3, 2, 2, 3, 2, 2, 3, 4, 3}, // band 0: 60..90 N
    {4, 3, 4, 6, 7, 4, 4, 1, 4, 5, 6, 5}, // band 1: 30..59 N
    {5, 0, 0, 8, 9, 0, 1, 2, 4, 6, 7, 6}, // band 2: 0..29 N
    {6, 5, 6, 6, 4, 3, 1, 1, 5, 6, 9, 7}, // band 3: 1..30 S
    {7, 4, 1, 2, 1, 8, 3, 6, 5, 7, 4, 4}, // band 4: 31..60 S
    {2, 3, 4, 5, 3, 2, 4, 3, 3, 4, 3, 3}, // band 5: 61..90 S
}};
static_assert(CLIMATE.size() == WEATHER_BANDS);

// Where each cell takes its new value from every day.
constexpr drift_grid DRIFT = {{
    {{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
    {{{1, 1}, {1, 1}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, -1}, {1, 1}, {1, 1}, {-1, 1}, {1, 1}, {1, 1}}},
    {{{1, -1}, {1, -1}, {1, -1}, {1, 1}, {0, -1}, {1, -1}, {0, -1}, {1, -1}, {0, -1}, {1, -1}, {0, 0}, {0, -1}}},
    {{{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}},
    {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
}};
static_assert(DRIFT.size() == WEATHER_BANDS);

struct weather_state {
    weather_grid climate{};
    drift_grid drifts{};
    weather_grid now{};
    weather_grid tmp{};
};

weather_state& wetter() {
    static weather_state w;
    return w;
}

int wrap_sector(int s) {
    while (s < 0)
        s += WEATHER_SECTORS;
    while (s >= WEATHER_SECTORS)
        s -= WEATHER_SECTORS;
    return s;
}

// Weights of the nine points of a smoothing: the centre 4, the four axial points 2, the diagonals 1.
template <typename Value> int16_t smoothed(int64_t lat, int64_t lon, int64_t axial, int64_t diagonal, Value value) {
    const int64_t sum = 4 * value(lat, lon) +
                        2 * (value(lat, lon + axial) + value(lat, lon - axial) + value(lat + axial, lon) +
                             value(lat - axial, lon)) +
                        value(lat + diagonal, lon + diagonal) + value(lat + diagonal, lon - diagonal) +
                        value(lat - diagonal, lon + diagonal) + value(lat - diagonal, lon - diagonal);
    return to_integer(double(sum) / 16);
}

void set_weather_climate() {
    wetter().climate = CLIMATE;
    wetter().drifts = DRIFT;
}

// One day's nudge of a cell towards its climate m, by a draw around m - v.
int16_t relax(int16_t v, int16_t m) {
    const int32_t r = to_long(random_between(m - v - 12, m - v + 12));
    if (r > 0)
        return v < WEATHER_MAX ? int16_t(v + 1) : v;
    if (r < 0 && v > 0)
        return v - m <= 2 ? int16_t(v - 1) : int16_t(std::max(v - 2, 0));
    return v;
}

// The smoothings reach up to 23 degrees past the position they are asked for, so cells are found in
// 64 bits: no position near the ends of the Long range can overflow.
weather_cell cell_of(int64_t lat, int64_t lon) {
    const int64_t sector_lon = ((lon + 180) % 360 + 360) % 360; // lon brought into -180..179, plus 180
    lat = std::clamp<int64_t>(lat, -90, 89);
    return weather_cell{int(5 - (lat + 90) / 30), int(sector_lon / 30)};
}

int16_t cell_value(int64_t lat, int64_t lon) {
    const weather_cell c = cell_of(lat, lon);
    return wetter().now[std::size_t(c.band)][std::size_t(c.sector)];
}

int16_t first_smoothing(int64_t lat, int64_t lon) {
    return smoothed(lat, lon, 14, 9, [](int64_t a, int64_t o) { return int64_t(cell_value(a, o)); });
}

} // namespace

weather_cell weather_cell_of(int32_t lat, int32_t lon) { return cell_of(lat, lon); }

int16_t get_weather_cell(int32_t lat, int32_t lon) { return cell_value(lat, lon); }

int16_t smooth_weather(const int32_t& lat, const int32_t& lon) { return first_smoothing(lat, lon); }

int16_t get_weather_at(int32_t lat, int32_t lon) {
    return smoothed(lat, lon, 6, 4, [](int64_t a, int64_t o) { return int64_t(first_smoothing(a, o)); });
}

const weather_grid& current_weather() { return wetter().now; }
const weather_grid& weather_climate() { return wetter().climate; }

void init_weather() {
    set_weather_climate();
    wetter().now = wetter().climate;
}

void step_weather() {
    weather_state& w = wetter();
    for (int b = 0; b < WEATHER_BANDS; ++b)
        for (int s = 0; s < WEATHER_SECTORS; ++s) {
            const drift d = w.drifts[std::size_t(b)][std::size_t(s)];
            int sb = b + d.dr, ss = s + d.dc;
            // Past a pole the source lies on the same band half way round the world.
            if (sb < 0 || sb >= WEATHER_BANDS) {
                sb = std::clamp(sb, 0, WEATHER_BANDS - 1);
                ss += WEATHER_SECTORS / 2;
            }
            w.tmp[std::size_t(b)][std::size_t(s)] = w.now[std::size_t(sb)][std::size_t(wrap_sector(ss))];
        }
    w.now = w.tmp;
    for (int b = 0; b < WEATHER_BANDS; ++b)
        for (int s = 0; s < WEATHER_SECTORS; ++s) {
            int16_t& v = w.now[std::size_t(b)][std::size_t(s)];
            v = relax(v, w.climate[std::size_t(b)][std::size_t(s)]);
        }
}

void set_current_weather(const weather_grid& grid) { wetter().now = grid; }
