// The computer players' daily purchases: the buy wish, the reserve, the type by difficulty, the log.
#include "computer/ai_players.h"
#include "tests/broker/broker_fixture.h"

#include "core/paths.h"
#include "tests/support/channel_mask.h"

#include <QTemporaryDir>

namespace {

class ai_purchase : public broker_world {
protected:
    static constexpr int32_t COMPUTER = 0;

    void SetUp() override {
        broker_world::SetUp();
        playlevel = 1;
        load_ship_market();
    }
    // One day's purchases with the market's noise at 0.5 for every type.
    static void buy() {
        script_random(std::vector<float>(KARA_RND_SLOTS, 0.5f));
        do_ai_buyships();
    }
    // n ships of the company, the dearest bought for `dearest`.
    static void give_fleet(int32_t company, int n, double dearest) {
        for (int i = 0; i < n; ++i) {
            ShipRecord s;
            s.valid = SHIP_IN_SERVICE;
            s.ownerindex = company;
            s.kaufpreis = i == 0 ? dearest : dearest / 2;
            append_ship(s);
        }
    }
    static int32_t ships_of(int32_t company) {
        int32_t n = 0;
        for (int32_t s = 0; s < ship_cnt; ++s)
            n += g_ships.at(std::size_t(s)).ownerindex == company && g_ships.at(std::size_t(s)).valid == SHIP_IN_SERVICE;
        return n;
    }
    static const ShipRecord& last_ship() { return g_ships.at(std::size_t(ship_cnt - 1)); }
    static void set_type(int32_t type, double brt, const char* category = "CARGO") {
        g_shiptypes.at(std::size_t(type)).brt = brt;
        g_shiptypes.at(std::size_t(type)).kategorie_typ = QString::fromLatin1(category);
        set_noise(type, 0.5);
    }
};

} // namespace

// Two ships with the dearest at 5,000,000 need more cash than that; three with 2,000,000 more than 3,000,000.
TEST_F(ai_purchase, the_buy_wish_follows_fleet_size_and_the_dearest_ship) {
    const int32_t type = add_type(1999, 100);
    set_type(type, 5000);
    struct row {
        int fleet;
        double dearest, cash;
        bool bought;
    } const cases[] = {{2, 5e6, 4e6, false}, {2, 5e6, 5000001, true}, {3, 2e6, 3e6, false},
                       {3, 2e6, 3000001, true}, {1, 5e6, 5e6, false}, {0, 0, 1e6, true}};
    for (const row& c : cases) {
        ship_cnt = 0;
        give_fleet(COMPUTER, c.fleet, c.dearest);
        g_companies.at(COMPUTER).barvermoegen = c.cash;
        buy();
        EXPECT_EQ(ships_of(COMPUTER), c.fleet + (c.bought ? 1 : 0)) << c.fleet << " ships, cash " << c.cash;
        if (c.bought) {
            EXPECT_EQ(last_ship().name1, QStringLiteral("Type 0 %1").arg(c.fleet));
        }
    }
}

// The reserve: 50,000 for a first ship, 400,000 once the company has one; the final check keeps none.
TEST_F(ai_purchase, the_reserve_is_kept_in_cash_after_the_down_payment) {
    const int32_t type = add_type(1999, 100);
    set_type(type, 5000);
    get_kara_offer(type, COMPUTER, 0);
    const double down = get_lastprice() * get_lastmortg();
    struct row {
        int fleet;
        double cash;
        bool bought;
    } const cases[] = {{0, down + 50000, true}, {0, down + 49999, false}, {1, down + 400000, true},
                       {1, down + 399999, false}};
    for (const row& c : cases) {
        ship_cnt = 0;
        give_fleet(COMPUTER, c.fleet, 1);
        g_companies.at(COMPUTER).barvermoegen = c.cash;
        buy();
        EXPECT_EQ(ships_of(COMPUTER), c.fleet + (c.bought ? 1 : 0)) << c.fleet << " ships, cash " << c.cash;
    }
}

TEST_F(ai_purchase, level_zero_buys_the_dearest_cargo_type_levels_one_and_two_the_largest) {
    const int32_t dear = add_type(1999, 5000);
    const int32_t large = add_type(1999, 3000);
    const int32_t liner = add_type(1999, 9000);
    const int32_t unbuilt = add_type(2001, 9000);
    const int32_t small = add_type(1999, 1000);
    set_type(dear, 20000);
    set_type(large, 60000);
    set_type(liner, 90000, "LINERS");
    set_type(unbuilt, 90000);
    set_type(small, 60000); // as large as `large`: the lower index wins
    for (int32_t level : {0, 1, 2}) {
        ship_cnt = 0;
        playlevel = level;
        buy();
        ASSERT_EQ(ships_of(COMPUTER), 1) << level;
        EXPECT_EQ(last_ship().s_info_idx, level == 0 ? dear : large) << level;
    }
}

TEST_F(ai_purchase, without_an_eligible_cargo_type_nothing_is_bought_or_logged) {
    set_type(add_type(1999, 100), 5000, "LINERS");
    set_type(add_type(2003, 100), 5000);
    buy();
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(QStringLiteral(" | ")).toStdString();
}

// Every company's office days go back to 0; only computer companies in business buy.
TEST_F(ai_purchase, office_days_are_cleared_for_all_and_only_computers_in_business_buy) {
    set_type(add_type(1999, 100), 5000);
    noplayers = 4;
    for (int32_t c = 0; c < 4; ++c) {
        g_companies.at(std::size_t(c)).buerozeit = 7;
        g_companies.at(std::size_t(c)).barvermoegen = 1e8;
        g_companies.at(std::size_t(c)).statusreeder = 10;
        g_companies.at(std::size_t(c)).hometown = 0;
        g_companies.at(std::size_t(c)).companyname = QStringLiteral("Line %1").arg(c);
    }
    g_companies.at(1).aiplayer = 0;
    g_companies.at(2).aiplayer = 1;
    g_companies.at(2).pleite = 1;
    g_companies.at(3).aiplayer = 1;
    buy();
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_EQ(g_companies.at(std::size_t(c)).buerozeit, 0) << c;
    EXPECT_EQ(ships_of(0), 1);
    EXPECT_EQ(ships_of(1), 0);
    EXPECT_EQ(ships_of(2), 0);
    EXPECT_EQ(ships_of(3), 1);
    EXPECT_EQ(ai_totals().ships_bought >= 2, true);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
}

// Two computer companies buying their first ship of one type on one day: the second's is told apart by its
// company's name, and so is a company's own repeat of a number still in service.
TEST_F(ai_purchase, computer_companies_name_their_ships_apart) {
    set_type(add_type(1999, 100), 5000);
    noplayers = 2;
    for (int32_t c = 0; c < 2; ++c) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        company.aiplayer = 1;
        company.barvermoegen = 1e8;
        company.statusreeder = 10;
        company.hometown = 0;
        company.companyname = QStringLiteral("Line %1").arg(c);
    }
    buy();
    ASSERT_EQ(ship_cnt, 2);
    EXPECT_EQ(g_ships.at(0).name1, QStringLiteral("Type 0 0"));
    EXPECT_EQ(g_ships.at(1).name1, QStringLiteral("Type 0 0 (Line 1)"));
    g_companies.at(1).barvermoegen = 0;
    g_ships.at(0).name1 = QStringLiteral("Type 0 1");
    buy();
    ASSERT_EQ(ship_cnt, 3);
    EXPECT_EQ(g_ships.at(2).name1, QStringLiteral("Type 0 1 (Line 0)"));
}

// A new ship starts in its company's home port: a type whose sea mask joins that port to fewer than half the
// other harbours is not bought there. Hamburg and two harbours east of it lie on one channel; Lagos is ashore.
TEST_F(ai_purchase, a_type_that_cannot_leave_the_home_waters_is_not_bought) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(write_channel_mask(data.path(), 73, 375, 425));
    set_data_folder(data.path());
    for (const double east : {20.0, 30.0}) {
        HarbourRecord h;
        h.name = QStringLiteral("East %1").arg(east);
        h.x = east;
        h.y = -53.5;
        add_harbour(h);
    }
    set_type(add_type(1999, 100), 5000);
    const struct {
        int32_t home;
        bool bought;
    } homes[] = {{1, false}, {0, true}, {3, true}};
    for (const auto& h : homes) {
        ship_cnt = 0;
        g_companies.at(COMPUTER).hometown = h.home;
        buy();
        EXPECT_EQ(ships_of(COMPUTER), h.bought ? 1 : 0) << "home " << h.home;
    }
    set_data_folder(QString());
}

TEST_F(ai_purchase, the_purchase_is_logged_for_the_company_without_a_box) {
    set_type(add_type(1999, 100), 5000);
    give_fleet(COMPUTER, 2, 1);
    buy();
    ASSERT_EQ(logged.size(), 1);
    const QString entry = logged.front();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("0: Company: Lagos Lines\r\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.endsWith(QStringLiteral("\r\nShip: Type 0 2\r\n"))) << entry.toStdString();
    EXPECT_TRUE(boxes.isEmpty());
}

// A failed purchase is reported once, to the log of the company it befell, and not again for the next.
TEST_F(ai_purchase, an_error_is_reported_once_and_not_for_every_later_company) {
    set_type(add_type(1999, 100), 5000);
    noplayers = 2;
    g_companies.at(0).hometown = 5000; // no such harbour: the new ship cannot be set up
    CompanyRecord& second = g_companies.at(1);
    second = g_companies.at(0);
    second.hometown = 0;
    second.companyname = QStringLiteral("Hamburg Lines");
    buy();
    EXPECT_EQ(ships_of(0), 0);
    EXPECT_EQ(ships_of(1), 1);
    const QStringList errors = logged.filter(QStringLiteral("Systemfehler: "));
    ASSERT_EQ(errors.size(), 1) << logged.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("0: Systemfehler: ")));
    EXPECT_TRUE(boxes.isEmpty());
}
