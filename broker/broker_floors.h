// The broker building's floors: the ship types each offer floor lists, the company's own ships, the owner line.
#pragma once

#include <QLatin1String>
#include <QString>

#include <cstdint>
#include <vector>

// The elevator's buttons, bottom to top of the building's directory.
constexpr int16_t FLOOR_LINERS = 201;
constexpr int16_t FLOOR_TANKERS = 202;
constexpr int16_t FLOOR_NEW_CARGO = 203;
constexpr int16_t FLOOR_SPECIAL = 204;
constexpr int16_t FLOOR_PREOWNED = 205;
constexpr int16_t FLOOR_LOWCOST = 206;
constexpr int16_t FLOOR_CONSULTATION = 207;
constexpr int16_t FLOOR_EQUIPMENT = 208;
constexpr int16_t FLOOR_SALE = 209;
constexpr int16_t FLOOR_EXIT = 210;

// Item data of a ship on the sale floor that cannot be sold yet (still being delivered).
constexpr int32_t NOT_FOR_SALE = -1;

// Which kinds of a floor's class qualify.
enum class kind_rule { not_tanker, tanker_only, any };

// One offer floor: the types it lists and the terms it offers them on.
struct offer_floor {
    int16_t floor;
    QLatin1String ship_class; ///< kategorie_typ a type needs; ignored with kind_rule::any
    kind_rule kinds;
    QLatin1String category;   ///< the offer's category word (ship_market.h)
    int32_t min_age;          ///< years: min_age <= game year - type year < max_age
    int32_t max_age;
    QLatin1String video;      ///< the floor's film, anim2021\<video>.avi
};

// A line of one of the floors' lists and the number that travels with it.
struct broker_list_item {
    QString text;
    int32_t data = 0;

    bool operator==(const broker_list_item&) const = default;
};

// Queries

// The offer floor with this code; nullptr for the other floors.
const offer_floor* offer_floor_of(int16_t floor);
// The game year the floors judge ages by: the year of the game date, never later than LAST_AGEING_YEAR.
int32_t listing_year();
// Whether a type belongs on the floor in that year: class and kind, age band, at least one unit on the market.
bool type_on_floor(const offer_floor& f, int32_t ship_type, int32_t year);
// The floor's list in catalogue order: "<stock>x <name>" for a type four or more years past its year, else
// the name; the item data is the type's index.
std::vector<broker_list_item> floor_type_list(const offer_floor& f);
// The company's ships in service in index order, a ship still being delivered marked as such. On the sale
// floor such a ship's item data is NOT_FOR_SALE, else every item's data is the ship's index.
std::vector<broker_list_item> own_ship_list(int32_t company, bool for_sale);
// What the broker says of the market on the sale floor: good times, fair prices or a weak market.
QString sale_market_text();
// Who buys and what the company can spend: the owner, then status points and cash on a second line.
QString shipowner_line(int32_t company);
