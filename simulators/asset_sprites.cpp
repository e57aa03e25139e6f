// The asset sheet's area table.
#include "simulators/asset_sprites.h"

// Fills the shared table in which the asset drawing looks up its sheet areas by number.
// set_assets1 walks the constant list and hands each row to def_flaeche with a running index, and
// def_flaeche writes the entry. This has to happen before assets are drawn, since an undefined
// entry is 0 x 0.
std::array<AssetSpriteRecord, ASSET_SPRITE_CAPACITY> g_asset_sprites;

namespace {

struct asset_area {
    const char* name;
    int32_t x, y, width, height;
};
// Entry i is asset number i of the scene files; the sheet's generator draws the same table.
constexpr asset_area ASSETS1[] = {
    {"geb1", 0, 0, 638, 127},       // 0
    {"geb2", 1, 129, 147, 359},     // 1
    {"geb3", 151, 130, 424, 154},   // 2
    {"geb4", 149, 289, 326, 68},    // 3
    {"geb5", 148, 365, 397, 119},   // 4
    {"geb6", 4, 489, 632, 142},     // 5
    {"geb7", 140, 637, 292, 149},   // 6
    {"geb8", 575, 126, 67, 176},    // 7
    {"geb9", 643, 3, 233, 278},     // 8
    {"geb10", 546, 312, 92, 80},    // 9
    {"geb11", 654, 282, 190, 240},  // 10
    {"kohle1", 17, 640, 88, 155},   // 11
    {"kohle2", 558, 400, 92, 84},   // 12
    {"wald1", 435, 629, 201, 158},  // 13
    {"oel1", 640, 538, 223, 260},   // 14
    {"oel2", 874, 2, 253, 350},     // 15
    {"oel3", 865, 355, 279, 337},   // 16
    {"kohle3", 870, 694, 296, 85},  // 17
    {"oel4", 1124, 0, 156, 345},    // 18
    {"oel5", 1143, 349, 134, 231},  // 19
    {"kohle4", 1165, 580, 101, 146}, // 20
};
// A row's position is its number, so a row added in the middle would renumber those after it. This
// check catches a changed count, but not two rows swapped.
static_assert(sizeof(ASSETS1) / sizeof(ASSETS1[0]) == 21);

} // namespace

void def_flaeche(const QString& name, int16_t index, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!is_asset_sprite_index(index))
        return;
    // The record takes its number and name last, unlike the parameter list. Defining an index
    // twice keeps the later area.
    g_asset_sprites[std::size_t(index)] = {x, y, width, height, index, name};
}

void set_assets1() {
    int16_t index = 0;
    for (const asset_area& a : ASSETS1)
        def_flaeche(QString::fromLatin1(a.name), index++, a.x, a.y, a.width, a.height);
}
