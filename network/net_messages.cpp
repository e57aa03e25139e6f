// The network group's messages: empty until network play exists.
#include "network/net_messages.h"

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
    if (net_messages_tests().send_netmsg)
        net_messages_tests().send_netmsg(text);
}

void send_netmsg_master(QString& text) {
    if (net_messages_tests().send_netmsg_master)
        net_messages_tests().send_netmsg_master(text);
}

void clear_remote_players() {
    if (net_messages_tests().clear_remote_players)
        net_messages_tests().clear_remote_players();
}

void send_player_summaries() {}

void send_ship_positions() {}

void send_market_values() {}
