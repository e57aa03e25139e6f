// netrun: one computer of a network game without a window, for testing play over a network of our own.
//
//   netrun --name NAME --address A --days D [--seed S] [--members N] [--data FOLDER] [--silence S] [--day-ms M]
//          [--interface NAME] [--play-limit S]
//   netrun --hostile --address A [--outsider B] [--members N] [--newcomers C,D] [--ready FILE] [--silence S]
//          [--late E --late-ready FILE --fake-joins K]
//   netrun --forger --address A --outsider B [--interface NAME] [--play-limit S]
//   netrun --rival --addresses A1,A2,... [--interface NAME] [--play-limit S]
//   netrun --liar --name NAME --address A --table T1,T2,... [--voter V] [--quiet Q [--member-seconds M]]
//          [--interface NAME] [--play-limit S]
//   netrun --former --name NAME --addresses A1,A2,... [--member-seconds M] [--silence S] [--interface NAME]
//          [--play-limit S]
//
// The group is the game's ("231.31.31.31", port 52122), joined on the loopback interface only, or on the
// interface --interface names (a veth of a namespace), and sent from address A (an address of that interface, see
// namespace_test.sh, which runs it inside a network namespace of its own). A game: the world of simrun with one computer company joins as NAME, waits until the group has
// N members and its master is learned, announces its date until every other member has announced one, then
// ticks its hour clock through D game days, the day gate keeping it in step with the others. One line per game
// day: "day", the day's number, the date, the master's address, the lowest share price, the number of ship
// types whose market count is the one the hostile member forges, the sum of every share's price; while it waits at
// the day gate, "waiting", the day's number, the date it stands at, the master's address and what holds it ("for",
// then "learning", "joined-again" or the address and date of the member furthest behind), once each time one of
// them changes; then "waited", the ticks and the milliseconds spent waiting at the day gate; "heard", the lines
// heard per command; "dropped", the lines the dispatcher refused. Past its last day it announces its date, again
// and again; once every member has announced the last date, "end", the date, the master's address, every share's
// price and every share count, every ship type's market count; then it says "done" in the chat, again and again,
// and leaves once every other member has said it too.
// With --hostile it listens as the outsider B and writes FILE once it does, joins as a member "mallory",
// answers the newcomers' joins as the outsider (the first newcomer's with a stream of claims that starts before
// the master's answer, the second's after the master answered), announces the master's date as its own, and
// once the group plays holds it at its date and sends what a member might lie (absurd trades, invented
// listings, the master's lines, roles, old dates, empty and taken names, a new game, floods), lines as the
// outsider B and a demotion of the master with the master's address. Then three attacks, after each of which it
// lets the group play a few days (it writes "attack", a name and the date the group stood at): a role line from
// the master's address naming another member master; itself renamed "!" (first in an election) and the master's
// leave forged, with its role line naming the master a member, a new game and an old date at once, then, the
// master back, a quote far below any price and the ship market as that master would send them; joins from K addresses (127.0.1.1 on), each repeated
// every 5 seconds, while the game at address E joins late (it writes the late-ready FILE for it to start). Then
// it falls silent without leaving.
// With --forger it is an outsider that answers every join, from its own address A, with a table of its own: itself
// the master "evil", and the joining name given to a made-up computer at B; "forged", the name, for each. It plays
// until it is ended or the play limit runs out.
// With --rival it is an outsider with addresses of its own, never in the group, that plays a game of its own beside
// it: from each address, every second, a chat line, a date, a heartbeat and a table naming the first address
// master ("!", first in an election) and the others members; every join it hears it answers at once with that
// table from every address ("answered", the name, for each). It plays until it is ended or the play limit runs out.
// With --liar it is a member that lies, a script and no game: it joins the group as NAME from A and every second
// sends a heartbeat, a chat line, a role line naming itself master and one naming each address T a member (its
// table); with --voter a second address of its own, V, joins as "zz" and every second sends a heartbeat, a chat line
// and a role line naming A master. It answers nothing. It plays until the play limit runs out, and says "lied", the
// role lines sent. With --quiet they first only chat M seconds (10 unless given), then keep silent Q seconds (the
// group drops them), and only then claim.
// With --former it joins the group as NAME from A1, plays in it M seconds (10 unless given; a chat line every
// second), leaves it ("left") and plays on from A1 as the rival above does from all its addresses, A1 its master.
// --silence sets the seconds a member may stay silent (the game's setting "Network timeout"), for a loaded
// machine; --day-ms lets a game day last that many milliseconds at least, so a game stopped a while finds the
// others still playing; --play-limit gives the days that many seconds in all (600 unless given), for a game that
// plays on until its test ends it. Exit code 1 when the group or the days could not be reached in time, 2 for bad arguments.
#include "world_setup.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "game/hour_tick.h"
#include "network/mcast_control.h"
#include "network/net_dispatch.h"
#include "network/net_group.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "core/settings.h"
#include "platform/event_loop.h"
#include "platform/multicast.h"
#include "simulation/clock.h"
#include "stock/stock_market.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString GROUP = QStringLiteral("231.31.31.31");
const QString PORT = QStringLiteral("52122");
// Generous: the group must form and play on a machine loaded several times over.
constexpr qint64 TIME_LIMIT_MS = 600000;
// The fastest clock's tick: a game waiting for the others sends its date once a tick.
constexpr qint64 WAITING_TICK_MS = 8;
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
    QStringList newcomers;
    QString ready_file;
    int silence = 0;
    QString late;
    QString late_ready_file;
    int fake_joins = 0;
    int day_ms = 0;
    qint64 play_limit_ms = TIME_LIMIT_MS;
    QString interface_name;
    bool hostile = false;
    bool forger = false;
    bool rival = false;
    bool liar = false;
    bool former = false;
    QStringList table;
    QString voter;
    int member_seconds = 10;
    int quiet_seconds = 0;
    QStringList rival_addresses;
    world_options world;
};

bool parse(const QStringList& args, run_options& o) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& key = args[i];
        static const std::pair<const char*, bool run_options::*> SWITCHES[] = {
            {"--hostile", &run_options::hostile}, {"--forger", &run_options::forger}, {"--rival", &run_options::rival},
            {"--liar", &run_options::liar},       {"--former", &run_options::former},
        };
        const auto on = std::find_if(std::begin(SWITCHES), std::end(SWITCHES),
                                     [&](const auto& s) { return key == QLatin1String(s.first); });
        if (on != std::end(SWITCHES)) {
            o.*(on->second) = true;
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
        else if (key == QLatin1String("--addresses"))
            o.rival_addresses = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (key == QLatin1String("--days"))
            o.days = value.toInt(&ok);
        else if (key == QLatin1String("--members"))
            o.members = value.toInt(&ok);
        else if (key == QLatin1String("--table"))
            o.table = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (key == QLatin1String("--voter"))
            o.voter = value;
        else if (key == QLatin1String("--member-seconds"))
            o.member_seconds = value.toInt(&ok);
        else if (key == QLatin1String("--quiet"))
            o.quiet_seconds = value.toInt(&ok);
        else if (key == QLatin1String("--outsider"))
            o.outsider = value;
        else if (key == QLatin1String("--newcomers"))
            o.newcomers = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (key == QLatin1String("--ready"))
            o.ready_file = value;
        else if (key == QLatin1String("--silence"))
            o.silence = value.toInt(&ok);
        else if (key == QLatin1String("--late"))
            o.late = value;
        else if (key == QLatin1String("--late-ready"))
            o.late_ready_file = value;
        else if (key == QLatin1String("--fake-joins"))
            o.fake_joins = value.toInt(&ok);
        else if (key == QLatin1String("--day-ms"))
            o.day_ms = value.toInt(&ok);
        else if (key == QLatin1String("--interface"))
            o.interface_name = value;
        else if (key == QLatin1String("--play-limit"))
            o.play_limit_ms = qint64(value.toInt(&ok)) * 1000;
        else if (key == QLatin1String("--seed"))
            o.world.seed = value.toUInt(&ok);
        else if (key == QLatin1String("--data"))
            o.world.data_folder = value;
        else
            return false;
        if (!ok)
            return false;
    }
    if (o.forger)
        return !o.address.isEmpty() && !o.outsider.isEmpty();
    if (o.rival || o.former) {
        o.address = o.rival_addresses.value(0);
        return o.rival_addresses.size() >= 2 && (o.rival || !o.name.isEmpty());
    }
    if (o.liar)
        return !o.address.isEmpty() && !o.name.isEmpty();
    return !o.address.isEmpty() && (o.hostile || !o.name.isEmpty()) && o.days >= 0 && o.members >= 1;
}

// The interface the group is joined on: the loopback unless --interface names another.
QString g_interface_name;

QNetworkInterface group_interface() {
    if (!g_interface_name.isEmpty())
        return QNetworkInterface::interfaceFromName(g_interface_name);
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack))
            return i;
    return {};
}

// The group's log, written through at once: the tests read it while the games still play.
void log_group_line(const QString& line) {
    err() << line.left(200) << "\n";
    err().flush();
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

// The silence limit of the setting, in this process's own settings file; 0 keeps the game's.
void set_silence(int seconds) {
    if (seconds > 0)
        save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), NET_SILENCE_KEY, QString::number(seconds));
}

// Waits, handling the group's lines, until `done` holds; false when it did not within the limit.
template <typename Done> bool wait_until(Done done, qint64 limit_ms = TIME_LIMIT_MS / 2) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit_ms)
            return false;
        short_pause();
    }
    return true;
}

// The same, sending `line` to the group now and again every REPEAT_MS while it waits: a datagram may be lost in
// a loaded receiver's full queue, and the others wait for this one (as a waiting game repeats its date).
constexpr qint64 REPEAT_MS = 500;
template <typename Done> bool wait_repeating(const QString& line, Done done) {
    QElapsedTimer sent;
    return wait_until([&] {
        if (!sent.isValid() || sent.elapsed() >= REPEAT_MS) {
            QString text = line;
            send_netmsg(text);
            sent.start();
        }
        return done();
    });
}

// The date of a member's last TM line; invalid before its first.
QDate member_date(const NetUserRecord& u) { return QDate(u.tm_year, u.tm_month, u.tm_day); }

// True when every other present member passes the test; addresses heard only joining play no game.
template <typename Test> bool every_other_member(Test test) {
    for (int32_t i = 0; i < g_net_user_count; ++i) {
        const NetUserRecord& u = g_net_users[std::size_t(i)];
        if ((u.role == NET_MASTER || u.role == NET_SLAVE) && u.net_address != g_net_own_address &&
            g_net_user_notes[std::size_t(i)].heard_since_join && !test(u))
            return false;
    }
    return true;
}

// True when every other present member has announced a date.
bool every_other_member_dated() {
    return every_other_member([](const NetUserRecord& u) { return member_date(u).isValid(); });
}

QString end_line() {
    QString line = QStringLiteral("end %1 master %2 shares").arg(startedate.date().toString(Qt::ISODate), master_address());
    for (int32_t s = 0; s < glob_sharecnt; ++s)
        line += QLatin1Char(' ') + QString::number(g_shares[std::size_t(s)].shares_value, 'g', 15);
    line += QStringLiteral(" available");
    for (int32_t s = 0; s < glob_sharecnt; ++s)
        line += QLatin1Char(' ') + QString::number(g_shares[std::size_t(s)].shares_noshares);
    line += QStringLiteral(" market");
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        line += QLatin1Char(' ') + QString::number(g_shiptypes[std::size_t(t)].maxshipavailable);
    return line;
}

// "-" while no master is known (a game that joins again learns it anew): the fields keep their places.
QString master_shown() { return master_address().isEmpty() ? QStringLiteral("-") : master_address(); }

// What holds a game at its day gate, for a watcher of a group that stands: the learning of the group's table, the
// hold of a computer that joined again, or the member furthest behind it (its address and date as heard here).
QString held_by() {
    if (g_net_learning.active)
        return QStringLiteral("learning");
    if (g_net_joined_again_ms != 0)
        return QStringLiteral("joined-again");
    const int32_t s = slowest_member();
    if (s < 0 || g_net_users[std::size_t(s)].net_address == g_net_own_address)
        return QStringLiteral("-");
    const NetUserRecord& u = g_net_users[std::size_t(s)];
    return u.net_address + QLatin1Char(' ') + member_date(u).toString(Qt::ISODate);
}

QString day_line(int32_t day) {
    double lowest = 0;
    for (int32_t s = 0; s < glob_sharecnt; ++s)
        if (s == 0 || g_shares[std::size_t(s)].shares_value < lowest)
            lowest = g_shares[std::size_t(s)].shares_value;
    if (qEnvironmentVariableIsSet("NETRUN_SHARES"))
        for (int32_t s = 0; s < glob_sharecnt; ++s)
            err() << "share " << g_shares[std::size_t(s)].shares_aname << " " << g_shares[std::size_t(s)].shares_value << "\n";
    double sum = 0;
    for (int32_t s = 0; s < glob_sharecnt; ++s)
        sum += g_shares[std::size_t(s)].shares_value;
    int32_t forged = 0;
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        forged += g_shiptypes[std::size_t(t)].maxshipavailable == FORGED_COUNT;
    return QStringLiteral("day %1 %2 master %3 lowest-share %4 forged-market %5 prices-sum %6")
        .arg(day)
        .arg(startedate.date().toString(Qt::ISODate), master_shown())
        .arg(lowest)
        .arg(forged)
        .arg(sum, 0, 'g', 15);
}

// A transport of its own that sends from `address`: an outsider of the group, or one that forges a member's
// address (any computer on a network can).
std::unique_ptr<multicast_transport> sender_from(const QString& address) {
    std::unique_ptr<multicast_transport> t = make_udp_transport(group_interface(), QHostAddress(address));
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

hostile_lines lies(const QString& own, const QString& master, const QString& victim, const QString& victim_name) {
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
             << QStringLiteral("SH 1e400; 1; 1; 1; 99999;x;y") << QStringLiteral("JN ev:il;2.1.2")
             // Trades at the right price: a sale of every share a Long holds, a purchase that leaves none.
             << QStringLiteral("KS  3; 1; 4; 512; 100; 150;-%1; 2147483647; 1; 0").arg(price) + banco
             << QStringLiteral("KS  3; 1; 4; 512; 100; 150;-%1; 0; 1; 0").arg(price) + banco
             << QStringLiteral("NW") << QStringLiteral("TM  1975; 1; 1") << QStringLiteral("JN ;2.1.2")
             << QStringLiteral("JN %1;2.1.2").arg(victim_name);
    h.member << repeated(QStringLiteral("KS  3; 1; 4; 512; 100; 150;-50; 100; 1; 0;Invented %1;banks"), 300)
             << repeated(QStringLiteral("SH  1; 2; 3; 4; 0;Ghost %1;mallory"), 1000)
             << repeated(QStringLiteral("CH mallory>> %1") + QString(8000, QLatin1Char('x')), 400)
             << repeated(QStringLiteral("UU"), 1000) << repeated(QStringLiteral("US"), 1000)
             << repeated(QStringLiteral("JN mallory;2.1.2"), 200);
    h.outsider << QStringLiteral("JN ;2.1.2") << QStringLiteral("JN    ;2.1.2") << QStringLiteral("JN %1;2.1.2").arg(victim_name)
               << QStringLiteral("KS  3; 1; 4; 512; 100; 150; 95; 20000; 1; 0") + banco << QStringLiteral("NW")
               << QStringLiteral("TM  1900; 1; 1") << QStringLiteral("LV x")
               << repeated(QStringLiteral("SH  1; 2; 3; 4; 0;Stray %1;nobody"), 500)
               << repeated(QStringLiteral("CH nobody>> %1"), 500) << repeated(QStringLiteral("UU"), 500)
               << repeated(QStringLiteral("US"), 500);
    return h;
}

// The outsider's answers to the newcomers' joins: a claim of the master's role and the newcomer's place. The
// first newcomer hears a stream of them that starts before it joins and ends some seconds after its JN, so its
// learning begins with the outsider's claim; the second hears them once the master's answer naming it has gone
// by.
class join_answers {
public:
    join_answers(const run_options& o, multicast_transport& outsider) : o_(o), outsider_(outsider) {}

    void start_stream() { stream_.start(); }

    // The games that formed the group before the newcomers: they joined and one of them claimed the master's role.
    bool group_formed() const {
        return joined_.size() >= o_.members - o_.newcomers.size() - 1 && !claimed_.isEmpty();
    }

    void heard(const QString& line, const QString& source) {
        if (source != o_.address && source != o_.outsider && !o_.newcomers.contains(source)) {
            if (line.startsWith(QLatin1String("JN ")))
                joined_.insert(source);
            if (line.startsWith(QLatin1String("JU  1:") + source + QLatin1Char(':')))
                claimed_.insert(source);
        }
        if (line.startsWith(QLatin1String("JN ")) && o_.newcomers.contains(source)) {
            names_[source] = line.mid(3).section(QLatin1Char(';'), 0, 0);
            if (source == o_.newcomers.first() && !first_joined_.isValid())
                first_joined_.start();
        }
        if (!line.startsWith(QLatin1String("JU ")) || source != master_address() || source == o_.address)
            return;
        if (!o_.newcomers.isEmpty() && line.contains(QLatin1Char(':') + o_.newcomers.first() + QLatin1Char(':')) &&
            !first_answer_seen_) {
            first_answer_seen_ = true;
            out() << "outsider claimed " << claims_ << " times before the master answered " << o_.newcomers.first()
                  << "\n";
        }
        if (o_.newcomers.size() > 1 && line.contains(QLatin1Char(':') + o_.newcomers.at(1) + QLatin1Char(':')) &&
            !answered_after_) {
            answered_after_ = true;
            answer(o_.newcomers.at(1));
            out() << "outsider answered " << o_.newcomers.at(1) << " after the master's answer\n";
        }
    }
    // The stream for the first newcomer: a claim every 50 milliseconds, few enough for loaded players to keep up.
    void run() {
        if (o_.newcomers.isEmpty() || !stream_.isValid() || (first_joined_.isValid() && first_joined_.elapsed() > 3000))
            return;
        if (!last_.isValid() || last_.elapsed() >= 50) {
            answer(o_.newcomers.first());
            ++claims_;
            last_.start();
        }
    }

private:
    void answer(const QString& newcomer) {
        outsider_.send(QStringLiteral("JU  1:%1: 52122:evil").arg(o_.outsider).toLatin1());
        outsider_.send(QStringLiteral("JU  2:%1: 52122:%2").arg(newcomer, names_.value(newcomer)).toLatin1());
    }

    const run_options& o_;
    multicast_transport& outsider_;
    QElapsedTimer stream_;
    QElapsedTimer first_joined_;
    QElapsedTimer last_;
    int claims_ = 0;
    bool first_answer_seen_ = false;
    bool answered_after_ = false;
    QMap<QString, QString> names_;
    QSet<QString> joined_;
    QSet<QString> claimed_;
};

// Joins from many addresses, each repeated every five seconds, the first ones spread over that time: they would
// fill the group's places if a join counted as a sign of a game.
class fake_joins {
public:
    explicit fake_joins(int count) {
        for (int k = 0; k < count; ++k) {
            senders_.push_back(sender_from(QStringLiteral("127.0.1.%1").arg(k + 1)));
            next_ms_.push_back(qint64(k) * PERIOD_MS / std::max(count, 1));
        }
        clock_.start();
    }
    void run() {
        for (std::size_t k = 0; k < senders_.size(); ++k)
            if (clock_.elapsed() >= next_ms_[k]) {
                senders_[k]->send(QStringLiteral("JN ghost %1;2.1.2").arg(k + 1).toLatin1());
                next_ms_[k] += PERIOD_MS;
            }
    }

private:
    static constexpr qint64 PERIOD_MS = 5000;
    std::vector<std::unique_ptr<multicast_transport>> senders_;
    std::vector<qint64> next_ms_;
    QElapsedTimer clock_;
};

bool write_ready(const QString& file) {
    if (file.isEmpty())
        return true;
    QFile ready(file);
    if (ready.open(QIODevice::WriteOnly))
        return true;
    err() << "netrun: cannot write " << file << "\n";
    return false;
}

// The hostile member: listens as the outsider, joins as "mallory" and answers the newcomers' joins as the
// outsider; once the group plays it holds it at its date, lies, forges the master's demotion and leave, and
// falls silent without leaving.
int run_hostile(const run_options& o) {
    static QTemporaryDir settings;
    set_settings_file(settings.filePath(QStringLiteral("netrun.ini")));
    set_silence(o.silence);
    g_hooks.wizard.add_group_log = log_group_line;
    std::unique_ptr<multicast_transport> outsider = sender_from(o.outsider);
    join_answers answers(o, *outsider);
    // The latest date each address announced, as the lines say: this process has no game date of its own, so the
    // dispatcher's next-day window would lose a member for good after one lost day line.
    QMap<QString, QDate> announced_dates;
    outsider->received = [&answers, &announced_dates](const QByteArray& datagram, const QHostAddress& source, quint16) {
        const QString line = QString::fromLatin1(datagram);
        const QString from = QHostAddress(source.toIPv4Address()).toString();
        answers.heard(line, from);
        if (line.startsWith(QLatin1String("TM "))) {
            const QStringList f = line.mid(3).split(QLatin1Char(';'));
            const QDate date(f.value(0).trimmed().toInt(), f.value(1).trimmed().toInt(), f.value(2).trimmed().toInt());
            if (date.isValid() && date > announced_dates.value(from))
                announced_dates[from] = date;
        }
    };
    // It joins a group that the games formed: it is never the first, so never the master.
    if (!wait_until([&answers] { return answers.group_formed(); })) {
        err() << "netrun: the games did not form a group\n";
        return 1;
    }
    MCast1().DataIn = MCast1_DataIn;
    const QString refusal = join_network_game(MCast1(), GROUP, PORT, QStringLiteral("mallory"));
    if (!refusal.isEmpty()) {
        err() << "netrun: " << refusal << "\n";
        return 1;
    }
    // The newcomers are let in (the ready file) once the group without them has formed and this member knows it.
    if (!wait_until([&o] {
            return present_members() >= o.members - o.newcomers.size() && !master_address().isEmpty() &&
                   master_address() != o.address && !g_net_learning.active;
        })) {
        err() << "netrun: the group did not form (" << present_members() << " present)\n";
        return 1;
    }
    answers.start_stream();
    if (!write_ready(o.ready_file))
        return 1;
    auto master_date = [&announced_dates] { return announced_dates.value(master_address()); };
    // It lies once the whole group plays: every member there and every other one has announced a date.
    auto playing = [&o, &master_date] {
        return present_members() >= o.members && master_address() != o.address && !g_net_learning.active &&
               master_date().isValid() && find_stock(QStringLiteral("Banco Inter")) != NO_STOCK &&
               every_other_member_dated();
    };
    QElapsedTimer clock;
    clock.start();
    // Until then it announces the master's date as its own, as a member that keeps up: the games play once every
    // member has announced a date.
    QElapsedTimer announced;
    while (!playing()) {
        if (clock.elapsed() > TIME_LIMIT_MS / 2) {
            err() << "netrun: the group did not play (" << present_members() << " present, master "
                  << master_address() << ", " << glob_sharecnt << " companies listed)\n";
            return 1;
        }
        const QDate date = master_date();
        if (date.isValid() && (!announced.isValid() || announced.elapsed() >= REPEAT_MS)) {
            MCast1().DataToSend(QStringLiteral("TM  %1; %2; %3").arg(date.year()).arg(date.month()).arg(date.day()));
            announced.start();
        }
        answers.run();
        short_pause();
    }
    const QString master = master_address();
    QString victim;
    QString victim_name;
    QString master_name;
    for (int32_t i = 0; i < g_net_user_count; ++i) {
        const NetUserRecord& u = g_net_users[std::size_t(i)];
        if (u.role == NET_SLAVE && u.net_address != o.address) {
            victim = u.net_address;
            victim_name = u.net_name;
        }
        if (u.role == NET_MASTER)
            master_name = u.net_name;
    }
    // Its date holds the group: every game waits for the slowest member until this one falls silent.
    const QDate today = master_date();
    MCast1().DataToSend(QStringLiteral("TM  %1; %2; %3").arg(today.year()).arg(today.month()).arg(today.day()));
    pause_ms(200);
    const hostile_lines h = lies(o.address, master, victim, victim_name);
    std::unique_ptr<multicast_transport> own = sender_from(o.address);
    send_paced(*own, h.member);
    send_paced(*outsider, h.outsider);
    pause_ms(1000);
    std::unique_ptr<multicast_transport> as_master = sender_from(master);
    as_master->send(QStringLiteral("JU  2:%1: 52122:%2").arg(master, master_name).toLatin1());
    pause_ms(1000);
    std::unique_ptr<fake_joins> fakes;
    auto attack = [&master_date](const char* name) {
        out() << "attack " << name << " " << master_date().toString(Qt::ISODate) << "\n";
        out().flush();
    };
    // The date this member announces, again every REPEAT_MS: between the attacks it keeps the group standing the
    // day after (and this member in it: a member heard only joining is dropped for silence).
    QDate said;
    auto announce = [&](const QDate& date) {
        if (date != said || !announced.isValid() || announced.elapsed() >= REPEAT_MS) {
            MCast1().DataToSend(QStringLiteral("TM  %1; %2; %3").arg(date.year()).arg(date.month()).arg(date.day()));
            said = date;
            announced.start();
        }
    };
    // Lets the group play until the master is `days` days on, announcing the master's date as its own up to
    // then; the group stands again the day after.
    auto play_days = [&](int days) {
        const QDate target = master_date().addDays(days);
        const bool moved = wait_until([&] {
            announce(std::min(master_date(), target));
            if (fakes)
                fakes->run();
            return master_date() > target;
        });
        if (!moved)
            err() << "netrun: the group stopped at " << master_date().toString(Qt::ISODate) << ", master "
                  << master_address() << "\n";
        return moved;
    };
    // The master's address names another member master.
    as_master->send(QStringLiteral("JU  1:%1: 52122:%2").arg(victim, victim_name).toLatin1());
    attack("master-naming-another");
    if (!play_days(3))
        return 1;
    // Renamed "!", it would win the election that the master's forged leave calls; as that master it names the
    // real one a member at once, starts a new game and holds the group at an old date.
    MCast1().DataToSend(QStringLiteral("JN !;2.1.2"));
    pause_ms(500);
    as_master->send(QStringLiteral("LV %1").arg(master_name).toLatin1());
    MCast1().DataToSend(QStringLiteral("JU  2:%1: 52122:%2").arg(master, master_name));
    MCast1().DataToSend(QStringLiteral("NW"));
    MCast1().DataToSend(QStringLiteral("TM  1976; 1; 1"));
    // Its own copy of the leave taken (it elects itself), then the master's answer heard: every game has that
    // answer queued before the lines this member sends next.
    wait_until([&master] { return master_address() != master; }, 10000);
    if (!wait_until([&master] { return master_address() == master; }, 60000)) {
        err() << "netrun: the master did not come back after its forged leave\n";
        return 1;
    }
    // What it would say as the master it meant to be: a quote far below any price, and the ship market.
    for (const QString& line :
         {QStringLiteral("JU  2:%1: 52122:%2").arg(master, master_name), QStringLiteral("JU  1:%1: 52122:!").arg(o.address),
          QStringLiteral("KS  3; 1; 4; 512; 100; 150; .5; 20000; 1; 0;Banco Inter;banks"),
          QStringLiteral("SI 3;0;%1;1;%1;2;%1").arg(FORGED_COUNT), QStringLiteral("SI 1;0;%1").arg(FORGED_COUNT)})
        MCast1().DataToSend(line);
    attack("forged-leave");
    if (!play_days(3))
        return 1;
    // Joins from many addresses, repeated, then a game that joins late.
    if (o.fake_joins > 0 && !o.late.isEmpty()) {
        fakes = std::make_unique<fake_joins>(o.fake_joins);
        QElapsedTimer joining;
        joining.start();
        const QDate held = said;
        if (!wait_until([&] {
                announce(held);
                fakes->run();
                return joining.elapsed() > 3000;
            }) ||
            !write_ready(o.late_ready_file))
            return 1;
        if (!wait_until([&] {
                announce(held);
                fakes->run();
                // Its dates as the group hears them: this member's own table, full of the joins it repeats, may
                // have no place for the late game on a loaded machine, where the games' tables took it.
                return announced_dates.value(o.late).isValid();
            })) {
            err() << "netrun: the late game did not join\n";
            return 1;
        }
        attack("repeated-joins");
        if (!play_days(3))
            return 1;
    }
    QString ignored;
    MCast1().set_active(false, ignored);
    out() << "hostile sent " << h.member.size() + h.outsider.size() + 2 << " lines, forged the demotion, a role line"
          << " and the leave of " << master << "\n";
    return 0;
}

int run_game(const run_options& o) {
    QString error;
    if (!set_up_world(o.world, error)) {
        err() << "netrun: " << error << "\n";
        return 2;
    }
    usestockmarket = 1;
    set_silence(o.silence);
    // The dispatcher's log (joins, leaves, dropped lines) goes to standard error.
    g_hooks.wizard.add_group_log = log_group_line;
    // Lines heard per command, for the closing line; who said "done" in the chat.
    static QMap<QString, int> heard;
    static QSet<QString> done;
    MCast1().DataIn = [](const QString& text, const QString& source, int16_t port) {
        ++heard[text.left(2)];
        if (text.startsWith(QLatin1String("CH ")) && text.endsWith(QLatin1String(">> done")))
            done.insert(source);
        MCast1_DataIn(text, source, port);
    };
    const QString refusal = join_network_game(MCast1(), GROUP, PORT, o.name);
    if (!refusal.isEmpty()) {
        err() << "netrun: " << refusal << "\n";
        return 1;
    }
    // The group is formed once every member is in and this computer has learned its master.
    if (!wait_until([&o] {
            return present_members() >= o.members && !master_address().isEmpty() && !g_net_learning.active;
        })) {
        err() << "netrun: the group did not form (" << present_members() << " present, master " << master_address()
              << ")\n";
        return 1;
    }
    out() << "learned master " << master_address() << "\n";
    // It announces its date, as the main screen does when it appears, and plays once every other member has
    // announced one: a game that played its days alone would send them in one burst, and a loaded receiver's
    // full queue would lose the master's quotes of the last days.
    if (!wait_repeating(day_gate_line(), every_other_member_dated)) {
        err() << "netrun: the others did not announce a date\n";
        return 1;
    }
    QElapsedTimer started;
    started.start();
    int64_t waited_ticks = 0;
    qint64 waited_ms = 0;
    QString last_waiting;
    for (int32_t day = 1; day <= o.days; ++day) {
        const QDate today = startedate.date();
        QElapsedTimer day_clock;
        day_clock.start();
        while (startedate.date() == today) {
            if (started.elapsed() > o.play_limit_ms) {
                err() << "netrun: day " << day << " was not reached in time\n";
                return 1;
            }
            QElapsedTimer tick;
            tick.start();
            Timer_sim_Timer();
            do_events();
            // A waiting tick comes as the fastest clock's would; each sends the date again.
            if (g_clock.net_waiting == 1) {
                // A game waiting at its day gate writes no day line: the master it follows meanwhile is told
                // in a line of its own, so a watcher sees a group agree while a part far behind catches up.
                const QString waiting = QStringLiteral("waiting %1 %2 master %3 for %4")
                                            .arg(day)
                                            .arg(today.toString(Qt::ISODate), master_shown(), held_by());
                if (waiting != last_waiting) {
                    out() << waiting << "\n";
                    out().flush();
                    last_waiting = waiting;
                }
                QThread::msleep(std::max<qint64>(1, WAITING_TICK_MS - tick.elapsed()));
                ++waited_ticks;
                waited_ms += tick.elapsed();
            }
        }
        out() << day_line(day) << "\n";
        out().flush();
        last_waiting.clear();
        pause_ms(int(std::max<qint64>(0, o.day_ms - day_clock.elapsed())));
    }
    out() << "waited " << waited_ticks << " ticks " << waited_ms << " ms\n";
    out().flush();
    // Past the last day this computer says where it stands, after its last day's lines; the end is written once
    // every other member stands there too, so the master's last quotes have come.
    const QDate final_date = startedate.date();
    if (!wait_repeating(day_gate_line(), [&final_date] {
            return every_other_member(
                [&final_date](const NetUserRecord& u) { return member_date(u) >= final_date; });
        })) {
        err() << "netrun: the others did not finish in time\n";
        return 1;
    }
    out() << "heard";
    for (auto it = heard.cbegin(); it != heard.cend(); ++it)
        out() << " " << it.key() << " " << it.value();
    out() << "\ndropped " << net_dropped_lines() << "\n" << end_line() << "\n";
    out().flush();
    // The others write their end with this computer still in the group: it leaves once all of them said so.
    const auto all_done = [] {
        return every_other_member([](const NetUserRecord& u) { return done.contains(u.net_address); });
    };
    if (!wait_repeating(QStringLiteral("CH ") + o.name + QStringLiteral(">> done"), all_done))
        err() << "netrun: not every member said it was done\n";
    leave_network_game(MCast1(), o.name);
    return 0;
}

// The forging outsider: every join it hears is answered with its own table, as one outsider can keep a newcomer
// out where a single table is taken for the group's word.
void play_rival(const run_options& o);

int run_forger(const run_options& o) {
    std::unique_ptr<multicast_transport> own = sender_from(o.address);
    multicast_transport& sender = *own;
    own->received = [&o, &sender](const QByteArray& datagram, const QHostAddress&, quint16) {
        const QString line = QString::fromLatin1(datagram);
        if (!line.startsWith(QLatin1String("JN ")))
            return;
        const QString name = line.mid(3).section(QLatin1Char(';'), 0, 0);
        sender.send(QStringLiteral("JU  1:%1: 52122:evil").arg(o.address).toLatin1());
        sender.send(QStringLiteral("JU  2:%1: 52122:%2").arg(o.outsider, name).toLatin1());
        out() << "forged " << name << "\n";
        out().flush();
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < o.play_limit_ms)
        short_pause();
    return 0;
}

// The rival outsider: a game of its own from addresses never in the group, its table and its answers to every join
// said from all of them, as many computers of one game would.
int run_rival(const run_options& o) {
    play_rival(o);
    return 0;
}

// A game of the group's engine joined as NAME, left in the wizard; false, said, when the group or its master
// could not be reached.
bool join_as_member(const run_options& o) {
    QString error;
    if (!set_up_world(o.world, error)) {
        err() << "netrun: " << error << "\n";
        return false;
    }
    set_silence(o.silence);
    g_hooks.wizard.add_group_log = log_group_line;
    MCast1().DataIn = MCast1_DataIn;
    const QString refusal = join_network_game(MCast1(), GROUP, PORT, o.name);
    if (!refusal.isEmpty()) {
        err() << "netrun: " << refusal << "\n";
        return false;
    }
    if (!wait_until([] { return !master_address().isEmpty() && !g_net_learning.active; })) {
        err() << "netrun: no master learned\n";
        return false;
    }
    return true;
}

// The member that lies: a computer of the group that claims the master's part with a table of its own making, and
// maybe a second address of its own voting for it. It never leaves and is never out of the group.
int run_liar(const run_options& o) {
    std::unique_ptr<multicast_transport> own = sender_from(o.address);
    std::unique_ptr<multicast_transport> voter;
    own->send((QStringLiteral("JN ") + o.name + QLatin1Char(';') + NETWORK_VERSION).toLatin1());
    if (!o.voter.isEmpty()) {
        voter = sender_from(o.voter);
        voter->send((QStringLiteral("JN zz;") + NETWORK_VERSION).toLatin1());
    }
    const QString claim = QStringLiteral("JU  1:%1: 52122:%2").arg(o.address, o.name);
    // With a quiet while, a member first, then silent, then claiming.
    const qint64 quiet_from_ms = o.quiet_seconds > 0 ? qint64(o.member_seconds) * 1000 : 0;
    const qint64 claim_from_ms = o.quiet_seconds > 0 ? qint64(o.member_seconds + o.quiet_seconds) * 1000 : 0;
    int64_t lied = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 next_ms = 1000;
    while (clock.elapsed() < o.play_limit_ms) {
        if (clock.elapsed() >= next_ms) {
            const qint64 at = clock.elapsed();
            const bool claiming = at >= claim_from_ms;
            QStringList lines{QStringLiteral("CN"), QStringLiteral("CH ") + o.name + QStringLiteral(">> hi")};
            QStringList voter_lines{QStringLiteral("CN"), QStringLiteral("CH zz>> hi")};
            if (claiming) {
                lines << claim;
                for (const QString& named : o.table)
                    lines << QStringLiteral("JU  2:%1: 52122:x").arg(named);
                voter_lines << claim;
                lied += lines.size() - 2;
            }
            if (claiming || at < quiet_from_ms) {
                for (const QString& line : std::as_const(lines))
                    own->send(line.toLatin1());
                if (voter)
                    for (const QString& line : std::as_const(voter_lines))
                        voter->send(line.toLatin1());
            }
            next_ms += 1000;
        }
        short_pause();
    }
    out() << "lied " << lied << "\n";
    return 0;
}

// The former member: it plays in the group a while, leaves it, and goes on from its old address as the master of
// addresses of its own.
int run_former(const run_options& o) {
    if (!join_as_member(o))
        return 1;
    out() << "joined master " << master_address() << "\n";
    out().flush();
    QElapsedTimer clock;
    clock.start();
    qint64 next_ms = 0;
    while (clock.elapsed() < qint64(o.member_seconds) * 1000) {
        if (clock.elapsed() >= next_ms) {
            MCast1().DataToSend(QStringLiteral("CH ") + o.name + QStringLiteral(">> hi"));
            next_ms += 1000;
        }
        short_pause();
    }
    leave_network_game(MCast1(), o.name);
    out() << "left\n";
    out().flush();
    play_rival(o);
    return 0;
}

void play_rival(const run_options& o) {
    std::vector<std::unique_ptr<multicast_transport>> senders;
    for (const QString& a : o.rival_addresses)
        senders.push_back(sender_from(a));
    const auto send_tables = [&o, &senders] {
        for (auto& sender : senders)
            for (const QString& named : o.rival_addresses)
                sender->send((named == o.rival_addresses.first() ? QStringLiteral("JU  1:%1: 52122:!").arg(named)
                                                                 : QStringLiteral("JU  2:%1: 52122:x%1").arg(named))
                                 .toLatin1());
    };
    senders.front()->received = [&send_tables](const QByteArray& datagram, const QHostAddress&, quint16) {
        const QString line = QString::fromLatin1(datagram);
        if (!line.startsWith(QLatin1String("JN ")))
            return;
        send_tables();
        out() << "answered " << line.mid(3).section(QLatin1Char(';'), 0, 0) << "\n";
        out().flush();
    };
    QElapsedTimer clock;
    clock.start();
    qint64 next_ms = 0;
    while (clock.elapsed() < o.play_limit_ms) {
        if (clock.elapsed() >= next_ms) {
            for (auto& sender : senders)
                for (const char* line : {"CH spam>> hi", "TM  1985; 3; 20", "CN"})
                    sender->send(line);
            send_tables();
            next_ms += 1000;
        }
        short_pause();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    run_options o;
    if (!parse(app.arguments(), o)) {
        err() << "usage: netrun --name NAME --address A --days D [--seed S] [--members N] [--data FOLDER] [--silence S]"
                 " [--day-ms M] [--interface NAME] [--play-limit S]\n"
                 "       netrun --hostile --address A [--outsider B] [--members N] [--newcomers C,D] [--ready FILE]"
                 " [--silence S]\n"
                 "       netrun --forger --address A --outsider B [--interface NAME] [--play-limit S]\n"
                 "       netrun --rival --addresses A1,A2,... [--interface NAME] [--play-limit S]\n"
                 "       netrun --liar --name NAME --address A --table T1,T2,... [--voter V] [--quiet Q"
                 " [--member-seconds M]] [--interface NAME] [--play-limit S]\n"
                 "       netrun --former --name NAME --addresses A1,A2,... [--member-seconds M] [--silence S]"
                 " [--interface NAME] [--play-limit S]\n";
        return 2;
    }
    g_interface_name = o.interface_name;
    if (!group_interface().isValid()) {
        err() << "netrun: no interface " << o.interface_name << "\n";
        return 2;
    }
    const QHostAddress source(o.address);
    set_multicast_transport_maker([source] { return make_udp_transport(group_interface(), source); });
    if (o.forger)
        return run_forger(o);
    if (o.rival)
        return run_rival(o);
    if (o.liar)
        return run_liar(o);
    if (o.former)
        return run_former(o);
    return o.hostile ? run_hostile(o) : run_game(o);
}
