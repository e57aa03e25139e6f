// The harbour entry and exit screens without a window: anchorages, the tug strike and fee, the exit's tug, and
// the voyage planning's speed range, lever and fuel figures.
#include "harbour_fixture.h"

#include "core/globals.h"
#include "core/random.h"
#include "harbour/entry_visit.h"
#include "harbour/exit_visit.h"
#include "harbour/tug_service.h"
#include "platform/picbuf.h"
#include "simulation/economy.h"
#include "simulation/harbour_entry.h"

#include <cmath>

namespace {

// Puts one bulker of Ann's before Hamburg with the entry and exit screens as plain objects. The
// tests script the random draws, activate a screen, click or move its controls, and then read the
// ship, the harbour, the cash and the collected messages. Ship, harbour and company records are
// global, so a test that loops over cases must reset what the previous case changed.
class entry_exit : public harbour_world {
protected:
    int16_t s = 0;
    picbuf map;
    entry_visit entry;
    exit_visit leave;

    void SetUp() override {
        harbour_world::SetUp();
        // The tug fee is `schlepperkosten` times this factor, 2,000 x 1.25 = 2,500. The cash
        // amounts and labels in the tests rest on that product.
        glob_konjunktur_mul = 1.25;
        port(HAMBURG).schlepperkosten = 2000; // a fee of 2,500 USD
        port(HAMBURG).berth_count = 3;
        s = add_ship(BULKER, ANN, HAMBURG);
        g_cur_ship = s;
        // Stands for an open screen. A finished entry or a started voyage sets it to 0, which is
        // how the tests tell whether the screen has been left.
        g_screen_busy = 1;
        // Both screens write into one list, and the prefix tells which of them spoke.
        entry.screen.show_message = [this](const QString& text) { messages << "twkeinlauf: " + text; };
        leave.screen.show_message = [this](const QString& text) { messages << "twkauslauf: " + text; };
    }

    static HarbourRecord& port(int16_t h) { return g_harbours.at(std::size_t(h)); }
    static ShipRecord& ship(int16_t i) { return g_ships.at(std::size_t(i)); }
    static QString text(const char* key) { return get_text(QString::fromLatin1(key)); }
    // Another ship moored in a slot of Hamburg, in service or not.
    int16_t moored(int16_t slot, int32_t valid = SHIP_IN_SERVICE) {
        // Each call adds a new ship. Only its `valid` and the harbour's table are set here; the
        // ship's own `liegehafen` and `liegeplatz` stay as `add_ship` made them.
        const int16_t other = add_ship(BULKER, BO, HAMBURG, QStringLiteral("Other"));
        ship(other).valid = valid;
        port(HAMBURG).berth_table.at(std::size_t(slot)) = other;
        return other;
    }
    void arrive(std::vector<float> draws) {
        // The draws must be scripted before the activation, which uses them in a fixed order:
        // first the strike, if the harbour has a chance of one, then the berth, if the ship has
        // none yet.
        script_random(std::move(draws));
        activate_entry(entry, map);
    }
};

} // namespace

TEST_F(entry_exit, the_entry_draws_an_anchorage_or_frees_a_stale_one) {
    struct berth_case {
        const char* name;
        int16_t count;
        std::vector<int32_t> valid_in_slot; ///< per slot: -2 free, else the moored ship's valid
        float draw;
        int32_t slot;
    };
    // The slot is the draw times (count - 1), rounded with halves to even: 0.75 x 2 = 1.5 gives
    // slot 2, and 0.5 x 2 = 1 gives slot 1. If that slot is taken, a scan from slot 0 takes the
    // first one that is free or held by a ship no longer in service.
    const berth_case cases[] = {
        {"one anchorage always draws slot 0", 1, {-2}, 0.99f, 0},
        {"the drawn slot, halves to even", 3, {-2, -2, -2}, 0.75f, 2},
        {"the drawn slot taken: the first free", 3, {SHIP_IN_SERVICE, SHIP_IN_SERVICE, -2}, 0.5f, 2},
        {"a sold ship's slot drawn: fails, then freed by the scan", 3, {SHIP_IN_SERVICE, SHIP_REMOVED, -2}, 0.5f, 1},
        {"a lost ship's slot freed before a free one", 3, {SHIP_LOST, SHIP_IN_SERVICE, -2}, 0.5f, 0},
    };
    for (const berth_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ship still holds the berth of the previous case, and a ship with a berth draws no
        // new one. Both the harbour's table and the ship's two fields are therefore cleared.
        port(HAMBURG).berth_table = free_berth_table();
        port(HAMBURG).berth_count = c.count;
        ship(s).liegehafen = NO_HARBOUR;
        ship(s).liegeplatz = NO_BERTH;
        for (std::size_t i = 0; i < c.valid_in_slot.size(); ++i)
            if (c.valid_in_slot[i] != -2)
                moored(int16_t(i), c.valid_in_slot[i]);
        arrive({c.draw});
        EXPECT_EQ(ship(s).liegeplatz, c.slot);
        EXPECT_EQ(ship(s).liegehafen, HAMBURG);
        EXPECT_EQ(port(HAMBURG).berth_table.at(std::size_t(c.slot)), s);
        EXPECT_FALSE(entry.done);
        EXPECT_EQ(g_screen_busy, 1);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(entry_exit, a_full_harbour_sends_the_ship_back_to_the_roads_for_four_days) {
    // 0 is a harbour without any berth, 2 one whose berths are both held by ships in service. Both
    // must end the same way.
    for (const int16_t count : {0, 2}) {
        SCOPED_TRACE(count);
        messages.clear();
        g_screen_busy = 1;
        port(HAMBURG).berth_table = free_berth_table();
        port(HAMBURG).berth_count = count;
        for (int16_t i = 0; i < count; ++i)
            moored(i);
        // Copied before the arrival, to show that a ship turned away leaves no trace in the berth
        // table.
        const auto table = port(HAMBURG).berth_table;
        arrive({0.5f});
        EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
        EXPECT_EQ(ship(s).wartezeit, 4);
        EXPECT_EQ(g_screen_busy, 0);
        EXPECT_TRUE(entry.done); // both buttons off
        EXPECT_EQ(port(HAMBURG).berth_table, table);
        // An ASSERT, because `messages[0]` below must not be read from an empty list.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], QStringLiteral("twkeinlauf: ") + text("en_sberth1a") + " (" + QString::number(count) +
                                   " " + text("en_sberth1b") + " Hamburg " + text("en_sberth1c") + " Mira " +
                                   text("en_sberth1d") + " 4 " + text("en_sberth1e"));
    }
}

TEST_F(entry_exit, a_second_activation_keeps_the_berth_and_draws_the_strike_again) {
    // A chance above 0 makes each activation draw for the strike first, so the scripted numbers
    // below come in pairs of strike and berth.
    port(HAMBURG).SchlepperStreik = 100;
    arrive({0.4f, 0.75f}); // strike: 200 x 0.4 = 80 < 100; berth: slot 2
    EXPECT_EQ(entry.screen.tug_strike, 1);
    ASSERT_EQ(ship(s).liegeplatz, 2);
    // With the picture dropped, a second load would be seen at once, as the map would have a
    // picture again.
    map.release();
    arrive({0.6f, 0.0f}); // strike: 120, none; no berth draw
    EXPECT_EQ(entry.screen.tug_strike, 0);
    EXPECT_EQ(ship(s).liegeplatz, 2);
    EXPECT_FALSE(map.has_picture()); // the map is not loaded again
    EXPECT_EQ(rnd(), 0.0f);          // the berth's draw was left unused
    EXPECT_EQ(entry.Label_info, text("en_shm1a") + " Mira " + text("en_shm1b") + " Hamburg\r\n" + text("en_shm1c") +
                                    " 2,500.00 USD");
}

TEST_F(entry_exit, the_tugs_strike_by_their_harbours_chance) {
    struct strike_case {
        double chance;
        float draw;
        int16_t strike;
    };
    // The tugs strike when 200 x draw is below the chance: 200 x 0.49 = 98 is below 100, while 200
    // x 0.5 = 100 is not. From 200 upwards a strike is certain, and at 0 or less there is none.
    for (const strike_case& c : {strike_case{0, 0.0f, 0}, {-5, 0.0f, 0}, {100, 0.49f, 1}, {100, 0.5f, 0},
                                 {199, 0.995f, 0}, {200, 0.9999f, 1}, {250, 0.9999f, 1}}) {
        SCOPED_TRACE(c.chance);
        port(HAMBURG).SchlepperStreik = c.chance;
        // The second number shows whether the first was used: `rnd()` then gives 0.25 after a
        // draw, and the case's own number if nothing was drawn.
        script_random({c.draw, 0.25f});
        EXPECT_EQ(draw_tug_strike(HAMBURG), c.strike);
        // No chance, no draw.
        EXPECT_EQ(rnd(), c.chance > 0 ? 0.25f : c.draw);
    }
}

TEST_F(entry_exit, the_entry_tug_is_paid_from_cash_equal_to_the_fee_and_ends_the_entry_once) {
    arrive({0.5f});
    // Exactly the fee. The payment must go through and leave 0, so the check refuses only cash
    // below the fee.
    g_companies[ANN].barvermoegen = 2500;
    entry_tug_click(entry);
    EXPECT_EQ(g_companies[ANN].barvermoegen, 0);
    EXPECT_EQ(ship(s).ausshipschlepper, 2500);
    EXPECT_EQ(ship(s).ausshiptotal, 2500);
    EXPECT_EQ(port(HAMBURG).port_entries[ANN], 1);
    EXPECT_EQ(ship(s).liegeplatz, 1); // the berth of the activation
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_TRUE(entry.done);
    // Enough for many more fees, so that only the finished entry, and not a lack of cash, can stop
    // the second click.
    g_companies[ANN].barvermoegen = 1e6;
    entry_tug_click(entry); // a second click before the day step hides the screen
    EXPECT_EQ(g_companies[ANN].barvermoegen, 1e6);
    EXPECT_EQ(port(HAMBURG).port_entries[ANN], 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(entry_exit, a_strike_or_too_little_cash_keeps_the_entry_screen_open) {
    // With 200 the strike is certain whatever is drawn; the second number drawn in `arrive` is for
    // the berth.
    port(HAMBURG).SchlepperStreik = 200;
    arrive({0.5f, 0.5f});
    entry_tug_click(entry);
    // One cent below the fee. The strike flag is cleared by hand next, so that this click gets as
    // far as the cash check.
    g_companies[ANN].barvermoegen = 2499.99;
    entry.screen.tug_strike = 0;
    entry_tug_click(entry);
    EXPECT_EQ(messages, (QStringList{"twkeinlauf: " + text("en_strk1"), "twkeinlauf: " + text("en_strk2")}));
    EXPECT_EQ(g_companies[ANN].barvermoegen, 2499.99);
    EXPECT_EQ(ship(s).ausshipschlepper, 0);
    EXPECT_EQ(port(HAMBURG).port_entries[ANN], 0);
    EXPECT_EQ(g_screen_busy, 1);
    EXPECT_FALSE(entry.done);
}

TEST_F(entry_exit, the_exit_tug_frees_the_berth_and_counts_no_entry) {
    // A moored ship is recorded twice, in its own two fields and in the harbour's table. Both
    // sides are set here, and the exit has to clear both.
    ship(s).liegehafen = HAMBURG;
    ship(s).liegeplatz = 1;
    port(HAMBURG).berth_table[1] = s;
    // A neighbour in slot 2, to show that the tug frees only the leaving ship's slot.
    const int16_t other = moored(2);
    activate_exit(leave);
    EXPECT_EQ(leave.Label_info, text("en_shm1a") + " Mira " + text("as_ina1a") + " Hamburg\r\n" + text("en_shm1c") +
                                    " 2,500.00 USD");
    EXPECT_TRUE(exit_tug_click(leave));
    EXPECT_EQ(port(HAMBURG).berth_table[1], BERTH_FREE);
    EXPECT_EQ(port(HAMBURG).berth_table[2], other);
    EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
    EXPECT_EQ(ship(s).liegehafen, NO_HARBOUR);
    EXPECT_EQ(ship(s).ausshipschlepper, 2500);
    EXPECT_EQ(port(HAMBURG).port_entries[ANN], 0);
    EXPECT_EQ(g_screen_busy, 1); // only the start button ends the exit

    // A ship without a berth leaves every berth table as it is; a refused tug leaves the choice open.
    const auto table = port(HAMBURG).berth_table;
    // Sets up a refusal: with 0 in cash the click returns false, and the same click with 1e6 then
    // succeeds. By now the ship has no berth, so the table must stay equal to the copy.
    leave.panel_open = false;
    g_companies[ANN].barvermoegen = 0;
    EXPECT_FALSE(exit_tug_click(leave));
    EXPECT_EQ(messages, QStringList{"twkauslauf: " + text("en_strk2")});
    g_companies[ANN].barvermoegen = 1e6;
    EXPECT_TRUE(exit_tug_click(leave));
    EXPECT_EQ(port(HAMBURG).berth_table, table);
}

namespace {

// The exit's planning for a ship of 10,000 kW at 200 g/kWh (48 t a day at full power) and 20 knots.
class planning : public entry_exit {
protected:
    void SetUp() override {
        entry_exit::SetUp();
        // Engine, consumption and top speed belong to the type and not to this one ship. The 48 t
        // come from 10,000 kW x 200 g x 24 h.
        ShipTypeRecord& t = g_shiptypes.at(BULKER);
        t.kw = 10000;
        t.treibstoffverbrauch = 200;
        t.max_geschw = 20;
        ShipRecord& sh = ship(s);
        sh.routenlenall = 3000;
        sh.bunker = 1000;
        sh.zielortidx = SANTOS;
        activate_exit(leave);
    }
    // Adds to what is already aboard, so a test that loops over loads must clear the cargo first.
    void load(double tonnes) { add_cargo(ship(s), cargo(COFFEE, SANTOS, 1, tonnes)); }
    QStringList lines(const QString& t) const { return t.split(QStringLiteral("\r\n")); }
};

} // namespace

TEST_F(planning, the_panel_opens_at_three_quarters_of_top_speed_when_the_fuel_lasts) {
    init_aus2(leave);
    // The lever runs from 0 at top speed to 171 at the minimum, which is a quarter of the top.
    // With 20 and 5 knots, the starting 15 knots lie at (20 - 15) / 15 x 171 = 57.
    EXPECT_EQ(leave.lever.speed_max, 20);
    EXPECT_EQ(leave.lever.speed_min, 5);
    EXPECT_EQ(leave.lever.lever_pos, 57);
    EXPECT_EQ(leave.lever.lever_shown, 57);
    EXPECT_DOUBLE_EQ(leave.lever.speed_set, 15);
    EXPECT_DOUBLE_EQ(leave.fuel_full_day, 48);
    // One tonne a day is burnt at any speed, and the other 47 grow with the cube of the speed
    // ratio: 1 + 47 x 0.421875 = 20.83 t. Over 8.33 days that is 173.6 t, which leaves the 826 t
    // shown below.
    EXPECT_DOUBLE_EQ(leave.fuel_day, 1 + 47 * 0.75 * 0.75 * 0.75);
    EXPECT_NEAR(leave.sea_days, 8.3333, 1e-4); // 3,000 nm at 15 knots
    EXPECT_TRUE(leave.Label_over.isEmpty());
    EXPECT_TRUE(leave.panel_open);
    EXPECT_EQ(lines(leave.Label_info2),
              (QStringList{text("ship1") + " Mira", text("as_using1a") + " 20.8 " + text("as_using1b"),
                           text("as_time1a") + " 8.3 " + text("as_time1b"),
                           text("as_speed1a") + " 15.00 " + text("as_speed1b"),
                           text("wo_delinfo5") + " 20.00 " + text("as_speed1b")}));
    EXPECT_EQ(lines(leave.Label_info2b),
              (QStringList{text("as_stre1a") + " Hamburg " + text("as_stre1b") + " Santos", "3000 nm",
                           text("as_stre2") + " 1000 t", text("as_str4") + " 826 t"}));
    EXPECT_DOUBLE_EQ(fuel_per_day_at(48, 10, 20), 6.875); // half speed

    start_voyage(leave);
    EXPECT_DOUBLE_EQ(ship(s).fahrtschub, 15);
    EXPECT_DOUBLE_EQ(ship(s).verbrauchtreibstoff, leave.fuel_day);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_FALSE(leave.panel_open);
}

TEST_F(planning, short_fuel_lowers_the_starting_speed_knot_by_knot) {
    // 3,000 nm need 173.6 t at 15 knots, 152.9 at 14, 133.7 at 13 and 116.2 at 12.
    ship(s).bunker = 120;
    init_aus2(leave);
    EXPECT_EQ(leave.lever.lever_pos, 91); // 171 - 7 x 171 / 15 = 91.2
    EXPECT_DOUBLE_EQ(leave.lever.speed_set, 5 + 15.0 * 80 / 171); // the lever's step next to 12 knots
    // Fuel for no speed at all: down to 1 knot, and the lever at the bottom, at speed_min.
    ship(s).bunker = 10;
    // Even 1 knot would need about 126 t for the 125 days, so the search ends there with the fuel
    // still short. The position asked for lies beyond the lever's end, and the lever itself stops
    // at 171.
    init_aus2(leave);
    EXPECT_EQ(leave.lever.lever_pos, 171);
    EXPECT_EQ(leave.lever.lever_shown, 217); // 171 + 4 x 11.4, shown where it was asked
    EXPECT_DOUBLE_EQ(leave.lever.speed_set, 5);
    EXPECT_EQ(lines(leave.Label_info2b).last(), text("as_stre3"));
}

TEST_F(planning, fuel_exactly_used_up_counts_as_short) {
    // `init_aus2` is not called here. The values that `do_calcverbrauch` reads are set by hand, so
    // that the need comes to exactly 48 t.
    leave.lever.speed_max = 20;
    leave.lever.speed_set = 20;
    leave.engine_kw = 10000;
    leave.fuel_rate = 200;
    ship(s).routenlenall = 20 * 24; // one day at 20 knots: 48 t
    ship(s).bunker = 48;
    EXPECT_EQ(do_calcverbrauch(leave), 1);
    EXPECT_EQ(lines(leave.Label_info2b).last(), text("as_stre3"));
    ship(s).bunker = 48.5;
    EXPECT_EQ(do_calcverbrauch(leave), 0);
}

// From 95 % of the deadweight a ship is slowed; only above the deadweight is it overloaded and warned of.
TEST_F(planning, a_laden_ship_loses_top_speed_and_only_an_overloaded_one_is_warned) {
    struct load_case {
        double tonnes; // of the bulker's 10,000 t
        double top;
        const char* pct;
    };
    // The load's share above 95 % is divided by 1.1 and taken off the speed, but never more than
    // half. 10,500 t are 105 %, so 0.10 / 1.1 = 9.1 % is lost and "91" remains. 15,000 t give 0.55
    // / 1.1 = 0.5, and 30,000 t stay at that limit.
    for (const load_case& c : {load_case{9500, 20, nullptr}, {9600, 20 * (1 - 0.01 / 1.1), nullptr},
                               {10000, 20 * (1 - 0.05 / 1.1), nullptr}, {10500, 20 * (1 - 0.1 / 1.1), "91"},
                               {15000, 10, "50"}, {30000, 10, "50"}}) {
        SCOPED_TRACE(c.tonnes);
        clear_cargo(ship(s));
        load(c.tonnes);
        init_aus2(leave);
        EXPECT_DOUBLE_EQ(leave.lever.speed_max, c.top);
        EXPECT_DOUBLE_EQ(leave.lever.speed_min, c.top / 4);
        // Without a percentage the expected label is a null QString, which Qt compares as equal to
        // an empty one.
        const QString warning = c.pct ? text("leave_m1") + " " + c.pct + "% " + text("leave_m2") : QString();
        EXPECT_EQ(leave.Label_over, warning);
    }
}

TEST_F(planning, slow_types_keep_one_knot_and_a_lever_without_range_is_fixed) {
    struct limit_case {
        double max_speed, tonnes, top, min;
    };
    // 3 kn: a quarter is below 1. 1 kn: no range. 1 kn halved by overload: top below the minimum. 0 kn.
    for (const limit_case& c : {limit_case{3, 0, 3, 1}, {1, 0, 1, 1}, {1, 20000, 0.5, 1}, {0, 0, 0, 1}}) {
        SCOPED_TRACE(c.max_speed);
        g_shiptypes.at(BULKER).max_geschw = c.max_speed;
        clear_cargo(ship(s));
        if (c.tonnes > 0)
            load(c.tonnes);
        init_aus2(leave);
        EXPECT_DOUBLE_EQ(leave.lever.speed_max, c.top);
        EXPECT_DOUBLE_EQ(leave.lever.speed_min, c.min);
        // A voyage of 3,000 nm at 0 knots would take an infinite time. The 0.1 knot used instead
        // gives 1,250 days, so the figures stay finite.
        EXPECT_TRUE(std::isfinite(leave.fuel_day));
        EXPECT_TRUE(std::isfinite(leave.sea_days));
        if (c.top > c.min)
            continue;
        // The speed is the top speed (0.1 knot for none), and neither pointer nor keys move the lever.
        EXPECT_EQ(leave.lever.lever_pos, 0);
        EXPECT_DOUBLE_EQ(leave.lever.speed_set, c.top > 0 ? c.top : 0.1);
        // On a lever with a range this press would set a new position. Here the press, the key and
        // the tick must all leave the lever at 0 and the speed unchanged.
        check_s2dr_fahrt(leave, 1, 60, 200);
        exit_key_down(leave, 40);
        exit_lever_tick(leave);
        EXPECT_EQ(leave.lever.lever_pos, 0);
        EXPECT_DOUBLE_EQ(leave.lever.speed_set, c.top > 0 ? c.top : 0.1);
    }
}

TEST_F(planning, pointer_and_keys_move_the_lever_and_the_indicator_follows) {
    init_aus2(leave);
    struct pointer_case {
        int16_t button;
        int32_t x, y;
        int16_t pos; // from 57
    };
    // The position is y - 58, kept within 0 to 171: y = 100 gives 42, y = 230 gives 172 and so
    // 171. Button 1 counts for x from 22 to 126 and y up to 287; a press outside that, or with
    // button 2, leaves the lever at 57.
    for (const pointer_case& c : {pointer_case{1, 60, 230, 171}, {1, 60, 287, 171}, {1, 60, 57, 0}, {1, 22, 0, 0},
                                  {1, 126, 100, 42}, {1, 60, 288, 57}, {1, 21, 100, 57}, {1, 127, 100, 57},
                                  {2, 60, 100, 57}}) {
        SCOPED_TRACE(testing::Message() << c.button << " at " << c.x << ", " << c.y);
        // Set again for each case, because an accepted press has moved it and a refused one is
        // recognised by the unchanged 57.
        leave.lever.lever_pos = 57;
        check_s2dr_fahrt(leave, c.button, c.x, c.y);
        EXPECT_EQ(leave.lever.lever_pos, c.pos);
        EXPECT_EQ(leave.pointer_busy, 0);
    }
    leave.lever.lever_pos = 57;
    // 38 is the up key and 40 the down key, each moving the lever by one: 57 to 56, then twice
    // down to 58. Up means faster, since 0 is top speed.
    exit_key_down(leave, 38);
    EXPECT_EQ(leave.lever.lever_pos, 56);
    exit_key_down(leave, 40);
    exit_key_down(leave, 40);
    exit_key_down(leave, 37); // left: nothing
    EXPECT_EQ(leave.lever.lever_pos, 58);
    leave.lever.lever_pos = 0;
    exit_key_down(leave, 38);
    EXPECT_EQ(leave.lever.lever_pos, 0);
    EXPECT_EQ(leave.key_busy, 0);
    // The speed follows at the next tick, the indicator in steps of 10, then 1.
    leave.lever.lever_pos = 171;
    leave.lever.lever_shown = 57;
    // One tick takes the speed straight from the lever, while the indicator moves only 10 of the
    // 114 steps between 57 and 171.
    exit_lever_tick(leave);
    EXPECT_EQ(leave.lever.lever_shown, 67);
    EXPECT_DOUBLE_EQ(leave.lever.speed_set, 5);
    EXPECT_NE(leave.Label_info2.indexOf(text("as_speed1a") + " 5.00 "), -1);
}

TEST_F(planning, the_cargo_grid_sorts_by_the_clicked_header) {
    load(300);
    add_cargo(ship(s), cargo(COFFEE, LAGOS, 1, 100));
    add_cargo(ship(s), cargo(COFFEE, ANTWERP, 1, 200));
    init_aus2(leave);
    grid_model& g = leave.VSFlexGrid1;
    ASSERT_EQ(g.rows(), 4);
    // Reads the column from the grid at each call, so the same lambda gives the order before and
    // after a sort.
    const auto column = [&g](int c) {
        QStringList l;
        for (int r = 1; r < g.rows(); ++r)
            l << g.text(r, c);
        return l;
    };
    sort_exit_cargo(leave, 1, 1); // not the header
    const QStringList before = column(0);
    sort_exit_cargo(leave, 0, 1); // column 1 sorts by column 0, ascending
    EXPECT_EQ(g.current_col(), 0);
    QStringList numbers = before;
    // Compared as numbers, because as text "10" would come before "9". The list was taken before
    // the click, so a lost or doubled row would show as well.
    std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
    EXPECT_EQ(column(0), numbers);
    sort_exit_cargo(leave, 0, 2); // generic, ascending
    EXPECT_EQ(g.current_col(), 2);
    QStringList names = column(2);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(column(2), names);
}
