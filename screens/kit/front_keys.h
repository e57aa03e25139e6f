// The keyboard goes with the game's window in front: a form or box the game brings up takes it, and when one goes
// the window now in front of the game's others takes it back.
#pragma once

// How long after the game showed or hid one of its windows a loss of the keys counts as that change's doing (the
// window manager took them from a window that went), not as the player's turning to another program.
constexpr int FRONT_KEYS_CHANGE_MS = 2000;

// Installs the one watch for the whole program (once is enough; every game form and box installs it):
// - a game window (form or box) shown while the game has the keys, or lost them a moment ago to one of its own
//   windows that went, is raised and activated;
// - a game window that had the keys and goes hands them to the game's window in front (a box that still waits for
//   its answer first, then the form shown or raised last);
// - keys the window system takes away within FRONT_KEYS_CHANGE_MS of such a change come back to that window.
// Keys the player gave another program are never taken back: the game acts only on its own changes.
void keep_keys_with_front_window();
// The form came to the front without a showing of its own (raised while already shown): it is the front window.
void note_front_window(class QWidget* window);
