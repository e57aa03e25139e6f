// Hidden game windows give back their native window and drawing buffer; showing one again makes them anew.
#pragma once

class QEvent;
class QWidget;
class picbuf_widget;
struct speed_lever;

// Queries

// True while the window holds a native window (and with it a drawing buffer of its size).
bool holds_native_window(const QWidget& window);

// Operations

// From now on every game window the game hides gives back its native window and drawing buffer a moment
// later, unless it is shown again by then. Once per program; later calls do nothing.
void release_hidden_windows();
// Gives back the hidden window's native window and drawing buffer now; nothing for a shown window.
void release_native_window(QWidget& window);
// A screen's speed lever follows the screen's showing: its sheet is given back when the game hides the screen
// and read again, with the lever drawn where it stood, when the screen is shown. Called from the screen's hide
// and show events.
void lever_follows_showing(const QEvent& event, speed_lever& lever, picbuf_widget& speed, picbuf_widget& temp);
