// Buying and selling shares: the codes, the bookings, the holdings and the trade's KS line.
#include "stock_fixture.h"

#include "network/stock_lines.h"
#include "stock/share_trading.h"

namespace {

// Checks that buying and selling move cash, booked totals, free shares and portfolio entries
// together, and that a refused trade moves none of them. Each test starts from two listed
// companies, sets the cash of company 0, calls the trade functions and then reads the global
// records back. The trade functions return a result carrying a code; passing that result to
// report_trade is a separate step, which sends the line to the network group.
class trading : public stock_world {
protected:
    void SetUp() override {
        // The base setup has to run first, since the listings below are added to the world it
        // prepares.
        stock_world::SetUp();
        noplayers = 2;
        // Listing order fixes the indexes the tests write as plain numbers: this company is 0 and
        // the next is 1. The price 25.5 has an exact binary form, so products such as 100 * 25.5
        // can be compared with EXPECT_EQ.
        stock = list_company(QStringLiteral("Credito Union"), 25.5, 1000);
        list_company(QStringLiteral("HAPU FAST"), 40, 1000);
    }
    CompanyRecord& company() { return g_companies[0]; }
    const ShareRecord& share() const { return g_shares[std::size_t(stock)]; }

    int16_t stock = 0;
};

} // namespace

// Cash equal to the cost buys and leaves 0; a cent less gets code 2 and changes nothing.
TEST_F(trading, cash_must_cover_the_price) {
    company().barvermoegen = 100 * 25.5 - 0.01;
    EXPECT_EQ(buy_shares(0, stock, 100).code, TRADE_NO_CASH);
    EXPECT_EQ(company().barvermoegen, 2549.99);
    EXPECT_EQ(company().anzahlaktien, 0);
    EXPECT_EQ(share().shares_noshares, 1000);

    company().barvermoegen = 2550;
    EXPECT_EQ(buy_shares(0, stock, 100).code, TRADE_DONE);
    EXPECT_EQ(company().barvermoegen, 0);
    EXPECT_EQ(company().ausgaben, 2550);
    EXPECT_EQ(share().shares_noshares, 900);
    // An assertion, because entry 0 is read below. The number of entries in use is anzahlaktien,
    // not the size of user_aktien.
    ASSERT_EQ(company().anzahlaktien, 1);
    EXPECT_EQ(company().user_aktien.size(), 2u) << "sized one beyond the entries in use";
    const PortfolioRecord& entry = company().user_aktien[0];
    EXPECT_EQ(entry.share_index, stock);
    EXPECT_EQ(entry.shares_held, 100);
    EXPECT_EQ(entry.purchase_total, 2550);
    EXPECT_EQ(entry.extra_value, 0);
}

// The codes that change nothing, in the order the checks run.
TEST_F(trading, refused_trades_change_nothing) {
    company().barvermoegen = 1e6;
    // This writes the holding directly and takes nothing from the free shares, which is why the
    // loop still expects 1000 of them.
    hold(0, stock, 10, 255);
    struct row {
        const char* what;
        // Buying and selling have the same signature, so one table can drive both through a
        // function pointer.
        share_trade (*trade)(int32_t, int32_t, int32_t);
        int32_t stock;
        int32_t count;
        int16_t code;
    };
    g_shares[1].shares_konkurs = 1;
    // Only indexes 0 and 1 are listed. Marking record 5 valid shows that the flag alone does not
    // make a stock tradable.
    g_shares[5].shares_valid = 1; // beyond the count
    const row rows[] = {
        {"buy more than available", buy_shares, 0, 1001, TRADE_TOO_FEW_AVAILABLE},
        {"buy past the table", buy_shares, 2, 1, TRADE_NO_STOCK},
        {"buy beyond the count", buy_shares, 5, 1, TRADE_NO_STOCK},
        {"buy a negative index", buy_shares, -1, 1, TRADE_NO_STOCK},
        {"buy a bankrupt company", buy_shares, 1, 1, TRADE_BANKRUPT},
        {"buy a negative count", buy_shares, 0, -5, TRADE_NEGATIVE_COUNT},
        {"sell past the table", sell_shares, 2, 1, TRADE_NO_STOCK},
        {"sell a bankrupt company", sell_shares, 1, 1, TRADE_BANKRUPT},
        {"sell a negative count", sell_shares, 0, -5, TRADE_NEGATIVE_COUNT},
    };
    // The cash of 1e6 would cover even 1001 * 25.5 = 25,525.50, so a lack of money cannot be what
    // refuses the first row.
    for (const row& r : rows) {
        EXPECT_EQ(r.trade(0, r.stock, r.count).code, r.code) << r.what;
        EXPECT_EQ(company().barvermoegen, 1e6) << r.what;
        EXPECT_EQ(company().ausgaben + company().einverk, 0) << r.what;
        EXPECT_EQ(company().user_aktien[0].shares_held, 10) << r.what;
        EXPECT_EQ(company().anzahlaktien, 1) << r.what;
        EXPECT_EQ(share().shares_noshares, 1000) << r.what;
    }
    // With the bankrupt flag cleared, the same sale gets past that check and reaches the one for a
    // holding.
    g_shares[1].shares_konkurs = 0;
    EXPECT_EQ(sell_shares(0, 1, 1).code, TRADE_NOT_HELD);
    EXPECT_EQ(company().barvermoegen, 1e6);
}

// A partial sale lowers the purchase total in proportion; selling more than held sells all, answers 6, clears the
// purchase total and keeps the entry for the next buy.
TEST_F(trading, selling_more_than_held_sells_everything_and_keeps_the_entry) {
    company().barvermoegen = 10000;
    ASSERT_EQ(buy_shares(0, stock, 200).code, TRADE_DONE);
    // The second holding costs 10 * 40 = 400 and is never sold, so it accounts for the whole
    // difference in cash at the end.
    ASSERT_EQ(buy_shares(0, 1, 10).code, TRADE_DONE);
    EXPECT_EQ(sell_shares(0, stock, 50).code, TRADE_DONE);
    EXPECT_EQ(company().user_aktien[0].shares_held, 150);
    // 200 shares cost 5100; with 150 left the total is 5100 * 150 / 200 = 3825.
    EXPECT_EQ(company().user_aktien[0].purchase_total, 3825) << "a partial sale lowers the purchase total in proportion";
    EXPECT_EQ(company().einverk, 50 * 25.5);
    EXPECT_EQ(share().shares_noshares, 850);

    // Only the 150 shares still held are sold, bringing in 3825. With the earlier 1275 that makes
    // 5100, the full 200 * 25.5.
    EXPECT_EQ(sell_shares(0, stock, 1000).code, TRADE_SOLD_ALL_HELD);
    EXPECT_EQ(company().user_aktien[0].shares_held, 0);
    EXPECT_EQ(company().user_aktien[0].purchase_total, 0);
    EXPECT_EQ(company().einverk, 200 * 25.5);
    EXPECT_EQ(company().barvermoegen, 10000 - 400);
    EXPECT_EQ(share().shares_noshares, 1000);
    EXPECT_EQ(company().anzahlaktien, 2);

    ASSERT_EQ(buy_shares(0, stock, 4).code, TRADE_DONE);
    EXPECT_EQ(company().anzahlaktien, 2) << "the first entry of the company is used again";
    EXPECT_EQ(company().user_aktien[0].shares_held, 4);
    // The total starts again from zero: 4 * 25.5 = 102, with nothing carried over from the shares
    // sold before.
    EXPECT_EQ(company().user_aktien[0].purchase_total, 102);
}

// A count of 0 pays nothing and still opens an entry with no shares.
TEST_F(trading, a_purchase_of_no_shares_opens_an_empty_entry) {
    company().barvermoegen = 5;
    EXPECT_EQ(buy_shares(0, 1, 0).code, TRADE_DONE);
    EXPECT_EQ(company().barvermoegen, 5);
    ASSERT_EQ(company().anzahlaktien, 1);
    EXPECT_EQ(company().user_aktien[0].share_index, 1);
    EXPECT_EQ(company().user_aktien[0].shares_held, 0);
    // The empty entry counts as a holding here: the sale answers TRADE_DONE, not TRADE_NOT_HELD.
    EXPECT_EQ(sell_shares(0, 1, 0).code, TRADE_DONE);
}

// In a network game every member reports the new share count with the price negated; without one, nothing.
TEST_F(trading, a_trade_in_a_network_game_sends_the_negated_price) {
    company().barvermoegen = 10000;
    // This purchase sends nothing but still lowers the free shares to 990, so the first line sent
    // below reports 980.
    ASSERT_EQ(report_trade(buy_shares(0, stock, 10)), TRADE_DONE);
    EXPECT_TRUE(sent.isEmpty());
    g_net_role = NET_SLAVE;
    g_shares[std::size_t(stock)].shares_trend1 = 2;
    g_shares[std::size_t(stock)].shares_trend2 = 1;
    g_shares[std::size_t(stock)].shares_trend3 = 5;
    ASSERT_EQ(report_trade(buy_shares(0, stock, 10)), TRADE_DONE);
    g_net_role = NET_MASTER;
    ASSERT_EQ(report_trade(sell_shares(0, stock, 5)), TRADE_DONE);
    // The sale of 5 raises the count from 980 to 985, yet its price is negated just as in the
    // purchase, so the sign does not tell the two apart.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("KS  2; 1; 5; 500; 25.5; 25.5;-25.5; 980; 1; 0;Credito Union;banks"),
                                 QStringLiteral("KS  2; 1; 5; 500; 25.5; 25.5;-25.5; 985; 1; 0;Credito Union;banks")}));
}
