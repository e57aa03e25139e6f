// The network game's lines out: one text, one datagram to the group.
#pragma once

#include <QString>

// Sends the text to the group when this computer is in a network game (master or member); nothing otherwise.
// A datagram the group refuses is lost without a word.
void send_netmsg(QString& text);
