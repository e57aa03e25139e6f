// The status text of a ship (where it is, what it waits for), shared by the ship performance screen and the office market.
#pragma once

#include <QString>

#include <cstdint>

// Queries

// The ship's status text, every line ending in CR LF; empty until the ship performance screen's texts exist.
QString get_ship_text(int16_t ship);
