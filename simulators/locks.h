// The scene's locks: their cycle (gates closing and opening, the chamber filling and emptying as the own
// ship comes and goes) and their drawing with the traffic lights.
#pragma once

#include <cstdint>

// States of a lock's cycle (LockRecord::lock_state). End A is the low side, end B the high side.
constexpr int16_t LOCK_LOW_OPEN = 1, LOCK_CLOSING_A = 2, LOCK_FILLING = 3, LOCK_OPENING_B = 4, LOCK_HIGH_OPEN = 5;
constexpr int16_t LOCK_HIGH_WAITING = 10, LOCK_CLOSING_B = 11, LOCK_EMPTYING = 12, LOCK_OPENING_A = 13;
constexpr int16_t LOCK_LOW_WAITING = 14;
// Tiles of the traffic light: shut, moving, open.
constexpr int16_t LIGHT_SHUT = 0, LIGHT_MOVING = 1, LIGHT_OPEN = 2;

// Queries

// The light of a gate opened this far (0 shut .. 1 open).
int16_t light_of_gate(double gate);

// Steps of the main loop

// Steps every lock's cycle by dt ms: a gate moves, or the chamber fills or empties, completely in 2000 ms.
void drive_locks(double dt);

// Operations

// Draws every lock: the entrance outlines (wider where the own ship touches), the chamber's water, its walls,
// the gate leaves and the two traffic lights; without the lock sheet only outlines and water.
void show_locks();
// Draws one traffic light centred at (x + 256 + view_x, y + 256 + view_y) pixels, x and y already divided by
// the zoom, turned for a lock axis of `angle` degrees; state 0, 1 or 2.
void show_ampel(double x, double y, double angle, int16_t state);
