// The chat's engine half.
#include "network/net_chat.h"

#include "core/hooks.h"
#include "network/mcast_control.h"
#include "network/net_messages.h"

QString g_chat_history;

QString chat_line(const QString& alias, const QString& text) {
    QString who = alias.trimmed();
    if (who.isEmpty())
        who = get_computer_name();
    return QStringLiteral("CH ") + who + QStringLiteral(">> ") + text.trimmed();
}

void send_chat(const QString& alias, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    QString line = chat_line(alias, text);
    send_netmsg(line);
}

void add_chat_history(const QString& payload) {
    g_chat_history += QStringLiteral("\r\n") + payload;
    call_hook(g_hooks.chat.show_chat_history);
}

void clear_chat_history() {
    g_chat_history.clear();
    call_hook(g_hooks.chat.show_chat_history);
}
