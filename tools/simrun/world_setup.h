// The world simrun plays: the data set loaded as at a game start, computer companies with a few ships each.
#pragma once

#include <QString>

#include <cstdint>

struct world_options {
    int32_t companies = 4;  // 1..8
    int32_t days = 365;
    uint32_t seed = 1;
    QString data_folder;    // empty: the program's folder less bin/
};

// Start date of every run, so that a seed gives the same world.
constexpr int START_YEAR = 2000;
// Ships each company gets in its home port, in place of buying them.
constexpr int32_t SHIPS_PER_COMPANY = 3;
constexpr double START_CASH = 10000000;

// Loads language, catalogues and weather, renews the freight markets as at a game start, then makes the
// companies and their ships with the seeded generator. False, with the reason, when the data set is unusable.
bool set_up_world(const world_options& options, QString& error);
