// Every game form takes the size the window mode gives (g_form_width, g_form_height), frame included.
#pragma once

class QColor;
class QWidget;

// Queries

// The height of the form's frame (title bar and borders) in pixels; 0 while the window has none yet.
int frame_height_px(const QWidget* form);
// True once the game runs full screen: forms then have no frame and cover the screen.
bool full_screen_forms();

// Operations

// Gives the form its game size: the outer width g_form_width and the outer height g_form_height (screen units
// turned into pixels), so that in a window the inner area is the play area's 800 x 600 pixels.
void size_game_form(QWidget* form);
// From now on every form sized with size_game_form is frameless (full screen).
void set_full_screen_forms(bool on);
// Moves the form to where the main screen stands, for the screens that take its place; nothing without one.
void move_to_main_screen(QWidget* form);
// A screen that takes the main screen's place, as it loads: its back colour, the game title as caption, the
// game size and the main screen's place.
void load_screen_form(QWidget* form, const QColor& back);
