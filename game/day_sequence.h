// The day sequence: the game's day in its fixed order of steps, run by the hour tick on every 24th hour.
#pragma once

#include <QString>

#include <functional>

// Steps the day sequence calls, in its order (day_sequence.cpp). False when the network wait ended the tick.
bool run_day_sequence();
// The file name the autosave uses now: the wizard's name with the game date when asked, ".tQs"; a name that
// would leave the games folder gives way to "untitled".
QString autosave_file_name();

// Tests: a witness of the day sequence's steps by name as each begins, inside the step's guard (a witness
// that throws fails that step).
void set_day_sequence_witness(std::function<void(const char* step)> witness);
