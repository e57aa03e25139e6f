// The scene's bridges, drawn from the pieces of the bridge sheet along each span.
#pragma once

#include "simulators/scene_model.h"

#include <cstdint>
#include <vector>

// One piece of a bridge: the centre pixel in the scene bitmap and the area of the bridge sheet, from x 0.
struct bridge_piece {
    int32_t x, y;
    int32_t width, height;
    int32_t source_y;
};

// Queries

// The pieces of a bridge in drawing order: a full piece (or a narrower band of the plain span for a short
// bridge) at its centre, then pairs of pieces outwards to both ends.
std::vector<bridge_piece> bridge_pieces(const BridgeRecord& bridge);

// Operations

// Draws every bridge from its pieces, each turned by -angle. Nothing without the bridge sheet.
void show_bridges();
