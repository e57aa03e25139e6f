// Freight deadlines counted down day by day with the overdue message, and the emergency fuel of a ship that ran dry.
#pragma once

#include <cstdint>

// Steps the day step calls

// Counts the days left of every freight with a penalty: 1 becomes -1 with the overdue message in the log
// (passengers bound elsewhere are re-booked to the ship's destination), overdue freight goes one lower;
// freight without a penalty or without a running deadline (0) keeps its value. A run-time failure ends it.
void do_freightdeadlines(int32_t ship);
// The ship burnt more fuel than it had: the message, 1,000,000 USD for emergency fuel (debt allowed,
// booked on the ship's totals), 2,500 t more fuel or a full tank on a smaller type, and 2 reputation points.
void do_fuelout(int32_t ship);
