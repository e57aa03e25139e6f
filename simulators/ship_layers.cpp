// The ship layers of a frame, empty until the ship code fills them.
#include "simulators/ship_layers.h"

void redraw_ship() {}

void setze_fremdship(double, double, double, double, double, int16_t, int16_t) {}

void show_kollision() {}
