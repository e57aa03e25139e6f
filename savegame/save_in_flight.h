// One save at a time written off the game thread, and its outcome told back on the game thread.
#pragma once

#include "savegame/save_file.h"

#include <QString>

#include <cstdint>
#include <functional>

// What the worker thread does: everything after the game was copied (the text, the plain layer, the cipher, the
// file). It touches no game state, no widget and no Qt timer, and is dropped on the worker when done.
using save_work = std::function<save_file_outcome()>;

// Queries

// A save was started and its outcome is not told yet.
bool save_in_flight();
// A save was started and its worker is still at work: waiting for it would wait for the disk.
bool save_being_written();

// Operations

// Waits for the save in flight and tells its outcome, then runs `work` on a worker thread and returns at once.
// The outcome of `work` is told (report_save_outcome with `display_name` and `autosave`) on the game thread,
// once: when the event loop next runs after the worker finished, or in wait_for_save_in_flight.
void start_save(save_work work, const QString& display_name, int16_t autosave);
// Waits until the save in flight is written and tells its outcome, unless told already. What
// report_save_outcome gave; true when no save was in flight.
bool wait_for_save_in_flight();
// Tells the outcome of a save whose worker has finished, unless told already; never waits. What
// report_save_outcome gave; true when no written save was waiting to be told.
bool tell_written_save();
// Ends the program through the desktop (desktop().end_program) once the save in flight is written and told.
void end_program_after_save();
