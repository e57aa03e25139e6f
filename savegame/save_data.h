// The game data of a save game: every saved key, section by section, from a copy of the running game.
#pragma once

#include <QString>

struct save_state;

// The game data in writing order: header, goods names, harbour names, stock exchange, companies, infoxa,
// ship types, ships (each in its shipdatax wrapper), harbours (each in its hafendatax wrapper). Reads only
// `state`, so any thread may make it. An element or list item whose source is missing (a ship type or
// portfolio entry beyond its table, a whole number beyond 32 bits) is left out and the rest is written.
QString build_save_data(const save_state& state);
// The same of the running game (game thread).
QString build_save_data();
