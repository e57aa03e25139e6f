// The films of the start-up and the options screen.
#include "films.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Paints two film clips with QPainter, one QImage per frame, and returns each clip as a vector in
// playing order. Nothing carries over between frames: positions and alphas follow from the frame
// number or the fraction of the film it stands for. Inside a frame the helpers paint back to front
// on one shared painter, so the order of the calls is the layering, and pens and brushes left by
// one step stay set for the next. The intro runs once and ends on its title, while the radar's
// motions repeat after RADAR_FRAMES so that its last frame leads into its first.
constexpr double PI = std::numbers::pi;

// Intro

constexpr int INTRO_WIDTH = 320;
constexpr int INTRO_HEIGHT = 240;
constexpr int INTRO_FRAMES = 90;
constexpr double HORIZON = 128;
constexpr int TITLE_FROM = 48; // the title fades in from this frame on
// The title is complete at frame 48 + 24 = 72, which leaves 18 frames of the 90 to read it.
constexpr int TITLE_FRAMES = 24;

// Smoothstep: maps 0 to 0 and 1 to 1 with no speed at either end, so motion starts and stops
// gently; 0.25 gives about 0.156. It turns down again past 1, so callers keep t within 0 to 1.
double ease(double t) { return t * t * (3 - 2 * t); }

void draw_sky(QPainter& p, double t) {
    QLinearGradient sky(0, 0, 0, HORIZON);
    // darker(120) divides the brightness by 1.2 and darker(100) changes nothing, so the upper sky
    // brightens as t goes from 0 to 1.
    sky.setColorAt(0, art::SKY_HIGH.darker(120 - int(20 * t)));
    sky.setColorAt(1, art::SKY_LOW);
    p.fillRect(QRectF(0, 0, INTRO_WIDTH, HORIZON), sky);
    // A low sun behind thin haze.
    QRadialGradient sun(QPointF(238, HORIZON - 14 - 10 * t), 60);
    sun.setColorAt(0, QColor(255, 240, 204, 230));
    sun.setColorAt(0.18, QColor(255, 228, 180, 160));
    sun.setColorAt(1, QColor(255, 228, 180, 0));
    // The fill stops at the horizon so no glow falls on the sea. Beyond the radius the last stop
    // is repeated, and being transparent it leaves the rest of the sky alone.
    p.fillRect(QRectF(0, 0, INTRO_WIDTH, HORIZON), sun);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    for (int i = 0; i < 3; ++i) {
        const double x = std::fmod(30 + i * 120 + t * 24, INTRO_WIDTH + 80) - 40;
        p.drawEllipse(QRectF(x, 34 + i * 18, 90, 9));
    }
}

void draw_sea(QPainter& p, int frame) {
    QLinearGradient sea(0, HORIZON, 0, INTRO_HEIGHT);
    sea.setColorAt(0, art::SEA_LIGHT);
    sea.setColorAt(0.35, art::SEA);
    sea.setColorAt(1, art::SEA_DEEP);
    p.fillRect(QRectF(0, HORIZON, INTRO_WIDTH, INTRO_HEIGHT - HORIZON), sea);
    // The sun's glitter and the swell: short strokes that drift and grow nearer the viewer.
    for (int row = 0; row < 22; ++row) {
        // 0 at the horizon, 1 at the bottom row; it sets the spacing, length, speed and thickness
        // of the strokes.
        const double depth = row / 21.0;
        // The power packs the rows towards the horizon. Row 0 lies at 131 and row 21 at 131 + 108
        // = 239, the last line of the picture.
        const double y = HORIZON + 3 + std::pow(depth, 1.6) * (INTRO_HEIGHT - HORIZON - 4);
        const double length = 6 + depth * 26;
        const double drift = frame * (0.3 + depth * 0.9);
        for (int k = 0; k < 9; ++k) {
            // Positions wrap every 380 pixels and are shifted by -30, so a stroke is past the
            // right edge before it comes back on the left.
            const double x = std::fmod(k * 41.0 + row * 17.0 + drift, INTRO_WIDTH + 60) - 30;
            // 238 is the sun's x in draw_sky; change both together. The lit path widens from 30 to
            // 70 pixels either side.
            const bool glitter = std::abs(x - 238) < 30 + depth * 40;
            QColor c = glitter ? QColor(255, 236, 200) : art::FOAM;
            // The sine term stays within 0 to 1, and adding k and row keeps neighbouring strokes
            // from twinkling in step.
            c.setAlpha(int((glitter ? 150 : 60) * (0.5 + 0.5 * std::sin(frame * 0.21 + k + row))));
            p.setPen(QPen(c, 1 + depth));
            p.drawLine(QPointF(x, y), QPointF(x + length, y));
        }
    }
}

// A freighter seen broadside: hull, deckhouse aft, a row of containers, her funnel smoking lightly.
void draw_ship(QPainter& p, double x, int frame) {
    const double bob = std::sin(frame * 0.25) * 0.8;
    // Every part of the ship is placed from this waterline, so the bob moves her as a whole.
    const double water = HORIZON + 18 + bob;
    QPainterPath hull;
    hull.moveTo(x, water - 14);
    hull.lineTo(x + 118, water - 14);
    hull.lineTo(x + 110, water);
    hull.lineTo(x + 8, water);
    hull.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(art::HULL);
    p.drawPath(hull);
    p.setBrush(art::HULL_RED);
    p.drawRect(QRectF(x + 6, water - 3, 104, 3));
    const QColor boxes[] = {QColor(168, 88, 70), QColor(82, 118, 150), QColor(196, 170, 108), QColor(110, 132, 98)};
    for (int i = 0; i < 8; ++i) {
        // The lower tier runs through colours 1, 0, 3, 2 and the upper through 2, 3, 0, 1, so no
        // box stands on one of its own colour.
        p.setBrush(boxes[(i * 3 + 1) % 4]);
        p.drawRect(QRectF(x + 34 + i * 9.5, water - 22, 8.5, 8));
        p.setBrush(boxes[(i * 5 + 2) % 4]);
        p.drawRect(QRectF(x + 34 + i * 9.5, water - 30, 8.5, 8));
    }
    p.setBrush(QColor(232, 230, 222));
    p.drawRect(QRectF(x + 8, water - 34, 20, 20));
    p.setBrush(art::HULL);
    for (int w = 0; w < 4; ++w)
        p.drawRect(QRectF(x + 10 + w * 4.5, water - 31, 3, 2.5));
    p.setBrush(art::HULL_RED);
    p.drawRect(QRectF(x + 13, water - 42, 8, 8));
    for (int puff = 0; puff < 5; ++puff) {
        // Ages are a fifth of a cycle apart: 0, 0.2, 0.4, 0.6 and 0.8 at frame 0. A puff has faded
        // to almost nothing when it wraps back to the funnel, which hides the jump.
        const double age = std::fmod(frame * 0.6 + puff * 7, 35) / 35;
        p.setBrush(QColor(230, 230, 230, int(70 * (1 - age))));
        p.drawEllipse(QPointF(x + 16 - age * 34, water - 46 - age * 12), 3 + age * 7, 2 + age * 4);
    }
    // Her wake on the swell.
    p.setPen(QPen(QColor(240, 244, 246, 110), 1));
    for (int w = 0; w < 3; ++w)
        p.drawLine(QPointF(x - 4 - w * 14, water + 1 + w), QPointF(x + 2 - w * 10, water + 1 + w));
}

void draw_title(QPainter& p, int frame) {
    // Without this return the fraction below would be negative, for which ease() gives positive
    // values, and the alpha would be wrong.
    if (frame < TITLE_FROM)
        return;
    // Held at 1 after the fade. Frame 60 gives 0.5, so alpha 127 and 5 pixels still to rise.
    const double t = ease(std::min(1.0, double(frame - TITLE_FROM) / TITLE_FRAMES));
    const int alpha = int(255 * t);
    const double rise = (1 - t) * 10;
    p.setFont(art::font(30, true));
    // The shadow goes first, one pixel right and down at half the alpha, so the light text covers
    // it.
    p.setPen(QColor(20, 30, 46, alpha / 2));
    p.drawText(QRectF(1, 192 + rise + 1, INTRO_WIDTH, 40), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Tidewick QZT"));
    p.setPen(QColor(246, 240, 224, alpha));
    p.drawText(QRectF(0, 192 + rise, INTRO_WIDTH, 40), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Tidewick QZT"));
    p.setFont(art::font(11));
    p.setPen(QColor(226, 232, 238, alpha));
    p.drawText(QRectF(0, 176 + rise, INTRO_WIDTH, 16), Qt::AlignHCenter, QStringLiteral("shipping lines of the world"));
}

// Radar

constexpr int RADAR_WIDTH = 262;
constexpr int RADAR_HEIGHT = 576;
constexpr int RADAR_FRAMES = 48; // one turn of the sweep
const QPointF SCOPE_CENTRE(131, 176);
// With the rim's 4 pixels and half its pen the scope reaches 122.5 from the centre, within the 131
// available on each side.
constexpr double SCOPE_RADIUS = 116;

struct echo {
    double bearing;  // degrees from north, clockwise
    double range;    // 0..1 of the scope
    // Radius of the dot in pixels.
    double size;
};
const echo SHIPS[] = {{38, 0.55, 2.6}, {152, 0.72, 2.2}, {241, 0.34, 3.0}, {305, 0.81, 2.0}};

// Turns a compass bearing into a picture position; the cosine is negated because y grows
// downwards. Bearing 90 at range 0.5 gives (189, 176).
QPointF scope_point(double bearing_deg, double range) {
    const double a = bearing_deg * PI / 180;
    return SCOPE_CENTRE + QPointF(std::sin(a), -std::cos(a)) * (range * SCOPE_RADIUS);
}

// How bright an echo at that bearing is just after the sweep passed it: 1 at the sweep, fading over a turn.
double afterglow(double bearing, double sweep) {
    // Coast bearings run up to 364, so the difference can fall below -360; adding two turns keeps
    // fmod's argument positive.
    const double behind = std::fmod(sweep - bearing + 720, 360) / 360;
    return std::pow(1 - behind, 2.2);
}

void draw_coast(QPainter& p, double sweep) {
    // A headland in the north-west quarter, as the radar paints it: grains along an outline.
    for (int i = 0; i <= 60; ++i) {
        const double b = 250 + i * 1.9;
        const double r = 0.62 + 0.16 * std::sin(i * 0.37) + 0.07 * std::sin(i * 1.3);
        const double glow = afterglow(b, sweep);
        for (int g = 0; g < 3; ++g) {
            QColor c = art::RADAR;
            // Grains further out are 30 dimmer each. In the dark the third would come to 40 - 60 =
            // -20, hence the floor at 0.
            c.setAlpha(std::max(0, int(40 + 200 * glow) - g * 30));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(scope_point(b, std::min(0.98, r + g * 0.05)), 1.6, 1.6);
        }
    }
}

void draw_scope(QPainter& p, int frame) {
    // 7.5 degrees a frame: the last frame stands at 352.5, one step short of the first.
    const double sweep = frame * 360.0 / RADAR_FRAMES;
    p.setPen(QPen(art::BRASS, 5));
    p.setBrush(art::RADAR_DARK);
    p.drawEllipse(SCOPE_CENTRE, SCOPE_RADIUS + 4, SCOPE_RADIUS + 4);
    QPen ring(QColor(120, 230, 170, 60), 1);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    for (int r = 1; r <= 3; ++r)
        p.drawEllipse(SCOPE_CENTRE, SCOPE_RADIUS * r / 4, SCOPE_RADIUS * r / 4);
    for (int b = 0; b < 360; b += 30)
        p.drawLine(SCOPE_CENTRE, scope_point(b, 1));
    // The sweep's fading fan behind its bright edge.
    for (int k = 0; k < 40; ++k) {
        QColor c = art::RADAR;
        c.setAlpha(int(70 * std::pow(1 - k / 40.0, 2)));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Forty wedges 1.5 degrees apart trail the sweep by about 60 degrees. arcTo counts
        // anticlockwise from three o'clock, hence 90 - from, and its positive span runs back
        // behind the sweep; 1.6 overlaps the next wedge slightly so no seam shows.
        const double from = sweep - k * 1.5;
        QPainterPath fan;
        fan.moveTo(SCOPE_CENTRE);
        fan.arcTo(QRectF(SCOPE_CENTRE.x() - SCOPE_RADIUS, SCOPE_CENTRE.y() - SCOPE_RADIUS, 2 * SCOPE_RADIUS,
                         2 * SCOPE_RADIUS),
                  90 - from, 1.6);
        fan.closeSubpath();
        p.drawPath(fan);
    }
    draw_coast(p, sweep);
    for (const echo& e : SHIPS) {
        QColor c = art::RADAR;
        c.setAlpha(int(50 + 205 * afterglow(e.bearing, sweep)));
        // Only the brush is set; the pen is still Qt::NoPen from draw_coast.
        p.setBrush(c);
        p.drawEllipse(scope_point(e.bearing, e.range), e.size, e.size);
    }
    p.setPen(QPen(QColor(200, 255, 220), 1.5));
    p.drawLine(SCOPE_CENTRE, scope_point(sweep, 1));
    p.setPen(QPen(art::RADAR, 1));
    p.drawLine(SCOPE_CENTRE, scope_point(0, 0.12)); // own heading marker
}

void draw_readouts(QPainter& p, int frame) {
    const QRectF panel(16, 318, 230, 238);
    p.setPen(QPen(art::PANEL_EDGE, 1));
    p.setBrush(art::PANEL_DARK);
    p.drawRoundedRect(panel, 8, 8);
    p.setFont(art::font(12, true));
    p.setPen(art::BRASS_LIGHT);
    p.drawText(QRectF(28, 330, 206, 18), Qt::AlignLeft, QStringLiteral("HARBOUR APPROACH"));
    p.setFont(art::font(11));
    const QString labels[] = {QStringLiteral("heading"), QStringLiteral("speed"), QStringLiteral("range"),
                              QStringLiteral("depth")};
    const QString values[] = {QStringLiteral("074\u00b0"), QStringLiteral("6.5 kn"), QStringLiteral("3 nm"),
                              QStringLiteral("14.2 m")};
    for (int i = 0; i < 4; ++i) {
        p.setPen(art::TEXT_DIM);
        p.drawText(QRectF(28, 358 + i * 26, 100, 18), Qt::AlignLeft, labels[i]);
        p.setPen(art::RADAR);
        p.drawText(QRectF(120, 358 + i * 26, 110, 18), Qt::AlignRight, values[i]);
    }
    // A slow swell line for the ship's motion, one period per turn so the clip loops.
    const double phase = frame * 2 * PI / RADAR_FRAMES;
    QPainterPath swell;
    for (int x = 0; x <= 206; ++x) {
        // The phase enters with whole multiples, 1 and -2, so both waves close after one turn; a
        // fraction would make the clip jump. The height stays between 486 and 514, above the
        // label.
        const double y = 500 + 10 * std::sin(x * 0.06 + phase) + 4 * std::sin(x * 0.17 - 2 * phase);
        if (x == 0)
            swell.moveTo(28 + x, y);
        else
            swell.lineTo(28 + x, y);
    }
    p.setPen(QPen(art::SEA_LIGHT, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(swell);
    p.setPen(art::TEXT_DIM);
    p.drawText(QRectF(28, 526, 206, 18), Qt::AlignLeft, QStringLiteral("swell"));
}

} // namespace

std::vector<QImage> intro_frames() {
    std::vector<QImage> frames;
    for (int f = 0; f < INTRO_FRAMES; ++f) {
        // New pixels are undefined; the sky and sea fills together cover them all.
        QImage image(INTRO_WIDTH, INTRO_HEIGHT, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Dividing by one less than the count makes the last frame reach exactly 1.
        const double t = double(f) / (INTRO_FRAMES - 1);
        draw_sky(p, t);
        draw_sea(p, f);
        // She starts at -120, just out of view with her 118-pixel hull, and comes to rest at 130.
        draw_ship(p, -120 + ease(t) * 250, f);
        draw_title(p, f);
        p.end();
        frames.push_back(image);
    }
    return frames;
}

std::vector<QImage> radar_frames() {
    std::vector<QImage> frames;
    for (int f = 0; f < RADAR_FRAMES; ++f) {
        QImage image(RADAR_WIDTH, RADAR_HEIGHT, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient back(0, 0, 0, RADAR_HEIGHT);
        back.setColorAt(0, art::PANEL);
        back.setColorAt(1, art::PANEL_DARK);
        p.fillRect(image.rect(), back);
        draw_scope(p, f);
        draw_readouts(p, f);
        p.end();
        frames.push_back(image);
    }
    return frames;
}
