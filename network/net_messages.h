// The network group's text messages as the rest of the game sends them.
#pragma once

#include <QString>

#include <cstdint>

// Operations

// One datagram to the group when this computer is in one (g_net_role above NET_NONE); nothing otherwise.
// A failed send is ignored, as the group's messages are repeated daily.
void send_netmsg(QString& text);
// "SI 1;<type>;<count>" with the numbers trimmed: one ship type's market count after a purchase or a sale.
void send_market_value(int32_t ship_type, int32_t count);
