// A group that a break of its network split, whole again: the computers heard playing the same game outside this
// computer's table, and the part of the group that gives way and joins the other again.
#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

#include <cstdint>

// Addresses outside the table kept at most: a group's worth twice, so a flood of addresses costs nothing more.
constexpr int32_t OUTSIDE_COMPUTERS = 32;
// How many silence limits lie at least between two heals of this computer.
constexpr int32_t HEAL_SPACING_LIMITS = 3;
// Addresses of this computer's group kept at most: a group's worth twice.
constexpr int32_t GROUP_ADDRESSES = 32;
// How many silence limits a computer of the group counts as back from a break after it was last out of this
// computer's table: long enough for a heal held back by the spacing to end.
constexpr int32_t BREAK_KEPT_LIMITS = 2 * HEAL_SPACING_LIMITS;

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
// The role lines of a member of this computer's table that claims the master's role for itself (the group's
// master, or a rival a break left in the table), heard since it last named this computer.
struct claimed_table {
    int64_t first_ms = 0;          // its first claim since
    int64_t last_ms = 0;           // its latest claim
    QMap<QString, int64_t> named;  // the addresses its role lines named since, with when
};
// A member of this computer's table that plays the master's part though the table names another master (a break's
// heal left two masters, each with every computer in its table): when it was first and last heard doing so.
struct rival_master {
    int64_t first_ms = 0;
    int64_t last_ms = 0;
};
// What this computer alone keeps of the computers outside its table and of its heals.
struct net_heal_state {
    QHash<QString, outside_computer> outside;
    // The addresses that played in this computer's group since the player's join (a game line heard while in its
    // table), with when last: only they, heard again from their own addresses, can tell of a part a break split.
    QHash<QString, int64_t> group;
    // The computers of the group this computer saw a break with (dropped for silence, heard playing outside its
    // table), with when last: only they can tell of a part, claim the master's part of one or vote for its master.
    QHash<QString, int64_t> broken;
    // The computers of the group whose leave this computer took from its table, with when, until they play in it
    // again: a computer that left speaks for no part.
    QHash<QString, int64_t> left;
    QHash<QString, claimed_table> claims;
    QHash<QString, rival_master> rivals;
    // Per present member, the master its latest role line named within the silence limit (a gone one's is forgotten).
    QHash<QString, std::pair<QString, int64_t>> named_master;
    int64_t votes_asked_ms = 0; // this computer, master with a rival, last asked every computer for its table (UU)
    int64_t outvoted_ms = 0;    // since when a rival has been named master more than this computer, on end; 0 none
    int64_t healed_ms = 0;     // the last heal
    // The computer this computer's master named master in its place, in a line refused as forged, and that master:
    // three games begun at one moment can each end their learning with another master, and one of them never
    // hears of a computer the others took in.
    QString handed_to;
    QString handed_by;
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
// True when the address is of this computer's group, it saw a break with it at most BREAK_KEPT_LIMITS silence
// limits ago, and it did not leave since: a computer heard all along, or one that left, is back from no break.
bool back_from_a_break(const QString& address, int64_t now, int64_t limit);

// Operations

// Every computer's companies listed on every other at once, not only after each one's next day (US).
void ask_for_companies();
// What was heard of claims of the master's role, votes and a master named elsewhere forgotten: this computer joins
// again and learns its table anew.
void forget_claims();

// A computer of the group dropped for silence: a break this computer saw.
void note_dropped_for_silence(const QString& address);
// A leave taken from a member of the table: it speaks for no part until it plays in the table again, and its claims
// and votes are forgotten.
void note_leave(const QString& address);
// A line from an address without a present entry (not this computer's own): while this computer is in the group,
// a game line (any but JN, CN and JU) says the address plays the game, a role line of its own names the master of
// its part and that part's members, its LV ends what was heard of it. Only addresses that played in this
// computer's group (and the master this computer's master named in its place) are heard so: anyone can send from
// many addresses, and a table may name any of them.
void note_outside_line(const QString& source, const QString& datagram);
// A role line from a member of this computer's table: a claim of the master's role by its sender, and the addresses
// its table names; one that names this computer ends what was kept of the sender's claims.
void note_member_role_line(const QString& source, int16_t role, const QString& address);
// A line only the master sends (a day quote, the whole ship market) from a member of this computer's table that the
// table does not name master.
void note_master_line(const QString& source);
// A role line from this computer's master naming another computer master (refused: a master gives up its role only
// by leaving or falling silent).
void note_master_naming_another(const QString& master, const QString& named);
// The watch's tick for a split group: once computers of its group outside the table have been heard playing over
// two heartbeats, this computer's master tells them its table (every few seconds); this computer, its game on, joins
// the other part again when that part is larger, or as large with a master that wins the election by name (then
// address) against its own. A part counts its master and the computers of its table heard playing outside from
// their own addresses, each once, that are of this computer's group and did not leave it; a master that is none of
// them has no part. A part that names no master (it still counts this computer in) is joined when it is larger, or
// as large and made of computers this computer dropped, after a silence limit, and a smaller one takes back those it
// dropped for silence (their lines were lost, they never left). A computer whose master names a table without it
// for longer than a silence limit counts itself out and joins again (its leave was taken, or its join lost, and the
// group refuses its lines); so does one whose table holds a member back from a break claiming the master's role
// with a part, of itself and the computers back from a break its table names, as large as its own or larger. A
// master whose table holds another computer back from a break playing the master's part (two masters of one table,
// each refusing the other's quotes) asks every computer for its table (UU) every two heartbeats, and joins again
// once the computers back from a break name the other master more than the table's computers name this one, or as
// often and the other wins the election, for a silence limit on end: a member heard all along, and any addresses of
// its own that joined, lead nobody away. A computer whose master named another master that plays outside this
// computer's table for a silence limit joins again too. Then it asks every computer for its companies (US), so
// each lists the others' at once. Every heal, whichever way it comes, lies HEAL_SPACING_LIMITS silence limits after
// the one before at least. True when it joined again.
bool heal_tick(int64_t now, int64_t limit);
// Everything heard outside the group forgotten (the group left).
void forget_outside_computers();
