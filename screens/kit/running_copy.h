// Finding the copy of the game that already runs for this user and bringing its window to the front.
#pragma once

#include <QString>

#include <cstdint>

// The running copy listens on a local socket only its own user can open; a second copy asks it by a
// window caption. The question is one line: the asking copy's g_window_state, a blank and the caption.

// The socket's name for this user.
QString running_copy_server_name();

// The running copy's side: answers every copy that asks, for as long as the program runs. False when the
// name is held by a copy that answers, or the socket cannot be made.
bool listen_for_other_copies(const QString& server_name = running_copy_server_name());
void stop_listening_for_other_copies();

// The platform's report that another copy of the program runs: a copy answers on the socket.
bool previous_instance_running(const QString& server_name = running_copy_server_name());

// Asks the running copy to show its top-level window whose caption equals `caption`, letter case ignored
// (maximised when g_window_state is 2) and give it the focus. 0 when it did, -1 when no copy answers or it
// has no such window.
int16_t activate_prev_instance(const QString& caption, const QString& server_name = running_copy_server_name());
