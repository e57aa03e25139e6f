// The speed lever: bitmaps, drawing through the routing library's blit, and the lever's movement rules.
#include "screenkit/speed_lever.h"

#include "screenkit/dib_loading.h"
#include "core/globals.h"
#include "core/guard.h"
#include "screenkit/pictures.h"
#include "platform/picbuf.h"
#include "platform/event_loop.h"
#include "platform/velrout2_api.h"
#include "core/numbers.h"

#include <algorithm>

// Keeps a speed lever: its bitmaps, its position and the speed that follows from it. After
// load_lever_bitmaps, rette_reglerdib must save the clean canvas in the sheet's spare area,
// because draw_lever starts by copying it back from there. The mouse and key handlers change
// lever_pos alone; draw_lever then limits it and works out speed_set, while follow_lever lets the
// indicator trail behind the handle. Parking frees the sheet and its mask, and restoring repeats
// loading, saving and, if needed, drawing in that order.
const char* const LEVER_CANVAS_PICTURE = "\\images\\speed_control";
const char* const LEVER_SHEET_PICTURE = "\\images\\radarovl1";
const char* const LEVER_MASK_PICTURE = "\\images\\radarovlm1";

namespace {

// The picture as 24 bits in `buffer`; false when it cannot be loaded (the buffer then holds none).
bool load_24(picbuf& buffer, const char* picture) {
    // The names start with "\images\", so the override folders apply to the lever's pictures too.
    return load_picture_24(buffer, g_app_path + QString::fromLatin1(picture));
}

// The sheet or its mask, loaded once per run through the loading buffer, which keeps nothing.
void load_once(vel_bitmap& handle, picbuf& temp, const char* picture) {
    // A failed load leaves the handle at 0, so the next call tries again.
    if (handle != 0)
        return;
    if (load_24(temp, picture))
        handle = temp.bitmap_copy();
    temp.release();
}

// Limited before narrowing, so a far-off value cannot wrap round in 16 bits.
int16_t clamp_position(int32_t p) { return int16_t(std::clamp<int32_t>(p, LEVER_TOP, LEVER_BOTTOM)); }

constexpr double LOAD_WITHOUT_SLOWDOWN = 0.95;
constexpr double LOWEST_MIN_SPEED = 1; ///< knots
constexpr int KEY_UP = 38, KEY_DOWN = 40;

// Set while a handler runs, cleared however it ends.
struct busy_flag {
    int16_t& flag;
    explicit busy_flag(int16_t& f) : flag(f) { flag = 1; }
    ~busy_flag() { flag = 0; }
};

} // namespace

speed_lever::~speed_lever() {
    free_dib(dib_lever_bg);
    free_dib(dib_sprites);
    free_dib(dib_sprite_mask);
}

double overload_speed_factor(double load_ratio) {
    if (load_ratio <= LOAD_WITHOUT_SLOWDOWN)
        return 1;
    // A load ratio of 1.06 gives 1 - 0.11 / 1.1 = 0.9; from 1.5 upwards the factor stays at 0.5.
    return std::max(0.5, 1 - (load_ratio - LOAD_WITHOUT_SLOWDOWN) / 1.1);
}

// A top speed of 1 knot or less leaves no range, since the minimum is at least 1. Callers test
// this before they move the lever or divide by the range.
bool lever_has_range(const speed_lever& lever) { return lever.speed_max > lever.speed_min; }

int16_t lever_position_for(const speed_lever& lever, double speed) {
    if (!lever_has_range(lever))
        return LEVER_TOP;
    // The inverse of lever_speed: with a range of 5 to 20, speed 12.5 gives half of LEVER_BOTTOM.
    // The result is limited to 16 bits, not to the track, so a speed outside the range gives a
    // position off its ends until draw_lever clamps it.
    const double p = LEVER_BOTTOM - (speed - lever.speed_min) * LEVER_BOTTOM / (lever.speed_max - lever.speed_min);
    return int16_t(std::clamp(round_half_even(p), -32768.0, 32767.0));
}

void set_lever_range(speed_lever& lever, double type_top_speed, double load_ratio) {
    lever.speed_max = type_top_speed * overload_speed_factor(load_ratio);
    // A type with top speed 20 at load ratio 1.06 gets 18 as maximum and 4.5 as minimum; a maximum
    // of 2 gets 1, not 0.5.
    lever.speed_min = std::max(LOWEST_MIN_SPEED, lever.speed_max / 4);
}

void point_lever(speed_lever& lever, int16_t& busy, int16_t button, int32_t px, int32_t py) {
    if (busy == 1)
        return;
    // The flag belongs to the caller and must be set before do_events, which can deliver another
    // pointer event; that one then returns at the test above.
    busy_flag running(busy);
    do_events(1);
    const int16_t target = lever_position_at(px, py);
    // A negative target means that the pointer is outside the lever's mouse area.
    if (button == 1 && target >= 0 && lever_has_range(lever))
        lever.lever_pos = target;
    do_events(1);
}

bool press_lever_key(speed_lever& lever, int16_t& busy, int key_code) {
    if (busy == 1 || (key_code != KEY_UP && key_code != KEY_DOWN) || !lever_has_range(lever))
        return false;
    busy_flag running(busy);
    // Up lowers the position and so raises the speed. At either end the clamp keeps the position,
    // and the key still counts as handled.
    lever.lever_pos = clamp_position(lever.lever_pos + (key_code == KEY_UP ? -1 : 1));
    return true;
}

double lever_speed(const speed_lever& lever, int16_t position) {
    // Position 0 gives speed_max and LEVER_BOTTOM gives speed_min, with a straight line between
    // them.
    return lever.speed_min + (lever.speed_max - lever.speed_min) * (LEVER_BOTTOM - position) / LEVER_BOTTOM;
}

int16_t lever_position_at(int32_t px, int32_t py) {
    if (px < LEVER_MOUSE_LEFT || px > LEVER_MOUSE_RIGHT || py < LEVER_MOUSE_TOP || py > LEVER_MOUSE_BOTTOM)
        return -1;
    // The offset is the distance from the handle's top to the point where the pointer holds it.
    // Near the ends of the mouse area the result is held on the track.
    return clamp_position(py - LEVER_GRIP_OFFSET);
}

void load_lever_bitmaps(speed_lever& lever, picbuf& speed, picbuf& temp) {
    if (lever.dib_lever_bg != 0) {
        // The buffer has to let go of the canvas before it is freed.
        speed.show_bitmap(0);
        free_dib(lever.dib_lever_bg);
    }
    if (load_24(speed, LEVER_CANVAS_PICTURE)) {
        lever.dib_lever_bg = speed.bitmap_copy();
        // The buffer now shows the lever's own copy, the bitmap that draw_lever paints on.
        speed.show_bitmap(lever.dib_lever_bg);
    }
    // A fresh canvas has no lever on it yet.
    lever.canvas_drawn = false;
    lever.sheet_parked = false;
    load_once(lever.dib_sprites, temp, LEVER_SHEET_PICTURE);
    load_once(lever.dib_sprite_mask, temp, LEVER_MASK_PICTURE);
}

// Must run after loading and before the first draw_lever; a canvas with a handle on it would put
// that handle into the background of later drawings.
void rette_reglerdib(speed_lever& lever) {
    if (lever.dib_sprites == 0 || lever.dib_lever_bg == 0)
        return;
    const int32_t rect[6] = {LEVER_SPARE_X, LEVER_SPARE_Y, LEVER_CANVAS_WIDTH, LEVER_CANVAS_HEIGHT, 0, 0};
    velrout2_api::fnVelblit(lever.dib_sprites, lever.dib_lever_bg, 0, rect, 1, 0);
}

void q2_blit(const speed_lever& lever, vel_bitmap destdib, int32_t xdest, int32_t ydest, int32_t dx, int32_t dy,
             int32_t xsrc, int32_t ysrc, int32_t alphaflg) {
    const int32_t rect[6] = {xdest, ydest, dx, dy, xsrc, ysrc};
    velrout2_api::fnVelblit(destdib, lever.dib_sprites, lever.dib_sprite_mask, rect, 1, alphaflg);
}

void draw_lever(speed_lever& lever) {
    const bool drawable = lever.dib_lever_bg != 0 && lever.dib_sprites != 0 && lever.dib_sprite_mask != 0;
    failure_record ignored;
    if (drawable)
        guarded(ignored, "lever canvas", [&] {
            // Copies the clean canvas back, which removes the indicator and handle of the previous
            // drawing.
            q2_blit(lever, lever.dib_lever_bg, 0, 0, LEVER_CANVAS_WIDTH, LEVER_CANVAS_HEIGHT, LEVER_SPARE_X,
                    LEVER_SPARE_Y, 0);
            q2_blit(lever, lever.dib_lever_bg, LEVER_INDICATOR_X, lever.lever_shown + LEVER_TRACK_Y,
                    LEVER_INDICATOR_W, LEVER_INDICATOR_H, LEVER_INDICATOR_SRC_X, LEVER_INDICATOR_SRC_Y, 1);
        });
    // Done with or without bitmaps, so that position and speed stay valid when the pictures could
    // not be loaded.
    lever.lever_pos = lever_has_range(lever) ? clamp_position(lever.lever_pos) : LEVER_TOP;
    if (drawable) {
        guarded(ignored, "lever handle", [&] {
            q2_blit(lever, lever.dib_lever_bg, LEVER_HANDLE_X, lever.lever_pos + LEVER_TRACK_Y, LEVER_HANDLE_W,
                    LEVER_HANDLE_H, LEVER_HANDLE_SRC_X, LEVER_HANDLE_SRC_Y, 1);
        });
        lever.canvas_drawn = true;
    }
    lever.speed_set = lever_speed(lever, lever.lever_pos);
}

// Each call moves the indicator by a full step while the gap is larger than the step, and by 1
// after that, so it cannot overshoot the handle.
void follow_lever(speed_lever& lever) {
    if (lever.lever_shown < lever.lever_pos - LEVER_FOLLOW_STEP)
        lever.lever_shown = int16_t(lever.lever_shown + LEVER_FOLLOW_STEP);
    else if (lever.lever_shown > lever.lever_pos + LEVER_FOLLOW_STEP)
        lever.lever_shown = int16_t(lever.lever_shown - LEVER_FOLLOW_STEP);
    else if (lever.lever_shown < lever.lever_pos)
        ++lever.lever_shown;
    else if (lever.lever_shown > lever.lever_pos)
        --lever.lever_shown;
}

void release_lever_bitmaps(speed_lever& lever, picbuf& speed) {
    if (lever.dib_lever_bg != 0) {
        speed.show_bitmap(0);
        free_dib(lever.dib_lever_bg);
    }
    park_lever_sheet(lever);
    lever.sheet_parked = false; // for good: nothing to read again on a showing
}

void park_lever_sheet(speed_lever& lever) {
    // With nothing loaded the flag keeps its value, so a lever that has no sheet is not marked for
    // restoring.
    if (lever.dib_sprites == 0 && lever.dib_sprite_mask == 0)
        return;
    free_dib(lever.dib_sprites);
    free_dib(lever.dib_sprite_mask);
    lever.sheet_parked = true;
}

bool restore_lever_sheet(speed_lever& lever, picbuf& speed, picbuf& temp) {
    if (!lever.sheet_parked)
        return false;
    // The sheet's spare area held the clean canvas, which only a fresh canvas gives again.
    const bool drawn = lever.canvas_drawn;
    // This call clears canvas_drawn, which is why its value was taken beforehand.
    load_lever_bitmaps(lever, speed, temp);
    rette_reglerdib(lever);
    if (drawn) {
        // Drawing sets the speed from the position: the speed the player chose stays as it was.
        const double speed_set = lever.speed_set;
        draw_lever(lever);
        lever.speed_set = speed_set;
    }
    return true;
}
