// The ship broker's floor films: small portrait loops of the ships each floor sells.
#include "broker_films.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Paints five ship scenes as looping films of 36 pictures each. broker_films() hands each scene's
// function to frames_of(), which gives it a fresh image and painter for every frame number. A
// scene works from back to front: sky and sea between them cover the whole picture, then come the
// ship and what surrounds her. Motion depends on the frame number alone, mostly through phase()
// for swinging and drift() for wrapping, so nothing is carried from one frame to the next. The
// shared helpers leave their pen and brush set, so the order of calls within a scene matters.
constexpr double PI = std::numbers::pi;
// Pixels. The scenes use fixed coordinates that assume this size, such as 72 for the middle.
constexpr int WIDTH = 144;
constexpr int HEIGHT = 232;
constexpr int FRAMES = 36; // three seconds; every motion repeats within them so the loop has no seam

// The loop's phase of a frame, 0..2 pi.
double phase(int frame, int turns = 1) { return 2 * PI * turns * frame / FRAMES; }

// A position drifting across `span` pixels once per loop, starting at `from`.
double drift(int frame, double from, double span, int turns = 1) {
    // fmod keeps the sign of its first operand, so a start must not be negative; one beyond the
    // span merely wraps. With span 224 and start 70, frame 18 gives 182 and frame 30 gives 256.7 -
    // 224 = 32.7. Only whole turns bring frame 36 back to the start.
    return std::fmod(from + span * turns * frame / FRAMES, span);
}

// A new QImage holds undefined pixels, so this and sea(), which takes over at the same horizon,
// must fill the picture before anything else shows.
void sky(QPainter& p, double horizon, const QColor& high, const QColor& low) {
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, high);
    g.setColorAt(1, low);
    p.fillRect(QRectF(0, 0, WIDTH, horizon), g);
}

void clouds(QPainter& p, int frame, double top, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 3; ++i) {
        // x runs from -60 to 164 and a cloud is 56 wide, so it jumps back while wholly outside the
        // picture.
        const double x = drift(frame, i * 70.0, WIDTH + 80) - 60;
        p.drawEllipse(QRectF(x, top + i * 15, 56, 10));
        p.drawEllipse(QRectF(x + 14, top + i * 15 - 5, 30, 12));
    }
}

void sea(QPainter& p, int frame, double horizon, const QColor& light, const QColor& deep) {
    QLinearGradient g(0, horizon, 0, HEIGHT);
    g.setColorAt(0, light);
    g.setColorAt(1, deep);
    p.fillRect(QRectF(0, horizon, WIDTH, HEIGHT - horizon), g);
    for (int row = 0; row < 14; ++row) {
        const double depth = row / 13.0;
        // The power of 1.5 crowds the rows near the horizon and spreads them towards the viewer,
        // which gives depth. The first row lies at horizon + 2, the last at HEIGHT - 1.
        const double y = horizon + 2 + std::pow(depth, 1.5) * (HEIGHT - horizon - 3);
        const double length = 5 + depth * 18;
        for (int k = 0; k < 5; ++k) {
            const double x = drift(frame, k * 37.0 + row * 13.0, WIDTH + 40) - 20;
            QColor c = art::FOAM;
            // Each glint swells and fades twice per loop between alpha 0 and 70; k + row puts
            // neighbours out of step.
            c.setAlpha(int(70 * (0.5 + 0.5 * std::sin(phase(frame, 2) + k + row))));
            p.setPen(QPen(c, 1 + depth));
            p.drawLine(QPointF(x, y), QPointF(x + length, y));
        }
    }
}

void smoke(QPainter& p, int frame, QPointF funnel, const QColor& colour, double size) {
    p.setPen(Qt::NoPen);
    for (int puff = 0; puff < 6; ++puff) {
        // Age 0 is at the funnel, 1 is gone. fmod drops the whole part, so frame numbers past the
        // end of the loop work too. The puffs are a sixth of a loop apart: after six frames each
        // has reached the next one's place.
        const double age = std::fmod(double(frame) / FRAMES + puff / 6.0, 1.0);
        QColor c = colour;
        // Fading to nothing hides the jump back to the funnel. A colour of alpha 90 is down to 45
        // at half age.
        c.setAlpha(int(colour.alpha() * (1 - age)));
        p.setBrush(c);
        p.drawEllipse(funnel + QPointF(-age * 30, -age * 26 - 3), size * (0.4 + age), size * (0.3 + 0.7 * age));
    }
}

void gull(QPainter& p, QPointF at, double flap) {
    p.setPen(QPen(QColor(236, 236, 232), 1.2));
    QPainterPath w;
    // y grows downwards, so a positive flap lowers the wing tips and a negative one raises them.
    w.moveTo(at + QPointF(-5, flap));
    w.quadTo(at + QPointF(-2, -2), at);
    w.quadTo(at + QPointF(2, -2), at + QPointF(5, flap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(w);
}

// A hull seen broadside, bow to the right: its bottom on the water line.
void hull(QPainter& p, double left, double water, double length, double height, const QColor& colour,
          const QColor& boot) {
    QPainterPath h;
    h.moveTo(left, water - height);
    h.lineTo(left + length, water - height - 2);
    h.lineTo(left + length - 8, water + 3);
    h.lineTo(left + 6, water + 3);
    h.closeSubpath();
    // The pen stays off after the return. liner() relies on that: sea() leaves a foam pen, and the
    // decks set only a brush.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(h);
    p.setBrush(boot);
    p.drawRect(QRectF(left + 5, water - 1, length - 12, 4));
}

// Liners: a white cruise ship at sea in the afternoon sun, gulls about her.
void liner(QPainter& p, int frame) {
    const double horizon = 128;
    sky(p, horizon, art::SKY_HIGH, art::SKY_LOW);
    clouds(p, frame, 24, QColor(255, 255, 255, 70));
    sea(p, frame, horizon, art::SEA_LIGHT, art::SEA_DEEP);
    // Everything on the ship is placed from this value, so she heaves as one.
    const double water = 168 + std::sin(phase(frame)) * 1.2;
    hull(p, 6, water, 132, 12, QColor(244, 244, 240), art::HULL_RED);
    p.setBrush(QColor(236, 238, 240));
    // Each deck lies 7 above the last but is 8 tall, so they overlap by a pixel and leave no gap.
    for (int deck = 0; deck < 3; ++deck)
        p.drawRect(QRectF(22 + deck * 6, water - 20 - deck * 7, 96 - deck * 14, 8));
    p.setBrush(QColor(64, 110, 160));
    // Two windows fewer per deck keep the row inside its box: the top deck's ten end at 99.9, the
    // box at 102.
    for (int deck = 0; deck < 3; ++deck)
        for (int w = 0; w < 14 - deck * 2; ++w)
            p.drawRect(QRectF(25 + deck * 6 + w * 6.6, water - 17 - deck * 7, 3.5, 2.5));
    p.setBrush(art::HULL_RED);
    p.drawRect(QRectF(58, water - 46, 10, 12));
    p.drawRect(QRectF(78, water - 46, 10, 12));
    smoke(p, frame, QPointF(63, water - 46), QColor(240, 240, 240, 90), 5);
    smoke(p, frame + FRAMES / 2, QPointF(83, water - 46), QColor(240, 240, 240, 90), 5);
    for (int g = 0; g < 3; ++g) {
        // 2.1 radians is nearly a third of a circle, which spaces the three gulls around their
        // ellipse.
        const double a = phase(frame) + g * 2.1;
        gull(p, QPointF(72 + 46 * std::cos(a), 70 + 18 * std::sin(a) + g * 6), 2 * std::sin(phase(frame, 6) + g));
    }
}

// New ships: a yard's gantry crane lowering a container onto a new ship at dawn.
void yard(QPainter& p, int frame) {
    const double horizon = 150;
    sky(p, horizon, QColor(70, 96, 140), QColor(236, 196, 160));
    sea(p, frame, horizon, QColor(86, 120, 150), art::SEA_DEEP);
    p.setBrush(QColor(150, 146, 138));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(0, 176, WIDTH, 14)); // the quay
    const double water = 170;
    hull(p, 4, water, 120, 16, QColor(44, 74, 110), art::HULL_RED);
    const QColor boxes[] = {QColor(168, 88, 70), QColor(82, 118, 150), QColor(196, 170, 108), QColor(110, 132, 98)};
    for (int i = 0; i < 9; ++i)
        for (int level = 0; level < 2; ++level) {
            // Steps of 3 and 2 modulo 4 give each box another colour than the ones beside and
            // above it.
            p.setBrush(boxes[(i * 3 + level * 2) % 4]);
            p.drawRect(QRectF(14 + i * 10, water - 24 - level * 8, 9, 7.5));
        }
    p.setBrush(QColor(232, 230, 222));
    p.drawRect(QRectF(104, water - 38, 14, 22));
    // The crane: legs, boom and a trolley whose container goes down and back up once per loop.
    p.setBrush(QColor(214, 120, 52));
    p.drawRect(QRectF(20, 40, 5, 136));
    p.drawRect(QRectF(70, 40, 5, 136));
    p.drawRect(QRectF(6, 36, 136, 6));
    const double trolley_x = 44;
    p.setBrush(art::PANEL_DARK);
    p.drawRect(QRectF(trolley_x - 6, 42, 14, 5));
    // Runs from 0 to 1 and back, slowest at both ends, so the load eases to a stop. Frame 9 gives
    // 0.5 and box_y 83; frame 18 gives 114, where the box's lower edge at 122 stays clear of the
    // stack's top at 138.
    const double drop = 0.5 - 0.5 * std::cos(phase(frame));
    const double box_y = 52 + drop * 62;
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(QPointF(trolley_x, 47), QPointF(trolley_x, box_y));
    p.setPen(Qt::NoPen);
    p.setBrush(boxes[1]);
    p.drawRect(QRectF(trolley_x - 5, box_y, 10, 8));
    // Welding sparks on the hull.
    if (frame % 6 < 3) {
        p.setBrush(QColor(255, 240, 180));
        p.drawEllipse(QPointF(96, water - 6), 2.5, 2.5);
        p.setPen(QPen(QColor(255, 214, 120), 1));
        // The frame number serves as an angle, so the sparks turn by one radian from frame to
        // frame.
        for (int s = 0; s < 4; ++s)
            p.drawLine(QPointF(96, water - 6), QPointF(96 + 6 * std::cos(s + frame), water - 6 + 6 * std::sin(s + frame)));
    }
}

// Special ships: an icebreaker in the pack ice, her radar turning and her beacon flashing.
void icebreaker(QPainter& p, int frame) {
    const double horizon = 118;
    sky(p, horizon, QColor(150, 168, 190), QColor(226, 232, 238));
    sea(p, frame, horizon, QColor(120, 150, 170), QColor(44, 70, 96));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) { // floes drifting past
        // The widest floe is 38 pixels, so one starting at -40 is still out of sight when it
        // wraps.
        const double x = drift(frame, i * 29.0, WIDTH + 60) - 40;
        const double y = 130 + (i * 37) % 90;
        p.setBrush(QColor(236, 242, 246));
        p.drawEllipse(QRectF(x, y, 22 + (i % 3) * 8, 6 + (i % 2) * 3));
    }
    const double water = 176 + std::sin(phase(frame)) * 1.0;
    hull(p, 12, water, 118, 18, QColor(186, 44, 40), QColor(30, 30, 34));
    p.setBrush(QColor(240, 240, 236));
    p.drawRect(QRectF(56, water - 40, 40, 22));
    p.drawRect(QRectF(62, water - 52, 26, 12));
    p.setBrush(QColor(64, 100, 140));
    for (int w = 0; w < 5; ++w)
        p.drawRect(QRectF(60 + w * 7, water - 34, 4, 3));
    // A turning bar seen from the side: its half length is 9 times the cosine, so it narrows to
    // nothing and opens again. Frame 0 spans 66 to 84, frame 3 spans 70.5 to 79.5.
    const double turn = std::cos(phase(frame, 2));
    p.setPen(QPen(QColor(40, 40, 44), 2));
    p.drawLine(QPointF(75 - 9 * turn, water - 58), QPointF(75 + 9 * turn, water - 58));
    p.drawLine(QPointF(75, water - 58), QPointF(75, water - 52));
    // Two frames lit in every twelve make three flashes per loop.
    const bool flash = frame % 12 < 2;
    p.setPen(Qt::NoPen);
    p.setBrush(flash ? QColor(255, 200, 90) : QColor(120, 90, 40));
    p.drawEllipse(QPointF(86, water - 56), 2.2, 2.2);
    if (flash) {
        QRadialGradient glow(QPointF(86, water - 56), 12);
        glow.setColorAt(0, QColor(255, 210, 120, 160));
        glow.setColorAt(1, QColor(255, 210, 120, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(86, water - 56), 12, 12);
    }
}

// Pre-owned ships: a freighter moored at dusk, the broker's sign swinging on the quay.
void moored(QPainter& p, int frame) {
    const double horizon = 132;
    sky(p, horizon, QColor(46, 54, 92), QColor(214, 140, 104));
    sea(p, frame, horizon, QColor(70, 84, 110), QColor(24, 32, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 66, 64));
    p.drawRect(QRectF(0, 186, WIDTH, 46)); // the quay
    const double water = 180 + std::sin(phase(frame)) * 0.6;
    hull(p, 2, water, 124, 16, QColor(58, 74, 64), art::HULL_RED);
    p.setBrush(QColor(214, 208, 190));
    p.drawRect(QRectF(90, water - 40, 24, 24));
    p.setBrush(QColor(58, 52, 48));
    p.drawRect(QRectF(20, water - 28, 4, 12));
    p.drawRect(QRectF(54, water - 28, 4, 12));
    p.setBrush(QColor(255, 224, 150));
    for (int w = 0; w < 3; ++w)
        p.drawRect(QRectF(94 + w * 7, water - 34, 4, 3));
    // Harbour lights blink in turn.
    for (int l = 0; l < 4; ++l) {
        const bool on = (frame / 6 + l) % 4 != 0;
        p.setBrush(on ? QColor(255, 226, 160) : QColor(90, 80, 60));
        p.drawEllipse(QPointF(10 + l * 38, 196), 2, 2);
    }
    // The sign on its post, swinging a little.
    p.setBrush(QColor(40, 36, 34));
    p.drawRect(QRectF(104, 186, 3, 30));
    p.save();
    // The origin moves to the pivot on the post, so the sign swings about that point by up to 6
    // degrees either way.
    p.translate(105.5, 190);
    p.rotate(6 * std::sin(phase(frame)));
    p.setBrush(QColor(236, 226, 196));
    p.setPen(QPen(art::BRASS, 1));
    p.drawRect(QRectF(-22, 2, 44, 18));
    p.setFont(art::font(8, true));
    p.setPen(art::HULL_RED);
    p.drawText(QRectF(-22, 2, 44, 18), Qt::AlignCenter, QStringLiteral("FOR SALE"));
    p.restore();
}

// Low-cost ships: a rusty old tramp rolling in the rain, black smoke from her funnel.
void tramp(QPainter& p, int frame) {
    const double horizon = 124;
    sky(p, horizon, QColor(90, 96, 104), QColor(150, 154, 156));
    clouds(p, frame, 18, QColor(70, 74, 80, 150));
    sea(p, frame, horizon, QColor(92, 106, 112), QColor(38, 48, 56));
    const double roll = 3 * std::sin(phase(frame));
    p.save();
    // Turns the ship about (72, 172), on the water line near her middle. The last translate acts
    // on the points first: pivot to the origin, rotate, then back. The smoke is drawn before
    // restore() and rolls along; the rain comes after it and does not.
    p.translate(72, 172);
    p.rotate(roll);
    p.translate(-72, -172);
    const double water = 172;
    hull(p, 8, water, 126, 16, QColor(96, 70, 56), QColor(60, 40, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(138, 82, 50, 170)); // rust streaks
    for (int s = 0; s < 8; ++s)
        p.drawRect(QRectF(18 + s * 14, water - 14, 2, 6 + (s % 3) * 3));
    p.setBrush(QColor(176, 166, 146));
    p.drawRect(QRectF(84, water - 34, 26, 18));
    p.setBrush(QColor(54, 50, 48));
    p.drawRect(QRectF(94, water - 48, 9, 14));
    p.drawRect(QRectF(30, water - 40, 3, 24));
    p.drawRect(QRectF(60, water - 40, 3, 24));
    smoke(p, frame, QPointF(98, water - 48), QColor(36, 34, 34, 180), 7);
    p.restore();
    // Rain, falling a whole frame height once per loop.
    p.setPen(QPen(QColor(210, 220, 226, 90), 1));
    for (int d = 0; d < 40; ++d) {
        // 53 shares no factor with WIDTH, nor 97 with HEIGHT, so the 40 drops get different
        // columns and starting heights, the same on every run.
        const double x = (d * 53) % WIDTH;
        // Three turns: a drop falls three picture heights per loop, about 19.3 pixels a frame.
        const double y = drift(frame, (d * 97) % HEIGHT, HEIGHT, 3);
        p.drawLine(QPointF(x, y), QPointF(x - 2, y + 7));
    }
}

std::vector<QImage> frames_of(const std::function<void(QPainter&, int)>& draw) {
    std::vector<QImage> frames;
    for (int f = 0; f < FRAMES; ++f) {
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, f);
        // The painter must let go of the image before it is copied into the list.
        p.end();
        frames.push_back(image);
    }
    return frames;
}

} // namespace

// The names need not match the scene functions: hightech is the yard. All 180 frames are held in
// memory at 4 bytes a pixel, about 24 MB.
std::vector<broker_film> broker_films() {
    return {
        {QStringLiteral("liners"), frames_of(liner)},
        {QStringLiteral("hightech"), frames_of(yard)},
        {QStringLiteral("special"), frames_of(icebreaker)},
        {QStringLiteral("preowned"), frames_of(moored)},
        {QStringLiteral("lowcost"), frames_of(tramp)},
    };
}
