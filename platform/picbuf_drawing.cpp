// How a picture buffer draws: pens, text styles, boxes, and the numbered drawing objects it keeps.
#include "platform/picbuf_drawing.h"
#include "platform/text_extent.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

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

namespace {

// Solid lines up to this width are swept with a square nib.
constexpr int NIB_MAX_WIDTH = 4;

// Larger sides are traced where they lie, cut at the edges of what is painted on.
constexpr int WHOLE_LINE_MAX_SIDE = 4096;

void sweep_nib_on(QPainter& painter, const QPolygon& points, const pen_style& pen) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen one_pixel(to_qcolor(pen.colour), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    one_pixel.setCosmetic(true);
    painter.setPen(one_pixel);
    const int first = -(pen.width / 2);
    for (int dy = first; dy < first + pen.width; ++dy)
        for (int dx = first; dx < first + pen.width; ++dx)
            painter.drawPolyline(points.translated(dx, dy));
}

// A solid line a few pixels wide as the old surface's square nib swept along it: one-pixel lines, each moved by
// one offset of the nib. Tracing the outline of a thick line with its joins costs a chart of a year's days
// several milliseconds; these lines cost a tenth of that. One-pixel lines cut at the edge of the picture take
// other pixels near the edge than whole ones, so a line reaching beyond it is traced whole on a picture of
// its own and laid on: the same pixels whether the line is kept as a layer or painted where it lies.
void sweep_nib(QPainter& painter, const QPolygon& points, const pen_style& pen) {
    const QRect area = points.boundingRect().adjusted(-pen.width, -pen.width, pen.width, pen.width);
    const QTransform& to_device = painter.transform();
    const bool moved_only = to_device.type() <= QTransform::TxTranslate;
    const QRect device = painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height()) : QRect();
    if (!moved_only || device.contains(area.translated(int(to_device.dx()), int(to_device.dy()))) ||
        area.width() > WHOLE_LINE_MAX_SIDE || area.height() > WHOLE_LINE_MAX_SIDE) {
        sweep_nib_on(painter, points, pen);
        return;
    }
    QImage whole(area.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter on_whole(&whole);
        on_whole.translate(-area.topLeft());
        sweep_nib_on(on_whole, points, pen);
    }
    painter.drawImage(area.topLeft(), whole);
}

} // namespace

void paint_polyline(QPainter& painter, const QPolygon& points, const pen_style& pen) {
    if (points.isEmpty())
        return;
    if (points.size() > 1 && pen.style == line_style::solid && pen.width >= 2 && pen.width <= NIB_MAX_WIDTH) {
        sweep_nib(painter, points, pen);
        return;
    }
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
