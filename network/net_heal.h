// A group that a break of its network split, whole again: the computers heard playing the same game outside this
// computer's table, and the part of the group that gives way and joins the other again.
#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

// Addresses outside the table kept at most: a group's worth twice, so a flood of addresses costs nothing more.
constexpr int32_t OUTSIDE_COMPUTERS = 32;
// How many silence limits lie at least between two heals of this computer; the wait doubles with every heal that
// comes less than NET_PAUSE_LIMITS limits after the one before, up to NET_PAUSE_LIMITS limits.
constexpr int32_t HEAL_SPACING_LIMITS = 3;

// What this computer heard of one address outside its table since it last fell silent for a silence limit.
struct outside_computer {
    int64_t first_game_ms = 0;    // its first game line
    int64_t game_ms = 0;          // its latest game line
    int64_t heard_ms = 0;         // its latest line of any kind
    bool left = false;            // its LV came: it plays in no part until it joins
    bool told = false;            // the log said it plays outside the group
    QString master_name;          // its own role line named it master, by this name
    QMap<QString, int64_t> table; // the addresses its role lines named, with when
};
// What this computer alone keeps of the computers outside its table and of its heals.
struct net_heal_state {
    QHash<QString, outside_computer> outside;
    int64_t healed_ms = 0;     // the last heal
    int64_t wait_ms = 0;       // the spacing after it
    int64_t table_sent_ms = 0; // this computer, master, last told the outside its table
};
extern net_heal_state g_net_heal;

// Queries

// True when this computer plays in the group but is out of part of it: computers heard playing the same game
// outside its table, or alone since it dropped the others for silence.
bool out_of_group();
// True when the address was heard playing outside the group a moment ago (it joins again after a break).
bool heard_playing_outside(const QString& address);

// Operations

// A line from an address without a present entry (not this computer's own): while this computer is in the group,
// a game line (any but JN, CN and JU) says the address plays the game, a role line of its own names the master of
// its part and that part's members, its LV ends what was heard of it.
void note_outside_line(const QString& source, const QString& datagram);
// The watch's tick for a split group: once computers outside the table have been heard playing over two
// heartbeats, this computer's master tells them its table (every few seconds); this computer, its game on, joins
// the other part again when that part is larger, or as large with a master that wins the election by name (then
// address) against its own; a part that names no master (it still counts this computer in) is joined when it is
// larger, or as large and made of computers this computer dropped, after a silence limit, and a smaller one takes
// back those it dropped for silence (their lines were lost, they never left); then it asks every
// computer for its companies (US), so each lists the others' at once. Two heals lie
// HEAL_SPACING_LIMITS silence limits apart at least, so a few forged lines cannot make a computer leave its group
// again and again. True when it joined again.
bool heal_tick(int64_t now, int64_t limit);
// Everything heard outside the group forgotten (the group left).
void forget_outside_computers();
