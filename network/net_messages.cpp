// The network group's messages; those of network play itself are empty until it exists.
#include "network/net_messages.h"

#include "core/globals.h"
#include "network/mcast_control.h"

net_messages_test_bodies& net_messages_tests() {
    static net_messages_test_bodies bodies;
    return bodies;
}

int16_t net_day_gate() {
    if (net_messages_tests().net_day_gate)
        return net_messages_tests().net_day_gate();
    return 0;
}

void send_netmsg(QString& text) {
    if (net_messages_tests().send_netmsg) {
        net_messages_tests().send_netmsg(text);
        return;
    }
    if (g_net_role <= NET_NONE)
        return;
    try {
        MCast1().DataToSend(text);
    } catch (...) {
    }
}

void send_netmsg_master(QString& text) {
    if (net_messages_tests().send_netmsg_master)
        net_messages_tests().send_netmsg_master(text);
}

void send_market_value(int32_t ship_type, int32_t count) {
    QString line = QStringLiteral("SI 1;%1;%2").arg(ship_type).arg(count);
    send_netmsg(line);
}

void clear_remote_players() {
    if (net_messages_tests().clear_remote_players)
        net_messages_tests().clear_remote_players();
}

void send_player_summaries() {}

void send_ship_positions() {}

void send_market_values() {}
