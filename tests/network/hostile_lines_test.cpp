// The dispatcher against a member that lies and strangers that flood: every refused line by name, the guard
// around each datagram, the bounded tables and the rate of answers.
#include "net_fixture.h"

#include "core/language.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "network/net_watch.h"
#include "platform/event_loop.h"
#include "stock/stock_market.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString ME = QStringLiteral("10.0.0.1");
const QString MASTER = QStringLiteral("10.0.0.2");
const QString PEER = QStringLiteral("10.0.0.3");
const QString OUTSIDER = QStringLiteral("10.0.0.66");

// What a refused line must leave as it was.
struct snapshot {
    std::vector<double> prices;
    std::vector<int32_t> shares;
    std::vector<int32_t> held;
    std::vector<int32_t> market;
    int32_t listed = 0;
    QString master;
    int16_t role = 0;
    int32_t members = 0;
    int32_t peer_day = 0;
    QString chat;
    int16_t ships = 0;
    bool operator==(const snapshot&) const = default;
};

class hostile_lines : public net_group_test {
protected:
    void SetUp() override {
        net_group_test::SetUp();
        set_settings_file(settings_dir.filePath(QStringLiteral("settings.ini")));
        net_messages_tests().send_netmsg = [this](QString& text) { sent << text; };
        net_messages_tests().send_netmsg_master = [this](QString& text) {
            if (g_net_role == NET_MASTER)
                sent << text;
        };
        net_messages_tests().now_ms = [this] { return now; };
        g_hooks.wizard.add_group_log = [this](const QString& line) { log << line; };
        g_chat_history.clear();
        startedate = QDateTime(QDate(1985, 3, 7), QTime(0, 0));
        noplayers = 1;
        init_stock_market();
        g_companies[0].anzahlaktien = 1;
        g_companies[0].user_aktien = {PortfolioRecord{0, 400, 8000, 0}, PortfolioRecord{}};
        // This computer a slave of MASTER, with PEER a slave too, all at the same date.
        g_net_role = NET_SLAVE;
        g_net_own_address = ME;
        update_net_user(MASTER, int16_t(52122), NET_MASTER, QStringLiteral("master"));
        update_net_user(ME, int16_t(52122), NET_SLAVE, QStringLiteral("me"));
        update_net_user(PEER, int16_t(52122), NET_SLAVE, QStringLiteral("peer"));
        in(QStringLiteral("TM  1985; 3; 7"), PEER);
    }
    void TearDown() override {
        g_chat_history.clear();
        net_messages_tests().now_ms = {};
        set_settings_file({});
        net_group_test::TearDown();
    }
    static void in(const QString& line, const QString& from, bool own = false) {
        dispatch_net_line(line, from, int16_t(52122), own);
    }
    static snapshot take() {
        snapshot s;
        for (int32_t i = 0; i < glob_sharecnt; ++i) {
            s.prices.push_back(g_shares[std::size_t(i)].shares_value);
            s.shares.push_back(g_shares[std::size_t(i)].shares_noshares);
        }
        s.held.push_back(g_companies[0].user_aktien[0].shares_held);
        for (int32_t t = 0; t < ship_info_cnt; ++t)
            s.market.push_back(g_shiptypes[std::size_t(t)].maxshipavailable);
        s.listed = glob_sharecnt;
        s.master = master_address();
        s.role = g_net_role;
        s.members = present_members();
        s.peer_day = g_net_users[2].tm_day;
        s.chat = g_chat_history;
        s.ships = g_remote_ship_count;
        return s;
    }
    // This computer the master, with MASTER and PEER its slaves.
    static void on_master() {
        g_net_users[0].role = NET_SLAVE;
        g_net_users[1].role = NET_MASTER;
        update_own_role();
    }
    // This computer alone, just joined: its own JN back, no answer yet.
    void newcomer() {
        g_net_users = {};
        g_net_user_count = 0;
        g_net_learning = {};
        g_net_role = NET_MASTER;
        g_net_provisional_master = true;
        g_net_own_address.clear();
        start_learning(now);
        in(QStringLiteral("JN me;2.1.2"), ME, true);
        ASSERT_EQ(master_address(), ME);
    }
    // The group's table as each sender tells it (the master's answer to a join, every member's to a UU).
    static void answer(const QStringList& table, std::initializer_list<QString> senders) {
        for (const QString& from : senders)
            for (const QString& line : table)
                in(line, from);
    }
    // MASTER's group as its lines tell it: MASTER the master, PEER and this computer members.
    static QStringList group_table() {
        return {QStringLiteral("JU  1:10.0.0.2: 52122:master"), QStringLiteral("JU  2:10.0.0.3: 52122:peer"),
                QStringLiteral("JU  2:10.0.0.1: 52122:me")};
    }
    // MASTER's group with the table full: PEER, this computer and joins from 10.1.0.1 on that never said more.
    static QStringList table_full_of_joins() {
        QStringList group = {QStringLiteral("JU  1:10.0.0.2: 52122:master"), QStringLiteral("JU  2:10.0.0.3: 52122:peer")};
        for (int k = 1; k <= NET_MEMBER_LIMIT - 3; ++k)
            group << QStringLiteral("JU  2:10.1.0.%1: 52122:ghost %1").arg(k);
        group << QStringLiteral("JU  2:10.0.0.1: 52122:me");
        return group;
    }
    // This computer a member of the master's group of `members`, its learning over.
    static void expect_member_of(const QString& master, int32_t members) {
        EXPECT_EQ(master_address(), master);
        EXPECT_EQ(g_net_role, NET_SLAVE);
        EXPECT_EQ(present_members(), members);
        EXPECT_FALSE(g_net_learning.active);
        EXPECT_FALSE(g_net_provisional_master);
    }
    QString banco(const QString& numbers) const { return QStringLiteral("KS ") + numbers + QStringLiteral(";Banco Inter;banks"); }

    QTemporaryDir settings_dir;
    QStringList sent;
    QStringList log;
    int64_t now = 1000;
};

} // namespace

// Each line a member or a stranger might forge is dropped whole, counted and logged with its reason, and the
// game goes on with the next line. A line in this computer's name, or about its role, is answered with its
// true role (once a second at most). The last rows are seen by this computer as the master.
TEST_F(hostile_lines, every_forged_or_absurd_line_is_dropped_by_name) {
    const QString price = QString::number(g_shares[0].shares_value, 'g', 15);
    const QString member = QStringLiteral("JU  2:10.0.0.1: 52122:me");
    const QString mastership = QStringLiteral("JU  1:10.0.0.1: 52122:me");
    struct row {
        const char* name;
        QString line;
        QString from;
        const char* reason;
        QStringList answer = {};
        bool as_master = false;
    };
    const row rows[] = {
        {"a trade at a negative price that doubles every holding", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-2000; 1500000000; 1; 0")), PEER, "trade at another price"},
        {"a trade at half a dollar that bankrupts the company", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-.5; 20000; 1; 0")), PEER, "trade at another price"},
        {"a trade at an absurd price", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-1e300; 20000; 1; 0")), MASTER, "trade at another price"},
        {"a trade of an invented company", QStringLiteral("KS  3; 1; 4; 512; 100; 150;-50; 100; 1; 0;Invented;banks"), PEER, "trade of an unlisted company"},
        {"a trade of more shares than a Long holds", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-") + price + QStringLiteral("; 3000000000; 1; 0")), PEER, "number out of range"},
        {"a day quote from a member", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; .25; 20000; 1; 0")), PEER, "day quote from a member that is not the master"},
        {"a day quote beyond the price limit", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; 1e300; 20000; 1; 0")), MASTER, "number out of range"},
        {"a day quote with an endless trend", banco(QStringLiteral(" 1e9; 1; 4; 512; 100; 150; 95; 20000; 1; 0")), MASTER, "number out of range"},
        {"a day quote from a stranger", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; 95; 20000; 1; 0")), OUTSIDER, "not a member"},
        {"a listing from a member", QStringLiteral("AS Evil Corp;banks; 1; .125; 100; 5"), PEER, "not from the master"},
        {"a listing at an absurd price", QStringLiteral("AS Evil Corp;banks; 1; 1e300; 100; 5"), MASTER, "number out of range"},
        {"the whole ship market from a member", QStringLiteral("SI 3;0;7777;1;7777;2;7777"), PEER, "market of every type not from the master"},
        {"a negative market count", QStringLiteral("SI 1;0;-5"), PEER, "unknown ship type or negative count"},
        {"a member's market count far above the market's", QStringLiteral("SI 1;0;7777"), PEER, "market count no trade of the sender explains"},
        {"a member's market count that makes a type unbuyable", QStringLiteral("SI 1;3;0"), PEER, "market count no trade of the sender explains"},
        {"a member's whole market as one pair at a time", QStringLiteral("SI 1;1;7777;2;7777"), PEER, "market count no trade of the sender explains"},
        {"a member's market count two ships below the market's", QStringLiteral("SI 1;0;8"), PEER, "market count no trade of the sender explains"},
        {"a member's market count two ships above the market's", QStringLiteral("SI 1;1;13"), PEER, "market count no trade of the sender explains"},
        {"a date before any game", QStringLiteral("TM  1900; 1; 1"), PEER, "no date of a game"},
        {"a date that does not exist", QStringLiteral("TM  1985; 2; 30"), PEER, "no date of a game"},
        {"a date more than a week on", QStringLiteral("TM  1985; 3; 15"), PEER, "date outside the next-day window"},
        {"a date years back", QStringLiteral("TM  1975; 1; 1"), PEER, "date outside the next-day window"},
        {"a member making itself master", QStringLiteral("JU  1:10.0.0.3: 52122:peer"), PEER, "role line not from the master"},
        {"a member demoting the master", QStringLiteral("JU  2:10.0.0.2: 52122:master"), PEER, "role line not from the master"},
        {"a stranger making itself master", QStringLiteral("JU  1:10.0.0.66: 52122:evil"), OUTSIDER, "role line not from the master"},
        {"a role that is none", QStringLiteral("JU  0:10.0.0.3: 52122:peer"), MASTER, "no such role"},
        {"the master's leave sent by a stranger", QStringLiteral("LV master"), OUTSIDER, "not a member"},
        {"a stranger's chat", QStringLiteral("CH evil>> hello"), OUTSIDER, "not a member"},
        {"a stranger's ship", QStringLiteral("SH  1; 2; 3; 4; 0;Ghost;evil"), OUTSIDER, "not a member"},
        {"a stranger's company", QStringLiteral("UD evil;Evil; 1; 1; 1; 1; 1"), OUTSIDER, "not a member"},
        {"a stranger's date", QStringLiteral("TM  1985; 3; 7"), OUTSIDER, "not a member"},
        {"a stranger's new game", QStringLiteral("NW"), OUTSIDER, "not from the master"},
        {"a stranger's request for summaries", QStringLiteral("US"), OUTSIDER, "not a member"},
        {"a stranger's election", QStringLiteral("UU"), OUTSIDER, "not a member"},
        {"a member's trade of every share a Long holds", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-95; 2147483647; 1; 0")), PEER, "sale of more shares than the seller bought"},
        {"a member's trade that leaves no share to start an issue", banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-95; 0; 1; 0")), PEER, "purchase beyond the buyer's cash"},
        {"a member's new game", QStringLiteral("NW"), PEER, "not from the master"},
        {"a member's old date after its new game", QStringLiteral("TM  1975; 1; 1"), PEER, "date outside the next-day window"},
        {"a join without a name", QStringLiteral("JN ;2.1.2"), OUTSIDER, "empty name"},
        {"a join with a blank name", QStringLiteral("JN    ;2.1.2"), OUTSIDER, "empty name"},
        {"a join with a present member's name", QStringLiteral("JN peer;2.1.2"), OUTSIDER, "name of another member"},
        {"a member's join that takes another member's name", QStringLiteral("JN master ;2.1.2"), PEER, "name of another member"},
        {"a demotion of the master forged with its address", QStringLiteral("JU  2:10.0.0.2: 52122:master"), MASTER, "role line demoting the master"},
        {"a line that changes this computer's own role", QStringLiteral("JU  1:10.0.0.1: 52122:me"), MASTER, "role line about this computer", {member}},
        {"the master's address naming a member master", QStringLiteral("JU  1:10.0.0.3: 52122:peer"), MASTER, "role line naming another master"},
        {"the master's address naming a stranger master", QStringLiteral("JU  1:10.0.0.66: 52122:evil"), MASTER, "role line naming another master"},
        {"this computer's address naming another master", QStringLiteral("JU  1:10.0.0.3: 52122:peer"), ME, "role line in this computer's name", {member}},
        {"this computer's address demoting the master", QStringLiteral("JU  2:10.0.0.2: 52122:master"), ME, "role line in this computer's name", {member}},
        {"this computer's leave sent by another", QStringLiteral("LV me"), ME, "leave in this computer's name", {member}},
        {"the master's address naming a member master, seen by the master", QStringLiteral("JU  1:10.0.0.3: 52122:peer"), ME, "role line in this computer's name", {mastership}, true},
        {"the master's address naming a stranger master, seen by the master", QStringLiteral("JU  1:10.0.0.66: 52122:evil"), ME, "role line in this computer's name", {mastership}, true},
        {"the master's leave sent by another, seen by the master", QStringLiteral("LV me"), ME, "leave in this computer's name", {mastership}, true},
        {"a member making this master a member", QStringLiteral("JU  2:10.0.0.1: 52122:me"), PEER, "role line about this computer", {mastership}, true},
        {"a newcomer's join with a member's name, seen by the master", QStringLiteral("JN peer;2.1.2"), QStringLiteral("10.0.0.9"), "name of another member",
         {mastership, QStringLiteral("JU  2:10.0.0.2: 52122:master"), QStringLiteral("JU  2:10.0.0.3: 52122:peer")}, true},
        {"a member's join with another member's name, seen by the master", QStringLiteral("JN master;2.1.2"), PEER, "name of another member", {}, true},
    };
    in(banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; 95; 20000; 1; 0")), MASTER);
    for (const row& r : rows) {
        if (r.as_master && g_net_role != NET_MASTER)
            on_master();
        now += 1000;
        const snapshot before = take();
        const int64_t dropped = net_dropped_lines();
        log.clear();
        sent.clear();
        in(r.line, r.from);
        EXPECT_EQ(net_dropped_lines(), dropped + 1) << r.name;
        ASSERT_FALSE(log.isEmpty()) << r.name;
        EXPECT_EQ(log.last(), QLatin1Char('[') + r.from + QStringLiteral("] ") + r.line.left(120) +
                                  QStringLiteral(" dropped (") + QString::fromLatin1(r.reason) + QLatin1Char(')'))
            << r.name;
        EXPECT_TRUE(take() == before) << r.name;
        EXPECT_EQ(sent, r.answer) << r.name;
    }
}

// A member renamed to win the election ("!") forges the master's leave and at once names the master a member;
// whatever it sends after that, the master's own answer gives it its place back, on a member as on the master,
// and the forger's quote and market are a member's again.
TEST_F(hostile_lines, a_master_whose_leave_was_forged_takes_its_place_back_from_the_forger) {
    const QString forged_quote = banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; .5; 20000; 1; 0"));
    for (const bool as_master : {false, true}) {
        SCOPED_TRACE(as_master ? "seen by the master" : "seen by a member");
        const QString victim = as_master ? ME : MASTER;
        const QString victim_name = as_master ? QStringLiteral("me") : QStringLiteral("master");
        if (as_master)
            on_master();
        const snapshot before = take();
        in(QStringLiteral("JN !;2.1.2"), PEER);
        log.clear();
        sent.clear();
        in(QStringLiteral("LV ") + victim_name, victim);
        const QString demotion = QStringLiteral("JU  2:%1: 52122:%2").arg(victim, victim_name);
        in(demotion, PEER);
        in(QStringLiteral("JU  1:10.0.0.3: 52122:!"), PEER);
        if (as_master) {
            EXPECT_TRUE(log.contains(QStringLiteral("[10.0.0.3] ") + demotion + QStringLiteral(" dropped (role line about this computer)")));
            EXPECT_TRUE(sent.contains(QStringLiteral("JU  1:10.0.0.1: 52122:me")));
        } else {
            EXPECT_EQ(log.filter(QStringLiteral(" dropped (")).value(0),
                      QStringLiteral("[10.0.0.3] ") + demotion + QStringLiteral(" dropped (role line about a computer that left)"));
            // The master hears its leave forged and answers with its role.
            in(QStringLiteral("JU  1:10.0.0.2: 52122:master"), MASTER);
        }
        EXPECT_EQ(master_address(), victim);
        EXPECT_EQ(g_net_role, as_master ? NET_MASTER : NET_SLAVE);
        EXPECT_EQ(present_members(), 3);
        now += 1000;
        log.clear();
        for (const QString& line : {demotion, QStringLiteral("JU  1:10.0.0.3: 52122:!"), forged_quote,
                                    QStringLiteral("SI 3;0;7777;1;7777;2;7777"), QStringLiteral("SI 1;0;7777")})
            in(line, PEER);
        EXPECT_EQ(log.filter(QStringLiteral(" dropped (")).size(), 5) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(master_address(), victim);
        snapshot after = take();
        after.peer_day = before.peer_day;
        EXPECT_EQ(after.prices, before.prices);
        EXPECT_EQ(after.market, before.market);
        EXPECT_EQ(g_net_users[2].net_name, QStringLiteral("!"));
        in(QStringLiteral("JN peer;2.1.2"), PEER);
    }
}

// The master's day quote recorded and sent again after newer ones would put the prices back: it is refused, while
// the quote of a company that stands may come again day after day.
TEST_F(hostile_lines, a_day_quote_replaced_by_a_newer_one_is_not_taken_again) {
    const QString day1 = banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; 95; 20000; 1; 0"));
    const QString day2 = banco(QStringLiteral(" 2; 1; 4; 600; 95; 150; 97; 20000; 1; 0"));
    const int16_t stock = find_stock(QStringLiteral("Banco Inter"));
    in(day1, MASTER);
    in(day1, MASTER);
    in(day2, MASTER);
    in(day2, MASTER);
    EXPECT_EQ(g_shares[std::size_t(stock)].shares_value, 97);
    log.clear();
    in(day1, MASTER);
    EXPECT_EQ(g_shares[std::size_t(stock)].shares_value, 97);
    EXPECT_EQ(log.value(0), QStringLiteral("[10.0.0.2] ") + day1 + QStringLiteral(" dropped (quote older than one taken from the sender)"));
    in(QStringLiteral("NW"), MASTER);
    in(day1, MASTER);
    EXPECT_EQ(g_shares[std::size_t(stock)].shares_value, 95) << "a loaded game plays its days again";
}

// A member's own purchase or sale moves its type's count by one; the master sets any count.
TEST_F(hostile_lines, a_member_moves_the_market_by_its_own_trades_only) {
    in(QStringLiteral("SI 1;0;9"), PEER);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 9) << "a purchase";
    in(QStringLiteral("SI 1;0;10"), PEER);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 10) << "a sale";
    in(QStringLiteral("SI 1;0;10"), PEER);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 10) << "a purchase on two computers at once";
    in(QStringLiteral("SI 1;0;3"), MASTER);
    in(QStringLiteral("SI 5;0;4;1;0;2;99;3;13;4;14"), MASTER);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 4);
    EXPECT_EQ(g_shiptypes[1].maxshipavailable, 0);
    EXPECT_EQ(g_shiptypes[2].maxshipavailable, 99);
}

// Joins repeated from many addresses with heartbeats between them are no sign of a game either: a newcomer takes
// the place of the first of them once the table is full.
TEST_F(hostile_lines, members_heard_only_by_joins_and_heartbeats_give_their_place) {
    on_master();
    in(QStringLiteral("TM  1985; 3; 7"), MASTER);
    auto ghosts = [](const QString& line) {
        for (int k = 1; k <= NET_MEMBER_LIMIT - 3; ++k)
            in(line.arg(k), QStringLiteral("10.1.0.%1").arg(k));
    };
    ghosts(QStringLiteral("JN ghost %1;2.1.2"));
    ASSERT_EQ(present_members(), NET_MEMBER_LIMIT);
    for (int s = 0; s < 3; ++s) {
        now += 1000;
        ghosts(QStringLiteral("CN"));
        for (const QString& m : {MASTER, PEER})
            in(QStringLiteral("CN"), m);
        network_watch_tick();
    }
    sent.clear();
    in(QStringLiteral("JN newcomer;2.1.2"), QStringLiteral("10.0.0.9"));
    EXPECT_GE(find_net_user(QStringLiteral("10.0.0.9")), 0) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[10.1.0.1] heard only joining, dropped for 10.0.0.9")));
    EXPECT_TRUE(sent.contains(QStringLiteral("JU  2:10.0.0.9: 52122:newcomer")));
    for (const QString& m : {MASTER, PEER})
        EXPECT_GE(find_net_user(m), 0) << m.toStdString();
}

// A newcomer whose name a member has is answered with the group's table by the master: it finds its name there,
// the page is told and the log says so once that member is heard playing from its own address (its heartbeat, a
// date), or a second table names it so too; the others keep it out.
TEST_F(hostile_lines, a_newcomer_whose_name_is_taken_is_told_so) {
    QStringList told;
    g_hooks.wizard.name_taken = [&told](const QString& name) { told << name; };
    struct line {
        QString text;
        QString from;
    };
    const QString peer_as_me = QStringLiteral("JU  2:10.0.0.3: 52122:me");
    const QString master = QStringLiteral("JU  1:10.0.0.2: 52122:master");
    const struct {
        const char* name;
        std::vector<line> lines;
        QString told_by;
    } rows[] = {
        {"the master's table, then the holder's heartbeat", {{master, MASTER}, {peer_as_me, MASTER}, {QStringLiteral("CN"), PEER}}, PEER},
        {"the holder's heartbeat, then the master's table", {{QStringLiteral("CN"), PEER}, {master, MASTER}, {peer_as_me, MASTER}}, MASTER},
        {"the holder's heartbeat, then the master's table naming it first", {{QStringLiteral("CN"), PEER}, {peer_as_me, MASTER}, {master, MASTER}}, MASTER},
        {"the master's table and the holder's own", {{master, MASTER}, {peer_as_me, MASTER}, {master, PEER}, {peer_as_me, PEER}}, PEER},
        {"a lone master of the name, heard with its date", {{QStringLiteral("JU  1:10.0.0.2: 52122:me"), MASTER}, {QStringLiteral("TM  1985; 3; 7"), MASTER}}, MASTER},
    };
    for (const auto& r : rows) {
        newcomer();
        told.clear();
        log.clear();
        for (const line& l : r.lines)
            in(l.text, l.from);
        EXPECT_EQ(told.value(0), QStringLiteral("me")) << r.name;
        EXPECT_TRUE(log.contains(QLatin1Char('[') + r.told_by + QStringLiteral("] me name of another member")))
            << r.name << '\n' << log.join(QLatin1Char('\n')).toStdString();
    }
    g_hooks.wizard.name_taken = {};
}

// One outsider keeps no newcomer out: answering its JN with a table that gives the newcomer's name to a made-up
// computer, from the outsider's own address or forged from the master's, sent again and again or with the
// outsider's own heartbeat, is no evidence that another computer goes by that name. The newcomer stays and
// joins the real group when its answers come; the same for a member that joins again by itself after standing
// still.
TEST_F(hostile_lines, a_newcomer_answered_by_an_outsiders_forged_table_joins) {
    QStringList told;
    g_hooks.wizard.name_taken = [&told](const QString& name) { told << name; };
    const QStringList forged = {QStringLiteral("JU  1:10.0.0.66: 52122:evil"), QStringLiteral("JU  2:10.0.0.61: 52122:me")};
    const struct {
        const char* name;
        QString from;
        int times;
        bool heartbeat;
        QStringList table = {};
        bool member_heard = false;
    } rows[] = {
        {"from the outsider's own address", OUTSIDER, 1, false},
        {"forged from the master's address", MASTER, 1, false},
        {"sent again and again, with the outsider's heartbeat and this computer's own table", OUTSIDER, 5, true},
        {"giving the name to a member that is heard playing", OUTSIDER, 1, false,
         {QStringLiteral("JU  1:10.0.0.66: 52122:evil"), QStringLiteral("JU  2:10.0.0.3: 52122:me")}, true},
    };
    for (const bool by_itself : {false, true})
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            SCOPED_TRACE(by_itself ? "joining again by itself" : "the player's join");
            if (by_itself) {
                // A member of MASTER's group that heard PEER play, then stood still past the silence limit.
                g_net_users = {};
                g_net_user_notes = {};
                g_net_user_count = 0;
                g_net_learning = {};
                g_net_role = NET_SLAVE;
                g_net_provisional_master = false;
                g_net_own_address = ME;
                update_net_user(MASTER, int16_t(52122), NET_MASTER, QStringLiteral("master"));
                update_net_user(ME, int16_t(52122), NET_SLAVE, QStringLiteral("me"));
                update_net_user(PEER, int16_t(52122), NET_SLAVE, QStringLiteral("peer"));
                in(QStringLiteral("CH peer>> hi"), PEER);
                network_watch_tick();
                now += 12000;
                sent.clear();
                network_watch_tick();
                ASSERT_TRUE(sent.contains(QStringLiteral("JN me;2.1.2")));
                in(QStringLiteral("JN me;2.1.2"), ME, true);
            } else {
                newcomer();
            }
            told.clear();
            for (int k = 0; k < r.times; ++k)
                answer(r.table.isEmpty() ? forged : r.table, {r.from});
            if (r.member_heard) {
                answer(group_table(), {MASTER, PEER});
                in(QStringLiteral("CN"), PEER);
            }
            if (r.heartbeat) {
                in(QStringLiteral("CN"), r.from);
                // It asks for this computer's table, which holds its made-up computer now, and hears it back.
                sent.clear();
                in(QStringLiteral("UU"), r.from);
                EXPECT_FALSE(sent.filter(QStringLiteral(":me")).isEmpty());
                for (const QString& line : QStringList(sent))
                    in(line, ME, true);
            }
            EXPECT_TRUE(told.isEmpty());
            EXPECT_GE(find_net_user(ME), 0) << "still in the group";
            answer(group_table(), {MASTER, PEER});
            EXPECT_TRUE(told.isEmpty());
            EXPECT_EQ(master_address(), MASTER);
            EXPECT_EQ(g_net_role, NET_SLAVE);
            EXPECT_FALSE(g_net_learning.active);
            EXPECT_EQ(find_net_user(OUTSIDER), -1);
            EXPECT_GE(find_net_user(PEER), 0);
            EXPECT_TRUE(log.filter(QStringLiteral("name of another member")).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
            log.clear();
            do_events(2);
        }
    g_hooks.wizard.name_taken = {};
}

// A group of one: the outsider's claim comes first and the real master's answer ties it, one address each. The
// master's heartbeat decides, and the newcomer joins its group; it followed the outsider, whose made-up members
// then fell silent, and ended alone in a group of its own beside the real one.
TEST_F(hostile_lines, a_newcomer_answered_first_by_an_outsider_follows_a_lone_master_heard_playing) {
    newcomer();
    answer({QStringLiteral("JU  1:10.0.0.66: 52122:evil"), QStringLiteral("JU  2:10.0.0.61: 52122:me")}, {OUTSIDER});
    answer({QStringLiteral("JU  1:10.0.0.2: 52122:master"), QStringLiteral("JU  2:10.0.0.1: 52122:me")}, {MASTER});
    EXPECT_EQ(master_address(), OUTSIDER) << "one claim each: the first stands";
    in(QStringLiteral("CN"), MASTER);
    EXPECT_EQ(master_address(), MASTER);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    EXPECT_EQ(find_net_user(OUTSIDER), -1);
    EXPECT_EQ(present_members(), 2);
    for (int s = 0; s <= NET_SILENCE_SECONDS; ++s) {
        now += 1000;
        in(QStringLiteral("TM  1985; 3; 7"), MASTER);
        network_watch_tick();
    }
    EXPECT_FALSE(g_net_learning.active);
    EXPECT_EQ(master_address(), MASTER);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    EXPECT_EQ(present_members(), 2);
}

// A network break today: a member dropped for its silence is a stranger when the link comes back, and every line
// it sends is refused as a stranger's (nothing of it taken, nothing of the game changed) until it joins again.
TEST_F(hostile_lines, lines_of_a_computer_dropped_in_a_break_are_refused_as_not_a_members_until_it_joins_again) {
    for (int s = 0; s <= NET_SILENCE_SECONDS; ++s) {
        now += 1000;
        in(QStringLiteral("TM  1985; 3; 7"), MASTER);
        network_watch_tick();
    }
    ASSERT_EQ(find_net_user(PEER), -1);
    ASSERT_TRUE(log.contains(QStringLiteral("[10.0.0.3] silent, dropped")));
    const QString lines[] = {QStringLiteral("TM  1985; 3; 8"), QStringLiteral("UD Lea;Holm; 1; 2; 3; 4; 5"),
                             QStringLiteral("SH  1; 2; 3; 4; 0;Peer;peer"), QStringLiteral("SI 1;0;9"),
                             QStringLiteral("CH peer>> back"), QStringLiteral("US"), QStringLiteral("UU"),
                             banco(QStringLiteral(" 3; 1; 4; 512; 100; 150;-95; 10; 1; 0")),
                             QStringLiteral("LV peer")};
    const snapshot before = take();
    for (const QString& line : lines) {
        log.clear();
        sent.clear();
        in(line, PEER);
        EXPECT_EQ(log, QStringList{QStringLiteral("[10.0.0.3] ") + line + QStringLiteral(" dropped (not a member)")});
        EXPECT_TRUE(sent.isEmpty()) << line.toStdString();
    }
    EXPECT_TRUE(take() == before);
    in(QStringLiteral("JN peer;2.1.2"), PEER);
    EXPECT_GE(find_net_user(PEER), 0) << "its join takes it back";
}

// A member's leave naming another member: the sender leaves, and the log says who it was, never as if the named
// one had left; a leave in the sender's own name reads as the line.
TEST_F(hostile_lines, a_leave_naming_another_member_is_logged_as_its_senders) {
    in(QStringLiteral("LV master"), PEER);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.3] peer leaving (its line: LV master)"));
    EXPECT_EQ(find_net_user(PEER), -1);
    EXPECT_EQ(master_address(), MASTER);
    in(QStringLiteral("JN peer;2.1.2"), PEER);
    in(QStringLiteral("LV peer"), PEER);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.3] LV peer leaving"));
}

// The master stands still past the silence limit (a stopped process): the others drop it and elect another.
// When it runs again it joins again, follows the master they elected, takes that master's quotes and market, and
// the player reads why in the log.
TEST_F(hostile_lines, a_master_that_stood_still_past_the_limit_joins_the_group_again_as_a_member) {
    QStringList messages;
    QStringList sent_when_told;
    g_hooks.kit.add_message = [&](const QString& text, int32_t) {
        messages << text;
        sent_when_told = sent;
    };
    on_master();
    in(QStringLiteral("TM  1985; 3; 7"), MASTER);
    network_watch_tick();
    now += 12000;
    sent.clear();
    network_watch_tick();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("LV me"), QStringLiteral("JN me;2.1.2"), QStringLiteral("UU ")}));
    // The player is told after the watch's tick: in a narrow window the entry is a box, which waits for any box
    // already up, and the watch must not stand with it.
    EXPECT_TRUE(messages.isEmpty());
    do_events(2);
    EXPECT_EQ(messages, QStringList{get_text(QStringLiteral("net_rejoin"))});
    EXPECT_EQ(sent_when_told, sent) << "its lines went out before the box";
    EXPECT_TRUE(log.contains(QStringLiteral("[10.0.0.1] stood still past the silence limit, joining again")));
    // Its own join comes back; the elected master answers it, and every member its UU.
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    answer(group_table(), {MASTER, MASTER, PEER});
    expect_member_of(MASTER, 3);
    in(QStringLiteral("SI 5;0;1;1;2;2;3;3;4;4;5"), MASTER);
    EXPECT_EQ(g_shiptypes[3].maxshipavailable, 4) << "the group's market";
    in(banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; 95; 20000; 1; 0")), MASTER);
    EXPECT_EQ(g_shares[std::size_t(find_stock(QStringLiteral("Banco Inter")))].shares_value, 95) << "the group's prices";
    now += 1000;
    network_watch_tick();
    EXPECT_EQ(master_address(), MASTER) << "one master";
    g_hooks.kit.add_message = {};
}

// The master stood still while the others' words naming it master waited in its receive queue: it reads them
// after its join again went out, before that join came back. None answers the join (they were sent before the
// group heard it): it follows the master the others elected, not itself.
TEST_F(hostile_lines, a_master_that_stood_still_learns_nothing_from_the_tables_that_waited_in_its_queue) {
    on_master();
    in(QStringLiteral("TM  1985; 3; 7"), MASTER);
    network_watch_tick();
    now += 12000;
    network_watch_tick();
    ASSERT_TRUE(log.contains(QStringLiteral("[10.0.0.1] stood still past the silence limit, joining again")));
    // Their days and the word each sent now and then of whom it follows.
    answer({QStringLiteral("TM  1985; 3; 8"), QStringLiteral("JU  1:10.0.0.1: 52122:me"), QStringLiteral("TM  1985; 3; 8")},
           {MASTER, PEER});
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    // The peer answers first, its own line first (a member lists its table from its own entry on).
    answer({QStringLiteral("JU  2:10.0.0.3: 52122:peer"), QStringLiteral("JU  2:10.0.0.1: 52122:me"),
            QStringLiteral("JU  1:10.0.0.2: 52122:master")},
           {PEER});
    answer(group_table(), {MASTER, MASTER});
    expect_member_of(MASTER, 3);
    now += 1000;
    network_watch_tick();
    EXPECT_EQ(master_address(), MASTER) << "one master";
}

// The master stood still past the limit; running again, its loop reads what waited in its queue (a member's UU,
// asking for tables after electing another master), or plays its game's day, before its watch ticks. It joins
// again first: its table of before, naming itself master, goes to nobody, and the line read counts after the join.
class hostile_lines_stood_still : public hostile_lines, public ::testing::WithParamInterface<bool> {};
TEST_P(hostile_lines_stood_still, a_master_that_stood_still_joins_again_before_it_reads_or_sends_a_line) {
    on_master();
    in(QStringLiteral("TM  1985; 3; 7"), MASTER);
    network_watch_tick();
    now += 12000;
    sent.clear();
    log.clear();
    net_messages_tests().discard_waiting_lines = [this] { sent << QStringLiteral("(its queue dropped)"); };
    if (GetParam()) {
        in(QStringLiteral("UU "), PEER);
    } else {
        QString date = day_gate_line();
        send_netmsg(date);
    }
    ASSERT_GE(sent.size(), 4);
    // What waited behind the line read is dropped before the join goes out, which would be lost in a full queue.
    EXPECT_EQ(sent.mid(0, 4), (QStringList{QStringLiteral("(its queue dropped)"), QStringLiteral("LV me"),
                                           QStringLiteral("JN me;2.1.2"), QStringLiteral("UU ")}));
    EXPECT_TRUE(sent.filter(QStringLiteral("JU")).isEmpty()) << sent.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[10.0.0.1] stood still past the silence limit, joining again")));
    // Its watch, ticking at last, finds nothing more to do.
    sent.clear();
    network_watch_tick();
    EXPECT_TRUE(sent.filter(QStringLiteral("LV")).isEmpty());
}
INSTANTIATE_TEST_SUITE_P(reads_or_sends, hostile_lines_stood_still, ::testing::Bool());

// A member that stood still joins again too, and keeps the master it had.
TEST_F(hostile_lines, a_member_that_stood_still_joins_again_and_keeps_its_master) {
    network_watch_tick();
    now += 12000;
    sent.clear();
    network_watch_tick();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("LV me"), QStringLiteral("JN me;2.1.2"), QStringLiteral("UU ")}));
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    answer(group_table(), {MASTER, MASTER, PEER});
    expect_member_of(MASTER, 3);
}

// A computer that stood still comes back with its receive queue full, and its own join of the join again is lost
// there: it learns no address of its own. Its heartbeat keeps its place with the others meanwhile (a join again says
// nothing of a game), and its join goes out again after a silence limit until it comes back.
TEST_F(hostile_lines, a_computer_whose_own_join_again_was_lost_sends_it_again_until_it_comes_back) {
    network_watch_tick();
    now += 12000;
    network_watch_tick();
    ASSERT_TRUE(g_net_own_address.isEmpty());
    sent.clear();
    now += 5000;
    network_watch_tick();
    EXPECT_EQ(sent, QStringList{QStringLiteral("CN")}) << "within the limit the join may still come; the others keep "
                                                           "it by its heartbeat meanwhile";
    sent.clear();
    now += 6000;
    network_watch_tick();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("JN me;2.1.2"), QStringLiteral("CN")}));
    EXPECT_TRUE(log.contains(QStringLiteral("its own join did not come back, joining again")));
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    answer(group_table(), {MASTER, MASTER, PEER});
    expect_member_of(MASTER, 3);
    sent.clear();
    now += 11000;
    network_watch_tick();
    EXPECT_FALSE(sent.contains(QStringLiteral("JN me;2.1.2"))) << "its join came back";
    EXPECT_TRUE(sent.contains(QStringLiteral("CN"))) << "its heartbeat again";
}

// A player stands in a screen or a box long enough for the others to drop its computer, which says nothing but
// its heartbeat meanwhile; when it plays again the others would refuse its lines for good, and the two games
// drift apart. It joins again instead, once the others have dropped it; they take it back, keep it by its
// heartbeat as a member that joined, and wait for its date again.
TEST_F(hostile_lines, a_computer_whose_game_stood_past_the_pause_joins_again_and_is_waited_for) {
    const int64_t limit = NET_SILENCE_SECONDS * 1000;
    const int64_t started = now;
    int64_t rejoined = 0;
    while (rejoined == 0 && now - started < 2 * limit * NET_PAUSE_LIMITS) {
        now += 1000;
        sent.clear();
        in(QStringLiteral("TM  1985; 3; 7"), MASTER);
        in(QStringLiteral("TM  1985; 3; 7"), PEER);
        network_watch_tick();
        if (sent.contains(QStringLiteral("JN me;2.1.2")))
            rejoined = now - started;
    }
    EXPECT_GT(rejoined, limit * (NET_PAUSE_LIMITS + 1)) << "after the others dropped it";
    EXPECT_LE(rejoined, limit * (NET_PAUSE_LIMITS + 2) + 1000);
    EXPECT_TRUE(sent.contains(QStringLiteral("UU ")));

    // The master's side: the member stood, was dropped, and joins again.
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    answer(group_table(), {MASTER, PEER});
    expect_member_of(MASTER, 3);
    on_master();
    // This computer plays on, waiting for the member at its day gate.
    auto second = [&] {
        now += 1000;
        in(QStringLiteral("CN"), PEER);
        in(QStringLiteral("TM  1985; 3; 7"), MASTER);
        QString date = day_gate_line();
        send_netmsg(date);
        network_watch_tick();
    };
    for (int s = 0; s < (NET_PAUSE_LIMITS + 2) * NET_SILENCE_SECONDS && find_net_user(PEER) >= 0; ++s)
        second();
    ASSERT_EQ(find_net_user(PEER), -1) << "dropped after its pause";
    in(QStringLiteral("JN peer;2.1.2"), PEER);
    ASSERT_GE(find_net_user(PEER), 0);
    for (int k = 0; k < 2 * NET_SILENCE_SECONDS; ++k)
        second();
    EXPECT_GE(find_net_user(PEER), 0) << "its heartbeat keeps it, counted from its join";
    in(QStringLiteral("TM  1985; 3; 6"), PEER);
    startedate = QDateTime(QDate(1985, 3, 7), QTime(0, 0));
    net_messages_tests().net_day_gate = {};
    EXPECT_EQ(net_day_gate(), 1) << "the group waits for it again";
}

// Lines in this computer's name come in a flood: its true role is answered once a second, a forged leave every
// time (the others took it).
TEST_F(hostile_lines, lines_in_this_computers_name_are_answered_once_a_second) {
    on_master();
    for (int k = 0; k < 50; ++k)
        in(QStringLiteral("JU  1:10.0.0.3: 52122:peer"), ME);
    EXPECT_EQ(sent, QStringList{QStringLiteral("JU  1:10.0.0.1: 52122:me")});
    in(QStringLiteral("LV me"), ME);
    in(QStringLiteral("LV me"), ME);
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(master_address(), ME);
    EXPECT_EQ(present_members(), 3);
}

// A table and a role out of step (a master that had followed another master's line): a member gone runs the
// own-role step, so this computer is again what its own entry says.
TEST_F(hostile_lines, a_member_gone_brings_this_computers_role_back_in_step_with_its_table) {
    on_master();
    g_net_role = NET_SLAVE;
    in(QStringLiteral("LV peer"), PEER);
    EXPECT_EQ(g_net_role, NET_MASTER);
    EXPECT_EQ(master_address(), ME);
}

// Joins repeated from many addresses are no sign of a game: the table they fill takes a newcomer in the place of
// the one that joined first, and they are dropped after the silence limit while the members that speak stay.
TEST_F(hostile_lines, joins_repeated_from_many_addresses_keep_no_place) {
    on_master();
    const QString newcomer = QStringLiteral("10.0.0.9");
    auto repeat_joins = [](int count) {
        for (int k = 1; k <= count; ++k)
            in(QStringLiteral("JN ghost %1;2.1.2").arg(k), QStringLiteral("10.1.0.%1").arg(k));
    };
    for (const QString& m : {MASTER, PEER})
        in(QStringLiteral("TM  1985; 3; 7"), m);
    auto second = [&] {
        now += 1000;
        for (const QString& m : {MASTER, PEER, newcomer})
            in(QStringLiteral("CN"), m);
        network_watch_tick();
        if ((now - 1000) % 5000 == 0)
            repeat_joins(NET_MEMBER_LIMIT - 3);
    };
    repeat_joins(NET_MEMBER_LIMIT - 3);
    ASSERT_EQ(present_members(), NET_MEMBER_LIMIT);
    in(QStringLiteral("JN late;2.1.2"), QStringLiteral("10.0.0.10"));
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.10] JN late;2.1.2 dropped (group full)")) << "the joins are too new";
    for (int s = 0; s < 3; ++s)
        second();
    sent.clear();
    in(QStringLiteral("JN newcomer;2.1.2"), newcomer);
    ASSERT_GE(find_net_user(newcomer), 0);
    EXPECT_EQ(present_members(), NET_MEMBER_LIMIT);
    EXPECT_TRUE(log.contains(QStringLiteral("[10.1.0.1] heard only joining, dropped for 10.0.0.9")))
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("JU  2:10.0.0.9: 52122:newcomer")));
    for (int s = 0; s < 9; ++s)
        second();
    for (const QString& m : {MASTER, PEER, newcomer})
        EXPECT_GE(find_net_user(m), 0) << m.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[10.1.0.13] silent, dropped"))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(present_members(), NET_MEMBER_LIMIT / 2);
    EXPECT_EQ(master_address(), ME);
}

// A newcomer whose group's table is full of joins that never spoke learns its master from the members that answer.
TEST_F(hostile_lines, a_newcomer_learns_its_master_in_a_table_full_of_joins) {
    newcomer();
    const QStringList group = table_full_of_joins();
    answer(group, {MASTER, PEER});
    EXPECT_EQ(present_members(), NET_MEMBER_LIMIT);
    EXPECT_EQ(master_address(), MASTER);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    EXPECT_FALSE(g_net_learning.active);
}

// A newcomer to a game that stands hears its members by their heartbeats alone for a while, every one of them
// from the master's table: joins repeated from many addresses take none of their places, and the master's table
// naming one more computer takes the place of a join that never said more.
TEST_F(hostile_lines, a_newcomer_keeps_the_members_its_masters_table_gave_against_a_flood_of_joins) {
    newcomer();
    const QStringList group = table_full_of_joins();
    answer(group, {MASTER, PEER});
    ASSERT_EQ(present_members(), NET_MEMBER_LIMIT);
    for (int s = 0; s < 3; ++s) {
        now += 1000;
        for (const QString& m : {MASTER, PEER})
            in(QStringLiteral("CN"), m);
        network_watch_tick();
    }
    for (int k = 20; k < 20 + NET_MEMBER_LIMIT; ++k)
        in(QStringLiteral("JN ghost %1;2.1.2").arg(k), QStringLiteral("10.1.0.%1").arg(k));
    for (const QString& m : {MASTER, PEER})
        EXPECT_GE(find_net_user(m), 0) << m.toStdString();
    EXPECT_LT(find_net_user(QStringLiteral("10.1.0.20")), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("[10.1.0.20] JN ghost 20;2.1.2 dropped (group full)")));
    in(QStringLiteral("JU  2:10.0.0.9: 52122:late"), MASTER);
    EXPECT_GE(find_net_user(QStringLiteral("10.0.0.9")), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("[10.1.0.1] heard only joining, dropped for 10.0.0.9")))
        << log.join(QLatin1Char('\n')).toStdString();
    for (const QString& m : {MASTER, PEER})
        EXPECT_GE(find_net_user(m), 0) << m.toStdString();
}

// The member's trade at the right price counts; everything else of it stays this computer's own, so it can
// neither report a bankruptcy nor bend the trend.
TEST_F(hostile_lines, a_trade_at_the_right_price_changes_only_the_shares_available) {
    in(QStringLiteral("UD peer;Peer Lines; 1000000000; 1; 1; 1; 1"), PEER);
    const ShareRecord before = g_shares[0];
    const int32_t left = before.shares_noshares - 100;
    in(banco(QStringLiteral(" 1e9; 1; 4; 512; 1; 1e300;-") + QString::number(before.shares_value, 'g', 15) +
             QStringLiteral("; %1; 1; 1").arg(left)),
       PEER);
    const ShareRecord& r = g_shares[0];
    EXPECT_EQ(r.shares_noshares, left);
    EXPECT_EQ(r.shares_value, before.shares_value);
    EXPECT_EQ(r.shares_trend1, before.shares_trend1);
    EXPECT_EQ(r.shares_max1, before.shares_max1);
    EXPECT_EQ(r.shares_konkurs, 0);
    EXPECT_EQ(g_companies[0].user_aktien[0].shares_held, 400);
}

// The master's split with a count near the top of a Long stops at the top instead of failing halfway.
TEST_F(hostile_lines, a_split_of_a_huge_share_count_saturates) {
    g_companies[0].user_aktien[0].shares_held = 2000000000;
    in(banco(QStringLiteral(" 3; 1; 4; 512; 100; 1200; 1200; 1500000000; 1; 0")), MASTER);
    EXPECT_EQ(g_shares[0].shares_value, 600);
    EXPECT_EQ(g_shares[0].shares_noshares, INT32_MAX);
    EXPECT_EQ(g_companies[0].user_aktien[0].shares_held, INT32_MAX);
}

// A failure inside any step (here the player list's refresh) drops that line only.
TEST_F(hostile_lines, a_failing_step_drops_the_line_and_the_next_is_handled) {
    g_hooks.main.refresh_player_list = [] { throw overflow_error("overflow"); };
    const int64_t dropped = net_dropped_lines();
    in(QStringLiteral("UD Lea;Holm; 1; 2; 3; 4; 5"), PEER);
    EXPECT_EQ(net_dropped_lines(), dropped + 1);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.3] UD Lea;Holm; 1; 2; 3; 4; 5 dropped (overflow)"));
    g_hooks.main.refresh_player_list = {};
    in(QStringLiteral("CH peer>> still here"), PEER);
    EXPECT_EQ(g_chat_history, QStringLiteral("\r\npeer>> still here"));
}

// Joins: one entry per address (a second JN is an update), at most NET_MEMBER_LIMIT present, nobody beyond
// that answered; floods of JN, UU and US from one member are answered once a second.
TEST_F(hostile_lines, joins_and_requests_are_bounded) {
    g_net_role = NET_MASTER;
    g_net_users[0].role = NET_SLAVE;
    g_net_users[1].role = NET_MASTER;
    in(QStringLiteral("JN renamed;2.1.2"), PEER);
    EXPECT_EQ(present_members(), 3);
    EXPECT_EQ(g_net_users[2].net_name, QStringLiteral("renamed"));
    EXPECT_EQ(sent.size(), 3) << "the table for the member that joined again";
    for (int k = 0; k < 50; ++k)
        in(QStringLiteral("JN renamed;2.1.2"), PEER);
    EXPECT_EQ(sent.size(), 3) << "at most one answer a second";

    sent.clear();
    for (int k = 0; k < 100; ++k)
        in(QStringLiteral("JN guest %1;2.1.2").arg(k), QStringLiteral("10.1.0.%1").arg(k));
    EXPECT_EQ(present_members(), NET_MEMBER_LIMIT);
    EXPECT_EQ(g_net_user_count, NET_MEMBER_LIMIT);
    int answers = 0;
    for (int m = 4; m <= NET_MEMBER_LIMIT; ++m)
        answers += m;
    EXPECT_EQ(sent.size(), answers) << "one table per admitted member, nothing for the refused";
    EXPECT_EQ(log.filter(QStringLiteral("dropped (group full)")).size(), 100 - (NET_MEMBER_LIMIT - 3));

    noplayers = 1;
    sent.clear();
    for (int k = 0; k < 200; ++k) {
        in(QStringLiteral("UU"), PEER);
        in(QStringLiteral("US"), PEER);
    }
    EXPECT_EQ(sent.filter(QStringLiteral("UD ")).size(), 1);
    EXPECT_EQ(sent.filter(QStringLiteral("JU ")).size(), NET_MEMBER_LIMIT);
    now += 1000;
    in(QStringLiteral("US"), PEER);
    EXPECT_EQ(sent.filter(QStringLiteral("UD ")).size(), 2) << "a second later it is answered again";
}

// A stranger's or a member's ships fill neither the table nor the map; the chat keeps its newest lines.
TEST_F(hostile_lines, ships_and_chat_are_bounded) {
    for (int k = 0; k < 1000; ++k)
        in(QStringLiteral("SH  1; 2; 3; 4; 0;Ghost %1;evil").arg(k), PEER);
    EXPECT_EQ(g_remote_ship_count, REMOTE_SHIPS_PER_MEMBER);
    in(QStringLiteral("SH  1; 2; 3; 4; 0;Mary;master"), MASTER);
    EXPECT_EQ(g_remote_ship_count, REMOTE_SHIPS_PER_MEMBER + 1) << "another member's ships still count";

    const QString long_text(8000, QLatin1Char('x'));
    for (int k = 0; k < 100; ++k)
        in(QStringLiteral("CH evil>> %1 ").arg(k) + long_text, PEER);
    EXPECT_LE(g_chat_history.size(), CHAT_HISTORY_CHARS);
    EXPECT_TRUE(g_chat_history.endsWith(QStringLiteral("evil>> 99 ") + long_text));
    g_chat_history.clear();
    for (int k = 0; k < CHAT_HISTORY_LINES + 10; ++k)
        in(QStringLiteral("CH a>> %1").arg(k), PEER);
    EXPECT_EQ(chat_history_lines(), CHAT_HISTORY_LINES);
    EXPECT_TRUE(g_chat_history.startsWith(QStringLiteral("\r\na>> 10\r\n")));
    in(QStringLiteral("CH a>> one\r\nmaster>> two"), PEER);
    EXPECT_TRUE(g_chat_history.endsWith(QStringLiteral("\r\na>> one  master>> two"))) << "one line stays one line";
}

// Dates move a day at a time; the master's new game (NW) starts its days anew, a member's NW is refused.
TEST_F(hostile_lines, dates_move_one_day_at_a_time_and_start_anew_after_the_masters_nw) {
    in(QStringLiteral("TM  1985; 3; 8"), PEER);
    EXPECT_EQ(g_net_users[2].tm_day, 8);
    in(QStringLiteral("TM  1985; 3; 6"), PEER);
    EXPECT_EQ(g_net_users[2].tm_day, 6) << "within a day of this computer's own date";
    in(QStringLiteral("TM  1986; 1; 1"), PEER);
    EXPECT_EQ(g_net_users[2].tm_year, 1985);
    in(QStringLiteral("TM  1985; 3; 10"), PEER);
    EXPECT_EQ(g_net_users[2].tm_day, 10) << "days ahead, its lines between lost: it holds nobody back";
    in(QStringLiteral("TM  1985; 3; 5"), PEER);
    EXPECT_EQ(g_net_users[2].tm_day, 10) << "but never back beyond a day of this computer's own";
    in(QStringLiteral("NW"), PEER);
    in(QStringLiteral("TM  1980; 1; 1"), PEER);
    EXPECT_EQ(g_net_users[2].tm_year, 1985) << "a member's NW is no new run of days";
    in(QStringLiteral("TM  1985; 3; 7"), MASTER);
    in(QStringLiteral("NW"), MASTER);
    in(QStringLiteral("TM  1980; 1; 1"), MASTER);
    EXPECT_EQ(g_net_users[0].tm_year, 1980) << "a game begun later or loaded holds the group until it catches up";
}

// A member silent longer than the setting's limit is dropped as if it had left; the heartbeat keeps a member
// whose clock stands.
TEST_F(hostile_lines, a_silent_member_is_dropped_as_if_it_had_left) {
    EXPECT_EQ(net_silence_limit_ms(), NET_SILENCE_SECONDS * 1000);
    now += NET_SILENCE_SECONDS * 1000 - 500;
    in(QStringLiteral("CN"), PEER);
    now += 1000;
    network_watch_tick();
    EXPECT_EQ(sent.first(), QStringLiteral("CN")) << "the heartbeat";
    EXPECT_EQ(find_net_user(PEER), 2) << "its heartbeat kept it";
    EXPECT_EQ(find_net_user(MASTER), -1) << "the silent master is gone";
    EXPECT_EQ(master_address(), ME) << "and the slave whose name sorts first, this one, is master";
    EXPECT_EQ(g_net_role, NET_MASTER);
    EXPECT_TRUE(sent.contains(QStringLiteral("UU")));
    EXPECT_TRUE(log.contains(QStringLiteral("[10.0.0.2] silent, dropped")));
}

// The setting holds the limit; a value outside 1..3600 seconds is the default.
TEST_F(hostile_lines, the_silence_limit_is_a_setting) {
    for (const auto& [text, ms] : {std::pair{"3", 3000}, std::pair{"0", NET_SILENCE_SECONDS * 1000},
                                   std::pair{"x", NET_SILENCE_SECONDS * 1000}, std::pair{"3600", 3600000}}) {
        save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), NET_SILENCE_KEY, QString::fromLatin1(text));
        EXPECT_EQ(net_silence_limit_ms(), ms) << text;
    }
    // Edited by hand in the file while the game runs, it counts within a second.
    QFile file(settings_file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("=3600"));
    text.replace("=3600", "=7");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    QThread::msleep(1100);
    EXPECT_EQ(net_silence_limit_ms(), 7000);
}

// A heartbeat keeps a member whose game stands a while, never one whose game lines stopped for good.
TEST_F(hostile_lines, a_heartbeat_alone_keeps_a_member_only_for_the_pause_limit) {
    const int64_t limit = NET_SILENCE_SECONDS * 1000;
    int64_t kept = 0;
    while (find_net_user(PEER) >= 0 && kept < 2 * limit * NET_PAUSE_LIMITS) {
        now += 1000;
        kept += 1000;
        in(QStringLiteral("CN"), PEER);
        in(QStringLiteral("CN"), MASTER);
        network_watch_tick();
    }
    EXPECT_EQ(find_net_user(PEER), -1);
    EXPECT_GT(kept, limit * NET_PAUSE_LIMITS);
    EXPECT_LE(kept, limit * (NET_PAUSE_LIMITS + 1) + 1000);
    EXPECT_TRUE(log.contains(QStringLiteral("[10.0.0.3] silent, dropped")));
}

// A member that leaves takes its ships off the map and out of the table; the others' stay.
TEST_F(hostile_lines, a_members_ships_go_when_it_leaves) {
    for (int k = 0; k < 5; ++k)
        in(QStringLiteral("SH  1; 2; 3; 4; 0;Peer %1;peer").arg(k), PEER);
    in(QStringLiteral("SH  1; 2; 3; 4; 0;Mary;master"), MASTER);
    in(QStringLiteral("SH  1; 2; 3; 4; 0;Peer 5;peer"), PEER);
    ASSERT_EQ(g_remote_ship_count, 7);
    in(QStringLiteral("LV peer"), PEER);
    ASSERT_EQ(g_remote_ship_count, 1);
    EXPECT_EQ(g_remote_ships[0].ship_name, QStringLiteral("Mary"));
    EXPECT_EQ(g_remote_ships[0].sender, MASTER);
}

// Names and lines reach the log with their control characters as escapes.
TEST_F(hostile_lines, the_log_shows_control_characters_as_escapes) {
    in(QStringLiteral("JN \x1b[2Jred\r\n;2.1.2"), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.9] \\x1b[2Jred\\x0d\\x0a joining"));
    in(QStringLiteral("KS \x07;x"), OUTSIDER);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.66] KS \\x07;x dropped (not a member)"));
}

// The master never takes a line about its own role, not even one forged with its own address.
TEST_F(hostile_lines, the_master_keeps_its_role_against_a_demotion_forged_with_its_address) {
    on_master();
    const int64_t dropped = net_dropped_lines();
    in(QStringLiteral("JU  2:10.0.0.1: 52122:me"), ME, true);
    EXPECT_EQ(net_dropped_lines(), dropped + 1);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.1] JU  2:10.0.0.1: 52122:me dropped (role line about this computer)"));
    EXPECT_EQ(master_address(), ME);
    EXPECT_EQ(g_net_role, NET_MASTER);
    in(QStringLiteral("JU  1:10.0.0.1: 52122:me"), ME, true);
    EXPECT_EQ(net_dropped_lines(), dropped + 1) << "its own answers, as they are, change nothing";
}

// A computer joining a group that plays, answered by an outsider that claims the master's role as well as by
// the group, in either order: it ends with the group's master, the outsider in no place, and the outsider's
// lines refused once learning is over.
TEST_F(hostile_lines, a_newcomer_learns_the_real_master_whoever_answers_first) {
    const QStringList outsider = {QStringLiteral("JU  1:10.0.0.66: 52122:evil"), QStringLiteral("JU  2:10.0.0.2: 52122:master"),
                                  QStringLiteral("JU  2:10.0.0.1: 52122:me")};
    const QStringList group = {QStringLiteral("JU  2:10.0.0.3: 52122:peer"), QStringLiteral("JU  1:10.0.0.2: 52122:master"),
                               QStringLiteral("JU  2:10.0.0.1: 52122:me")};
    for (const bool outsider_first : {true, false}) {
        newcomer();
        auto answer = [](const QStringList& lines, const QString& from) {
            for (const QString& line : lines)
                in(line, from);
        };
        if (outsider_first)
            answer(outsider, OUTSIDER);
        answer(group, MASTER);
        if (!outsider_first)
            answer(outsider, OUTSIDER);
        EXPECT_EQ(master_address(), outsider_first ? OUTSIDER : MASTER) << "one claim each: the first stands";
        // Every member answers the newcomer's UU with its table: the group's master is named by two.
        answer(group, PEER);
        EXPECT_EQ(master_address(), MASTER) << outsider_first;
        EXPECT_EQ(g_net_role, NET_SLAVE) << outsider_first;
        EXPECT_EQ(find_net_user(OUTSIDER), -1) << outsider_first;
        EXPECT_EQ(present_members(), 3) << outsider_first;
        EXPECT_FALSE(g_net_learning.active) << outsider_first;
        log.clear();
        answer(outsider, OUTSIDER);
        EXPECT_EQ(master_address(), MASTER) << outsider_first;
        EXPECT_EQ(log.filter(QStringLiteral(" dropped (role line not from the master)")).size(), 2) << outsider_first;
    }
}

// Two computers join a group that plays at the same moment: one hears the other's join before the master's answer
// to its own, and answers it as the master it still counts itself. It follows the group's master all the same,
// and the group stays one.
TEST_F(hostile_lines, a_newcomer_that_hears_another_newcomer_first_follows_the_groups_master) {
    const QString other = QStringLiteral("10.0.0.4");
    newcomer();
    in(QStringLiteral("JN other;2.1.2"), other);
    in(QStringLiteral("UU "), other);
    ASSERT_EQ(find_net_user(other), 1);
    // The master's answer to this computer's join, then a member's answer to its UU.
    const QStringList group = {QStringLiteral("JU  1:10.0.0.2: 52122:master"), QStringLiteral("JU  2:10.0.0.3: 52122:peer"),
                               QStringLiteral("JU  2:10.0.0.4: 52122:other"), QStringLiteral("JU  2:10.0.0.1: 52122:me")};
    answer(group, {MASTER, PEER});
    expect_member_of(MASTER, 4);
    // The master's lines all taken (the member's after the master's confirmation are not needed).
    EXPECT_TRUE(log.filter(QStringLiteral("[10.0.0.2]")).filter(QStringLiteral(" dropped")).isEmpty())
        << log.join(QLatin1Char('\n')).toStdString();
}

// The group's first computer, still learning, answers a join and is named master by a member: one outsider's
// claim does not take the group from it, and once most members name it, its learning ends.
TEST_F(hostile_lines, a_first_master_named_by_a_member_keeps_its_role_while_learning) {
    newcomer();
    in(QStringLiteral("JN peer;2.1.2"), PEER);
    EXPECT_TRUE(sent.contains(QStringLiteral("JU  1:10.0.0.1: 52122:me"))) << sent.join(QLatin1Char('\n')).toStdString();
    in(QStringLiteral("JN master;2.1.2"), MASTER);
    // The member's answer to the third computer's UU names this one master.
    in(QStringLiteral("JU  1:10.0.0.1: 52122:me"), PEER);
    in(QStringLiteral("JU  1:10.0.0.66: 52122:evil"), OUTSIDER);
    EXPECT_EQ(master_address(), ME);
    EXPECT_EQ(g_net_role, NET_MASTER);
    EXPECT_EQ(find_net_user(OUTSIDER), -1);
    EXPECT_TRUE(g_net_learning.active);
    in(QStringLiteral("JU  1:10.0.0.1: 52122:me"), MASTER);
    EXPECT_FALSE(g_net_learning.active);
    EXPECT_FALSE(g_net_provisional_master);
    in(QStringLiteral("JU  1:10.0.0.66: 52122:evil"), OUTSIDER);
    EXPECT_EQ(master_address(), ME);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.66] JU  1:10.0.0.66: 52122:evil dropped (role line not from the master)"));
}

// A computer that hears no master within the silence limit stays the master of its own join.
TEST_F(hostile_lines, a_newcomer_that_hears_no_master_stays_master) {
    newcomer();
    now += NET_SILENCE_SECONDS * 1000 + 1;
    network_watch_tick();
    EXPECT_FALSE(g_net_learning.active);
    EXPECT_FALSE(g_net_provisional_master);
    in(QStringLiteral("JU  1:10.0.0.66: 52122:evil"), OUTSIDER);
    EXPECT_EQ(master_address(), ME);
    EXPECT_EQ(g_net_role, NET_MASTER);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.66] JU  1:10.0.0.66: 52122:evil dropped (role line not from the master)"));
}
