// How a picture buffer draws: pens, text styles, boxes, and the numbered drawing objects it keeps.
#include "platform/picbuf_drawing.h"
#include "platform/text_extent.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

QColor to_qcolor(game_colour c) { return QColor(colour_red(c), colour_green(c), colour_blue(c)); }

Qt::PenStyle to_qt(line_style s) {
    switch (s) {
    case line_style::dash: return Qt::DashLine;
    case line_style::dot: return Qt::DotLine;
    case line_style::dash_dot: return Qt::DashDotLine;
    case line_style::dash_dot_dot: return Qt::DashDotDotLine;
    case line_style::solid: break;
    }
    return Qt::SolidLine;
}

// The game draws pixel-exact, as the old drawing surface did: no smoothing of edges.
void set_pen(QPainter& painter, const pen_style& pen) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen p(to_qcolor(pen.colour), pen.width < 1 ? 1 : pen.width, to_qt(pen.style), Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(p);
}

void set_fill(QPainter& painter, std::optional<game_colour> fill) {
    painter.setBrush(fill ? QBrush(to_qcolor(*fill)) : QBrush(Qt::NoBrush));
}

// An outline drawn inside its box, as the old surface did, so a box of w x h pixels covers exactly that.
QRect inner(const QRect& box) { return box.adjusted(0, 0, -1, -1); }

} // namespace

// Points at the 96 pixels per inch the game was laid out for; halves go to the even neighbour.
int font_pixels(double points) { return int(std::nearbyint(points * 96.0 / 72.0)); }

void paint_polyline(QPainter& painter, const QPolygon& points, const pen_style& pen) {
    if (points.isEmpty())
        return;
    set_pen(painter, pen);
    if (points.size() == 1)
        painter.drawPoint(points.first());
    else
        painter.drawPolyline(points);
}

namespace {

QString text_lines(const QString& text) {
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QFont text_font(const text_style& style) {
    QFont font(style.font);
    font.setPixelSize(font_pixels(style.size) < 1 ? 1 : font_pixels(style.size));
    font.setBold(style.bold);
    return font;
}

int text_flags(const text_style& style) {
    int flags = Qt::AlignTop;
    flags |= style.alignment == text_alignment::right    ? Qt::AlignRight
             : style.alignment == text_alignment::centre ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    if (style.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

} // namespace

QRect text_extent(const QString& text, const QRect& box, const text_style& style) {
    return QFontMetrics(text_font(style)).boundingRect(box, text_flags(style), text_lines(text)).intersected(box);
}

void paint_text(QPainter& painter, const QString& text, const QRect& box, const text_style& style) {
    const QString lines = text_lines(text);
    const QFont font = text_font(style);
    const int flags = text_flags(style);
    painter.save();
    painter.setClipRect(box);
    painter.setFont(font);
    if (!style.transparent)
        painter.fillRect(painter.boundingRect(box, flags, lines), to_qcolor(style.back_colour));
    painter.setPen(to_qcolor(style.colour));
    painter.drawText(box, flags, lines);
    painter.restore();
}

void paint_box(QPainter& painter, const QRect& box, const pen_style& pen, std::optional<game_colour> fill,
               int corner) {
    set_pen(painter, pen);
    if (corner > 0) {
        set_fill(painter, fill);
        painter.drawRoundedRect(inner(box), corner / 2.0, corner / 2.0);
        return;
    }
    if (fill)
        painter.fillRect(box, to_qcolor(*fill));
    if (box.width() > 1 && box.height() > 1) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inner(box));
    } else {
        painter.fillRect(box, to_qcolor(pen.colour)); // too small for an outline: the pen covers it
    }
}

void paint_ellipse(QPainter& painter, const QRect& box, const pen_style& pen, std::optional<game_colour> fill) {
    set_pen(painter, pen);
    set_fill(painter, fill);
    painter.drawEllipse(inner(box));
}

void paint_polygon(QPainter& painter, const QPolygon& points, const pen_style& pen,
                   std::optional<game_colour> fill) {
    set_pen(painter, pen);
    set_fill(painter, fill);
    painter.drawPolygon(points);
}

void paint_objects(QPainter& painter, const drawing_objects& objects) {
    for (const auto& [number, object] : objects) {
        if (object.what == drawing_object::kind::polyline)
            paint_polyline(painter, object.points, object.pen);
        else if (object.what == drawing_object::kind::text)
            paint_text(painter, object.text, object.box, object.style);
    }
}
