// The game's colour values: red + 256 x green + 65536 x blue in one integer, as the game's RGB makes them.
#pragma once

#include <cstdint>

using game_colour = uint32_t;

constexpr game_colour game_rgb(int red, int green, int blue) {
    auto part = [](int v) { return game_colour(v < 0 ? 0 : v > 255 ? 255 : v); };
    return part(red) | part(green) << 8 | part(blue) << 16;
}

constexpr int colour_red(game_colour c) { return int(c & 0xFF); }
constexpr int colour_green(game_colour c) { return int(c >> 8 & 0xFF); }
constexpr int colour_blue(game_colour c) { return int(c >> 16 & 0xFF); }

constexpr game_colour COLOUR_BLACK = game_rgb(0, 0, 0);
constexpr game_colour COLOUR_WHITE = game_rgb(255, 255, 255);
