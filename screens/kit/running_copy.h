// Finding the copy of the game that already runs for this user and bringing its window to the front.
#pragma once

#include <QString>

#include <cstdint>

#include <unistd.h>

// The running copy listens on a local socket in the user's own runtime folder; a second copy asks it by a
// window caption. The question is one line: the asking copy's g_window_state, a blank and the caption. Both
// sides talk only to a peer of the same user (the kernel's credentials of the connection): a socket another
// user holds is never taken for a running copy, so it cannot make the game end at its start.

// The socket's path for this user: in the runtime folder the system keeps for the user alone.
QString running_copy_server_name();

// The running copy's side: answers every copy of this user that asks, for as long as the program runs. A
// connection that has not asked within a moment is closed, and only a few are served at once. False when the
// name is held by a copy that answers, or the socket cannot be made.
bool listen_for_other_copies(const QString& server_name = running_copy_server_name());
void stop_listening_for_other_copies();

// The platform's report that another copy of the program runs: a copy answers a question on the socket
// within a moment (a socket that only accepts the connection does not count), and the socket's peer is
// `owner` (this user; tests pass another to stand for a socket of a different user).
bool previous_instance_running(const QString& server_name = running_copy_server_name(), uid_t owner = ::getuid());

// Asks the running copy to show its top-level window whose caption equals `caption`, letter case ignored
// (maximised when g_window_state is 2) and give it the focus; when that window is hidden and another window
// of the copy is shown (the game has gone on past it), that one comes to the front instead and the hidden one
// stays hidden. 0 when it did, -1 when no copy of `owner` answers or it has no such window.
int16_t activate_prev_instance(const QString& caption, const QString& server_name = running_copy_server_name(),
                               uid_t owner = ::getuid());
