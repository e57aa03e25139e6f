// A ship's daily bookings: running cost, wear with corrosive cargo, maintenance and recovery, mortgage interest, loss by condition.
#pragma once

#include "core/guard.h"

#include <cstdint>

// Each step guards its own statements: a failing one is skipped and recorded in log.

// Steps the day step runs for one ship in service, in this order, before its day counters.
void book_running_cost(int32_t ship, failure_record& log);
void book_wear(int32_t ship, failure_record& log);
void book_maintenance(int32_t ship, failure_record& log);
void book_mortgage_interest(int32_t ship, failure_record& log);

// After the ship's day counters: a ship in bad condition may be lost (one draw, always taken).
void check_loss_by_condition(int32_t ship, failure_record& log);
