// The market: the set-up, the draws, the daily walk and the rules on a price, the history ring.
#include "stock_fixture.h"

#include "network/stock_lines.h"

#include <array>
#include <cmath>
#include <map>

namespace {

class market : public stock_world {};

struct expected_listing {
    const char* name;
    const char* sector;
    int32_t number;
    int32_t shares_upper;
};
const std::array<expected_listing, 20> LISTED{{
    {"Banco Inter", "banks", 1, 40000},       {"National Bank", "banks", 1, 50000},
    {"Maxi Bank", "banks", 1, 40000},         {"Credito Union", "banks", 1, 30000},
    {"HAPU FAST", "transportation", 2, 50000}, {"LLOYDS TRAVEL", "transportation", 2, 60000},
    {"SHIP INTL", "transportation", 2, 10000}, {"TRADER LINES", "transportation", 2, 30000},
    {"Maxim Software", "technlogy", 3, 10000}, {"HigTecChips", "technlogy", 3, 10000},
    {"LaserUnion", "technlogy", 3, 40000},     {"MultiDim", "technlogy", 3, 50000},
    {"Eni Max", "energy", 4, 60000},           {"Royal Light", "energy", 4, 70000},
    {"Power Go", "energy", 4, 10000},          {"Conduct All", "energy", 4, 20000},
    {"SecuAll", "insurance", 5, 40000},        {"SureIt", "insurance", 5, 30000},
    {"TravSecure", "insurance", 5, 20000},     {"SorrowLess", "insurance", 5, 20000},
}};

std::vector<double> start_prices() {
    std::vector<double> prices;
    for (int32_t i = 0; i < glob_sharecnt; ++i)
        prices.push_back(g_shares.at(std::size_t(i)).shares_value);
    return prices;
}

} // namespace

// Twice in a row: exactly twenty records, in the table's order, every one freshly listed.
TEST_F(market, two_set_ups_list_the_twenty_companies_once) {
    g_shares.at(25).shares_valid = 1; // beyond the count, never touched
    send_stock_listings(init_stock_market());
    g_shares.at(3).shares_histcnt = 77;
    send_stock_listings(init_stock_market());
    ASSERT_EQ(glob_sharecnt, 20);
    for (std::size_t i = 0; i < LISTED.size(); ++i) {
        const ShareRecord& r = g_shares.at(i);
        SCOPED_TRACE(LISTED[i].name);
        EXPECT_EQ(r.shares_aname, QString::fromLatin1(LISTED[i].name));
        EXPECT_EQ(r.shares_abranchname, QString::fromLatin1(LISTED[i].sector));
        EXPECT_EQ(r.shares_abranchidx, LISTED[i].number);
        EXPECT_EQ(r.shares_value, std::floor(r.shares_value));
        EXPECT_GE(r.shares_value, 10);
        EXPECT_LE(r.shares_value, 300);
        EXPECT_GE(r.shares_noshares, 1000);
        EXPECT_LE(r.shares_noshares, LISTED[i].shares_upper);
        EXPECT_EQ(r.shares_turnover, std::floor(r.shares_turnover));
        EXPECT_GE(r.shares_turnover, 300);
        EXPECT_LE(r.shares_turnover, 1000);
        for (const double v : {r.shares_lastvalue, r.shares_min1, r.shares_max1})
            EXPECT_EQ(v, r.shares_value);
        for (int k = 0; k < HISTORY_RING_DAYS; ++k)
            ASSERT_EQ(r.shares_history.at(std::size_t(k)), r.shares_value) << k;
        EXPECT_EQ(r.shares_history.at(HISTORY_RING_DAYS), 0) << "the extra slot is never written";
        EXPECT_EQ(r.shares_histcnt, 0);
        EXPECT_EQ(r.shares_valid, 1);
        EXPECT_EQ(r.shares_konkurs, 0);
    }
    EXPECT_EQ(find_stock(QStringLiteral("SorrowLess")), 19);
    EXPECT_EQ(find_stock(QStringLiteral("sorrowless")), NO_STOCK);
    EXPECT_EQ(g_shares.at(25).shares_valid, 1);
    EXPECT_TRUE(sent.isEmpty()) << "no AS lines outside a network game";
}

// The set-up's draws come in the order price, shares, turnover per company.
TEST_F(market, the_set_up_draws_price_shares_and_turnover_in_order) {
    script_random({draw(10, 300, 150), draw(1000, 40000, 20000), draw(300, 1000, 640)});
    init_stock_market();
    EXPECT_EQ(g_shares[0].shares_value, 150);
    EXPECT_EQ(g_shares[0].shares_noshares, 20000);
    EXPECT_EQ(g_shares[0].shares_turnover, 640);
}

// The start-up lists the companies before the start button seeds the generator: from the program's seed the
// twenty start prices come out the same on every run.
TEST_F(market, the_start_prices_repeat_from_the_program_start_seed) {
    reseed_random(DEFAULT_RANDOM_SEED);
    init_stock_market();
    const std::vector<double> first = start_prices();
    do_stock_tick();
    reseed_random(12345);
    init_stock_market();
    EXPECT_NE(start_prices(), first) << "a seeded generator lists other prices";
    reseed_random(DEFAULT_RANDOM_SEED);
    init_stock_market();
    EXPECT_EQ(start_prices(), first);
}

// a and b each come half as often as the numbers between them.
TEST_F(market, draws_between_two_numbers_round_to_whole_numbers_with_half_weight_ends) {
    reseed_random(7);
    constexpr int N = 240000;
    std::map<double, int> counts;
    for (int i = 0; i < N; ++i)
        counts[get_rnd_between(1, 7)] += 1;
    ASSERT_EQ(counts.size(), 7u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 7);
    for (const auto& [value, count] : counts) {
        const double expected = (value == 1 || value == 7) ? N / 12.0 : N / 6.0;
        EXPECT_NEAR(count, expected, expected * 0.03) << value;
    }
    EXPECT_EQ(get_rnd_between(10, 10), 10);
    script_random({0.5f, 0.25f});
    EXPECT_EQ(get_rnd_between(0, 1), 0) << "a half goes to the even neighbour";
    EXPECT_EQ(get_rnd_between(0, 10), 2) << "2.5 becomes 2";
}

// A price of 5 moving down with a -10 jump ends at 1: bankrupt that day, holdings gone, one notice.
TEST_F(market, a_falling_price_of_5_ends_at_1_and_bankrupts_the_company) {
    noplayers = 3;
    const int16_t s = list_company(QStringLiteral("Maxi Bank"), 5, 5000, 3, 0);
    const int16_t other = list_company(QStringLiteral("Other"), 50, 5000);
    hold(0, other, 10, 500);
    hold(0, s, 0, 0);
    hold(2, s, 40, 300);
    hold(2, s, 5, 20); // a second entry of the same company is swept too
    script_random(script_of({1, 7, {draw(1, 2, 1)}}));
    g_shares[std::size_t(other)].shares_valid = 0; // only the bank has a day
    do_stock_tick();

    const ShareRecord& r = g_shares[std::size_t(s)];
    EXPECT_EQ(r.shares_value, 1);
    EXPECT_EQ(r.shares_lastvalue, 5);
    EXPECT_EQ(r.shares_konkurs, 1);
    EXPECT_EQ(r.shares_min1, 1);
    EXPECT_EQ(r.shares_max1, 5);
    EXPECT_EQ(r.shares_trend1, 3 - 1 - 1) << "one moving day and a new low";
    EXPECT_EQ(r.shares_trend3, 7);
    EXPECT_EQ(r.shares_history[0], 1);
    EXPECT_EQ(r.shares_histcnt, 1);
    for (const PortfolioRecord& e : g_companies[2].user_aktien) {
        EXPECT_EQ(e.shares_held, 0);
        EXPECT_EQ(e.purchase_total, 0);
    }
    EXPECT_EQ(g_companies[0].user_aktien[0].shares_held, 10) << "other holdings stay";
    EXPECT_EQ(notices, QStringList{QStringLiteral("twkmain: The listed company Maxi Bank is bankrupt. Its shares in "
                                                  "your portfolio are lost.")});
    EXPECT_EQ(scripted_random_left(), 0u);

    // The price stays at 1: the rule runs again and finds nothing to take, so nothing is said.
    notices.clear();
    script_random(script_of({0, 4}));
    do_stock_tick();
    EXPECT_EQ(r.shares_value, 1);
    EXPECT_EQ(r.shares_konkurs, 1);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(market, a_bankruptcy_nobody_held_is_not_announced) {
    noplayers = 1;
    const int16_t s = list_company(QStringLiteral("Power Go"), 5, 5000, 3, 0);
    hold(0, s, 0, 0);
    script_random(script_of({1, 7, {draw(1, 2, 2)}}));
    do_stock_tick();
    EXPECT_EQ(g_shares[std::size_t(s)].shares_konkurs, 1);
    EXPECT_TRUE(notices.isEmpty());
}

// A bankrupt company trades again once 100 or more is applied, with 1000 to 10000 new shares.
TEST_F(market, a_bankrupt_company_revives_at_a_price_of_100) {
    const int16_t s = list_company(QStringLiteral("Eni Max"), 1, 5000);
    g_shares[std::size_t(s)].shares_konkurs = 1;
    apply_stock_quote(s, 3, 1, 4, 500, 1, 99.99, 99.99, 5000, NOT_REPORTED);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_konkurs, 1);
    script_random({draw(1000, 10000, 7777)});
    apply_stock_quote(s, 3, 1, 4, 500, 1, 100, 100, 5000, NOT_REPORTED);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_konkurs, 0);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_noshares, 7777);
}

// A company bankrupt here trades again when the master reports it trading (a computer that gave way after a break
// may hold a bankruptcy the group never had), with the master's share count; only the master's report does it.
TEST_F(market, a_bankrupt_company_trades_again_when_the_master_reports_it_trading) {
    struct row {
        const char* what;
        double price;
        int32_t reported;
        int32_t konkurs;
        int32_t shares;
    };
    const row rows[] = {
        {"the master reports it trading", 76.02, 0, 0, 26463},
        {"the own day step", 76.02, NOT_REPORTED, 1, 26463},
        {"the master reports it bankrupt", 76.02, 1, 1, 26463},
        {"the master reports it trading at a price of 1", 1, 0, 1, 26463},
    };
    for (const row& r : rows) {
        const int16_t s = list_company(QStringLiteral("Maxi Bank"), 1, 5000);
        g_shares[std::size_t(s)].shares_konkurs = 1;
        change_member_shares(QStringLiteral("10.0.0.2"), s, 40);
        apply_stock_quote(s, 3, 1, 4, 500, 11.82, 83.24, r.price, 26463, r.reported);
        EXPECT_EQ(g_shares[std::size_t(s)].shares_konkurs, r.konkurs) << r.what;
        EXPECT_EQ(g_shares[std::size_t(s)].shares_noshares, r.shares) << r.what;
        if (r.konkurs == 0)
            EXPECT_EQ(member_shares_held(QStringLiteral("10.0.0.2"), s), 0) << "a revived company's shares are new";
    }
}

// 999 splits: shares available and holdings double, the price halves, the previous price is a quarter.
TEST_F(market, a_price_of_999_splits_the_shares_and_998_99_does_not) {
    noplayers = 2;
    const int16_t s = list_company(QStringLiteral("SureIt"), 900, 3000);
    hold(1, s, 150, 1234);
    apply_stock_quote(s, 2, 1, 4, 500, 900, 998.99, 998.99, 3000, NOT_REPORTED);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_value, 998.99);
    EXPECT_EQ(g_companies[1].user_aktien[0].shares_held, 150);
    EXPECT_TRUE(notices.isEmpty());

    apply_stock_quote(s, 2, 1, 4, 500, 900, 999, 999, 3000, NOT_REPORTED);
    const ShareRecord& r = g_shares[std::size_t(s)];
    EXPECT_EQ(r.shares_value, 499.5);
    EXPECT_EQ(r.shares_lastvalue, 249.75);
    EXPECT_EQ(r.shares_noshares, 6000);
    EXPECT_EQ(r.shares_history[1], 499.5) << "the history keeps the halved price";
    EXPECT_EQ(g_companies[1].user_aktien[0].shares_held, 300);
    EXPECT_EQ(g_companies[1].user_aktien[0].purchase_total, 1234);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.value(0).startsWith(QStringLiteral("twkmain: The shares of SureIt split")));
}

// Fewer than 200 shares available bring 500 to 2000 new ones and a notice, whether anybody holds them or not.
TEST_F(market, fewer_than_200_shares_available_bring_an_issue) {
    const int16_t s = list_company(QStringLiteral("SecuAll"), 80, 5000);
    apply_stock_quote(s, 2, 1, 4, 500, 80, 80, 80, 200, NOT_REPORTED);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_noshares, 200);
    EXPECT_TRUE(notices.isEmpty());
    script_random({draw(500, 2000, 1200)});
    apply_stock_quote(s, 2, 1, 4, 500, 80, 80, 80, 199, NOT_REPORTED);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_noshares, 1399);
    EXPECT_EQ(notices, QStringList{QStringLiteral("twkmain: New shares of SecuAll are issued on the stock exchange.")});
}

// The 366th day value goes to slot 0 again, and the next day's window covers exactly the last 365.
TEST_F(market, the_history_ring_keeps_the_last_365_prices) {
    const int16_t s = list_company(QStringLiteral("MultiDim"), 100, 5000);
    for (int day = 1; day <= 366; ++day)
        apply_stock_quote(s, 5, 1, 4, 500, 0, 0, 100 + day, 5000, NOT_REPORTED);
    const ShareRecord& r = g_shares[std::size_t(s)];
    EXPECT_EQ(r.shares_history[0], 466);
    EXPECT_EQ(r.shares_history[1], 102);
    EXPECT_EQ(r.shares_histcnt, 1);

    script_random(script_of({0, 4})); // the trend stands still, no jump
    do_stock_tick();
    EXPECT_EQ(r.shares_min1, 102) << "101 has left the window";
    EXPECT_EQ(r.shares_max1, 466);
    EXPECT_EQ(r.shares_value, 466);
    EXPECT_EQ(r.shares_history[1], 466);
}

// On a day without a trend move the counter stays, but the jump, the new high and the window still apply.
TEST_F(market, a_day_without_a_trend_move_still_jumps) {
    const int16_t s = list_company(QStringLiteral("Royal Light"), 200, 5000, 5, 1);
    g_shares[std::size_t(s)].shares_turnover = 333;
    script_random(script_of({0, 1, {draw(1, 3, 2)}}));
    do_stock_tick();
    const ShareRecord& r = g_shares[std::size_t(s)];
    EXPECT_EQ(r.shares_value, 210);
    EXPECT_EQ(r.shares_max1, 210);
    EXPECT_EQ(r.shares_trend1, 5 - 2) << "only the new high shortened the trend";
    EXPECT_EQ(r.shares_turnover, 333);
}

// The rate follows the days left: 7 the fast one, 4 to 6 the middle one, below 4 the slow one; a new trend
// is drawn when none is left. The turnover grows with the rate on falling days too and is kept whole.
TEST_F(market, the_trend_rate_follows_the_days_left) {
    struct row {
        double days, direction, expected_price, expected_days, expected_turnover;
    };
    const row rows[] = {{7, 1, 103.2, 6, 516}, {4, 1, 102.4, 3, 512}, {3, 0, 98.4, 2, 508}};
    for (const row& c : rows) {
        reset();
        SetUp();
        const int16_t s = list_company(QStringLiteral("TravSecure"), 100, 5000, c.days, c.direction);
        // The window's minimum and maximum lie beyond every result here: no new high or low shortens the trend.
        g_shares[std::size_t(s)].shares_history[100] = 50;
        g_shares[std::size_t(s)].shares_history[200] = 200;
        script_random(script_of({2, 3}));
        do_stock_tick();
        const ShareRecord& r = g_shares[std::size_t(s)];
        EXPECT_DOUBLE_EQ(r.shares_value, c.expected_price) << c.days;
        EXPECT_EQ(r.shares_trend1, c.expected_days) << c.days;
        EXPECT_EQ(r.shares_turnover, c.expected_turnover) << c.days;
    }
    reset();
    SetUp();
    const int16_t s = list_company(QStringLiteral("TravSecure"), 100, 5000, 0, 1);
    script_random({draw(7, 9, 8), draw(5, 7, 6), draw(3, 5, 4), draw(1, 7, 7), draw(0, 1, 0), draw(0, 4, 1),
                   draw(1, 7, 4), draw(1, 2, 1)});
    do_stock_tick();
    EXPECT_DOUBLE_EQ(g_shares[std::size_t(s)].shares_value, 100 * (1 - 0.032));
    EXPECT_EQ(g_shares[std::size_t(s)].shares_trend2, 0);
    EXPECT_EQ(g_shares[std::size_t(s)].shares_trend1, 7 - 1 - 1);
}

// The turnover compounds on every moving day; at its limit it stays there instead of growing to infinity.
TEST_F(market, the_turnover_stops_at_its_limit) {
    const int16_t s = list_company(QStringLiteral("TravSecure"), 100, 5000, 7, 1);
    g_shares[std::size_t(s)].shares_history[100] = 50;
    g_shares[std::size_t(s)].shares_history[200] = 200;
    g_shares[std::size_t(s)].shares_turnover = SHARES_TURNOVER_LIMIT / 1.01;
    for (int day = 0; day < 3; ++day) {
        script_random(script_of({2, 3}));
        do_stock_tick();
        EXPECT_LE(g_shares[std::size_t(s)].shares_turnover, SHARES_TURNOVER_LIMIT) << day;
    }
    EXPECT_EQ(g_shares[std::size_t(s)].shares_turnover, SHARES_TURNOVER_LIMIT);
}

// A member of a group that is not its master leaves the market to the master's quotes.
TEST_F(market, only_the_master_or_a_game_without_network_runs_the_day) {
    send_stock_listings(init_stock_market());
    const std::vector<double> before = start_prices();
    g_net_role = NET_SLAVE;
    send_stock_quotes(do_stock_tick());
    EXPECT_EQ(start_prices(), before);
    EXPECT_EQ(g_shares[0].shares_histcnt, 0);
    EXPECT_TRUE(sent.isEmpty());

    g_net_role = NET_MASTER;
    send_stock_quotes(do_stock_tick());
    ASSERT_EQ(sent.size(), 20) << "one KS line per listed company";
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(sent[i].startsWith(QStringLiteral("KS "))) << sent[i].toStdString();
        EXPECT_TRUE(sent[i].endsWith(QLatin1Char(';') + g_shares[std::size_t(i)].shares_aname + QLatin1Char(';') +
                                     g_shares[std::size_t(i)].shares_abranchname))
            << sent[i].toStdString();
        EXPECT_EQ(g_shares[std::size_t(i)].shares_histcnt, 1);
    }
    sent.clear();
    send_stock_listings(init_stock_market());
    ASSERT_EQ(sent.size(), 20) << "the master announces every listing";
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("AS Banco Inter;banks; 1; "))) << sent[0].toStdString();
}

// The master's line carries the day's price before the split halved it, and the share count after it.
TEST_F(market, the_masters_quote_on_a_split_day_carries_the_whole_price) {
    g_net_role = NET_MASTER;
    const int16_t s = list_company(QStringLiteral("HigTecChips"), 995, 4000, 5, 1);
    script_random(script_of({0, 1, {draw(1, 3, 1)}}));
    send_stock_quotes(do_stock_tick());
    EXPECT_EQ(g_shares[std::size_t(s)].shares_value, 502.5);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QStringLiteral("KS  4; 1; 1; 500; 995; 1005; 1005; 8000; 1; 0;HigTecChips;banks"));
}

// The table holds 1001 companies; the 1002nd is refused, an existing name is overwritten in place.
TEST_F(market, the_table_refuses_a_1002nd_company) {
    for (int i = 0; i < SHARE_SLOTS; ++i)
        g_shares.at(std::size_t(i)).shares_aname = QStringLiteral("c%1").arg(i);
    glob_sharecnt = SHARE_SLOTS;
    add_stock(QStringLiteral("one too many"), QStringLiteral("banks"), 1, 10, 100, 300, false);
    EXPECT_EQ(glob_sharecnt, SHARE_SLOTS);
    EXPECT_EQ(find_stock(QStringLiteral("one too many")), NO_STOCK);
    g_shares.at(1000).shares_trend1 = 4;
    add_stock(QStringLiteral("c1000"), QStringLiteral("energy"), 4, 10, -5, 300, false);
    EXPECT_EQ(g_shares.at(1000).shares_abranchname, QStringLiteral("energy"));
    EXPECT_EQ(g_shares.at(1000).shares_noshares, 0) << "a negative count is stored as 0";
    EXPECT_EQ(g_shares.at(1000).shares_trend1, 4) << "the running trend stays";
}
