// The network group's messages: the day gate, sending to the group, the reports of companies, ships and market.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Operations

// At a day boundary in a group: sends TM with the day that is ending, shows or hides Label_net; 1 = this
// computer waits for a slower one. Answers 0 until network play exists.
int16_t net_day_gate();
// One datagram to the group when this computer is in one (g_net_role above NET_NONE); nothing otherwise.
// A failed send is ignored, as the group's messages are repeated daily.
void send_netmsg(QString& text);
// The same, only when g_net_role is NET_MASTER; empty until network play exists.
void send_netmsg_master(QString& text);
// "SI 1;<type>;<count>" with the numbers trimmed: one ship type's market count after a purchase or a sale.
void send_market_value(int32_t ship_type, int32_t count);
// Forgets every company and ship other computers reported; empty until network play exists.
void clear_remote_players();
// One UD line per local company when in a group; empty until network play exists.
void send_player_summaries();
// One SH line per ship in service when in a group; empty until network play exists.
void send_ship_positions();
// One SI line with the ship market's stock; empty until network play exists.
void send_market_values();

// Tests: bodies of their own for these calls (unset: the calls above).
struct net_messages_test_bodies {
    std::function<int16_t()> net_day_gate;
    std::function<void(QString& text)> send_netmsg;
    std::function<void(QString& text)> send_netmsg_master;
    std::function<void()> clear_remote_players;
};
net_messages_test_bodies& net_messages_tests();
