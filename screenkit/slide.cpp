// The ship slide: loading its pictures, composing its frames on the canvas and moving it on the stopwatch.
#include "screenkit/slide.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/colour.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "platform/velrout2_api.h"
#include "screenkit/dib_loading.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

// Shows a ship sailing through a scrolling sea, composed on one canvas that is kept between
// slides. start_slide replaces the pictures; after that each advance_slide measures the time since
// the previous tick, has draw_slide compose the frame at the current strip position, and then
// moves the position on. The state is global, so starting a slide replaces the one before it.
// Because do_events can let another tick or start in midway, separate flags stop starting,
// advancing and composing from being entered twice.
vel_bitmap g_slide_bk = 0;
vel_bitmap g_slide_bk_mask = 0;
vel_bitmap g_slide_ship = 0;
vel_bitmap g_slide_ship_mask = 0;
vel_bitmap g_slide_canvas = 0;
int16_t g_slide_ship_width = 0;
int16_t g_slide_ship_height = 0;
int32_t g_slide_waterline = 0;
int32_t g_slide_waterempty = 0;
double g_slide_load = 0;
double g_slide_shift = 0;
double g_slide_pos = 0;
int16_t g_slide_ready = 0;
int16_t g_slide_drawing = 0;

namespace {

const char* const STRIP_PICTURE = "images\\slide\\slidebk1.png";
const char* const STRIP_MASK = "images\\slide\\slidebk1_m.png";
constexpr double CANVAS_MIDDLE = 238.5;
constexpr game_colour CANVAS_BLUE = game_rgb(0, 0, 255);
constexpr int32_t SLIDE_STOPWATCH = 0;

// Re-entry guards: timer ticks can arrive while the slide yields to the event loop.
int16_t advancing = 0;
int16_t starting = 0;
int16_t composing = 0;

void wait_for_frame() {
    while (g_slide_drawing == 1)
        do_events();
}

// The strip's size goes into locals and is dropped; the side view's size is kept for placing the
// ship. A ship_type outside the list throws at at(), after the strip is loaded but before the side
// view is.
void load_slide_pictures(int32_t ship_type) {
    int16_t width = 0, height = 0;
    g_slide_bk = load_dib(QLatin1String(STRIP_PICTURE), width, height);
    g_slide_bk_mask = load_mask_dib(QLatin1String(STRIP_MASK), width, height);
    const ShipTypeRecord& type = g_shiptypes.at(std::size_t(ship_type));
    load_side_view(type.bildinforeferenz, g_slide_ship, g_slide_ship_mask, g_slide_ship_width, g_slide_ship_height);
    g_slide_waterline = type.waterline;
    g_slide_waterempty = type.waterempty;
}

// free_slide leaves this handle alone, so later starts return at once. After a failed creation the
// handle is still 0 and the next start tries again.
void make_canvas(picbuf& target) {
    if (g_slide_canvas != 0)
        return;
    if (target.create_blank(SLIDE_CANVAS_WIDTH, SLIDE_CANVAS_HEIGHT, CANVAS_BLUE))
        g_slide_canvas = target.bitmap_copy();
}

// g_slide_ready becomes 1 at the end of a start even when a loading step failed, so the handles
// have to be tested as well.
bool slide_complete() {
    return g_slide_ready == 1 && g_slide_bk != 0 && g_slide_bk_mask != 0 && g_slide_ship != 0 &&
           g_slide_ship_mask != 0 && g_slide_canvas != 0;
}

// The sea: behind the ship copied, in front of it blended through the strip's mask.
void blit_sea(const slide_pieces& pieces, int32_t alphaflg) {
    for (int32_t i = 0; i < pieces.count; ++i) {
        const slide_piece& p = pieces.piece[std::size_t(i)];
        // Order of the values: canvas x and y, width and height, then the strip's x and y.
        const int32_t rect[6] = {p.canvas_x, 0, p.width, SLIDE_CANVAS_HEIGHT, p.strip_x, 0};
        velrout2_api::fnVelblit(g_slide_canvas, g_slide_bk, g_slide_bk_mask, rect, 1, alphaflg);
    }
}

void blit_ship() {
    // An empty water line below the picture's last row is pulled up to the picture's height. Zero
    // means not given and must stay zero, as slide_centre_y chooses its formula by it.
    if (g_slide_waterempty != 0 && g_slide_waterempty > g_slide_ship_height)
        g_slide_waterempty = g_slide_ship_height;
    // The first two values are the centre of the ship here, not the left and top as in blit_sea.
    const int32_t rect[6] = {slide_centre_x(g_slide_ship_width, g_slide_shift),
                             slide_centre_y(g_slide_ship_height, g_slide_waterline, g_slide_waterempty, g_slide_load),
                             g_slide_ship_width, g_slide_ship_height, 0, 0};
    velrout2_api::fnVelblitAll(g_slide_canvas, g_slide_ship, g_slide_ship_mask, rect, 1, 0.0, 1.0, 0, 0, 255, 256);
}

} // namespace

slide_pieces slide_strip_pieces(int32_t x) {
    slide_pieces pieces;
    // At x = 700 the strip's last 254 columns fill the canvas from 0, and 223 columns from the
    // strip's start follow at 254, together 477. At x = 477 the second piece would have width 0,
    // so the count is 1.
    if (x < SLIDE_CANVAS_WIDTH) {
        pieces.count = 1;
        pieces.piece[0] = {0, x, SLIDE_CANVAS_WIDTH};
        return pieces;
    }
    pieces.piece[0] = {0, x, SLIDE_STRIP_WIDTH - x};
    pieces.piece[1] = {SLIDE_STRIP_WIDTH - x, 0, x - SLIDE_CANVAS_WIDTH};
    pieces.count = pieces.piece[1].width > 0 ? 2 : 1;
    return pieces;
}

int32_t slide_centre_x(int16_t ship_width, double shift) {
    // A narrow view has a negative shift that would push it to the right, so the shift is left
    // out. A view 600 wide has shift 123 and its centre at 115.5 before conversion.
    return to_long(ship_width < SLIDE_CANVAS_WIDTH ? CANVAS_MIDDLE : CANVAS_MIDDLE - shift);
}

int32_t slide_centre_y(int16_t ship_height, int32_t waterline, int32_t waterempty, double load) {
    const double half = ship_height / 2.0;
    // The water line moves from the empty row to the loaded row with the load. With height 100,
    // waterline 60, waterempty 80 and load 0.5 it is row 70, so the centre is 93 - 70 + 50 = 73;
    // the picture's top is then at 23 and its row 70 on sea row 93.
    if (waterempty != 0)
        return to_long(SLIDE_SEA_ROW - (waterempty + (int64_t(waterline) - waterempty) * load) + half);
    // Without an empty line, waterline counts as the half-load line, and the ship rises or sinks
    // by up to a quarter of the height below it. With height 100 and waterline 60 the centre is 75
    // empty, 85 at half load and 95 full.
    return to_long((SLIDE_SEA_ROW_PLAIN - int64_t(waterline)) - (0.5 - load) * (ship_height - int64_t(waterline)) / 2.0 +
                   half);
}

double scale_slide_speed(double x) { return x * SLIDE_SPEED_FACTOR; }

void start_slide(picbuf_control& target, int32_t ship_type, double load) {
    // Stored ahead of the guard, so a start refused because another is running still passes on its
    // load.
    g_slide_load = load;
    if (starting == 1)
        return;
    starting = 1;
    g_slide_ready = 0;
    wait_for_frame();
    free_slide();
    failure_record ignored;
    guarded(ignored, "load slide", [&] { load_slide_pictures(ship_type); });
    guarded(ignored, "make canvas", [&] { make_canvas(target.buffer()); });
    g_slide_ready = 1;
    // Needs the side view's width, so it comes after loading.
    g_slide_shift = g_slide_ship_width - SLIDE_CANVAS_WIDTH;
    starting = 0;
}

void advance_slide(picbuf_control& target, QTimer& timer, double speed) {
    if (advancing == 1)
        return;
    advancing = 1;
    int32_t elapsed = get_stopwatch_ms(SLIDE_STOPWATCH);
    // Restarted before drawing, so the time a frame takes counts towards the next tick.
    restart_stopwatch(SLIDE_STOPWATCH);
    if (elapsed > SLIDE_LONGEST_TICK_MS)
        elapsed = SLIDE_GAP_TICK_MS;
    failure_record ignored;
    if (target.control_visible()) {
        do_events();
        guarded(ignored, "draw frame", [&] {
            int32_t x = to_long(g_slide_pos);
            // A position such as 953.7 that rounds up to 954 is column 0 of the next turn.
            if (x >= SLIDE_STRIP_WIDTH)
                x = 0;
            draw_slide(target, x);
        });
        target.buffer().refresh();
        do_events();
    } else {
        timer.stop();
    }
    g_slide_pos += elapsed * speed;
    // Whole turns of the strip at once, so that the position stays within the strip at any speed.
    if (g_slide_pos >= SLIDE_STRIP_WIDTH)
        g_slide_pos = std::fmod(g_slide_pos, double(SLIDE_STRIP_WIDTH));
    advancing = 0;
}

void draw_slide(picbuf_control& target, int32_t x) {
    if (!slide_complete() || composing == 1)
        return;
    composing = 1;
    g_slide_drawing = 1;
    if (x >= SLIDE_STRIP_WIDTH || x < 0)
        x = 0;
    const slide_pieces pieces = slide_strip_pieces(x);
    failure_record ignored;
    // This pass covers the full canvas and so wipes the previous frame. The ship must come next
    // and the masked sea last, or the waves would not lie over the hull.
    guarded(ignored, "sea behind", [&] { blit_sea(pieces, 0); });
    guarded(ignored, "ship", [&] { blit_ship(); });
    guarded(ignored, "sea in front", [&] { blit_sea(pieces, 1); });
    guarded(ignored, "show canvas", [&] { target.buffer().show_bitmap(g_slide_canvas); });
    // The steps above are guarded, so a failing one still gets here; a flag left at 1 would block
    // later frames and keep wait_for_frame looping.
    g_slide_drawing = 0;
    composing = 0;
}

void free_slide() {
    g_slide_ready = 0;
    // Freeing the bitmaps during a frame would leave its blits with dead handles.
    wait_for_frame();
    free_dib(g_slide_bk);
    free_dib(g_slide_bk_mask);
    free_dib(g_slide_ship);
    free_dib(g_slide_ship_mask);
}
