// A picture buffer's drawing objects on screen, each line kept as its pixels once drawn.
#include "platform/widgets/object_layers.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int LAYER_MAX_SIDE = 4096;

bool same_pen(const pen_style& a, const pen_style& b) {
    return a.colour == b.colour && a.width == b.width && a.style == b.style;
}

} // namespace

const object_layers::layer& object_layers::layer_for(int number, const drawing_object& line) {
    layer& l = layers_[number];
    if (!l.pixels.isNull() && l.points == line.points && same_pen(l.pen, line.pen))
        return l;
    // A margin of the pen's width on every side holds the line's ends and joins.
    const int margin = std::max(line.pen.width, 1) + 2;
    const QRect area = line.points.boundingRect().adjusted(-margin, -margin, margin, margin);
    l.points = line.points;
    l.pen = line.pen;
    l.origin = area.topLeft();
    // A line reaching far beyond any screen is painted directly rather than kept.
    if (area.width() > LAYER_MAX_SIDE || area.height() > LAYER_MAX_SIDE) {
        l.pixels = QImage();
        return l;
    }
    l.pixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    l.pixels.fill(Qt::transparent);
    QPainter p(&l.pixels);
    p.translate(-area.topLeft());
    paint_polyline(p, line.points, line.pen);
    return l;
}

void object_layers::paint(QPainter& painter, const drawing_objects& objects) {
    std::erase_if(layers_, [&](const auto& entry) {
        const auto o = objects.find(entry.first);
        return o == objects.end() || o->second.what != drawing_object::kind::polyline;
    });
    for (const auto& [number, object] : objects) {
        if (object.what == drawing_object::kind::polyline && !object.points.isEmpty()) {
            const layer& l = layer_for(number, object);
            if (l.pixels.isNull())
                paint_polyline(painter, object.points, object.pen);
            else
                painter.drawImage(l.origin, l.pixels);
        } else if (object.what == drawing_object::kind::text)
            paint_text(painter, object.text, object.box, object.style);
    }
}
