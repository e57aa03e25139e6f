// The group's heartbeat, the silent-member limit and the answers' rate.
#include "network/net_watch.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "network/mcast_control.h"
#include "network/net_dispatch.h"
#include "network/net_group.h"
#include "network/net_heal.h"
#include "network/net_messages.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <utility>

namespace {

QTimer& watch_timer() {
    // Never destroyed: a timer must not outlive the application object at exit.
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(NET_HEARTBEAT_MS);
        QObject::connect(t, &QTimer::timeout, [] { network_watch_tick(); });
        return t;
    }();
    return *timer;
}

} // namespace

int64_t net_clock_ms() {
    if (net_messages_tests().now_ms)
        return net_messages_tests().now_ms();
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed() + 1;
}

int64_t net_silence_limit_ms() {
    if (net_messages_tests().silence_limit_ms)
        if (const int64_t ms = net_messages_tests().silence_limit_ms(); ms > 0)
            return ms;
    return int64_t(network_setting(NET_SILENCE_KEY, NET_SILENCE_SECONDS, 1, 3600)) * 1000;
}

namespace {

// When each member's game was last heard (any line but the heartbeat); kept by this computer alone.
QHash<QString, int64_t> g_game_heard;

} // namespace

void note_heard(const QString& address, bool game_line) {
    const int32_t u = find_net_user(address);
    if (u < 0)
        return;
    const int64_t now = net_clock_ms();
    NetUserRecord& r = g_net_users.at(std::size_t(u));
    // A heartbeat says nothing of a game, no more than a join: anyone can send both from many addresses.
    if (game_line)
        g_net_user_notes.at(std::size_t(u)).heard_since_join = true;
    int64_t& played = g_game_heard[address];
    // A member that joined again counts its pause from its join.
    if (game_line || played < g_net_user_notes.at(std::size_t(u)).joined_at)
        played = now;
    if (game_line || now - played <= net_silence_limit_ms() * NET_PAUSE_LIMITS)
        r.heard_at = now;
}

int32_t members_heard() {
    int32_t n = 0;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        n += net_user_present(u) && g_net_user_notes.at(std::size_t(i)).heard_since_join &&
             u.net_address != g_net_own_address;
    }
    return n;
}

bool may_answer(const QString& address, net_answer kind) {
    const int32_t u = find_net_user(address);
    if (u < 0)
        return false;
    int64_t& last = g_net_users.at(std::size_t(u)).answered_at.at(std::size_t(kind));
    const int64_t now = net_clock_ms();
    if (last != 0 && now - last < 1000)
        return false;
    last = now;
    return true;
}

namespace {

// True when this computer's watch last ticked longer ago than the silence limit (its own entry notes when):
// it stood still (a stopped process, a slow disk, a suspended machine), and the others have dropped it, or will.
bool stood_past_the_limit(int64_t now, int64_t limit) {
    const int32_t own = own_net_user();
    if (own < 0)
        return false;
    const int64_t last = g_net_user_notes.at(std::size_t(own)).watched_at;
    return last != 0 && now - last > limit;
}

void note_watch_tick(int64_t now) {
    if (const int32_t own = own_net_user(); own >= 0)
        g_net_user_notes.at(std::size_t(own)).watched_at = now;
}

// True when this computer's game has said nothing but heartbeats for longer than the others keep a member by
// them (its clock stood in a screen or a box): they have dropped it, and would refuse its lines for good.
bool game_stood_past_the_pause(int64_t now, int64_t limit) {
    const int32_t own = own_net_user();
    if (own < 0)
        return false;
    const net_user_notes& notes = g_net_user_notes.at(std::size_t(own));
    const int64_t said = std::max(notes.game_line_sent_at, notes.joined_at);
    return said != 0 && now - said > (NET_PAUSE_LIMITS + 2) * limit;
}

// True when this computer joins again for its game's pause. One whose game never said its date since the player's
// join (the player sits in the wizard) does so once, not at every pause with a box each time: then it sits out of
// the others' tables until its game says its date, and joins again at once, so they take its game's lines.
bool joins_again_for_the_pause(int64_t now, int64_t limit) {
    if (g_net_idle_rejoin.owed && g_net_date_sent)
        return true;
    if (!game_stood_past_the_pause(now, limit))
        return false;
    if (g_net_date_sent)
        return true;
    if (!g_net_idle_rejoin.done) {
        g_net_idle_rejoin.done = true;
        return true;
    }
    g_net_idle_rejoin.owed = true;
    return false;
}

// A computer whose game stands (a box, a screen, its clock stopped) says its date again at every third of the
// pause limit, so that a lost line does no harm: the others keep it and wait for it at their day gates, where
// they would drop it at the limit and play on alone until its next date. At once when its entry is new (it joined
// again) or another computer came into its table, whatever other lines it sent since (its companies, asked for by
// a heal): the others wait for it from its date on. Only while a game is on: a computer in the wizard holds no one.
void repeat_standing_date(int64_t now, int64_t limit) {
    const int32_t own = own_net_user();
    if (own < 0 || !g_net_date_sent)
        return;
    const net_user_notes& notes = g_net_user_notes.at(std::size_t(own));
    if (notes.date_sent_at != 0 && now - notes.game_line_sent_at <= NET_PAUSE_LIMITS * limit / 3)
        return;
    QString date = day_gate_line();
    send_netmsg(date);
}

} // namespace

net_idle_rejoin g_net_idle_rejoin;

void owe_own_date() {
    if (const int32_t own = own_net_user(); own >= 0)
        g_net_user_notes.at(std::size_t(own)).date_sent_at = 0;
}

void rejoin_network_game(const QString& reason, const QString& message_key) {
    const int32_t own = own_net_user();
    if (own < 0)
        return;
    // A computer left in the wizard was told when it first joined again: its game beginning needs no second box.
    const bool told_before = std::exchange(g_net_idle_rejoin.owed, false);
    const QString name = g_net_users.at(std::size_t(own)).net_name;
    call_hook(g_hooks.wizard.add_group_log, QLatin1Char('[') + g_net_own_address + QStringLiteral("] ") + reason);
    // The table anew, from the group's answers: a master that the others replaced meanwhile follows the one they
    // elected, whose lines bring the group's prices and market; one they kept is named master again.
    // It leaves first: the others may have dropped it or not yet (some wait a little longer than others), and
    // all of them take its leave alike, electing the same master where it was theirs.
    QString leave = QStringLiteral("LV ") + name;
    send_netmsg(leave);
    g_net_provisional_master = g_net_role == NET_MASTER;
    g_net_user_count = 0;
    clear_remote_ships();
    g_net_own_address.clear();
    forget_claims();
    start_learning(net_clock_ms());
    if (g_net_date_sent)
        g_net_joined_again_ms = net_clock_ms();
    QString join = QStringLiteral("JN ") + name + QLatin1Char(';') + NETWORK_VERSION;
    g_net_learning.own_join = join;
    g_net_learning.own_join_sent_ms = net_clock_ms();
    send_netmsg(join);
    // Handled after the join by every computer, as this computer's join comes first: each answers with its table.
    ask_for_tables();
    // Every computer's companies listed on every other at once: the others dropped this computer's with it, and a
    // game standing in a box sends none until its next day.
    if (g_net_date_sent)
        ask_for_companies();
    fill_joined_list();
    call_hook(g_hooks.main.refresh_player_list);
    // Told after the lines and outside the watch's tick: in a narrow window the log's entry is a box, which waits
    // for any box already up; the watch would stand with it, its heartbeat silent and its join unsent.
    if (!message_key.isEmpty() && !told_before)
        QTimer::singleShot(0, [message_key] { call_hook(g_hooks.kit.add_message, get_text(message_key), -1); });
}

bool join_again_if_stood_still() {
    const int64_t now = net_clock_ms();
    if (g_net_role == NET_NONE || !stood_past_the_limit(now, net_silence_limit_ms()))
        return false;
    // Noted first: the lines of the join again ask too.
    note_watch_tick(now);
    // What waited in the receive queue meanwhile is the others' word of a time this computer's table knows nothing
    // of: it is dropped, and the queue, full maybe, takes the join and the answers to it.
    discard_waiting_lines();
    rejoin_network_game(QStringLiteral("stood still past the silence limit, joining again"), QStringLiteral("net_rejoin"));
    return true;
}

void network_watch_tick() {
    if (g_net_role == NET_NONE || join_again_if_stood_still())
        return;
    const int64_t now = net_clock_ms();
    const int64_t limit = net_silence_limit_ms();
    // Only the watch's ticks count: a line read or sent between them is no tick.
    note_watch_tick(now);
    if (joins_again_for_the_pause(now, limit)) {
        rejoin_network_game(QStringLiteral("stood still past the silence limit, joining again"),
                            QStringLiteral("net_rejoin"));
        return;
    }
    // Its own join lost (a receive queue that overflowed while it stood still): with no address of its own it
    // would send no heartbeat and could never join again, so the join goes out again.
    if (g_net_own_address.isEmpty() && !g_net_learning.own_join.isEmpty() &&
        now - g_net_learning.own_join_sent_ms > limit) {
        g_net_learning.own_join_sent_ms = now;
        call_hook(g_hooks.wizard.add_group_log, QStringLiteral("its own join did not come back, joining again"));
        QString join = g_net_learning.own_join;
        send_netmsg(join);
    }
    // The heartbeat goes out while its own join is still on its way back: the others have its join, and would drop
    // it for silence meanwhile, as a join again says nothing of a game.
    QString alive = QStringLiteral("CN");
    send_netmsg(alive);
    repeat_standing_date(now, limit);
    if (g_net_learning.active && now - g_net_learning.since_ms > limit) {
        end_learning();
        update_own_role();
        fill_joined_list();
    }
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (net_user_present(u) && u.net_address != g_net_own_address &&
            now - u.heard_at > limit) {
            const QString address = u.net_address;
            member_gone(address, QLatin1Char('[') + address + QStringLiteral("] silent, dropped"));
            note_dropped(i);
        }
    }
    if (!g_net_learning.active && !has_master() && !g_net_own_address.isEmpty() &&
        find_net_user(g_net_own_address) >= 0) {
        elect_master();
        fill_joined_list();
    }
    heal_tick(now, limit);
}

void run_network_watch(bool on) {
    g_net_idle_rejoin = {};
    if (on)
        watch_timer().start();
    else
        watch_timer().stop();
}
