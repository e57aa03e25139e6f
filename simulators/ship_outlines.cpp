// Reading the ship outline file and normalising each outline to its rectangle.
#include "simulators/ship_outlines.h"

#include "core/codec.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/scene_input.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>

std::array<ShipOutlineRecord, SHIP_OUTLINE_CAPACITY> g_ship_outlines;
int16_t g_ship_outline_count = 0;

namespace {

// Counts above the corners a rectangle has are cut to 4, and the pairs after them are not read: they are
// passed over as lines that open no block. Outlines are cut at 61 points the same way.
constexpr int16_t RECT_CORNERS = 4;

PlyReadReport& report() {
    static PlyReadReport r;
    return r;
}

// Blocks of the shapes beyond the last one kept are read into this record and dropped.
ShipOutlineRecord& shape_being_read() {
    static ShipOutlineRecord beyond;
    return g_ship_outline_count < SHIP_OUTLINE_CAPACITY ? g_ship_outlines[std::size_t(g_ship_outline_count)]
                                                        : beyond;
}

void read_shapes(scene_input& in) {
    bool rect_read = false, outline_read = false;
    int16_t count = 0;
    double x = 0, y = 0;
    QString line;
    if (!in.line(line))
        return;
    while (!in.at_end() && in.line(line)) {
        ShipOutlineRecord& shape = shape_being_read();
        if (line == QLatin1String("shiprect")) {
            in.number(count);
            report().dropped += std::max(0, count - RECT_CORNERS);
            for (int16_t i = 0; i < std::min(count, RECT_CORNERS); ++i) {
                in.pair(x, y);
                shape.rect_x[std::size_t(i)] = x;
                shape.rect_y[std::size_t(i)] = -y;
            }
            rect_read = true;
        } else if (line == QLatin1String("shippoly")) {
            in.number(count);
            shape.outline_points = std::clamp(count, int16_t(0), OUTLINE_POINT_CAPACITY);
            report().dropped += std::max(0, count - OUTLINE_POINT_CAPACITY);
            for (int16_t i = 0; i < shape.outline_points; ++i) {
                in.pair(x, y);
                shape.outline_x[std::size_t(i)] = x;
                shape.outline_y[std::size_t(i)] = -y;
            }
            outline_read = true;
        } else if (line == QLatin1String("end")) {
            break;
        }
        if (rect_read && outline_read) {
            rect_read = outline_read = false;
            if (g_ship_outline_count < SHIP_OUTLINE_CAPACITY)
                ++g_ship_outline_count;
            else
                ++report().dropped;
        }
    }
}

// (v - low) / (high - low) - 0.5; a box without extent puts every point on its middle.
double normalise(double v, double low, double high) { return high > low ? (v - low) / (high - low) - 0.5 : 0; }

void normalise_shape(ShipOutlineRecord& shape) {
    double min_x = 999999.99, min_y = 999999.99, max_x = -999999.99, max_y = -999999.99;
    for (std::size_t k = 0; k < 4; ++k) {
        min_x = std::min(min_x, shape.rect_x[k]);
        min_y = std::min(min_y, shape.rect_y[k]);
        max_x = std::max(max_x, shape.rect_x[k]);
        max_y = std::max(max_y, shape.rect_y[k]);
    }
    for (std::size_t i = 0; i < std::size_t(shape.outline_points); ++i) {
        shape.outline_x[i] = normalise(shape.outline_x[i], min_x, max_x);
        shape.outline_y[i] = normalise(shape.outline_y[i], min_y, max_y);
    }
}

} // namespace

void load_ship_outlines_text(const QString& text, const QString& name) {
    g_ship_outline_count = 0;
    report() = PlyReadReport{name, true};
    scene_input in(text, scene_errors::skip_field);
    read_shapes(in);
    report().unreadable = in.errors();
    report().first_line = in.first_error_line();
    for (int16_t k = 0; k < g_ship_outline_count; ++k)
        normalise_shape(g_ship_outlines[std::size_t(k)]);
}

void load_ship_outlines() {
    const QString name = game_path(g_app_path + QStringLiteral("ships\\ship\\ships.ply"));
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        g_ship_outline_count = 0;
        report() = PlyReadReport{name, false};
        return;
    }
    load_ship_outlines_text(decode_1252(file.readAll()), name);
}

const PlyReadReport& last_outline_read() { return report(); }
