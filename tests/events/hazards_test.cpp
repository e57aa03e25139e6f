// The daily hazard roll with scripted draws: the storm states, detours and passages, foundering, ice, the place
// incidents, Bermuda, fire, the second strike, and the cargo damage.
#include "core/formats.h"
#include "events/sea_events.h"
#include "sea_world.h"

#include <cmath>

namespace {

constexpr double OPEN_SEA_X = -30, OPEN_SEA_Y = 0; // the equator in mid-Atlantic: no area of any roll

class hazards : public sea_world {};

} // namespace

TEST_F(hazards, point_in_box_includes_its_edges_and_takes_corners_in_any_order) {
    const struct {
        double x, y, x1, y1, x2, y2;
        bool inside;
    } cases[] = {
        {-78, -9, -78, -9, -81, -10.5, true},  // on a corner given the wrong way round
        {-79, -10, -81, -10.5, -78, -9, true},
        {-79, -10, -78, -9, -81, -10.5, true}, // both corners swapped
        {-77.999, -9, -81, -10.5, -78, -9, false},
        {-79, -8.999, -81, -10.5, -78, -9, false},
        {5, 5, 5, 5, 5, 5, true},              // a box of one point
    };
    for (const auto& c : cases)
        EXPECT_EQ(point_in_box(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.inside) << c.x << " " << c.y;
}

// The storm state by the weather at the ship: 8 starts a storm, 7 does not; a storm met keeps the ship
// from meeting another until the weather falls to 4; a badly damaged ship is struck again at 11.
TEST_F(hazards, storm_flags_follow_the_weather) {
    const struct {
        int16_t weather;
        int32_t before, after;
        bool dialog;
    } cases[] = {
        {8, 0, STORM_MET, true},
        {12, 0, STORM_MET, true},
        {7, 0, 0, false},
        {8, STORM_MET, STORM_MET, false},
        {5, STORM_MET, STORM_MET, false},
        {4, STORM_MET, 0, false},
        {0, STORM_MET | STORM_PASSED_BADLY, 0, false},
        {11, STORM_MET, STORM_MET, false}, // no second strike for a ship that passed well or sailed round
        {11, STORM_MET | STORM_PASSED_BADLY, STORM_MET | STORM_PASSED_BADLY | STORM_STRUCK_TWICE, false},
        {12, STORM_MET | STORM_PASSED_BADLY | STORM_STRUCK_TWICE, STORM_MET | STORM_PASSED_BADLY | STORM_STRUCK_TWICE, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        weather_everywhere(c.weather);
        const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y, FREIGHTER, 0.9);
        ship(s).ergmerker = c.before;
        script_random({MISS, MISS, 0.5f, 0.5f, 0.5f});
        do_seahazards(s);
        EXPECT_EQ(ship(s).ergmerker, c.after) << c.weather << " " << c.before;
        EXPECT_EQ(storm_dialogs(), c.dialog ? 1 : 0) << c.weather << " " << c.before;
    }
}

// The detour: days drawn between d - 7 and playlevel + 2 (d - 7) + 1, rounded; the computer always sails
// round and loses a third of them, rounded (a roll of 1 day becomes 0). Nobody asks the computer.
TEST_F(hazards, sailing_round_holds_the_ship_for_the_detour_days) {
    const struct {
        int32_t owner;
        int16_t weather;
        int32_t level;
        float draw;
        int32_t days;
    } cases[] = {
        {HUMAN, 8, 0, 0.0f, 1},     {HUMAN, 8, 0, 0.5f, 2},     {HUMAN, 8, 0, 0.99f, 3},
        {HUMAN, 12, 2, 0.5f, 9},    // between 5 and 13
        {COMPUTER, 8, 0, 0.0f, 0},  {COMPUTER, 8, 0, 0.5f, 1},  {COMPUTER, 8, 0, 0.99f, 1},
        {COMPUTER, 12, 2, 0.5f, 3}, // 9 / 3
    };
    for (const auto& c : cases) {
        calls.clear();
        boxes.clear();
        g_screen_busy = 0;
        weather_everywhere(c.weather);
        playlevel = c.level;
        const int32_t s = sailing_ship(c.owner, OPEN_SEA_X, OPEN_SEA_Y);
        ship(s).seezeit = 2;
        storm_answer = 0;
        script_random({MISS, MISS, c.draw});
        do_seahazards(s);
        EXPECT_EQ(ship(s).seezeit, 2 + c.days) << c.owner << " " << c.draw;
        EXPECT_EQ(ship(s).schiffszustand, 1) << "sailing round does no damage";
        EXPECT_EQ(storm_dialogs(), c.owner == HUMAN ? 1 : 0);
        EXPECT_TRUE(g_event_text.contains(QStringLiteral("?=main_we1a %1 ?=main_we1b").arg(c.days)));
        EXPECT_EQ(g_screen_busy, 0) << "the computer's storm leaves no screen waited for";
        EXPECT_TRUE(boxes.empty());
    }
}

// Passing through overloaded by more than a half: the cargo shifts (passengers spared), the ship is lost,
// and the damage report still follows, showing 0 %.
TEST_F(hazards, an_overloaded_ship_passing_through_is_lost_and_reported) {
    weather_everywhere(8);
    storm_answer = 1;
    const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y);
    carry(s, COFFEE, 100, 14000, 50000);
    carry(s, TOURISTS, 50, 1500, 20000); // 15,500 t on a deadweight of 10,000: overload 0.55
    // Founder (0.1 + 0.297 + 0.2 is not below 0.55), ice, days, shifting roll, two freights, damage.
    script_random({MISS, MISS, 0.0f, 0.5f, 0.25f, 0.25f, 0.5f});
    do_seahazards(s);
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_EQ(ship(s).schiffszustand, 0);
    EXPECT_EQ(g_loss_text, text("main_over7"));
    // r = 0.55 x 2 x 0.25 + 0.055 = 0.33 of the coffee, none of the tourists.
    EXPECT_EQ(ship(s).c_frachtteu.item(1), 67);
    EXPECT_NEAR(ship(s).c_frachtweight.item(1), 9380, 1e-6);
    EXPECT_NEAR(ship(s).c_frachtergtrag.item(1), 33500, 1e-6);
    EXPECT_EQ(ship(s).c_frachtteu.item(2), 50);
    EXPECT_EQ(ship(s).c_frachtweight.item(2), 1500);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], std::make_pair(QStringLiteral("twkmain"),
                                       QStringLiteral("?=main_over9 Anna\r\n?=main_over8a 33 % ?=main_over8b Coffee to "
                                                      "Santos\r\n")));
    EXPECT_EQ(boxes[1].second, QStringLiteral("?=main_over5 Anna\r\n?=main_over4 0%\r\n?=main_over2\r\n"));
    EXPECT_EQ(ship(s).ergmerker, STORM_MET | STORM_PASSED_BADLY);
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 0); // 5 - 1 for the cargo, - 5 for the loss, not below 0
}

TEST_F(hazards, passing_through_a_storm_damages_the_ship_by_its_force) {
    const struct {
        double condition;
        int16_t weather;
        float draw;
        double after;
        const char* report; // nullptr: no report
    } cases[] = {
        {1.0, 8, 0.0f, 0.999, nullptr},                  // 0.001 .. 0.02 for a sound ship
        {1.0, 12, 1.0f - 1e-7f, 0.9, nullptr},            // up to 5 x 0.02
        {0.7, 8, 0.0f, 0.69, nullptr},                    // below 0.75: 0.01 .. 0.035
        {0.66, 12, 0.5f, 0.66 - (0.01 + 0.165 * 0.5), "?=main_over5 Anna\r\n?=main_over3 57%\r\n"},
        {0.5, 12, 0.0f, 0.49, "?=main_over5 Anna\r\n?=main_over3 49%\r\n"},
        {0.55, 12, 1.0f - 1e-7f, 0.55 - 0.175, "?=main_over5 Anna\r\n?=main_over4 38%\r\n?=main_over2\r\n"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        g_loss_text.clear();
        weather_everywhere(c.weather);
        storm_answer = 1;
        const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y, FREIGHTER, c.condition);
        script_random({MISS, MISS, 0.0f, MISS, c.draw});
        do_seahazards(s);
        EXPECT_NEAR(ship(s).schiffszustand, c.after, 1e-6) << c.condition << " " << c.weather;
        EXPECT_EQ(boxes.empty(), c.report == nullptr);
        if (c.report) {
            EXPECT_EQ(boxes.back().second, QString::fromLatin1(c.report));
            EXPECT_TRUE(ship(s).ergmerker & STORM_PASSED_BADLY);
        }
        EXPECT_TRUE(g_loss_text.isEmpty());
    }
    // Below 0.3 after the damage the ship is lost to the storm.
    const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y, FREIGHTER, 0.305);
    script_random({MISS, MISS, 0.0f, MISS, 0.0f});
    do_seahazards(s);
    EXPECT_EQ(ship(s).schiffszustand, 0);
    EXPECT_EQ(g_loss_text, text("main_over6"));
}

TEST_F(hazards, an_overloaded_ship_founders_by_condition_and_chance) {
    const struct {
        double weight, condition;
        float draw;
        bool founders;
    } cases[] = {
        {0, 0.01, 0.0f, false},      // no freight, no overload: the left side is at least 0.1
        {13400, 0.5, 0.5f, false},   // 0.1 + 0.15 + 0.1 is not below 0.34
        {13600, 0.5, 0.5f, true},    // below 0.36
        {13600, 1.0, 0.5f, false},   // 0.2 + 0.15 + 0.1
    };
    for (const auto& c : cases) {
        calls.clear();
        g_loss_text.clear();
        const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y, FREIGHTER, c.condition);
        if (c.weight > 0)
            carry(s, COFFEE, 10, c.weight);
        script_random({c.draw, MISS, MISS, MISS, MISS});
        do_seahazards(s);
        EXPECT_EQ(ship(s).schiffszustand == 0, c.founders) << c.weight << " " << c.condition;
        EXPECT_EQ(g_loss_text, c.founders ? QStringLiteral("A overloaded ship is always in danger to sink during storm!\r\n"
                                                           "Your ship was overloaded totally!\r\n")
                                          : QString());
        EXPECT_EQ(g_companies[HUMAN].statusreeder, c.founders ? 0 : 5);
        EXPECT_EQ(call_list().contains(QStringLiteral("blink %1").arg(s)), c.founders);
        g_companies[HUMAN].statusreeder = 5;
    }
}

TEST_F(hazards, ice_waits_in_two_areas_for_ships_that_break_no_ice) {
    const struct {
        double x, y;
        int32_t type;
        double sailed;
        float draw;
        bool ice;
    } cases[] = {
        {-60, 55, FREIGHTER, 500, 0.1f, true},   // south of 48 S
        {-160, -55, FREIGHTER, 500, 0.1f, true}, // north of 50 N in the Pacific
        {-108, 55, FREIGHTER, 500, 0.1f, false}, // edges excluded
        {-60, 48, FREIGHTER, 500, 0.1f, false},
        {-60, 55, FREIGHTER, 500, 0.134f, false}, // 0.201 is not below 0.2
        {-60, 55, FREIGHTER, 961, 0.1f, false},  // the last 4 % of the route
    };
    for (const auto& c : cases) {
        seaevents.clear();
        weather_everywhere(12); // the ice ends the roll before any storm
        const int32_t s = sailing_ship(HUMAN, c.x, c.y, c.type);
        ship(s).currentroutenpos = c.sailed;
        script_random({MISS, c.draw, 0.5f});
        do_seahazards(s);
        EXPECT_EQ(ship(s).eventmerker, c.ice ? EVENT_ICE : EVENT_NONE) << c.x << " " << c.y;
        EXPECT_EQ(seaevents.size(), c.ice ? 1u : 0u);
        EXPECT_EQ(storm_dialogs() > 0, !c.ice);
        calls.clear();
    }
    ShipTypeRecord breaker = g_shiptypes.at(FREIGHTER);
    breaker.flags = QStringLiteral("icebreaking");
    const int32_t type = add_ship_type(breaker);
    const int32_t s = sailing_ship(HUMAN, -60, 55, type);
    script_random({MISS, 0.0f, 0.5f});
    do_seahazards(s);
    EXPECT_EQ(ship(s).eventmerker, EVENT_NONE);
}

// A submarine neither founders nor meets ice, storms or the rescue, but the Bermuda area still takes it.
TEST_F(hazards, a_submarine_skips_foundering_ice_storm_and_rescue) {
    weather_everywhere(12);
    const int32_t sub = sailing_ship(HUMAN, -60, -28, SUBMARINE, 0.5); // in the Bermuda area
    carry(sub, COFFEE, 10, 40000);                                      // overloaded three times over
    script_random({0.1f});
    do_seahazards(sub);
    EXPECT_EQ(storm_dialogs(), 0);
    EXPECT_EQ(ship(sub).schiffszustand, 0);
    EXPECT_EQ(g_loss_text, QStringLiteral("bermuda"));
    EXPECT_EQ(seaevents, (std::vector<std::pair<int32_t, int32_t>>{{sub, EVENT_BERMUDA}}));

    const int32_t rescuer = sailing_ship(HUMAN, 85, 20, SUBMARINE);
    script_random({MISS, MISS, MISS, MISS});
    do_seahazards(rescuer);
    EXPECT_EQ(ship(rescuer).eventschiffbr, 0);
    EXPECT_EQ(scripted_random_left(), 1u); // Bermuda, tanker fire, cargo fire: no rescue draw
}

TEST_F(hazards, the_bermuda_area_takes_a_worn_ship_by_chance_without_a_sinking_screen) {
    const struct {
        double x, condition;
        float draw;
        bool lost;
    } cases[] = {
        {-60, 0.5, 0.17f, true}, {-60, 0.5, 0.18f, false}, {-60, 0.59, 0.0f, false}, {-56.9, 0.5, 0.0f, false},
    };
    for (const auto& c : cases) {
        seaevents.clear();
        g_loss_text.clear();
        const int32_t s = sailing_ship(HUMAN, c.x, -28, FREIGHTER, c.condition);
        script_random({MISS, MISS, c.draw, MISS, MISS});
        do_seahazards(s);
        EXPECT_EQ(ship(s).schiffszustand == 0, c.lost) << c.x << " " << c.condition << " " << c.draw;
        EXPECT_EQ(g_loss_text, c.lost ? QStringLiteral("bermuda") : QString());
        EXPECT_EQ(seaevents.size(), c.lost ? 1u : 0u);
        EXPECT_EQ(ship(s).eventmerker, EVENT_NONE);
    }
}

TEST_F(hazards, the_rescue_area_is_rolled_for_once_a_voyage_and_leaves_the_marker_at_0) {
    const int32_t s = sailing_ship(HUMAN, 85, 20, FREIGHTER);
    script_random({MISS, MISS, 0.04f, MISS, MISS, MISS, MISS});
    do_seahazards(s);
    EXPECT_EQ(seaevents, (std::vector<std::pair<int32_t, int32_t>>{{s, EVENT_RESCUE}}));
    EXPECT_EQ(ship(s).eventschiffbr, 1);
    EXPECT_EQ(ship(s).eventmerker, EVENT_NONE);
    EXPECT_TRUE(g_event_text.endsWith(QStringLiteral("\r\n?=ain_we1sha 3 ?=main_we1b")));
    // The next day in the area draws no rescue.
    seaevents.clear();
    script_random({MISS, MISS, 0.0f});
    do_seahazards(s);
    EXPECT_TRUE(seaevents.empty());
}

TEST_F(hazards, reefs_and_shoals_lie_off_harbours_with_a_reef_risk) {
    const struct {
        double sailed, departure_risk, destination_risk;
        std::vector<float> draws; // founder, ice, the two reef rolls, the kind
        int32_t incident;
    } cases[] = {
        {50, 0.5, 0, {MISS, MISS, MISS, 0.2f, 0.3f}, EVENT_REEF},   // 0.4 below 0.5 off Hamburg
        {50, 0.5, 0, {MISS, MISS, MISS, 0.2f, 0.6f}, EVENT_SHOAL},
        {950, 0, 0.5, {MISS, MISS, 0.2f, MISS, 0.1f}, EVENT_REEF}, // off Santos
        {50, 0.5, 0, {MISS, MISS, MISS, 0.25f, 0.0f}, EVENT_NONE}, // 0.5 is not below 0.5
        {500, 0.5, 0.5, {MISS, MISS, 0.0f, 0.0f}, EVENT_NONE},     // mid-ocean: no reef roll
    };
    for (const auto& c : cases) {
        port(HAMBURG).klippenrisiko = c.departure_risk;
        port(SANTOS).klippenrisiko = c.destination_risk;
        const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y);
        ship(s).currentroutenpos = c.sailed;
        script_random(c.draws);
        do_seahazards(s);
        EXPECT_EQ(ship(s).eventmerker, c.incident) << c.sailed << " " << c.departure_risk;
    }
}

// Ice, a reef, a shoal or a fire close the incident rolls until the voyage is settled in port.
TEST_F(hazards, a_ship_with_its_incident_met_gets_no_more_place_incidents_or_fires) {
    const int32_t s = sailing_ship(HUMAN, -60, -28, TANKER, 0.3); // Bermuda, and a worn tanker
    ship(s).eventmerker = EVENT_REEF;
    script_random({MISS, MISS, 0.0f, 0.0f, 0.0f});
    do_seahazards(s);
    EXPECT_EQ(ship(s).schiffszustand, 0.3);
    EXPECT_TRUE(seaevents.empty());
    EXPECT_EQ(scripted_random_left(), 3u); // only the founder and the ice draws
}

TEST_F(hazards, fire_breaks_out_on_worn_tankers_and_ships_with_burning_cargo) {
    const struct {
        int32_t type;
        double condition;
        int16_t goods;
        std::vector<float> draws; // founder, ice, Bermuda, tanker roll, cargo roll, spark
        bool fire;
    } cases[] = {
        {TANKER, 0.54, COFFEE, {MISS, MISS, MISS, 0.08f}, true},
        {TANKER, 0.55, COFFEE, {MISS, MISS, MISS, 0.08f, MISS}, false},
        // The tanker roll fails, the cargo roll the same day does not: 0.5 + 0.3 above 2 x 0.3.
        {TANKER, 0.45, FUEL_OIL, {MISS, MISS, MISS, 0.5f, 0.05f, 0.3f}, true},
        {FREIGHTER, 0.45, FUEL_OIL, {MISS, MISS, MISS, 0.0f, 0.05f, 0.45f}, false}, // 0.9 is not below 0.8
        {FREIGHTER, 0.5, FUEL_OIL, {MISS, MISS, MISS, MISS, 0.0f}, false},
        {FREIGHTER, 0.45, COFFEE, {MISS, MISS, MISS, MISS, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        seaevents.clear();
        const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y, c.type, c.condition);
        carry(s, c.goods, 10, 100);
        std::vector<float> draws = c.draws;
        if (c.fire)
            draws.insert(draws.end(), {0.5f, 0.0f, 1.0f / 3}); // delay draw, cargo damage spares it, condition - 0.01
        script_random(draws);
        do_seahazards(s);
        EXPECT_EQ(scripted_random_left(), 0u) << c.type << " " << c.condition;
        EXPECT_EQ(ship(s).eventmerker, c.fire ? EVENT_FIRE_AT_SEA : EVENT_NONE) << c.type << " " << c.condition;
        EXPECT_EQ(seaevents.size(), c.fire ? 1u : 0u);
        if (c.fire) {
            EXPECT_EQ(ship(s).seezeit, 4); // a fire is no steered incident: no delay of its own
            EXPECT_NEAR(ship(s).schiffszustand, c.condition - 0.01, 1e-7);
        }
    }
}

TEST_F(hazards, a_badly_damaged_ship_is_struck_again_in_bad_weather) {
    const struct {
        double condition, weight;
        float draw;
        double after;
        const char* loss;
    } cases[] = {
        {0.5, 0, 0.0f, 0.49, nullptr},
        {0.44, 0, 0.0f, 0.43, nullptr},
        {0.425, 0, 0.0f, 0, "main_we4"},
        {0.9, 11600, 0.0f, 0, "main_we3"},  // overloaded by more than 0.15
    };
    weather_everywhere(11);
    for (const auto& c : cases) {
        log.clear();
        g_loss_text.clear();
        const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y, FREIGHTER, c.condition);
        ship(s).ergmerker = STORM_MET | STORM_PASSED_BADLY;
        ship(s).seezeit = 1;
        ship(s).bunker = 50;
        if (c.weight > 0)
            carry(s, COFFEE, 10, c.weight);
        script_random({MISS, MISS, 0.0f, c.draw});
        do_seahazards(s);
        EXPECT_NEAR(ship(s).schiffszustand, c.after, 1e-9) << c.condition;
        EXPECT_EQ(g_loss_text, c.loss ? text(c.loss) : QString());
        EXPECT_EQ(ship(s).seezeit, 6);
        EXPECT_EQ(ship(s).bunker, 0); // 100 t burnt, not below 0
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, text("main_we5"));
        EXPECT_TRUE(ship(s).ergmerker & STORM_STRUCK_TWICE);
    }
}

// Each freight loses the share r = 0.9 x Rnd when it is above 0.2, passengers never; amounts and weights
// never fall below 1; the reputation drops once.
TEST_F(hazards, cargo_damage_spares_passengers_and_costs_one_status_point) {
    const int32_t s = sailing_ship(HUMAN, OPEN_SEA_X, OPEN_SEA_Y);
    carry(s, COFFEE, 100, 1000, 5000);
    carry(s, TOURISTS, 100, 1000, 5000);
    carry(s, COFFEE, 100, 1000, 5000);
    carry(s, FUEL_OIL, 1, 1, 5000);
    script_random({0.5f, 0.9f, 0.2f, 0.9f});
    do_cargodamage(HUMAN, s);
    const ShipRecord& sh = ship(s);
    EXPECT_EQ(sh.c_frachtteu.item(1), 55); // r 0.45
    EXPECT_NEAR(sh.c_frachtweight.item(1), 550, 1e-9);
    EXPECT_NEAR(sh.c_frachtergtrag.item(1), 2750, 1e-9);
    EXPECT_EQ(sh.c_frachtteu.item(2), 100); // passengers
    EXPECT_EQ(sh.c_frachtteu.item(3), 100); // r 0.18
    EXPECT_EQ(sh.c_frachtteu.item(4), 1);   // 0.19 rounds to 0: 1
    EXPECT_NEAR(sh.c_frachtweight.item(4), 0.19, 1e-6); // still above 0 (the draw is single precision)
    EXPECT_EQ(sh.c_frachtcodes.item(2), TOURISTS); // order kept
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(boxes.empty());
}
