// The world map under the pointer: the label naming the harbour or ship there, dragging the view, and the ship blink.
#pragma once

#include "worldmap/world_map.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class QLabel;

// Queries

// The pointer information for view pixel (x1, y1): the nearest harbour or ship in range, "" when none.
// A ship is named only when it lies nearer than the nearest harbour in range.
QString get_infomainlabel(const world_map& map, int16_t x1, int16_t y1);
// Left edge of the label in twips for a pointer at x twips: right of the pointer, or left of it when the
// label would reach 700 pixels from the map's left edge.
double pointer_label_left(double x, double label_width);

// The map's mouse handling and the blink; the main screen routes Picbuf_main's mouse events here.
class map_pointer : public QObject {
    Q_OBJECT
public:
    // label_main lies inside Picbuf_main and is placed in its coordinates; it may be missing in tests.
    map_pointer(world_map& map, QLabel* label_main, QObject* parent = nullptr);

    int16_t map_drag_x = 0;   ///< view pixel of the last mouse-down or drag step
    int16_t map_drag_y = 0;
    int16_t pointer_busy = 0; ///< 1 while the mouse-move handler runs: moves meanwhile are dropped

    QTimer& Timer_blink() { return timer_blink_; }

    // Operations
    void mouse_down(int button, int shift, float x, float y); ///< positions in twips
    void mouse_move(int button, int shift, float x, float y);
    // The pointer left the map, or the map under it changed (zoom): the label names nothing any more.
    void hide_label();
    // Blinks a human company's ship and returns when the blink has ended; a computer's ship returns at once.
    void ship_blink(int32_t sidx);
    void Timer_blink_Timer();

private:
    void show_label(const QString& text, float x, float y);

    world_map& map_;
    QLabel* label_main_;
    QTimer timer_blink_;
};
