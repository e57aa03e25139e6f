// A picture buffer's drawing objects on screen, each line kept as its pixels once drawn.
#pragma once

#include "platform/picbuf_drawing.h"

#include <QImage>
#include <QPoint>

#include <map>

// The objects painted as paint_objects paints them. A chart's thick and dotted lines cost far more to
// trace than to copy, and most stay the same from one repaint to the next. Lines are drawn with a plain
// opaque pen and no smoothing, so their kept pixels replace what lies below just as tracing them would.
class object_layers {
public:
    void paint(QPainter& painter, const drawing_objects& objects);

private:
    struct layer {
        QPolygon points;
        pen_style pen;
        QPoint origin;
        QImage pixels; ///< the line alone on a transparent ground; null: painted directly
    };
    const layer& layer_for(int number, const drawing_object& line);

    std::map<int, layer> layers_;
};
