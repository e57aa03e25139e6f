// The KS and AS lines: how they are written, and what a received one changes.
#include "stock_fixture.h"

#include "network/stock_lines.h"

#include <limits>

namespace {

class stock_lines : public stock_world {
protected:
    void SetUp() override {
        stock_world::SetUp();
        g_hooks.stock.refresh_twkboerse = [this] { ++refreshes; };
    }
    static stock_quote quote(const QString& name, double price, int32_t shares = 3000) {
        return {2, 1, 4, 600, 40, 90, price, shares, 2, 0, name, QStringLiteral("transportation")};
    }
    // A member of the group whose one company reported this cash.
    static void reports_cash(const QString& address, double cash) {
        NetUserRecord& u = g_net_users[std::size_t(g_net_user_count++)];
        u = NetUserRecord{};
        u.role = NET_SLAVE;
        u.net_address = address;
        u.companies[0].in_use = 1;
        u.companies[0].cash = cash;
    }
    int refreshes = 0;
};

const QString PEER = QStringLiteral("10.0.0.3");

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

} // namespace

TEST_F(stock_lines, lines_are_written_with_signed_numbers) {
    EXPECT_EQ(stock_quote_line({3, 1, 4, 512, 100, 150, 120.5, 20000, 1, 0, QStringLiteral("Banco Inter"),
                                QStringLiteral("banks")}),
              QStringLiteral("KS  3; 1; 4; 512; 100; 150; 120.5; 20000; 1; 0;Banco Inter;banks"));
    EXPECT_EQ(stock_quote_line({0, 0, 7, 300, 0.25, 1e6, -57.3, 0, 5, 1, QStringLiteral("SureIt"),
                                QStringLiteral("insurance")}),
              QStringLiteral("KS  0; 0; 7; 300; .25; 1000000;-57.3; 0; 5; 1;SureIt;insurance"));
    EXPECT_EQ(stock_added_line({QStringLiteral("Eni Max"), QStringLiteral("energy"), 4, 212, 31000, 777}),
              QStringLiteral("AS Eni Max;energy; 4; 212; 31000; 777"));
}

// A KS of a trade counts only at the price this computer holds: it sets the shares available and leaves the
// price, the window, the history and the previous price alone.
TEST_F(stock_lines, a_trade_quote_sets_the_shares_available_at_this_computers_price) {
    const int16_t s = list_company(QStringLiteral("SHIP INTL"), 60, 5000);
    reports_cash(PEER, 100000);
    QString why;
    EXPECT_FALSE(receive_stock_quote(quote(QStringLiteral("SHIP INTL"), -57.3, 4100), PEER, false, &why));
    EXPECT_EQ(why, QStringLiteral("trade at another price"));
    ASSERT_TRUE(receive_stock_quote(quote(QStringLiteral("SHIP INTL"), -60, 4100), PEER, false));
    const ShareRecord& r = g_shares[std::size_t(s)];
    EXPECT_EQ(r.shares_value, 60);
    EXPECT_EQ(r.shares_lastvalue, 60);
    EXPECT_EQ(r.shares_noshares, 4100);
    EXPECT_EQ(r.shares_histcnt, 0);
    EXPECT_EQ(r.shares_history[0], 60);
    EXPECT_EQ(r.shares_min1, 60) << "the trade's window is not taken";
    EXPECT_EQ(r.shares_max1, 60);
    EXPECT_EQ(refreshes, 1);
}

// A member's trade is one purchase or one sale: a purchase within the shares available and one company's cash,
// a sale within what the member bought; no trade issues shares, not even one that leaves none available.
TEST_F(stock_lines, a_trade_quote_is_one_purchase_or_sale_and_never_issues) {
    const int16_t s = list_company(QStringLiteral("SHIP INTL"), 60, 5000);
    reports_cash(PEER, 60 * 1000);
    const ShareRecord& r = g_shares[std::size_t(s)];
    struct row {
        const char* what;
        int32_t count;
        bool taken;
        const char* refusal;
        int32_t available;
    };
    const row rows[] = {
        {"a sale of shares it never bought", 5001, false, "sale of more shares than the seller bought", 5000},
        {"a sale of all a Long holds", 2147483647, false, "sale of more shares than the seller bought", 5000},
        {"a purchase beyond the richest company's cash", 3999, false, "purchase beyond the buyer's cash", 5000},
        {"a purchase of all its cash pays", 4000, true, "", 4000},
        {"a sale of part of it", 4600, true, "", 4600},
        {"a sale of more than the rest", 5001, false, "sale of more shares than the seller bought", 4600},
        {"a sale of the rest", 5000, true, "", 5000},
    };
    for (const row& t : rows) {
        QString why;
        EXPECT_EQ(receive_stock_quote(quote(QStringLiteral("SHIP INTL"), -60, t.count), PEER, false, &why), t.taken)
            << t.what;
        EXPECT_EQ(why, QString::fromLatin1(t.refusal)) << t.what;
        EXPECT_EQ(r.shares_noshares, t.available) << t.what;
    }
    EXPECT_FALSE(receive_stock_quote(quote(QStringLiteral("SHIP INTL"), -60, 6000), QStringLiteral("10.0.0.4"), false))
        << "another member cannot sell what this one bought";

    // A purchase of every share available leaves 0: no computer issues shares of its own draw.
    const int16_t small = list_company(QStringLiteral("Power Go"), 10, 150);
    ASSERT_TRUE(receive_stock_quote(quote(QStringLiteral("Power Go"), -10, 0), PEER, false));
    EXPECT_EQ(g_shares[std::size_t(small)].shares_noshares, 0);
    EXPECT_TRUE(notices.isEmpty());
}

// The master's day quote for a company this computer does not know lists it first, then applies the day.
TEST_F(stock_lines, a_quote_for_an_unknown_company_lists_it_first) {
    init_stock_market();
    ASSERT_TRUE(receive_stock_quote(quote(QStringLiteral("Neptune Lines"), 75), PEER, true));
    const int16_t s = find_stock(QStringLiteral("Neptune Lines"));
    ASSERT_EQ(s, 20);
    const ShareRecord& r = g_shares[20];
    EXPECT_EQ(glob_sharecnt, 21);
    EXPECT_EQ(r.shares_abranchname, QStringLiteral("transportation"));
    EXPECT_EQ(r.shares_value, 75);
    EXPECT_EQ(r.shares_turnover, 600);
    EXPECT_EQ(r.shares_histcnt, 1);

    // Only the master lists: a trade's line for an unknown company is dropped.
    EXPECT_FALSE(receive_stock_quote(quote(QStringLiteral("Triton"), -33), PEER, false));
    EXPECT_FALSE(receive_stock_quote(quote(QStringLiteral("Triton"), -33), PEER, true));
    EXPECT_EQ(glob_sharecnt, 21);
    EXPECT_TRUE(sent.isEmpty()) << "received lines are not passed on";
}

// What another computer may send: day quotes and listings only from the master, finite numbers, no
// negative counts. A dropped line changes nothing.
TEST_F(stock_lines, lines_the_game_does_not_trust_are_dropped) {
    noplayers = 1;
    init_stock_market();
    hold(0, 3, 50, 500);
    const ShareRecord before = g_shares[3];
    const QString name = g_shares[3].shares_aname;
    struct row {
        const char* what;
        stock_quote q;
        bool from_master;
    };
    stock_quote nan_min = quote(name, -20);
    nan_min.minimum = NaN;
    stock_quote inf_turnover = quote(name, 20);
    inf_turnover.turnover = INF;
    const row rows[] = {
        {"a day quote from a member", quote(name, 0.5), false},
        {"a price of 0 from a member", quote(name, 0), false},
        {"an infinite price", quote(name, -INF), true},
        {"a price that is no number", quote(name, NaN), true},
        {"a minimum that is no number", nan_min, false},
        {"an infinite turnover", inf_turnover, true},
        {"a negative share count", quote(name, -20, -1), true},
    };
    for (const row& r : rows) {
        EXPECT_FALSE(receive_stock_quote(r.q, PEER, r.from_master)) << r.what;
        EXPECT_EQ(g_shares[3].shares_value, before.shares_value) << r.what;
        EXPECT_EQ(g_shares[3].shares_noshares, before.shares_noshares) << r.what;
        EXPECT_EQ(g_shares[3].shares_konkurs, 0) << r.what;
        EXPECT_EQ(g_companies[0].user_aktien[0].shares_held, 50) << r.what;
    }
    stock_quote big_turnover = quote(QStringLiteral("Nobody"), 20);
    big_turnover.turnover = 3e9;
    EXPECT_FALSE(receive_stock_quote(big_turnover, PEER, true));
    EXPECT_FALSE(receive_stock_added(QStringLiteral("Nobody"), QStringLiteral("banks"), 1, 20, 100, 500, false));
    EXPECT_FALSE(receive_stock_added(QStringLiteral("Nobody"), QStringLiteral("banks"), 1, NaN, 100, 500, true));
    EXPECT_FALSE(receive_stock_added(QStringLiteral("Nobody"), QStringLiteral("banks"), 1, 20, -1, 500, true));
    EXPECT_FALSE(receive_stock_added(QStringLiteral("Nobody"), QStringLiteral("banks"), 1, 20, 100, -1, true));
    EXPECT_EQ(glob_sharecnt, 20);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(notices.isEmpty());

    // The master's day quote of 1 is believed: the company goes bankrupt and the holding is lost.
    EXPECT_TRUE(receive_stock_quote(quote(name, 1), PEER, true));
    EXPECT_EQ(g_shares[3].shares_konkurs, 1);
    EXPECT_EQ(g_companies[0].user_aktien[0].shares_held, 0);
}

// The master's AS lists a company or overwrites the one of that name.
TEST_F(stock_lines, the_masters_listing_is_taken) {
    init_stock_market();
    ASSERT_TRUE(receive_stock_added(QStringLiteral("Maxi Bank"), QStringLiteral("banks"), 1, 222, 12345, 640.4, true));
    EXPECT_EQ(glob_sharecnt, 20);
    EXPECT_EQ(g_shares[2].shares_value, 222);
    EXPECT_EQ(g_shares[2].shares_history[364], 222);
    EXPECT_EQ(g_shares[2].shares_noshares, 12345);
    EXPECT_EQ(g_shares[2].shares_turnover, 640);
    EXPECT_EQ(refreshes, 1);
}

// A member applies the master's split-day quote to its own holders: it doubles them once more and halves
// the price it received.
TEST_F(stock_lines, a_received_split_day_splits_this_computers_holdings) {
    noplayers = 1;
    const int16_t s = list_company(QStringLiteral("LaserUnion"), 990, 1000);
    hold(0, s, 30, 29700);
    ASSERT_TRUE(receive_stock_quote(quote(QStringLiteral("LaserUnion"), 1005, 2000), PEER, true));
    EXPECT_EQ(g_shares[std::size_t(s)].shares_value, 502.5);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_noshares, 4000);
    EXPECT_EQ(g_companies[0].user_aktien[0].shares_held, 60);
    EXPECT_EQ(notices.size(), 1);
}
