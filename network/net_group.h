// The network group's tables: the computers of the group with their companies, the ships they report, the roles.
#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/globals.h"

#include <array>
#include <cstdint>

// What this computer alone notes of an entry of the group table, never sent: g_net_user_notes holds it index for
// index beside g_net_users, and a new entry starts with it empty.
struct net_user_notes {
    bool heard_since_join = false; // a line other than a join or a heartbeat came from it since its entry was made
    int64_t joined_at = 0;         // when its entry was made, net_clock_ms
    int16_t role_at_leave = 0;     // the role it had when its leave came (its entry gone); 0 otherwise
    int64_t left_at = 0;           // when that leave came, net_clock_ms
    int64_t role_answered_at = 0;  // this computer's own entry: when it last answered a role line in its name
    int64_t taken_name_answered_at = 0; // this computer's own entry: when it last answered a join with a taken name
    int64_t watched_at = 0;        // this computer's own entry: its watch's last tick
    int64_t game_line_sent_at = 0; // this computer's own entry: when it last sent a line other than JN or CN
    int64_t date_sent_at = 0;      // this computer's own entry: when it last sent its date (TM)
    QHash<QString, QStringList> day_quotes; // per company, the day quotes taken from it, newest last (a year's)
    bool dropped_unheard = false;  // gone while heard by nothing but its join: it takes no one's place again
    bool named_in_table = false;   // a role line of the group's table (update_net_user) named it
    bool named_by_another = false; // this computer's own entry: another computer's role line named it
};
// The entry is gone; heard only joining, it is marked so.
void note_dropped(int32_t user);
extern std::array<net_user_notes, NET_USER_SLOTS> g_net_user_notes;

// Computers present in a group at most: eight companies in a game, and a few computers that only watch.
constexpr int32_t NET_MEMBER_LIMIT = 16;
// Ships one other computer may report: eight companies with large fleets.
constexpr int32_t REMOTE_SHIPS_PER_MEMBER = 800;

// Queries

// True when some entry of the group table is the master (role NET_MASTER).
bool has_master();
// The first present entry (role master or slave) with this address; -1 when there is none.
int32_t find_net_user(const QString& address);
// True when the entry is present: role master or slave.
bool net_user_present(const NetUserRecord& u);
// The table's entries in use, g_net_user_count kept within the slots.
int32_t net_user_count();
// This computer's own present entry; -1 while it knows no address of its own or has no entry.
int32_t own_net_user();
// Entries present (role master or slave).
int32_t present_members();
// The master's address; empty while no entry is the master.
QString master_address();
// True when the line is a role line of the master's role naming the table's master, whoever sent it.
bool names_table_master(const QString& datagram);
// The same from a member of the table (this computer itself among them): its sender's word on whom it follows, which
// every computer gives now and then.
bool names_master_followed(const QString& source, const QString& datagram);
// The lines of the wizard's List_joined: per present entry in table order, the address, " M:" or " S:" and
// the name.
QStringList joined_list_lines();
// "JU role:address:port:name" of one entry.
QString net_user_line(int32_t user);
// The role line of every present entry, those the group took in first first, each through `send` (send_netmsg or
// send_netmsg_master).
void send_group_table(void (*send)(QString&));

// Operations on the group table. An entry is appended, or takes the place of a gone entry of the same address
// (or, in a full table, of any gone one); NET_MEMBER_LIMIT computers are present at most. In a full table a
// new entry takes the place of a slave heard by nothing but joins and heartbeats since it joined two heartbeats
// ago or more, unless the new one's address was itself dropped so: of those, the one heard longest ago, then the
// earliest. A join takes no place that a role line of the group's table gave.

// What a join did to the table.
enum class net_join { added, updated, refused };
// JN: a new entry for an address without a present one (master when this computer is master with an empty
// table), its name trimmed; then update_own_role. A present entry of the address takes the new name and port
// instead; a new one is refused while NET_MEMBER_LIMIT computers are present and each was heard or named by the
// group's table.
net_join add_net_user(const QString& address, int16_t port, const QString& name);
// JU: the role of the present entry with this address, or a new entry (refused as by add_net_user); then
// update_own_role. The entry notes that the group's table named it. Naming another master ends this
// computer's provisional mastership: its own entry a slave.
void update_net_user(const QString& address, int16_t port, int16_t role, const QString& name);
// LV: every entry with this address is gone (role NET_NONE), its companies freed and its ships taken off the
// remote-ship table.
void remove_net_user(const QString& address);
// TM: the date of the first present entry with this address (this computer's own too).
void store_net_date(const QString& address, int32_t year, int32_t month, int32_t day);
// UD: one company slot of another computer's present entry, found by owner, or the first free one of eight.
void store_remote_company(const QString& address, const QString& owner, const QString& company, double cash,
                          int32_t status, int32_t home_harbour, double net_worth, int32_t ships);
// SH: another computer's ship, found by sender, owner and name, or appended (at most REMOTE_SHIP_SLOTS, and
// REMOTE_SHIPS_PER_MEMBER of one sender).
void store_remote_ship(const QString& address, double longitude, double latitude, double heading, double speed,
                       int16_t ship_type, const QString& ship_name, const QString& owner);
// Empties the remote-ship table.
void clear_remote_ships();
// When no entry is the master, the slave whose name sorts first by character codes (the earlier entry on equal
// names) becomes it, and this computer's role follows.
void elect_master();
// This computer's role from the table: master when its own entry is, else slave when some entry is master;
// the wizard's role label follows.
void update_own_role();
// The wizard's List_joined refilled from the table.
void fill_joined_list();

// What a computer keeps while it learns the group's master: from its join until the members confirm the master
// it follows, or the silence limit passes. Every address's role lines are kept; the table follows the
// lines of the address that claims the master's role for itself and that the most addresses name master, so
// an outsider answering first is outvoted by the members' answers. This computer's own claim of its join stands
// as one while it follows nobody: a newcomer gives it up to a master named by more, the group's first computer
// keeps it against a claim named by fewer.
// What the lines of the silence limit after a join say of other computers going by this computer's own name: per
// address a role line gives that name, the senders of such lines; the addresses heard playing (a heartbeat or a
// line of their game). It outlives the learning, which may end sooner; a join starts it anew.
struct net_name_evidence {
    int64_t since_ms = 0; // the join; 0 before any
    QHash<QString, QSet<QString>> named;
    QSet<QString> playing;
    bool told = false; // the page was told the name is taken
};

struct net_learning {
    bool active = false;
    int64_t since_ms = 0;
    QString leader;                   // whose lines the table follows; empty while none claimed the role
    QStringList claims;               // addresses that claimed the master's role for themselves, first first
    QMap<QString, QString> named;     // per sender, the address its latest line names master
    QMap<QString, QStringList> lines; // per sender, its role lines ("role:address:port:name"), oldest first
    QMap<QString, QList<int64_t>> line_ms; // per sender, when each of those lines came
    QSet<QString> joined;             // addresses heard joining (their JN) since the join
    net_name_evidence names;          // kept by end_learning
    QString own_join;                 // this computer's JN line, sent again while it does not come back; kept too
    int64_t own_join_sent_ms = 0;
};
extern net_learning g_net_learning;

// A table among a sender's role lines: the first longest run naming no address twice within one sending (lines more
// than NET_ONE_SENDING_MS apart, by `times` where given, are two). A master's own role line, said now and then, may come
// just before or after its table in one sending and must not move it ahead of the computers taken in before it; a run
// across two sendings is no table.
QStringList table_in_sendings(const QStringList& addresses, const QList<int64_t>& times = {});

// True while role lines teach this computer its master: the learning after a join, a table without a master,
// or this computer's own claim of its join standing alone.
bool learning_the_master();
// The join: learning starts anew at `now_ms`.
void start_learning(int64_t now_ms);
// Learning ends: the table keeps the master it follows, or this computer stays master of its own claim.
void end_learning();
// This computer's own role lines sent before it joined again, learned as another address's while its address was
// unknown, forgotten once its join tells it its address: they are no other computer's word.
void forget_own_lines();
// True within the silence limit after this computer's join (or join again by itself).
bool just_joined();
// Just joined: a role line of the source that gives another address this computer's own name is noted.
void learn_name(const QString& source, const QString& address, const QString& name);
// Just joined: the address heard by a heartbeat or a line of its game (not its join, not a role line) is noted,
// and the table follows it when, claiming the master's role, it now wins a tie of votes; true when it was not
// noted before.
bool learn_playing(const QString& address);
// True when, just joined, another address goes by this computer's name on more than one sender's table alone: the
// table's master gives it the name and it was heard playing from its own address, or two senders give it the
// name. One outsider's answer giving the name to a made-up computer never is.
bool name_held_elsewhere();
// A role line of another address while learning: kept; applied when its sender is the leader; a new leader
// (more addresses naming it than the leader, or than this computer's standing own claim, or as many and, after a
// break, its table naming more computers of the group heard playing, or as many and heard playing where the leader
// is not) rebuilds the table
// from its lines; a line naming another master than its sender is not the leader's. Learning ends once two
// addresses, and more than half of the other members heard by more than their join, name the leader or this
// computer's own claim.
void learn_role_line(const QString& source, int16_t role, const QString& address, int16_t port, const QString& name);
