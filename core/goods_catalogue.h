// The goods catalogue: reading goods files into g_goods.
#pragma once

#include "core/catalogue_records.h"

#include <QString>

#include <cstdint>

// Operations

// Resets the goods catalogue and reads harbors\good\good0.xml, then, when use_addons is 1, every
// "*.xml" file of user_addons\goods.
void load_goods(int16_t use_addons);
// Reads one goods file onto the end of the catalogue; with reset 1 the catalogue is emptied first.
void read_goods_file(const QString& path, int16_t reset);
