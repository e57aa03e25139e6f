// The areas of the asset sheet (harbors\sim2d\assets1.png) that a scene's assets name by number.
#pragma once

#include "simulators/scene_model.h"

#include <QString>

#include <array>
#include <cstdint>

struct AssetSpriteRecord {
    int32_t x = 0, y = 0;          ///< the area's corner on the sheet, pixels
    int32_t width = 0, height = 0; ///< 0 x 0 for an entry no area was defined for
    int16_t index = 0;             ///< its own number
    QString name;
};

extern std::array<AssetSpriteRecord, ASSET_SPRITE_CAPACITY> g_asset_sprites;

// Operations

// Defines entry `index` of the area table; an index outside the table is passed over.
void def_flaeche(const QString& name, int16_t index, int32_t x, int32_t y, int32_t width, int32_t height);
// Defines the 21 areas of assets1.png: buildings geb1..geb11, coal heaps kohle1..kohle4, a wood, oil tank farms.
void set_assets1();
