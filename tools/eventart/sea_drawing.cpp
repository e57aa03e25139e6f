// The pieces the sea-event art is drawn from.
#include "sea_drawing.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>

namespace sea {

double noise(int a, int b) {
    uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

void sky(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

double swell_at(double x, double height, double phase) {
    const double t = 2 * PI * phase;
    return height * (0.55 * std::sin(x / 37.0 + t) + 0.3 * std::sin(x / 17.0 - 2 * t + 1.3) +
                     0.15 * std::sin(x / 7.0 + 3 * t + 0.4));
}

void swell(QPainter& p, const QRectF& r, const QColor& near, const QColor& far, double height, double phase) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, far);
    g.setColorAt(1, near);
    p.fillRect(r, g);
    // Rows of crests, larger and faster towards the viewer.
    const int rows = 14;
    for (int row = 0; row < rows; ++row) {
        const double depth = double(row) / (rows - 1);
        const double y = r.top() + std::pow(depth, 1.5) * r.height();
        const double h = height * (0.2 + depth);
        QPainterPath crest;
        crest.moveTo(r.left(), y + swell_at(0, h, phase + row * 0.13));
        for (double x = r.left(); x <= r.right() + 4; x += 4)
            crest.lineTo(x, y + swell_at(x * (1.6 - depth), h, phase + row * 0.13));
        QColor foam = art::FOAM;
        foam.setAlpha(int(40 + 110 * depth));
        p.setPen(QPen(foam, 0.6 + 1.4 * depth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(crest);
    }
}

void freighter(QPainter& p, double x, double y, double length, double pitch, const QColor& hull) {
    p.save();
    p.translate(x + length / 2, y);
    p.rotate(pitch);
    p.translate(-length / 2, 0);
    const double k = length / 120.0;
    QPainterPath body;
    body.moveTo(0, -14 * k);
    body.lineTo(120 * k, -16 * k);
    body.lineTo(110 * k, 0);
    body.lineTo(8 * k, 0);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(hull);
    p.drawPath(body);
    p.setBrush(hull.lighter(130));
    p.drawRect(QRectF(6 * k, -34 * k, 20 * k, 20 * k));
    p.setBrush(hull.darker(120));
    p.drawRect(QRectF(12 * k, -42 * k, 8 * k, 8 * k));
    const QColor boxes[] = {QColor(120, 70, 60), QColor(70, 96, 120), QColor(140, 124, 86)};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 2; ++j) {
            p.setBrush(boxes[(i + j) % 3].darker(110));
            p.drawRect(QRectF((34 + i * 9.5) * k, (-22 - j * 8) * k, 8.5 * k, 7.5 * k));
        }
    p.restore();
}

void rain(QPainter& p, const QRectF& r, double slant, double phase, int density) {
    p.setPen(QPen(QColor(200, 210, 225, 70), 1));
    for (int i = 0; i < density; ++i) {
        const double x = r.left() + noise(i, 1) * (r.width() + 80) - 40;
        const double y = r.top() + std::fmod(noise(i, 2) * r.height() + phase * r.height() * 2, r.height());
        const double len = 8 + noise(i, 3) * 10;
        p.drawLine(QPointF(x, y), QPointF(x + slant * len, y + len));
    }
}

void fire(QPainter& p, const QPointF& base, double size, double phase) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const double t = std::fmod(phase + noise(i, 7), 1.0);
        const double sway = std::sin(2 * PI * (phase * 2 + noise(i, 8))) * size * 0.15;
        const QPointF c = base + QPointF((noise(i, 9) - 0.5) * size * 0.8 + sway * t, -t * size * 1.4);
        const double radius = size * (0.35 - 0.25 * t);
        QRadialGradient g(c, radius);
        g.setColorAt(0, QColor(255, 236, 150, int(230 * (1 - t))));
        g.setColorAt(0.5, QColor(250, 140, 40, int(180 * (1 - t))));
        g.setColorAt(1, QColor(200, 50, 20, 0));
        p.setBrush(g);
        p.drawEllipse(c, radius, radius * 1.3);
    }
}

void smoke(QPainter& p, const QPointF& base, double size, double phase, const QColor& colour) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        const double t = std::fmod(phase + i / 10.0, 1.0);
        const QPointF c = base + QPointF(t * size * 2.2 + std::sin(i * 1.7) * size * 0.2, -t * size * 1.6);
        QColor k = colour;
        k.setAlpha(int(colour.alpha() * (1 - t)));
        p.setBrush(k);
        p.drawEllipse(c, size * (0.3 + t * 0.7), size * (0.25 + t * 0.5));
    }
}

void bezel(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(art::PANEL_DARK);
    p.drawRoundedRect(r.adjusted(-9, -9, 9, 9), 6, 6);
    p.setPen(QPen(art::BRASS, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(-6, -6, 6, 6), 4, 4);
    p.setPen(QPen(art::BRASS_LIGHT, 1));
    p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 2, 2);
    for (const QPointF& c : {r.topLeft() + QPointF(-5, -5), r.topRight() + QPointF(5, -5), r.bottomLeft() + QPointF(-5, 5),
                             r.bottomRight() + QPointF(5, 5)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(art::BRASS_LIGHT);
        p.drawEllipse(c, 2.2, 2.2);
    }
}

void text_panel(QPainter& p, const QRectF& r) {
    p.setPen(QPen(art::BRASS, 1.5));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(20, 28, 42, 235));
    g.setColorAt(1, QColor(12, 18, 30, 235));
    p.setBrush(g);
    p.drawRoundedRect(r, 5, 5);
}

void form_background(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(58, 64, 80));
    g.setColorAt(1, QColor(40, 44, 58));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (double x = r.left(); x < r.right(); x += 40)
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double y = r.top(); y < r.bottom(); y += 40)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

void heading(QPainter& p, const QRectF& r, const QString& text, int pixels) {
    p.setFont(art::font(pixels, true));
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(r.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(art::BRASS_LIGHT);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace sea
