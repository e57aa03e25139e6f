// The network group's messages: sending, the day gate, the daily reports and the shared ship market.
#include "network/net_messages.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/mcast_control.h"
#include "network/net_group.h"
#include "network/net_lines.h"
#include "network/net_watch.h"
#include "platform/event_loop.h"
#include "simulation/net_worth.h"

#include <QStringList>

#include <utility>

namespace {

const QChar SEPARATOR = QLatin1Char(';');

// The date as a key that orders dates; 0 or less for a member that has sent none.
int64_t date_key(int64_t year, int64_t month, int64_t day) { return (year * 12 + month) * 31 + day; }

} // namespace

int32_t slowest_member() {
    int32_t slowest = -1;
    int64_t best = 0;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (u.role != NET_MASTER && u.role != NET_SLAVE)
            continue;
        const int64_t key = date_key(u.tm_year, u.tm_month, u.tm_day);
        if (key > 0 && (slowest < 0 || key < best)) {
            slowest = i;
            best = key;
        }
    }
    return slowest;
}

namespace {

// Joined again after playing, this computer knows none of the others' dates: it would run its days alone, far
// past the group it must then wait for. It holds while it learns the group, and then until every other member
// there has announced a date, two silence limits after the join at most (one that never does holds nobody).
bool dates_unknown_since_joining_again() {
    if (g_net_joined_again_ms == 0 || net_clock_ms() - g_net_joined_again_ms > 2 * net_silence_limit_ms())
        return false;
    if (g_net_learning.active)
        return true;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (net_user_present(u) && u.net_address != g_net_own_address && date_key(u.tm_year, u.tm_month, u.tm_day) <= 0)
            return true;
    }
    return false;
}

bool must_wait() {
    if (dates_unknown_since_joining_again())
        return true;
    const int32_t s = slowest_member();
    if (s < 0)
        return false;
    const NetUserRecord& u = g_net_users.at(std::size_t(s));
    if (u.net_address == g_net_own_address)
        return false;
    const QDate today = startedate.date();
    return date_key(u.tm_year, u.tm_month, u.tm_day) < date_key(today.year(), today.month(), today.day());
}

void send_player_summary(int32_t company) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    net_worth_parts worth;
    try {
        get_net_worth(company, worth);
    } catch (...) {
    }
    QString line = QStringLiteral("UD ") + c.namereeder + SEPARATOR +
                   (c.pleite == 1 ? QStringLiteral("-") : c.companyname) + SEPARATOR + net_signed(c.barvermoegen) +
                   SEPARATOR + net_signed(c.statusreeder) + SEPARATOR + net_signed(worth.net_worth) + SEPARATOR +
                   net_signed(ships_in_service(company)) + SEPARATOR + net_signed(c.hometown);
    send_netmsg(line);
}

// The others keep this computer by its heartbeat only while its other lines are recent (network/net_watch.h):
// its own entry notes when it sent the last of them.
void note_own_game_line(const QString& text) {
    if (text.startsWith(QLatin1String("TM")))
        g_net_date_sent = true;
    // Whom it follows, said now and then, or a request for the group's tables, is no more a sign of a game than its
    // heartbeat.
    if (text.startsWith(QLatin1String("CN")) || text.startsWith(QLatin1String("JN")) || text.startsWith(QLatin1String("UU")) ||
        g_net_own_address.isEmpty() || names_master_followed(g_net_own_address, text))
        return;
    if (const int32_t own = find_net_user(g_net_own_address); own >= 0) {
        net_user_notes& notes = g_net_user_notes.at(std::size_t(own));
        notes.game_line_sent_at = net_clock_ms();
        if (text.startsWith(QLatin1String("TM")))
            notes.date_sent_at = notes.game_line_sent_at;
    }
}

} // namespace

bool g_net_date_sent = false;
int64_t g_net_joined_again_ms = 0;

net_messages_test_bodies& net_messages_tests() {
    static net_messages_test_bodies bodies;
    return bodies;
}

QString day_gate_line() {
    const QDate today = startedate.date();
    return QStringLiteral("TM ") + net_signed(today.year()) + SEPARATOR + net_signed(today.month()) + SEPARATOR +
           net_signed(today.day());
}

int16_t net_day_gate() {
    if (net_messages_tests().net_day_gate)
        return net_messages_tests().net_day_gate();
    QString tm = day_gate_line();
    send_netmsg(tm);
    const bool wait = must_wait();
    // Once the others' dates are known, or the hold ran out, a member joining later holds nobody.
    if (!dates_unknown_since_joining_again())
        g_net_joined_again_ms = 0;
    // Lines that arrive now are stored for the next evaluation.
    do_events(3);
    // A leave during the yields ends the network game: nothing to wait for any more.
    if (wait && g_net_role != NET_NONE) {
        call_hook(g_hooks.main.show_network_wait, true);
        do_events(2);
        return 1;
    }
    call_hook(g_hooks.main.show_network_wait, false);
    return 0;
}

namespace {

// The lines held back while a held_group_lines lives; null otherwise.
QStringList* g_held_lines = nullptr;

} // namespace

held_group_lines::held_group_lines() {
    Q_ASSERT(!g_held_lines);
    g_held_lines = new QStringList;
}

held_group_lines::~held_group_lines() {
    delete g_held_lines;
    g_held_lines = nullptr;
}

void held_group_lines::release() {
    const QStringList lines = *g_held_lines;
    g_held_lines->clear();
    QStringList* held = std::exchange(g_held_lines, nullptr);
    for (QString line : lines)
        send_netmsg(line);
    g_held_lines = held;
}

void send_netmsg(QString& text) {
    if (g_held_lines) {
        *g_held_lines << text;
        return;
    }
    join_again_if_stood_still();
    note_own_game_line(text);
    if (net_messages_tests().send_netmsg) {
        net_messages_tests().send_netmsg(text);
        return;
    }
    if (g_net_role != NET_MASTER && g_net_role != NET_SLAVE)
        return;
    try {
        MCast1().DataToSend(text);
    } catch (...) {
    }
}

void discard_waiting_lines() {
    if (net_messages_tests().discard_waiting_lines) {
        net_messages_tests().discard_waiting_lines();
        return;
    }
    MCast1().DiscardPending();
}

void send_netmsg_master(QString& text) {
    if (g_held_lines) {
        if (g_net_role == NET_MASTER)
            *g_held_lines << text;
        return;
    }
    if (net_messages_tests().send_netmsg_master) {
        net_messages_tests().send_netmsg_master(text);
        return;
    }
    if (g_net_role == NET_MASTER)
        send_netmsg(text);
}

void send_market_value(int32_t ship_type, int32_t count) {
    QString line = QStringLiteral("SI 1;") + net_trimmed(ship_type) + SEPARATOR + net_trimmed(count);
    send_netmsg(line);
}

void set_market_count(int32_t ship_type, int32_t count) {
    if (ship_type < 0 || ship_type >= ship_info_cnt || ship_type >= int32_t(g_shiptypes.size()))
        return;
    g_shiptypes[std::size_t(ship_type)].maxshipavailable = count;
}

void send_player_summaries() {
    if (g_net_role == NET_NONE)
        return;
    for (int32_t c = 0; c < noplayers && c < COMPANY_SLOTS; ++c)
        send_player_summary(c);
}

QString ship_position_line(int32_t ship) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    const QString& owner = g_companies.at(std::size_t(s.ownerindex)).namereeder;
    return QStringLiteral("SH ") + net_signed(s.posx) + SEPARATOR + net_signed(s.posy) + SEPARATOR +
           net_signed(s.phiship) + SEPARATOR + net_signed(s.auf_see == 1 ? s.fahrtschub : 0.0) + SEPARATOR +
           net_signed(int16_t(s.s_info_idx)) + SEPARATOR + s.name1 + SEPARATOR + owner;
}

void send_ship_position(int32_t ship) {
    QString line;
    try {
        line = ship_position_line(ship);
    } catch (...) {
        return;
    }
    send_netmsg(line);
}

void send_ship_positions() {
    if (g_net_role != NET_MASTER && g_net_role != NET_SLAVE)
        return;
    // Never a reference into g_ships across the yield: a received line may run code that grows it.
    for (int32_t s = 0; s < ship_cnt; ++s) {
        if (s < int32_t(g_ships.size()) && g_ships[std::size_t(s)].valid == SHIP_IN_SERVICE)
            send_ship_position(s);
        do_events();
    }
}

void send_market_values() {
    const int32_t types = std::min<int32_t>(ship_info_cnt, int32_t(g_shiptypes.size()));
    QString line = QStringLiteral("SI ") + net_trimmed(types);
    for (int32_t t = 0; t < types; ++t)
        line += SEPARATOR + net_trimmed(t) + SEPARATOR + net_trimmed(g_shiptypes[std::size_t(t)].maxshipavailable);
    send_netmsg(line);
}
