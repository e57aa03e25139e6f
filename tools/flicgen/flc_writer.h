// Writes 256-colour FLC animations: a full first frame, then only what changed, and the loop-back frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace flc {

using palette = std::array<uint8_t, 768>; // 256 entries of red, green, blue, 8 bits each

// One frame: width x height palette indices, rows from the top.
using picture = std::vector<uint8_t>;

struct animation {
    int width = 0;  // even: the change chunks work on pixel pairs
    int height = 0;
    int speed_ms = 0; // delay between frames
    palette colours{};
    std::vector<picture> frames;
};

// The file's bytes. Frame 1 carries the palette and a byte-run picture; every later frame, and
// the final frame leading back to frame 1, carries only its changes (or nothing when none).
// Throws std::invalid_argument for a size or frame list that the format cannot hold.
std::vector<uint8_t> write(const animation& a);

} // namespace flc
