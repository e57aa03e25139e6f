// Hidden game windows give back their native window and drawing buffer; showing one again makes them anew.
#pragma once

class QWidget;

// Queries

// True while the window holds a native window (and with it a drawing buffer of its size).
bool holds_native_window(const QWidget& window);

// Operations

// From now on every game window the game hides gives back its native window and drawing buffer a moment
// later, unless it is shown again by then. Once per program; later calls do nothing.
void release_hidden_windows();
// Gives back the hidden window's native window and drawing buffer now; nothing for a shown window.
void release_native_window(QWidget& window);
