// A window made modal once it is on the screen.
#pragma once

class QWindow;

// Blocks input to the program's other windows, as a modal window shown so does; `window` is shown already. Qt asks
// the window system for the keys for a window that is modal as it is mapped: one made modal only afterwards leaves
// them where they are.
void block_other_windows(QWindow& window);
