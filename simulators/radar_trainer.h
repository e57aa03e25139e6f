// The radar trainer's run without a window: set-up, the target on a collision course, the tick, the closest
// approach, danger, the controls and the end that hands the damage back.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "simulators/ship_dynamics.h"

#include <QString>

#include <cstdint>
#include <vector>

class picbuf;

// The radar picture: centre, radius in pixels, metres a pixel at zoom 1; a position unit is 50 m.
constexpr int32_t RADAR_CX = 271;
constexpr int32_t RADAR_CY = 269;
constexpr int32_t RADAR_RADIUS = 228;
constexpr double RADAR_METRES_PER_PIXEL = 2.8;
constexpr double RADAR_METRES_PER_UNIT = 50;
constexpr int32_t RADAR_TICK_MS = 10;      ///< Timer1's interval while a run goes on
constexpr int32_t RADAR_STOPWATCH = 0;     ///< the stopwatch channel of the tick
constexpr int32_t RADAR_SPEED_TRAVEL = 88; ///< the speed lever's travel each way, pixels
constexpr int32_t RADAR_SLIDER_TRAVEL = 84; ///< the rudder and thruster sliders' travel each way, pixels

// One ship outline as the last drawing left it, whole pixels, closed.
struct RadarOutline {
    std::vector<int32_t> x, y;
};

// The fields of twkradar, kept in the engine so that a run works and is tested without the window.
struct RadarRun {
    int32_t radar_ship = 0;        ///< the player's ship, index into g_ships
    int32_t target_type = 0;       ///< the target's type, index into g_shiptypes
    ShipDynamicsState target_state; ///< the target's motion; the player's ship is g_own_ship_state
    double own_length = 0, own_beam = 0;       ///< metres
    double target_length = 0, target_beam = 0; ///< metres
    int16_t own_art = 0, target_art = 0;       ///< outline kinds 1..7 (entry kind - 1 of g_ship_outlines)
    double zoom = 1;               ///< 1, 2 or 3: a pixel is 2.8 x zoom metres
    QString ship_label;            ///< "name, grt grt" under the panel texts
    int32_t lever_speed = 0;       ///< pixels, -88..88 once clamped; negative is ahead
    int32_t lever_rudder = 0, lever_bow = 0, lever_stern = 0; ///< pixels, -84..84 once clamped; positive starboard
    double order_speed = 0;        ///< kn
    double order_rudder = 0, order_bow = 0, order_stern = 0; ///< -100..100
    double relative_speed = 0;     ///< kn, the target's speed relative to the player's ship (cpacalc)
    int32_t safe_ticks = 0;        ///< consecutive ticks without danger
    int32_t run_ticks = 0;         ///< ticks of the run, counted up to 10
    int32_t elapsed_ms = RADAR_TICK_MS; ///< the measured length of this tick
    bool timer_on = false;         ///< Timer1 enabled: the window's timer follows it
    bool ended = true;             ///< do_endradar ran for this run
    QString cpa_text, tcpa_text;   ///< the danger decision's texts of this tick

    // Drawing state (radar_drawing.h)
    vel_bitmap screen_dib = 0;     ///< the shown picture
    vel_bitmap ships_dib = 0;      ///< the echo layer: the clean picture with the target drawn in
    vel_bitmap clean_dib = 0;      ///< background, thruster panel and rings, copied into ships_dib every tick
    vel_bitmap overlay_dib = 0;    ///< sprite sheet radarovl1 (panels, knobs, arrow, font, saved panel area)
    vel_bitmap overlay_mask_dib = 0; ///< its mask radarovlm1
    int16_t panel_bow = 0, panel_stern = 0; ///< 1 when the player's ship has that thruster
    int16_t full_redraw = 0;       ///< 1: the next sweep repaints the whole disc first
    double sweep_angle = 0;        ///< degrees
    double beam_prev = 0;          ///< angle of the beam last drawn
    int32_t beam_last = 0;         ///< angle up to which the disc has been refreshed
    RadarOutline own_outline, target_outline;
    double bearing = 0; ///< degrees from the ship's head to the target's echo, as the panel shows it last
};

extern RadarRun g_radar;

// Queries

// The compass course of a dynamics heading, 0..360 (360 excluded).
double radar_course(double heading);
// Where the target's echo lies from the own ship on the head-up disc, in pixels: x to starboard, y down (astern).
struct RadarEcho {
    double x = 0, y = 0;
};
RadarEcho radar_echo();
// The bearing value of the panel: the direction of an echo at (ex, ey) from the ship's head, clockwise, 0..360.
double radar_bearing(double ex, double ey);
// The zoom of a start distance of d metres: 1, 2 beyond 228 pixels, 3 beyond 456.
double radar_zoom_for(double d);
// The meeting time (units per knot) of a target at (x, y) in the frame with y ahead, sailing at vt, with the
// player's ship leaving the origin straight ahead at vo; -1 when there is none.
double radar_meeting_time(double x, double y, double vo, double vt);
// The heading that takes the target to the meeting point at time t; with t <= 0 back toward the origin,
// bearing a + 180.
double radar_target_heading(double t, double x, double y, double vo, double vt, double a);
// Whether a tick is in danger.
bool radar_in_danger(double tcpa, double c, double dist, double own_length, double target_length);
// The damage of a collision at this relative speed.
double radar_collision_damage(double relative_speed);

// Operations

// The closest approach of the target (xt, yt, heading ht, speed vt) to the player's ship (xo, yo, ho, vo):
// TCPA in seconds and CPA in units; sets g_radar.relative_speed. With no relative motion TCPA is 0.
void cpacalc(double xt, double yt, double ht, double vt, double xo, double yo, double ho, double vo, double& tcpa,
             double& cpa);
// The run set-up of an activation for g_cur_ship (ship, target, levers), every statement guarded.
void setup_radar_run();
// The pictures and the start of the timer, after setup_radar_run: `main` is Picbuf_main.
void start_radar_run(picbuf& main);
// One tick of Timer1: motion, echo, closest approach, danger, panels, sweep, collision, refresh, passing clear.
void radar_tick(picbuf& main);
// Levers clamped and turned into orders (the panel refresh's rules).
void radar_levers_to_orders();
// Form_KeyDown: game key codes (Up 38, Down 40, Home 36, Left 37, Right 39), shift state 1 Shift, 2 Ctrl.
void radar_key_down(int32_t key, int32_t shift);
// check_s2dr: the mouse in twips over Picbuf_main; only the left button (1) sets a control.
void check_s2dr(int32_t button, double x, double y);
// Command1_Click, "OK GIVE UP": damage 0, or in one case of five 0.01..0.13.
void radar_give_up();
// The one end of every run: the timer off, the damage in g_radar_damage, g_radar_busy 0.
void do_endradar(double damage);
