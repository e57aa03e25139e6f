// The weather: 6 bands x 12 sectors of storm strength 0..12, carried by fixed drifts and drawn towards a fixed climate.
#pragma once

#include <array>
#include <cstdint>

// Latitudes here are geographic (north positive), longitudes east positive, both whole degrees. A ship's
// posy grows southwards: its callers turn the sign. Save games keep the current grid.

constexpr int WEATHER_BANDS = 6;    // 0 the north polar band .. 5 the south polar band, 30 degrees each
constexpr int WEATHER_SECTORS = 12; // 0 from -180 .. 11 up to 179, 30 degrees each
constexpr int16_t WEATHER_MAX = 12;

using weather_grid = std::array<std::array<int16_t, WEATHER_SECTORS>, WEATHER_BANDS>;

// Queries

// The cell that holds a position: band, then sector.
struct weather_cell {
    int band = 0;
    int sector = 0;
};
weather_cell weather_cell_of(int32_t lat, int32_t lon);
// Current storm strength of the cell holding the position.
int16_t get_weather_cell(int32_t lat, int32_t lon);
// Weighted mean of nine cells around the position (offsets 14 and 9 degrees), rounded.
int16_t smooth_weather(const int32_t& lat, const int32_t& lon);
// The same weights over nine first smoothings (offsets 6 and 4 degrees): the weather at a ship's position.
int16_t get_weather_at(int32_t lat, int32_t lon);
// The whole current grid and its climate, for drawing and tests.
const weather_grid& current_weather();
const weather_grid& weather_climate();

// Operations

// Climate and drift tables, and every cell at its climate value; once when the main screen loads.
void init_weather();
// The daily step: every cell takes its upstream cell's value, then moves one step (two when far above)
// towards its climate by a random draw.
void step_weather();
// Tests set a grid of their own.
void set_current_weather(const weather_grid& grid);
