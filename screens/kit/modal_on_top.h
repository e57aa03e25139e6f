// A box that holds the whole program stays above the windows it blocks.
#pragma once

// From now on, a window blocked by an application-modal window that the window system shows more of (a window
// manager raised it above the box, say by a click on its title bar) brings the box back on top of it: else the
// box, which alone takes input, would lie hidden under a window that takes none. Once per program; later calls
// change nothing.
void keep_modal_windows_on_top();
