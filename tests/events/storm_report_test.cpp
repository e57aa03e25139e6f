// The storm report: who is asked, the report's lines, the fuel figures and text, the cargo grid's sorting.
#include "events/storm_report.h"
#include "platform/grid.h"
#include "sea_world.h"

namespace {

class storm_report : public sea_world {
protected:
    void SetUp() override {
        sea_world::SetUp();
        ShipTypeRecord& t = g_shiptypes.at(FREIGHTER);
        t.kw = 10000;
        t.treibstoffverbrauch = 200; // 48 t a day at full power
        t.max_geschw = 20;
    }
};

} // namespace

// The computer is not asked: 0 at once, no screen, and no busy flag left set for a screen that never comes.
TEST_F(storm_report, a_computer_company_always_sails_round_unasked) {
    g_screen_busy = 0;
    g_storm_choice = 1;
    const int32_t s = sailing_ship(COMPUTER, -30, 0);
    EXPECT_EQ(do_stormreport(s, QStringLiteral("detour")), 0);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(storm_dialogs(), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(g_event_text.contains(QStringLiteral("detour")));
    EXPECT_EQ(g_event_video, QStringLiteral("wetter8"));
    EXPECT_EQ(g_event_picture, QStringLiteral("event"));
}

TEST_F(storm_report, a_person_is_asked_in_the_storm_dialog) {
    const int32_t s = sailing_ship(HUMAN, -30, 0);
    for (int16_t answer : {1, 0}) {
        calls.clear();
        storm_answer = answer;
        EXPECT_EQ(do_stormreport(s, QStringLiteral("detour")), answer);
        EXPECT_EQ(call_list(), QStringList({QStringLiteral("blink %1").arg(s),
                                            QStringLiteral("twksturm ship %1 busy 1").arg(s), "main hidden",
                                            "main shown"}));
        EXPECT_EQ(g_screen_busy, 0);
    }
    // Without a dialog the ship sails round.
    g_hooks.show_twksturm = nullptr;
    g_storm_choice = 1;
    EXPECT_EQ(do_stormreport(s, QStringLiteral("detour")), 0);
}

TEST_F(storm_report, the_report_names_owner_ship_condition_cash_detour_route_speed_and_days) {
    const int32_t s = sailing_ship(HUMAN, -30, 0, FREIGHTER, 0.8125); // 81.25: halves to even
    ship(s).fahrtschub = 12.5;
    ship(s).currentroutenpos = 400; // 600 nm left: 2.0 days
    const QString common = QStringLiteral("?=shipowner1 Ann Smith\r\n?=ship1 Anna\r\n?=k_condition 81.2%\r\n");
    const QString rest = QStringLiteral("?=money2 5,000,000.00 USD\r\n\r\nFORCE 9\r\nDETOUR\r\n?=wo_del2 Hamburg\r\n"
                                        "?=wo_del3 Santos\r\n?=wo_del5 12.5 kn\r\n?=wo_del6a 2.0 ?=wo_del6b");
    EXPECT_EQ(storm_report_text(s, QStringLiteral("FORCE 9\r\nDETOUR")), common + rest);
    carry(s, COFFEE, 10, 12345); // 23.45 % over the deadweight
    EXPECT_EQ(storm_report_text(s, QStringLiteral("FORCE 9\r\nDETOUR")),
              common + QStringLiteral("?=main_shipoverload1 23%\r\n") + rest);
}

TEST_F(storm_report, days_left_are_never_negative_and_0_for_a_ship_that_does_not_move) {
    const int32_t s = sailing_ship(HUMAN, -30, 0);
    ship(s).currentroutenpos = 1100;
    EXPECT_EQ(storm_days_left(s), 0);
    EXPECT_TRUE(storm_report_text(s, QString()).endsWith(QStringLiteral("?=wo_del6a 0.0 ?=wo_del6b")));
    ship(s).currentroutenpos = 400;
    ship(s).fahrtschub = 0;
    EXPECT_EQ(storm_days_left(s), 0);
}

// 48 t a day at full power; a day's fuel is 1 + 47 (v / vmax)^3. Above 95 % of the deadweight the top
// speed falls: at 150 % to half, which makes the part above 1 t eight times as large.
TEST_F(storm_report, fuel_figures_follow_speed_load_and_distance) {
    const int32_t s = sailing_ship(HUMAN, -30, 0);
    ship(s).fahrtschub = 10;
    ship(s).currentroutenpos = 520; // 480 nm: 2 days at 10 kn
    ship(s).bunker = 100;
    storm_fuel light = storm_fuel_figures(s);
    EXPECT_DOUBLE_EQ(light.base, 48);
    EXPECT_DOUBLE_EQ(light.vmax, 20);
    EXPECT_DOUBLE_EQ(light.days, 2);
    EXPECT_DOUBLE_EQ(light.per_day, 1 + 47.0 / 8);
    EXPECT_DOUBLE_EQ(light.rest, 100 - 2 * (1 + 47.0 / 8));

    carry(s, COFFEE, 10, 9500);
    EXPECT_DOUBLE_EQ(storm_fuel_figures(s).vmax, 20);
    ship(s).c_frachtweight.item(1) = 15000;
    const storm_fuel heavy = storm_fuel_figures(s);
    EXPECT_DOUBLE_EQ(heavy.vmax, 10);
    EXPECT_DOUBLE_EQ(heavy.per_day - 1, 8 * (light.per_day - 1));
    ship(s).c_frachtweight.item(1) = 40000; // never below half the top speed
    EXPECT_DOUBLE_EQ(storm_fuel_figures(s).vmax, 10);

    // A ship lying still needs nothing more: 0 days, whatever an earlier storm worked out.
    ship(s).fahrtschub = 0;
    const storm_fuel still = storm_fuel_figures(s);
    EXPECT_EQ(still.days, 0);
    EXPECT_EQ(still.need, 0);
    EXPECT_EQ(still.rest, 100);
}

TEST_F(storm_report, the_fuel_text_warns_when_the_fuel_is_not_enough) {
    const int32_t s = sailing_ship(HUMAN, -30, 0);
    ship(s).bunker = 27.75;
    storm_fuel f;
    f.per_day = 6.875;
    f.rest = 0; // exactly enough is not enough
    EXPECT_EQ(storm_fuel_text(s, f), QStringLiteral("?=as_stre2 28 t\r\n?=as_using1a 6.9 ?=as_using1b\r\n?=as_stre3"));
    f.rest = 12.5;
    EXPECT_EQ(storm_fuel_text(s, f), QStringLiteral("?=as_stre2 28 t\r\n?=as_using1a 6.9 ?=as_using1b\r\n?=as_str4 12 t"));
}

TEST_F(storm_report, a_click_on_a_heading_sorts_the_cargo_grid) {
    grid_model grid;
    grid.set_format_string(QStringLiteral("#|Destination|Goods|Amount|Weight|Unit|Revenue|Days|Penalty"));
    const char* rows[][9] = {{"1", "Santos", "Tea", "5", "100", "", "2,000.00 USD", "3", "0.00 USD"},
                             {"2", "Hamburg", "coffee", "50", "20", "", "900.00 USD", "12", "0.00 USD"},
                             {"3", "Aden", "Rice", "7", "60", "", "15,000.00 USD", "1", "0.00 USD"}};
    for (const auto& row : rows) {
        grid.add_item(QString());
        for (int c = 0; c < 9; ++c)
            grid.set_text(grid.rows() - 1, c, QString::fromLatin1(row[c]));
    }
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r)
            out << grid.text(r, col);
        return out;
    };
    sort_storm_cargo(grid, 4);
    EXPECT_EQ(column(0), QStringList({"1", "3", "2"})); // weight descending
    sort_storm_cargo(grid, 6);
    EXPECT_EQ(column(0), QStringList({"3", "1", "2"})); // revenue descending
    sort_storm_cargo(grid, 2);
    EXPECT_EQ(column(2), QStringList({"coffee", "Rice", "Tea"})); // generic, letter case ignored
    sort_storm_cargo(grid, 1);
    EXPECT_EQ(column(0), QStringList({"1", "2", "3"})); // by the numbers of column 0
    EXPECT_EQ(grid.current_col(), 0);
    sort_storm_cargo(grid, 0); // the number column itself does not sort
    EXPECT_EQ(grid.current_col(), 0);
}
