// reset_gamedata: the empty game a new game is set up in and a save file is read into.
#include "savegame/savegame.h"

#include "core/random.h"
#include "savegame_fixture.h"
#include "stock/stock_market.h"

namespace {

class game_reset : public savegame_test {
protected:
    // The small world with a third company in play and a fourth beyond the players.
    void three_companies() {
        small_world();
        noplayers = 3;
        for (int c = 2; c < 4; ++c) {
            CompanyRecord& co = g_companies[std::size_t(c)];
            co.namereeder = QStringLiteral("Owner %1").arg(c);
            co.companyname = QStringLiteral("Line %1").arg(c);
            co.barvermoegen = 1000 * c;
            co.signed_ = 0;
            co.pleite = 1;
            co.bankkredit = 5e6;
            co.buerozeit = 300;
            co.aiplayer = 1;
            co.verlaufptr = 7;
            co.verlauf_networth[7] = 9e6;
            co.verlauf_cash[7] = 8e6;
        }
        g_companies[0].pleite = 1; // a bankrupt company must not start the next game bankrupt
        xatxt = 120;
    }
};

} // namespace

TEST_F(game_reset, three_companies_are_reset_keeping_cash_and_names_and_the_fourth_is_untouched) {
    three_companies();
    // One draw per company for buerozeit, in index order; 2.5 rounds to even.
    script_random({0.0f, 0.125f, 0.999f});
    reset_gamedata();
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_EQ(xatxt, 337);

    const int32_t buerozeit[] = {0, 2, 20};
    const double cash[] = {1234567.5, -2500.25, 2000};
    const QString owners[] = {QStringLiteral("Anna"), QStringLiteral("Computer"), QStringLiteral("Owner 2")};
    for (std::size_t c = 0; c < 3; ++c) {
        const CompanyRecord& co = g_companies[c];
        SCOPED_TRACE(c);
        EXPECT_EQ(co.signed_, 1);
        EXPECT_EQ(co.buerozeit, buerozeit[c]);
        EXPECT_EQ(co.barvermoegen, cash[c]);
        EXPECT_EQ(co.namereeder, owners[c]);
        EXPECT_FALSE(co.companyname.isEmpty());
        EXPECT_EQ(co.pleite, 0);
        EXPECT_EQ(co.aiplayer, 0);
        EXPECT_EQ(co.bankkredit, 0);
        EXPECT_EQ(co.hometown, 0);
        EXPECT_EQ(co.statusreeder, 0);
        EXPECT_EQ(co.verlaufptr, 0);
        EXPECT_EQ(co.anzahlaktien, 0);
        EXPECT_EQ(co.zeitperkredit, c < 2 ? 90 : 0) << "the loan period stays";
        for (std::size_t d = 0; d < HISTORY_SLOTS; ++d) {
            ASSERT_EQ(co.verlauf_networth[d], 0) << d;
            // The cash history shares the ring index: a new game's chart must not show the old game's cash.
            ASSERT_EQ(co.verlauf_cash[d], 0) << d;
        }
    }
    EXPECT_EQ(g_companies[1].user_aktien[0].shares_held, 101) << "the portfolio entries themselves stay";

    const CompanyRecord& fourth = g_companies[3];
    EXPECT_EQ(fourth.signed_, 0);
    EXPECT_EQ(fourth.pleite, 1);
    EXPECT_EQ(fourth.buerozeit, 300);
    EXPECT_EQ(fourth.bankkredit, 5e6);
    EXPECT_EQ(fourth.aiplayer, 1);
    EXPECT_EQ(fourth.verlaufptr, 7);
    EXPECT_EQ(fourth.verlauf_networth[7], 9e6);
    EXPECT_EQ(fourth.verlauf_cash[7], 8e6);
}

TEST_F(game_reset, ships_are_removed_with_empty_lists_and_harbours_freed) {
    three_companies();
    ShipRecord& berthed = g_ships[1];
    berthed.valid = SHIP_IN_SERVICE;
    berthed.liegehafen = 0;
    berthed.liegeplatz = 5;
    g_harbours[0].berth_table[5] = 1;
    g_harbours[0].berth_table[300] = 77;
    g_harbours[1].o_frachtreserve.item(2) = 1; // an offer held by a company of the old game
    reset_gamedata();

    for (int32_t s = 0; s < 3; ++s) {
        const ShipRecord& ship = g_ships[std::size_t(s)];
        SCOPED_TRACE(s);
        EXPECT_EQ(ship.valid, SHIP_REMOVED);
        EXPECT_EQ(ship.liegehafen, NO_HARBOUR);
        EXPECT_EQ(ship.liegeplatz, NO_BERTH);
        EXPECT_EQ(ship.schmuggelziel, NO_HARBOUR);
        EXPECT_EQ(ship.c_frachtcodes.count(), 0);
        EXPECT_EQ(ship.c_routenposx.count(), 0);
        EXPECT_EQ(ship.einshiptotal, 0);
        EXPECT_EQ(ship.auf_see, 0);
    }
    EXPECT_EQ(g_ships[0].name1, QStringLiteral("Anna Maersk")) << "a slot's name stays";
    EXPECT_EQ(g_ships[0].bunker, 310.5);
    EXPECT_EQ(g_harbours[0].berth_table[5], BERTH_FREE);
    EXPECT_EQ(g_harbours[0].berth_table[300], 77) << "the entry past the usable berths is not touched";
    const HarbourRecord& rotterdam = g_harbours[1];
    EXPECT_EQ(rotterdam.port_entries[0], 0);
    EXPECT_EQ(rotterdam.manual_entries[0], 0);
    EXPECT_EQ(rotterdam.port_entries[7], 0);
    EXPECT_EQ(rotterdam.port_entries[8], 99) << "the ninth counter is not touched";
    for (const HarbourRecord& h : g_harbours)
        for (int i = 1; i <= h.o_frachtreserve.count(); ++i)
            EXPECT_FALSE(h.o_frachtreserve.item(i) >= 0 && h.o_frachtreserve.item(i) <= 8)
                << "no reservation of the old game is left";
    EXPECT_EQ(glob_sharecnt, 20) << "a new stock exchange with its 20 companies";
    EXPECT_EQ(find_stock(QStringLiteral("Nordreederei")), NO_STOCK);
}

// With no game yet the reset leaves the catalogues and the clock and only renews harbours and markets.
TEST_F(game_reset, without_a_game_the_catalogues_and_the_clock_stay) {
    small_world();
    noplayers = 0;
    ship_cnt = 0;
    g_companies[0].signed_ = 7;
    reset_gamedata();
    EXPECT_EQ(g_companies[0].signed_, 7) << "no company in play, none is touched";
    EXPECT_EQ(glob_hafen_cnt, 3);
    EXPECT_EQ(glob_fracht_cnt, 2);
    EXPECT_EQ(ship_info_cnt, 2);
    EXPECT_EQ(startedate, QDateTime(QDate(1999, 3, 5), QTime(0, 0)));
    EXPECT_EQ(glob_hrs, 7);
}
