// A ship's daily bookings: running cost, wear with corrosive cargo, maintenance and recovery, mortgage interest, loss by condition.
#pragma once

#include "core/guard.h"

#include <cstdint>

// Each step guards its own statements: a failing one is skipped and recorded in log.

// Queries

// A ship's daily maintenance cost at a level 0..4: ((1 - condition) x kaufpreis x 0.0043 + running cost
// x 0.45) x (4 - level) / 2; below 1 USD it is 0. Level 4 costs nothing, level 0 twice the base.
double daily_maintenance_cost(double condition, double kaufpreis, double betriebskosten, int32_t level);

// Steps the day step runs for one ship in service, in this order, before its day counters.
void book_running_cost(int32_t ship, failure_record& log);
void book_wear(int32_t ship, failure_record& log);
void book_maintenance(int32_t ship, failure_record& log);
void book_mortgage_interest(int32_t ship, failure_record& log);

// After the ship's day counters: a ship in bad condition may be lost (one draw, always taken).
void check_loss_by_condition(int32_t ship, failure_record& log);
