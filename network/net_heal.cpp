// A split group made whole again: whom each computer names master, the parts that makes, the smaller joining.
#include "network/net_heal.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/net_group.h"
#include "network/net_lines.h"
#include "network/net_messages.h"
#include "network/net_watch.h"

#include <algorithm>
#include <limits>

net_heal_state g_net_heal;

namespace {

// Votes kept at most: the table's and the group's outside it.
constexpr qsizetype KEPT_VOTES = GROUP_ADDRESSES + NET_MEMBER_LIMIT;

// Heard playing: a game line within the pause limit (a game standing in a box repeats its date), a line within
// the silence limit, and over two heartbeats at least: one line, forged or not, is no game.
bool playing(const outside_computer& c, int64_t now, int64_t limit) {
    return !c.left && c.game_ms != 0 && now - c.game_ms <= NET_PAUSE_LIMITS * limit && now - c.heard_ms <= limit &&
           now - c.first_game_ms >= 2 * NET_HEARTBEAT_MS;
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

void log_group(const QString& address, const QString& text) {
    call_hook(g_hooks.wizard.add_group_log, QLatin1Char('[') + address + QStringLiteral("] ") + text);
}

// A computer counts for a part when it played in this computer's group and did not leave it: an address a table
// names, a flood of others and one whose leave was taken count for nothing.
bool counts_for_a_part(const QString& address) {
    return address == g_net_own_address || (g_net_heal.group.contains(address) && !g_net_heal.left.contains(address));
}

// The heals' spacing: the last heal lies HEAL_SPACING_LIMITS silence limits back at least.
bool spaced(int64_t now, int64_t limit) {
    return g_net_heal.healed_ms == 0 || now - g_net_heal.healed_ms >= HEAL_SPACING_LIMITS * limit;
}

// The part gives way once: this computer follows the master it joins again for, whoever else claims meanwhile.
void join_again_after_a_break(int64_t now, const QString& master, const QString& reason) {
    g_net_heal.healed_ms = now;
    g_net_heal.joining = master;
    rejoin_network_game(QStringLiteral("out of the group after a break of the network: ") + reason,
                        QStringLiteral("net_heal"));
}

// Step 1, forget what is over: computers outside gone silent or in the table again, a word on whom a computer
// follows older than the silence limit or from a computer gone, a master's line from one now the master
// or gone, what this computer's master named once it is another.
void forget_what_is_over(int64_t now, int64_t limit) {
    for (auto it = g_net_heal.outside.begin(); it != g_net_heal.outside.end();)
        if (now - it->heard_ms > limit || find_net_user(it.key()) >= 0 || it.key() == g_net_own_address)
            it = g_net_heal.outside.erase(it);
        else
            ++it;
    for (auto it = g_net_heal.votes.begin(); it != g_net_heal.votes.end();)
        if (now - it->ms > limit || (find_net_user(it.key()) < 0 && !g_net_heal.outside.contains(it.key())))
            it = g_net_heal.votes.erase(it);
        else
            ++it;
    for (auto it = g_net_heal.master_lines.begin(); it != g_net_heal.master_lines.end();)
        if (now - it.value() > limit || find_net_user(it.key()) < 0 || it.key() == master_address())
            it = g_net_heal.master_lines.erase(it);
        else
            ++it;
    if (const master_table& t = g_net_heal.own_master_table; now - std::max(t.claimed_ms, t.last_ms) > limit)
        g_net_heal.own_master_table = master_table{};
    for (auto it = g_net_heal.left.begin(); it != g_net_heal.left.end();)
        if (!was_in_group(it.key()))
            it = g_net_heal.left.erase(it);
        else
            ++it;
}

// Step 2, remember the group: every member heard playing in the table, and once this computer learned its master,
// the master its table names (a master whose game stands says nothing but its heartbeat), with its stay in the table
// and the others heard beside it. A member heard only joining is none of them, whatever a table says: anyone can send joins
// from many addresses, and a master's table names every one it took in.
void remember_group(int64_t now) {
    const bool learned = !learning_the_master();
    for (group_computer& g : g_net_heal.group)
        g.in_table = false;
    QStringList heard;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        if (!net_user_present(u) || u.net_address == g_net_own_address ||
            !(notes.heard_since_join || (learned && notes.named_in_table && u.role == NET_MASTER)))
            continue;
        if (notes.heard_since_join)
            g_net_heal.left.remove(u.net_address);
        if (!g_net_heal.group.contains(u.net_address) && g_net_heal.group.size() >= GROUP_ADDRESSES) {
            // The one not in the table for longest gives way.
            auto oldest = g_net_heal.group.begin();
            for (auto it = g_net_heal.group.begin(); it != g_net_heal.group.end(); ++it)
                if (it->until_ms() < oldest->until_ms())
                    oldest = it;
            g_net_heal.group.erase(oldest);
        }
        group_computer& g = g_net_heal.group[u.net_address];
        if (g.stays.isEmpty() || now - g.until_ms() > 2 * NET_HEARTBEAT_MS)
            g.stays.append({now, now});
        if (g.stays.size() > KEPT_STAYS)
            g.stays.removeFirst();
        g.stays.last().second = now;
        if (g.first_ms == 0)
            g.first_ms = now;
        g.in_table = true;
        // A member silent in the table since a break began is beside nobody taken in meanwhile.
        if (now - u.heard_at <= 2 * NET_HEARTBEAT_MS)
            heard << u.net_address;
    }
    for (const QString& a : std::as_const(heard)) {
        QSet<QString>& with = g_net_heal.group[a].with;
        for (const QString& b : std::as_const(heard))
            if (b != a && (with.contains(b) || with.size() < GROUP_ADDRESSES))
                with.insert(b);
    }
}

// Step 3, hear the outside: the computers of the group heard playing outside the table (the log says so once).
QStringList heard_outside(int64_t now, int64_t limit) {
    QStringList outside;
    for (auto it = g_net_heal.outside.begin(); it != g_net_heal.outside.end(); ++it)
        if (playing(*it, now, limit)) {
            outside << it.key();
            if (!it->told)
                log_group(it.key(), QStringLiteral("plays the game outside the group"));
            it->told = true;
        }
    return outside;
}

// Step 4, left out: this computer's master's table names others and not this computer for a silence limit and two
// rounds more (the group would have taken it back by then, had its lines only been lost): its leave was taken, or its
// join lost, and the master refuses its lines.
bool left_out_of_masters_table(int64_t now, int64_t limit) {
    const master_table& t = g_net_heal.own_master_table;
    if (t.master != master_address() || t.first_ms == 0 || t.last_ms - t.first_ms < limit + 2 * NET_HEARTBEAT_MS)
        return false;
    for (auto n = t.named.cbegin(); n != t.named.cend(); ++n)
        if (n.key() != master_address() && now - n.value() <= limit)
            return true;
    return false;
}

// The word of every computer of the group on whom it follows, heard within the silence limit, this computer's own
// among them: address, master.
QHash<QString, QString> votes_heard(int64_t now, int64_t limit) {
    QHash<QString, QString> votes;
    for (auto it = g_net_heal.votes.cbegin(); it != g_net_heal.votes.cend(); ++it)
        if (now - it->ms <= limit && counts_for_a_part(it.key()) && !it->master.isEmpty())
            votes.insert(it.key(), it->master);
    votes.insert(g_net_own_address, master_address());
    return votes;
}

// Step 5, say whom this computer follows: its own role line of the master goes out every third of the silence
// limit, and every two heartbeats while something is amiss (computers of the group playing outside the table, a
// member playing the master's part or naming another master, this computer's master naming a table without it
// within the silence limit); then a master asks its computers for theirs (UU), and tells those outside its table its
// own, as its whole table.
void say_whom_this_computer_follows(const QStringList& outside, int64_t now, int64_t limit) {
    const QString own_master = master_address();
    const master_table& t = g_net_heal.own_master_table;
    bool amiss = !outside.isEmpty() || !g_net_heal.master_lines.isEmpty() ||
                 (t.master == own_master && t.first_ms != 0 && now - t.last_ms <= limit);
    const QHash<QString, QString> votes = votes_heard(now, limit);
    for (const QString& m : votes)
        amiss = amiss || m != own_master;
    const bool master = g_net_role == NET_MASTER && own_master == g_net_own_address;
    if (master && !outside.isEmpty() &&
        (g_net_heal.table_sent_ms == 0 || now - g_net_heal.table_sent_ms >= 2 * NET_HEARTBEAT_MS)) {
        send_group_table(send_netmsg_master);
        g_net_heal.table_sent_ms = now;
    }
    // A computer this one never heard join says it follows the same master: its join was lost on the way here (a
    // break while the master took it in), and only the master's table brings it, once a silence limit at most.
    if (!master && now - g_net_heal.unlisted_ms <= limit &&
        (g_net_heal.tables_asked_ms == 0 || now - g_net_heal.tables_asked_ms >= limit)) {
        g_net_heal.tables_asked_ms = now;
        ask_for_tables();
    }
    if (now - g_net_heal.vote_sent_ms < (amiss ? 2 * NET_HEARTBEAT_MS : limit / 3))
        return;
    g_net_heal.vote_sent_ms = now;
    if (master && amiss) {
        ask_for_tables();
    }
    if (const int32_t m = find_net_user(own_master); m >= 0) {
        QString line = net_user_line(m);
        send_netmsg(line);
    }
}

// The place in the order the group took its computers in; one never taken in comes last.
qsizetype taken_in_rank(const QString& address) {
    const qsizetype rank = g_net_heal.taken_in.indexOf(address);
    return rank < 0 ? std::numeric_limits<qsizetype>::max() : rank;
}

// A computer of the group taken in while another was away, and never in this computer's table beside it, came
// during that one's break. This computer was beside every one.
bool came_during_break_of(const QString& a, const QString& b) {
    const auto ga = g_net_heal.group.constFind(a);
    const auto gb = g_net_heal.group.constFind(b);
    return ga != g_net_heal.group.cend() && gb != g_net_heal.group.cend() && !ga->with.contains(b) &&
           ga->first_ms > gb->first_ms;
}

// The computers of a part that count against another part: those that played in one group with the other's before
// the two came apart. One taken in during the break of a computer of the other part counts for neither.
QStringList counted_against(const QStringList& part, const QStringList& other) {
    QStringList counted;
    for (const QString& a : part)
        if (std::none_of(other.cbegin(), other.cend(), [&a](const QString& b) { return came_during_break_of(a, b); }))
            counted << a;
    return counted;
}

// The computers of a part that were in this computer's table together at one moment, this computer always: one
// person's addresses that took turns count once each turn, not all of them.
int32_t part_size(const QStringList& part) {
    const auto in_table_at = [](const QString& a, int64_t moment) {
        if (a == g_net_own_address)
            return true;
        for (const auto& [from, to] : g_net_heal.group.value(a).stays)
            if (from <= moment && moment <= to)
                return true;
        return false;
    };
    int32_t largest = part.contains(g_net_own_address) ? 1 : 0;
    for (const QString& a : part)
        for (const auto& stay : g_net_heal.group.value(a).stays) {
            int32_t together = 0;
            for (const QString& b : part)
                together += in_table_at(b, stay.second);
            largest = std::max(largest, together);
        }
    return largest;
}

// True when the part beats the other: larger, or as large and holding the computer the group took in first, each
// counting only its computers that count against the other.
bool beats(const QStringList& part, const QStringList& other) {
    const QStringList mine = counted_against(part, other);
    const QStringList theirs = counted_against(other, part);
    const auto first_taken_in = [](const QStringList& computers) {
        qsizetype first = std::numeric_limits<qsizetype>::max();
        for (const QString& a : computers)
            first = std::min(first, taken_in_rank(a));
        return first;
    };
    const int32_t size = part_size(mine);
    const int32_t their_size = part_size(theirs);
    return size > their_size || (size == their_size && first_taken_in(mine) < first_taken_in(theirs));
}

// The part this computer joins: the master to follow, and the log's words on why.
struct verdict {
    QString master;
    QString reason;
};

// Step 6, count the parts: the computers naming one master, each once by its own word. When the master whose table
// this computer learned at its join names a master this computer never played beside, this computer came to the
// group during a break of that master's part, which it cannot count: it follows its master. Otherwise the part
// beating this computer's own and every other. The master to follow once that has held for a silence limit on end;
// none while this computer's part stays.
verdict part_to_join(int64_t now, int64_t limit) {
    const QHash<QString, QString> votes = votes_heard(now, limit);
    QMap<QString, QStringList> parts;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it)
        parts[it.value()] << it.key();
    const QString own_master = master_address();
    verdict v{own_master, {}};
    const QString learned_from = g_net_heal.learned_from;
    const QString masters_master = votes.value(learned_from);
    if (!learned_from.isEmpty() && !masters_master.isEmpty() && masters_master != own_master &&
        masters_master != g_net_own_address && !was_in_group(masters_master)) {
        v = {masters_master, QStringLiteral("%1, the master it joined, names %2 master, whose part this computer never "
                                            "played beside, joining again")
                                 .arg(learned_from, masters_master)};
    } else {
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            if (it.key() != v.master && beats(it.value(), parts.value(v.master)))
                v.master = it.key();
        v.reason = QStringLiteral("%1 computer(s) of the group name %2 master, %3 name %4, this computer's, joining again")
                       .arg(parts.value(v.master).size())
                       .arg(v.master)
                       .arg(parts.value(own_master).size())
                       .arg(own_master);
    }
    if (v.master == own_master) {
        g_net_heal.outvoted_by.clear();
        g_net_heal.outvoted_ms = 0;
        return {};
    }
    if (g_net_heal.outvoted_by != v.master) {
        g_net_heal.outvoted_by = v.master;
        g_net_heal.outvoted_ms = now;
    }
    return now - g_net_heal.outvoted_ms >= limit ? v : verdict{};
}

// Step 7, take back: computers this one dropped for silence that play on naming its own master lost their lines on
// the way, not their group, and would never join again. Each comes back as a member; the master tells the group, so
// a computer that dropped it too takes it back as well.
void take_back(const QStringList& outside, int64_t now, int64_t limit) {
    bool taken = false;
    const QHash<QString, QString> votes = votes_heard(now, limit);
    for (const QString& a : outside) {
        const int32_t gone = dropped_entry(a);
        if (gone < 0 || votes.value(a) != master_address())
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

// An address this computer hears outside its table: one of its group. One merely named in another's table is not
// heard: a table lends no standing to the addresses it names. A flood of others never takes a place.
bool may_hear_outside(const QString& source) {
    return was_in_group(source) && g_net_heal.outside.size() < OUTSIDE_COMPUTERS;
}

} // namespace

bool was_in_group(const QString& address) { return g_net_heal.group.contains(address); }

void note_taken_in(const QStringList& addresses) {
    QStringList& order = g_net_heal.taken_in;
    for (const QString& a : addresses) {
        if (a.isEmpty() || order.contains(a))
            continue;
        if (order.size() >= TAKEN_IN_ADDRESSES) {
            // The first no longer of the group gives way.
            qsizetype gone = 0;
            while (gone < order.size() - 1 && (was_in_group(order.at(gone)) || order.at(gone) == g_net_own_address))
                ++gone;
            order.removeAt(gone);
        }
        order.append(a);
    }
}

void note_learning_over(const QStringList& masters_table, const QString& master) {
    g_net_heal.joining.clear();
    g_net_heal.learned_from = master == g_net_own_address ? QString() : master;
    if (std::exchange(g_net_heal.order_learned, true))
        return;
    // Joins heard while learning come after the table.
    const QStringList heard = std::exchange(g_net_heal.taken_in, {});
    note_taken_in(masters_table);
    note_taken_in({g_net_own_address});
    note_taken_in(heard);
}

QString master_joined_to_follow() { return g_net_heal.joining; }

void note_leave(const QString& address) {
    g_net_heal.votes.remove(address);
    g_net_heal.master_lines.remove(address);
    if (was_in_group(address))
        g_net_heal.left[address] = net_clock_ms();
}

void ask_for_companies() {
    QString summaries = QStringLiteral("US");
    send_netmsg(summaries);
}

void ask_for_tables() {
    QString tables = QStringLiteral("UU ");
    send_netmsg(tables);
}

void forget_claims() {
    g_net_heal.votes.clear();
    g_net_heal.master_lines.clear();
    g_net_heal.own_master_table = master_table{};
    g_net_heal.outvoted_by.clear();
    g_net_heal.outvoted_ms = 0;
}

void note_member_role_line(const QString& source, int16_t role, const QString& address) {
    if (source == g_net_own_address || find_net_user(source) < 0 || g_net_own_address.isEmpty())
        return;
    const int64_t now = net_clock_ms();
    // Whom it follows, by its own word.
    if (role == NET_MASTER && (g_net_heal.votes.contains(source) || g_net_heal.votes.size() < KEPT_VOTES))
        g_net_heal.votes[source] = {address, now};
    if (source != master_address())
        return;
    master_table& t = g_net_heal.own_master_table;
    if (address == g_net_own_address || t.master != source) {
        t = master_table{};
        t.master = source;
    }
    if (address == g_net_own_address)
        return;
    // Its own claim alone, as it says now and then whom it follows, is no table.
    if (role == NET_MASTER && address == source) {
        t.claimed_ms = now;
        return;
    }
    if (t.claimed_ms == 0)
        return;
    if (t.first_ms == 0 || now - t.last_ms > net_silence_limit_ms()) {
        t.first_ms = now;
        t.named.clear();
    }
    t.last_ms = now;
    if (t.named.contains(address) || t.named.size() < 2 * NET_MEMBER_LIMIT)
        t.named[address] = now;
}

void note_master_line(const QString& source) {
    if (source == g_net_own_address || find_net_user(source) < 0 || source == master_address() ||
        (!g_net_heal.master_lines.contains(source) && g_net_heal.master_lines.size() >= NET_MEMBER_LIMIT))
        return;
    g_net_heal.master_lines[source] = net_clock_ms();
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
    // A leave from outside lasts as one taken in the table: the computer speaks for no part until it plays in the
    // table again.
    if (command == QLatin1String("LV")) {
        note_leave(source);
        if (it != g_net_heal.outside.end()) {
            it->left = true;
            it->heard_ms = now;
        }
        return;
    }
    if (it == g_net_heal.outside.end()) {
        if (!was_in_group(source) && names_table_master(datagram))
            g_net_heal.unlisted_ms = now;
        // Anyone can send joins and heartbeats from many addresses: only a game line or a role line is kept.
        if (command == QLatin1String("JN") || (command == QLatin1String("CN") && !was_in_group(source)) ||
            !may_hear_outside(source))
            return;
        it = g_net_heal.outside.insert(source, outside_computer{});
    }
    outside_computer& c = *it;
    c.heard_ms = now;
    // A heartbeat says a computer of the group is there, its game standing in a box maybe; anyone else's says
    // nothing.
    if (command == QLatin1String("JN") || (command == QLatin1String("CN") && !was_in_group(source)))
        return;
    if (command == QLatin1String("JU")) {
        // Its role line of the master's role says whom it follows; what it says of others names nobody's part.
        const QStringList parts = datagram.mid(3).split(QLatin1Char(':'));
        if (parts.size() >= 4 && read_net_integer(parts[0]) == NET_MASTER &&
            (g_net_heal.votes.contains(source) || g_net_heal.votes.size() < KEPT_VOTES))
            g_net_heal.votes[source] = {parts[1], now};
        return;
    }
    if (c.left || c.game_ms == 0 || now - c.game_ms > NET_PAUSE_LIMITS * net_silence_limit_ms())
        c.first_game_ms = now;
    c.left = false;
    c.game_ms = now;
}

void forget_outside_computers() { g_net_heal = net_heal_state{}; }

bool heal_tick(int64_t now, int64_t limit) {
    forget_what_is_over(now, limit);
    remember_group(now);
    if (own_net_user() < 0 || learning_the_master())
        return false;
    const QStringList outside = heard_outside(now, limit);
    say_whom_this_computer_follows(outside, now, limit);
    // A computer in the wizard holds nobody and joins nobody on its own: its player joins.
    if (!g_net_date_sent)
        return false;
    // Counted on meanwhile, but every heal keeps the spacing: a computer that joined again learns its table first.
    const verdict larger = part_to_join(now, limit);
    const bool left_out = left_out_of_masters_table(now, limit);
    if (!spaced(now, limit))
        return false;
    if (left_out) {
        join_again_after_a_break(now, master_address(),
                                 QStringLiteral("%1, its master, names a table without this computer, joining again")
                                     .arg(master_address()));
        return true;
    }
    if (!larger.master.isEmpty()) {
        join_again_after_a_break(now, larger.master, larger.reason);
        return true;
    }
    take_back(outside, now, limit);
    return false;
}
