// The hour tick: one game hour of the clock, the ships' hour at sea and, every 24th hour, the day sequence.
#pragma once

// Operations

// One tick of Timer_sim: the play-time account, the re-entry guard, one hour of movement, the day
// sequence on the 24th hour, the map and the date display.
void Timer_sim_Timer();
// Every ship in service at sea whose six day counters are all 0 moves by hours along its route (move_ship),
// and each one that moved is handed to the passage test at once, before the next ship moves. The loss text
// of the last hour is cleared first. An error ends the step there; the ships after it stay where they are.
void move_ships(double hours);
// Ties Timer_sim's timeout to the hour tick; once is enough, a second call changes nothing. Called where the
// program sets itself up, before any screen can start the clock.
void install_game_loop();
