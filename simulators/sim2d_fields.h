// The 2D simulator's run fields that its engine parts share: view, own ship, sprite sheets, target box, raft.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QString>

#include <array>
#include <cstdint>

// A sprite sheet and its mask, both 24-bit bitmaps owned by the run's set-up and end; 0 = not loaded.
struct SpriteSheet {
    vel_bitmap picture = 0;
    vel_bitmap mask = 0;
    bool loaded() const { return picture != 0 && mask != 0; }
};

// The fields of the simulator window twksim2d, kept in the engine so that a run draws and tests without a
// window; the window only shows scene_dib. A scene point (x, y) lies at bitmap pixel
// (x / zoom_scale + 256 + view_x, y / zoom_scale + 256 + view_y).
struct Sim2dFields {
    // The run as do_setsim2d chose it
    int16_t sim_code = 0;  ///< 0 harbour entry, 1 harbour exit, 2 special open-water scene
    int16_t sim_art = 0;   ///< harbour index or training code for 0 and 1; scene 1..4 for 2 (4: the life raft)
    int32_t sim_ship = 0;  ///< the simulated ship, index into g_ships
    bool main_loop_on = false; ///< Timer1: the 10 ms main loop runs
    double end_timer_ms = -1;  ///< Timer2: ms until it ends the run; -1 not armed (arm_end_timer)

    // View
    vel_bitmap scene_dib = 0;          ///< the 512 x 512 24-bit scene bitmap every layer draws into
    vel_bitmap scene_pattern_dib = 0;  ///< the land texture atlas harbors\sim2d\landparts1.jpg
    double zoom_scale = 1;             ///< scene units per pixel: 1, 2, 4, 8, 16 or 32
    int32_t view_x = 0, view_y = 0;    ///< view shift, pixels

    // The run
    int16_t scene_ready = 0;  ///< 1 from the run's first tick on; no frame is drawn while 0

    // Own ship
    double ship_length_m = 0, ship_beam_m = 0, ship_draught_m = 0; ///< the ship type's laenge, breite, tiefgang
    int16_t ship_kind = 0;             ///< kind 1..7 (own_ship.h): outline, generic picture, berth; 0 unknown
    vel_bitmap ship_dib = 0, ship_mask_dib = 0; ///< sprite and mask; 0 none (drawn as its outline)
    int32_t ship_dib_w = 0, ship_dib_h = 0;     ///< sprite size, pixels
    int16_t own_berth = 0;             ///< the own ship's berth, index into g_berths
    int16_t berth_state = 0;           ///< 1 the ship rectangle lay wholly inside the target box; 2 arrival accepted

    // The life raft of open-water scene 4: position, drift per frame and its direction (degrees)
    double raft_x = 0, raft_y = 0, raft_step = 0, raft_course = 0;

    // Collision marker
    double marker_ms = 0;              ///< ms the marker still shows; 0 hidden
    double marker_x = 0, marker_y = 0; ///< where, scene units
    SpriteSheet marker_sheet;          ///< harbors\sim2d\kollision.png, 40 x 40

    // The scene random table: drawn once a run, read from its start in every frame (scene_drawing.h)
    std::array<double, 501> scene_rnd_table{};
    int16_t scene_rnd_pos = 0; ///< the entry get_rnd returned last

    // Sprite sheets of the berths, the moving parts and the raft scene
    SpriteSheet objects_sheet;   ///< harbors\sim2d\anlegestellen.png: the berth fittings
    SpriteSheet crane_sheet;     ///< harbors\sim2d\cranallnorm.png: the quay crane, five frames of 256 x 64
    SpriteSheet raft_sheet;      ///< harbors\sim2d\rettinsel.png: the life raft, 12 x 12 at (0, 0)
    SpriteSheet mover_sheet;     ///< harbors\sim2d\ships\ferry1.png: a mover path's sprite when it names none, 100 x 23
    SpriteSheet lock_sheet;      ///< harbors\sim2d\schleusen1.png: lock walls, gate leaves and traffic lights
    SpriteSheet bridge_sheet;    ///< harbors\sim2d\bridges.png: bridge pieces
    SpriteSheet container_sheet; ///< harbors\sim2d\containerfield1.png: four container stacks of 134 x 96
    SpriteSheet carrier_sheet;   ///< harbors\sim2d\laufkran1.png: the container yard's carrier, 38 x 48
    SpriteSheet asset_sheet;     ///< harbors\sim2d\assets1.png: the placed assets, cut by g_asset_sprites

    // Target box (setze_anlege), in axes turned by -scene_angle: corner 0 the low x and y, corner 2 the high
    std::array<double, 11> berth_box_x{}, berth_box_y{};
    double scene_angle = 0;                   ///< turn of the target box, degrees
    int32_t berth_view_x = 0, berth_view_y = 0; ///< box centre in pixels without view shift, last drawing

    // The life raft's collision square (setze_insel), closed, scene units
    std::array<int32_t, 6> raft_poly_x{}, raft_poly_y{};
    int32_t raft_poly_count = 0;              ///< 5 once the square is set
    // The run's loop, panel and water (sim2d_run.h, sim2d_panel.h, sim2d_water.h)
    int16_t berth_slot = 0;            ///< the berth argument of do_setsim2d; no step reads it
    int16_t paused = 0;                ///< 1 while the Space key holds the run
    QString status_title;              ///< first line of the status text: the scene's name
    int16_t developer_status = 0;      ///< 1 when the setting DEVELOPER_STATUS_KEY shows the status text in a run
    double end_countdown = -1;         ///< ms until the run ends; -1 while it is not ending
    int16_t pending_zoom = 0;          ///< zoom level 1..6 the zoom lever asks for, 0 none
    int32_t last_zoom_factor = 0;      ///< zoom divisor before the last change (0 taken as 1)
    int16_t first_tick_done = 0;       ///< 1 from the end of the run's first tick on
    int16_t controls_ready = 0;        ///< 1 once the set-up placed the levers: volume and zoom take effect
    double speed_command = 0;          ///< kn, negative astern, from the speed lever
    double rudder_command = 0, bow_command = 0, stern_command = 0; ///< -100..100 %
    QString engine_sound_set;          ///< the ship type's sndfile
    double engine_snd_scale = 0, engine_snd_offset = 0; ///< its sndscale and sndoffset
    int32_t speed_lever = 92, rudder_lever = 88, bow_lever = 85, stern_lever = 85; ///< knob positions
    int32_t sound_lever = 0, zoom_lever = 45, speeddis_lever = 92;
    int16_t has_bow_thruster = 0, has_stern_thruster = 0; ///< the thruster sliders act
    int16_t long_ship = 0;             ///< 1 for a ship over 300 m
    int32_t drag_x = 0, drag_y = 0;    ///< last pointer position on the sea view, pixels
    int16_t button_mode = 0;           ///< panel button under the pointer: 1 give up, 10 centre ship, 11 centre berth
    QString button_picture;            ///< that button's picture stem; + "OVR.bmp", "DWN.bmp", "UP.bmp"
    QString vhf_text, speed_text, heading_text; ///< the status line, speed and heading displays
    vel_bitmap water_dib = 0;          ///< harbors\sim2d\wasserall1.jpg: 16 water frames of 256 x 256 side by side
    int16_t sea_phase = 0;             ///< water phase 0..31
    double water_clock_ms = 0;         ///< ms summed since the last phase step
};

extern Sim2dFields g_sim2d;

// The scene bitmap's side in pixels; the view's centre lies at half of it.
constexpr int32_t SCENE_DIB_SIZE = 512;
constexpr int32_t SCENE_DIB_CENTRE = 256;
// The simulator's half turn: every sine, cosine and sprite turn takes degrees / 180 x this.
constexpr double SIM_HALF_TURN = 3.141592;

// Operations

// Arms the end timer (Timer2) with 1000 ms; arming it again while it runs does not postpone the end.
void arm_end_timer();

// The view transform shared by every layer of a frame

// Degrees as the simulator turns them.
inline double sim_radians(double degrees) { return degrees / 180 * SIM_HALF_TURN; }
// A scene length as whole pixels of the view: [v / zoom_scale].
int32_t view_pixels(double scene_value);
// The bitmap pixel of a scene point: [x / zoom_scale + 256 + view_x], [y / zoom_scale + 256 + view_y].
int32_t view_pixel_x(double x);
int32_t view_pixel_y(double y);
// Draws the width x height area at (source_x, source_y) of a sheet centred on a pixel of the scene bitmap,
// turned by angle radians and shrunk by scale, through the sheet's mask.
void draw_scene_sprite(const SpriteSheet& sheet, int32_t centre_x, int32_t centre_y, int32_t width, int32_t height,
                       int32_t source_x, int32_t source_y, double angle, double scale);
// Draws the contour test's outline through five scene points (whole scene units; the fifth the first again),
// 2 pixels wide at alpha 99.
void draw_contour(const int32_t* xs, const int32_t* ys, int32_t red, int32_t green, int32_t blue);
