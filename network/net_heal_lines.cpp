// What the group's lines teach the heal: whom each computer follows by its own word, its master's table, leaves,
// joins and the order the group took its computers in.
#include "network/net_heal.h"

#include "core/globals.h"
#include "network/net_group.h"
#include "network/net_lines.h"
#include "network/net_messages.h"
#include "network/net_watch.h"

#include <algorithm>
#include <utility>

namespace {

// Votes kept at most: the table's and the group's outside it.
constexpr qsizetype KEPT_VOTES = GROUP_ADDRESSES + NET_MEMBER_LIMIT;

void forget_recent_company(const QString& address, int64_t since) {
    const auto it = g_net_heal.group.find(address);
    if (it == g_net_heal.group.end())
        return;
    for (auto other = g_net_heal.group.begin(); other != g_net_heal.group.end(); ++other)
        if (other.key() != address && other->first_ms > since && it->first_ms <= since) {
            it->with.remove(other.key());
            other->with.remove(address);
        }
}

bool fresh_in_order(const QString& address, int64_t now) {
    const auto f = g_net_heal.fresh_in_order.constFind(address);
    return f != g_net_heal.fresh_in_order.cend() && now - f.value() <= net_silence_limit_ms();
}

bool held_in_order(const QString& address) {
    return g_net_heal.taken_in.contains(address) && !g_net_heal.fresh_in_order.contains(address);
}

void move_in_order(const QString& address, const QString& beside, qsizetype after) {
    QStringList& order = g_net_heal.taken_in;
    g_net_heal.fresh_in_order.remove(address);
    order.removeAll(address);
    order.insert(order.indexOf(beside) + after, address);
}

// A role line of this computer's master naming the address: kept with the others of its sending, the sending before
// it read first where this line begins another.
void keep_masters_line(const QString& address, int64_t now) {
    note_masters_sending_over(now);
    g_net_heal.masters_line = {address, now};
    if (g_net_heal.masters_sending.size() < 2 * NET_MEMBER_LIMIT)
        g_net_heal.masters_sending << address;
}

// An address this computer hears outside its table: one of its group. One merely named in another's table is not
// heard: a table lends no standing to the addresses it names. A flood of others never takes a place.
bool may_hear_outside(const QString& source) {
    return was_in_group(source) && g_net_heal.outside.size() < OUTSIDE_COMPUTERS;
}

} // namespace

bool was_in_group(const QString& address) { return g_net_heal.group.contains(address); }

bool knows_group() {
    return g_net_heal.group.size() > 1 || (g_net_heal.group.size() == 1 && !g_net_heal.group.contains(g_net_own_address));
}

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

void note_join_heard(const QString& address) {
    if (!g_net_heal.taken_in.contains(address) && g_net_heal.order_learned &&
        (g_net_heal.fresh_in_order.contains(address) || g_net_heal.fresh_in_order.size() < NET_MEMBER_LIMIT))
        g_net_heal.fresh_in_order[address] = net_clock_ms();
    note_taken_in({address});
}

void note_masters_sending_over(int64_t now) {
    if (g_net_heal.masters_sending.isEmpty() || now - g_net_heal.masters_line.since <= NET_ONE_SENDING_MS)
        return;
    // Its whole table: the master and this computer among them.
    const QStringList table = table_in_sendings(std::exchange(g_net_heal.masters_sending, {}));
    if (!table.contains(master_address()) || !table.contains(g_net_own_address))
        return;
    // Where it answers a join this computer heard of a computer its order did not hold, the computer the order held
    // that the table lists just before it places it after that one; one listed before every computer the order held
    // (back from a break, taken in by the group before this computer) comes before the first of them. Only such a
    // newcomer moves, and only once: no table moves a computer the order held. Other sendings (a line taken back, a
    // role line) say nothing of the order.
    QString held_before;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QString& a = table.at(i);
        if (held_in_order(a)) {
            held_before = a;
            continue;
        }
        if (!fresh_in_order(a, now))
            continue;
        if (!held_before.isEmpty()) {
            move_in_order(a, held_before, 1);
            held_before = a;
            continue;
        }
        for (qsizetype j = i + 1; j < table.size(); ++j)
            if (held_in_order(table.at(j))) {
                move_in_order(a, table.at(j), 0);
                break;
            }
    }
}

void note_learning_over(const QStringList& masters_table, const QString& master, bool own_claim_stood) {
    g_net_heal.joining.clear();
    g_net_heal.learned_from = master == g_net_own_address ? QString() : master;
    g_net_heal.claim_unconfirmed = own_claim_stood && !g_net_heal.learned_from.isEmpty();
    if (std::exchange(g_net_heal.order_learned, true)) {
        // A later learning adds the computers the order never held, each after the one the master's table lists
        // before it (first where none): a computer of the group from before this one's join that it first meets
        // after a break comes before it. None the order holds moves.
        QString before;
        for (const QString& a : masters_table) {
            if (!a.isEmpty() && !g_net_heal.taken_in.contains(a)) {
                note_taken_in({a});
                g_net_heal.taken_in.removeAll(a);
                g_net_heal.taken_in.insert(before.isEmpty() ? 0 : g_net_heal.taken_in.indexOf(before) + 1, a);
            }
            before = a;
        }
        return;
    }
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
    g_net_heal.outside_votes.clear();
    g_net_heal.master_lines.clear();
    g_net_heal.own_master_table = master_table{};
    g_net_heal.outvoted_by = {};
    g_net_heal.going_to = {};
    g_net_heal.orphans_master = {};
}

void note_member_role_line(const QString& source, int16_t role, const QString& address) {
    if (source == g_net_own_address || find_net_user(source) < 0 || g_net_own_address.isEmpty())
        return;
    const int64_t now = net_clock_ms();
    // Whom it follows, by its own word.
    if (role == NET_MASTER && (g_net_heal.votes.contains(source) || g_net_heal.votes.size() < KEPT_VOTES)) {
        named_master& vote = g_net_heal.votes[source];
        if (address == g_net_own_address)
            g_net_heal.claim_unconfirmed = false;
        if (vote.master == master_address() && address != vote.master)
            forget_recent_company(source, now - HEAL_SPACING_LIMITS * net_silence_limit_ms());
        vote = {address, now};
    }
    if (source != master_address())
        return;
    keep_masters_line(address, now);
    master_table& t = g_net_heal.own_master_table;
    if (address == g_net_own_address || t.master != source) {
        t = master_table{};
        t.master = source;
    }
    if (address == g_net_own_address) {
        t.self_ms = now;
        return;
    }
    // Its own claim alone, as it says now and then whom it follows, is no table; nor is one in the sending that named
    // this computer before it (a table lists its computers in the order the group took them in).
    if (role == NET_MASTER && address == source) {
        if (t.self_ms == 0 || now - t.self_ms > NET_ONE_SENDING_MS)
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
        g_net_heal.outside_votes.remove(source);
        if (it != g_net_heal.outside.end()) {
            it->left = true;
            it->heard_ms = now;
        }
        return;
    }
    const QStringList role_line = command == QLatin1String("JU") ? datagram.mid(3).split(QLatin1Char(':')) : QStringList();
    const bool claims_lead = role_line.size() >= 4 && read_net_integer(role_line[0]) == NET_MASTER;
    // One outside the table that follows this computer's master is missing from a table, the master's or this one's
    // (an answer lost on the way): the tables are asked for.
    if (names_table_master(datagram))
        g_net_heal.unlisted_ms = now;
    if (it == g_net_heal.outside.end()) {
        if (!was_in_group(source)) {
            // A computer of the game this computer never played beside says whom it follows. A flood of others never
            // takes a place.
            if (claims_lead &&
                (g_net_heal.outside_votes.contains(source) || g_net_heal.outside_votes.size() < OUTSIDE_COMPUTERS))
                g_net_heal.outside_votes[source] = {role_line[1], now};
        }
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
        if (claims_lead && (g_net_heal.votes.contains(source) || g_net_heal.votes.size() < KEPT_VOTES))
            g_net_heal.votes[source] = {role_line[1], now};
        return;
    }
    if (c.left || c.game_ms == 0 || now - c.game_ms > NET_PAUSE_LIMITS * net_silence_limit_ms())
        c.first_game_ms = now;
    c.left = false;
    c.game_ms = now;
}

void forget_outside_computers() { g_net_heal = net_heal_state{}; }
