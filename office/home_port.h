// The move of a company's home port: its price by the fleet, the payment and the charge of a refused move.
#pragma once

#include <cstdint>

constexpr double HOME_PORT_MOVE_BASE = 100000;       ///< USD, paid for every move
constexpr double HOME_PORT_MOVE_PER_SHIP = 1000000;  ///< USD for each ship of the company in service
constexpr double HOME_PORT_REFUSED_CHARGE = 1000000; ///< USD charged, debt allowed, when the move cannot be paid

enum class home_port_move { moved, refused };

// Queries

// 100,000 plus 1,000,000 for every ship of the company in service (sold and lost ships do not count).
double home_port_cost(int32_t company);

// Operations

// Pays the move without debt and makes `harbour` the company's hometown; a company that cannot pay keeps its
// home port and is charged HOME_PORT_REFUSED_CHARGE all the same, its cash going below 0 if need be.
home_port_move move_home_port(int32_t company, int32_t harbour);
