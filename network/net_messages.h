// The network group's messages: the day gate, sending to the group, the reports of companies, ships and market.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// At a day boundary in a group: sends TM with the day that is ending, shows or hides Label_net; 1 = this
// computer waits for a slower one.
int16_t net_day_gate();
// One datagram to the group when g_net_role > 0; errors ignored.
void send_netmsg(QString& text);
// The same, only when g_net_role is NET_MASTER.
void send_netmsg_master(QString& text);
// Forgets every company and ship other computers reported.
void clear_remote_players();
// One UD line per local company when in a group.
void send_player_summaries();
// One SH line per ship in service when in a group.
void send_ship_positions();
// One SI line with the ship market's stock.
void send_market_values();

// Tests: bodies of their own for these calls until network play exists (unset: nothing is sent, no wait).
struct net_messages_test_bodies {
    std::function<int16_t()> net_day_gate;
    std::function<void(QString& text)> send_netmsg;
    std::function<void(QString& text)> send_netmsg_master;
    std::function<void()> clear_remote_players;
};
net_messages_test_bodies& net_messages_tests();
