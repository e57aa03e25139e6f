// A copy of everything a load may change, so that a refused file leaves the running game exactly as it was.
#pragma once

#include "core/globals.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"

#include <QDateTime>

#include <array>
#include <string>
#include <vector>

struct game_state_copy {
    std::array<CompanyRecord, COMPANY_SLOTS> companies;
    int32_t noplayers = 0;
    std::vector<ShipRecord> ships;
    int32_t ship_cnt = 0;
    int32_t ships_capacity = 0;
    std::vector<HarbourRecord> harbours;
    std::vector<int32_t> maxshipavailable;
    std::vector<ShareRecord> shares; ///< all SHARE_SLOTS records (too large for the stack)
    int32_t sharecnt = 0;
    QDateTime startedate;
    QDateTime session_start;
    int32_t glob_hrs = 0;
    double playcountdays = 0;
    double konjunktur_mul = 0;
    double skonjunktur = 0;
    int16_t last_year = 0;
    int16_t last_month = 0;
    int32_t timeused = 0;
    int32_t options[7] = {};
    int16_t scenexml_modified = 0;
    int32_t xatxt = 0;
    int16_t playtime_over = 0;
    weather_grid weather{};
    daily_random_table daily_random{};
    double ai_fuel_price = 0;
    std::string random;
};

// Queries

game_state_copy copy_game_state();

// Operations

// Puts the copied state back in place of whatever a load left.
void restore_game_state(game_state_copy&& copy);
