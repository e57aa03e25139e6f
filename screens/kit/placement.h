// Placing controls on the logical 800 x 600 grid and giving them pictures by name.
#pragma once

#include "screenkit/screen_layout.h"

#include <QString>

#include <cstdint>

class QFont;
class QObject;
class QWidget;

// Positions are logical pixels; one logical pixel is one screen pixel (screenkit/screen_layout.h).

// Places a control or a form in the play area; a combo box keeps the height the platform gives it.
void place_control(QWidget* ctl, int16_t x, int16_t y, int16_t w, int16_t h);
// The same inside a dialog or a container, without the play area's offset.
void place_control_inner(QWidget* ctl, int16_t x, int16_t y, int16_t w, int16_t h);
// Places a control on the rectangle with place_control.
void place_on_grid(QWidget* ctl, const control_rect& r);

// The grids' narrow type at `points`: condensed DejaVu where it is installed, the normal width otherwise, so the
// freight grids' many columns read whole without scrolling to the right-hand ones.
QFont narrow_type(const QFont& base, double points);
// A grid (table view) and its header in the narrow type.
void use_narrow_type(QWidget* grid, double points);

// Gives `ctl` the picture find_picture_file chooses for `path` (override folders, ".png", ".jpg", ".bmp").
// 0 when a picture was loaded, 1 when not; the control then shows none. No message.
int16_t load_picture(QObject* ctl, const QString& path);
// Gives `ctl` exactly `file`: -1 when loaded, 0 when not.
int16_t load_picture_file(QObject* ctl, const QString& file);
