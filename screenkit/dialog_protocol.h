// The hand-over between a dialog and the routine that shows it: busy flags, one dialog at a time, the clock pause.
#pragma once

#include <cstdint>
#include <functional>

// The flags live in core/globals.h: g_dialog_busy (1 while a dialog is open), g_dialog_answered,
// g_dialog_answer and g_skip_activate.
//
// Dialogs queue: a routine that wants to show one while another is open waits until it has closed, and
// only then takes the flags. Each showing has its own session that its buttons answer into, so a dialog
// opened right after it (by an event while its routine still waits) can never change its answer.

// What one showing of a dialog was answered.
struct dialog_session {
    bool answered = false;
    int16_t answer = 0;
};

// Queries
bool dialog_session_open(const dialog_session& session);

// The showing routine's side

// Waits, one wait_moment at a time, while another dialog is open.
void wait_for_dialog_turn();
// Takes the flags for `session`: g_skip_activate 1, g_dialog_busy 1, g_dialog_answered 0, and
// g_dialog_answer 0 when `clear_answer`.
void begin_dialog(dialog_session& session, bool clear_answer);
// Lets the event loop run 4 times, then waits while the session is open; its answer.
int16_t wait_for_answer(const dialog_session& session);
// The whole frame: waits its turn, pauses the hour clock when asked (from then until the answer is read),
// takes the flags, refreshes the main screen's player panel, runs `show` (which puts the form on screen without
// waiting) and waits for the answer.
int16_t run_dialog(dialog_session& session, bool pause_clock, bool clear_answer, const std::function<void()>& show);

// The dialog's side

// A button: g_dialog_answered 1, the answer in g_dialog_answer and in the session.
void record_answer(dialog_session& session, int16_t answer);
// The form is hidden: g_dialog_busy 0, unless the session is no longer the open one (then nothing).
void close_dialog(dialog_session& session);

// The screens' side: every game screen begins its activation handler with this. True when a dialog has just
// closed: g_skip_activate is set back to 0 and the handler does nothing else, so the screen keeps its state.
bool skip_activation();

// The hour clock (Timer_sim, simulation/clock.h) stopped while a box is open. For the player the clock runs on
// meanwhile: the main screen goes on showing STOP, a STOP given while the box is up is kept, and the clock starts
// again when the box closes only when it was running before and the player did not stop it meanwhile.
class hour_clock_pause {
public:
    hour_clock_pause();
    ~hour_clock_pause();
    hour_clock_pause(const hour_clock_pause&) = delete;
    hour_clock_pause& operator=(const hour_clock_pause&) = delete;
    void resume();

private:
    void release();
    bool holding_ = false; ///< the clock was running: counted among the pauses that hold it
};

// Whether a box has the running clock paused.
bool clock_held();
// Whether the clock, held by a box, runs on when the box closes: for the player it still runs, and the clock button
// or key stops it.
bool clock_held_running();
// The player's clock button or key while a box holds the clock: STOP when it runs on, START after such a STOP, each
// carried out when the box closes. What the clock then does (true: it runs on); nothing while no box holds it.
bool toggle_held_clock();
