// The harbour screen's information board: its texts, colours and gauge values, worked out without a widget.
#pragma once

#include "platform/colour.h"

#include <QString>

#include <array>
#include <cstdint>

constexpr int BOARD_LINES = 15;                        ///< Label_info1 0..14
constexpr game_colour BOARD_RED = game_rgb(180, 0, 0); ///< negative income, penalties, the reservation notice
constexpr int GAUGE_WIDTH = 155;                       ///< pixels of a gauge's bar at 100 %
constexpr int GAUGE_HEIGHT = 14;

// What show_info12 writes; the screen shows it as it stands.
struct info_board {
    std::array<QString, BOARD_LINES> Label_info1; ///< captions at x 50, values at x 141
    bool income_red = false;   ///< line 11 in BOARD_RED, else black
    double condition = 0;      ///< condition gauge, percent (the ship's condition x 100)
    double fuel = 0;           ///< fuel gauge, percent of the tank
    QString Label_info2;       ///< the harbour's facts, one per line
    QString Label_info3;       ///< the reservation notice, laid over the facts
    bool notice_red = false;   ///< Label_info3 red and bold; once set it stays for the rest of the run
};

// A gauge's bar: the rows of the instrument picture it is copied from, and its length.
struct gauge_bar {
    int16_t band = 0;  ///< first row of the colour band: 15 from 60 %, 30 from 30 %, 45 below
    int32_t width = 0; ///< pixels; 155 at 100 % and longer above
};

// The bar for a value in percent; the band follows the unrounded value.
gauge_bar gauge_for(double percent);
// The fuel line of the board and the refuel panel: "350.0t (100%)" for fuel and the tank in tonnes.
QString fuel_line(double fuel, double capacity);
