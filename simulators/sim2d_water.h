// The 2D simulator's sea view: its pictures loaded once, the animated water under every frame, and their release.
#pragma once

#include <cstdint>

// The stopwatch channel the water clock reads; the main loop times itself on channel 1.
constexpr int32_t WATER_STOPWATCH = 0;

// Queries

// The water frame of a phase: 0..15 for phases 0..15, then 15..0 for 16..31.
int32_t water_frame(int32_t phase);
// The water tiles' offset for a view offset v: the remainder of v / 256 with v's sign, less 256 when v > 0.
int32_t water_tile_offset(int32_t v);

// Operations

// Loads every picture of the sea view not loaded yet (water, land atlas, sprite sheets, collision marker), makes the
// black scene bitmap when there is none, and puts the view offsets to 0.
void sea_init();
// Frees every picture sea_init loads and the scene bitmap.
void sea_release();
// Adds `elapsed` ms to the water clock (above 1000 counts as 10); past 100 the phase steps on and the sum starts again.
void advance_water_clock(double elapsed);
// The water clock's tick: reads and restarts WATER_STOPWATCH.
void do_timer_sea();
// Lays the water of the current phase over the scene bitmap, shifted with the view.
void sea_refresh_start();
