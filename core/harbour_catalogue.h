// The harbour catalogue: reading harbour files into g_harbours with their goods lists and berth counts.
#pragma once

#include "core/catalogue_records.h"
#include "core/records.h"

#include <QString>

#include <cstdint>

// Queries

// Index of the first harbour whose name equals the text exactly (letter case and blanks count); NO_HARBOUR
// when none.
int32_t find_harbour(const QString& name);

// Operations

// Resets the harbour catalogue and reads harbors\town\town0.xml, then, when use_addons is 1, every "*.xml"
// file of user_addons\harbors. The goods catalogue must be loaded first: goods lists are resolved against it.
// Goods-list entries that name no goods kind are shown in one "Warning" box at the end (the first ten, and
// how many more); the loading report keeps every one.
void load_harbours(int16_t use_addons);
// Reads one harbour file onto the end of the catalogue; with reset 1 the catalogue is emptied first. Its
// unmatched goods-list entries are shown as load_harbours shows them.
void read_harbour_file(const QString& path, int16_t reset);
