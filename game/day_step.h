// The day step: once a game day, every company's ships and finance in index order, then the freight markets.
#pragma once

#include "core/guard.h"

#include <QString>

#include <cstdint>

// Queries

// The internal-error message for a day step that recorded failures.
QString internal_error_message(const failure_record& log);

// Operations

// One pass over the game world, called once per game day by the hour clock's day sequence. Every booking,
// test and call is guarded on its own; recorded failures are shown once at the end with the internal-error
// message on the main screen. May wait for modal game screens opened by the procedures it calls.
void do_daystep();
// The same, by the name the hour clock's day sequence calls it.
void day_step();

// Steps of do_daystep, in the order it runs them

// A ship in service of a company that is not bankrupt: bookings, day counters with the event due,
// loss by condition, the sinking screen.
void run_ship_day(int32_t ship, failure_record& log);
// The state machine of the day counters: the first rule that holds is applied, and only that one.
void count_ship_day(int32_t ship, failure_record& log);
// A voyage ends: the ship waits in front of its destination (at least one day), at its position.
void arrive_at_destination(int32_t ship, failure_record& log);
// A company that is not bankrupt: campaign, popularity, overhead, loan interest, robbery rule, net worth,
// bankruptcy, histories, chart.
void run_company_day(int32_t company, failure_record& log);
