// Keeping the group alive and in bounds: the heartbeat, the silent-member limit and the answers' rate.
#pragma once

#include <QString>

#include <cstdint>

// The setting that holds how many seconds a member may stay silent before the others drop it.
const QString NET_SILENCE_KEY = QStringLiteral("Network timeout");
constexpr int NET_SILENCE_SECONDS = 10;
// How often a computer in the group says it is there ("CN", a line of no effect for every copy of the game),
// so a player whose clock stands in the office or the wizard is not taken for a silent one.
constexpr int NET_HEARTBEAT_MS = 1000;
// Lines of one sender this close together came in one sending: a table goes out at once.
constexpr int64_t NET_ONE_SENDING_MS = NET_HEARTBEAT_MS / 5;
// How many silence limits a member's heartbeat keeps it without a line of its game.
constexpr int NET_PAUSE_LIMITS = 30;
// What one member's request may be answered with at most once a second: the JU lines of a JN or a UU, the UD
// lines of a US.
enum class net_answer { join = 0, elect = 1, summaries = 2 };

// What the watch keeps of this computer's joins again by itself since the player's join (or leave): a computer
// whose game never began (its player sits in the wizard) joins again after its pause once, not every pause.
struct net_idle_rejoin {
    bool done = false; // it joined again while no game of its had said its date
    bool owed = false; // it sat past the pause again since: it joins again when its game says its date
};
extern net_idle_rejoin g_net_idle_rejoin;

// Queries

// Milliseconds of a steady clock (tests give their own); never 0 once the program runs.
int64_t net_clock_ms();
// The silent-member limit of the setting NET_SILENCE_KEY in milliseconds; NET_SILENCE_SECONDS when it is
// missing or not 1..3600.
int64_t net_silence_limit_ms();

// Operations

// The member at the address is heard now: by a line of its game, or by its heartbeat while its last game line
// is no older than the pause limit (a clock that stands a while), so a heartbeat alone holds no member for good.
// A join is neither: whoever can send one datagram can repeat it. Only a game line counts as heard since the
// join (a heartbeat is no sign of a game either).
void note_heard(const QString& address, bool game_line);
// Present members other than this computer that were heard by more than their join.
int32_t members_heard();
// True when the member's request of this kind may be answered now, and notes the answer; false while its last
// answer of the kind is less than a second old, or when the address is no member.
bool may_answer(const QString& address, net_answer kind);
// The watch's tick: the heartbeat while this computer is in the group, and its date again while its game stands
// (a game is on, and it has sent no other line for a third of the pause limit, or none since its entry was made
// anew or another computer joined); then every other member that has been silent longer than the limit is dropped as if it had left;
// learning that outlived the limit ends, and a table left without a master elects one; a group that a break of
// its network split becomes one again (network/net_heal.h). Runs every
// NET_HEARTBEAT_MS while the group is open. A tick that comes more than the limit after the one before found this
// computer stood still: it joins again instead. So does a computer whose game said nothing but heartbeats past the
// pause limit; one whose game never said its date since the player's join (the player sits in the wizard) does so
// once, then sits out until its game says its date, and joins again then.
void network_watch_tick();
// True when this computer, in the group, stood still past the limit since the watch's last tick (a stopped process,
// a suspended machine): it joins again at once (rejoin_network_game). Every line read or sent asks first, so what
// waited in its queue, or its game's next day, is never taken or answered by its table of before.
bool join_again_if_stood_still();
// This computer, in the group, joins it again where the others may have dropped it: it leaves (LV) so that every
// other computer drops it alike, and learns the table anew from the group's answers to its JN and UU (a master
// they replaced becomes a member), its own role kept only until the group names another master; while a game is
// on it asks every computer for its companies (US), its own among them. The log says why
// (`reason`); the player is told the text of `message_key` in the log once the tick is over (nothing when empty; a
// computer left in the wizard only the first time).
void rejoin_network_game(const QString& reason, const QString& message_key);
// This computer's game says its date at the watch's next tick, whatever lines it sent meanwhile, while a game is
// on: a computer came into its table that holds no date of it.
void owe_own_date();
// Starts (or, with false, stops) the watch's timer, at the player's join (or leave): g_net_idle_rejoin anew.
void run_network_watch(bool on);
