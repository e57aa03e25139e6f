// The day step proper: the entry point the day sequence calls once per game day.
#pragma once

// Costs, interest, freight offers, ship day counters, arrivals, port stays and departures of every company.
void day_step();
