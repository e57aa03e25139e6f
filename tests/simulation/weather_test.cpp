// The weather grid: cells and bands of positions, the daily drift, the pull towards the climate, the smoothings.
#include "simulation/weather.h"
#include "world_fixture.h"

#include <vector>

namespace {

class weather : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        init_weather();
    }
    void TearDown() override {
        init_weather();
        clean_world::TearDown();
    }
    // Every one of the day's 72 draws the same uniform number.
    static void script_draws(float r) { script_random(std::vector<float>(WEATHER_BANDS * WEATHER_SECTORS, r)); }
    static weather_grid uniform(int16_t v) {
        weather_grid g;
        for (auto& band : g)
            band.fill(v);
        return g;
    }
    static int16_t at(int b, int s) { return current_weather()[std::size_t(b)][std::size_t(s)]; }
    static int16_t climate(int b, int s) { return weather_climate()[std::size_t(b)][std::size_t(s)]; }
};

struct cell_case {
    int32_t lat, lon;
    int band, sector;
};

} // namespace

TEST_F(weather, positions_fall_into_30_degree_cells) {
    EXPECT_EQ(get_weather_cell(10, -70), 8);
    EXPECT_EQ(get_weather_cell(-75, 0), 4);
    const cell_case cases[] = {
        {90, 0, 0, 6},     {60, 0, 0, 6},      {59, 0, 1, 6},     {30, 0, 1, 6},   {29, 0, 2, 6},
        {0, 0, 2, 6},      {-1, 0, 3, 6},      {-30, 0, 3, 6},    {-31, 0, 4, 6},  {-60, 0, 4, 6},
        {-61, 0, 5, 6},    {-120, 0, 5, 6},    {0, 180, 2, 0},    {0, -200, 2, 11}, {0, -180, 2, 0},
        {0, -151, 2, 0},   {0, -150, 2, 1},    {0, 29, 2, 6},     {0, 179, 2, 11}, {0, 540, 2, 0},
        {0, -2147483647 - 1, 2, 1}, {2147483647, 2147483647, 0, 10},
    };
    for (const cell_case& c : cases) {
        const weather_cell cell = weather_cell_of(c.lat, c.lon);
        EXPECT_EQ(cell.band, c.band) << c.lat << ", " << c.lon;
        EXPECT_EQ(cell.sector, c.sector) << c.lat << ", " << c.lon;
    }
}

TEST_F(weather, each_cell_takes_its_upstream_value) {
    weather_grid g;
    for (int b = 0; b < WEATHER_BANDS; ++b)
        for (int s = 0; s < WEATHER_SECTORS; ++s)
            g[std::size_t(b)][std::size_t(s)] = int16_t(20 + b * 12 + s); // far above climate: every cell falls 2
    set_current_weather(g);
    script_draws(0);
    step_weather();
    auto source = [&](int b, int s) { return int16_t(20 + b * 12 + s - 2); };
    EXPECT_EQ(at(1, 11), source(1, 0)); // the sector wraps
    EXPECT_EQ(at(1, 3), source(1, 4));
    for (int s = 0; s < WEATHER_SECTORS; ++s) {
        EXPECT_EQ(at(0, s), source(1, (s + 1) % 12)) << s;
        EXPECT_EQ(at(5, s), source(4, (s + 11) % 12)) << s;
        EXPECT_EQ(at(4, s), source(4, (s + 11) % 12)) << s;
    }
    EXPECT_EQ(at(2, 2), source(2, 2)); // no drift
    EXPECT_EQ(at(2, 9), source(1, 10)); // drifts from the north
    EXPECT_EQ(at(3, 3), source(4, 4));
    EXPECT_EQ(at(3, 10), source(3, 10));
}

TEST_F(weather, ceiling_and_floor_hold) {
    set_current_weather(uniform(12));
    script_draws(0.999f); // positive for every climate above 0, zero for climate 0
    step_weather();
    EXPECT_EQ(current_weather(), uniform(12));

    set_current_weather(uniform(0));
    script_draws(0); // negative everywhere
    step_weather();
    EXPECT_EQ(current_weather(), uniform(0));
}

TEST_F(weather, cells_move_one_step_towards_their_climate_and_two_when_far_above) {
    set_current_weather(uniform(5));
    script_draws(0.5f); // the draw is climate - value: its sign says which way to go
    step_weather();
    for (int b = 0; b < WEATHER_BANDS; ++b)
        for (int s = 0; s < WEATHER_SECTORS; ++s) {
            const int16_t m = climate(b, s);
            const int16_t expected = m > 5 ? 6 : m == 5 ? 5 : m >= 3 ? 4 : 3;
            EXPECT_EQ(at(b, s), expected) << b << "/" << s << " climate " << m;
        }

    set_current_weather(uniform(12));
    script_draws(0);
    step_weather();
    EXPECT_EQ(current_weather(), uniform(10));

    set_current_weather(uniform(1));
    script_draws(0); // 1 above climate 0: down one; far above a climate of 0 it would still stop at 0
    step_weather();
    for (int b = 0; b < WEATHER_BANDS; ++b)
        for (int s = 0; s < WEATHER_SECTORS; ++s)
            EXPECT_EQ(at(b, s), 0);
}

TEST_F(weather, smoothings_read_clamped_bands_and_wrapped_sectors) {
    weather_grid g = uniform(0);
    struct smooth_case {
        int16_t a, b, expected; // a: band 0 sector 11, b: band 0 sector 0
    } cases[] = {{8, 0, 6}, {1, 3, 2}, {3, 1, 2}, {5, 3, 4}};
    for (const smooth_case& c : cases) {
        // Around 85 N 175 E: twelve sixteenths of the weight fall on sector 11 (past the pole: band 0 still),
        // four sixteenths past the date line on sector 0.
        g[0][11] = c.a;
        g[0][0] = c.b;
        set_current_weather(g);
        EXPECT_EQ(smooth_weather(85, 175), c.expected) << c.a << " " << c.b; // 1.5 -> 2 and 2.5 -> 2
    }
    set_current_weather(uniform(7));
    EXPECT_EQ(get_weather_at(-89, -179), 7);
    EXPECT_EQ(get_weather_at(2147483647, 2147483647), 7);
}

TEST_F(weather, the_ship_weather_smooths_over_neighbouring_cells) {
    weather_grid g = uniform(0);
    g[2][6] = 12; // 0..29 N, 0..29 E
    set_current_weather(g);
    EXPECT_EQ(get_weather_cell(15, 15), 12);
    EXPECT_EQ(smooth_weather(15, 15), 12);
    // The second smoothing reaches 20 degrees out: past this cell's edges on every side.
    EXPECT_LT(get_weather_at(15, 15), 12);
    // At the cell's corner the first smoothing sees it at 4 + 2 + 2 + 1 of 16.
    EXPECT_EQ(smooth_weather(1, 1), 7);
    for (int b = 1; b <= 3; ++b)
        for (int s = 5; s <= 7; ++s)
            g[std::size_t(b)][std::size_t(s)] = 12;
    set_current_weather(g);
    EXPECT_EQ(get_weather_at(15, 15), 12);
    EXPECT_EQ(get_weather_at(-70, 15), 0); // 50 S and beyond are calm
}
