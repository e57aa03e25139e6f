// Fuzz target: the network dispatcher on damaged lines from members, outsiders and this computer itself. Each
// input line is one datagram; its first character picks the sender. Whatever arrives, the tables stay within
// their bounds, the role is one of the three, and no market count is negative.
#include "core/globals.h"
#include "network/net_dispatch.h"
#include "network/net_messages.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

const QString SENDERS[] = {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"),
                           QStringLiteral("192.0.2.99")};

void set_up() {
    init_game_globals();
    ShipTypeRecord type;
    type.maxshipavailable = 5;
    g_shiptypes.assign(4, type);
    ship_info_cnt = 4;
    g_shiptypes_capacity = 3;
    g_net_role = NET_SLAVE;
    g_net_own_address = SENDERS[0];
    // Answers go nowhere: the target never opens a socket.
    net_messages_tests().send_netmsg = [](QString&) {};
    net_messages_tests().send_netmsg_master = [](QString&) {};
}

void check() {
    if (g_net_user_count < 0 || g_net_user_count > NET_USER_SLOTS || g_remote_ship_count < 0 ||
        g_remote_ship_count > REMOTE_SHIP_SLOTS || g_net_role < NET_NONE || g_net_role > NET_SLAVE)
        std::abort();
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        if (g_shiptypes[std::size_t(t)].maxshipavailable < 0)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up();
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const int who = uint8_t(line[0]) % 4;
        dispatch_net_line(QString::fromLatin1(line.mid(1)), SENDERS[who], int16_t(52122), who == 0);
        check();
    }
    return 0;
}
