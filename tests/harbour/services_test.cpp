// The repair and refuel panels' engine half: the dock's checks, the repair order, the fuel price, the fill levels
// and the pumping.
#include "visit_fixture.h"

#include "core/paths.h"
#include "simulation/economy.h"
#include "simulation/ship_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Drives the visit screen's repair and refuel panels without a window: each test sets up the ship,
// the harbour and the cash, opens a panel, clicks as the player would, then reads the results. A
// panel has to be opened before its buttons are used, because opening works out the prices that an
// order or the pumping then charges. Refusals arrive as recorded messages, and an accepted repair
// also as a recorded close call. The fuel price, the screen's busy flag and the harbour and
// ship-type tables are globals, so tests set the values they depend on.
class services : public visit_world {
protected:
    int16_t s = 0;
    void SetUp() override {
        visit_world::SetUp();
        g_shiptypes.at(BOXER).preis_max = 2000;
        g_shiptypes.at(BOXER).baujahr = 2010;
        g_shiptypes.at(BOXER).breite = 30;
        g_shiptypes.at(BOXER).bunkerkap = 345;
        g_harbours.at(HAMBURG).repda = 0.5;
        g_harbours.at(HAMBURG).treibstoffpreis = 200;
        s = add_ship(BOXER, ANN, HAMBURG);
        ship(s).schiffszustand = 0.5;
        visit(s);
        // Zeroed after the visit is set up, so a test only sets the number it is about. With
        // number 6 at 0 the repair's day factor is 1.
        desk.harbour_rnd.fill(0);
    }
    CompanyRecord& ann() { return g_companies.at(ANN); }
};

} // namespace

// The dock's three checks, each a refusal that leaves the panel closed; a ship of 32.6 m counts as narrow.
TEST_F(services, the_repair_panel_opens_only_for_a_dock_that_takes_a_damaged_ship) {
    // The last row would fail all three checks and gets only the first refusal, so the missing
    // dock is reported ahead of beam and condition. A wide ship needs repda above 1: 32.7 m is
    // refused at exactly 1 and taken at 1.01.
    struct row {
        double repda, beam, condition;
        const char* refusal;
    } rows[] = {
        {0, 20, 0.5, "fr_geninfo8"},     {0.5, 32.6, 0.5, nullptr},     {0.5, 32.7, 0.5, "fr_geninfo9"},
        {1, 32.7, 0.5, "fr_geninfo9"},   {1.01, 32.7, 0.5, nullptr},     {0.5, 20, 0.99, nullptr},
        {0.5, 20, 0.991, "fr_geninfo10"}, {0, 40, 1, "fr_geninfo8"},
    };
    for (const row& r : rows) {
        messages.clear();
        g_harbours.at(HAMBURG).repda = r.repda;
        g_shiptypes.at(BOXER).breite = r.beam;
        ship(s).schiffszustand = r.condition;
        EXPECT_EQ(desk.open_repair(), r.refusal == nullptr) << r.repda << " " << r.beam << " " << r.condition;
        EXPECT_EQ(messages, r.refusal ? QStringList{box(text(r.refusal))} : QStringList{}) << r.repda;
    }
}

TEST_F(services, the_repair_offer_shows_the_price_per_percent_and_the_days) {
    desk.harbour_rnd[6] = 0.25; // day factor 1.05
    ASSERT_TRUE(desk.open_repair());
    // The price of a repair by 100 percentage points, whatever the ship's condition. The offer
    // therefore quotes a hundredth of it per percent, and an order pays its share of it.
    const double full = get_ship_market_price(BOXER) * 0.5;
    EXPECT_DOUBLE_EQ(desk.repair_fullprice, full);
    EXPECT_DOUBLE_EQ(desk.repair_dayfactor, 1.05);
    EXPECT_EQ(desk.Text_repair, QStringLiteral("0"));
    EXPECT_TRUE(desk.Label_rep1.contains(text("k2_shcond") + QStringLiteral(" 50.00%\r\n")));
    // A complete repair from 0.5 at factor 1.05: 0.5 x 1.05 x 50 + 1 = 27.25 days.
    EXPECT_TRUE(desk.Label_rep_offer.endsWith(text("fr_repinfo3") + QStringLiteral(" 27 ") + text("k_super2c")))
        << desk.Label_rep_offer.toStdString();
    EXPECT_TRUE(desk.Label_rep_offer.contains(text("fr_repinfo1") + QStringLiteral(" ") + format_money(full / 100) +
                                              QStringLiteral(" USD per %")))
        << desk.Label_rep_offer.toStdString();
}

// The typed percentage: "," as the decimal point, the refusals, up to 1.01 of full condition accepted but
// only the way to full condition charged, yard days rounded halves to even.
TEST_F(services, a_repair_order_is_checked_paid_and_sends_the_ship_into_the_yard) {
    // With day factor 1 the yard days are share x 50 + 1, rounded: 12.5 % gives 7.25, so 7; 3 %
    // gives 2.5, so 2; 0.4 % gives 1.2, so 1. From condition 0.5, typing 50.5 reaches 1.005 and is
    // accepted, while 52 reaches 1.02 and is refused.
    struct row {
        const char* typed;
        const char* refusal;
        double condition_after;
        int32_t yard_days;
    } rows[] = {
        {"12,5", nullptr, 0.625, 7}, {"abc", "fr_refu2", 0.5, 0}, {"0", "fr_refu2", 0.5, 0},
        {"-3", "fr_refu1", 0.5, 0},  {"50.5", nullptr, 1.0, 26},  {"52", "fr_refu3", 0.5, 0},
        {"3", nullptr, 0.53, 2},     {"0.4", nullptr, 0.504, 1},
    };
    for (const row& r : rows) {
        messages.clear();
        ship(s).schiffszustand = 0.5;
        ship(s).werftzeit = 0;
        ship(s).ausshiprep = 0;
        ann().barvermoegen = 1e7;
        // Set before each order so that both outcomes show: a refusal leaves the flag at 1, an
        // accepted order clears it.
        g_screen_busy = 1;
        ASSERT_TRUE(desk.open_repair());
        // The share that is charged, capped at the 0.5 the ship lacks: 50.5 typed pays for 0.5,
        // not 0.505. Refused rows don't use it.
        const double f = std::min(parse_decimal(QString::fromLatin1(r.typed)) / 100, 0.5);
        desk.Text_repair = QString::fromLatin1(r.typed);
        desk.Command_repair_Click();
        EXPECT_NEAR(ship(s).schiffszustand, r.condition_after, 1e-12) << r.typed;
        EXPECT_EQ(ship(s).werftzeit, r.yard_days) << r.typed;
        if (r.refusal) {
            EXPECT_EQ(messages, QStringList{box(text(r.refusal))}) << r.typed;
            EXPECT_EQ(ann().barvermoegen, 1e7);
            EXPECT_EQ(g_screen_busy, 1);
        } else {
            EXPECT_DOUBLE_EQ(ship(s).ausshiprep, f * desk.repair_fullprice) << r.typed;
            EXPECT_DOUBLE_EQ(ann().barvermoegen, 1e7 - f * desk.repair_fullprice) << r.typed;
            // One day takes its own singular text, which only the 0.4 % row reaches.
            EXPECT_EQ(messages, QStringList{box(text("fr_dry1") + QStringLiteral(" %1 ").arg(r.yard_days) +
                                                text(r.yard_days == 1 ? "k_super2c_one" : "k_super2c"))})
                << r.typed;
            EXPECT_EQ(g_screen_busy, 0);
            // The close notice comes last, so the player has seen the yard message before the
            // visit ends.
            EXPECT_EQ(calls.last(), QStringLiteral("close %1").arg(VISIT_END_YARD));
        }
    }
}

TEST_F(services, cash_equal_to_the_price_pays_and_a_cent_less_is_refused) {
    ASSERT_TRUE(desk.open_repair());
    const double price = 0.1 * desk.repair_fullprice;
    ann().barvermoegen = price - 0.01;
    desk.Text_repair = QStringLiteral("10");
    desk.Command_repair_Click();
    EXPECT_EQ(messages, QStringList{box(text("fr_refu4"))});
    EXPECT_EQ(ship(s).schiffszustand, 0.5);
    ann().barvermoegen = price;
    // The typed 10 is still in the field after the refusal, so the second click repeats the same
    // order with one cent more in cash.
    desk.Command_repair_Click();
    EXPECT_EQ(ann().barvermoegen, 0);
    EXPECT_DOUBLE_EQ(ship(s).schiffszustand, 0.6);
}

TEST_F(services, complete_repair_enters_the_missing_condition) {
    ship(s).schiffszustand = 0.736;
    ASSERT_TRUE(desk.open_repair());
    // One click both enters the percentage, (1 - 0.736) x 100 with two decimals, and places the
    // order.
    desk.Command_repairall_Click();
    EXPECT_EQ(desk.Text_repair, QStringLiteral("26.40"));
    EXPECT_EQ(ship(s).schiffszustand, 1.0);
    EXPECT_EQ(g_screen_busy, 0);
}

// ---- fuel ----

TEST(fuel_price, the_date_term_grows_from_1980_and_the_price_never_falls_below_70) {
    EXPECT_EQ(fuel_date_term(QDate(1975, 3, 1)), 0.65);
    EXPECT_EQ(fuel_date_term(QDate(1980, 1, 1)), 0.65);
    // The growth speeds up: about 6 a year on average from 1980 to 2000, about 10 a year from 2000
    // to 2021.
    EXPECT_NEAR(fuel_date_term(QDate(2000, 1, 1)), 119.95, 0.01);
    EXPECT_NEAR(fuel_date_term(QDate(2021, 1, 1)), 334.6, 0.05);
    // (1 - 1) x 5 + 100 + 4 x 0.5 = 102 -> 102 / 110 x 80 + 0.65 = 74.83
    EXPECT_NEAR(visit_fuel_price(1, 100, 0.5, 0.3, QDate(1979, 1, 1)), 102.0 / 110 * 80 + 0.65, 1e-9);
    // Below 70: 70 + 10 x r5.
    EXPECT_DOUBLE_EQ(visit_fuel_price(1, 90, 0, 0.3, QDate(1979, 1, 1)), 73);
    // 0.2 x 5 / 110 x 80 + 0.65 is about 1.4, far below 70, and with r5 at 0 the result is the
    // bare minimum.
    EXPECT_DOUBLE_EQ(visit_fuel_price(1.2, 0, 0, 0, QDate(1970, 1, 1)), 70);
}

TEST_F(services, the_fuel_price_is_worked_out_once_per_visit) {
    startedate = QDateTime(QDate(1979, 1, 1), QTime(0, 0));
    glob_konjunktur_mul = 1;
    desk.harbour_rnd[4] = 0.5;
    ASSERT_TRUE(desk.open_refuel());
    const double price = visit_fuel_price(get_price_index(), 200, 0.5, 0, startedate.date());
    EXPECT_DOUBLE_EQ(g_fuel_price, price);
    // Worked out again, the price would rise by 4 x 0.4 / 110 x 80, about 1.16, so an unchanged
    // value proves the first one was kept.
    desk.harbour_rnd[4] = 0.9; // a later activation's numbers
    ASSERT_TRUE(desk.open_refuel());
    EXPECT_DOUBLE_EQ(g_fuel_price, price);
    EXPECT_TRUE(desk.Label_fuel_info.contains(text("fr_geninfo3") + QStringLiteral(" 0.0 t\r\n")));
    EXPECT_TRUE(desk.Label_fuel_info.contains(text("fr_geninfo4") + QStringLiteral(" 345.0 t\r\n")));
}

// The four levels, the full tank, the cash check with the cost counted from the tank's level, and the pumping
// in steps of six gauge pixels, the last cut to the target.
TEST_F(services, fill_levels_check_the_cash_and_pump_to_the_level) {
    // A price already set is kept when the panel opens, which gives the costs below round numbers.
    g_fuel_price = 100;
    ship(s).bunker = 345;
    EXPECT_FALSE(desk.open_refuel());
    EXPECT_EQ(messages, QStringList{box(text("fr_geninfo2"))});

    messages.clear();
    ship(s).bunker = 0;
    // One dollar short of filling the empty tank, 345 t at 100.
    ann().barvermoegen = 100 * 345 - 1;
    ASSERT_TRUE(desk.open_refuel());
    desk.Command_fuel_Click(0);
    EXPECT_EQ(messages, QStringList{box(text("fr_cash1"))});
    EXPECT_FALSE(desk.fuel_timer_on);

    messages.clear();
    ann().barvermoegen = 100 * 345; // exactly the cost
    desk.Command_fuel_Click(0);
    ASSERT_TRUE(desk.fuel_timer_on);
    int steps = 0;
    // The limit of 100 turns a pump that never stops into a failed test instead of a hang.
    while (desk.fuel_timer_on && steps < 100) {
        const double before = ship(s).bunker;
        desk.Timer_fuel_Timer();
        // Counts only ticks that added fuel, so a tick that merely switches the timer off would
        // not change the result.
        steps += ship(s).bunker > before;
    }
    // The full gauge is 345 pixels: 57 steps of 6 make 342, and the 58th adds the last 3.
    EXPECT_EQ(steps, 58);
    EXPECT_EQ(ship(s).bunker, 345);
    EXPECT_NEAR(ann().barvermoegen, 0, 1e-6);
    EXPECT_NEAR(ship(s).ausshipfuel, 34500, 1e-6);
    EXPECT_EQ(desk.fuel_gauge_level(), 345);
    EXPECT_TRUE(messages.isEmpty());

    // At exactly 75 % the 75 % button does nothing; 100 % fills.
    ship(s).bunker = 345 * 0.75;
    desk.Command_fuel_Click(1);
    EXPECT_FALSE(desk.fuel_timer_on);
    ann().barvermoegen = 1e6;
    desk.Command_fuel_Click(0);
    EXPECT_TRUE(desk.fuel_timer_on);
    EXPECT_EQ(desk.fuel_target, 345);
}

// Stored fuel below 0 is counted as 0 by the cost check; pumping starts from 0 too, so exactly the checked cost
// is paid and the cash never goes below 0.
TEST_F(services, negative_fuel_is_pumped_from_empty_and_paid_as_checked) {
    g_fuel_price = 100;
    ship(s).bunker = -20;
    // Pays for exactly half a tank, 172.5 t. Pumping up from -20 would take 192.5 t and overdraw
    // the cash by 2,000.
    ann().barvermoegen = 100 * 345 * 0.5;
    ASSERT_TRUE(desk.open_refuel());
    desk.Command_fuel_Click(2);
    ASSERT_TRUE(desk.fuel_timer_on);
    while (desk.fuel_timer_on)
        desk.Timer_fuel_Timer();
    EXPECT_EQ(ship(s).bunker, 172.5);
    EXPECT_NEAR(ann().barvermoegen, 0, 1e-6);
}

TEST_F(services, stored_fuel_above_the_capacity_opens_the_panel_but_fills_nothing) {
    g_fuel_price = 100;
    ship(s).bunker = 400;
    // Only a tank filled exactly to capacity is refused here; at 400 of 345 t the panel opens, and
    // each of the four levels lies below what is stored.
    ASSERT_TRUE(desk.open_refuel());
    for (int16_t k = 0; k < 4; ++k)
        desk.Command_fuel_Click(k);
    EXPECT_FALSE(desk.fuel_timer_on);
    EXPECT_TRUE(messages.isEmpty());
}

// A type without a tank: the report names the real file, written into the player's own games folder.
TEST_F(services, a_type_without_a_tank_writes_the_diagnostic_save_into_the_games_folder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Sends the save into a temporary directory, so the test leaves the player's real folder
    // alone.
    set_user_data_folder(home.path());
    g_fuel_price = 100;
    g_shiptypes.at(BOXER).bunkerkap = 0;
    ship(s).bunker = 0;
    // With capacity 0 and no fuel the tank counts as full, so the panel stays closed. Some stored
    // fuel is needed to get past that check and reach the report.
    EXPECT_FALSE(desk.open_refuel());
    EXPECT_EQ(messages, QStringList{box(text("fr_geninfo2"))});
    messages.clear();
    ship(s).bunker = 10;
    ASSERT_TRUE(desk.open_refuel());
    desk.Command_fuel_Click(3);
    const QString file = QDir(home.path()).filePath(QStringLiteral("games/bugtovel.xml"));
    // Stops the test here when nothing was reported, since taking the first entry of an empty list
    // is not allowed.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().contains(QStringLiteral(" attach the file ") + file + QStringLiteral(" with the saved")))
        << said();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(desk.fuel_timer_on);
    // The folder setting outlives this test, while the temporary directory is deleted at its end.
    set_user_data_folder(QString());
}
