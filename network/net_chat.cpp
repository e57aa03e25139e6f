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

namespace {

const QString LINE_BREAK = QStringLiteral("\r\n");

} // namespace

int chat_history_lines() { return int(g_chat_history.count(LINE_BREAK)); }

void add_chat_history(const QString& payload) {
    // A received line is one line: control characters in it cannot start lines that seem to come from others.
    QString line = payload;
    for (QChar& c : line)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    g_chat_history += LINE_BREAK + line;
    int lines = chat_history_lines();
    // A line itself longer than the cap is kept alone, whole.
    while (lines > CHAT_HISTORY_LINES || (lines > 1 && g_chat_history.size() > CHAT_HISTORY_CHARS)) {
        const qsizetype second = g_chat_history.indexOf(LINE_BREAK, LINE_BREAK.size());
        if (second < 0)
            break;
        g_chat_history.remove(0, second);
        --lines;
    }
    call_hook(g_hooks.chat.add_chat_line, line);
}

void clear_chat_history() {
    g_chat_history.clear();
    call_hook(g_hooks.chat.show_chat_history);
}
