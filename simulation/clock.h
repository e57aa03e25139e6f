// The hour clock: Timer_sim, whose every tick is one game hour (the game loop ties it to its tick), and the
// play-time account.
#pragma once

#include "core/guard.h"

#include <QDateTime>
#include <QTimer>

#include <cstdint>
#include <functional>

// The clock's own state: 0 at program start, never saved.
struct hour_clock_state {
    int16_t tick_busy = 0;      ///< a tick is at work; a tick arriving meanwhile (during a yield) ends at once
    int16_t playtime_over = 0;  ///< the game's play time is used up; stays set for the rest of the run
    int16_t net_waiting = 0;    ///< waiting at a day boundary for a slower computer of the network group
    int32_t autosave_mark = 0;  ///< weekly autosave counter, or the month of the last monthly autosave
    failure_record failures;    ///< steps the current tick skipped; cleared when a tick starts its work
};
extern hour_clock_state g_clock;

// Play-time limits in minutes for playduration 1, 2, 3 and 5 hours; any other value has no limit.
int32_t playtime_limit_minutes(int32_t hours);

// Queries

// The clock's timer, created off on first use; the main screen starts and stops it, the speed sets its
// interval, the dialogs switch it off while they are open. Its timeout runs the game loop's hour tick.
QTimer& Timer_sim();
// The present real time, from which the play time is counted.
QDateTime real_time_now();

// Operations

// The play-time account kept for this tick. Once the play time is used up the clock stops, as the stop
// button stops it but without telling the network group, and the tick must end: false.
bool play_time_left();
// Switches Timer_sim off and hides "WAIT FOR NETWORK".
void stop_timerlauf();
// The world's share of the main screen's load: the weather started, the day's random table, one weather
// step and the freight markets warmed up, all drawing from the shared generator; the route waves start
// spreading ahead. A run without the screen that calls it where the screen would load plays the same game.
void warm_up_world();

// Tests: a real-time source of their own (empty: the system clock); clear_hour_clock puts the clock's state
// back to program start.
void set_real_time_source(std::function<QDateTime()> source);
void clear_hour_clock();
