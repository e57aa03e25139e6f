// Writes drawn frames as an AVI film (MPEG-4 part 2), the format the game's media player decodes.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// Frames of one size (even width and height), shown `fps` times a second. `quality` is the encoder's fixed
// quantiser, 2 (best) to 31 (smallest). False with a message on stderr when the file cannot be written.
bool write_avi(const QString& path, const std::vector<QImage>& frames, int fps, int quality);
