// A run of the 2D harbour simulator: its choice, set-up, tick and end, without the window.
#include "simulators/sim2d_run.h"

#include "core/catalogue_records.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/harbour_berths.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "screenkit/dib_loading.h"
#include "simulators/container_yards.h"
#include "simulators/locks.h"
#include "simulators/movers.h"
#include "simulators/other_ships.h"
#include "simulators/own_ship.h"
#include "simulators/scene_drawing.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/ship_contacts.h"
#include "simulators/ship_dynamics.h"
#include "simulators/ship_outlines.h"
#include "simulators/sim2d_fields.h"
#include "simulators/sim2d_panel.h"
#include "simulators/sim2d_water.h"
#include "simulators/sim_sound.h"

#include <QFile>

#include <cmath>

// Takes a run from choice to clean-up, with its state in g_sim2d and g_own_ship_state. do_setsim2d
// records the choice and clears the prepared flag; prepare_sim2d_run then loads the scene, places
// the ship and starts the loop. Each sim2d_tick moves the lever orders into the ship's state,
// advances ship and scene, and returns true when the arrival countdown runs out. Giving up ends
// through the separate end timer instead. finish_sim2d_run stops the loop and releases the
// pictures and sounds.
int16_t g_sim2d_prepared = 0;

namespace {

constexpr int32_t KNOB_UNSET = -9999;
constexpr int16_t START_ZOOM_LEVEL = 3;
constexpr double LONG_SHIP_M = 300;
constexpr double TWO_FORM_LENGTH_M = 240;
const QString REPLACEMENT_SCENE = QStringLiteral("harbors\\shapes\\training2.ply");

// Guards sim2d_tick against itself: it pumps events midway, and one of them may ask for another
// tick.
bool in_tick = false;
int32_t focus_count = 0;

bool opens(const QString& path) {
    QFile file(game_path(path));
    return file.open(QIODevice::ReadOnly);
}

// Dynamics positions from scene units.
double position_of(double scene_units) { return scene_units / 50 * SCENE_UNIT_M; }

// Goes from ship to type through two checked lookups; at() throws on an index out of range, so
// callers run it inside a guarded step.
const ShipTypeRecord& own_type() {
    return g_shiptypes.at(std::size_t(g_ships.at(std::size_t(g_sim2d.sim_ship)).s_info_idx));
}

// The run's scene file and title (the set-up's scene step).
void load_run_scene() {
    Sim2dFields& f = g_sim2d;
    QString file;
    if (f.sim_code == 0 || f.sim_code == 1) {
        // Training codes are tried first; a code that is none of them leaves the title untouched
        // and is then taken as a harbour index.
        file = training_scene(f.sim_art, f.status_title);
        if (file.isEmpty())
            file = harbour_scene(f.sim_art, f.status_title);
    } else if (f.sim_code == 2) {
        file = open_water_scene(f.sim_art, f.ship_length_m);
    }
    if (!file.isEmpty())
        load_harbour_scene(file);
}

void choose_own_berth() {
    Sim2dFields& f = g_sim2d;
    f.own_berth = 0;
    if (g_berth_count <= 0)
        return;
    int32_t longest = NO_SCENE_BERTH;
    const int32_t found = search_berth(longest);
    // A found berth wins; otherwise the one search_berth left in longest is used. If neither is
    // valid, index 0 stays.
    const int32_t berth = found != NO_SCENE_BERTH ? found : longest;
    if (berth >= 0)
        f.own_berth = int16_t(berth);
}

// The ship's start: on a road in from the sea, beside its berth, or at the scene's origin.
void place_ship_at_start() {
    Sim2dFields& f = g_sim2d;
    double x = 0, y = 0, heading = 0;
    const bool has_berths = g_berth_count > 0;
    if (f.sim_code == 0 || (f.sim_code == 2 && has_berths)) {
        // The start used when the scene has no roads: x = -7 and y = 0.24 in dynamics units.
        x = -350.0 / 50;
        y = 12.0 / 50;
        heading = 280;
        if (g_road_count > 0) {
            // Rounds to the nearest index: with 3 roads a draw of 0.3 gives 0.6 and so road 1. The
            // clamp keeps the index inside the table.
            const int32_t m = std::clamp(to_long(rnd() * (g_road_count - 1)), 0, g_road_count - 1);
            const BerthRecord& road = g_roads.at(std::size_t(m));
            // With the scene normed on the road's centre the ship starts at 0, 0, and the default
            // start above is dropped.
            do_norm(road.cx, road.cy);
            x = y = 0;
            heading = to_long(270 - road.angle);
        }
    } else if (f.sim_code == 1 && has_berths) {
        const BerthRecord& berth = g_berths.at(std::size_t(f.own_berth));
        do_norm(berth.cx, berth.cy);
        const double d = departure_clearance(f.ship_beam_m);
        // Stands the ship off at right angles to the berth: for angle 0 the turn is 90 degrees, so
        // x stays near 0 and y becomes minus the clearance.
        const double a = sim_radians(berth.angle + 90);
        x = position_of(-d * std::cos(a));
        y = position_of(-d * std::sin(a));
        heading = to_long(90 - berth.angle);
    } else if (f.sim_code == 1) {
        // An exit without berths shifts the ship sideways by its beam only: 40 m gives -(20 - 19)
        // / 50 = -0.02.
        x = -(f.ship_beam_m / 2 - 16 - 3) / 50;
    }
    double speed = 0;
    init_ship_dynamics(g_own_ship_state, g_ships.at(std::size_t(f.sim_ship)).s_info_idx, x, y, speed, heading);
}

void set_lever(const sim2d_setup_screen& screen, panel_control c, int32_t position) {
    // A screen with its own setter takes over completely, storing included; the thruster test
    // below covers only runs without one.
    if (screen.set_lever) {
        screen.set_lever(int(c), position);
        return;
    }
    if ((c == panel_control::bow && g_sim2d.has_bow_thruster == 0) ||
        (c == panel_control::stern && g_sim2d.has_stern_thruster == 0))
        return;
    store_lever(c, position);
}

void run(const std::function<void()>& step) {
    // Calling an empty std::function throws, so this test lets a screen leave out steps it does
    // not need.
    if (step)
        step();
}

// The arrival test of a tick in which the ship lay wholly inside its target box.
void test_arrival(double tick_ms) {
    Sim2dFields& f = g_sim2d;
    if (f.berth_state <= 0)
        return;
    if (f.sim_code == 0) {
        // Too fast, ahead or astern, withdraws the state, so the ship must be found inside the box
        // again in a later tick.
        if (std::fabs(g_own_ship_state.speed) >= BERTH_SPEED_KN) {
            set_hourglass(false);
            f.berth_state = 0;
            return;
        }
        play_horn_sound();
        // The same tick subtracts tick_ms further on, so adding it here leaves the full
        // ARRIVAL_END_MS.
        f.end_countdown = tick_ms + ARRIVAL_END_MS;
    } else {
        // The subtraction later in this tick brings the countdown to 0, so the run ends at once.
        f.end_countdown = tick_ms;
    }
    f.berth_state = 2;
    g_sim2d_result = 0;
}

} // namespace

QString training_scene(int16_t code, QString& title) {
    struct training {
        int16_t code;
        const char* title;
        const char* file;
    };
    static constexpr training TRAININGS[] = {
        {9999, "Easy", "harbors\\shapes\\norm.ply"},
        {9998, "training 1", "harbors\\shapes\\training.ply"},
        {9997, "training 2", "harbors\\shapes\\training2.ply"},
        {9996, "testfile 1", "harbors\\shapes\\norm2.ply"},
        {9995, "testfile 1", "harbors\\shapes\\norm3.ply"},
    };
    for (const training& t : TRAININGS)
        if (t.code == code) {
            title = QString::fromLatin1(t.title);
            return QString::fromLatin1(t.file);
        }
    return {};
}

QString harbour_scene(int32_t harbour, QString& title) {
    if (harbour >= 0 && std::size_t(harbour) < g_harbours.size()) {
        const HarbourRecord& h = g_harbours[std::size_t(harbour)];
        title = h.name;
        // The first candidate that opens wins, so the order of the list is the order of
        // preference.
        for (const QString& path : harbour_layout_candidates(h.bildinfostadtnummer, harbour))
            if (opens(path))
                return path;
    }
    // Reached for an index outside the table and for a harbour without a readable layout; in the
    // second case the harbour's name set above is overwritten.
    title = QStringLiteral("replacement harbour");
    return REPLACEMENT_SCENE;
}

QString open_water_scene(int16_t scene, double length) {
    switch (scene) {
    case 1:
        return length >= TWO_FORM_LENGTH_M ? QStringLiteral("harbors\\shapes\\reef2.ply")
                                           : QStringLiteral("harbors\\shapes\\reef1.ply");
    case 2:
        return rnd() < 0.5 ? QStringLiteral("harbors\\shapes\\iceberg1.ply")
                           : QStringLiteral("harbors\\shapes\\iceberg1-2.ply");
    case 3:
        // Ships of 240 m and more have one fixed form; only shorter ones draw between two.
        if (length >= TWO_FORM_LENGTH_M)
            return QStringLiteral("harbors\\shapes\\untief2.ply");
        return rnd() < 0.5 ? QStringLiteral("harbors\\shapes\\untief1.ply")
                           : QStringLiteral("harbors\\shapes\\untief1-2.ply");
    default:
        return {};
    }
}

// The clearance is 1.2 times half the beam, in scene units and never below 24, so a narrow ship
// still keeps some distance.
int32_t departure_clearance(double beam) { return std::max(to_long(beam / 2 * 1.2 / SCENE_UNIT_M), 24); }

// A 40 ms tick counts as 4 steps; ticks below the interval count as one whole interval.
double dynamics_step(double tick_ms) { return std::max(tick_ms, double(TICK_INTERVAL_MS)) / 10; }

void do_setsim2d(int32_t sidx, int16_t simcode, int16_t simart, int16_t anlegeidx) {
    g_cur_ship = sidx;
    g_sim2d.sim_code = simcode;
    g_sim2d.sim_art = simart;
    g_sim2d.berth_slot = anlegeidx;
    g_sim2d_prepared = 0;
}

bool prepare_sim2d_run(const sim2d_setup_screen& screen) {
    // A second call for the same choice returns before touching anything, so it cannot reset a run
    // in progress.
    if (g_sim2d_prepared == 1)
        return false;
    failure_record log;
    Sim2dFields& f = g_sim2d;
    set_hourglass(true);
    guarded(log, "sound", [] { init_sim_sound(); });
    // Far outside the knob ranges, so no old position passes for the current one before the levers
    // are placed below.
    f.speed_lever = f.rudder_lever = f.bow_lever = f.stern_lever = f.zoom_lever = f.speeddis_lever = KNOB_UNSET;
    // Set ahead of the loading steps and screen callbacks, so a call arriving during them returns
    // at once.
    g_sim2d_prepared = 1;
    f.controls_ready = 0;
    // Stays pending until the first tick is done, so the second unpaused tick applies it.
    f.pending_zoom = START_ZOOM_LEVEL;
    g_sim2d_result = 0;
    f.paused = 0;
    f.scene_ready = f.first_tick_done = 0;
    f.marker_ms = 0;
    f.end_countdown = -1;
    f.berth_state = 0;
    f.has_bow_thruster = f.has_stern_thruster = 0;
    f.sim_ship = g_cur_ship;
    guarded(log, "panel picture", [&] { run(screen.show_panel); });
    guarded(log, "sea view", sea_init);
    guarded(log, "random table", fill_scene_rnd_table);
    guarded(log, "knobs", [&] { run(screen.load_knobs); });
    guarded(log, "outlines", load_ship_outlines);
    guarded(log, "thrusters", [&] {
        const ShipTypeRecord& t = own_type();
        f.has_bow_thruster = t.bugstrahl == 1 ? 1 : 0;
        f.has_stern_thruster = t.heckstrahl == 1 ? 1 : 0;
        run(screen.thruster_panel);
    });
    guarded(log, "scene counts", reset_scene_counts);
    // Must come before the scene and start steps: the length selects the open-water file and the
    // beam sets the distance from the berth.
    guarded(log, "ship", [&] {
        const ShipTypeRecord& t = own_type();
        f.ship_length_m = t.laenge;
        f.ship_beam_m = t.breite;
        f.ship_draught_m = t.tiefgang;
        f.long_ship = f.ship_length_m > LONG_SHIP_M ? 1 : 0;
    });
    guarded(log, "kind", [&] { f.ship_kind = get_2dsimshipart(f.sim_ship); });
    f.status_title.clear();
    // The order scene, berth, start is fixed: the berth is chosen among those loaded, and the
    // start position reads the chosen one.
    guarded(log, "scene", load_run_scene);
    guarded(log, "berth", choose_own_berth);
    guarded(log, "start", place_ship_at_start);
    // Scene 4 gets no file from open_water_scene, so its empty sea is loaded here, after the ship
    // has been placed.
    guarded(log, "open sea", [&] {
        if (f.sim_code == 2 && f.sim_art == 4)
            load_harbour_scene(QStringLiteral("harbors\\shapes\\null.ply"));
    });
    guarded(log, "ship picture", get_shipshape);
    f.raft_x = rnd() * 600 - 256;
    f.raft_y = -rnd() * 100 - 376;
    f.raft_step = rnd() * 0.4;
    f.raft_course = rnd() * 360;
    guarded(log, "panel texts", [&] { run(screen.panel_texts); });
    guarded(log, "sounds", [&] {
        const ShipTypeRecord& t = own_type();
        f.engine_sound_set = t.sndfile;
        f.engine_snd_scale = t.sndscale;
        f.engine_snd_offset = t.sndoffset;
        load_sim_sounds(f.engine_sound_set);
    });
    // The levers follow the ship's start because the speed order needs its top speed.
    // controls_ready is still 0, so storing the zoom knob requests nothing.
    set_lever(screen, panel_control::speed, SPEED_STOP);
    set_lever(screen, panel_control::rudder, RUDDER_AMIDSHIPS);
    set_lever(screen, panel_control::stern, THRUSTER_OFF);
    set_lever(screen, panel_control::bow, THRUSTER_OFF);
    set_lever(screen, panel_control::zoom, ZOOM_START);
    f.controls_ready = 1;
    do_events(2);
    guarded(log, "start", [&] {
        if (screen.start)
            screen.start();
        else
            start_main_loop();
        start_engine_sound(f.engine_sound_set);
    });
    // Placed after controls_ready becomes 1, unlike the other levers, so that storing it also sets
    // the volume.
    set_lever(screen, panel_control::sound, soundvolume);
    set_hourglass(false);
    return true;
}

QString run_status_text() {
    const Sim2dFields& f = g_sim2d;
    QString goal;
    if (f.sim_code == 1 && g_road_count > 0)
        goal = REACH_EXIT_TEXT;
    else if (f.sim_code != 1 && g_berth_count > 0)
        goal = REACH_BERTH_TEXT;
    // The line break is added only between two non-empty parts.
    if (f.status_title.isEmpty() || goal.isEmpty())
        return f.status_title + goal;
    return f.status_title + QStringLiteral("\r\n") + goal;
}

void start_main_loop() {
    g_sim2d.end_countdown = -1;
    g_sim2d.berth_state = 0;
    g_sim2d.developer_status = setting_switched_on(DEVELOPER_STATUS_KEY) ? 1 : 0;
    // Restarted here so that the loading time does not count as part of the first tick.
    restart_stopwatch(RUN_STOPWATCH);
    set_sim_volume(sound_level_of(soundvolume));
    g_sim2d.main_loop_on = true;
}

bool sim2d_tick(const sim2d_tick_screen& screen) {
    if (in_tick)
        return false;
    in_tick = true;
    failure_record log;
    Sim2dFields& f = g_sim2d;
    ShipDynamicsState& state = g_own_ship_state;
    // Runs ahead of the pause test, so the water keeps moving while the run is held.
    guarded(log, "water", [] {
        sea_refresh_start();
        do_timer_sea();
    });
    double tick_ms = get_stopwatch_ms(RUN_STOPWATCH);
    // Also restarted in paused ticks; otherwise the first tick after a pause would step the ship
    // by the whole pause.
    restart_stopwatch(RUN_STOPWATCH);
    tick_ms = std::max(tick_ms, double(TICK_INTERVAL_MS));
    guarded(log, "status", [&] {
        if (f.end_countdown >= 0)
            f.vhf_text = RUN_ENDING_TEXT;
        else if (f.developer_status == 0)
            f.vhf_text = run_status_text();
        else
            f.vhf_text = f.status_title + QStringLiteral("\r\n tech info: ") + format_value(1000 / tick_ms, QStringLiteral("#0.0")) +
                         QStringLiteral(" fps");
    });
    // Leaves before the orders, the movement and the countdown, so all three stand still. in_tick
    // has to be cleared here too, or no later tick would run.
    if (f.paused == 1) {
        f.vhf_text = QStringLiteral("Paused game...");
        in_tick = false;
        return false;
    }
    if (++focus_count > FOCUS_TICKS) {
        guarded(log, "focus", [&] { run(screen.give_focus); });
        focus_count = 0;
    }
    guarded(log, "zoom", [&] {
        // The first tick is drawn at the old scale; the change waits for the next one.
        if (f.pending_zoom > 0 && f.first_tick_done != 0) {
            exe_sh_zoom(f.pending_zoom);
            f.pending_zoom = 0;
        }
    });
    state.rudder_order = f.rudder_command;
    state.bow_order = f.bow_command;
    state.stern_order = f.stern_command;
    state.engine_order = state.engine_scale * f.speed_command;
    guarded(log, "engine pitch",
            [&] { update_engine_pitch(f.speed_command, state.speed, f.engine_snd_scale, f.engine_snd_offset); });
    if (f.zoom_scale == 0)
        f.zoom_scale = 1;
    guarded(log, "dynamics", [&] {
        // The ship freezes once the end countdown runs, the loop is off or a result is set, though
        // the scene is still drawn.
        if (f.end_countdown < 0 && f.main_loop_on && g_sim2d_result == 0)
            step_own_ship(tick_ms);
    });
    guarded(log, "speed", [&] { f.speed_text = format_value(state.speed, QStringLiteral("#0.00")) + QStringLiteral(" kn"); });
    guarded(log, "heading", [&] {
        // Mirrors the turning sense and folds into 0..359: heading 90 shows 270, 0 gives 360 and
        // shows 0, and 400 gives -40 and shows 320.
        int32_t h = to_long(360 - state.heading);
        if (h < 0)
            h += 360;
        if (h > 359)
            h -= 360;
        f.heading_text = format_value(h, QStringLiteral("#0.00")) + QStringLiteral(" deg");
    });
    guarded(log, "speed display", [&] { run(screen.display_speed); });
    do_events();
    if (f.first_tick_done == 0) {
        // Set before the redraw, so this first tick already draws a frame.
        f.scene_ready = 1;
        f.first_tick_done = 1;
    }
    guarded(log, "scene", redraw_scene);
    guarded(log, "movers", [&] { drive_mpath(tick_ms); });
    guarded(log, "life raft", [&] { drift_raft(tick_ms); });
    guarded(log, "container yards", [&] { drive_container(tick_ms); });
    guarded(log, "locks", [&] { drive_locks(tick_ms); });
    guarded(log, "cranes", [&] { drive_berthanim(tick_ms); });
    guarded(log, "outlines", gen_ship2dpoly);
    // An ending run takes no further collision or arrival test, so its result is not changed by
    // them.
    if (f.end_countdown < 0) {
        guarded(log, "marker", [&] { drive_kollision(tick_ms); });
        guarded(log, "arrival", [&] { test_arrival(tick_ms); });
    }
    guarded(log, "sea view", [&] { run(screen.show_sea); });
    bool ended = false;
    // An exit accepted in a 10 ms tick starts at 10, drops to 0 here and returns true from the
    // same tick.
    if (f.end_countdown > 0) {
        f.end_countdown -= tick_ms;
        set_hourglass(true);
        ended = f.end_countdown <= 0;
    }
    in_tick = false;
    return ended;
}

bool end_timer_elapsed(double elapsed) {
    Sim2dFields& f = g_sim2d;
    if (f.end_timer_ms < 0)
        return false;
    // With 1000 ms armed and calls of 400 ms, 600 and 200 remain and the third call returns true.
    // Disarming then makes it report the end only once.
    f.end_timer_ms -= elapsed;
    if (f.end_timer_ms > 0)
        return false;
    f.end_timer_ms = -1;
    return true;
}

void finish_sim2d_run() {
    failure_record log;
    // The loop is switched off before the bitmaps it draws with are released.
    g_sim2d.main_loop_on = false;
    guarded(log, "scene sprites", release_scene_sprites);
    guarded(log, "other ships", fremd_ship_release);
    // The sea view's pictures and the own ship's sprite (some 40 MB) go with the run and are loaded again by
    // the next: kept, they held a game that once sailed a training run at that size for good.
    guarded(log, "sea view", sea_release);
    guarded(log, "ship", [] {
        free_dib(g_sim2d.ship_dib);
        free_dib(g_sim2d.ship_mask_dib);
    });
    g_sim2d_busy = 0;
    guarded(log, "sound", cleanup_sound);
    g_sim2d.end_countdown = -1;
    // Must end up negative, because arm_end_timer arms only a timer that is not running.
    g_sim2d.end_timer_ms = -1;
}
