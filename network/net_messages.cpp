// The network game's lines out.
#include "network/net_messages.h"

#include "core/globals.h"
#include "core/hooks.h"

void send_netmsg(QString& text) {
    if (g_net_role == NET_MASTER || g_net_role == NET_SLAVE)
        call_hook(g_hooks.mcast_send, text);
}
