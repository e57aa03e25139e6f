// Company colours: the colour of each company's ships and chart lines, grey for lost ships, white for other computers.
#include "worldmap/company_colour.h"

#include <array>

namespace {

constexpr std::array<game_colour, 10> COLOURS = {
    game_rgb(192, 192, 192), // 0 lost ships, blink mark
    game_rgb(255, 0, 0),     // 1 company 0
    game_rgb(0, 255, 0),     // 2 company 1
    game_rgb(255, 255, 0),   // 3 company 2
    game_rgb(0, 0, 255),     // 4 company 3
    game_rgb(255, 0, 255),   // 5 company 4
    game_rgb(0, 255, 255),   // 6 company 5
    game_rgb(255, 165, 0),   // 7 company 6
    game_rgb(255, 0, 128),   // 8 company 7
    game_rgb(255, 255, 255), // 9 company 8, ships of other computers
};
static_assert(COLOURS.size() == 10);

} // namespace

game_colour get_coloruser(int16_t art) {
    if (art < 0 || art >= int16_t(COLOURS.size()))
        return COLOUR_WHITE;
    return COLOURS[std::size_t(art)];
}

void get_rgbuser(int16_t art, int32_t& r, int32_t& g, int32_t& b) {
    const game_colour c = get_coloruser(art);
    r = colour_red(c);
    g = colour_green(c);
    b = colour_blue(c);
}
