// A group that a break of its network split, whole again: whom each computer of the group names master, the parts
// that makes, and the smaller part joining the larger again.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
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
    int64_t first_ms = 0;                     // the start of its first stay
    // The computers of the group it was in this computer's table with at one moment: one taken in while another
    // was away, and never beside it, came during a break of that one.
    QSet<QString> with;
    int64_t until_ms() const { return stays.isEmpty() ? 0 : stays.last().second; }
};
// The role lines of this computer's own master since the master last named this computer: a table without it.
struct master_table {
    QString master;               // whose lines
    int64_t claimed_ms = 0;       // its latest claim of the master's role since: a table begins with one
    int64_t self_ms = 0;          // its latest line naming this computer
    int64_t first_ms = 0;         // its first line naming another computer since, without a silence limit's gap
    int64_t last_ms = 0;          // its latest such line
    QMap<QString, int64_t> named; // the addresses its role lines named since, with when
};
// A word that moves this computer once it has stood for a while on end: what, and since when.
struct held_word {
    QString what;
    int64_t since = 0;
};
// What this computer alone keeps of the group, of the computers outside its table and of its heals.
struct net_heal_state {
    QHash<QString, outside_computer> outside;
    // The addresses that played in this computer's group since the player's join (a game line heard while in its
    // table, or the learned table's word on its master), this computer's own among them: only they count for a part.
    QHash<QString, group_computer> group;
    // Every address in the order the group took it in: the master's table as its JU lines listed it at this
    // computer's first join (its own order for the group's first computer), then the joins this computer heard
    // itself, added at the end. Learned before a break by every computer of the group and never reordered, it
    // settles a tie of parts the same way on each, and tells which of two computers never beside each other came
    // during the other's break.
    QStringList taken_in;
    bool order_learned = false;
    // Computers heard joining that the order did not hold, with when: the master's answer to the join lists each
    // after the computers the master took in before it, and one coming back after a break takes its place there
    // again, where a newcomer of that break had put it last.
    QHash<QString, int64_t> fresh_in_order;
    held_word masters_line; // the address the master's latest role line named, and when
    QStringList masters_sending; // what the master's latest sending of role lines named, in its order
    QString learned_from; // the master whose table this computer learned at its latest join, none for its own claim
    // Its own claim stood at its latest join only as the master its members named was cut off, and no member has named
    // it master since: its side may elect another, which it then follows.
    bool claim_unconfirmed = false;
    // The computers of the group whose leave this computer took, with when, until they play in its table again:
    // a computer that left speaks for no part.
    QHash<QString, int64_t> left;
    // Per computer of the group, in the table or outside, whom its own latest role line named master.
    QHash<QString, named_master> votes;
    // Per address outside the group, whom its own latest role line named master: the masters this computer can hear
    // that it never played beside, to follow where the master it joined goes there, or where it lost its part.
    QHash<QString, named_master> outside_votes;
    // Members of the table that sent a line only a master sends though the table names another, with when.
    QHash<QString, int64_t> master_lines;
    master_table own_master_table;
    held_word outvoted_by; // the master of the part that stays, not this computer's
    held_word going_to;    // the master this computer's master, or the master it joined, went to
    held_word orphans_master; // the master an orphan joins
    int64_t healed_ms = 0;   // the last heal
    QString joining;         // the master this computer joins again to follow, until its learning ends
    int64_t vote_sent_ms = 0;  // this computer last said whom it follows while something was amiss
    int64_t table_sent_ms = 0; // this computer, master, last told the outside its table
    // A computer outside the table and the group said it follows this computer's master (its join lost on the way
    // here), with when; and when this computer last asked the group for its tables about it, or told its own.
    int64_t unlisted_ms = 0;
    int64_t tables_asked_ms = 0;
    int64_t join_resent_ms = 0; // this computer last sent its join again, left out of its master's table
    // The break box is shown once per break: not again until the group was calm (one master named by every computer
    // heard, nobody outside) for a silence limit on end since the last one.
    int64_t calm_since_ms = 0;
    bool box_due = true;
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
// True when a computer other than this one played in its group since the player's join.
bool knows_group();


// Operations

// Every computer's companies listed on every other at once, not only after each one's next day (US).
void ask_for_companies();
// Every computer of the group answers with its table (UU).
void ask_for_tables();
// What was heard of whom the others follow forgotten: this computer joins again and learns its table anew.
void forget_claims();
// Addresses taken in, in this order, at the end of the order where new: a known one keeps its place.
void note_taken_in(const QStringList& addresses);
// A join heard: the address at the end of the order where new, to be placed by the master's answer.
void note_join_heard(const QString& address);
// The master's latest sending of role lines, once it is over: where it was its whole table, a computer back from a
// break that this computer's order put last is placed as the table lists it.
void note_masters_sending_over(int64_t now);
// A learning over, with the master's table as its JU lines listed it (empty when this computer stayed master of its
// own claim): the first one since the player's join teaches the order the group took its computers in. `master` is
// the one whose table it learned; where its own claim stood, the one its members' answers named, cut off for now.
void note_learning_over(const QStringList& masters_table, const QString& master, bool own_claim_stood = false);
// The master this computer joined again to follow, while it learns its table: the larger part's after a break.
QString master_joined_to_follow();

// A leave taken from a member of the table: it speaks for no part until it plays in the table again.
void note_leave(const QString& address);
// A line from an address without a present entry (not this computer's own): while this computer is in the group,
// a game line (any but JN, CN and JU) says the address plays the game, a role line of the master's role from it
// says whom it follows, its LV counts it out of every part as a leave taken in the table does. Only addresses that
// played in this computer's group are heard so: anyone can send from many addresses, and a table may name any of
// them.
void note_outside_line(const QString& source, const QString& datagram);
// A role line from a member of this computer's table: one of the master's role says whom its sender follows; from
// this computer's own master, one naming others and not this computer tells a table without it.
void note_member_role_line(const QString& source, int16_t role, const QString& address);
// A line only the master sends (a day quote, the whole ship market) from a member of this computer's table that the
// table does not name master.
void note_master_line(const QString& source);
// The watch's tick for a split group: each computer says whom it follows, the computers naming one master are a
// part, and this computer joins the larger part's master again when it is in a smaller part for a silence limit on
// end (see the steps in net_heal.cpp). Every heal keeps HEAL_SPACING_LIMITS silence limits from the one before.
// True when it joined again.
bool heal_tick(int64_t now, int64_t limit);
// Everything heard outside the group forgotten (the group left).
void forget_outside_computers();
