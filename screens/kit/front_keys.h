// The keyboard goes with the game's window in front: a form or box the game brings up takes it, and when one goes
// the window now in front of the game's others takes it back.
#pragma once

// How long after the game showed or hid one of its windows a loss of the keys to no window at all counts as that
// change's doing (the window manager took them from a window that went).
constexpr int FRONT_KEYS_CHANGE_MS = 2000;

// Installs the one watch for the whole program (once is enough; every game form and box installs it):
// - a game window (form or box) shown while the game has the keys, or lost them a moment ago to one of its own
//   windows that went, is raised and activated;
// - a game window that had the keys and goes hands them to the game's window in front (a box that still waits for
//   its answer first, then the form shown or raised last);
// - keys the window system takes away within FRONT_KEYS_CHANGE_MS of such a change come back to that window.
// The game takes the keys only where no window has them, or one of its own: keys the player gave another program,
// by a click or by the pointer, stay there however soon after a change of the game's.
void keep_keys_with_front_window();
// Another program's window has the keys on the window system (the player turned to it); false where the window
// system tells of no other program, and while the keys are there only because the player's press or key in the
// game closed the game's window that had them a moment ago (the window manager handed them to what was left).
bool keys_with_another_program();
// The game brings `window` to the front and gives it the keys, unless the player gave them to another program.
void take_keys_for(class QWidget& window);
// Waits, at most `most_ms`, until `window` has the keys, unless no game window had them or another program has
// them: a screen hidden before the window that takes its place has the keys leaves them to no window for that
// moment (the window manager sets them aside), and a key given then is lost.
void wait_for_keys(class QWidget& window, int most_ms);
// The form came to the front without a showing of its own (raised while already shown): it is the front window.
void note_front_window(class QWidget* window);
