// The sea events' films.
#include "event_films.h"

#include "palette.h"
#include "sea_drawing.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace {

using sea::PI;

constexpr int STORM_W = 560, STORM_H = 240, STORM_FRAMES = 48;
constexpr int POPUP_W = 320, POPUP_H = 240, POPUP_FRAMES = 36;

std::vector<QImage> frames_of(int width, int height, int count, const std::function<void(QPainter&, double)>& draw) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, double(i) / count);
        frames.push_back(frame);
    }
    return frames;
}

// Force 8: low clouds racing, a freighter pitching in the swell, rain, a flash of lightning once a loop.
void storm(QPainter& p, double t) {
    const double horizon = 92;
    const bool flash = t > 0.70 && t < 0.74;
    sea::sky(p, QRectF(0, 0, STORM_W, horizon), flash ? QColor(170, 176, 196) : QColor(36, 40, 52),
             flash ? QColor(120, 128, 146) : QColor(74, 80, 92));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const double x = std::fmod(sea::noise(i, 4) * (STORM_W + 200) + t * (STORM_W + 200), STORM_W + 200) - 100;
        p.setBrush(QColor(20, 22, 30, 120));
        p.drawEllipse(QPointF(x, 18 + sea::noise(i, 5) * 50), 90 + sea::noise(i, 6) * 60, 16 + sea::noise(i, 7) * 12);
    }
    if (flash) {
        QPainterPath bolt;
        bolt.moveTo(410, 0);
        bolt.lineTo(395, 30);
        bolt.lineTo(405, 34);
        bolt.lineTo(386, 78);
        p.setPen(QPen(QColor(240, 244, 255), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bolt);
    }
    sea::swell(p, QRectF(0, horizon, STORM_W, STORM_H - horizon), QColor(22, 44, 60), QColor(64, 82, 96), 9,
               t);
    const double heave = sea::swell_at(300, 10, t);
    const double pitch = 6 * std::sin(2 * PI * t);
    sea::freighter(p, 200, horizon + 56 + heave, 170, pitch, QColor(40, 38, 42));
    // Spray over the bow as it dips.
    const double spray = std::max(0.0, std::sin(2 * PI * t - 0.6));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor(230, 236, 240, int(150 * spray * sea::noise(i, 11))));
        p.drawEllipse(QPointF(370 + sea::noise(i, 12) * 30, horizon + 40 + heave - spray * 30 * sea::noise(i, 13)),
                      4 + 6 * sea::noise(i, 14), 3 + 4 * sea::noise(i, 15));
    }
    sea::swell(p, QRectF(0, STORM_H - 50, STORM_W, 50), QColor(18, 36, 50), QColor(30, 56, 72), 12, t + 0.3);
    sea::rain(p, QRectF(0, 0, STORM_W, STORM_H), -0.45, t, 160);
}

// Night: a fast skiff with a searchlight comes alongside a freighter.
void pirates(QPainter& p, double t) {
    const double horizon = 110;
    sea::sky(p, QRectF(0, 0, POPUP_W, horizon), QColor(8, 12, 28), QColor(30, 38, 62));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        p.setBrush(QColor(230, 230, 250, int(60 + 150 * sea::noise(i, 21))));
        p.drawEllipse(QPointF(sea::noise(i, 22) * POPUP_W, sea::noise(i, 23) * 80), 0.8, 0.8);
    }
    sea::swell(p, QRectF(0, horizon, POPUP_W, POPUP_H - horizon), QColor(8, 18, 30), QColor(20, 34, 52), 3, t);
    sea::freighter(p, 40, horizon + 40 + sea::swell_at(100, 2, t), 200, 0.5 * std::sin(2 * PI * t),
                   QColor(24, 26, 34));
    // The skiff rocks beside her; its searchlight sweeps the hull.
    const double bob = 3 * std::sin(2 * PI * t * 2);
    const QPointF skiff(230, horizon + 78 + bob);
    QPainterPath hull;
    hull.moveTo(skiff + QPointF(-26, -6));
    hull.lineTo(skiff + QPointF(28, -8));
    hull.lineTo(skiff + QPointF(20, 2));
    hull.lineTo(skiff + QPointF(-22, 2));
    hull.closeSubpath();
    p.setBrush(QColor(12, 12, 14));
    p.drawPath(hull);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(skiff + QPointF(-12 + i * 12, -11), 3, 4);
    const double beam = -40 + 30 * std::sin(2 * PI * t);
    QPainterPath light;
    light.moveTo(skiff + QPointF(12, -10));
    light.lineTo(skiff + QPointF(beam - 30, -80));
    light.lineTo(skiff + QPointF(beam + 10, -90));
    light.closeSubpath();
    p.setBrush(QColor(255, 246, 200, 70));
    p.drawPath(light);
    // A hooked ladder on the rail.
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    p.drawLine(skiff + QPointF(-4, -10), QPointF(skiff.x() - 14, horizon + 22));
}

// A war zone: warships on the horizon, gun flashes, shells throwing up water near a freighter.
void war(QPainter& p, double t) {
    const double horizon = 100;
    sea::sky(p, QRectF(0, 0, POPUP_W, horizon), QColor(66, 58, 52), QColor(150, 120, 90));
    sea::smoke(p, QPointF(60, horizon - 10), 18, t, QColor(40, 36, 34, 150));
    sea::swell(p, QRectF(0, horizon, POPUP_W, POPUP_H - horizon), QColor(30, 52, 64), QColor(84, 96, 100), 3, t);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 48, 54));
    for (int w = 0; w < 2; ++w) {
        const double x = 200 + w * 70;
        QPainterPath ship;
        ship.moveTo(x, horizon);
        ship.lineTo(x + 50, horizon);
        ship.lineTo(x + 46, horizon - 5);
        ship.lineTo(x + 30, horizon - 6);
        ship.lineTo(x + 28, horizon - 14);
        ship.lineTo(x + 20, horizon - 14);
        ship.lineTo(x + 18, horizon - 6);
        ship.lineTo(x + 4, horizon - 5);
        ship.closeSubpath();
        p.drawPath(ship);
        const double f = std::fmod(t * 2 + w * 0.5, 1.0);
        if (f < 0.1) {
            p.setBrush(QColor(255, 220, 120, 220));
            p.drawEllipse(QPointF(x + 12, horizon - 7), 5, 3);
            p.setBrush(QColor(46, 48, 54));
        }
    }
    sea::freighter(p, 20, horizon + 60 + sea::swell_at(80, 2, t), 150, 0.8 * std::sin(2 * PI * t), QColor(40, 40, 44));
    for (int s = 0; s < 2; ++s) {
        const double f = std::fmod(t * 2 + 0.3 + s * 0.5, 1.0);
        if (f < 0.45) {
            const double h = 50 * std::sin(PI * f / 0.45);
            const QPointF base(190 + s * 50, horizon + 70 + s * 20);
            p.setBrush(QColor(228, 236, 240, 200));
            QPainterPath plume;
            plume.moveTo(base + QPointF(-8, 0));
            plume.quadTo(base + QPointF(-3, -h), base + QPointF(0, -h));
            plume.quadTo(base + QPointF(3, -h), base + QPointF(8, 0));
            p.drawPath(plume);
        }
    }
}

// A life raft in heavy swell under a red flare.
void rescue(QPainter& p, double t) {
    const double horizon = 90;
    sea::sky(p, QRectF(0, 0, POPUP_W, horizon), QColor(46, 52, 66), QColor(104, 112, 120));
    const double flare = std::fmod(t, 1.0);
    const QPointF star(230, 20 + flare * 40);
    QRadialGradient glow(star, 60);
    glow.setColorAt(0, QColor(255, 90, 60, 170));
    glow.setColorAt(1, QColor(255, 90, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(star, 60, 60);
    p.setBrush(QColor(255, 220, 200));
    p.drawEllipse(star, 3, 3);
    sea::swell(p, QRectF(0, horizon, POPUP_W, POPUP_H - horizon), QColor(24, 46, 60), QColor(70, 90, 104), 10, t);
    const double heave = sea::swell_at(160, 14, t);
    const QPointF raft(160, 170 + heave);
    p.save();
    p.translate(raft);
    p.rotate(8 * std::sin(2 * PI * t));
    p.setBrush(QColor(236, 110, 30));
    p.drawRoundedRect(QRectF(-38, -8, 76, 18), 9, 9);
    QPainterPath canopy;
    canopy.moveTo(-30, -6);
    canopy.quadTo(0, -44, 30, -6);
    canopy.closeSubpath();
    p.setBrush(QColor(250, 140, 50));
    p.drawPath(canopy);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(0, -14), 9, 7);
    p.restore();
    sea::swell(p, QRectF(0, 196, POPUP_W, 44), QColor(20, 40, 54), QColor(34, 60, 76), 6, t + 0.4);
}

// The Bermuda area: fog turning in a slow vortex round a compass whose needle spins.
void bermuda(QPainter& p, double t) {
    sea::sky(p, QRectF(0, 0, POPUP_W, POPUP_H), QColor(40, 60, 70), QColor(20, 34, 40));
    const QPointF centre(160, 120);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const double r = 20 + i * 2.4;
        const double a = 2 * PI * (t + sea::noise(i, 31)) + r / 30;
        p.setBrush(QColor(200, 214, 216, int(24 + 40 * sea::noise(i, 32))));
        p.drawEllipse(centre + QPointF(std::cos(a) * r, std::sin(a) * r * 0.6), 18, 8);
    }
    p.setPen(QPen(art::BRASS, 3));
    p.setBrush(QColor(20, 24, 28, 180));
    p.drawEllipse(centre, 46, 46);
    p.setPen(QPen(art::BRASS_LIGHT, 1));
    for (int k = 0; k < 16; ++k) {
        const double a = k * PI / 8;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * 38, centre + QPointF(std::cos(a), std::sin(a)) * 44);
    }
    const double needle = 2 * PI * t * 3;
    QPainterPath n;
    n.moveTo(centre + QPointF(std::cos(needle), std::sin(needle)) * 36);
    n.lineTo(centre + QPointF(std::cos(needle + PI / 2), std::sin(needle + PI / 2)) * 5);
    n.lineTo(centre - QPointF(std::cos(needle), std::sin(needle)) * 36);
    n.lineTo(centre + QPointF(std::cos(needle - PI / 2), std::sin(needle - PI / 2)) * 5);
    n.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 50));
    p.drawPath(n);
}

// A tanker leaking: the black slick spreads and glistens on the calm sea.
void oil_spill(QPainter& p, double t) {
    const double horizon = 80;
    sea::sky(p, QRectF(0, 0, POPUP_W, horizon), QColor(110, 140, 170), QColor(190, 200, 204));
    sea::swell(p, QRectF(0, horizon, POPUP_W, POPUP_H - horizon), QColor(40, 76, 98), QColor(90, 120, 136), 2, t);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        const double grow = 0.85 + 0.15 * std::sin(2 * PI * (t + i / 18.0));
        const QPointF c(150 + (sea::noise(i, 41) - 0.3) * 180, 175 + (sea::noise(i, 42) - 0.5) * 60);
        p.setBrush(QColor(14, 12, 16, 210));
        p.drawEllipse(c, (30 + 30 * sea::noise(i, 43)) * grow, (8 + 8 * sea::noise(i, 44)) * grow);
    }
    for (int i = 0; i < 10; ++i) {
        const double g = 0.5 + 0.5 * std::sin(2 * PI * (t * 2 + i * 0.37));
        p.setBrush(QColor(120, 90, 160, int(60 * g)));
        p.drawEllipse(QPointF(100 + i * 16, 170 + sea::noise(i, 45) * 20), 8, 2);
    }
    // The tanker: long, low, her deckhouse aft.
    p.setBrush(QColor(70, 40, 36));
    QPainterPath hull;
    hull.moveTo(20, 118);
    hull.lineTo(250, 116);
    hull.lineTo(240, 132);
    hull.lineTo(30, 132);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(QColor(220, 214, 204));
    p.drawRect(QRectF(30, 96, 24, 20));
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(QRectF(60, 112, 170, 4));
    sea::smoke(p, QPointF(40, 94), 8, t, QColor(50, 50, 54, 120));
}

// A ship on fire at sea: flames amidships, black smoke driving off.
void fire(QPainter& p, double t) {
    const double horizon = 100;
    sea::sky(p, QRectF(0, 0, POPUP_W, horizon), QColor(40, 30, 30), QColor(140, 80, 50));
    sea::swell(p, QRectF(0, horizon, POPUP_W, POPUP_H - horizon), QColor(30, 34, 44), QColor(90, 64, 54), 3, t);
    sea::smoke(p, QPointF(150, horizon + 10), 28, t, QColor(24, 20, 20, 200));
    sea::freighter(p, 50, horizon + 60 + sea::swell_at(80, 2, t), 210, 0.6 * std::sin(2 * PI * t), QColor(36, 34, 38));
    sea::fire(p, QPointF(150, horizon + 34), 34, t);
    sea::fire(p, QPointF(190, horizon + 38), 24, t + 0.5);
    // The glow on the water below.
    QRadialGradient glow(QPointF(170, horizon + 70), 90);
    glow.setColorAt(0, QColor(255, 140, 60, 90));
    glow.setColorAt(1, QColor(255, 140, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(170, horizon + 70), 90, 30);
}

} // namespace

std::vector<event_film> event_films() {
    return {
        {QStringLiteral("wetter8"), frames_of(STORM_W, STORM_H, STORM_FRAMES, storm)},
        {QStringLiteral("pirat1"), frames_of(POPUP_W, POPUP_H, POPUP_FRAMES, pirates)},
        {QStringLiteral("krieg1"), frames_of(POPUP_W, POPUP_H, POPUP_FRAMES, war)},
        {QStringLiteral("emergency"), frames_of(POPUP_W, POPUP_H, POPUP_FRAMES, rescue)},
        {QStringLiteral("bermuda1"), frames_of(POPUP_W, POPUP_H, POPUP_FRAMES, bermuda)},
        {QStringLiteral("oilshp1"), frames_of(POPUP_W, POPUP_H, POPUP_FRAMES, oil_spill)},
        {QStringLiteral("fireshp2"), frames_of(POPUP_W, POPUP_H, POPUP_FRAMES, fire)},
    };
}
