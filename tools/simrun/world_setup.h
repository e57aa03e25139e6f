// The world simrun plays: the data set loaded as at a game start, computer companies with their start money.
#pragma once

#include <QString>

#include <cstdint>

struct world_options {
    int32_t companies = 4;  // 1..8
    int32_t days = 365;
    uint32_t seed = 1;
    QString data_folder;    // empty: the program's folder less bin/
    int32_t start_year = 2000; // 1 January of this year; the wizard's years
    int16_t level = 1;         // playlevel: 0 Beginner, 1 Advanced, 2 Expert
};

// Loads language, catalogues and weather, resets the game as a new game does (fresh freight markets and stock exchange), hands the game
// options over as the wizard does (the market's stock scaled by the number of companies), then makes the
// computer companies with their home ports and start money from the seeded generator; they own no ship yet.
// False, with the reason, when the data set is unusable.
bool set_up_world(const world_options& options, QString& error);
