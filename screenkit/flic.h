// Short FLIC animations played in a small window above everything, while the game runs on.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

class QTimer;

// The playing animation is g_flic_handle and its window g_flic_window (core/globals.h).

// Plays the animation `file` (a full path, "\" separators allowed) with its top-left corner at (x, y)
// in screen pixels, closing one that plays. A missing or unreadable file shows nothing.
void play_flic(int32_t x, int32_t y, const QString& file);
// The tick of Timer_egi: closes the animation once it has finished.
void poll_flic();
// Stops and closes the animation, if any.
void close_flic();

// Where an animation of that size is placed when asked for (x, y): a negative coordinate becomes 0,
// then the animation is moved back so that it ends at the screen's edge (negative when larger).
QPoint flic_position(int32_t x, int32_t y, int32_t width, int32_t height, QSize screen);

// Timer_egi: 100 ms, calls poll_flic; play_flic starts it and close_flic stops it.
QTimer& timer_egi();
