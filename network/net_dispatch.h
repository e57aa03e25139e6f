// The dispatcher of the network group's datagrams: every line received, this computer's own included.
#pragma once

#include <QString>

#include <cstdint>

// One datagram of the group with its sender's address (dotted IPv4) and port: the group table, the remote
// companies and ships, the ship market, the stock quotes and the chat follow it; answers go to the group.
// Lines that break the protocol's rules are dropped and logged in the wizard's list_group.
void MCast1_DataIn(const QString& datagram, const QString& source_address, int16_t source_port);
// The same, told whether the source is one of this computer's own addresses (MCast1_DataIn asks MCast1()).
void dispatch_net_line(const QString& datagram, const QString& source_address, int16_t source_port,
                       bool own_interface);
