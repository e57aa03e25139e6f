// The 2D simulator's control panel without its drawing: the levers' orders, the hit test's geometry, the key
// table, the zoom change, the view's panning and centring, and giving up.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// A rectangle of the 800 x 600 panel grid: left, top, width, height.
struct panel_rect {
    int32_t left, top, width, height;
    // Both edges included.
    bool contains(int32_t x, int32_t y) const { return x >= left && x <= left + width && y >= top && y <= top + height; }
};

// The panel's controls, in the order the hit test tries them and calls their setters.
enum class panel_control { speed, rudder, bow, stern, sound, zoom };
constexpr std::size_t PANEL_CONTROLS = 6;

// Hover states of the panel buttons.
constexpr int16_t BUTTON_NONE = 0;
constexpr int16_t BUTTON_GIVE_UP = 1;
constexpr int16_t BUTTON_CENTRE_SHIP = 10;
constexpr int16_t BUTTON_CENTRE_BERTH = 11;

// Lever positions of the set-up.
constexpr int32_t SPEED_STOP = 92;
constexpr int32_t RUDDER_AMIDSHIPS = 88;
constexpr int32_t THRUSTER_OFF = 85;
constexpr int32_t ZOOM_START = 45;

// The platform's key codes the key table knows.
constexpr int KEY_SPACE = 32, KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
constexpr int SHIFT_MASK = 1, CTRL_MASK = 2;

// Where each control's knob is redrawn (its strip) and the hot spot the left button moves it in.
panel_rect control_strip(panel_control c);
panel_rect control_hot_spot(panel_control c);
// A panel button's hot spot and the stem of its pictures below the data folder; BUTTON_NONE has neither.
panel_rect button_hot_spot(int16_t mode);
QString button_picture_stem(int16_t mode);

// Queries: orders from knob positions (whole numbers halves to even)

double speed_command_of(int32_t lever, double max_speed);
double rudder_command_of(int32_t lever);
double thruster_command_of(int32_t lever);
int16_t sound_level_of(int32_t lever);
int16_t zoom_level_of(int32_t lever);
// The speed lever snaps to stop between 88 and 96.
int32_t snapped_speed_lever(int32_t lever);
// The speed display's marker for the own ship's speed: 92 - speed / top speed x 90.
int32_t speed_display_position();

// What the hit test found at a panel pixel for a button state (0 none, 1 left): the hover state, and the new
// knob position of the control under the left button.
struct panel_hit {
    int16_t hover = BUTTON_NONE;
    std::optional<panel_control> control;
    int32_t position = 0;
};
panel_hit hit_test_panel(int button, int32_t mx, int32_t my);

// A key of the key table: the control it moves to which position, or nothing (outside the table, at a limit,
// or Space, which the handler toggles itself).
struct key_move {
    panel_control control;
    int32_t position;
};
std::optional<key_move> key_table(int key_code, int shift);

// Operations

// The lever setters' stored half: knob position and order.
void store_lever(panel_control c, int32_t position);
// The main loop's zoom change: the view point at the centre kept, zoom_scale 1, 2, 4, 8, 16 or 32 for level 1..6.
void exe_sh_zoom(int16_t level);
// The zoom lever's request for the main loop.
void request_zoom(int16_t level);
// The sound lever's level to the four slots.
void set_sound_volume(int16_t level);
// Panning by the pointer moved from drag to (x, y) pixels with the left button held.
void pan_view(int32_t x, int32_t y);
// The hover button's three functions.
void give_up_run();
void centre_on_ship();
void centre_on_berth();
