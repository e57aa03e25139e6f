// How a picture buffer draws: pens, text styles, boxes, and the numbered drawing objects it keeps.
#pragma once

#include "platform/colour.h"

#include <QPolygon>
#include <QRect>
#include <QString>

#include <map>
#include <optional>

class QPainter;

// Line styles by the game's numbers.
enum class line_style { solid = 0, dash = 1, dot = 2, dash_dot = 3, dash_dot_dot = 4 };

struct pen_style {
    game_colour colour = COLOUR_BLACK;
    int width = 1; ///< pixels
    line_style style = line_style::solid;
};

// Horizontal alignment of text in its box, by the game's numbers.
enum class text_alignment { left = 0, right = 1, centre = 2 };

struct text_style {
    QString font = QStringLiteral("Arial");
    double size = 8;      ///< points; one point is 96/72 pixels
    bool bold = false;
    game_colour colour = COLOUR_BLACK;
    text_alignment alignment = text_alignment::left;
    bool wrap = true;     ///< break lines at word boundaries within the box
    bool transparent = true; ///< false: the text's own area is filled with back_colour first
    game_colour back_colour = COLOUR_WHITE;
};

// One numbered drawing object, kept over the picture and drawn after it.
struct drawing_object {
    enum class kind { empty, polyline, text };
    kind what = kind::empty;
    QPolygon points; ///< polyline, picture pixels
    pen_style pen;
    QString text;
    QRect box;       ///< text box, picture pixels
    text_style style;
};
using drawing_objects = std::map<int, drawing_object>; // drawn in ascending number

// Painting steps shared by the buffer (into its picture) and its widget (over the picture).
int font_pixels(double points);
void paint_polyline(QPainter& painter, const QPolygon& points, const pen_style& pen);
void paint_text(QPainter& painter, const QString& text, const QRect& box, const text_style& style);
void paint_box(QPainter& painter, const QRect& box, const pen_style& pen, std::optional<game_colour> fill,
               int corner = 0);
void paint_ellipse(QPainter& painter, const QRect& box, const pen_style& pen, std::optional<game_colour> fill);
void paint_polygon(QPainter& painter, const QPolygon& points, const pen_style& pen,
                   std::optional<game_colour> fill);
void paint_objects(QPainter& painter, const drawing_objects& objects);
