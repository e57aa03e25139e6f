// netrun: one computer of a network game without a window, for testing play over a network of our own.
//
//   netrun --name NAME --address A --days D [--seed S] [--members N] [--data FOLDER]
//   netrun --hostile --address A [--outsider B] [--members N]
//
// The group is the game's ("231.31.31.31", port 52122), joined on the loopback interface only and sent from
// address A (an address of the loopback, see namespace_test.sh, which runs it inside a network namespace of
// its own). A game: the world of simrun with one computer company joins as NAME, waits until the group has
// N members, then ticks its hour clock through D game days, the day gate keeping it in step with the others.
// One line per game day: "day", the day's number, the date, the master's address, the lowest share price, the
// number of ship types whose market count is the one the hostile member forges; then "waited", the ticks and
// the milliseconds spent waiting at the day gate; "heard", the lines heard per command; "dropped", the lines
// the dispatcher refused. Once every member has passed the last day and the group is quiet, "end", the date,
// the master's address and every share's price.
// With --hostile it joins as a member once the group of N plays, then sends what a member might lie (absurd
// trades, invented listings, the master's lines, roles, old dates, floods), lines as the outsider B, and the
// master's leave with the master's address; then it falls silent without leaving.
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
#include <QSet>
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
    QString outsider = QStringLiteral("127.0.0.6");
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
        else if (key == QLatin1String("--outsider"))
            o.outsider = value;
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

void short_pause() {
    do_events();
    QThread::msleep(2);
}

void pause_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        short_pause();
}

// Every other present member has announced leaving the day before this computer's last: it has played it too.
bool wait_for_the_last_day() {
    QElapsedTimer t;
    t.start();
    const QDate last = startedate.date().addDays(-1);
    for (;;) {
        bool all = true;
        for (int32_t i = 0; i < g_net_user_count; ++i) {
            const NetUserRecord& u = g_net_users[std::size_t(i)];
            if ((u.role == NET_MASTER || u.role == NET_SLAVE) && u.net_address != g_net_own_address)
                all = all && QDate(u.tm_year, u.tm_month, u.tm_day) >= last;
        }
        if (all)
            return true;
        if (t.elapsed() > TIME_LIMIT_MS / 4)
            return false;
        short_pause();
    }
}

QString end_line() {
    QString line = QStringLiteral("end %1 master %2 shares").arg(startedate.date().toString(Qt::ISODate), master_address());
    for (int32_t s = 0; s < glob_sharecnt; ++s)
        line += QLatin1Char(' ') + QString::number(g_shares[std::size_t(s)].shares_value, 'g', 15);
    return line;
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

// A transport of its own that sends from `address`: an outsider of the group, or one that forges a member's
// address (any computer on a network can).
std::unique_ptr<multicast_transport> sender_from(const QString& address) {
    std::unique_ptr<multicast_transport> t = make_udp_transport(loopback(), QHostAddress(address));
    QString error;
    if (!t->open(QHostAddress(GROUP), quint16(PORT.toUInt()), 1, error))
        err() << "netrun: " << error << "\n";
    return t;
}

// Sends the lines in small bursts, so that a flood does not overrun the players' receive buffers (a lost
// quote or leave would tell nothing about the game).
void send_paced(multicast_transport& t, const QStringList& lines) {
    qsizetype burst = 0;
    for (const QString& line : lines) {
        t.send(line.toLatin1());
        burst += line.size() + 200;
        if (burst > 16 * 1024) {
            short_pause();
            QThread::msleep(3);
            burst = 0;
        }
    }
}

QStringList repeated(const QString& line, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << line.arg(i);
    return out;
}

QString share_price_text(int32_t stock) { return QString::number(g_shares[std::size_t(stock)].shares_value, 'g', 15); }

// What a member tells that the protocol can check: absurd trades, invented listings, the master's lines, roles,
// old dates, and floods; everyone else's lines sent as an outsider; the master's leave forged with its address.
struct hostile_lines {
    QStringList member;
    QStringList outsider;
};

hostile_lines lies(const QString& own, const QString& master, const QString& victim) {
    const QString banco = QStringLiteral(";Banco Inter;banks");
    const QString price = share_price_text(find_stock(QStringLiteral("Banco Inter")));
    hostile_lines h;
    h.member << QStringLiteral("KS  3; 1; 4; 512; 100; 150;-2000; 1500000000; 1; 0") + banco
             << QStringLiteral("KS  3; 1; 4; 512; 100; 150;-.5; 20000; 1; 0") + banco
             << QStringLiteral("KS  3; 1; 4; 512; 100; 150;-1e300; 20000; 1; 0") + banco
             << QStringLiteral("KS  3; 1; 4; 512; 100; 150; .25; 20000; 1; 0") + banco
             << QStringLiteral("KS  3; 1; 4; 512; 100; 150; 9999; 20000; 1; 0") + banco
             // At the right price, but reporting a bankruptcy and an endless trend: only the count is a trade's.
             << QStringLiteral("KS  1e9; 1; 4; 512; 1; 1e300;-%1; 20000; 1; 1").arg(price) + banco
             << QStringLiteral("AS Evil Corp;banks; 1; .125; 100; 5")
             << QStringLiteral("SI 3;0;%1;1;%1;2;%1").arg(FORGED_COUNT) << QStringLiteral("SI 1;0;-5")
             << QStringLiteral("SI 30000") << QStringLiteral("RN") << QStringLiteral("ST")
             << QStringLiteral("TM  1900; 1; 1") << QStringLiteral("TM  1975; 1; 1") << QStringLiteral("TM  2100; 1; 1")
             << QStringLiteral("TM ;;;;;;;;;") << QStringLiteral("JU  1:") + own + QStringLiteral(": 52122:mallory")
             << QStringLiteral("JU  2:") + master + QStringLiteral(": 52122:alpha")
             << QStringLiteral("JU  0:") + victim + QStringLiteral(": 52122:beta") << QStringLiteral("UD a;b; 1e400; 1; 1; 1; 1")
             << QStringLiteral("SH 1e400; 1; 1; 1; 99999;x;y") << QStringLiteral("JN ev:il;2.1.2");
    h.member << repeated(QStringLiteral("KS  3; 1; 4; 512; 100; 150;-50; 100; 1; 0;Invented %1;banks"), 300)
             << repeated(QStringLiteral("SH  1; 2; 3; 4; 0;Ghost %1;mallory"), 1000)
             << repeated(QStringLiteral("CH mallory>> %1") + QString(8000, QLatin1Char('x')), 400)
             << repeated(QStringLiteral("UU"), 1000) << repeated(QStringLiteral("US"), 1000)
             << repeated(QStringLiteral("JN mallory;2.1.2"), 200);
    h.outsider << QStringLiteral("KS  3; 1; 4; 512; 100; 150; 95; 20000; 1; 0") + banco << QStringLiteral("NW")
               << QStringLiteral("TM  1900; 1; 1") << QStringLiteral("LV x")
               << repeated(QStringLiteral("SH  1; 2; 3; 4; 0;Stray %1;nobody"), 500)
               << repeated(QStringLiteral("CH nobody>> %1"), 500) << repeated(QStringLiteral("UU"), 500)
               << repeated(QStringLiteral("US"), 500);
    return h;
}

// The hostile member: joins as "mallory" once the group plays, announces a plausible date, then lies; last it
// forges the master's leave and falls silent without leaving, so the others must drop it themselves.
int run_hostile(const run_options& o) {
    // It joins a group that plays: first it listens until every game has announced a date.
    {
        QSet<QString> playing;
        std::unique_ptr<multicast_transport> ear = sender_from(o.address);
        ear->received = [&playing](const QByteArray& datagram, const QHostAddress& source, quint16) {
            if (datagram.startsWith("TM"))
                playing.insert(QHostAddress(source.toIPv4Address()).toString());
        };
        QElapsedTimer listening;
        listening.start();
        while (playing.size() < o.members - 1) {
            if (listening.elapsed() > TIME_LIMIT_MS / 4) {
                err() << "netrun: the group did not play\n";
                return 1;
            }
            short_pause();
        }
    }
    MCast1().DataIn = MCast1_DataIn;
    const QString refusal = join_network_game(MCast1(), GROUP, PORT, QStringLiteral("mallory"));
    if (!refusal.isEmpty()) {
        err() << "netrun: " << refusal << "\n";
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    auto master_date = [] {
        const int32_t m = find_net_user(master_address());
        return m < 0 ? QDate() : QDate(g_net_users[std::size_t(m)].tm_year, g_net_users[std::size_t(m)].tm_month,
                                       g_net_users[std::size_t(m)].tm_day);
    };
    while (present_members() < o.members || !master_date().isValid() || master_address() == o.address ||
           find_stock(QStringLiteral("Banco Inter")) == NO_STOCK) {
        if (clock.elapsed() > TIME_LIMIT_MS / 4) {
            err() << "netrun: the group did not play (" << present_members() << " present, master "
                  << master_address() << ", " << glob_sharecnt << " companies listed)\n";
            return 1;
        }
        short_pause();
    }
    const QString master = master_address();
    QString victim;
    for (int32_t i = 0; i < g_net_user_count; ++i)
        if (g_net_users[std::size_t(i)].role == NET_SLAVE && g_net_users[std::size_t(i)].net_address != o.address)
            victim = g_net_users[std::size_t(i)].net_address;
    const QDate today = master_date();
    MCast1().DataToSend(QStringLiteral("TM  %1; %2; %3").arg(today.year()).arg(today.month()).arg(today.day()));
    for (int i = 0; i < 50; ++i)
        short_pause();
    const hostile_lines h = lies(o.address, master, victim);
    std::unique_ptr<multicast_transport> own = sender_from(o.address);
    std::unique_ptr<multicast_transport> outsider = sender_from(o.outsider);
    send_paced(*own, h.member);
    send_paced(*outsider, h.outsider);
    for (int i = 0; i < 300; ++i)
        short_pause();
    sender_from(master)->send(QByteArray("LV alpha"));
    for (int i = 0; i < 50; ++i)
        short_pause();
    QString ignored;
    MCast1().set_active(false, ignored);
    out() << "hostile sent " << h.member.size() + h.outsider.size() + 1 << " lines, forged the leave of " << master
          << "\n";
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
    out().flush();
    if (!wait_for_the_last_day()) {
        err() << "netrun: the others did not finish in time\n";
        return 1;
    }
    pause_ms(2000);
    out() << "heard";
    for (auto it = heard.cbegin(); it != heard.cend(); ++it)
        out() << " " << it.key() << " " << it.value();
    out() << "\ndropped " << net_dropped_lines() << "\n" << end_line() << "\n";
    out().flush();
    // The others write their end with this computer still in the group.
    pause_ms(5000);
    leave_network_game(MCast1(), o.name);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    run_options o;
    if (!parse(app.arguments(), o)) {
        err() << "usage: netrun --name NAME --address A --days D [--seed S] [--members N] [--data FOLDER]\n"
                 "       netrun --hostile --address A [--outsider B] [--members N]\n";
        return 2;
    }
    const QHostAddress source(o.address);
    set_multicast_transport_maker([source] { return make_udp_transport(loopback(), source); });
    return o.hostile ? run_hostile(o) : run_game(o);
}
