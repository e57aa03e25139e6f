// The game options the options screen changes during a game: manoeuvre mode and stock market.
#pragma once

#include <cstdint>

// The options screen shows useshipsim as a row (no simulation, 2D, 3D, second 3D) and a real-ship-behaviour
// switch; useshipsim is 0 for no simulation, else 2 x row - 1, plus 1 with real ship behaviour.

constexpr int16_t MANOEUVRE_ROWS = 4;
constexpr int16_t NO_ROW = -1;

struct manoeuvre_choice {
    int16_t row = NO_ROW;        ///< 0 no simulation, 1 2D, 2 3D, 3 second 3D; NO_ROW for an unknown mode
    bool real_behaviour = false; ///< useshipsim 2, 4 or 6
};

// Queries

// The row and switch that show `useshipsim`; an unknown mode shows no row.
manoeuvre_choice manoeuvre_choice_of(int32_t useshipsim);
// The mode a row and switch stand for; with no row the mode stays `unchanged`.
int32_t useshipsim_of(const manoeuvre_choice& choice, int32_t unchanged);

// Operations

// OK on the options screen: the mode (unchanged without a row), the stock market, and the two options the
// game no longer offers switched off.
void accept_game_options(const manoeuvre_choice& choice, bool stock_market);
