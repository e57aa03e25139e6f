// The dispatcher of the network group's datagrams.
#include "network/net_dispatch.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/mcast_control.h"
#include "network/net_chat.h"
#include "network/net_group.h"
#include "network/net_lines.h"
#include "network/net_messages.h"
#include "stock/stock_lines.h"

#include <QHostAddress>

#include <cmath>
#include <initializer_list>

namespace {

void log_line(const QString& source, const QString& text) {
    call_hook(g_hooks.wizard.add_group_log, QLatin1Char('[') + source + QStringLiteral("] ") + text);
}

// A line that breaks the protocol's rules is dropped; the log says so.
void log_dropped(const QString& source, const QString& datagram) { log_line(source, datagram + QStringLiteral(" dropped")); }

bool all_finite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Names travel unquoted between separators; one holding a separator would shift the fields of later lines.
bool plain_name(const QString& name) { return !name.contains(QLatin1Char(';')) && !name.contains(QLatin1Char(':')); }

bool known_ship_type(int32_t type) { return type >= 0 && type < ship_info_cnt && type < int32_t(g_shiptypes.size()); }

bool dotted_ipv4(const QString& text) {
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && a.toString() == text;
}

bool is_master_address(const QString& address) {
    for (int32_t i = 0; i < std::clamp<int32_t>(g_net_user_count, 0, NET_USER_SLOTS); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (u.role == NET_MASTER && u.net_address == address)
            return true;
    }
    return false;
}

// Once a master is known, the market's lines come from members of the group only: an outsider cannot change
// what every member's broker sells.
bool from_member(const QString& source) { return !has_master() || find_net_user(source) >= 0; }

void send_user_lines(void (*send)(QString&)) {
    for (int32_t i = 0; i < std::clamp<int32_t>(g_net_user_count, 0, NET_USER_SLOTS); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (u.role == NET_MASTER || u.role == NET_SLAVE) {
            QString line = net_user_line(i);
            send(line);
        }
    }
}

void on_join(const QString& source, int16_t port, const QString& payload, bool own_interface) {
    // Only this computer's own JN, coming back from the group, may teach it its address.
    if (g_net_own_address.isEmpty() && own_interface)
        g_net_own_address = source;
    QString rest = payload;
    const QString name = cut_net_field(rest);
    const QString version = cut_net_field(rest).trimmed();
    if (version != NETWORK_VERSION) {
        log_line(source, name + QStringLiteral(" wrong rev!"));
        return;
    }
    if (!plain_name(name)) {
        log_dropped(source, QStringLiteral("JN ") + payload);
        return;
    }
    log_line(source, name + QStringLiteral(" joining"));
    add_net_user(source, port, name);
    if (g_net_role == NET_MASTER && g_net_user_count > 1)
        send_user_lines(send_netmsg_master);
    fill_joined_list();
}

void on_elect(const QString& source) {
    if (source == g_net_own_address)
        return;
    elect_master();
    send_user_lines(send_netmsg);
}

// Who may change a role: once this computer knows other members, JU lines come from members only, and only a
// master's may change a member's role; anyone else's may only add members the table lacks.
bool ju_accepted(const QString& source, const QString& address, int16_t role) {
    bool others = false;
    for (int32_t i = 0; i < std::clamp<int32_t>(g_net_user_count, 0, NET_USER_SLOTS) && !others; ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        others = (u.role == NET_MASTER || u.role == NET_SLAVE) && u.net_address != g_net_own_address;
    }
    if (!others)
        return true;
    if (find_net_user(source) < 0)
        return false;
    const int32_t entry = find_net_user(address);
    const bool changes = entry >= 0 && g_net_users.at(std::size_t(entry)).role != role;
    return !changes || is_master_address(source) || !has_master();
}

void on_user(const QString& source, const QString& datagram, const QString& payload) {
    log_line(source, datagram + QStringLiteral(" updating"));
    const QStringList parts = payload.split(QLatin1Char(':'));
    if (parts.size() >= 4) {
        const int16_t role = read_net_integer(parts[0]);
        const QString address = parts[1];
        // A port is 0..65535: read as a 16-bit integer, the game's own 52122 would read as 0.
        const int32_t port_number = read_net_long(parts[2]);
        const int16_t port = port_number >= 0 && port_number <= 65535 ? int16_t(quint16(port_number)) : int16_t(0);
        const QString name = payload.section(QLatin1Char(':'), 3);
        if ((role == NET_MASTER || role == NET_SLAVE) && dotted_ipv4(address) && !name.contains(QLatin1Char(';')) &&
            ju_accepted(source, address, role))
            update_net_user(address, port, role, name);
        else
            log_dropped(source, datagram);
    }
    fill_joined_list();
}

void on_time(const QString& source, const QString& payload) {
    if (payload.count(QLatin1Char(';')) < 2)
        return;
    QString rest = payload;
    const int32_t year = cut_net_long(rest);
    const int32_t month = cut_net_long(rest);
    const int32_t day = read_net_long(rest);
    store_net_date(source, year, month, day);
}

void on_company(const QString& source, const QString& datagram, const QString& payload) {
    if (payload.count(QLatin1Char(';')) >= 6) {
        QString rest = payload;
        const QString owner = cut_net_field(rest).trimmed();
        const QString company = cut_net_field(rest).trimmed();
        const double cash = cut_net_double(rest);
        const int32_t status = cut_net_long(rest);
        const double net_worth = cut_net_double(rest);
        const int32_t ships = cut_net_long(rest);
        const int32_t home = read_net_long(rest);
        // A name holding ";" shows as a seventh separator and would shift every later field.
        if (payload.count(QLatin1Char(';')) > 6 || !all_finite({cash, net_worth}) || ships < 0 || !plain_name(owner) || !plain_name(company))
            log_dropped(source, datagram);
        else
            store_remote_company(source, owner, company, cash, status, home, net_worth, ships);
    }
    call_hook(g_hooks.main.refresh_player_list);
}

void on_market(const QString& source, const QString& datagram, const QString& payload) {
    if (!from_member(source)) {
        log_dropped(source, datagram);
        return;
    }
    QString rest = payload;
    const int32_t count = cut_net_integer(rest);
    // A line never holds more pairs than there are ship types; a short one ends at its first missing pair.
    const int32_t pairs = std::min(count, ship_info_cnt);
    for (int32_t k = 0; k < pairs && rest.contains(QLatin1Char(';')); ++k) {
        const int16_t type = cut_net_integer(rest);
        const int32_t available = cut_net_long(rest);
        if (!known_ship_type(type) || available < 0) {
            log_dropped(source, datagram);
            continue;
        }
        set_market_count(type, available);
    }
}

void on_ship(const QString& source, const QString& datagram, const QString& payload) {
    if (source == g_net_own_address)
        return;
    QString rest = payload;
    const double longitude = cut_net_double(rest);
    const double latitude = cut_net_double(rest);
    const double heading = cut_net_double(rest);
    const double speed = cut_net_double(rest);
    const int16_t type = cut_net_integer(rest);
    const QString ship_name = cut_net_field(rest);
    const QString owner = cut_net_field(rest);
    if (!all_finite({longitude, latitude, heading, speed}) || !known_ship_type(type) || !rest.isEmpty() ||
        !plain_name(ship_name) || !plain_name(owner)) {
        log_dropped(source, datagram);
        return;
    }
    store_remote_ship(source, longitude, latitude, heading, speed, type, ship_name, owner);
}

// The day's quotes and new listings count only from the master once one is known; trades from any member.
bool stock_from_master(const QString& source) { return !has_master() || is_master_address(source); }

void on_listing(const QString& source, const QString& datagram, const QString& payload) {
    if (source == g_net_own_address)
        return;
    QString rest = payload;
    const QString name = cut_net_field(rest);
    const QString sector = cut_net_field(rest);
    const int32_t sector_number = cut_net_long(rest);
    const double price = cut_net_double(rest);
    const int32_t shares = cut_net_long(rest);
    const double turnover = cut_net_double(rest);
    if (!plain_name(name) || !plain_name(sector) ||
        !receive_stock_added(name, sector, sector_number, price, shares, turnover, stock_from_master(source)))
        log_dropped(source, datagram);
}

void on_quote(const QString& source, const QString& datagram, const QString& payload) {
    if (source == g_net_own_address)
        return;
    QString rest = payload;
    stock_quote q;
    for (double* v : {&q.trend_days, &q.trend_direction, &q.jump, &q.turnover, &q.minimum, &q.maximum, &q.price})
        *v = cut_net_double(rest);
    q.shares = cut_net_long(rest);
    q.sector_number = cut_net_long(rest);
    q.bankrupt = cut_net_long(rest);
    q.name = cut_net_field(rest);
    q.sector_text = cut_net_field(rest);
    // A trade's quote may come from any member, never from an outsider of a group with a master.
    if (!from_member(source) || !plain_name(q.name) || !plain_name(q.sector_text) || !receive_stock_quote(q, stock_from_master(source)))
        log_dropped(source, datagram);
}

void on_leave(const QString& source, const QString& datagram) {
    log_line(source, datagram + QStringLiteral(" leaving"));
    remove_net_user(source);
    if (!has_master()) {
        elect_master();
        QString uu = QStringLiteral("UU");
        send_netmsg(uu);
    }
    fill_joined_list();
    call_hook(g_hooks.main.refresh_player_list);
}

} // namespace

void dispatch_net_line(const QString& datagram, const QString& source, int16_t port, bool own_interface) {
    if (datagram.size() > MCAST_MAX_DATAGRAM_BYTES)
        return;
    if (g_net_role == NET_NONE)
        g_net_role = NET_SLAVE;
    const QString command = datagram.left(2);
    const QString payload = datagram.mid(3);
    // Append-only: the commands of every version of the protocol.
    if (command == QLatin1String("JN"))
        on_join(source, port, payload, own_interface);
    else if (command == QLatin1String("UU"))
        on_elect(source);
    else if (command == QLatin1String("CH"))
        add_chat_history(payload);
    else if (command == QLatin1String("JU"))
        on_user(source, datagram, payload);
    else if (command == QLatin1String("TM"))
        on_time(source, payload);
    else if (command == QLatin1String("UD"))
        on_company(source, datagram, payload);
    else if (command == QLatin1String("NW"))
        clear_remote_players();
    else if (command == QLatin1String("US"))
        send_player_summaries();
    else if (command == QLatin1String("SI"))
        on_market(source, datagram, payload);
    else if (command == QLatin1String("RN") || command == QLatin1String("ST") || command == QLatin1String("CM") ||
             command == QLatin1String("CN"))
        return;
    else if (command == QLatin1String("SH"))
        on_ship(source, datagram, payload);
    else if (command == QLatin1String("AS"))
        on_listing(source, datagram, payload);
    else if (command == QLatin1String("KS"))
        on_quote(source, datagram, payload);
    else if (command == QLatin1String("LV"))
        on_leave(source, datagram);
    else
        log_line(source, datagram);
}

void MCast1_DataIn(const QString& datagram, const QString& source_address, int16_t source_port) {
    dispatch_net_line(datagram, source_address, source_port, MCast1().is_own_address(source_address));
}
