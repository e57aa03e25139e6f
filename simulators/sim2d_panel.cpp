// The 2D simulator's control panel without its drawing.
#include "simulators/sim2d_panel.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "platform/event_loop.h"
#include "simulators/own_ship.h"
#include "simulators/ship_dynamics.h"
#include "simulators/sim2d_fields.h"
#include "simulators/sim2d_run.h"
#include "simulators/sim_sound.h"

#include <algorithm>

namespace {

// Turns pointer positions and keys into knob positions, and knob positions into orders in g_sim2d.
// The hit test and the key table only propose a position; nothing changes until store_lever is
// called with it. A zoom order takes a detour: it waits in pending_zoom until the main loop calls
// exe_sh_zoom, which rescales the view shift. Panning and centring write that same shift directly.
struct control_geometry {
    panel_rect hot_spot, strip;
};

// Rows must stay in the order of panel_control, because its value is the index into this table.
constexpr std::array<control_geometry, PANEL_CONTROLS> GEOMETRY{{
    {{570, 206, 64, 186}, {580, 196, 64, 206}}, // speed
    {{570, 439, 195, 46}, {570, 439, 195, 46}}, // rudder
    {{558, 492, 219, 36}, {558, 492, 219, 36}}, // bow thruster
    {{558, 535, 219, 36}, {558, 535, 219, 36}}, // stern thruster
    {{156, 555, 102, 25}, {156, 555, 112, 25}}, // sound
    {{747, 214, 25, 98}, {747, 214, 25, 98}},   // zoom
}};

constexpr panel_rect GIVE_UP_SPOT{22, 540, 109, 38};
constexpr panel_rect CENTRE_SHIP_SPOT{725, 315, 46, 30};
constexpr panel_rect CENTRE_BERTH_SPOT{725, 348, 46, 30};
// The width of -1 makes contains() fail for every point, since x would have to be at least 0 and
// at most -1.
constexpr panel_rect NO_SPOT{0, 0, -1, -1};

// Set while exe_sh_zoom works. It pumps events, and a nested call would otherwise rescale the view
// shift in the middle of a change.
bool in_zoom = false;

int32_t whole(double v) { return to_long(v); }

int32_t knob_position(panel_control c, int32_t mx, int32_t my) {
    switch (c) {
    case panel_control::speed:
        // Snaps to steps of 5 starting at 2: my = 296 gives 90 / 5 = 18 and so 92, the stop. There
        // is no clamp, so my has to come from inside the hot spot.
        return 5 * whole((my - 206) / 5.0) + 2;
    case panel_control::rudder:
        return std::clamp(mx - 578, 0, 171);
    case panel_control::bow:
    case panel_control::stern:
        return std::clamp(mx - 580, 0, 170);
    case panel_control::sound:
        return 13 * whole(std::clamp(mx - 167, 0, 91) / 13.0);
    case panel_control::zoom:
        // Six stops from 0 to 75; the clamp's upper end 76 still rounds to 5 and gives 75.
        return 15 * whole(std::clamp(my - 225, 0, 76) / 15.0);
    }
    return 0;
}

} // namespace

panel_rect control_strip(panel_control c) { return GEOMETRY[std::size_t(c)].strip; }
panel_rect control_hot_spot(panel_control c) { return GEOMETRY[std::size_t(c)].hot_spot; }

panel_rect button_hot_spot(int16_t mode) {
    switch (mode) {
    case BUTTON_GIVE_UP:
        return GIVE_UP_SPOT;
    case BUTTON_CENTRE_SHIP:
        return CENTRE_SHIP_SPOT;
    case BUTTON_CENTRE_BERTH:
        return CENTRE_BERTH_SPOT;
    default:
        return NO_SPOT;
    }
}

QString button_picture_stem(int16_t mode) {
    switch (mode) {
    case BUTTON_GIVE_UP:
        return QStringLiteral("\\images\\btn_2d\\BTN-giveup-");
    case BUTTON_CENTRE_SHIP:
        return QStringLiteral("\\images\\btn_2d\\BTN-centsh-");
    case BUTTON_CENTRE_BERTH:
        return QStringLiteral("\\images\\btn_2d\\BTN-centdst-");
    default:
        return {};
    }
}

double speed_command_of(int32_t lever, double max_speed) {
    // Notch 18 is stop. Lever 2 is notch 0, full ahead; lever 182 is notch 36, which gives
    // -max_speed.
    const int32_t notch = whole((lever - 2) / 5.0);
    return (18 - notch) * max_speed / 18;
}

double rudder_command_of(int32_t lever) { return (lever - 88) / 88.0 * 100; }

double thruster_command_of(int32_t lever) { return (lever - 85) / 85.0 * 100; }

// The scale runs backwards: lever 0 is level 7, lever 39 is level 4 and lever 91 is silent level
// 0.
int16_t sound_level_of(int32_t lever) { return to_integer(7 - lever / 91.0 * 7); }

// Lever 75 is level 1 and lever 0 is level 6. The start position 45 gives 7 - (3 + 1) = 3, the
// level the set-up requests.
int16_t zoom_level_of(int32_t lever) { return to_integer(7 - (lever / 75.0 * 5 + 1)); }

int32_t snapped_speed_lever(int32_t lever) {
    // Both limits are exclusive: 89 to 95 become 92, while 88 and 96 stay as they are.
    if (lever > 88 && lever < 96)
        return SPEED_STOP;
    return std::max(lever, 0);
}

int32_t speed_display_position() {
    const ShipDynamicsState& s = g_own_ship_state;
    // Without a top speed the division below has no meaning, so the marker rests at stop.
    if (s.max_speed == 0)
        return SPEED_STOP;
    return whole(92 - s.speed / s.max_speed * 90);
}

panel_hit hit_test_panel(int button, int32_t mx, int32_t my) {
    panel_hit hit;
    if (button == 0) {
        // Hovering is looked up only with no button down, and dragging only with the left one, so
        // a hit never carries both a hover state and a control.
        for (int16_t mode : {BUTTON_GIVE_UP, BUTTON_CENTRE_SHIP, BUTTON_CENTRE_BERTH})
            if (button_hot_spot(mode).contains(mx, my)) {
                hit.hover = mode;
                break;
            }
    } else if (button == 1) {
        for (std::size_t i = 0; i < PANEL_CONTROLS; ++i) {
            const auto c = panel_control(i);
            if (GEOMETRY[i].hot_spot.contains(mx, my)) {
                hit.control = c;
                hit.position = knob_position(c, mx, my);
                break;
            }
        }
    }
    return hit;
}

std::optional<key_move> key_table(int key_code, int shift) {
    const Sim2dFields& f = g_sim2d;
    const bool with_shift = (shift & SHIFT_MASK) != 0, with_ctrl = (shift & CTRL_MASK) != 0;
    switch (key_code) {
    case KEY_HOME:
        return key_move{panel_control::speed, SPEED_STOP};
    case KEY_UP:
        if (f.speed_lever >= 5)
            return key_move{panel_control::speed, f.speed_lever - 5};
        return std::nullopt;
    case KEY_DOWN:
        // The last step allowed goes from 177 to 182, the full astern notch.
        if (f.speed_lever <= 177)
            return key_move{panel_control::speed, f.speed_lever + 5};
        return std::nullopt;
    case KEY_RIGHT:
        // Shift is tested before Ctrl, so holding both moves the bow thruster.
        if (with_shift)
            return f.bow_lever <= 165 ? std::optional<key_move>(key_move{panel_control::bow, f.bow_lever + 5}) : std::nullopt;
        if (with_ctrl)
            return f.stern_lever <= 165 ? std::optional<key_move>(key_move{panel_control::stern, f.stern_lever + 5})
                                        : std::nullopt;
        return f.rudder_lever <= 166 ? std::optional<key_move>(key_move{panel_control::rudder, f.rudder_lever + 5})
                                     : std::nullopt;
    case KEY_LEFT:
        if (with_shift)
            return f.bow_lever >= 5 ? std::optional<key_move>(key_move{panel_control::bow, f.bow_lever - 5}) : std::nullopt;
        if (with_ctrl)
            return f.stern_lever >= 5 ? std::optional<key_move>(key_move{panel_control::stern, f.stern_lever - 5})
                                      : std::nullopt;
        return f.rudder_lever >= 5 ? std::optional<key_move>(key_move{panel_control::rudder, f.rudder_lever - 5})
                                   : std::nullopt;
    default:
        break;
    }
    // The number keys 1 to 6 put the zoom knob to levels 1 to 6.
    if (key_code >= '1' && key_code <= '6')
        return key_move{panel_control::zoom, 75 - 15 * (key_code - '1')};
    return std::nullopt;
}

// The speed order is computed from the ship's top speed at this moment, so the ship dynamics must
// be initialised first; with a top speed of 0 the order is 0.
void store_lever(panel_control c, int32_t position) {
    Sim2dFields& f = g_sim2d;
    switch (c) {
    case panel_control::speed:
        f.speed_lever = position;
        f.speed_command = speed_command_of(position, g_own_ship_state.max_speed);
        break;
    case panel_control::rudder:
        f.rudder_lever = position;
        f.rudder_command = rudder_command_of(position);
        break;
    case panel_control::bow:
        f.bow_lever = position;
        f.bow_command = thruster_command_of(position);
        break;
    case panel_control::stern:
        f.stern_lever = position;
        f.stern_command = thruster_command_of(position);
        break;
    case panel_control::sound:
        f.sound_lever = position;
        // While the set-up places the knobs the flag is 0, and only the position is stored.
        if (f.controls_ready == 1)
            set_sound_volume(sound_level_of(position));
        break;
    case panel_control::zoom:
        f.zoom_lever = position;
        if (f.controls_ready == 1)
            request_zoom(zoom_level_of(position));
        break;
    }
}

void exe_sh_zoom(int16_t level) {
    if (in_zoom || level < 1 || level > 6)
        return;
    in_zoom = true;
    // Pending events run before the shift is read, so a pan handled here is still rescaled below.
    do_events();
    do_events();
    Sim2dFields& f = g_sim2d;
    if (f.last_zoom_factor == 0)
        f.last_zoom_factor = 1;
    const int32_t factor = 1 << (level - 1);
    // The scene point at the centre stays put: going from factor 1 to 4 turns a shift of 100 into
    // 25, and 100 x 1 equals 25 x 4 scene units.
    if (factor != f.last_zoom_factor) {
        f.view_x = to_long(double(f.view_x) * f.last_zoom_factor / factor);
        f.view_y = to_long(double(f.view_y) * f.last_zoom_factor / factor);
    }
    f.zoom_scale = factor;
    f.last_zoom_factor = factor;
    do_events();
    in_zoom = false;
}

void request_zoom(int16_t level) { g_sim2d.pending_zoom = level; }

void set_sound_volume(int16_t level) { set_sim_volume(level); }

// Adds only the movement since the last call and then moves the drag point along. The caller must
// set drag_x and drag_y when the drag begins, or the view jumps.
void pan_view(int32_t x, int32_t y) {
    Sim2dFields& f = g_sim2d;
    f.view_x += x - f.drag_x;
    f.view_y += y - f.drag_y;
    f.drag_x = x;
    f.drag_y = y;
}

void give_up_run() {
    // Only the running value 0 is replaced; a result already set is kept.
    if (g_sim2d_result == 0)
        g_sim2d_result = 1;
    set_hourglass(true);
    do_events();
    // The loop flag falls first, and the armed timer then counts the rest of the run in
    // end_timer_elapsed.
    g_sim2d.main_loop_on = false;
    do_events();
    arm_end_timer();
    // The run stands still from now on: the status line says at once that the click was taken.
    g_sim2d.vhf_text = RUN_ENDING_TEXT;
    set_hourglass(false);
}

void centre_on_ship() {
    Sim2dFields& f = g_sim2d;
    // Turns metres back into scene units, the inverse of the set-up's conversion, and negates them
    // so that the ship's pixel falls on the bitmap's centre.
    f.view_x = to_long(g_own_ship_state.pos_x * -50 / SCENE_UNIT_M / f.zoom_scale);
    f.view_y = to_long(g_own_ship_state.pos_y * -50 / SCENE_UNIT_M / f.zoom_scale);
}

void centre_on_berth() {
    // Relies on the box centre of the last drawing, so it matches the zoom that was in force then.
    g_sim2d.view_x = -g_sim2d.berth_view_x;
    g_sim2d.view_y = -g_sim2d.berth_view_y;
}
