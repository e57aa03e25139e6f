// Mouse buttons, shift state and keys in the game's numbers, as its controls reported them.
#include "platform/widgets/input_codes.h"

#include <QKeyEvent>

// Wraps the one button as a set so that both functions share a single mapping.
int game_mouse_button(Qt::MouseButton button) { return game_mouse_buttons(Qt::MouseButtons(button)); }

int game_mouse_buttons(Qt::MouseButtons buttons) {
    // Each held button adds its own bit, so left and right together give 1 + 2 = 3; other buttons
    // add nothing.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int game_shift_state(Qt::KeyboardModifiers modifiers) {
    // Shift with Alt gives 1 + 4 = 5; modifiers not tested here, such as Meta, leave the result
    // unchanged.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int game_key_code(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return key; // the same numbers in both tables
    // F1 is 112, so F5 is 112 + 4 = 116 and F12 is 123; F13 and above end in the default, 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int game_key_char(const QKeyEvent& event) {
    const QString text = event.text();
    // Empty text is tested first because at(0) needs a character; of longer text only the first
    // UTF-16 unit is reported.
    return text.isEmpty() ? 0 : text.at(0).unicode();
}
