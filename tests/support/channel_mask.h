// A sea mask for route tests: land everywhere but one row of water.
#pragma once

#include <QString>

// Writes images/map3mask.png under `data_folder`: 720 x 360 land with water on row `row` from column
// `first` to `last`. False when the file cannot be written.
bool write_channel_mask(const QString& data_folder, int row, int first, int last);
