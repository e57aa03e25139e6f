// The harbour exit screen's engine half (twkauslauf): set-up, tug, and the voyage planning with its speed lever.
#pragma once

#include "harbour/manual_steering.h"
#include "platform/grid.h"
#include "screenkit/speed_lever.h"

#include <QString>

#include <cstdint>

// What the exit screen shows and works on. The speed range, the chosen speed and the lever's positions and
// bitmaps are the lever's (speed_max, speed_min, speed_set, lever_pos, lever_shown, dib_*).
struct exit_visit {
    manual_steering_screen screen; ///< ship_idx, company_idx, harbour_idx, tug_strike, tug_fee
    QString Label_info;            ///< ship, harbour and tug fee
    speed_lever lever;
    double fuel_rate = 0;     ///< the type's treibstoffverbrauch, g/kWh
    double engine_kw = 0;     ///< the type's kw
    double fuel_full_day = 0; ///< t a day at full power
    double sea_days = 0;      ///< days at sea at speed_set
    double fuel_day = 0;      ///< t a day at speed_set
    double slide_speed = 0;   ///< the side view's pixels per millisecond
    double load_ratio = 0;    ///< cargo tonnage / dwt at the panel's set-up
    int16_t pointer_busy = 0; ///< 1 while the lever's mouse handler runs
    int16_t key_busy = 0;     ///< 1 while the key handler runs
    bool panel_open = false;  ///< the voyage planning is shown
    QString Label_info2;      ///< ship, fuel a day, days, speed, top speed
    QString Label_info2b;     ///< route, distance, fuel on board, what is left or the shortage
    QString Label_over;       ///< the reduced top speed's warning
    grid_model VSFlexGrid1;   ///< the ship's cargo
};

// Queries

// The fuel a day at `speed` for a lever's range: 1 t at standstill, the full-power figure at speed_max,
// cubic in between; a ship without a top speed burns the full-power figure.
double fuel_per_day_at(double fuel_full_day, double speed, double speed_max);

// Operations: the screen

// The activation's set-up for g_cur_ship (the skip after a box, the pictures, the map and the lever's bitmaps
// are the screen's): fields, fee, text, strike draw. The berth, the panel and g_screen_busy stay.
void activate_exit(exit_visit& visit);
// The tug button: on strike or with too little cash the message and nothing else; else paid, the berth given
// up, and true: the screen opens the voyage planning.
bool exit_tug_click(exit_visit& visit);
// Waiting out a tug strike: the ship keeps its berth and one more loading day, so the exit screen comes back
// tomorrow with a new strike draw; g_screen_busy 0. False, and nothing done, while the tugs work or the
// voyage planning is open.
bool wait_for_tugs(exit_visit& visit);
// The start button: the panel closed, fahrtschub := speed_set and verbrauchtreibstoff := fuel_day (a speed
// whose fuel does not last too), g_screen_busy 0. The slide and timer are the screen's.
void start_voyage(exit_visit& visit);
// A click on the cargo grid's header row sorts (column 1 sorts by column 0).
void sort_exit_cargo(exit_visit& visit, int row, int col);

// Operations: the voyage planning (exit_planning.cpp)

// init_aus2 without the slide and the timer: speed range from the type and the load, the starting speed that
// the fuel lasts for (knot by knot down), the lever there and drawn, the figures, the cargo grid.
void init_aus2(exit_visit& visit);
// The fuel and the days for speed_set into the two labels; 1 when the fuel on board does not last, else 0.
int16_t do_calcverbrauch(exit_visit& visit);
// The lever drawn at lever_pos, speed_set from it, the figures and the slide's speed; the screen refreshes.
void redraw2_arrows(exit_visit& visit);
// The pointer on the lever, in logical pixels of its picture.
void check_s2dr_fahrt(exit_visit& visit, int16_t button, int32_t px, int32_t py);
// Form_KeyDown: the arrows move the lever one step and the figures follow.
void exit_key_down(exit_visit& visit, int key_code);
// One tick of Timer_auslauf after the slide's: the indicator one step towards the lever, then the redraw.
void exit_lever_tick(exit_visit& visit);
