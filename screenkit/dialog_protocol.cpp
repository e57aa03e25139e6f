// The hand-over between a dialog and the routine that shows it.
#include "screenkit/dialog_protocol.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "platform/event_loop.h"
#include "simulation/clock.h"

#include <QCoreApplication>

#include <optional>
#include <utility>

namespace {

// The session of the dialog on screen; only one is open at a time.
const dialog_session* g_open_session = nullptr;

// Pauses open that hold a running clock, and whether it runs on once the last of them ends: the player's STOP
// given meanwhile (or a START after it) is kept here, since the clock itself stands still while a box is up.
int g_holding_pauses = 0;
bool g_runs_on_after_hold = false;

} // namespace

bool dialog_session_open(const dialog_session& session) { return g_open_session == &session; }

void wait_for_dialog_turn() {
    while (g_dialog_busy == 1)
        wait_moment();
}

void begin_dialog(dialog_session& session, bool clear_answer) {
    session = dialog_session{};
    g_open_session = &session;
    g_skip_activate = 1;
    g_dialog_busy = 1;
    g_dialog_answered = 0;
    if (clear_answer)
        g_dialog_answer = 0;
}

int16_t wait_for_answer(const dialog_session& session) {
    do_events(4);
    while (g_dialog_busy == 1 && dialog_session_open(session))
        wait_moment();
    if (dialog_session_open(session))
        g_open_session = nullptr; // g_dialog_busy was cleared by other code: the session ends here
    return session.answer;
}

int16_t run_dialog(dialog_session& session, bool pause_clock, bool clear_answer, const std::function<void()>& show) {
    wait_for_dialog_turn();
    std::optional<hour_clock_pause> clock;
    if (pause_clock)
        clock.emplace();
    begin_dialog(session, clear_answer);
    // A box tells figures of now (a company's cash after the day's first bookings): the player panel behind it
    // shows the same, not what it showed at the end of the day before.
    call_hook(g_hooks.main.refresh_userinfo);
    show();
    const int16_t answer = wait_for_answer(session);
    if (clock)
        clock->resume();
    return answer;
}

void record_answer(dialog_session& session, int16_t answer) {
    session.answered = true;
    session.answer = answer;
    g_dialog_answered = 1;
    g_dialog_answer = answer;
}

void close_dialog(dialog_session& session) {
    if (!dialog_session_open(session))
        return;
    g_open_session = nullptr;
    g_dialog_busy = 0;
}

bool skip_activation() {
    if (g_skip_activate != 1)
        return false;
    g_skip_activate = 0;
    return true;
}

bool clock_held() { return g_holding_pauses > 0; }

bool clock_held_running() { return clock_held() && g_runs_on_after_hold; }

bool toggle_held_clock() {
    if (clock_held())
        g_runs_on_after_hold = !g_runs_on_after_hold;
    return clock_held_running();
}

// The main screen goes on showing STOP: for the player the clock runs on, and STOP stops it.
hour_clock_pause::hour_clock_pause() {
    if (!Timer_sim().isActive())
        return;
    holding_ = true;
    if (g_holding_pauses++ == 0)
        g_runs_on_after_hold = true;
    Timer_sim().stop();
}

hour_clock_pause::~hour_clock_pause() { release(); }

void hour_clock_pause::release() {
    if (std::exchange(holding_, false))
        --g_holding_pauses;
}

void hour_clock_pause::resume() {
    const bool held = holding_;
    release();
    if (!held || clock_held())
        return;
    if (!g_runs_on_after_hold) {
        call_hook(g_hooks.main.show_clock_stopped);
        return;
    }
    Timer_sim().start();
    call_hook(g_hooks.main.show_clock_running);
}
