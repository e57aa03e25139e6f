// The full screen's display change: the screen's pixels scaled so that the game's forms fill it.
#pragma once

class QScreen;

// Scales what the screen shows by `factor` over its own scale (1 gives its own back): its logical size, every
// window on it and the pointer's positions follow, so a click lands on what the scaled picture shows there.
// Windows shown before the change keep their old size until they are sized again.
void set_screen_scale(QScreen& screen, double factor);
