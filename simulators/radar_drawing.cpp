// The radar trainer's picture.
#include "simulators/radar_drawing.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/random.h"
#include "platform/picbuf.h"
#include "platform/velrout2_api.h"
#include "screenkit/dib_loading.h"
#include "screenkit/pictures.h"
#include "simulators/radar_trainer.h"
#include "simulators/ship_outlines.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double PI = 3.141592; // the disc's value
const char* const BACKGROUND = "\\images\\radar";
const char* const SHEET = "\\images\\radarovl1";
const char* const SHEET_MASK = "\\images\\radarovlm1";

// Sprites of the sheet: source x, y, width, height.
struct sheet_sprite {
    int32_t x, y, w, h;
};
// The three thruster panels have the same size and lie 96 rows apart in the sheet, so
// setze_dibsundpicbufs can swap one for another at a single screen position.
constexpr sheet_sprite PANEL_BOTH{0, 0, RADAR_THRUSTER_PANEL_W, RADAR_THRUSTER_PANEL_H};
constexpr sheet_sprite PANEL_STERN{0, 96, RADAR_THRUSTER_PANEL_W, RADAR_THRUSTER_PANEL_H};
constexpr sheet_sprite PANEL_BOW{0, 192, RADAR_THRUSTER_PANEL_W, RADAR_THRUSTER_PANEL_H};
constexpr sheet_sprite SPEED_KNOB{240, 0, 62, 20};
constexpr sheet_sprite THRUSTER_KNOB{240, 21, 49, 36};
constexpr sheet_sprite SPEED_ARROW{240, 83, 49, 22};
constexpr sheet_sprite RUDDER_KNOB{240, 131, 24, 46};

// The ZERO values are where a knob or arrow is drawn when its lever or speed is 0; redraw_arrows
// adds the current offset to them.
constexpr int32_t SPEED_KNOB_X = 580, SPEED_KNOB_ZERO_Y = 317;
constexpr int32_t ARROW_X = 704, ARROW_ZERO_Y = 318;
constexpr int32_t RUDDER_KNOB_ZERO_X = 661, RUDDER_KNOB_Y = 468;
constexpr double THRUSTER_KNOB_ZERO_X = 645.5;

// Glyphs are 10 x 16 in the sheet but drawn at half size, 5 x 8. An advance of 6 leaves one pixel
// between letters, and a line step of 16 / 2 + 2 = 10 leaves two between lines.
constexpr int32_t GLYPH_W = 10, GLYPH_H = 16, GLYPH_ADVANCE = 6, LINE_STEP = GLYPH_H / 2 + 2, TAB_STEP = 88;
const QString SPACES5 = QStringLiteral("     ");
const QString CR = QStringLiteral("\r");

int32_t whole(double v) { return to_long(v); }

bool load_24(picbuf& buffer, const char* picture) {
    return load_picture_24(buffer, g_app_path + QString::fromLatin1(picture));
}

void load_once(vel_bitmap& handle, const char* picture) {
    // A loaded picture is kept, so repeated calls cost nothing; a failed load leaves the handle at
    // 0 and the next call tries again.
    if (handle != 0)
        return;
    picbuf loading; // Picbuf1: it hands the copy out and keeps nothing
    if (load_24(loading, picture))
        handle = loading.bitmap_copy();
}

// A copy of a bitmap block the game made (24 bits, no colour table).
vel_bitmap copy_dib(vel_bitmap from) {
    if (from == 0)
        return 0;
    const auto* h = reinterpret_cast<const vel_info_header*>(from);
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // (15 + 3) / 4 * 4 = 16. Width and height are taken without sign because a DIB may carry a
    // negative height.
    const std::size_t stride = (std::size_t(std::abs(h->biWidth)) * 3 + 3) / 4 * 4;
    const std::size_t size = h->biSize + std::size_t(h->biClrUsed) * 4 + stride * std::size_t(std::abs(h->biHeight));
    void* block = std::malloc(size);
    if (block == nullptr)
        return 0;
    std::memcpy(block, reinterpret_cast<const void*>(from), size);
    return vel_bitmap(block);
}

void blit_sprite(vel_bitmap dest, const sheet_sprite& s, int32_t x, int32_t y, int32_t masked) {
    q_blit(dest, x, y, s.w, s.h, s.x, s.y, masked);
}

// Copies of the echo layer's line from the centre to the rim at each angle from..to by step, ends inclusive.
template <typename Draw> void for_angles(double from, double to, double step, Draw&& draw) {
    // The small addend keeps the last angle when the division comes out just under a whole number:
    // 1.5 by 0.1 has to give 15 steps, thus 16 lines. Each angle is computed from its index, so
    // rounding errors do not add up. A `to` below `from` draws nothing.
    const int32_t count = int32_t(std::floor((to - from) / step + 1e-9));
    for (int32_t i = 0; i <= count; ++i)
        draw(from + i * step);
}

void echo_line(double angle, int32_t alpha) {
    int32_t x = 0, y = 0;
    // Ships are painted only into ships_dib; these lines carry them to the screen, so a target
    // shows up or moves only where the sweep passes.
    radar_disc_point(angle, RADAR_RADIUS, x, y);
    velrout2_api::fnVelRadarLine(g_radar.screen_dib, g_radar.ships_dib, RADAR_CX, RADAR_CY, x, y, alpha);
}

void solid_segment(double angle, double r0, double r1, int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    radar_disc_point(angle, r0, x0, y0);
    radar_disc_point(angle, r1, x1, y1);
    velrout2_api::fnVelRadarSolidLine(g_radar.screen_dib, x0, y0, x1, y1, alpha, red, green, blue);
}

// Clutter close to the centre (five flecks a degree) and noise anywhere on the disc (one a degree).
void clutter_and_noise(int32_t from, int32_t to) {
    const double zoom = g_radar.zoom;
    for (int32_t p = from; p <= to; ++p)
        for (int i = 0; i < 5; ++i) {
            const double q = double(rnd());
            // Squaring draws the flecks towards the centre: at zoom 1 a q of 0.5 gives 8.5 pixels
            // and 0.1 gives 0.34. Dividing by zoom shrinks the cluttered area along with the rings
            // and ships.
            const double r = q * q * 34 / zoom;
            const int32_t alpha = whole(double(rnd()) * 100 + 29);
            solid_segment(p, r, r + 1, alpha, 0, 255, 0);
        }
    for (int32_t p = from; p <= to; ++p) {
        // Unlike the clutter, this noise ignores the zoom and spreads over the full radius.
        const double r = double(rnd()) * RADAR_RADIUS;
        const int32_t alpha = whole(double(rnd()) * 50 + 19);
        solid_segment(p, r, r + 1, alpha, 0, 255, 0);
    }
}

QString with_unit(double v, const char* unit) {
    return format_value(v, QStringLiteral("#0.00")) + QString::fromLatin1(unit) + SPACES5;
}

} // namespace

// Angle 0 points along positive x and 90 along positive y. Angles past 360 are fine, which
// draw_radarscreen relies on when the beam wraps.
void radar_disc_point(double angle, double r, int32_t& x, int32_t& y) {
    x = whole(RADAR_CX + r * std::cos(angle * PI / 180));
    y = whole(RADAR_CY + r * std::sin(angle * PI / 180));
}

// A larger zoom shows a wider area: at zoom 2 the first ring has radius 50 and the next ones
// follow every 25 pixels.
int32_t radar_first_ring(double zoom) { return whole(100 / zoom); }
int32_t radar_ring_step(double zoom) { return whole(50 / zoom); }

// Has to run before setze_dibsundpicbufs, which takes the thruster panel from the sheet and stores
// the clean knob panel in it.
void load_radar_overlays() {
    load_once(g_radar.overlay_dib, SHEET);
    load_once(g_radar.overlay_mask_dib, SHEET_MASK);
}

void setze_dibsundpicbufs(picbuf& main) {
    RadarRun& g = g_radar;
    // The picture buffer must let go of the bitmap before it is freed, or it would go on showing
    // released memory.
    if (g.screen_dib != 0) {
        main.release();
        main.show_bitmap(0);
        free_dib(g.screen_dib);
    }
    free_dib(g.ships_dib);
    free_dib(g.clean_dib);
    if (!load_24(main, BACKGROUND))
        return;
    g.screen_dib = main.bitmap_copy();
    main.show_bitmap(g.screen_dib);
    const bool bow = g_own_ship_state.bow_thruster != 0, stern = g_own_ship_state.stern_thruster != 0;
    g.panel_bow = int16_t(bow);
    g.panel_stern = int16_t(stern);
    if (bow || stern) {
        const sheet_sprite& variant = bow && stern ? PANEL_BOTH : bow ? PANEL_BOW : PANEL_STERN;
        blit_sprite(g.screen_dib, variant, RADAR_THRUSTER_PANEL_X, RADAR_THRUSTER_PANEL_Y, 0);
    }
    // The panel under the knobs, kept in the sheet so that every tick can restore it.
    if (g.overlay_dib != 0) {
        // Source and destination coordinates are the same, so the panel sits in the sheet where it
        // sits on the screen, and redraw_arrows can copy it back with one rectangle. It is saved
        // before any knob is drawn.
        const int32_t rect[6] = {RADAR_PANEL_X, RADAR_PANEL_Y, RADAR_PANEL_W, RADAR_PANEL_H, RADAR_PANEL_X, RADAR_PANEL_Y};
        velrout2_api::fnVelblit(g.overlay_dib, g.screen_dib, 0, rect, 1, 0);
    }
    // The rings go in before the two copies are made. Echo lines copied from ships_dib therefore
    // bring the rings back instead of wiping them out.
    draw_assets(g.screen_dib);
    g.clean_dib = copy_dib(g.screen_dib);
    g.ships_dib = copy_dib(g.clean_dib);
}

void draw_assets(vel_bitmap dib) {
    const int32_t step = radar_ring_step(g_radar.zoom);
    // At a very large zoom the step becomes 0 (50 / 200 = 0.25), and the loop below would never
    // end.
    if (step <= 0)
        return;
    for (int32_t r = radar_first_ring(g_radar.zoom); r <= RADAR_RADIUS; r += step) {
        // Each ring is a chain of one-degree chords, starting from its point at angle 0.
        int32_t px = RADAR_CX + r, py = RADAR_CY;
        for (int32_t a = 0; a <= 360; ++a) {
            int32_t x = 0, y = 0;
            radar_disc_point(a, r, x, y);
            velrout2_api::fnVelRadarSolidLine(dib, px, py, x, y, 12, 50, 255, 0);
            px = x;
            py = y;
        }
    }
}

// Paints the sector the beam crossed since the last call. beam_last is where that call stopped and
// beam_prev where its bright beam stands. After a wrap the angle runs past 360: from 355 to 5 the
// sector is 355..365, and the next call takes beam_last back to 5.
void draw_radarscreen(int32_t initflg, double angle) {
    RadarRun& g = g_radar;
    if (g.beam_last >= 360)
        g.beam_last -= 360;
    if (angle < g.beam_last)
        angle += 360;
    const int32_t beam = whole(angle);
    if (initflg == 1) {
        // With angle 360 this makes the sector 0..360, so the whole disc is painted at once and no
        // old beam is removed.
        g.beam_prev = beam;
        g.beam_last = 0;
    } else {
        // Removes the previous beam by copying the echo layer over it. The beam is one degree
        // wide; 1.5 degrees are covered so that no edge of it remains.
        for_angles(g.beam_prev, g.beam_prev + 1.5, 0.1, [](double p) { echo_line(p, 255); });
    }
    g.beam_prev = beam;
    // The beam grows stronger towards its leading edge: alpha is 0 at `beam`, about 100 half a
    // degree on and 200 at the full degree.
    for_angles(beam, beam + 1, 0.1, [beam](double p) { solid_segment(p, 0, RADAR_RADIUS, whole((p - beam) * 200), 0, 128, 0); });
    // Starting three degrees back covers the end of the last sector again, which dims the flecks
    // left there. The alpha below 255 lets part of the old picture through.
    for_angles(g.beam_last - 3, beam, 0.2, [](double p) { echo_line(p, 100); });
    for (int32_t p = g.beam_last; p <= beam; ++p)
        echo_line(p, 200);
    // Comes after the echo lines, which would otherwise cover the new flecks.
    clutter_and_noise(g.beam_last, beam);
    g.beam_last = beam;
}

void advance_radar_sweep() {
    RadarRun& g = g_radar;
    // 40 turns a minute are 240 degrees a second, or about 0.24 a millisecond, so a tick of 25 ms
    // moves the beam by 6 degrees. The loop below also takes in a long tick that spans several
    // turns.
    g.sweep_angle += g.elapsed_ms * (40.0 / 60) / 2.777;
    while (g.sweep_angle > 360)
        g.sweep_angle -= 360;
    // A requested full redraw paints the disc once and clears its flag; the normal sweep step
    // follows in the same call.
    if (g.full_redraw == 1) {
        draw_radarscreen(1, 360);
        g.full_redraw = 0;
    }
    draw_radarscreen(0, g.sweep_angle);
}

// Puts the bare background with its rings back into the echo layer. Targets have to be drawn after
// this call; without it their earlier outlines would pile up in the layer.
void refresh_echo_layer() {
    free_dib(g_radar.ships_dib);
    g_radar.ships_dib = copy_dib(g_radar.clean_dib);
}

void do_drawtheship(double x, double y, double angle) {
    const RadarRun& g = g_radar;
    draw_ship_poly(0, g.ships_dib, g.target_art, g.target_beam, g.target_length, whole(x), whole(y), angle);
}

// Scales, turns and places the outline of a ship kind, keeps the result in g_radar as the own or
// the target outline, and draws it. x and y are offsets from the disc centre in pixels at zoom 1;
// breite and laenge are in metres.
void draw_ship_poly(int32_t flagship, vel_bitmap db1, int32_t shiptype1, double breite, double laenge, int32_t x,
                    int32_t y, double winkel) {
    const double zoom = g_radar.zoom;
    const double cx = x / zoom + RADAR_CX, cy = y / zoom + RADAR_CY;
    const double g = whole(winkel) * PI / 180;
    const double lp = whole(laenge / RADAR_METRES_PER_PIXEL) / zoom;
    const double bp = whole(breite / RADAR_METRES_PER_PIXEL) / zoom;
    // Kinds count from 1 and outlines from 0. A kind without an outline draws nothing and leaves
    // the stored outline as it was.
    const int32_t k = shiptype1 - 1;
    if (k < 0 || k >= g_ship_outline_count)
        return;
    const ShipOutlineRecord& shape = g_ship_outlines.at(std::size_t(k));
    RadarOutline& out = flagship == 1 ? g_radar.own_outline : g_radar.target_outline;
    out.x.clear();
    out.y.clear();
    for (int16_t i = 0; i < shape.outline_points; ++i) {
        // Outline points are fractions of beam and length. With lp = 40 and a turn of 90 degrees,
        // the point (0, 0.5) becomes py = 20 and lands 20 pixels to the negative x side of the
        // centre.
        const double px = bp * shape.outline_x.at(std::size_t(i)), py = lp * shape.outline_y.at(std::size_t(i));
        out.x.push_back(whole(std::cos(g) * px - std::sin(g) * py + cx));
        out.y.push_back(whole(std::sin(g) * px + std::cos(g) * py + cy));
    }
    if (out.x.empty())
        return;
    // The stored outline is closed by repeating its first point, unless the shape already ends
    // where it began.
    if (out.x.back() != out.x.front() || out.y.back() != out.y.front()) {
        out.x.push_back(out.x.front());
        out.y.push_back(out.y.front());
    }
    std::vector<int32_t> points;
    for (std::size_t i = 0; i < out.x.size(); ++i) {
        points.push_back(out.x[i]);
        points.push_back(out.y[i]);
    }
    const int32_t n = int32_t(out.x.size());
    // The own ship is only a white line; a target is filled in dark green and then edged in bright
    // green.
    if (flagship == 1) {
        velrout2_api::fnVelPolyLine(db1, points.data(), n, 0, 0, 1, 0, 255, 255, 255, 255);
        return;
    }
    velrout2_api::fnVelPoly1(db1, db1, points.data(), n, 0, 0, 0, 0, 0, 255, 1, 0, 128, 0);
    velrout2_api::fnVelPolyLine(db1, points.data(), n, 0, 0, 1, 0, 255, 0, 255, 0);
}

// Draws text from the font in the sheet. A carriage return goes back to x one line down, a tab
// adds a fixed 88 pixels rather than going to a stop, and other characters below 32 only advance.
void draw_text_dib(vel_bitmap destdib, const QString& text, int32_t x, int32_t y) {
    if (g_radar.overlay_dib == 0 || g_radar.overlay_mask_dib == 0)
        return;
    int32_t cx = x, cy = y;
    for (const QChar ch : text) {
        const int32_t n = ch.unicode();
        if (n == 13) {
            cx = x;
            cy += LINE_STEP;
            continue;
        }
        if (n == 9) {
            cx += TAB_STEP;
            continue;
        }
        if (n >= 32) {
            // The font runs down its columns, 16 characters in each, starting with the space: 'A'
            // (65) gives 33, so column 2, row 1.
            const int32_t q = (n - 32) / 16, m = (n - 32) % 16;
            const int32_t rect[6] = {cx, cy, GLYPH_W / 2, GLYPH_H / 2, RADAR_FONT_X + RADAR_FONT_COLUMN * q, RADAR_FONT_ROW * m};
            velrout2_api::fnVelblitScale(destdib, g_radar.overlay_dib, g_radar.overlay_mask_dib, rect, 1, 0, 2);
        }
        cx += GLYPH_ADVANCE;
    }
}

void q_blit(vel_bitmap destdib, int32_t xdest, int32_t ydest, int32_t dx, int32_t dy, int32_t xsrc, int32_t ysrc,
            int32_t alphaflg) {
    const int32_t rect[6] = {xdest, ydest, dx, dy, xsrc, ysrc};
    velrout2_api::fnVelblit(destdib, g_radar.overlay_dib, g_radar.overlay_mask_dib, rect, 1, alphaflg);
}

QString radar_values_text(double bearing) {
    const RadarRun& g = g_radar;
    // The empty entries keep each value on the row of its label in radar_labels_text; a row added
    // to one list has to be added to the other.
    return QStringList{QString(), QString(), with_unit(bearing, " DEG"), g.cpa_text + SPACES5, g.tcpa_text + SPACES5,
                       with_unit(g.target_state.speed, " KN"), with_unit(radar_course(g.target_state.heading), " DEG"),
                       QString(), QString(), QString(), with_unit(g_own_ship_state.speed, " KN"),
                       with_unit(radar_course(g_own_ship_state.heading), " DEG")}
        .join(CR);
}

QString radar_labels_text() {
    const RadarRun& g = g_radar;
    QStringList labels{QStringLiteral("TARGET DATA"), QString(), QStringLiteral("BEARING"), QStringLiteral("CPA"),
                       QStringLiteral("TCPA"), QStringLiteral("SPEED"), QStringLiteral("COURSE"), QString(),
                       QStringLiteral("SHIP DATA"), QString(), QStringLiteral("SPEED"), QStringLiteral("COURSE")};
    // Declared outside the guarded statement, so the line is still put together with an empty
    // number if no rate was set.
    QString fps;
    guarded_statement([&] { fps = format_value(1000.0 / g.elapsed_ms, QStringLiteral("#0.0")); });
    labels << QString() << QStringLiteral("FPS :") + fps + QStringLiteral(" ZOOM: ") + QString::number(g.zoom) + SPACES5
           << QString() << g.ship_label;
    return labels.join(CR);
}

void draw_radar_info(double bearing) {
    draw_text_dib(g_radar.screen_dib, radar_values_text(bearing), RADAR_VALUES_X, RADAR_TEXT_Y);
    draw_text_dib(g_radar.screen_dib, radar_labels_text(), RADAR_LABELS_X, RADAR_TEXT_Y);
}

void redraw_arrows() {
    RadarRun& g = g_radar;
    const vel_bitmap dest = g.screen_dib;
    // Restores the clean panel saved by setze_dibsundpicbufs; without this the knobs would leave
    // trails of their earlier positions.
    q_blit(dest, RADAR_PANEL_X, RADAR_PANEL_Y, RADAR_PANEL_W, RADAR_PANEL_H, RADAR_PANEL_X, RADAR_PANEL_Y, 0);
    guarded_statement([&] {
        // The arrow shows the ship's actual speed and the knob the lever. Negative offsets go up:
        // half of max_speed lifts the arrow by half of RADAR_SPEED_TRAVEL.
        const int32_t p = whole(-RADAR_SPEED_TRAVEL * g_own_ship_state.speed / g_own_ship_state.max_speed);
        blit_sprite(dest, SPEED_ARROW, ARROW_X, p + ARROW_ZERO_Y, 1);
    });
    radar_levers_to_orders();
    blit_sprite(dest, SPEED_KNOB, SPEED_KNOB_X, g.lever_speed + SPEED_KNOB_ZERO_Y, 1);
    blit_sprite(dest, RUDDER_KNOB, g.lever_rudder + RUDDER_KNOB_ZERO_X, RUDDER_KNOB_Y, 1);
    const bool bow = g_own_ship_state.bow_thruster != 0, stern = g_own_ship_state.stern_thruster != 0;
    // A single thruster, bow or stern, takes the bow row and lever_bow. The stern row and
    // lever_stern are used only when both are fitted.
    if (bow || stern)
        blit_sprite(dest, THRUSTER_KNOB, whole(g.lever_bow + THRUSTER_KNOB_ZERO_X), RADAR_ROW_BOW, 1);
    if (bow && stern)
        blit_sprite(dest, THRUSTER_KNOB, whole(g.lever_stern + THRUSTER_KNOB_ZERO_X), RADAR_ROW_STERN, 1);
}

// The own ship stays at the disc centre, unturned by its heading. It goes straight onto the
// screen, so it has to be drawn after the sweep, whose echo lines would cover it.
void draw_own_outline() {
    const RadarRun& g = g_radar;
    draw_ship_poly(1, g.screen_dib, g.own_art, g.own_beam, g.own_length, 0, 0, 0);
}

void free_radar_pictures(picbuf& main) {
    RadarRun& g = g_radar;
    // As in setze_dibsundpicbufs, the buffer gives up the bitmap first. The sheets are freed too,
    // so load_radar_overlays has to run again before panels, knobs or text can be drawn.
    main.release();
    main.show_bitmap(0);
    for (vel_bitmap* b : {&g.screen_dib, &g.ships_dib, &g.clean_dib, &g.overlay_dib, &g.overlay_mask_dib})
        free_dib(*b);
}
