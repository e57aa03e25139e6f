// One computer's dispatcher on lines as they arrive: each command's fields, the own-line rules, and the lines
// that break the protocol's rules, which are dropped and logged.
#include "net_fixture.h"

#include "stock/stock_market.h"

namespace {

const QString ME = QStringLiteral("10.0.0.1");
const QString MASTER = QStringLiteral("10.0.0.2");
const QString PEER = QStringLiteral("10.0.0.3");
const QString OUTSIDER = QStringLiteral("10.0.0.66");

class dispatcher : public net_group_test {
protected:
    void SetUp() override {
        net_group_test::SetUp();
        net_messages_tests().send_netmsg = [this](QString& text) { sent << text; };
        net_messages_tests().send_netmsg_master = [this](QString& text) {
            if (g_net_role == NET_MASTER)
                sent << text;
        };
        g_hooks.wizard.add_group_log = [this](const QString& line) { log << line; };
        g_hooks.main.refresh_player_list = [this] { ++list_refreshes; };
    }
    // This computer a slave of MASTER, with PEER a slave too.
    void in_group() {
        g_net_role = NET_SLAVE;
        g_net_own_address = ME;
        update_net_user(MASTER, int16_t(52122), NET_MASTER, QStringLiteral("master"));
        update_net_user(ME, int16_t(52122), NET_SLAVE, QStringLiteral("me"));
        update_net_user(PEER, int16_t(52122), NET_SLAVE, QStringLiteral("peer"));
    }
    static void in(const QString& line, const QString& from, bool own = false) {
        dispatch_net_line(line, from, int16_t(52122), own);
    }

    QStringList sent;
    QStringList log;
    int list_refreshes = 0;
};

} // namespace

// The first datagram makes a computer that only listens a member of the group.
TEST_F(dispatcher, any_line_makes_a_listener_a_slave) {
    in(QStringLiteral("RN"), PEER);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    EXPECT_TRUE(log.isEmpty()) << "RN, ST, CM and CN are not logged";
}

TEST_F(dispatcher, jn_versions_names_and_the_own_address) {
    struct row {
        const char* line;
        bool added;
        const char* logged;
    };
    for (const row& r : {row{"JN anna; 2.1.2 ", true, "[10.0.0.3] anna joining"},
                         row{"JN anna;2.1.3", false, "[10.0.0.3] anna wrong rev!"},
                         row{"JN an;na;2.1.2", false, "[10.0.0.3] an wrong rev!"},
                         row{"JN an:na;2.1.2", false, "[10.0.0.3] JN an:na;2.1.2 dropped (odd name)"}}) {
        init_game_globals();
        log.clear();
        g_net_role = NET_SLAVE;
        in(QString::fromLatin1(r.line), PEER);
        EXPECT_EQ(g_net_user_count, r.added ? 1 : 0) << r.line;
        EXPECT_EQ(log, QStringList{QString::fromLatin1(r.logged)}) << r.line;
    }
    EXPECT_EQ(g_net_own_address, QString()) << "another computer's JN never teaches the own address";
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    EXPECT_EQ(g_net_own_address, ME);
}

// The master answers a JN with one JU line per present entry; a slave does not.
TEST_F(dispatcher, the_master_answers_a_jn_with_the_whole_table) {
    g_net_role = NET_MASTER;
    g_net_own_address = ME;
    in(QStringLiteral("JN alpha;2.1.2"), ME, true);
    EXPECT_TRUE(sent.isEmpty()) << "alone in the table";
    in(QStringLiteral("JN beta;2.1.2"), PEER);
    EXPECT_EQ(sent, (QStringList{QStringLiteral("JU  1:10.0.0.1: 52122:alpha"), QStringLiteral("JU  2:10.0.0.3: 52122:beta")}));
}

TEST_F(dispatcher, ju_lines_short_with_colons_in_the_name_or_forged) {
    in_group();
    in(QStringLiteral("JU  2:10.0.0.9: 52122"), MASTER);
    EXPECT_EQ(g_net_user_count, 3) << "no third colon: nothing changes";
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.2] JU  2:10.0.0.9: 52122 updating"));
    in(QStringLiteral("JU  2:10.0.0.9: 52122:odd:name"), MASTER);
    ASSERT_EQ(g_net_user_count, 4);
    EXPECT_EQ(g_net_users[3].net_name, QStringLiteral("odd:name"));

    // An outsider, and a member that is not the master, cannot change who is master.
    in(QStringLiteral("JU  1:10.0.0.66: 52122:evil"), OUTSIDER);
    in(QStringLiteral("JU  2:10.0.0.2: 52122:master"), PEER);
    in(QStringLiteral("JU  1:10.0.0.3: 52122:peer"), PEER);
    in(QStringLiteral("JU  1:not an address: 52122:x"), MASTER);
    EXPECT_EQ(master_address(), MASTER);
    EXPECT_EQ(g_net_user_count, 4);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    EXPECT_EQ(log.filter(QStringLiteral(" dropped")).size(), 4);
}

// A computer joining a group that plays is its own master until the group answers. Every member answers its UU;
// a slave's answer may come before the master's, and must not lock the real master out.
TEST_F(dispatcher, a_joining_computer_learns_the_master_even_when_a_slave_answers_first) {
    g_net_provisional_master = true;
    g_net_role = NET_MASTER;
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    ASSERT_EQ(master_address(), ME);
    in(QStringLiteral("JU  2:10.0.0.3: 52122:peer"), PEER);
    in(QStringLiteral("JU  2:10.0.0.1: 52122:me"), PEER);
    in(QStringLiteral("JU  1:10.0.0.2: 52122:master"), MASTER);
    in(QStringLiteral("JU  2:10.0.0.3: 52122:peer"), MASTER);
    in(QStringLiteral("JU  2:10.0.0.1: 52122:me"), MASTER);
    EXPECT_EQ(master_address(), MASTER);
    EXPECT_EQ(g_net_role, NET_SLAVE);
    EXPECT_EQ(present_members(), 3);
    EXPECT_FALSE(g_net_provisional_master);
    EXPECT_TRUE(log.filter(QStringLiteral(" dropped")).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();

    // The master known, the slave can no longer make itself master.
    in(QStringLiteral("JU  1:10.0.0.3: 52122:peer"), PEER);
    EXPECT_EQ(master_address(), MASTER);
    EXPECT_EQ(log.last(), QStringLiteral("[10.0.0.3] JU  1:10.0.0.3: 52122:peer dropped (role line not from the master)"));
}

// The master's answer to another computer's join makes a lone master's role final: a member's role lines are
// refused from then on.
TEST_F(dispatcher, a_lone_master_that_answers_a_join_is_master_for_good) {
    g_net_provisional_master = true;
    g_net_role = NET_MASTER;
    in(QStringLiteral("JN me;2.1.2"), ME, true);
    in(QStringLiteral("JN peer;2.1.2"), PEER);
    EXPECT_FALSE(g_net_provisional_master);
    in(QStringLiteral("JU  1:10.0.0.3: 52122:peer"), PEER);
    EXPECT_EQ(master_address(), ME);
    EXPECT_EQ(g_net_role, NET_MASTER);
}

TEST_F(dispatcher, tm_is_stored_for_members_only_and_needs_three_fields) {
    in_group();
    in(QStringLiteral("TM  1985; 3; 7"), PEER);
    in(QStringLiteral("TM  1986; 4"), PEER);
    in(QStringLiteral("TM  1987; 1; 1"), OUTSIDER);
    in(QStringLiteral("TM  1985; 3; 8"), ME, true);
    EXPECT_EQ(g_net_users[2].tm_year, 1985);
    EXPECT_EQ(g_net_users[2].tm_month, 3);
    EXPECT_EQ(g_net_users[2].tm_day, 7);
    EXPECT_EQ(g_net_users[1].tm_day, 8) << "own lines are stored too";
    EXPECT_EQ(g_net_user_count, 3);
}

TEST_F(dispatcher, ud_lines_fill_company_slots_of_their_sender) {
    in_group();
    in(QStringLiteral("UD Lea Holm;Holm Lines; 250000.5; 12; 990000; 3; 2"), PEER);
    const RemoteCompanyRecord& c = g_net_users[2].companies[0];
    EXPECT_EQ(c.in_use, 1);
    EXPECT_EQ(c.owner, QStringLiteral("Lea Holm"));
    EXPECT_EQ(c.company, QStringLiteral("Holm Lines"));
    EXPECT_EQ(c.cash, 250000.5);
    EXPECT_EQ(c.status, 12);
    EXPECT_EQ(c.net_worth, 990000);
    EXPECT_EQ(c.ships, 3);
    EXPECT_EQ(c.home_harbour, 2);
    in(QStringLiteral("UD Lea Holm;-; -5; 12; 0; 0; 2"), PEER);
    EXPECT_EQ(c.company, QStringLiteral("-")) << "the same owner's slot is updated";
    EXPECT_EQ(c.cash, -5);
    EXPECT_EQ(list_refreshes, 2);

    for (const char* bad : {"UD a;b; 1; 2; 3; 4", "UD a;b;c; 1; 2; 3; 4; 5",
                            "UD a;b; 1; 2; 3;-4; 5", "UD a:x;b; 1; 2; 3; 4; 5"})
        in(QString::fromLatin1(bad), PEER);
    EXPECT_EQ(g_net_users[2].companies[1].in_use, 0) << "short, shifted, negative or odd names store nothing";
    EXPECT_EQ(list_refreshes, 6) << "the player list is refreshed all the same";
    in(QStringLiteral("UD me;mine; 1; 2; 3; 4; 5"), ME, true);
    EXPECT_EQ(g_net_users[1].companies[0].in_use, 0) << "own lines are ignored";

    for (int k = 1; k <= 8; ++k)
        in(QStringLiteral("UD owner%1;c; 1; 2; 3; 4; 5").arg(k), PEER);
    EXPECT_EQ(g_net_users[2].companies[7].owner, QStringLiteral("owner7"));
    EXPECT_EQ(g_net_users[2].companies[8].in_use, 0) << "a ninth company is dropped";
}

TEST_F(dispatcher, sh_lines_fill_the_remote_ships) {
    in_group();
    in(QStringLiteral("SH -3.5; 51.25; 90; 14; 2;Mary;Lea"), PEER);
    ASSERT_EQ(g_remote_ship_count, 1);
    const RemoteShipRecord& s = g_remote_ships[0];
    EXPECT_EQ(s.longitude, -3.5);
    EXPECT_EQ(s.latitude, 51.25);
    EXPECT_EQ(s.heading, 90);
    EXPECT_EQ(s.speed, 14);
    EXPECT_EQ(s.ship_type, 2);
    EXPECT_EQ(s.ship_name, QStringLiteral("Mary"));
    EXPECT_EQ(s.owner, QStringLiteral("Lea"));
    EXPECT_EQ(s.sender, PEER);
    in(QStringLiteral("SH  1; 2; 3; 0; 2;Mary;Lea"), PEER);
    EXPECT_EQ(g_remote_ship_count, 1) << "the same ship moved";
    EXPECT_EQ(g_remote_ships[0].longitude, 1);
    in(QStringLiteral("SH  1; 2; 3; 0; 2;Mary II;Lea"), PEER);
    EXPECT_EQ(g_remote_ship_count, 2) << "a new name is a new ship";
    for (const char* bad : {"SH  1; 2; 3; 0; 99;X;Lea", "SH  1; 2; 3; 0;-1;X;Lea",
                            "SH  1; 2; 3; 0; 2;X;Lea;more"})
        in(QString::fromLatin1(bad), PEER);
    in(QStringLiteral("SH  1; 2; 3; 0; 2;Own;Me"), ME, true);
    EXPECT_EQ(g_remote_ship_count, 2);
    in(QStringLiteral("NW"), PEER);
    EXPECT_EQ(g_remote_ship_count, 2) << "only the master starts a new game";
    in(QStringLiteral("NW"), MASTER);
    EXPECT_EQ(g_remote_ship_count, 0) << "the master's NW empties it";
}

TEST_F(dispatcher, si_lines_set_market_counts_within_the_catalogue) {
    in_group();
    in(QStringLiteral("SI 0"), MASTER);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 10);
    in(QStringLiteral("SI 1;3;12"), PEER);
    EXPECT_EQ(g_shiptypes[3].maxshipavailable, 12) << "a member's purchase";
    in(QStringLiteral("SI 1;3;0"), MASTER);
    EXPECT_EQ(g_shiptypes[3].maxshipavailable, 0);
    in(QStringLiteral("SI 3;1;5"), MASTER);
    EXPECT_EQ(g_shiptypes[1].maxshipavailable, 5);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 10) << "a short line stops at its first missing pair";
    in(QStringLiteral("SI 2;4;7;2"), MASTER);
    EXPECT_EQ(g_shiptypes[4].maxshipavailable, 7);
    EXPECT_EQ(g_shiptypes[2].maxshipavailable, 12) << "a pair without its count is missing";
    in(QStringLiteral("SI 9;0;1;1;1;2;1;3;1;4;1;5;1;6;1;7;1;8;1"), MASTER);
    EXPECT_EQ(g_shiptypes[4].maxshipavailable, 1) << "the count is capped at the catalogue's types";
    in(QStringLiteral("SI 3;2;-4;9;1;2;6"), MASTER);
    EXPECT_EQ(g_shiptypes[2].maxshipavailable, 6) << "a negative count or an unknown type is skipped";
    in(QStringLiteral("SI 1;0;99"), OUTSIDER);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 1) << "an outsider's market line is dropped";
}

TEST_F(dispatcher, stock_lines_need_the_master_for_day_quotes_and_listings) {
    init_stock_market();
    in_group();
    const int16_t s = 0;
    const QString name = g_shares[0].shares_aname;
    const double before = g_shares[0].shares_value;
    const QString quote = QStringLiteral("KS  3; 1; 4; 512; 100; 150; 95; 20000; 1; 0;") + name + QStringLiteral(";banks");
    in(quote, PEER);
    in(quote, OUTSIDER);
    in(QStringLiteral("AS Fake Co;banks; 1; 5; 100; 5"), PEER);
    EXPECT_EQ(g_shares[s].shares_value, before);
    EXPECT_EQ(find_stock(QStringLiteral("Fake Co")), NO_STOCK);
    in(quote, MASTER);
    EXPECT_EQ(g_shares[s].shares_value, 95);
    in(QStringLiteral("UD lea;Holm; 1000000; 1; 1; 1; 1"), PEER);
    in(QStringLiteral("KS  3; 1; 4; 512; 100; 150;-95; 15000; 1; 0;") + name + QStringLiteral(";banks"), PEER);
    EXPECT_EQ(g_shares[s].shares_noshares, 15000) << "a member's trade at this computer's price";
    EXPECT_EQ(g_shares[s].shares_value, 95);
    in(QStringLiteral("AS New Co;banks; 1; 55; 100; 5"), MASTER);
    EXPECT_NE(find_stock(QStringLiteral("New Co")), NO_STOCK);
    in(QStringLiteral("KS  3; 1; 4; 512; 100; 150; 1; 20000; 1; 0;") + name + QStringLiteral(";banks"), ME, true);
    EXPECT_EQ(g_shares[s].shares_value, 95) << "own lines are ignored";
    EXPECT_EQ(log.filter(QStringLiteral(" dropped")).size(), 3);
}

// A company went bankrupt in this computer's part alone during a break; once it gave way, the group's master
// quotes the company trading: it trades here too, at the master's price and count, so the stock exchange shows
// what the others show.
TEST_F(dispatcher, a_bankruptcy_of_the_part_that_gave_way_ends_at_the_masters_quote_of_the_company_trading) {
    init_stock_market();
    in_group();
    const QString name = g_shares[2].shares_aname;
    apply_stock_quote(2, 3, -1, 4, 512, 1, 150, 1, 20000, NOT_REPORTED);
    ASSERT_EQ(g_shares[2].shares_konkurs, 1);
    in(QStringLiteral("KS  3; 1; 4; 512; 11.82; 83.24; 76.02; 26463; 1; 0;") + name + QStringLiteral(";banks"), MASTER);
    EXPECT_EQ(g_shares[2].shares_konkurs, 0);
    EXPECT_EQ(g_shares[2].shares_value, 76.02);
    EXPECT_EQ(g_shares[2].shares_noshares, 26463);
    // A member's quote says nothing of it: the bankruptcy of a later day stands until the master's word.
    apply_stock_quote(2, 3, -1, 4, 512, 1, 150, 1, 20000, NOT_REPORTED);
    in(QStringLiteral("KS  3; 1; 4; 512; 11.82; 83.24; 77; 26463; 1; 0;") + name + QStringLiteral(";banks"), PEER);
    EXPECT_EQ(g_shares[2].shares_konkurs, 1);
}

TEST_F(dispatcher, us_sends_the_summaries) {
    in_group();
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Lea");
    g_companies[0].companyname = QStringLiteral("Holm");
    g_companies[0].barvermoegen = 1000;
    in(QStringLiteral("US"), PEER);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("UD Lea;Holm; 1000; 0;"))) << sent[0].toStdString();
}

// Lines as they arrive from the group: one of no command of the protocol stops at the multicast control, so
// it is neither logged nor makes a listener a member; the next line of the protocol reaches the dispatcher.
TEST_F(dispatcher, a_line_of_no_command_never_reaches_the_dispatcher) {
    computer& me = add_computer(QStringLiteral("me"), ME);
    join(me);
    pump();
    g_net_role = NET_NONE;
    log.clear();
    inject(QStringLiteral("XX hello"), PEER);
    pump();
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g_net_role, NET_NONE);
    // A line of the protocol does reach the dispatcher, which answers a stranger's leave by name.
    inject(QStringLiteral("LV"), PEER);
    pump();
    EXPECT_EQ(log, QStringList{QStringLiteral("[10.0.0.3] LV dropped (not a member)")});
}
