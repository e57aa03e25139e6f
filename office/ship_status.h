// What the ship performance screen says of a ship: whose it is, its first deadline, where it is, its type.
#pragma once

#include <QString>

#include <cstdint>

// Every text is built line by line; a line that fails (a harbour or goods index outside its table) is left
// out and the rest is still built.

// Queries

// The ship's status text, every line ending in CR LF: at sea from, to, held, speed and days to go; in port
// the harbour and what the ship waits for.
QString get_ship_text(int16_t ship);
// Label_info: the owner's company and cash, the ship, the freight due first, an empty line, the status text.
QString ship_description(int32_t ship);
// Label_info2: capacity and passengers, then top speed, beam and length of the ship type.
QString ship_type_data(int32_t type);
