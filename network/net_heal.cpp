// A split group made whole again: computers heard outside the table, and the part that joins the other.
#include "network/net_heal.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/net_group.h"
#include "network/net_lines.h"
#include "network/net_messages.h"
#include "network/net_watch.h"

#include <algorithm>

net_heal_state g_net_heal;

namespace {

// Heard playing: a game line within the pause limit (a game standing in a box repeats its date), a line within
// the silence limit, and over two heartbeats at least: one line, forged or not, is no game.
bool playing(const outside_computer& c, int64_t now, int64_t limit) {
    return !c.left && c.game_ms != 0 && now - c.game_ms <= NET_PAUSE_LIMITS * limit && now - c.heard_ms <= limit &&
           now - c.first_game_ms >= 2 * NET_HEARTBEAT_MS;
}

// The addresses a master outside named in its table within the silence limit, itself included.
QStringList fresh_table(const QString& master, const outside_computer& c, int64_t now, int64_t limit) {
    QStringList part{master};
    for (auto it = c.table.cbegin(); it != c.table.cend(); ++it)
        if (it.key() != master && now - it.value() <= limit)
            part << it.key();
    return part;
}

// The gone entry of the address that this computer dropped for silence (no leave came from it); -1 when none.
int32_t dropped_entry(const QString& address) {
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        if (!net_user_present(u) && u.net_address == address && u.net_address != g_net_own_address &&
            notes.role_at_leave == NET_NONE && !notes.dropped_unheard)
            return i;
    }
    return -1;
}

bool dropped_for_silence(const QString& address) { return dropped_entry(address) >= 0; }

// This computer and the members of its part heard by more than their join, but those that joined it while the
// other part played and that the other part lists too: they left this part to join that one, and their join came
// here as well. A table that lists the members of long, forged or not, takes none of them away.
int32_t own_part_size(const QStringList& other_part, int64_t other_part_heard_ms) {
    int32_t n = 1;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        n += net_user_present(u) && u.net_address != g_net_own_address && notes.heard_since_join &&
             !(other_part.contains(u.net_address) && notes.joined_at >= other_part_heard_ms);
    }
    return n;
}

// True when the other part's master wins the election against this part's: by name, then by address.
bool wins_election(const QString& name, const QString& address) {
    const QString own_master = master_address();
    const int32_t m = find_net_user(own_master);
    const QString own_name = m < 0 ? QString() : g_net_users.at(std::size_t(m)).net_name;
    // QString's < compares UTF-16 code units, as the election does.
    return name < own_name || (name == own_name && address < own_master);
}

void log_group(const QString& address, const QString& text) {
    call_hook(g_hooks.wizard.add_group_log, QLatin1Char('[') + address + QStringLiteral("] ") + text);
}

// Computers this one dropped for silence that play on naming no master of their own lost their lines on the way,
// not their group: they still count this part in and would never join it again. Each comes back as a member; the
// master tells the group, so a computer that dropped it too takes it back as well.
void take_back(const QStringList& addresses) {
    bool taken = false;
    for (const QString& a : addresses) {
        const int32_t gone = dropped_entry(a);
        if (gone < 0)
            continue;
        const NetUserRecord old = g_net_users.at(std::size_t(gone));
        update_net_user(a, old.port, NET_SLAVE, old.net_name);
        const int32_t u = find_net_user(a);
        if (u < 0)
            continue;
        taken = true;
        log_group(a, QStringLiteral("plays on after a break of the network, taken back"));
        QString line = net_user_line(u);
        send_netmsg_master(line);
    }
    if (!taken)
        return;
    fill_joined_list();
    call_hook(g_hooks.main.refresh_player_list);
    ask_for_companies();
}

// The group's addresses noted from the table: every member heard playing in it, and once this computer learned its
// master, every member the group's table named (a master whose game stands says nothing but its heartbeat). A
// member heard only joining is none of them: anyone can send joins from many addresses.
void remember_group(int64_t now) {
    const bool learned = !learning_the_master();
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        if (!net_user_present(u) || u.net_address == g_net_own_address ||
            !(notes.heard_since_join || (learned && notes.named_in_table)))
            continue;
        if (notes.heard_since_join)
            g_net_heal.left.remove(u.net_address);
        if (!g_net_heal.group.contains(u.net_address) && g_net_heal.group.size() >= GROUP_ADDRESSES) {
            // The one not heard in the group for longest gives way.
            auto oldest = g_net_heal.group.begin();
            for (auto it = g_net_heal.group.begin(); it != g_net_heal.group.end(); ++it)
                if (it.value() < oldest.value())
                    oldest = it;
            g_net_heal.group.erase(oldest);
        }
        g_net_heal.group[u.net_address] = now;
    }
}

// An address this computer hears outside its table: one of its group, or the master its own master named in its
// place. One merely named in another's table is not heard: a table lends no standing to the addresses it names.
// A flood of others may fill the map no further than its last free place, and never takes a place of the group's.
bool may_hear_outside(const QString& source) {
    if (!was_in_group(source) && source != g_net_heal.handed_to)
        return false;
    if (g_net_heal.outside.size() < OUTSIDE_COMPUTERS)
        return true;
    if (!was_in_group(source))
        return false;
    for (auto it = g_net_heal.outside.begin(); it != g_net_heal.outside.end(); ++it)
        if (!was_in_group(it.key())) {
            g_net_heal.outside.erase(it);
            return true;
        }
    return false;
}

// A computer heard outside counts for a part when it played in this computer's group and did not leave it: the
// addresses of a table that never were in the group, and one whose leave was taken, count for nothing.
bool counts_for_a_part(const QString& address) {
    return was_in_group(address) && !g_net_heal.left.contains(address);
}

// The heals' spacing: the last heal lies HEAL_SPACING_LIMITS silence limits back at least.
bool spaced(int64_t now, int64_t limit) {
    return g_net_heal.healed_ms == 0 || now - g_net_heal.healed_ms >= HEAL_SPACING_LIMITS * limit;
}

// A member's claim whose table has named other computers but never this one for a silence limit and two rounds
// more (the group would have taken it back by then, had its lines only been lost): the address of the claimant this
// computer finds itself out of the part of; empty when none. Its own master naming a table without it says so
// at once; a rival claimant only when it is back from a break, with a part larger than this computer's own, or as
// large with a master that wins the election. The rival's part counts itself and the computers its table names
// that are back from a break too: a member heard all along is in this computer's part, whatever a table says.
QString claim_without_this_computer(int64_t now, int64_t limit) {
    for (auto it = g_net_heal.claims.begin(); it != g_net_heal.claims.end();)
        if (find_net_user(it.key()) < 0 || now - it->last_ms > limit)
            it = g_net_heal.claims.erase(it);
        else
            ++it;
    const QString own_master = master_address();
    for (auto it = g_net_heal.claims.cbegin(); it != g_net_heal.claims.cend(); ++it) {
        const claimed_table& c = *it;
        if (c.last_ms - c.first_ms < limit + 2 * NET_HEARTBEAT_MS)
            continue;
        // A table of others: a claim said alone answers a line about its sender, and names nobody.
        QStringList named_others;
        for (auto n = c.named.cbegin(); n != c.named.cend(); ++n)
            if (n.key() != it.key() && now - n.value() <= limit)
                named_others << n.key();
        if (named_others.isEmpty())
            continue;
        if (it.key() == own_master)
            return it.key();
        if (!back_from_a_break(it.key(), now, limit))
            continue;
        QStringList part{it.key()};
        for (const QString& n : std::as_const(named_others))
            if ((find_net_user(n) >= 0 || heard_playing_outside(n)) && back_from_a_break(n, now, limit))
                part << n;
        int32_t own = 1;
        for (int32_t i = 0; i < net_user_count(); ++i) {
            const NetUserRecord& u = g_net_users.at(std::size_t(i));
            own += net_user_present(u) && u.net_address != g_net_own_address && !part.contains(u.net_address) &&
                   g_net_user_notes.at(std::size_t(i)).heard_since_join;
        }
        const int32_t m = find_net_user(it.key());
        const auto size = int32_t(part.size());
        if (size > own || (size == own && wins_election(g_net_users.at(std::size_t(m)).net_name, it.key())))
            return it.key();
    }
    return {};
}

// A member playing the master's part beside this computer, master of its table, that the table's other computers
// name master more than this one, or as often (once at least) when it wins the election, for a silence limit on end:
// the address; empty when none. The others are asked (UU) every two heartbeats while such a member plays. Only
// followers count, and only for long: a member that lies names itself master, and one that forges the master's
// leave is named a moment, until the master answers. Two masters of one table are what a break leaves: only a
// rival back from a break counts, and only the votes for it of computers back from a break, so that a member heard
// all along, and any addresses of its own that joined, lead nobody away.
QString rival_outvoting(int64_t now, int64_t limit) {
    for (auto it = g_net_heal.rivals.begin(); it != g_net_heal.rivals.end();)
        if (find_net_user(it.key()) < 0 || it.key() == master_address() || now - it->last_ms > limit ||
            !back_from_a_break(it.key(), now, limit))
            it = g_net_heal.rivals.erase(it);
        else
            ++it;
    if (g_net_heal.rivals.isEmpty() || g_net_role != NET_MASTER || master_address() != g_net_own_address) {
        g_net_heal.outvoted_ms = 0;
        return {};
    }
    if (now - g_net_heal.votes_asked_ms >= 2 * NET_HEARTBEAT_MS) {
        g_net_heal.votes_asked_ms = now;
        QString elect = QStringLiteral("UU ");
        send_netmsg(elect);
    }
    QString outvoting;
    for (auto it = g_net_heal.rivals.cbegin(); it != g_net_heal.rivals.cend() && outvoting.isEmpty(); ++it) {
        int32_t for_rival = 0;
        int32_t for_this = 0;
        for (auto v = g_net_heal.named_master.cbegin(); v != g_net_heal.named_master.cend(); ++v) {
            if (v.key() == it.key() || find_net_user(v.key()) < 0 || now - v->second > limit)
                continue;
            for_rival += v->first == it.key() && back_from_a_break(v.key(), now, limit);
            for_this += v->first == g_net_own_address;
        }
        const QString name = g_net_users.at(std::size_t(find_net_user(it.key()))).net_name;
        if (for_rival > for_this || (for_rival == for_this && for_rival > 0 && wins_election(name, it.key())))
            outvoting = it.key();
    }
    if (outvoting.isEmpty()) {
        g_net_heal.outvoted_ms = 0;
        return {};
    }
    if (g_net_heal.outvoted_ms == 0)
        g_net_heal.outvoted_ms = now;
    return now - g_net_heal.outvoted_ms >= limit ? outvoting : QString();
}

// The master this computer's own master named in its place, when it plays outside this computer's table for a
// silence limit: the others follow it and refuse this computer's lines. Empty when none; the note ends once this
// computer's master is another or the named one is in its table.
QString master_named_elsewhere(int64_t now, int64_t limit) {
    if (g_net_heal.handed_to.isEmpty())
        return {};
    if (master_address() != g_net_heal.handed_by || find_net_user(g_net_heal.handed_to) >= 0) {
        g_net_heal.handed_to.clear();
        return {};
    }
    const auto it = g_net_heal.outside.constFind(g_net_heal.handed_to);
    if (it == g_net_heal.outside.cend() || !playing(*it, now, limit) || now - it->first_game_ms < limit)
        return {};
    return g_net_heal.handed_to;
}

void join_again_after_a_break(int64_t now, const QString& reason) {
    g_net_heal.healed_ms = now;
    rejoin_network_game(reason, QStringLiteral("net_heal"));
}

} // namespace

bool was_in_group(const QString& address) { return g_net_heal.group.contains(address); }

bool back_from_a_break(const QString& address, int64_t now, int64_t limit) {
    const auto it = g_net_heal.broken.constFind(address);
    return it != g_net_heal.broken.cend() && now - it.value() <= BREAK_KEPT_LIMITS * limit &&
           counts_for_a_part(address);
}

void note_dropped_for_silence(const QString& address) {
    if (was_in_group(address))
        g_net_heal.broken[address] = net_clock_ms();
}

void note_leave(const QString& address) {
    g_net_heal.broken.remove(address);
    g_net_heal.claims.remove(address);
    g_net_heal.rivals.remove(address);
    g_net_heal.named_master.remove(address);
    if (was_in_group(address))
        g_net_heal.left[address] = net_clock_ms();
}

void ask_for_companies() {
    QString summaries = QStringLiteral("US");
    send_netmsg(summaries);
}

void forget_claims() {
    g_net_heal.claims.clear();
    g_net_heal.rivals.clear();
    g_net_heal.named_master.clear();
    g_net_heal.outvoted_ms = 0;
    g_net_heal.handed_to.clear();
}

void note_master_naming_another(const QString& master, const QString& named) {
    if (named.isEmpty() || named == g_net_own_address)
        return;
    g_net_heal.handed_to = named;
    g_net_heal.handed_by = master;
}

void note_member_role_line(const QString& source, int16_t role, const QString& address) {
    if (source == g_net_own_address || find_net_user(source) < 0 || g_net_own_address.isEmpty())
        return;
    // Whom it names master counts when two computers play the master's part.
    if (role == NET_MASTER &&
        (g_net_heal.named_master.contains(source) || g_net_heal.named_master.size() < NET_MEMBER_LIMIT))
        g_net_heal.named_master[source] = {address, net_clock_ms()};
    if (address == g_net_own_address) {
        g_net_heal.claims.remove(source);
        return;
    }
    const bool claim = role == NET_MASTER && address == source;
    if (claim)
        note_master_line(source);
    auto it = g_net_heal.claims.find(source);
    if (it == g_net_heal.claims.end()) {
        // A table is kept from its claim on: a member that only passes on its master's table claims nothing.
        if (!claim || g_net_heal.claims.size() >= NET_MEMBER_LIMIT)
            return;
        it = g_net_heal.claims.insert(source, claimed_table{});
    }
    const int64_t now = net_clock_ms();
    if (claim) {
        if (it->first_ms == 0)
            it->first_ms = now;
        it->last_ms = now;
    }
    if (it->named.contains(address) || it->named.size() < 2 * NET_MEMBER_LIMIT)
        it->named[address] = now;
}

void note_master_line(const QString& source) {
    if (source == g_net_own_address || find_net_user(source) < 0 || source == master_address() ||
        (!g_net_heal.rivals.contains(source) && g_net_heal.rivals.size() >= NET_MEMBER_LIMIT))
        return;
    rival_master& r = g_net_heal.rivals[source];
    const int64_t now = net_clock_ms();
    if (r.first_ms == 0)
        r.first_ms = now;
    r.last_ms = now;
}

bool heard_playing_outside(const QString& address) {
    const auto it = g_net_heal.outside.constFind(address);
    return it != g_net_heal.outside.cend() && it->game_ms != 0 &&
           net_clock_ms() - it->game_ms <= net_silence_limit_ms();
}

bool out_of_group() {
    if (own_net_user() < 0)
        return false;
    const int64_t now = net_clock_ms();
    const int64_t limit = net_silence_limit_ms();
    for (const outside_computer& c : std::as_const(g_net_heal.outside))
        if (playing(c, now, limit))
            return true;
    if (present_members() > 1)
        return false;
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (dropped_for_silence(g_net_users.at(std::size_t(i)).net_address))
            return true;
    return false;
}

void note_outside_line(const QString& source, const QString& datagram) {
    if (own_net_user() < 0 || source == g_net_own_address)
        return;
    const int64_t now = net_clock_ms();
    const QString command = datagram.left(2);
    auto it = g_net_heal.outside.find(source);
    if (it == g_net_heal.outside.end()) {
        // Anyone can send joins and heartbeats from many addresses: only a game line or a role line is kept.
        if (command == QLatin1String("JN") || (command == QLatin1String("CN") && !was_in_group(source)) ||
            command == QLatin1String("LV") || !may_hear_outside(source))
            return;
        it = g_net_heal.outside.insert(source, outside_computer{});
    }
    outside_computer& c = *it;
    c.heard_ms = now;
    if (command == QLatin1String("LV")) {
        c.left = true;
        return;
    }
    // A heartbeat says a computer of the group is there, its game standing in a box maybe; anyone else's says
    // nothing.
    if (command == QLatin1String("JN") || (command == QLatin1String("CN") && !was_in_group(source)))
        return;
    if (command == QLatin1String("JU")) {
        const QString payload = datagram.mid(3);
        const QStringList parts = payload.split(QLatin1Char(':'));
        if (parts.size() < 4)
            return;
        const QString address = parts[1];
        if (address == source && read_net_integer(parts[0]) == NET_MASTER)
            c.master_name = payload.section(QLatin1Char(':'), 3);
        if (c.table.contains(address) || c.table.size() < 2 * NET_MEMBER_LIMIT)
            c.table[address] = now;
        return;
    }
    if (c.left || c.game_ms == 0 || now - c.game_ms > NET_PAUSE_LIMITS * net_silence_limit_ms())
        c.first_game_ms = now;
    c.left = false;
    c.game_ms = now;
}

void forget_outside_computers() { g_net_heal = net_heal_state{}; }

bool heal_tick(int64_t now, int64_t limit) {
    // Gone silent, or in the table now: what was heard of it is over.
    for (auto it = g_net_heal.outside.begin(); it != g_net_heal.outside.end();)
        if (now - it->heard_ms > limit || find_net_user(it.key()) >= 0 || it.key() == g_net_own_address)
            it = g_net_heal.outside.erase(it);
        else
            ++it;
    // A vote is a present member's latest word: one gone, or silent on it past the limit, holds no place.
    for (auto it = g_net_heal.named_master.begin(); it != g_net_heal.named_master.end();)
        if (find_net_user(it.key()) < 0 || now - it->second > limit)
            it = g_net_heal.named_master.erase(it);
        else
            ++it;
    // A group's first computer learns a while with its members playing already.
    remember_group(now);
    // Kept only of the group's addresses, each as long as it may still count.
    for (auto it = g_net_heal.broken.begin(); it != g_net_heal.broken.end();)
        if (!was_in_group(it.key()) || now - it.value() > BREAK_KEPT_LIMITS * limit)
            it = g_net_heal.broken.erase(it);
        else
            ++it;
    for (auto it = g_net_heal.left.begin(); it != g_net_heal.left.end();)
        if (!was_in_group(it.key()))
            it = g_net_heal.left.erase(it);
        else
            ++it;
    if (own_net_user() < 0 || learning_the_master())
        return false;
    QStringList outside;
    for (auto it = g_net_heal.outside.begin(); it != g_net_heal.outside.end(); ++it)
        if (playing(*it, now, limit)) {
            // Heard playing outside the table: a break between it and this computer.
            if (counts_for_a_part(it.key()))
                g_net_heal.broken[it.key()] = now;
            outside << it.key();
            if (!it->told)
                log_group(it.key(), QStringLiteral("plays the game outside the group"));
            it->told = true;
        }
    // The other part learns this part's size and master from its master's table, as this one learns the other's;
    // a computer of the group left out of this part learns that it is.
    if (!outside.isEmpty() && g_net_role == NET_MASTER &&
        (g_net_heal.table_sent_ms == 0 || now - g_net_heal.table_sent_ms >= 2 * NET_HEARTBEAT_MS)) {
        send_group_table(send_netmsg_master);
        g_net_heal.table_sent_ms = now;
    }
    // A computer in the wizard holds nobody and joins nobody on its own: its player joins.
    if (!g_net_date_sent)
        return false;
    // What each way of joining again finds is kept up meanwhile (claims, votes asked for, how long outvoted), but every
    // heal, whichever way it comes, keeps the spacing: a computer that joined again learns its table first.
    const QString claimant = claim_without_this_computer(now, limit);
    const QString named = master_named_elsewhere(now, limit);
    const QString rival = rival_outvoting(now, limit);
    if (!spaced(now, limit))
        return false;
    if (!claimant.isEmpty()) {
        join_again_after_a_break(now, QStringLiteral("out of the group after a break of the network: %1 names a "
                                                     "table without this computer, joining again")
                                          .arg(claimant));
        return true;
    }
    if (!named.isEmpty()) {
        join_again_after_a_break(now, QStringLiteral("out of the group: %1, this computer's master, names %2 master, "
                                                     "who plays outside this computer's table, joining again")
                                          .arg(g_net_heal.handed_by, named));
        return true;
    }
    if (!rival.isEmpty()) {
        join_again_after_a_break(now, QStringLiteral("out of the group after a break of the network: %1 plays the "
                                                     "master's part too, named master by more, joining again")
                                          .arg(rival));
        return true;
    }
    if (outside.isEmpty())
        return false;
    QStringList part;
    QString master;
    QStringList listed;
    for (const QString& a : std::as_const(outside)) {
        const outside_computer c = g_net_heal.outside.value(a);
        if (c.master_name.isEmpty() || now - c.table.value(a) > limit)
            continue;
        const QStringList table = fresh_table(a, c, now, limit);
        listed << table;
        // Its own computers heard playing, each once: what the table names besides counts for nothing.
        QStringList playing_part;
        for (const QString& t : table)
            if (outside.contains(t) && counts_for_a_part(t) && !playing_part.contains(t))
                playing_part << t;
        if (!playing_part.contains(a))
            continue;
        const int32_t own = own_part_size(table, c.first_game_ms);
        const auto size = int32_t(playing_part.size());
        if (part.isEmpty() && (size > own || (size == own && wins_election(c.master_name, a)))) {
            part = playing_part;
            master = a;
        }
    }
    if (part.isEmpty()) {
        // A part that names no master still counts this computer in: it dropped them, they did not drop it.
        QStringList unnamed;
        bool dropped = false;
        for (const QString& a : std::as_const(outside))
            if (!listed.contains(a) && counts_for_a_part(a) &&
                now - g_net_heal.outside.value(a).first_game_ms >= limit) {
                unnamed << a;
                dropped = dropped || dropped_for_silence(a);
            }
        const int32_t own = own_part_size({}, 0);
        const auto size = int32_t(unnamed.size());
        if (size > own || (size == own && size > 0 && dropped))
            part = unnamed;
        else if (size > 0)
            take_back(unnamed);
    }
    if (part.isEmpty())
        return false;
    join_again_after_a_break(now, QStringLiteral("out of the group after a break of the network: %1 computer(s) play "
                                                 "the game outside it (master %2), joining again")
                                      .arg(part.size())
                                      .arg(master.isEmpty() ? QStringLiteral("-") : master));
    return true;
}
