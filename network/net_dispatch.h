// The dispatcher of the network group's datagrams: every line received, this computer's own included.
#pragma once

#include <QString>

#include <cstdint>

// One datagram of the group with its sender's address (dotted IPv4) and port: the group table, the remote
// companies and ships, the ship market, the stock quotes and the chat follow it; answers go to the group.
// A line is obeyed only from a member of the group table (a JN asks to become one), the master's lines only
// from the current master. A line that breaks the protocol's rules, or whose handling fails, is dropped,
// counted and logged once in the wizard's list_group; the next datagram is handled as usual.
void MCast1_DataIn(const QString& datagram, const QString& source_address, int16_t source_port);
// The same, told whether the source is one of this computer's own addresses (MCast1_DataIn asks MCast1()).
void dispatch_net_line(const QString& datagram, const QString& source_address, int16_t source_port,
                       bool own_interface);
// A member is gone (its LV, or silence): the log line, its entry gone, a new master elected and announced
// ("UU") when none is left, the joined list and the player list redrawn.
void member_gone(const QString& address, const QString& log_text);
// Lines dropped since the program started.
int64_t net_dropped_lines();
