// A split group made whole again: the watch's tick that hears the parts and moves this computer to the one that stays.
#include "network/net_heal.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/net_group.h"
#include "network/net_messages.h"
#include "network/net_parts.h"
#include "network/net_watch.h"

#include <algorithm>
#include <utility>

net_heal_state g_net_heal;

namespace {

// How long the master a computer's own master names must stay the same before this computer follows it there.
constexpr int64_t FOLLOW_HOLD_MS = 2 * NET_HEARTBEAT_MS;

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

// The heals' spacing: the last heal lies HEAL_SPACING_LIMITS silence limits back at least.
bool spaced(int64_t now, int64_t limit) {
    return g_net_heal.healed_ms == 0 || now - g_net_heal.healed_ms >= HEAL_SPACING_LIMITS * limit;
}

// The part gives way once: this computer follows the master it joins again for, whoever else claims meanwhile. The
// player is told of the break once, however often the computer moves while its group comes together again.
void join_again_after_a_break(int64_t now, const QString& master, const QString& reason) {
    g_net_heal.healed_ms = now;
    g_net_heal.joining = master;
    rejoin_network_game(QStringLiteral("out of the group after a break of the network: ") + reason,
                        std::exchange(g_net_heal.box_due, false) ? QStringLiteral("net_heal") : QString());
}

// A word held: `what` once it has stood the same for `hold_ms` on end, none before; none forgets the hold.
QString hold(held_word& held, const QString& what, int64_t now, int64_t hold_ms) {
    if (what.isEmpty()) {
        held = {};
        return {};
    }
    if (held.what != what)
        held = {what, now};
    return now - held.since >= hold_ms ? what : QString();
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
    for (auto it = g_net_heal.outside_votes.begin(); it != g_net_heal.outside_votes.end();)
        if (now - it->ms > limit || find_net_user(it.key()) >= 0 || was_in_group(it.key()))
            it = g_net_heal.outside_votes.erase(it);
        else
            ++it;
    for (auto it = g_net_heal.fresh_in_order.begin(); it != g_net_heal.fresh_in_order.end();)
        if (now - it.value() > limit)
            it = g_net_heal.fresh_in_order.erase(it);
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

// True when the computer's own latest word, within the silence limit, names another master than this computer's:
// it plays in another part, whatever table it stands in here.
bool follows_another_master(const QString& address) {
    const auto vote = g_net_heal.votes.constFind(address);
    return vote != g_net_heal.votes.cend() && !vote->master.isEmpty() && vote->master != master_address();
}

// A stay in this computer's table noted now: a new one after a gap of two heartbeats.
void note_stay(group_computer& g, int64_t now) {
    if (g.stays.isEmpty() || now - g.until_ms() > 2 * NET_HEARTBEAT_MS)
        g.stays.append({now, now});
    if (g.stays.size() > KEPT_STAYS)
        g.stays.removeFirst();
    g.stays.last().second = now;
    if (g.first_ms == 0)
        g.first_ms = now;
    g.in_table = true;
}

// Step 2, remember the group: this computer and every member heard playing in the table, and once this computer
// learned its master, the master its table names (a master whose game stands says nothing but its heartbeat), with
// its stay in the table and the others heard beside it in one part. A member heard only joining is none of them,
// whatever a table says: anyone can send joins from many addresses, and a master's table names every one it took in.
// Two computers are beside each other only while each, by its own word, follows this computer's master: one whose
// lines come into the table after a break while it names another master played in another part, whatever a table
// that kept it there says.
void remember_group(int64_t now) {
    const bool learned = !learning_the_master();
    for (group_computer& g : g_net_heal.group)
        g.in_table = false;
    QStringList beside;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        const bool own = u.net_address == g_net_own_address;
        if (!net_user_present(u) ||
            !(own || notes.heard_since_join || (learned && notes.named_in_table && u.role == NET_MASTER)))
            continue;
        if (notes.heard_since_join && !own)
            g_net_heal.left.remove(u.net_address);
        if (!g_net_heal.group.contains(u.net_address) && g_net_heal.group.size() >= GROUP_ADDRESSES) {
            // The one not in the table for longest gives way; never this computer.
            auto oldest = g_net_heal.group.end();
            for (auto it = g_net_heal.group.begin(); it != g_net_heal.group.end(); ++it)
                if (it.key() != g_net_own_address && (oldest == g_net_heal.group.end() || it->until_ms() < oldest->until_ms()))
                    oldest = it;
            if (oldest != g_net_heal.group.end())
                g_net_heal.group.erase(oldest);
        }
        note_stay(g_net_heal.group[u.net_address], now);
        // A member silent in the table since a break began is beside nobody taken in meanwhile.
        if (own || (now - u.heard_at <= 2 * NET_HEARTBEAT_MS && !follows_another_master(u.net_address)))
            beside << u.net_address;
    }
    for (const QString& a : std::as_const(beside)) {
        QSet<QString>& with = g_net_heal.group[a].with;
        for (const QString& b : std::as_const(beside))
            if (b != a && (with.contains(b) || with.size() < GROUP_ADDRESSES))
                with.insert(b);
    }
}

// Step 3, hear the outside: the computers of the group heard playing outside the table.
QStringList heard_outside(int64_t now, int64_t limit) {
    QStringList outside;
    for (auto it = g_net_heal.outside.cbegin(); it != g_net_heal.outside.cend(); ++it)
        if (playing(*it, now, limit))
            outside << it.key();
    return outside;
}

// The log says once of each that it plays outside the group.
void tell_heard_outside(const QStringList& outside) {
    for (const QString& a : outside)
        if (auto it = g_net_heal.outside.find(a); it != g_net_heal.outside.end() && !std::exchange(it->told, true))
            log_group(a, QStringLiteral("plays the game outside the group"));
}

// This computer's master's table names others and not this computer: lines naming others, after its claim, for a
// heartbeat with none naming this computer.
bool masters_table_without_this_computer(int64_t now) {
    const master_table& t = g_net_heal.own_master_table;
    return t.master == master_address() && t.first_ms != 0 && now - t.first_ms >= NET_HEARTBEAT_MS;
}

// Something amiss: computers of the group playing outside the table, a member playing the master's part or naming
// another master, this computer's master naming a table without it within the silence limit.
bool something_amiss(const QStringList& outside, int64_t now, int64_t limit) {
    const QString own_master = master_address();
    const master_table& t = g_net_heal.own_master_table;
    bool amiss = !outside.isEmpty() || !g_net_heal.master_lines.isEmpty() ||
                 (t.master == own_master && t.first_ms != 0 && now - t.last_ms <= limit);
    const QHash<QString, QString> votes = votes_heard(now, limit);
    for (const QString& m : votes)
        amiss = amiss || m != own_master;
    return amiss;
}

// A calm group for a silence limit on end: the break box is due again at the next break. Computers of the game this
// computer never played beside naming another master are no calm: it may be a newcomer whose part meets the rest.
void note_calm(bool amiss, int64_t now, int64_t limit) {
    const QString own_master = master_address();
    const bool others_heard = std::any_of(g_net_heal.outside_votes.cbegin(), g_net_heal.outside_votes.cend(),
                                          [&own_master](const named_master& v) { return v.master != own_master; });
    if (amiss || others_heard) {
        g_net_heal.calm_since_ms = 0;
        return;
    }
    if (g_net_heal.calm_since_ms == 0)
        g_net_heal.calm_since_ms = now;
    if (now - g_net_heal.calm_since_ms >= limit)
        g_net_heal.box_due = true;
}

// Step 4, say whom this computer follows: its own role line of the master goes out every third of the silence
// limit, and every two heartbeats while something is amiss (computers of the group playing outside the table, a
// member playing the master's part or naming another master, this computer's master naming a table without it
// within the silence limit); then a master asks its computers for theirs (UU), and tells those outside its table its
// own, as its whole table. A computer outside the table saying it follows this computer's master is told the table
// by the master, or makes a member ask for it, once a silence limit at most: its join was lost on the way here, and
// the table tells it so.
void say_whom_this_computer_follows(const QStringList& outside, bool amiss, int64_t now, int64_t limit) {
    const QString own_master = master_address();
    const bool master = g_net_role == NET_MASTER && own_master == g_net_own_address;
    if (master && !outside.isEmpty() &&
        (g_net_heal.table_sent_ms == 0 || now - g_net_heal.table_sent_ms >= 2 * NET_HEARTBEAT_MS)) {
        send_group_table(send_netmsg_master);
        g_net_heal.table_sent_ms = now;
    }
    if (now - g_net_heal.unlisted_ms <= limit &&
        (g_net_heal.tables_asked_ms == 0 || now - g_net_heal.tables_asked_ms >= limit)) {
        g_net_heal.tables_asked_ms = now;
        if (master)
            send_group_table(send_netmsg_master);
        else
            ask_for_tables();
    }
    if (now - g_net_heal.vote_sent_ms < (amiss ? 2 * NET_HEARTBEAT_MS : limit / 3))
        return;
    g_net_heal.vote_sent_ms = now;
    if (master && amiss)
        ask_for_tables();
    if (const int32_t m = find_net_user(own_master); m >= 0) {
        QString line = net_user_line(m);
        send_netmsg(line);
    }
}

// Step 5, its join again: this computer's master told its table, and this computer is not in it: the master never
// heard its join (lost in a break, or heard by a member only). The join goes out again, once a silence limit at
// most; the master's answer names it, and the others take it in as well.
void send_join_again_when_left_out(int64_t now, int64_t limit) {
    if (!masters_table_without_this_computer(now) || g_net_learning.own_join.isEmpty() ||
        (g_net_heal.join_resent_ms != 0 && now - g_net_heal.join_resent_ms < limit))
        return;
    g_net_heal.join_resent_ms = now;
    log_group(master_address(), QStringLiteral("names a table without this computer, its join sent again"));
    QString join = g_net_learning.own_join;
    send_netmsg(join);
}

// This computer is the master of its table by its own claim alone, and every member of it naming a master names
// another one there, none this computer: its side of a break elected that one while its claim stood, be it a member
// that elected itself alone. The one they name; none otherwise.
QString master_its_table_names() {
    if (master_address() != g_net_own_address || !g_net_heal.claim_unconfirmed)
        return {};
    QString named;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const QString vote = g_net_heal.votes.value(u.net_address).master;
        if (!net_user_present(u) || u.net_address == g_net_own_address || vote.isEmpty())
            continue;
        if (vote == g_net_own_address || (!named.isEmpty() && vote != named))
            return {};
        named = vote;
    }
    return !named.isEmpty() && find_net_user(named) >= 0 ? named : QString();
}

// Where a master goes: the master to follow, and the log's words on why.
struct master_moved {
    QString master;
    QString reason;
};

// Another computer of the group says it follows this one.
bool followed(int64_t now, int64_t limit) {
    const QHash<QString, QString> votes = votes_heard(now, limit);
    for (auto it = votes.cbegin(); it != votes.cend(); ++it)
        if (it.key() != g_net_own_address && it.value() == g_net_own_address)
            return true;
    return false;
}

// Step 6, where its master goes: the master this computer follows names another master by its own word (its
// side of a break elected two, one after the other), or the computers of its table name one there while its own
// claim stood unconfirmed, or the master whose table this computer learned at its join names a master this
// computer never played beside (it came to the group during that part's break), itself included while this computer
// leads itself alone (one followed, or following a master of its part, stands in a part, which the verdict weighs).
// This computer goes there too, where that master is heard leading; none otherwise.
master_moved master_gone_to(int64_t now, int64_t limit) {
    const QString own_master = master_address();
    master_moved moved;
    if (const QString named = g_net_heal.votes.value(own_master).master;
        own_master != g_net_own_address && !named.isEmpty() && named != own_master && named != g_net_own_address)
        moved = {named, QStringLiteral("%1, the master it follows, names %2 master, joining again").arg(own_master, named)};
    if (const QString named = master_its_table_names(); moved.master.isEmpty() && !named.isEmpty())
        moved = {named, QStringLiteral("the computers of its table name %1 master, joining again").arg(named)};
    const QString learned_from = g_net_heal.learned_from;
    if (const QString named = learned_from.isEmpty() ? QString() : named_by(learned_from);
        moved.master.isEmpty() && !named.isEmpty() &&
        (named != learned_from || (own_master == g_net_own_address && !followed(now, limit))) &&
        named != own_master && named != g_net_own_address && !was_in_group(named))
        moved = {named, QStringLiteral("%1, the master it joined, names %2 master, whose part this computer never "
                                       "played beside, joining again")
                            .arg(learned_from, named)};
    return leads(moved.master) ? moved : master_moved{};
}

// The master this computer's master went to stands in this computer's table: it follows there, its table's roles as
// the two masters' own words give them, no join again and no box, as after an election.
void follow_in_the_table(const QString& master) {
    const QString before = master_address();
    for (int32_t i = 0; i < net_user_count(); ++i) {
        NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (net_user_present(u))
            u.role = u.net_address == master ? NET_MASTER : NET_SLAVE;
    }
    update_own_role();
    fill_joined_list();
    call_hook(g_hooks.main.refresh_player_list);
    log_group(master, QStringLiteral("named master by %1, this computer's master, followed").arg(before));
}

// Step 7, an orphan: this computer is its own master since the master whose table it learned at its join left with
// every computer it played beside that came before it, and no computer of its group plays outside its table, while
// computers of the game it never played beside are heard:
// it came to the group during a break, and the part it came to is gone. It joins the master most of those name, once
// one is named by more than any other and heard leading, as a newcomer: what it knew of its group and its order is
// that master's. None otherwise.
QString orphans_master_heard(const QStringList& outside) {
    const QString learned_from = g_net_heal.learned_from;
    if (master_address() != g_net_own_address || learned_from.isEmpty() || !g_net_heal.left.contains(learned_from) ||
        !outside.isEmpty())
        return {};
    for (auto it = g_net_heal.group.cbegin(); it != g_net_heal.group.cend(); ++it)
        if (it.key() != g_net_own_address && !g_net_heal.left.contains(it.key()) && find_net_user(it.key()) < 0)
            return {};
    // A computer it played beside that came before it and did not leave: its part is no orphan.
    const group_computer own = g_net_heal.group.value(g_net_own_address);
    for (const QString& a : own.with)
        if (!g_net_heal.left.contains(a) && g_net_heal.group.value(a).first_ms <= own.first_ms)
            return {};
    QString named;
    for (const named_master& v : std::as_const(g_net_heal.outside_votes)) {
        if (!named.isEmpty() && v.master != named)
            return {};
        named = v.master;
    }
    return leads(named) ? named : QString();
}

void join_again_as_a_newcomer(int64_t now, const QString& master) {
    g_net_heal.group.clear();
    g_net_heal.left.clear();
    g_net_heal.taken_in.clear();
    g_net_heal.order_learned = false;
    join_again_after_a_break(now, master,
                             QStringLiteral("the master it joined left, and %1 leads computers of the game outside its "
                                            "table, joining again")
                                 .arg(master));
}

// Step 8, left out: this computer's master's table names others and not this computer for a silence limit and two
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

// Step 9, the verdict (the parts weighed in net_parts.cpp): the log's words on it.
QString verdict_reason(const QList<heal_part>& parts, const QString& stays) {
    const auto size_of = [&parts](const QString& master) {
        for (const heal_part& p : parts)
            if (p.master == master)
                return p.size;
        return 0;
    };
    return QStringLiteral("%1 computer(s) of the group name %2 master, %3 name %4, this computer's, joining again")
        .arg(size_of(stays))
        .arg(stays)
        .arg(size_of(master_address()))
        .arg(master_address());
}

// Step 10, take back: computers this one dropped for silence that play on naming its own master lost their lines on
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

} // namespace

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

// The watch's tick for a split group, its steps in the order above. What is over is forgotten, the group and the
// outside heard, and this computer says whom it follows. Then, a game on, what may move it: its join sent again where
// its master's table leaves it out; where its master went, followed (in the table quietly, else joining again); an
// orphan joining as a newcomer; its master's table leaving it out for good; the verdict on the parts, held a silence
// limit; a dropped computer playing on taken back. Every join again keeps the heals' spacing.
bool heal_tick(int64_t now, int64_t limit) {
    note_masters_sending_over(now);
    forget_what_is_over(now, limit);
    remember_group(now);
    if (own_net_user() < 0 || learning_the_master())
        return false;
    const QStringList outside = heard_outside(now, limit);
    tell_heard_outside(outside);
    const bool amiss = something_amiss(outside, now, limit);
    note_calm(amiss, now, limit);
    say_whom_this_computer_follows(outside, amiss, now, limit);
    // A computer in the wizard holds nobody and joins nobody on its own: its player joins.
    if (!g_net_date_sent)
        return false;
    send_join_again_when_left_out(now, limit);
    // Counted on meanwhile, but every heal keeps the spacing: a computer that joined again learns its table first.
    // A master that is not the one of the part that stays may be about to give way itself: going there holds a
    // silence limit, as the verdict does, or this computer would soon give way again.
    const QList<heal_part> parts = weigh_parts(now, limit);
    const QString stays = part_that_stays(parts);
    const master_moved moved = master_gone_to(now, limit);
    const QString gone_to =
        hold(g_net_heal.going_to, moved.master, now, moved.master == stays ? FOLLOW_HOLD_MS : limit);
    if (!gone_to.isEmpty() && find_net_user(gone_to) >= 0) {
        follow_in_the_table(gone_to);
        return false;
    }
    const QString orphans_master = hold(g_net_heal.orphans_master, orphans_master_heard(outside), now, limit);
    const bool left_out = left_out_of_masters_table(now, limit);
    const QString outvoted_by =
        hold(g_net_heal.outvoted_by, moved.master.isEmpty() && stays != master_address() ? stays : QString(), now, limit);
    if (!spaced(now, limit))
        return false;
    if (!gone_to.isEmpty()) {
        join_again_after_a_break(now, gone_to, moved.reason);
        return true;
    }
    if (!orphans_master.isEmpty()) {
        join_again_as_a_newcomer(now, orphans_master);
        return true;
    }
    if (left_out) {
        // Its master refuses it: it learns its group anew and follows the master most of it names, which need not be
        // the one that left it out (a member lying it is master keeps a newcomer out of its table).
        join_again_after_a_break(now, QString(),
                                 QStringLiteral("%1, its master, names a table without this computer, joining again")
                                     .arg(master_address()));
        return true;
    }
    if (!outvoted_by.isEmpty()) {
        join_again_after_a_break(now, outvoted_by, verdict_reason(parts, outvoted_by));
        return true;
    }
    take_back(outside, now, limit);
    return false;
}
