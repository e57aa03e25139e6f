// Small readers for the world data tests: catalogue records, harbour cells and sea masks as bitmaps.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QString>

#include <vector>

namespace world_files {

QString data_path(const QString& relative); // under the source tree's data/

// The contents of every <tag> record of a catalogue file, in file order.
std::vector<QString> records(const QString& relative_path, const QString& tag);
QString field(const QString& record, const QString& key); // contents of the first <key>, or ""

struct harbour {
    QString name;
    double lon = 0; // degrees east
    double lat = 0; // degrees, south positive, as the game keeps it
    int cell_x = 0; // route grid cell the game rounds the position to
    int cell_y = 0;
};
std::vector<harbour> harbours();
const harbour* find(const std::vector<harbour>& all, const QString& name);

// The mask picture as a packed 24-bit bitmap; free with test_dib::release. 0 when it does not load.
vel_bitmap load_mask(const QString& name);

// Nautical miles along a route of grid points, each leg measured on the great circle.
double route_miles(const std::vector<std::pair<int, int>>& points);

} // namespace world_files
