// The network group's text messages.
#include "network/net_messages.h"

#include "core/globals.h"
#include "core/hooks.h"

void send_netmsg(QString& text) {
    if (g_net_role <= NET_NONE)
        return;
    try {
        call_hook(g_hooks.mcast_send, text);
    } catch (...) {
    }
}

void send_market_value(int32_t ship_type, int32_t count) {
    QString line = QStringLiteral("SI 1;%1;%2").arg(ship_type).arg(count);
    send_netmsg(line);
}
