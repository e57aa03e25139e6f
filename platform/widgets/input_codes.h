// Mouse buttons, shift state and keys in the game's numbers, as its controls reported them.
#pragma once

#include <Qt>

class QKeyEvent;

// Buttons: 1 left, 2 right, 4 middle; one button for a press or release, all held ones for a move.
int game_mouse_button(Qt::MouseButton button);
int game_mouse_buttons(Qt::MouseButtons buttons);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt.
int game_shift_state(Qt::KeyboardModifiers modifiers);
// Key codes of the game's key events (letters 65-90, digits 48-57, Space 32, Enter 13, arrows 37-40, ...);
// 0 for a key the game has no code for.
int game_key_code(int qt_key);
// The character a key press types (Enter 13, Escape 27, Backspace 8); 0 when it types none.
int game_key_char(const QKeyEvent& event);
