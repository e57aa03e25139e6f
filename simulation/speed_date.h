// The clock's small services: the speed setting and its timer interval, the date and hour display, the daily random table.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// Speed 0..10 (the main screen's slider HScroll1); 10 is the fastest.
constexpr int16_t SIM_SPEED_MAX = 10;
constexpr int32_t SIM_INTERVAL_FASTEST = 8;   // ms, speed 10
constexpr int32_t SIM_INTERVAL_SLOWEST = 258; // ms, speed 0

// What the slider and its caption show after the interval was set.
struct sim_speed {
    int32_t interval = SIM_INTERVAL_FASTEST;
    int16_t slider = SIM_SPEED_MAX;
    QString caption; // Label_simspeed
};

// Queries

// (10 - speed) x 25 + 8 milliseconds.
int32_t sim_interval_of(int16_t speed);
// "simulation speed: " and the speed as plain number text (its sign blank included).
QString sim_speed_caption(int16_t speed);
// The game date as "ddd, mmm dd, yyyy" in English ("Tue, Jan 02, 1990").
QString date_text(const QDateTime& date);
// The hour of glob_hrs as "00:00" .. "23:00" (hour counter 1..24).
QString hour_text(int32_t hours);

// Operations

// While the slider's thumb is dragged: Timer_sim's interval follows at once; nothing is stored.
sim_speed scroll_sim_speed(int16_t speed);
// When the slider's value is set: the same, and the interval is stored as SimSpeed.
sim_speed change_sim_speed(int16_t speed);
// When the main screen loads: SimSpeed sets Timer_sim's interval (8 when missing or empty, 8..258); the
// slider follows it. The timer stays as it is.
sim_speed load_sim_speed();

// Raises glob_hrs to 1 when below and shows the date and the hour (Label_time, Label_time2).
void show_date();

// The daily random table: positions 1..199 drawn once per game day, so the weather symbols scatter the
// same way on every redraw of a day.
void new_rnd();
// The next run of get_rnd starts again where today's table starts.
void reset_seed();
// The next number of the table (after position 199 comes position 1).
void get_rnd(double& value);
// Where today's table starts, 0..100.
int16_t daily_random_start();

// The table as a save game keeps it, so that a loaded game's storm markers stand where they stood.
constexpr int DAILY_RANDOM_LAST = 199;
struct daily_random_table {
    int16_t start = 0;                                 ///< where today's table starts, 0..100
    std::array<double, DAILY_RANDOM_LAST> values{};    ///< positions 1..199, each 0 <= r < 1
};
daily_random_table current_daily_random();
// The table put back, the next get_rnd run starting at its start.
void set_daily_random(const daily_random_table& table);
