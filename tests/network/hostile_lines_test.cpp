// The dispatcher against a member that lies and strangers that flood: every refused line by name, the guard
// around each datagram, the bounded tables and the rate of answers.
#include "net_fixture.h"

#include "core/numbers.h"
#include "core/settings.h"
#include "network/net_watch.h"
#include "stock/stock_market.h"

#include <QTemporaryDir>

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
        update_net_user(MASTER, 52122, NET_MASTER, QStringLiteral("master"));
        update_net_user(ME, 52122, NET_SLAVE, QStringLiteral("me"));
        update_net_user(PEER, 52122, NET_SLAVE, QStringLiteral("peer"));
        in(QStringLiteral("TM  1985; 3; 7"), PEER);
    }
    void TearDown() override {
        g_chat_history.clear();
        net_messages_tests().now_ms = {};
        set_settings_file({});
        net_group_test::TearDown();
    }
    static void in(const QString& line, const QString& from, bool own = false) {
        dispatch_net_line(line, from, 52122, own);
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
    QString banco(const QString& numbers) const { return QStringLiteral("KS ") + numbers + QStringLiteral(";Banco Inter;banks"); }

    QTemporaryDir settings_dir;
    QStringList sent;
    QStringList log;
    int64_t now = 1000;
};

} // namespace

// Each line a member or a stranger might forge is dropped whole, counted and logged with its reason, and the
// game goes on with the next line.
TEST_F(hostile_lines, every_forged_or_absurd_line_is_dropped_by_name) {
    const QString price = QString::number(g_shares[0].shares_value, 'g', 15);
    struct row {
        const char* name;
        QString line;
        QString from;
        const char* reason;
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
        {"a date before any game", QStringLiteral("TM  1900; 1; 1"), PEER, "no date of a game"},
        {"a date that does not exist", QStringLiteral("TM  1985; 2; 30"), PEER, "no date of a game"},
        {"a date two days on", QStringLiteral("TM  1985; 3; 9"), PEER, "date outside the next-day window"},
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
        {"a stranger's new game", QStringLiteral("NW"), OUTSIDER, "not a member"},
        {"a stranger's request for summaries", QStringLiteral("US"), OUTSIDER, "not a member"},
        {"a stranger's election", QStringLiteral("UU"), OUTSIDER, "not a member"},
    };
    in(banco(QStringLiteral(" 3; 1; 4; 512; 100; 150; 95; 20000; 1; 0")), MASTER);
    for (const row& r : rows) {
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
        EXPECT_TRUE(sent.isEmpty()) << r.name;
    }
}

// The member's trade at the right price counts; everything else of it stays this computer's own, so it can
// neither report a bankruptcy nor bend the trend.
TEST_F(hostile_lines, a_trade_at_the_right_price_changes_only_the_shares_available) {
    const ShareRecord before = g_shares[0];
    in(banco(QStringLiteral(" 1e9; 1; 4; 512; 1; 1e300;-") + QString::number(before.shares_value, 'g', 15) +
             QStringLiteral("; 1234; 1; 1")),
       PEER);
    const ShareRecord& r = g_shares[0];
    EXPECT_EQ(r.shares_noshares, 1234);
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
        in(QStringLiteral("JN guest;2.1.2"), QStringLiteral("10.1.0.%1").arg(k));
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

// Dates move a day at a time; a new game (NW) starts the sender's days anew.
TEST_F(hostile_lines, dates_move_one_day_at_a_time_and_start_anew_after_nw) {
    in(QStringLiteral("TM  1985; 3; 8"), PEER);
    EXPECT_EQ(g_net_users[2].tm_day, 8);
    in(QStringLiteral("TM  1985; 3; 6"), PEER);
    EXPECT_EQ(g_net_users[2].tm_day, 6) << "within a day of this computer's own date";
    in(QStringLiteral("TM  1986; 1; 1"), PEER);
    EXPECT_EQ(g_net_users[2].tm_year, 1985);
    in(QStringLiteral("NW"), PEER);
    in(QStringLiteral("TM  1980; 1; 1"), PEER);
    EXPECT_EQ(g_net_users[2].tm_year, 1980) << "a game begun later or loaded holds the group until it catches up";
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
}
