// Departure of a ship whose loading days are over: the exit screen for a human company, the computer's speed and fuel choice.
#pragma once

#include <cstdint>

// Operations

// The ship gives up its anchorage: its slot in the harbour's berth table freed (when it holds one), then
// liegeplatz and liegehafen none.
void release_berth(int32_t ship, int32_t harbour);

// Steps the day step calls

// The loading days are over: the exit screen (a human company leaves the anchorage, sets the speed and
// the fuel plan), or do_departure for a computer company and while no exit screen is installed. A
// run-time failure ends it and is raised to the day step.
void do_leaveport(int32_t ship);
// A computer company's departure: the anchorage freed, the speed chosen from the route length, the
// tightest freight deadline and the fuel on board (never below a quarter of top speed), fahrtschub and
// verbrauchtreibstoff set. A ship type without a top speed above 0 cannot sail: the ship stays in port
// (auf_see 0, anchorage kept) and std::domain_error is raised for the day step to record.
void do_departure(int32_t company, int32_t ship);

