// The ship layers of a frame: the own ship, the other ships lying at berths, the collision marker.
#pragma once

#include <cstdint>

// These do nothing yet: the own ship, the other ships and their collision tests come with the ship code,
// which fills them in place.

// Operations

// Draws the own ship's sprite.
void redraw_ship();
// Places and draws other ship `index` (0 for the first of a frame): beam and length and centre in scene
// units, heading in degrees, kind the berth's kind for ships.
void setze_fremdship(double beam, double length, double x, double y, double heading, int16_t kind, int16_t index);
// Draws the collision marker while it shows.
void show_kollision();
