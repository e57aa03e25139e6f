// A group that a break of its network split, whole again: whom each computer of the group names master, the parts
// that makes, and the smaller part joining the larger again.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

// Addresses outside the table kept at most: a group's worth twice, so a flood of addresses costs nothing more.
constexpr int32_t OUTSIDE_COMPUTERS = 32;
// How many silence limits lie at least between two heals of this computer.
constexpr int32_t HEAL_SPACING_LIMITS = 3;
// Addresses of this computer's group kept at most: a group's worth twice.
constexpr int32_t GROUP_ADDRESSES = 32;
// Addresses kept in the order the group took them in: a group's worth four times.
constexpr qsizetype TAKEN_IN_ADDRESSES = 4 * GROUP_ADDRESSES;

// What this computer heard of one address outside its table since it last fell silent for a silence limit.
struct outside_computer {
    int64_t first_game_ms = 0; // its first game line
    int64_t game_ms = 0;       // its latest game line
    int64_t heard_ms = 0;      // its latest line of any kind
    bool left = false;         // its LV came: it plays in no part until it joins
    bool told = false;         // the log said it plays outside the group
};
// A computer's own word on whom it follows: the master its latest role line of the master's role named.
struct named_master {
    QString master;
    int64_t ms = 0;
};
// Stays of one computer in this computer's table kept at most.
constexpr qsizetype KEPT_STAYS = 4;
// A computer that played in this computer's group: its latest stays in this computer's table, each from when to when.
struct group_computer {
    QList<std::pair<int64_t, int64_t>> stays; // oldest first
    bool in_table = false;                    // it is now
    int64_t until_ms() const { return stays.isEmpty() ? 0 : stays.last().second; }
};
// The role lines of this computer's own master since the master last named this computer: a table without it.
struct master_table {
    QString master;               // whose lines
    int64_t first_ms = 0;         // its first claim of the master's role since
    int64_t last_ms = 0;          // its latest
    QMap<QString, int64_t> named; // the addresses its role lines named since, with when
};
// What this computer alone keeps of the group, of the computers outside its table and of its heals.
struct net_heal_state {
    QHash<QString, outside_computer> outside;
    // The addresses that played in this computer's group since the player's join (a game line heard while in its
    // table, or the learned table's word): only they count for a part.
    QHash<QString, group_computer> group;
    // Every address in the order the group took it in: the master's table as its JU lines list it (the master's own
    // table for the master), joins heard adding to it. The same on every computer of a group, and chosen by none, it
    // settles a tie of parts.
    QStringList taken_in;
    QString master_line;          // the address this computer's master's latest role line named
    int64_t master_line_ms = 0;   // when
    // The computers of the group whose leave this computer took, with when, until they play in its table again:
    // a computer that left speaks for no part.
    QHash<QString, int64_t> left;
    // Per computer of the group, in the table or outside, whom its own latest role line named master.
    QHash<QString, named_master> votes;
    // Members of the table that sent a line only a master sends though the table names another, with when.
    QHash<QString, int64_t> master_lines;
    master_table own_master_table;
    QString outvoted_by;     // the master of a larger part than this computer's, on end since outvoted_ms
    int64_t outvoted_ms = 0;
    int64_t healed_ms = 0;   // the last heal
    int64_t vote_sent_ms = 0;  // this computer last said whom it follows while something was amiss
    int64_t table_sent_ms = 0; // this computer, master, last told the outside its table
};
extern net_heal_state g_net_heal;

// Queries

// True when this computer plays in the group but is out of part of it: computers heard playing the same game
// outside its table, or alone since it dropped the others for silence.
bool out_of_group();
// True when the address was heard playing outside the group a moment ago (it joins again after a break).
bool heard_playing_outside(const QString& address);
// True when the address played in this computer's group since the player's join.
bool was_in_group(const QString& address);

// Operations

// Every computer's companies listed on every other at once, not only after each one's next day (US).
void ask_for_companies();
// What was heard of whom the others follow forgotten: this computer joins again and learns its table anew.
void forget_claims();
// Addresses as the group's master's table lists them, in that order: each goes after the one before it in the order
// the group took its computers in (moved there, or added when new); the master's own, given, only where new.
void note_taken_in(const QStringList& in_table_order, const QString& master = {});
// A learning over, with the master's table as its JU lines listed it (empty when this computer stayed master of its
// own claim, and then it comes first where it is new).
void learn_group_order(const QStringList& masters_table, const QString& master);

// A leave taken from a member of the table: it speaks for no part until it plays in the table again.
void note_leave(const QString& address);
// A line from an address without a present entry (not this computer's own): while this computer is in the group,
// a game line (any but JN, CN and JU) says the address plays the game, a role line of the master's role from it
// says whom it follows, its LV ends what was heard of it. Only addresses that played in this computer's group are
// heard so: anyone can send from many addresses, and a table may name any of them.
void note_outside_line(const QString& source, const QString& datagram);
// A role line from a member of this computer's table: one of the master's role says whom its sender follows; from
// this computer's own master, one naming others and not this computer tells a table without it.
void note_member_role_line(const QString& source, int16_t role, const QString& address);
// A line only the master sends (a day quote, the whole ship market) from a member of this computer's table that the
// table does not name master.
void note_master_line(const QString& source);
// The watch's tick for a split group, one rule in a few steps: every computer of the group names, from its own
// address, the master it follows; the computers naming one master, each once, are its part. When computers of the
// group name another master than this computer's, the larger part wins (a tie goes to the part holding the computer
// the group took in first) and this computer, in a smaller part for a silence limit on end, joins the larger
// part's master again; so does one whose master's table leaves it out. A table adds nobody to a part. Every heal
// lies HEAL_SPACING_LIMITS silence limits after the one before at least. True when it joined again.
bool heal_tick(int64_t now, int64_t limit);
// Everything heard outside the group forgotten (the group left).
void forget_outside_computers();
