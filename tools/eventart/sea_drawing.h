// The pieces the sea-event art is drawn from: skies, swell, ships, rain, flames, smoke and the screens' frames.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace sea {

constexpr double PI = 3.14159265358979323846;

// A deterministic pseudo-random value in [0, 1) for (a, b): the same art on every run.
double noise(int a, int b);

// A sky from `top` to `bottom` colour over the rectangle.
void sky(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);
// Swell over the rectangle from the horizon down: `height` the waves' size in pixels, `phase` 0..1 of a loop.
void swell(QPainter& p, const QRectF& r, const QColor& near, const QColor& far, double height, double phase);
// The height of that swell's surface at x (the horizon is 0, down is positive).
double swell_at(double x, double height, double phase);
// A freighter broadside, `length` long, her keel line at (x, y), pitched by `pitch` degrees.
void freighter(QPainter& p, double x, double y, double length, double pitch, const QColor& hull);
// Diagonal rain over the rectangle, moving with `phase`.
void rain(QPainter& p, const QRectF& r, double slant, double phase, int density);
// Rising flames and smoke from a point, `phase` 0..1 of a loop.
void fire(QPainter& p, const QPointF& base, double size, double phase);
void smoke(QPainter& p, const QPointF& base, double size, double phase, const QColor& colour);
// A bezel round a screen area, as the game's forms frame their films.
void bezel(QPainter& p, const QRectF& r);
// A dark glass panel for text, with a brass edge.
void text_panel(QPainter& p, const QRectF& r);
// The forms' background: the game's grey-blue with a faint chart grid.
void form_background(QPainter& p, const QRectF& r);
// A heading in the brass letters of the panels.
void heading(QPainter& p, const QRectF& r, const QString& text, int pixels);

} // namespace sea
