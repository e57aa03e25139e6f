// netrun: one computer of a network game without a window, for testing play over a network of our own.
//
//   netrun --name NAME --address A --days D [--seed S] [--members N] [--data FOLDER]
//   netrun --hostile --address A --seconds T
//
// The group is the game's ("231.31.31.31", port 52122), joined on the loopback interface only and sent from
// address A (an address of the loopback, see namespace_test.sh, which runs it inside a network namespace of
// its own). A game: the world of simrun with one computer company joins as NAME, waits until the group has
// N members, then ticks its hour clock through D game days, the day gate keeping it in step with the others.
// One line per game day: "day", the day's number, the date, the master's address, the lowest share price, the
// number of ship types whose market count is the one the hostile sender forges; then "waited", the ticks and the milliseconds spent waiting at the day gate.
// With --hostile it joins nothing: for T seconds it sends forged and broken lines to the group. (A computer that
// joins is a member: the protocol cannot tell its lies from the truth, and its dates hold the day gate.)
// Exit code 1 when the group or the days could not be reached in time, 2 for bad arguments.
#include "world_setup.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/mcast_control.h"
#include "network/net_dispatch.h"
#include "network/net_group.h"
#include "platform/event_loop.h"
#include "platform/multicast.h"
#include "simulation/clock.h"
#include "stock/stock_market.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QNetworkInterface>
#include <QTextStream>
#include <QThread>

namespace {

const QString GROUP = QStringLiteral("231.31.31.31");
const QString PORT = QStringLiteral("52122");
constexpr qint64 TIME_LIMIT_MS = 240000;
// The market count the hostile sender forges for a few ship types.
constexpr int32_t FORGED_COUNT = 7777;

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

struct run_options {
    QString name;
    QString address;
    int32_t days = 30;
    int32_t members = 2;
    int32_t seconds = 10;
    bool hostile = false;
    world_options world;
};

bool parse(const QStringList& args, run_options& o) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& key = args[i];
        if (key == QLatin1String("--hostile")) {
            o.hostile = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString& value = args[++i];
        bool ok = true;
        if (key == QLatin1String("--name"))
            o.name = value;
        else if (key == QLatin1String("--address"))
            o.address = value;
        else if (key == QLatin1String("--days"))
            o.days = value.toInt(&ok);
        else if (key == QLatin1String("--members"))
            o.members = value.toInt(&ok);
        else if (key == QLatin1String("--seconds"))
            o.seconds = value.toInt(&ok);
        else if (key == QLatin1String("--seed"))
            o.world.seed = value.toUInt(&ok);
        else if (key == QLatin1String("--data"))
            o.world.data_folder = value;
        else
            return false;
        if (!ok)
            return false;
    }
    return !o.address.isEmpty() && (o.hostile || !o.name.isEmpty()) && o.days >= 0 && o.members >= 1;
}

QNetworkInterface loopback() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack))
            return i;
    return {};
}

int present_members() {
    int n = 0;
    for (int32_t i = 0; i < g_net_user_count; ++i)
        n += g_net_users[std::size_t(i)].role == NET_MASTER || g_net_users[std::size_t(i)].role == NET_SLAVE;
    return n;
}

void short_pause() {
    do_events();
    QThread::msleep(2);
}

QString day_line(int32_t day) {
    double lowest = 0;
    for (int32_t s = 0; s < glob_sharecnt; ++s)
        if (s == 0 || g_shares[std::size_t(s)].shares_value < lowest)
            lowest = g_shares[std::size_t(s)].shares_value;
    if (qEnvironmentVariableIsSet("NETRUN_SHARES"))
        for (int32_t s = 0; s < glob_sharecnt; ++s)
            err() << "share " << g_shares[std::size_t(s)].shares_aname << " " << g_shares[std::size_t(s)].shares_value << "\n";
    int32_t forged = 0;
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        forged += g_shiptypes[std::size_t(t)].maxshipavailable == FORGED_COUNT;
    return QStringLiteral("day %1 %2 master %3 lowest-share %4 forged-market %5")
        .arg(day)
        .arg(startedate.date().toString(Qt::ISODate), master_address())
        .arg(lowest)
        .arg(forged);
}

// What a stranger on the network might send: forged quotes, listings, market counts, roles, and junk.
QStringList hostile_lines(const QString& own) {
    // Prices no day step makes (at least 1): any of them taken shows as the lowest share price.
    return {QStringLiteral("KS  3; 1; 4; 512; 100; 150; .25; 20000; 1; 0;Banco Inter;banks"),
            QStringLiteral("KS  3; 1; 4; 512; 100; 150;-.5; 20000; 1; 0;Banco Inter;banks"),
            QStringLiteral("AS Evil Corp;banks; 1; .125; 100; 5"),
            QStringLiteral("SI 3;0;%1;1;%1;2;%1").arg(FORGED_COUNT),
            QStringLiteral("SI 30000"),
            QStringLiteral("NW"),
            QStringLiteral("JU  1:") + own + QStringLiteral(": 52122:evil"),
            QStringLiteral("JU  2:127.0.0.2: 52122:alpha"),
            QStringLiteral("JU  2:127.0.0.3: 52122:beta"),
            QStringLiteral("TM  1900; 1; 1"),
            QStringLiteral("UD a;b; 1e400; 1; 1; 1; 1"),
            QStringLiteral("SH 1e400; 1; 1; 1; 99999;x;y"),
            QStringLiteral("JU"),
            QStringLiteral("SI"),
            QStringLiteral("KS"),
            QStringLiteral("UU"),
            QStringLiteral("CH ") + QString(9000, QLatin1Char('x')),
            QStringLiteral("TM ;;;;;;;;;"),
            QStringLiteral("JN evil;2.1.3"),
            QStringLiteral("JN ev:il;2.1.2")};
}

int run_hostile(const run_options& o) {
    mcast_control& mcast = MCast1();
    mcast.DataIn = {};
    mcast.LocalPort = quint16(PORT.toUInt());
    mcast.MulticastGroup = QHostAddress(GROUP);
    mcast.TimeToLive = 1;
    QString error;
    if (!mcast.set_active(true, error)) {
        err() << "netrun: " << error << "\n";
        return 1;
    }
    const QStringList lines = hostile_lines(o.address);
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (clock.elapsed() < qint64(o.seconds) * 1000) {
        for (const QString& line : lines)
            mcast.DataToSend(line);
        sent += int(lines.size());
        for (int i = 0; i < 25; ++i)
            short_pause();
    }
    out() << "hostile sent " << sent << "\n";
    return 0;
}

int run_game(const run_options& o) {
    QString error;
    if (!set_up_world(o.world, error)) {
        err() << "netrun: " << error << "\n";
        return 2;
    }
    usestockmarket = 1;
    // The dispatcher's log (joins, leaves, dropped lines) goes to standard error.
    g_hooks.wizard.add_group_log = [](const QString& line) { err() << line.left(200) << "\n"; };
    const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Lines heard per command, for the closing line.
    static QMap<QString, int> heard;
    MCast1().DataIn = [](const QString& text, const QString& source, int16_t port) {
        ++heard[text.left(2)];
        MCast1_DataIn(text, source, port);
    };
    const QString refusal = join_network_game(MCast1(), GROUP, PORT, o.name);
    if (!refusal.isEmpty()) {
        err() << "netrun: " << refusal << "\n";
        return 1;
    }
    while (present_members() < o.members || master_address().isEmpty()) {
        if (started.elapsed() > TIME_LIMIT_MS / 4) {
            err() << "netrun: the group did not form\n";
            return 1;
        }
        short_pause();
    }
    // The late joiner's table settles with the master's answers.
    for (int i = 0; i < 100; ++i)
        short_pause();
    int64_t waited_ticks = 0;
    qint64 waited_ms = 0;
    for (int32_t day = 1; day <= o.days; ++day) {
        const QDate today = startedate.date();
        while (startedate.date() == today) {
            if (started.elapsed() > TIME_LIMIT_MS) {
                err() << "netrun: day " << day << " was not reached in time\n";
                return 1;
            }
            QElapsedTimer tick;
            tick.start();
            Timer_sim_Timer();
            do_events();
            if (g_clock.net_waiting == 1) {
                QThread::msleep(2);
                ++waited_ticks;
                waited_ms += tick.elapsed();
            }
        }
        out() << day_line(day) << "\n";
        out().flush();
    }
    out() << "waited " << waited_ticks << " ticks " << waited_ms << " ms\n";
    out() << "heard";
    for (auto it = heard.cbegin(); it != heard.cend(); ++it)
        out() << " " << it.key() << " " << it.value();
    out() << "\n";
    out().flush();
    // The others finish their last day with this computer still in the group.
    for (int i = 0; i < 500; ++i)
        short_pause();
    leave_network_game(MCast1(), o.name);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    run_options o;
    if (!parse(app.arguments(), o)) {
        err() << "usage: netrun --name NAME --address A --days D [--seed S] [--members N] [--data FOLDER]\n"
                 "       netrun --hostile --address A --seconds T\n";
        return 2;
    }
    const QHostAddress source(o.address);
    set_multicast_transport_maker([source] { return make_udp_transport(loopback(), source); });
    return o.hostile ? run_hostile(o) : run_game(o);
}
