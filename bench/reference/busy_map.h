// A busy world for the map: eight companies of a hundred ships in view at every zoom level, harbours, storms.
#pragma once

#include "worldmap/world_map.h"

namespace busy_map {

constexpr int32_t COMPANIES = 8;
constexpr int32_t SHIPS_PER_COMPANY = 100;
constexpr int32_t HARBOURS = 175;

// The game's map texture and symbol sheet from the game folder into the map globals (g_app_path is set
// to the game folder); false when a picture is missing.
bool load_pictures();
// Ship types of every category, harbours spread over the world, and the companies with their ships,
// all within the view of view_at at every level. Expects empty arrays.
void build();
// The view that holds every ship of build at a zoom level.
map_view_state view_at(int16_t zoom);
// A weather with storms in about half the cells and a fixed random table.
map_weather weather();
// Frees the map bitmaps and sets their handles to 0.
void free_pictures();

} // namespace busy_map
