// Ship value, load, reputation, leaving service and handling days, with the worked values of the rules.
#include "simulation/ship_helpers.h"
#include "world_fixture.h"

#include <stdexcept>

namespace {

// The world holds one ship of a type with 1,000 dwt and 1,000 TEU, so a cargo's weight or TEU
// divided by 1,000 is its share of a full load. The game year is 2000, from which the ages of
// types are counted. Tests change the type, cargo or company directly in the global tables and
// then call one helper, which looks the records up by index. An empty goods record is added first
// so that the box and passenger goods do not get index 0.
class ship_helpers : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        set_game_year(2000);
        ShipTypeRecord t;
        t.dwt = 1000;
        t.TEU = 1000;
        t.umschlagzeit = 4;
        type_ = add_ship_type(t);
        GoodsRecord none, box, people;
        box.containertype = 1;
        people.containertype = CONTAINERTYPE_PASSENGERS;
        add_goods(none);
        box_ = add_goods(box);
        people_ = add_goods(people);
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = type_;
        ship_ = append_ship(s);
    }
    void load(int16_t goods, int32_t teu, double weight) {
        CargoRecord c;
        c.c_frachtcodes = goods;
        c.c_frachtteu = teu;
        c.c_frachtweight = weight;
        add_cargo(g_ships.at(std::size_t(ship_)), c);
    }
    int32_t type_ = 0, box_ = 0, people_ = 0, ship_ = 0;
};

} // namespace

// Built in 1985 the type is 15 years old: 1 + 15 x 4/30 = 3. A build year after the game year
// counts as age 0, or the factor would drop below its base.
TEST_F(ship_helpers, corrosion_grows_four_thirtieths_a_year_of_age) {
    ShipTypeRecord& t = g_shiptypes[std::size_t(type_)];
    t.korrosionsfak = 1;
    t.baujahr = 1985;
    EXPECT_DOUBLE_EQ(get_corrosion_factor(type_), 3);
    t.baujahr = 2010; // built later: no age
    EXPECT_DOUBLE_EQ(get_corrosion_factor(type_), 1);
    EXPECT_THROW(get_corrosion_factor(g_shiptypes_capacity + 1), std::out_of_range);
}

// preis_max is in thousands, so 10000 is a new price of 10,000,000. The expected values fit a
// factor of 1 - age/60: 0.5 at 30 years and 1.5 for a type 30 years ahead. At 60 years it would
// reach 0, but the floor of 0.2 holds the price at 2,000,000, and a century of age changes nothing
// more.
TEST_F(ship_helpers, market_price_halves_in_thirty_years_and_keeps_a_fifth) {
    ShipTypeRecord& t = g_shiptypes[std::size_t(type_)];
    t.preis_max = 10000;
    // Held at 1 so that only age and base price decide the result.
    glob_konjunktur_mul = 1;
    t.baujahr = 1970;
    EXPECT_DOUBLE_EQ(get_ship_market_price(type_), 5000000);
    t.baujahr = 1940;
    EXPECT_DOUBLE_EQ(get_ship_market_price(type_), 2000000);
    t.baujahr = 1900;
    EXPECT_DOUBLE_EQ(get_ship_market_price(type_), 2000000);
    t.baujahr = 2030; // a type from a later year is worth more than new
    EXPECT_DOUBLE_EQ(get_ship_market_price(type_), 10000000 * 1.5);
    t.baujahr = 2000;
    t.preis_max = 0.0025; // 2.5 dollars at index 1 round to 2 (halves to even)
    EXPECT_DOUBLE_EQ(get_ship_market_price(type_), 2);
}

// The second argument is an output: the position of the heaviest freight counted from 1, or 0
// without cargo. Of two equally heavy freights the first is named, here 2 and not 3.
TEST_F(ship_helpers, load_and_overload_ratios_name_the_heaviest_freight) {
    int32_t heaviest = -1;
    EXPECT_EQ(get_load_ratio(ship_, heaviest), 0);
    EXPECT_EQ(heaviest, 0);
    load(box_, 1, 100);
    load(box_, 1, 300);
    load(box_, 1, 300);
    EXPECT_DOUBLE_EQ(get_load_ratio(ship_, heaviest), 0.7);
    EXPECT_EQ(heaviest, 2);
    // Overload is only the part above a full load, so 0.7 gives 0 and 1.2 gives 0.2.
    EXPECT_EQ(get_overload_ratio(ship_, heaviest), 0);

    clear_cargo(g_ships[std::size_t(ship_)]);
    load(box_, 1, 900);
    load(box_, 1, 300);
    EXPECT_DOUBLE_EQ(get_load_ratio(ship_, heaviest), 1.2);
    EXPECT_EQ(heaviest, 1);
    EXPECT_NEAR(get_overload_ratio(ship_, heaviest), 0.2, 1e-12);

    g_shiptypes[std::size_t(type_)].dwt = 0; // counts as 1
    EXPECT_DOUBLE_EQ(get_load_ratio(ship_, heaviest), 1200);
    EXPECT_THROW(get_load_ratio(g_ships_capacity + 1, heaviest), std::out_of_range);
}

// Both values stop at 0 on their own: 2 - 3 would be -1. In the second call popularity loses 5 x
// 0.4 = 2 and falls from 3 to 1.
TEST_F(ship_helpers, reputation_never_falls_below_zero) {
    CompanyRecord& c = g_companies[2];
    c.statusreeder = 2;
    c.popularity = 0.2;
    lower_reputation(2, 3);
    EXPECT_EQ(c.statusreeder, 0);
    EXPECT_EQ(c.popularity, 0.0);
    c.statusreeder = 10;
    c.popularity = 3;
    lower_reputation(2, 5); // 4 points or more weigh 0.4 each
    EXPECT_EQ(c.statusreeder, 5);
    EXPECT_DOUBLE_EQ(c.popularity, 1);
    // Index 8 is the last company accepted; 9 and -1 throw.
    lower_reputation(8, 1);
    EXPECT_THROW(lower_reputation(9, 1), std::out_of_range);
    EXPECT_THROW(lower_reputation(-1, 1), std::out_of_range);
}

// An anchorage is recorded twice, in the ship and in the harbour's berth table. Leaving service
// must clear both sides, or the berth would stay taken by a ship that no longer uses it.
TEST_F(ship_helpers, leaving_service_frees_the_anchorage) {
    for (int i = 0; i < 13; ++i)
        add_harbour(HarbourRecord{});
    ShipRecord& s = g_ships[std::size_t(ship_)];
    s.liegehafen = 12;
    s.liegeplatz = 7;
    g_harbours[12].berth_table[7] = int16_t(ship_);
    // Setting the in-service state must not release the anchorage.
    set_ship_state(ship_, SHIP_IN_SERVICE);
    EXPECT_EQ(s.liegehafen, 12);
    EXPECT_EQ(g_harbours[12].berth_table[7], ship_);

    set_ship_state(ship_, SHIP_REMOVED);
    EXPECT_EQ(g_harbours[12].berth_table[7], BERTH_FREE);
    EXPECT_EQ(s.liegehafen, NO_HARBOUR);
    EXPECT_EQ(s.liegeplatz, NO_BERTH);
    EXPECT_EQ(s.valid, SHIP_REMOVED);

    // A harbour index outside the catalogue: that step is skipped, the rest still runs.
    s.liegehafen = 5000;
    // Only 13 harbours exist, so there is no berth table to clear for 5000, yet the ship's own
    // harbour and state must still change.
    s.liegeplatz = 3;
    set_ship_state(ship_, SHIP_LOST);
    EXPECT_EQ(s.liegehafen, NO_HARBOUR);
    EXPECT_EQ(s.valid, SHIP_LOST);
    set_ship_state(g_ships_capacity + 1, SHIP_LOST); // nothing to change, no error
}

// The days are the share of a full load times umschlagzeit, which is 4. An empty ship needs no
// unloading day but still gets one loading day.
TEST_F(ship_helpers, handling_days_follow_the_share_of_a_full_load) {
    int32_t unload = -1, load_days = -1;
    calc_handling_days(ship_, unload, load_days);
    EXPECT_EQ(unload, 0);
    EXPECT_EQ(load_days, 1);

    load(people_, 200, 20);
    calc_handling_days(ship_, unload, load_days);
    EXPECT_EQ(unload, 1);
    EXPECT_EQ(load_days, 1);

    // 1,200 TEU counts as a full load, so it gives 4 days and not 4.8 rounded to 5, while 10 TEU
    // still takes a whole day. Halves round to the even number: 625 TEU is 2.5 and gives 2, 875
    // TEU is 3.5 and gives 4.
    struct teu_case {
        int32_t teu;
        int32_t days;
    } cases[] = {{250, 1}, {1200, 4}, {10, 1}, {500, 2}, {625, 2}, {875, 4}};
    for (const teu_case& c : cases) {
        clear_cargo(g_ships[std::size_t(ship_)]);
        load(box_, c.teu, 1);
        calc_handling_days(ship_, unload, load_days);
        EXPECT_EQ(unload, c.days) << c.teu;
        EXPECT_EQ(load_days, c.days) << c.teu;
    }

    // No TEU on the type: the weight share decides.
    g_shiptypes[std::size_t(type_)].TEU = 0;
    clear_cargo(g_ships[std::size_t(ship_)]);
    // 750 of 1,000 dwt is 0.75, and 0.75 x 4 = 3 days.
    load(box_, 0, 750);
    calc_handling_days(ship_, unload, load_days);
    EXPECT_EQ(unload, 3);
}
