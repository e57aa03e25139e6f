// The static areas of the harbour scene (land, grass, sand, ice, reef, houses, shading, lines) painted into
// the 2D simulator's scene bitmap, and the outline of one polygon's bounding box.
#pragma once

#include <cstdint>

// The textures of one zoom in the land atlas: tiles of tile_size pixels from the base corner, each covering
// 512 x 512 scene units; pen is the width w of the outlines at that zoom.
struct AtlasTier {
    int32_t tile_size;
    int32_t base_x, base_y;
    int32_t pen;
};

// Queries

// The atlas tier of a zoom scale: exactly 1 and exactly 2, then up to 4, 8, 16 and 32; above 32 as 1.
AtlasTier atlas_tier(double zoom_scale);

// Operations

// Paints every polygon of the scene model whose box touches the bitmap, in list order, from 4 points on.
// Stops at a polygon whose points do not fit the library's point buffer.
void setze_poly();
// Outlines the bounding box of polygon `polygon`, shifted by (dx, dy) pixels, in orange.
void tshowminmax(int32_t polygon, int32_t dx, int32_t dy);
