// Company colours: the colour of each company's ships and chart lines, grey for lost ships, white for other computers.
#pragma once

#include "platform/colour.h"

#include <cstdint>

// Colour indices: company index + 1 (1..9); 0 grey (lost ships, the blink mark); 9 also the ships of other
// computers. Any index outside 0..9 is white.
constexpr int16_t COLOUR_LOST_SHIP = 0;
constexpr int16_t COLOUR_OTHER_COMPUTER = 9;

// Queries

// Red, green and blue 0..255 of colour index art.
void get_rgbuser(int16_t art, int32_t& r, int32_t& g, int32_t& b);
// The same as one value, red + 256 x green + 65536 x blue.
game_colour get_coloruser(int16_t art);
