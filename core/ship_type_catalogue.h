// The ship-type catalogue: reading ship files into g_shiptypes, with the values derived from them.
#pragma once

#include "core/catalogue_records.h"

#include <QString>

#include <cstdint>

// Lowest price (thousands of USD), top speed cap (kn), shortest length and narrowest beam (m) of a type.
constexpr double SHIP_TYPE_MIN_PRICE = 400;
constexpr double SHIP_TYPE_MAX_SPEED = 300;
constexpr double SHIP_TYPE_MIN_LENGTH = 30;
constexpr double SHIP_TYPE_MIN_BEAM = 7;
// Horsepower per kilowatt, for types that give their engine in ps only.
constexpr double PS_PER_KW = 1.36;

// Queries

// The comfort class of a flags text: n for the first of "st1" to "st6" that occurs in it, 0 for none.
int32_t comfort_class_of(const QString& flags);

// Operations

// Resets the ship-type catalogue and reads ships\ship\ship0.xml, then in the Halvard edition every
// "*.xml" file of halvard_adds\user_addons\ships, then, when use_addons is 1, those of user_addons\ships.
// A new game calls it again: every type gets its file's values back under the same index.
void load_ship_types(int16_t use_addons);
// Reads one ship-type file onto the end of the catalogue; with reset 1 the catalogue is emptied first.
void read_ship_type_file(const QString& path, int16_t reset);
