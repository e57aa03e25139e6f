// What a save writes, copied from the records and globals on the game thread, so that the text is made elsewhere.
#pragma once

#include "core/globals.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Plain value copies of the records: texts are implicitly shared (a later change in the game detaches its own),
// so a worker may read the copy while the game goes on. Each table holds the entries its count names that
// exist; a count beyond its table is kept as the game holds it, and the save leaves the missing entries out
// as it would have.

struct save_state {
    int32_t noplayers = 0;
    int32_t use3dforkara = 0;
    int32_t useshipsim = 0;
    int32_t usestockmarket = 0;
    int32_t useinternetupdates = 0;
    int32_t playlevel = 0;
    int32_t playduration = 0;
    int16_t glob_scenexml_modified = 0;
    int32_t soundvolume = 0;
    int32_t xatxt = 0;
    int32_t timeused = 0;
    QDate startedate;
    int32_t glob_hrs = 0;
    double glob_konjunktur_mul = 0;
    double glob_skonjunktur = 0;
    double playcountdays = 0;
    QString infoxa;

    int32_t glob_fracht_cnt = 0;
    std::vector<GoodsRecord> goods;
    int32_t glob_hafen_cnt = 0;
    std::vector<HarbourRecord> harbours;
    int32_t glob_sharecnt = 0;
    std::vector<ShareRecord> shares;
    std::array<CompanyRecord, COMPANY_SLOTS> companies;
    int32_t ship_info_cnt = 0;
    std::vector<ShipTypeRecord> ship_types;
    int32_t ship_cnt = 0;
    std::vector<ShipRecord> ships;

    weather_grid weather{};
    std::string random;
    double ai_fuel_price = 0;
    daily_random_table daily_random{};
    int16_t last_year = 0;
    int16_t last_month = 0;
};

// Queries

// The running game as a save writes it (game thread).
save_state take_save_state();
