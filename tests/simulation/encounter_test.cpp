// The encounter check with scripted dice: who is never touched, the radar encounter by dice and by trainer,
// pirates against escorts and equipment, war, rats, tanker accidents, cargo fire and epidemic.
#include "events/encounter.h"
#include "ship_events_fixture.h"

namespace {

// A draw that never strikes any roll of the check.
constexpr float MISS = 0.99f;

class encounter : public ship_events_world {
protected:
    void SetUp() override {
        ship_events_world::SetUp();
        playlevel = 0;
    }
    int32_t waiting_ship(int32_t type = FREIGHTER, double condition = 1) {
        const int32_t s = new_ship(HUMAN, SANTOS, QStringLiteral("Anna"), type);
        ship(s).wartezeit = 2;
        ship(s).schiffszustand = condition;
        return s;
    }
    // The radar text of the log: heading, company, cash, ship, blank line, closing key.
    static QString radar_text(const char* closing) {
        return QStringLiteral("?=main_radar6a\r\n?=company Blue Line\r\n?=money2 5,000,000.00\r\n?=ship1 Anna\r\n\r\n") +
               text(closing);
    }
    static QString protection_text(const char* closing) {
        return QStringLiteral("?=company Blue Line\r\n?=ship1 Anna\r\n\r\n?=owner2 Ann Smith,\r\n") + text(closing);
    }
};

} // namespace

TEST_F(encounter, computer_ships_and_ships_that_met_their_incident_draw_nothing) {
    port(SANTOS).kollisionsrisiko = 1;
    port(SANTOS).piratenrisiko = 1;
    const int32_t c = new_ship(COMPUTER, SANTOS);
    const int32_t h = waiting_ship();
    ship(h).eventmerker = EVENT_WAR;
    script_random({0.0f, 0.0f, 0.0f});
    do_encounters(c, ENCOUNTER_IN_THE_ROADS);
    do_encounters(h, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(scripted_random_left(), 3u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ship(h).eventmerker, EVENT_WAR);
}

TEST_F(encounter, laid_up_at_sea_there_is_no_radar_encounter_whatever_the_risk) {
    port(SANTOS).kollisionsrisiko = 1;
    const int32_t s = waiting_ship();
    // Rats, tanker accident, cargo fire, epidemic: one draw each, none strikes.
    script_random({MISS, MISS, MISS, MISS});
    do_encounters(s, ENCOUNTER_LAID_UP_AT_SEA);
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ship(s).eventmerker, EVENT_NONE);
}

TEST_F(encounter, radar_encounters_by_dice) {
    port(SANTOS).kollisionsrisiko = 0.5;
    struct row {
        std::vector<float> radar; // encounter, damage roll(s), share, key roll
        const char* key;
        double condition;
        int32_t mark;
        bool cause_kept;
    };
    const row rows[] = {
        {{0.1f, 0.5f}, "main_radar4", 1, EVENT_RADAR_NO_DAMAGE, false},     // 70 %: no damage
        {{0.1f, 0.8f, 0.5f, 0.4f, 0.1f}, "main_radar2", 0.85, EVENT_NONE, true}, // d0 0.5: 0.5 x (0.5 x 0.4 + 0.1)
        {{0.1f, 0.8f, 0.5f, 0.4f, 0.3f}, "main_radar1", 0.85, EVENT_NONE, true},
        {{0.1f, 0.75f, 0.05f, 0.0f}, "main_radar3", 0.995, EVENT_NONE, true}, // small damage: no key roll
    };
    for (const row& r : rows) {
        log.clear();
        g_loss_text.clear();
        const int32_t s = waiting_ship();
        std::vector<float> dice = r.radar;
        if (r.mark == EVENT_NONE) // a damaged ship goes on to the other rolls
            dice.insert(dice.end(), {MISS, MISS, MISS, MISS});
        script_random(dice);
        do_encounters(s, ENCOUNTER_IN_THE_ROADS);
        EXPECT_EQ(scripted_random_left(), 0u) << r.key;
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0].popup);
        EXPECT_EQ(log[0].text, radar_text("main_radar6b"));
        EXPECT_EQ(log[1].text, radar_text(r.key));
        EXPECT_NEAR(ship(s).schiffszustand, r.condition, 1e-7) << r.key;
        EXPECT_EQ(ship(s).eventmerker, r.mark);
        EXPECT_EQ(g_loss_text, r.cause_kept ? radar_text("main_radar5") : QString());
    }
    // No encounter: 0.2 x 2.5 is not below 0.5.
    log.clear();
    const int32_t s = waiting_ship();
    script_random({0.2f, MISS, MISS, MISS, MISS});
    do_encounters(s, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(encounter, the_radar_trainer_decides_when_the_simulators_are_on) {
    useshipsim = 1;
    port(SANTOS).kollisionsrisiko = 0.5;
    g_hooks.radar.show_twkradar = finish_at_once("twkradar", g_radar_busy, [] { g_radar_damage = 0.06; });
    const int32_t s = waiting_ship();
    g_loss_text = QStringLiteral("earlier cause");
    // Encounter, share of the damage (0.06 x 0.1), key roll; then the later rolls miss.
    script_random({0.1f, 0.0f, 0.5f, MISS, MISS, MISS, MISS});
    do_encounters(s, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_TRUE(call_list().contains(QStringLiteral("twkradar ship ") + QString::number(s) + QStringLiteral(" busy 1")));
    EXPECT_EQ(calls.back(), QStringLiteral("main shown"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].text, radar_text("main_radar1")); // exactly 0.06 counts as large
    EXPECT_DOUBLE_EQ(ship(s).schiffszustand, 1 - 0.006);
    EXPECT_EQ(g_loss_text, QStringLiteral("earlier cause"));
}

TEST_F(encounter, pirates_take_all_freight_unless_escort_or_equipment_keep_them_off) {
    port(SANTOS).piratenrisiko = 0.5;
    struct row {
        int32_t freights, shield, escort;
        float r0;
        bool robbed;
        const char* message;
    };
    const row rows[] = {
        {2, 0, 0, 0.05f, true, nullptr},          // 7 x 0.05 < 0.5
        {1, 0, 0, 0.05f, false, nullptr},         // a single freight is never robbed
        {0, 0, 0, 0.05f, false, nullptr},
        {2, 0, 0, 0.08f, false, nullptr},         // 7 x 0.08 is not below 0.5
        {2, 0, 1, 0.05f, false, "equip_event1"},  // the escort keeps them off
        {2, 2, 1, 0.05f, false, "equip_event1"},
        {2, 1, 0, 0.05f, false, "equip_event2"},  // 31.5 x 0.05 >= 0.5
        {2, 2, 0, 0.05f, false, "equip_event3"},  // 70 x 0.05 >= 0.5
        {2, 1, 0, 0.01f, true, nullptr},          // 31.5 x 0.01 < 0.5: the equipment fails and is lost
        {2, 1, 0, 0.09f, false, nullptr},         // no attack at all: no message
    };
    for (const row& r : rows) {
        log.clear();
        seaevents.clear();
        const int32_t s = waiting_ship();
        for (int i = 0; i < r.freights; ++i)
            load(s, COFFEE, HAMBURG, 10);
        ship(s).antipirateshield = r.shield;
        ship(s).escorteship = r.escort;
        script_random({r.r0, MISS, MISS, MISS, MISS});
        do_encounters(s, ENCOUNTER_IN_THE_ROADS);
        EXPECT_EQ(scripted_random_left(), r.robbed ? 3u : 0u); // the incident draws its delay
        EXPECT_EQ(cargo_count(ship(s)), r.robbed ? 0 : r.freights);
        EXPECT_EQ(ship(s).eventmerker, r.robbed ? EVENT_PIRATES : EVENT_NONE);
        EXPECT_EQ(ship(s).antipirateshield, r.robbed ? 0 : r.shield);
        EXPECT_EQ(seaevents.size(), r.robbed ? 1u : 0u);
        if (r.message) {
            ASSERT_EQ(log.size(), 1u) << r.message;
            EXPECT_EQ(log[0].text, protection_text(r.message));
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
}

TEST_F(encounter, the_pirate_guard_grows_with_a_lower_difficulty) {
    port(SANTOS).piratenrisiko = 0.5;
    // r0 0.12: below 0.5 only for the Expert (3.5) and any other level (2.1).
    const std::pair<int32_t, bool> levels[] = {{0, false}, {1, false}, {2, true}, {7, true}};
    for (const auto& [level, robbed] : levels) {
        playlevel = level;
        const int32_t s = waiting_ship();
        load(s, COFFEE, HAMBURG, 10);
        load(s, COFFEE, HAMBURG, 10);
        script_random({0.12f, MISS, MISS, MISS, MISS});
        do_encounters(s, ENCOUNTER_IN_THE_ROADS);
        EXPECT_EQ(ship(s).eventmerker == EVENT_PIRATES, robbed) << level;
    }
}

TEST_F(encounter, a_submarine_meets_no_pirates_and_fewer_wars) {
    port(SANTOS).piratenrisiko = 1;
    port(SANTOS).kriegsrisiko = 0.3;
    // 0.04 x 6 is below 0.3: the freighter is hit; 0.04 x 25 is not.
    const int32_t f = waiting_ship(FREIGHTER);
    load(f, COFFEE, HAMBURG, 10);
    load(f, COFFEE, HAMBURG, 10);
    script_random({MISS, 0.04f, 0.5f});
    do_encounters(f, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(ship(f).eventmerker, EVENT_WAR);
    EXPECT_DOUBLE_EQ(ship(f).schiffszustand, 1 - (0.5 * 0.2 + 0.05));
    EXPECT_EQ(seaevents.back(), std::make_pair(f, EVENT_WAR));
    EXPECT_EQ(scripted_random_left(), 0u);

    const int32_t sub = waiting_ship(SUBMARINE);
    load(sub, COFFEE, HAMBURG, 10);
    load(sub, COFFEE, HAMBURG, 10);
    script_random({0.04f, MISS, MISS, MISS, MISS});
    do_encounters(sub, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_EQ(ship(sub).eventmerker, EVENT_NONE);
    EXPECT_EQ(cargo_count(ship(sub)), 2);
}

TEST_F(encounter, rats_need_a_worn_ship_that_is_no_tanker) {
    struct row {
        int32_t type;
        double condition;
        bool rats;
    };
    const row rows[] = {{FREIGHTER, 0.64, true}, {FREIGHTER, 0.65, false}, {TANKER, 0.64, false}};
    for (const row& r : rows) {
        seaevents.clear();
        CompanyRecord& c = g_companies[HUMAN];
        c.barvermoegen = 5000;
        c.ausgaben = 0;
        const int32_t s = waiting_ship(r.type, r.condition);
        ship(s).aufliegezeit = 1;
        script_random({0.05f, MISS, MISS, MISS});
        do_encounters(s, ENCOUNTER_IN_THE_ROADS);
        EXPECT_EQ(ship(s).eventmerker, r.rats ? EVENT_RATS : EVENT_NONE) << r.condition;
        EXPECT_EQ(ship(s).aufliegezeit, r.rats ? 6 : 1);
        EXPECT_DOUBLE_EQ(c.barvermoegen, r.rats ? -5000 : 5000); // cash may go below 0
        EXPECT_DOUBLE_EQ(c.ausgaben, r.rats ? 10000 : 0);
        EXPECT_EQ(seaevents.size(), r.rats ? 1u : 0u);
    }
}

TEST_F(encounter, an_oil_spill_may_be_followed_by_an_epidemic_in_the_same_check) {
    port(SANTOS).seuchenrisiko = 0.5;
    const int32_t s = waiting_ship(TANKER, 0.5);
    // Rats (no: a tanker), tanker accident, oil spill, the incident's delay draw, its condition loss, cargo
    // fire (no), epidemic, its risk. The tanker has no freight, so its cargo damage draws nothing.
    script_random({0.05f, 0.05f, 0.2f, 0.5f, 0.5f, MISS, 0.1f, 0.2f});
    do_encounters(s, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_EQ(seaevents, (std::vector<std::pair<int32_t, int32_t>>{{s, EVENT_OIL_SPILL}, {s, EVENT_EPIDEMIC}}));
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 4); // the cargo damage lowers the reputation once
    EXPECT_EQ(ship(s).eventmerker, EVENT_EPIDEMIC);
    EXPECT_DOUBLE_EQ(ship(s).schiffszustand, 0.5 - 0.015);
    EXPECT_EQ(ship(s).aufliegezeit, 5);
    EXPECT_DOUBLE_EQ(g_companies[HUMAN].barvermoegen, 5000000 - 10000000 - 10000);
}

TEST_F(encounter, a_tanker_fire_ends_the_check) {
    port(SANTOS).seuchenrisiko = 0.5;
    const int32_t s = waiting_ship(TANKER, 0.59);
    // Rats (no), tanker accident, fire, the incident's delay draw, the condition loss: one left over.
    script_random({0.05f, 0.05f, 0.7f, 0.0f, 0.0f, 0.0f});
    do_encounters(s, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(scripted_random_left(), 1u);
    EXPECT_EQ(seaevents, (std::vector<std::pair<int32_t, int32_t>>{{s, EVENT_FIRE}}));
    EXPECT_EQ(ship(s).eventmerker, EVENT_FIRE);
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 4); // the cargo damage lowers the reputation once
    EXPECT_DOUBLE_EQ(g_companies[HUMAN].barvermoegen, 5000000);
    // Condition 0.6 rules the tanker accident out.
    const int32_t t = waiting_ship(TANKER, 0.6);
    script_random({MISS, 0.0f, MISS, MISS});
    do_encounters(t, ENCOUNTER_IN_THE_ROADS);
    EXPECT_EQ(ship(t).eventmerker, EVENT_NONE);
}

TEST_F(encounter, only_burning_or_explosive_goods_start_a_cargo_fire) {
    struct row {
        int16_t goods;
        double condition;
        float spark;
        bool fire;
    };
    const row rows[] = {
        {FUEL_OIL, 0.45, 0.3f, true},   // 0.5 + 0.3 > 0.6
        {FUEL_OIL, 0.45, 0.45f, false}, // not above 0.9
        {FUEL_OIL, 0.46, 0.0f, false},  // condition 0.46 rules it out: no spark drawn
        {COFFEE, 0.45, 0.0f, false},    // goods without risk never burn
    };
    for (const row& r : rows) {
        const int32_t s = waiting_ship(FREIGHTER, r.condition);
        load(s, COFFEE, HAMBURG, 10);
        load(s, r.goods, HAMBURG, 10);
        const bool spark_drawn = r.condition < 0.46;
        std::vector<float> dice{MISS, MISS, 0.05f};
        if (spark_drawn)
            dice.push_back(r.spark);
        if (!r.fire)
            dice.push_back(MISS);
        script_random(dice);
        do_encounters(s, ENCOUNTER_IN_THE_ROADS);
        EXPECT_EQ(scripted_random_left(), 0u) << r.goods << " " << r.condition;
        EXPECT_EQ(ship(s).eventmerker, r.fire ? EVENT_FIRE : EVENT_NONE);
    }
}

TEST_F(encounter, an_epidemic_needs_a_worn_ship_and_a_harbour_with_its_risk) {
    struct row {
        double risk, condition;
        float second;
        bool epidemic;
    };
    const row rows[] = {{0.5, 0.59, 0.4f, true}, {0.5, 0.59, 0.42f, false}, {0.5, 0.6, 0.0f, false}, {0, 0.3, 0.0f, false}};
    for (const row& r : rows) {
        port(SANTOS).seuchenrisiko = r.risk;
        const int32_t s = waiting_ship(FREIGHTER, r.condition);
        const bool second_drawn = r.condition < 0.6 && r.risk > 0;
        std::vector<float> dice{MISS, MISS, MISS, 0.19f};
        if (second_drawn)
            dice.push_back(r.second);
        script_random(dice);
        do_encounters(s, ENCOUNTER_IN_THE_ROADS);
        EXPECT_EQ(scripted_random_left(), 0u) << r.condition;
        EXPECT_EQ(ship(s).eventmerker, r.epidemic ? EVENT_EPIDEMIC : EVENT_NONE);
        EXPECT_EQ(ship(s).aufliegezeit, r.epidemic ? 5 : 0);
    }
}
