// A run of the 2D harbour simulator without its window: the choice of the run, its set-up, the 10 ms tick with
// its time measurement, the arrival test, and the end.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

extern int16_t g_sim2d_prepared; ///< 0 after do_setsim2d; the set-up runs only while it is 0

// The main loop's timer interval, and the stopwatch channel the loop times itself on.
constexpr int32_t TICK_INTERVAL_MS = 10;
constexpr int32_t RUN_STOPWATCH = 1;
// The arrival on entry: the ship must be slower than this in its box; the run ends this long after the horn.
constexpr double BERTH_SPEED_KN = 0.3;
constexpr double ARRIVAL_END_MS = 4600;
// The switch that shows the developers' status line (the scene's name, the frame rate) while a run goes on;
// off, the line speaks only when the run is paused or ending.
inline const QString DEVELOPER_STATUS_KEY = QStringLiteral("DeveloperStatusLine");
// The status line while a run ends (reached, given up or after a collision), and its second line while the run goes
// on: what the player is to do.
inline const QString RUN_ENDING_TEXT = QStringLiteral("End in progress ... wait.");
inline const QString REACH_BERTH_TEXT = QStringLiteral("Stop the ship in the blue box with the arrow.");
inline const QString REACH_EXIT_TEXT = QStringLiteral("Steer out into the blue box with the arrow.");
// The status line of a run going on: the scene's name and what the run asks of the player.
QString run_status_text();
// The give-focus period of the main loop, in ticks.
constexpr int32_t FOCUS_TICKS = 20;

// What the window adds to the set-up, in the set-up's order; an unset step is skipped (a run without a window).
struct sim2d_setup_screen {
    std::function<void()> show_panel;      ///< the panel picture into the screen picture
    std::function<void()> load_knobs;      ///< the clean panel copy and the knob pictures
    std::function<void()> thruster_panel;  ///< the thruster picture on the clean copy (has_*_thruster are set)
    std::function<void()> panel_texts;     ///< speed scale and ship's name, then the copy onto the screen picture
    std::function<void(int, int32_t)> set_lever; ///< a setter (panel_control) to a position; unset: stored only
    std::function<void()> start;           ///< start2dwld's event passes and the start of the main loop
};

// What the window adds to a tick.
struct sim2d_tick_screen {
    std::function<void()> give_focus;     ///< the key focus back to the key catcher
    std::function<void()> display_speed;  ///< the speed marker
    std::function<void()> show_sea;       ///< the scene bitmap onto the sea view (sea_refresh_end)
};

// Queries

// The scene file and status title of a training code 9995..9999; empty for any other code.
QString training_scene(int16_t code, QString& title);
// The scene file of harbour `harbour` (index into g_harbours): the add-on, town<N> or atown<N> that opens, else
// the replacement harbour harbors\shapes\training2.ply with the title "replacement harbour".
QString harbour_scene(int32_t harbour, QString& title);
// The scene of an open-water run (1 reef, 2 iceberg, 3 shallows) for a ship of `length` m; draws where the
// scene has two forms. Empty for any other scene.
QString open_water_scene(int16_t scene, double length);
// A departing ship's distance from its berth line: beam / 2 x 1.2 / 0.61 whole, at least 24 scene units.
int32_t departure_clearance(double beam);
// The dynamics step of a tick of tick_ms: tick_ms raised to the timer interval, divided by 10.
double dynamics_step(double tick_ms);

// Operations

// Chooses the next run: g_cur_ship = sidx, the run kind, scene and berth; the next activation prepares it.
void do_setsim2d(int32_t sidx, int16_t simcode, int16_t simart, int16_t anlegeidx);
// The activation's preparation of the run, once after do_setsim2d; false when it did nothing (already prepared).
bool prepare_sim2d_run(const sim2d_setup_screen& screen = {});
// The command "startme": the run starts counting its ticks; the sound lever applies; the status switch is read.
void start_main_loop();
// One tick of the main loop on the stopwatch's time; true when the run's end is due (do_ende2d).
bool sim2d_tick(const sim2d_tick_screen& screen = {});
// The end timer's share of `elapsed` ms: true when it runs out and the run ends (do_ende2d).
bool end_timer_elapsed(double elapsed);
// What the end of a run leaves: the scene's and other ships' pictures freed, the caller released
// (g_sim2d_busy = 0), the sound closed, no end pending. The outcome and damage stay.
void finish_sim2d_run();
