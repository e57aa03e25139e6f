// The sprite sheets a harbour scene is drawn with, loaded once and kept in g_sim2d.
#pragma once

// Operations

// Loads every sheet of the scene whose picture is not loaded yet, each with its mask "<name>_m.png" from
// harbors\sim2d\: berth fittings, cranes, raft, the movers' ferry, locks, bridges, container stacks, the
// carrier, assets; and defines the asset areas (set_assets1). A missing file leaves its sheet unloaded.
void load_scene_sheets();
// Frees every sheet that load_scene_sheets loads.
void release_scene_sheets();
