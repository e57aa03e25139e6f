// The lines a member of a full group hears under a flood, one at a time through the dispatcher: a member's date, an
// outsider's claim to be master (refused), a join repeated from outside a full table (refused).
#include "core/globals.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "network/net_dispatch.h"
#include "network/net_group.h"
#include "network/net_messages.h"
#include "network/net_watch.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString OWN = QStringLiteral("10.1.0.2");
const QString MASTER = QStringLiteral("10.1.0.1");

// This computer a member of a group of NET_MEMBER_LIMIT computers, all dated, its own lines going nowhere.
void join_full_group() {
    static QTemporaryDir settings;
    set_settings_file(settings.filePath(QStringLiteral("settings.ini")));
    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), NET_SILENCE_KEY, QStringLiteral("60"));
    clear_hooks();
    init_game_globals();
    net_messages_tests().send_netmsg = [](QString&) {};
    net_messages_tests().send_netmsg_master = [](QString&) {};
    startedate = QDateTime(QDate(2000, 1, 21), QTime(0, 0));
    g_net_own_address = OWN;
    g_net_role = NET_SLAVE;
    // It joined at the start of the run: what its join taught it is weighed against the silence limit since.
    g_net_learning.names.since_ms = 1;
    update_net_user(MASTER, int16_t(52122), NET_MASTER, QStringLiteral("master"));
    update_net_user(OWN, int16_t(52122), NET_SLAVE, QStringLiteral("own"));
    for (int n = 3; n <= NET_MEMBER_LIMIT; ++n)
        update_net_user(QStringLiteral("10.1.0.%1").arg(n), int16_t(52122), NET_SLAVE, QStringLiteral("member %1").arg(n));
    for (int n = 1; n <= NET_MEMBER_LIMIT; ++n)
        dispatch_net_line(QStringLiteral("TM 2000;1;21"), QStringLiteral("10.1.0.%1").arg(n), int16_t(52122), false);
}

struct flood_line {
    const char* name;
    QString text;
    QString source;
};

const flood_line& line_of(int64_t index) {
    static const flood_line lines[] = {
        {"member_date", QStringLiteral("TM 2000;1;21"), QStringLiteral("10.1.0.3")},
        {"outsider_claim", QStringLiteral("JU  1:10.1.9.9: 52122:evil"), QStringLiteral("10.1.9.9")},
        {"repeated_join", QStringLiteral("JN ghost;2.1.2"), QStringLiteral("10.1.9.8")},
    };
    return lines[index];
}

void line_heard(benchmark::State& state) {
    join_full_group();
    const flood_line& line = line_of(state.range(0));
    state.SetLabel(line.name);
    for (auto _ : state)
        dispatch_net_line(line.text, line.source, int16_t(52122), false);
    state.counters["members"] = present_members();
    net_messages_tests() = {};
}

} // namespace

BENCHMARK(line_heard)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
