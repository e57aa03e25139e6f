// Small FLC files for the animation tests, written by the data set's own FLC writer.
#pragma once

#include "flc_writer.h"

#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

class QTemporaryDir;

namespace flic_files {

// An animation whose frames exercise every packet kind: runs and literals, changed and unchanged
// lines, long unchanged stretches (at widths over 254), and frames equal to the one before.
flc::animation patterned(int width, int height, int frames, int speed_ms);

// One colour per frame over the whole picture (frame f is palette entry f + 1).
flc::animation plain_frames(int width, int height, int frames, int speed_ms);

QRgb colour_at(const flc::animation& a, int frame, int x, int y);

// Writes the bytes as `name` in the folder and gives the file's path.
QString save(const QTemporaryDir& dir, const QString& name, const std::vector<uint8_t>& bytes);

} // namespace flic_files
