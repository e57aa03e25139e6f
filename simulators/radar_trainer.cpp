// The radar trainer's run without a window.
#include "simulators/radar_trainer.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/random.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "platform/util.h"
#include "platform/velrout2_api.h"
#include "simulation/distances.h"
#include "simulators/own_ship.h"
#include "simulators/radar_drawing.h"
#include "simulators/ship_outlines.h"

#include <algorithm>
#include <cmath>

// Runs one encounter between the player's ship and a target that is aimed to meet it.
// setup_radar_run fills g_radar and both motion states, start_radar_run loads the pictures and
// switches the timer on, and radar_tick then moves, draws and judges. Levers changed by key or
// mouse become orders during a tick's panel redraw, so the ships feel them one tick later. A
// collision, a long enough spell without danger or a give-up leads to do_endradar, which accepts
// only the first end until the next set-up clears `ended`.
RadarRun g_radar;

namespace {

constexpr double PI_SETUP = 3.141592;     // the set-up's and the closest approach's value
constexpr double PI_ECHO = 3.141592653;   // the echo's turn
constexpr double START_SPEED_MOST = 10;   // kn, both ships
// Keeps the target slower than the player, so vo * vo - vt * vt in radar_meeting_time stays above
// zero.
constexpr double TARGET_SHARE_OF_OWN = 0.95;
constexpr double START_AHEAD_M = 120;     // the target's start is shifted this far ahead
constexpr int32_t RUN_TICKS_COUNTED = 10;
// Compared with >, so the 21st danger-free tick in a row ends the run.
constexpr int32_t SAFE_TICKS_TO_PASS = 20;
constexpr int32_t END_PASSES = 200;

// (base, spread) of the target's share of its top speed by playlevel 0, 1, 2.
constexpr double TARGET_SPEED_SHARE[3][2] = {
    {0.3, 0.3},  // beginner
    {0.4, 0.35}, // advanced
    {0.6, 0.4},  // expert
};
// target_speed clamps playlevel to 0..2 and uses it as the row index, so the table needs a row for
// each of those values.
static_assert(std::size(TARGET_SPEED_SHARE) == 3);

// Areas of the mouse (left, top, width, height), in the order they are tried.
constexpr int16_t SPEED_AREA[4] = {570, 217, 64, 216};
constexpr int16_t RUDDER_AREA[4] = {576, 468, 188, 40};
constexpr int16_t BOW_AREA[4] = {576, 519, 188, 40};
constexpr int16_t STERN_AREA[4] = {576, 561, 188, 40};
// The middle of SPEED_AREA: 217 + 216 / 2 = 325. Above it the lever value is negative, which means
// ahead.
constexpr int32_t SPEED_LEVER_ZERO_Y = 325;
// The shared middle of the three slider areas: 576 + 188 / 2 = 670.
constexpr int32_t SLIDER_ZERO_X = 670;

double r() { return double(rnd()); }
double rad(double degrees, double pi) { return degrees / 180 * pi; }
// One unit is 50 / 2.8, about 17.86 pixels at zoom 1; the run's zoom is not applied here.
double pixels(double units) { return units * RADAR_METRES_PER_UNIT / RADAR_METRES_PER_PIXEL; }

// An angle brought into 0..360, 360 excluded.
double into_circle(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    double c = std::fmod(degrees, 360.0);
    if (c < 0)
        c += 360;
    return c >= 360 ? 0 : c; // a hair below 0 lands on 360 itself
}

bool in_area(int16_t x, int16_t y, const int16_t (&a)[4]) { return point_in_rect(x, y, a[0], a[1], a[2], a[3]); }

// A negative type turns into a huge size_t, so at() rejects it as out of range instead of reading
// before the table.
const ShipTypeRecord& type_at(int32_t type) { return g_shiptypes.at(std::size_t(type)); }

// Hands the start speed back through vo, which the speed lever and the target's placing both need.
// A ship without a positive fahrtschub starts at 0.9 of its type's top speed, and either value is
// capped at 10 kn. The ship starts at the origin with heading 0, the frame radar_meeting_time
// assumes.
void setup_own_ship(double& vo) {
    const ShipRecord& s = g_ships.at(std::size_t(g_radar.radar_ship));
    const ShipTypeRecord& t = type_at(s.s_info_idx);
    guarded_statement([&] { vo = s.fahrtschub > 0 ? s.fahrtschub : 0.9 * t.max_geschw; });
    vo = std::min(vo, START_SPEED_MOST);
    init_ship_dynamics(g_own_ship_state, s.s_info_idx, 0, 0, vo, 0);
}

// The target's top-speed share by difficulty, lowered below the player's start speed.
double target_speed(double top, double vo) {
    // With a top speed of 20 kn, a share of 1.0 and vo = 10, the cap gives 10 and the last line
    // lowers it to 9.5.
    double vt = std::min(top, START_SPEED_MOST);
    const auto& share = TARGET_SPEED_SHARE[std::clamp(playlevel, 0, 2)];
    vt *= r() * share[1] + share[0];
    return vt > TARGET_SHARE_OF_OWN * vo ? TARGET_SHARE_OF_OWN * vo : vt;
}

void place_target(double vo) {
    RadarRun& g = g_radar;
    double d = 0, a = 0, x = 0, y = 0, vt = 0, h = 0;
    guarded_statement([&] {
        // The rounding can reach ship_info_cnt itself, one past the last type, hence the
        // correction below.
        g.target_type = to_long(round_half_even(r() * ship_info_cnt));
        if (g.target_type >= ship_info_cnt)
            g.target_type = ship_info_cnt - 1;
    });
    guarded_statement([&] { g.target_art = get_2dsimshipsinfoart(g.target_type); });
    guarded_statement([&] {
        g.target_length = type_at(g.target_type).laenge;
        g.target_beam = type_at(g.target_type).breite;
    });
    // The distance is 1.1 to 1.65 times the two lengths together: ships of 200 m each start 440 to
    // 660 m apart, before the shift ahead is added to y.
    d = (g.own_length + g.target_length) * 1.1 * (r() * 0.5 + 1);
    g.zoom = radar_zoom_for(d);
    // The angle runs from -135 to 135 degrees with 0 dead ahead, which leaves out the quarter
    // astern. A positive angle gives a negative x, the port side.
    a = r() * 270 - 135;
    x = -std::sin(rad(a, PI_SETUP)) * d / RADAR_METRES_PER_UNIT;
    y = std::cos(rad(a, PI_SETUP)) * d / RADAR_METRES_PER_UNIT + START_AHEAD_M / RADAR_METRES_PER_UNIT;
    guarded_statement([&] { vt = target_speed(type_at(g.target_type).max_geschw, vo); });
    const double t = radar_meeting_time(x, y, vo, vt);
    h = radar_target_heading(t, x, y, vo, vt, a);
    // The meeting calculation has y pointing ahead, while the motion state has y pointing down, so
    // y changes its sign here.
    guarded_statement([&] { init_ship_dynamics(g.target_state, g.target_type, x, -y, vt, h); });
}

// Step 12 of the tick: the outlines as last drawn, the target's first.
void collision_check() {
    const RadarOutline& t = g_radar.target_outline;
    const RadarOutline& o = g_radar.own_outline;
    // An outline that has not been drawn yet has no points and cannot be tested.
    if (t.x.empty() || o.x.empty())
        return;
    int32_t ix = 0, iy = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, segment = 0;
    const int32_t hit = velrout2_api::fnVeInter(int32_t(t.x.size()), t.x.data(), t.y.data(), int32_t(o.x.size()),
                                                o.x.data(), o.y.data(), &ix, &iy, &bx1, &by1, &bx2, &by2, &segment);
    // Collinear overlapping segments (2) are a graze the game lets pass.
    if (hit == 1)
        do_endradar(radar_collision_damage(g_radar.relative_speed));
}

// Steps 8 and 9: closest approach and the danger texts.
void judge_danger(double ox, double oy, double tx, double ty, double hl_own, double hl_target) {
    RadarRun& g = g_radar;
    double tcpa = 0, cpa = 0;
    // Also refreshes g_radar.relative_speed, from which collision_check works out the damage later
    // in the same tick. The headings are negated back because radar_tick hands them over with the
    // opposite sign.
    cpacalc(g.target_state.pos_x, g.target_state.pos_y, -hl_target, g.target_state.speed, g_own_ship_state.pos_x,
            g_own_ship_state.pos_y, -hl_own, g_own_ship_state.speed, tcpa, cpa);
    const double c = cpa * 1.094;
    const double dist = std::hypot(tx - ox, ty - oy);
    if (radar_in_danger(tcpa, c, dist, g.own_length, g.target_length)) {
        // For a CPA of 10 units, c is 10.94, which comes to about 500 m and is shown as 0.2699 NM.
        g.cpa_text = format_value(c * 50 / 1.09361 * (0.53961 / 1000), QStringLiteral("#0.0000")) + QStringLiteral(" NM");
        // Danger can rest on the CPA alone when the closest point is already past; the TCPA is
        // then not positive and gets the text instead of a number.
        g.tcpa_text = tcpa > 0 ? format_value(tcpa, QStringLiteral("#0.0")) + QStringLiteral(" SEC") : QStringLiteral("no danger");
        g.safe_ticks = 0;
    } else {
        g.cpa_text = g.tcpa_text = QStringLiteral("no danger");
        ++g.safe_ticks;
    }
}

} // namespace

// Dynamics headings grow counterclockwise and compass courses clockwise: 90 becomes 270, and 0
// becomes 360 and then 0.
double radar_course(double heading) { return into_circle(360 - heading); }

double radar_bearing(double ex, double ey) {
    // Without this case atan2(0, -0.0) would return pi and an echo at the centre would read 180.
    if (ex == 0 && ey == 0)
        return 0;
    // y points down, so -ey is the distance ahead: an echo at (10, 0) reads 90, one at (0, 10)
    // reads 180 and one at (-10, 0) reads 270.
    return into_circle(std::atan2(ex, -ey) * 180 / PI_ECHO);
}

// Turns the offset between the ships by the player's heading, in whole degrees, so that ahead is
// up. With heading 90 the ship points to negative x, and a target at dx = -10, dy = 0 lands at
// about (0, -10), straight ahead.
RadarEcho radar_echo() {
    const RadarRun& g = g_radar;
    const double hl_own = to_long(-g_own_ship_state.heading);
    const double al = rad(-hl_own, PI_ECHO);
    const double dx = pixels(g.target_state.pos_x) - pixels(g_own_ship_state.pos_x);
    const double dy = pixels(g.target_state.pos_y) - pixels(g_own_ship_state.pos_y);
    return {dx * std::cos(al) - dy * std::sin(al), dx * std::sin(al) + dy * std::cos(al)};
}

// The limits of 228 and 456 pixels lie at 638.4 and 1276.8 m, and a distance exactly on a limit
// keeps the smaller zoom.
double radar_zoom_for(double d) {
    const double px = d / RADAR_METRES_PER_PIXEL;
    if (px > 2 * RADAR_RADIUS)
        return 3;
    return px > RADAR_RADIUS ? 2 : 1;
}

// Solves x² + (y - vo * t)² = (vt * t)², the moment when the target's distance to the player's
// future position equals what it can sail. The caller must keep vt below vo. For x = 0, y = 10, vo
// = 10, vt = 5 the value d is 2500 and the roots are 2 and 0.667; the earlier one is returned, a
// head-on meeting.
double radar_meeting_time(double x, double y, double vo, double vt) {
    if (!(vt > 0))
        return -1;
    const double k = 1 / ((vo * vo - vt * vt) * 2);
    const double d = -vo * vo * x * x + vt * vt * x * x + vt * vt * y * y;
    if (!(d > 0))
        return -1;
    const double t1 = (2 * y * vo + 2 * std::sqrt(d)) * k;
    const double t2 = (2 * y * vo - 2 * std::sqrt(d)) * k;
    // With vo above vt both roots have the same sign and t2 is the smaller, so t2 is negative here
    // too and radar_target_heading takes it as no meeting.
    if (t1 < 0)
        return t2;
    return t2 > 0 && t2 < t1 ? t2 : t1;
}

// The arc is measured from straight astern: its cosine is the way to go back along y divided by
// the whole way sailed. In the head-on case y = 10, t = 0.667, vo = 10, vt = 5 it is 3.33 / 3.33 =
// 1, so the arc is 0 and the heading 180. The sign of x decides to which side the arc turns.
double radar_target_heading(double t, double x, double y, double vo, double vt, double a) {
    if (!(t > 0))
        return a + 180;
    // Rounding can carry the cosine a hair past 1 for a target dead ahead; the heading is then exact anyway.
    const double c = std::clamp((y - t * vo) / (t * vt), -1.0, 1.0);
    const double arc = calc_arccos(c) * 180 / PI_SETUP;
    return x >= 0 ? 180 - arc : arc + 180;
}

bool radar_in_danger(double tcpa, double c, double dist, double own_length, double target_length) {
    // Short ships still get a limit of 250: lengths of 100 and 80 give 250, lengths of 200 and 150
    // give 350.
    const double safe = std::max(250.0, own_length + target_length);
    return ((0 < tcpa && tcpa < 600) || c < 300) && dist < safe;
}

// A touch without relative speed still costs 0.02, 5 kn costs 0.52, and from 9.8 kn the damage is
// the full 1.
double radar_collision_damage(double relative_speed) { return std::min(1.0, relative_speed / 10 + 0.02); }

void cpacalc(double xt, double yt, double ht, double vt, double xo, double yo, double ho, double vo, double& tcpa,
             double& cpa) {
    // u and v are the target's velocity minus the player's; the added 90 degrees make heading 0
    // point along the positive v axis.
    double u = std::cos(rad(ht + 90, PI_SETUP)) * vt - std::cos(rad(ho + 90, PI_SETUP)) * vo;
    double v = vt * std::sin(rad(ht + 90, PI_SETUP)) - vo * std::sin(rad(ho + 90, PI_SETUP));
    const double c = std::sqrt(u * u + v * v);
    g_radar.relative_speed = c;
    if (c > 0) {
        u /= c;
        v /= c;
    }
    const double o = rad(ho, PI_SETUP);
    // The direction of relative motion (f, g) and the offset (l, n) are both turned into the
    // player's head-up frame. Since n points down and g up, the terms with g carry opposite signs
    // to those with f in w and in the CPA.
    const double f = std::cos(-o) * u - std::sin(-o) * v;
    const double g = v * std::cos(-o) + u * std::sin(-o);
    const double dx = xt - xo, dy = yt - yo;
    const double l = std::cos(o) * dx - std::sin(o) * dy;
    const double n = dy * std::cos(o) + dx * std::sin(o);
    // w is the way in units along the relative track to the closest point, negative once it is
    // past. A stopped target 10 units ahead of a ship making 10 kn gives w = 10, a TCPA of about
    // 97 s and a CPA of 0.
    const double w = g * n - f * l;
    // Without relative motion the division has no value: the tick shows a TCPA of 0.
    tcpa = c > 0 ? w * 50 / (c * 1852 / 3600) : 0;
    // Without relative motion f, g and w are 0, so the CPA is the present distance.
    cpa = std::hypot(l + f * w, n - g * w);
}

void setup_radar_run() {
    RadarRun& g = g_radar;
    double vo = 0;
    g.relative_speed = 0;
    g.safe_ticks = 0;
    g.radar_ship = g_cur_ship;
    // Lets do_endradar work again; it ignores every call while this is true.
    g.ended = false;
    guarded_statement([&] {
        const ShipTypeRecord& t = type_at(g_ships.at(std::size_t(g.radar_ship)).s_info_idx);
        g.own_length = t.laenge;
        g.own_beam = t.breite;
    });
    guarded_statement([&] { g.own_art = get_2dsimshipart(g.radar_ship); });
    g.run_ticks = 0;
    guarded_statement([&] {
        const ShipRecord& s = g_ships.at(std::size_t(g.radar_ship));
        g.ship_label = s.name1 + QStringLiteral(", ") + format_value(type_at(s.s_info_idx).brt, QStringLiteral("#0")) +
                       QStringLiteral(" grt");
    });
    guarded_statement([] { load_ship_outlines(); });
    // Must precede the lever lines and place_target: it supplies vo and fills in the max_speed
    // they divide by.
    guarded_statement([&] { setup_own_ship(vo); });
    // At vo = 10 and a top speed of 20 the lever stands at -44, and the order below turns it back
    // into 10 kn.
    guarded_statement([&] { g.lever_speed = to_long(-vo * RADAR_SPEED_TRAVEL / g_own_ship_state.max_speed); });
    g.lever_rudder = g.lever_bow = g.lever_stern = 0;
    g.order_rudder = g.order_bow = g.order_stern = 0;
    // The first tick hands the engine this order; it must be this run's, not the last run's.
    guarded_statement([&] { g.order_speed = -g.lever_speed * g_own_ship_state.max_speed / RADAR_SPEED_TRAVEL; });
    guarded_statement([&] { place_target(vo); });
    g.cpa_text = g.tcpa_text = QStringLiteral("no danger");
}

void start_radar_run(picbuf& main) {
    do_events();
    guarded_statement([] { load_radar_overlays(); });
    guarded_statement([&] { setze_dibsundpicbufs(main); });
    g_radar.full_redraw = 1;
    // Restarted after the pictures are made, so that their loading time does not count as motion
    // in the first tick.
    restart_stopwatch(RADAR_STOPWATCH);
    g_radar.timer_on = true;
}

void radar_tick(picbuf& main) {
    RadarRun& g = g_radar;
    double ox = 0, oy = 0, tx = 0, ty = 0, hl_own = 0, hl_target = 0;
    guarded_statement([&] {
        // A tick counts as at least 10 ms, and the restart right after the reading begins the next
        // tick's measurement.
        g.elapsed_ms = std::max(get_stopwatch_ms(RADAR_STOPWATCH), RADAR_TICK_MS);
        restart_stopwatch(RADAR_STOPWATCH);
    });
    // Clears the last target outline from the echo layer; it has to come before do_drawtheship, or
    // old echoes would remain.
    guarded_statement([] { refresh_echo_layer(); });
    do_events();
    g_own_ship_state.rudder_order = g.order_rudder;
    g_own_ship_state.bow_order = g.order_bow;
    g_own_ship_state.stern_order = g.order_stern;
    g_own_ship_state.engine_order = g_own_ship_state.engine_scale * g.order_speed;
    guarded_statement([&] {
        // The dynamics take time in steps of 10 ms: 35 ms measured gives 3.5. Both ships get the
        // same measured time.
        double dt = g.elapsed_ms / 10.0;
        step_ship_dynamics(g_own_ship_state, dt);
    });
    guarded_statement([&] {
        double dt = g.elapsed_ms / 10.0;
        step_ship_dynamics(g.target_state, dt);
    });
    if (g.run_ticks < RUN_TICKS_COUNTED)
        ++g.run_ticks;
    ox = pixels(g_own_ship_state.pos_x);
    oy = pixels(g_own_ship_state.pos_y);
    tx = pixels(g.target_state.pos_x);
    ty = pixels(g.target_state.pos_y);
    guarded_statement([&] {
        hl_own = to_long(-g_own_ship_state.heading);
        hl_target = to_long(-g.target_state.heading);
    });
    RadarEcho echo;
    guarded_statement([&] {
        echo = radar_echo();
        do_drawtheship(echo.x, echo.y, hl_target - hl_own);
    });
    do_events();
    guarded_statement([&] { judge_danger(ox, oy, tx, ty, hl_own, hl_target); });
    // BEARING is read against the echo on the disc: it follows the echo, not the target's heading.
    guarded_statement([&] {
        g.bearing = radar_bearing(echo.x, echo.y);
        draw_radar_info(g.bearing);
    });
    guarded_statement([] { redraw_arrows(); });
    do_events();
    // The sweep refreshes the disc from the echo layer, so it runs after the target is drawn there
    // and before the player's outline goes on top.
    guarded_statement([] { advance_radar_sweep(); });
    guarded_statement([] { draw_own_outline(); });
    guarded_statement([] { collision_check(); });
    guarded_statement([&] { main.refresh(); });
    // A collision in this tick has already cleared timer_on through do_endradar, so a run cannot
    // also end here as passed clear.
    if (g.timer_on && g.run_ticks >= RUN_TICKS_COUNTED && g.safe_ticks > SAFE_TICKS_TO_PASS) {
        g.timer_on = false;
        do_events(3);
        do_endradar(0);
    }
    do_events(2);
}

// The mouse can set levers past their travel, so they are clamped first: a click at the top of the
// speed area, 108 pixels above zero, ends at -88. At a top speed of 20 kn a lever of -44 orders 10
// kn, and a slider at 42 orders 50. A thruster the ship lacks keeps the order of 0 from the
// set-up.
void radar_levers_to_orders() {
    RadarRun& g = g_radar;
    const double top = g_own_ship_state.max_speed;
    g.lever_speed = std::clamp(g.lever_speed, -RADAR_SPEED_TRAVEL, RADAR_SPEED_TRAVEL);
    g.order_speed = -g.lever_speed * top / RADAR_SPEED_TRAVEL;
    for (int32_t* lever : {&g.lever_rudder, &g.lever_bow, &g.lever_stern})
        *lever = std::clamp(*lever, -RADAR_SLIDER_TRAVEL, RADAR_SLIDER_TRAVEL);
    const double per = 100.0 / RADAR_SLIDER_TRAVEL;
    g.order_rudder = g.lever_rudder * per;
    const bool bow = g_own_ship_state.bow_thruster != 0, stern = g_own_ship_state.stern_thruster != 0;
    if (bow && stern) {
        g.order_bow = g.lever_bow * per;
        g.order_stern = g.lever_stern * per;
    } else if (bow) {
        g.order_bow = g.lever_bow * per;
    } else if (stern) {
        // A ship with a stern thruster alone steers it with the first slider.
        g.order_stern = g.lever_bow * per;
    }
}

void radar_key_down(int32_t key, int32_t shift) {
    RadarRun& g = g_radar;
    constexpr int32_t KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
    // Shift is tested first, so with Shift and Ctrl together the arrow keys move the bow lever.
    int32_t& side = (shift & 1) ? g.lever_bow : (shift & 2) ? g.lever_stern : g.lever_rudder;
    switch (key) {
    case KEY_UP:
        // The limit is tested before the step, so keys starting from 0 stop at -82 here and at -80
        // or 80 on the sliders, a little short of the full travel.
        if (!(g.lever_speed < -80))
            g.lever_speed -= 2;
        break;
    case KEY_DOWN:
        if (!(g.lever_speed > 80))
            g.lever_speed += 2;
        break;
    case KEY_HOME:
        g.lever_speed = 0;
        break;
    case KEY_LEFT:
        if (!(side < -79))
            side -= 2;
        break;
    case KEY_RIGHT:
        if (!(side > 79))
            side += 2;
        break;
    default:
        break;
    }
}

void check_s2dr(int32_t button, double x, double y) {
    if (button != 1)
        return;
    RadarRun& g = g_radar;
    guarded_statement([&] {
        const int16_t px = int16_t(whole_part(x) / g_twips_per_pixel_x);
        const int16_t py = int16_t(whole_part(y) / g_twips_per_pixel_y);
        // The speed lever moves in steps of 5 pixels: py = 290 gives -35 / 5 = -7 and a lever of
        // -35. The sliders take the exact pixel offset.
        if (in_area(px, py, SPEED_AREA))
            g.lever_speed = 5 * to_long((py - SPEED_LEVER_ZERO_Y) / 5.0);
        else if (in_area(px, py, RUDDER_AREA))
            g.lever_rudder = px - SLIDER_ZERO_X;
        else if (in_area(px, py, BOW_AREA))
            g.lever_bow = px - SLIDER_ZERO_X;
        else if (in_area(px, py, STERN_AREA))
            g.lever_stern = px - SLIDER_ZERO_X;
    });
}

void radar_give_up() {
    // Checked before the random draws, so a press after the end uses up no random numbers.
    if (g_radar.ended)
        return;
    double damage = 0;
    if (r() < 0.2)
        damage = r() * 0.12 + 0.01;
    do_endradar(damage);
}

void do_endradar(double damage) {
    // A second end while the first lets the event loop run (a give-up pressed after a collision) would
    // overwrite the run's damage.
    if (g_radar.ended)
        return;
    // Set before the event loop runs below, since a give-up can arrive during those passes.
    g_radar.ended = true;
    g_radar.timer_on = false;
    do_events();
    do_events(END_PASSES);
    // The damage is stored before g_radar_busy drops to 0, so whoever sees the flag cleared finds
    // this run's result.
    g_radar_damage = damage;
    g_radar_busy = 0;
    do_events(3);
}
