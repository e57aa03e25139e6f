// The computer players' port decisions: settlement, refuelling, the yard, offer scores, fallback and route.
#include "computer/ai_players.h"
#include "tests/harbour/harbour_fixture.h"

#include "core/paths.h"
#include "simulation/distances.h"
#include "simulation/sea_reach.h"
#include "tests/support/channel_mask.h"
#include "simulation/ship_helpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Four harbours on the equator, 10 degrees apart, joined by one channel of sea; a fifth ashore.
class ai_inport : public harbour_world {
protected:
    static constexpr int16_t ASHORE = 4;

    void SetUp() override {
        harbour_world::SetUp();
        ASSERT_TRUE(dir_.isValid());
        set_data_folder(dir_.path());
        ASSERT_TRUE(write_channel_mask(dir_.path(), 180, 350, 430));
        for (int16_t h = HAMBURG; h <= LAGOS; ++h) {
            g_harbours.at(std::size_t(h)).x = 10.0 * h;
            g_harbours.at(std::size_t(h)).treibstoffpreis = 300;
        }
        HarbourRecord inland = harbour(QStringLiteral("Inland"), QStringLiteral("Africa"));
        inland.x = 20;
        inland.y = 30;
        add_harbour(inland);
        for (int16_t h = 0; h < glob_hafen_cnt; ++h)
            set_market(h, {PLACEHOLDER_OFFER});
        ShipTypeRecord& t = g_shiptypes.at(std::size_t(BULKER));
        t.schiffsname = QStringLiteral("Bulk");
        t.kategorie_typ = QStringLiteral("CARGO");
        t.bunkerkap = 1000;
        t.max_geschw = 15;
        t.breite = 20;
        t.tiefgang = 8;
        t.umschlagzeit = 2;
        t.betriebskosten = QStringLiteral("1000 USD");
        t.preis_max = 10000;
        t.baujahr = 2010;
        glob_konjunktur_mul = 1;
        playlevel = 1;
        ai_last_fuel_price() = 0; // as at program start
        g_hooks.kit.add_message = [this](const QString& text, int32_t company) {
            logged << QStringLiteral("%1: %2").arg(company).arg(text);
        };
    }
    void TearDown() override {
        set_data_folder(QString());
        harbour_world::TearDown();
    }

    // A computer company's bulker in port, full of fuel and in good repair.
    static int16_t computer_ship(int16_t harbour) {
        const int16_t s = add_ship(BULKER, COMPUTER, harbour);
        ship(s).bunker = 1000;
        ship(s).schiffszustand = 1;
        return s;
    }
    static void give_fleet(int n) {
        for (int i = 0; i < n; ++i)
            add_ship(BULKER, COMPUTER, SANTOS);
    }
    // Every ship of the computer company out of service.
    static void clean_fleet() {
        for (int32_t s = 0; s < ship_cnt; ++s)
            if (g_ships.at(std::size_t(s)).ownerindex == COMPUTER)
                g_ships.at(std::size_t(s)).valid = 0;
    }
    // Coffee for the destination paying `pay`, light enough for the bulker, 60 days to deliver.
    static FreightOfferRecord coffee(int16_t dest, double pay, int16_t reserve = OFFER_OPEN) {
        return offer(COFFEE, dest, 10, 100, pay, 60, 0, reserve);
    }
    static double& cash() { return g_companies.at(COMPUTER).barvermoegen; }

    QTemporaryDir dir_;
    QStringList logged;
};

} // namespace

// Each rule of the yard with the Part's thresholds; the first column is the fleet size.
TEST_F(ai_inport, the_yard_rules_follow_fleet_condition_factor_and_beam) {
    struct row {
        int32_t fleet;
        double condition, repda;
        bool wide, wanted;
    } const cases[] = {
        {3, 0.80, 0.5, false, false}, {3, 0.75, 0.9, false, true},  {3, 0.75, 0.95, false, false},
        {3, 0.75, 1.1, true, false},  {3, 0.65, 0.98, false, true}, {3, 0.65, 1.1, false, false},
        {3, 0.65, 1.1, true, true},   {3, 0.65, 0.9, true, false},  {3, 0.60, 1.1, false, true},
        {3, 0.60, 1.2, true, true},   {3, 0.60, 1.21, false, false}, {3, 0.60, 0.9, true, false},
        {2, 0.81, 0.99, false, true}, {2, 0.81, 1.0, false, false}, {2, 0.81, 2.0, true, true},
        {1, 0.81, 0.5, true, false},  {2, 0.82, 0.5, false, false}, {1, 0.10, 0.0, false, false},
        {3, 0.10, 0.0, true, false},  {3, 0.10, -0.5, false, false},
    };
    for (const row& c : cases)
        EXPECT_EQ(ai_repair_wanted(c.fleet, c.condition, c.repda, c.wide), c.wanted)
            << c.fleet << " ships, condition " << c.condition << ", repda " << c.repda << (c.wide ? ", wide" : "");
}

TEST_F(ai_inport, the_yard_keeps_the_ship_for_damage_times_fifty_plus_one_days) {
    struct row {
        double condition;
        int32_t days;
    } const cases[] = {{0.75, 14}, {0.625, 20}, {0.5, 26}, {0.25, 38}};
    g_harbours.at(HAMBURG).repda = 0.9;
    set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(SANTOS, 50000)});
    for (const row& c : cases) {
        const int16_t s = computer_ship(HAMBURG);
        ship(s).schiffszustand = c.condition;
        cash() = 1e9;
        const double before = cash();
        const double cost = get_ship_market_price(BULKER) * 0.9 * (1 - c.condition);
        do_ai_inport(COMPUTER, s);
        EXPECT_EQ(ship(s).werftzeit, c.days) << c.condition;
        EXPECT_DOUBLE_EQ(ship(s).schiffszustand, 1.0);
        EXPECT_DOUBLE_EQ(cash(), before - cost);
        EXPECT_DOUBLE_EQ(ship(s).ausshiprep, cost);
        EXPECT_EQ(ship(s).auf_see, 0) << "a ship in the yard gets no voyage";
        EXPECT_TRUE(cargo_of(s).empty());
    }
}

// Cash not above the cost: a heavy repair goes ahead into debt; a light one waits only in a fleet of three.
TEST_F(ai_inport, lack_of_cash_stops_only_a_light_repair_in_a_fleet_of_three) {
    struct row {
        int extra_ships;
        double condition;
        bool repaired;
    } const cases[] = {{2, 0.4, true}, {2, 0.6, false}, {1, 0.6, true}};
    for (const row& c : cases) {
        clean_fleet();
        give_fleet(c.extra_ships);
        g_harbours.at(HAMBURG).repda = 0.9;
        const int16_t s = computer_ship(HAMBURG);
        ship(s).schiffszustand = c.condition;
        cash() = 1000;
        do_ai_inport(COMPUTER, s);
        EXPECT_EQ(ship(s).werftzeit > 0, c.repaired) << c.extra_ships + 1 << " ships, condition " << c.condition;
        EXPECT_EQ(cash() < 0, c.repaired);
    }
}

// Fuel price 300 + (1 - 1) x 5 + r x 4 with r = 0.5: 302 per tonne.
TEST_F(ai_inport, a_tank_below_seventy_percent_is_filled_and_above_only_when_fuel_was_dearer) {
    struct row {
        double bunker, last_price;
        bool filled;
    } const cases[] = {{690, 0, true}, {750, 0, false}, {750, 302.5, true}, {750, 301, false}, {-50, 0, true}};
    for (const row& c : cases) {
        const int16_t s = computer_ship(HAMBURG);
        ship(s).bunker = c.bunker;
        ai_last_fuel_price() = c.last_price;
        const double before = cash();
        script_random({0.5f, 0.5f});
        do_ai_inport(COMPUTER, s);
        const double tonnes = 1000 - std::max(c.bunker, 0.0);
        EXPECT_DOUBLE_EQ(ship(s).bunker, c.filled ? 1000 : c.bunker) << c.bunker << " t, last " << c.last_price;
        EXPECT_DOUBLE_EQ(before - cash(), c.filled ? 302 * tonnes : 0);
        EXPECT_DOUBLE_EQ(ship(s).ausshipfuel, c.filled ? 302 * tonnes : 0);
        EXPECT_DOUBLE_EQ(ai_last_fuel_price(), c.filled ? 302 : c.last_price);
    }
}

TEST_F(ai_inport, the_first_refuelling_decides_by_the_seventy_percent_rule_and_sets_the_last_price) {
    ASSERT_EQ(ai_last_fuel_price(), 0);
    const int16_t full = computer_ship(HAMBURG);
    ship(full).bunker = 701;
    script_random({0.25f, 0.5f});
    do_ai_inport(COMPUTER, full);
    EXPECT_DOUBLE_EQ(ship(full).bunker, 701);
    EXPECT_EQ(ai_last_fuel_price(), 0);
    const int16_t low = computer_ship(HAMBURG);
    ship(low).bunker = 699;
    script_random({0.25f, 0.5f});
    do_ai_inport(COMPUTER, low);
    EXPECT_DOUBLE_EQ(ship(low).bunker, 1000);
    EXPECT_DOUBLE_EQ(ai_last_fuel_price(), 301);
}

// Level 0: the pay, less 60,000 between Europe and Australia, Asia or the Middle East, both ways.
TEST_F(ai_inport, at_level_zero_only_pay_and_the_continent_surcharge_count) {
    playlevel = 0;
    struct row {
        const char *from, *to;
        double score;
    } const cases[] = {{"Europe", "Asia", 40000},          {"Asia", "Europe", 40000},
                       {"Europe", "Australia", 40000},     {"Middle East", "Europe", 40000},
                       {"Europe", "Africa", 100000},       {"Africa", "Asia", 100000},
                       {"Europe", "Europe", 100000},       {"Asia", "Australia", 100000},
                       {"Europe", "asia", 100000}};
    const int16_t s = computer_ship(HAMBURG);
    for (const row& c : cases) {
        g_harbours.at(HAMBURG).kontinent = QString::fromLatin1(c.from);
        g_harbours.at(SANTOS).kontinent = QString::fromLatin1(c.to);
        set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(SANTOS, 100000)});
        EXPECT_EQ(ai_offer_score(COMPUTER, s, HAMBURG, 2), c.score) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(ai_offer_score(COMPUTER, s, HAMBURG, 1), 0.0) << "the placeholder competes with pay 0";
}

TEST_F(ai_inport, offers_reserved_by_another_company_never_compete) {
    const int16_t s = computer_ship(HAMBURG);
    set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(SANTOS, 90000, BO), coffee(ANTWERP, 50000, COMPUTER),
                         coffee(SANTOS, 1000)});
    for (int32_t level : {0, 1, 2}) {
        playlevel = level;
        EXPECT_FALSE(ai_offer_score(COMPUTER, s, HAMBURG, 2).has_value()) << level;
        EXPECT_TRUE(ai_offer_score(COMPUTER, s, HAMBURG, 3).has_value()) << level;
    }
    playlevel = 1;
    EXPECT_FALSE(ai_offer_score(COMPUTER, s, HAMBURG, 1).has_value()) << "no destination at level 1";
    do_ai_inport(COMPUTER, s);
    ASSERT_EQ(cargo_of(s).size(), 1u);
    EXPECT_EQ(cargo_of(s).front().c_frachtdest, ANTWERP) << "its own reservation competes like an open offer";
    EXPECT_EQ(ship(s).zielortidx, ANTWERP);
}

// At level 1 a short deadline, a long voyage and a heavy load cut the score; the comfort class raises it.
TEST_F(ai_inport, level_one_scores_weigh_time_weight_and_comfort) {
    const int16_t s = computer_ship(HAMBURG);
    const double t = get_harbour_distance(SANTOS, HAMBURG) / 15 / 24 + 2; // voyage days to Santos
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(COFFEE, SANTOS, 10, 100, 100000, 60),
                         offer(COFFEE, SANTOS, 10, 20000, 100000, 60), offer(COFFEE, SANTOS, 10, 100, 100000, 1),
                         offer(COFFEE, SANTOS, 10, 100, 100000, t * 1.5)});
    const double running = 0; // Hamburg, the home port, has prozwirksam 0
    EXPECT_DOUBLE_EQ(*ai_offer_score(COMPUTER, s, HAMBURG, 2), 100000 - running);
    EXPECT_DOUBLE_EQ(*ai_offer_score(COMPUTER, s, HAMBURG, 3), 50000) << "twice the deadweight: half";
    EXPECT_DOUBLE_EQ(*ai_offer_score(COMPUTER, s, HAMBURG, 4), 0) << "1 day: shorter than half the voyage";
    EXPECT_NEAR(*ai_offer_score(COMPUTER, s, HAMBURG, 5), 100000 * std::nearbyint(t * 1.5) / (2 * t), 1e-6);
    g_harbours.at(HAMBURG).prozwirksam = 2;
    EXPECT_NEAR(*ai_offer_score(COMPUTER, s, HAMBURG, 2), 100000 - 2 * 0.9 * t * 1000, 1e-6);
    g_shiptypes.at(BULKER).comfort_class = 5;
    EXPECT_NEAR(*ai_offer_score(COMPUTER, s, HAMBURG, 2), 125000 - 2 * 0.9 * t * 1000, 1e-6);
}

// The onward value looks one voyage ahead: the best offer at the destination, for one harbour further.
TEST_F(ai_inport, the_onward_value_is_the_best_plannable_offer_at_the_destination) {
    set_market(SANTOS, {PLACEHOLDER_OFFER, offer(COFFEE, ANTWERP, 10, 100, 80000, 100),
                        offer(CRUDE, ANTWERP, 10, 100, 900000, 100), offer(COFFEE, LAGOS, 10, 100, 60000, 100)});
    EXPECT_DOUBLE_EQ(ai_onward_value(BULKER, HAMBURG, SANTOS), 80000) << "tanker freight is no plan for a bulker";
    set_market(SANTOS, {PLACEHOLDER_OFFER, offer(COFFEE, ANTWERP, 10, 100, 80000, 6)});
    EXPECT_DOUBLE_EQ(ai_onward_value(BULKER, HAMBURG, SANTOS), 0) << "6 days is shorter than the two voyages";
    set_market(SANTOS, {PLACEHOLDER_OFFER});
    EXPECT_DOUBLE_EQ(ai_onward_value(BULKER, HAMBURG, SANTOS), 0);
}

// An offer without a destination plans nothing; a market with a list short of an offer fails as reading that
// offer fails, never with a value made of the offers around it.
TEST_F(ai_inport, the_planners_pass_over_offers_without_destination_and_fail_on_a_short_list) {
    set_market(SANTOS, {PLACEHOLDER_OFFER, offer(COFFEE, -1, 10, 100, 900000, 100),
                        offer(COFFEE, ANTWERP, 10, 100, 80000, 100)});
    EXPECT_DOUBLE_EQ(ai_onward_value(BULKER, HAMBURG, SANTOS), 80000);
    EXPECT_EQ(ai_fallback_destination(BULKER, HAMBURG), SANTOS);
    g_harbours.at(SANTOS).o_frachtpen.remove(3);
    EXPECT_THROW(ai_onward_value(BULKER, HAMBURG, SANTOS), std::out_of_range);
    EXPECT_THROW(ai_fallback_destination(BULKER, HAMBURG), std::out_of_range);
}

// The computer decides at its own desk: a person's panel keeps its amount, unit, title and grids.
TEST_F(ai_inport, the_chosen_offer_goes_aboard_and_the_voyage_is_set_up) {
    const int16_t s = computer_ship(HAMBURG);
    set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(SANTOS, 20000), coffee(ANTWERP, 70000), coffee(LAGOS, 30000)});
    harbour_logic& person = twkfreight_logic();
    const QStringList before{person.Text1, person.Label_use, person.Frame_charter};
    person.Text1 = QStringLiteral("250");
    person.Label_use = QStringLiteral("TEUs");
    person.Frame_charter = QStringLiteral("Charter:  Tea");
    const int person_offers = person.VSFlexGrid2.rows();
    do_ai_inport(COMPUTER, s);
    EXPECT_EQ(person.Text1, QStringLiteral("250"));
    EXPECT_EQ(person.Label_use, QStringLiteral("TEUs"));
    EXPECT_EQ(person.Frame_charter, QStringLiteral("Charter:  Tea"));
    EXPECT_EQ(person.VSFlexGrid2.rows(), person_offers);
    person.Text1 = before[0];
    person.Label_use = before[1];
    person.Frame_charter = before[2];
    ASSERT_EQ(cargo_of(s).size(), 1u);
    EXPECT_EQ(cargo_of(s).front().c_frachtdest, ANTWERP);
    EXPECT_EQ(market(HAMBURG).size(), 3u) << "the offer left the market";
    const ShipRecord& k = ship(s);
    EXPECT_EQ(k.auf_see, 1);
    EXPECT_EQ(k.zielortidx, ANTWERP);
    EXPECT_EQ(k.quellortidx, HAMBURG);
    EXPECT_EQ(k.currentroutenpos, 0);
    EXPECT_EQ(k.escorteship, 0);
    EXPECT_GE(k.ladezeit, 1);
    ASSERT_GE(k.c_routenposx.count(), 2);
    EXPECT_DOUBLE_EQ(k.c_routenposx.item(1), 0);
    EXPECT_DOUBLE_EQ(k.c_routenposx.item(k.c_routenposx.count()), 20);
    EXPECT_DOUBLE_EQ(k.routenlenall, k.c_routenposl.item(k.c_routenposl.count()));
    EXPECT_GT(k.routenlenall, 1000);
    EXPECT_TRUE(messages.isEmpty()) << said();
}

TEST_F(ai_inport, arriving_freight_is_paid_and_smuggling_cleared_before_the_decision) {
    const int16_t s = computer_ship(SANTOS);
    add_cargo(ship(s), cargo(COFFEE, SANTOS, 10, 100, 5, 40000));
    add_cargo(ship(s), cargo(COFFEE, LAGOS, 10, 100, 5, 1000));
    ship(s).schmuggelwert = 5000;
    ship(s).schmuggelart = 2;
    ship(s).eventpanama = 1;
    const double before = cash();
    do_ai_inport(COMPUTER, s);
    EXPECT_DOUBLE_EQ(cash(), before + 40000);
    EXPECT_EQ(ship(s).schmuggelwert, 0);
    EXPECT_EQ(ship(s).schmuggelart, 0);
    EXPECT_EQ(ship(s).eventpanama, 0);
    ASSERT_EQ(cargo_of(s).size(), 1u);
    EXPECT_EQ(cargo_of(s).front().c_frachtdest, LAGOS);
}

// Nothing to take here: the ship sails empty to the best market elsewhere, never to where it lies.
TEST_F(ai_inport, without_a_row_the_ship_sails_empty_to_the_best_market_elsewhere) {
    set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(SANTOS, 500000, BO)});
    set_market(SANTOS, {PLACEHOLDER_OFFER, coffee(ANTWERP, 10000)});
    set_market(LAGOS, {PLACEHOLDER_OFFER, coffee(ANTWERP, 30000), offer(CRUDE, SANTOS, 1, 1, 900000, 100)});
    EXPECT_EQ(ai_fallback_destination(BULKER, SANTOS), HAMBURG) << "reservations are not looked at";
    EXPECT_EQ(ai_fallback_destination(BULKER, HAMBURG), LAGOS) << "the best market is the harbour itself";
    const int16_t s = computer_ship(HAMBURG);
    do_ai_inport(COMPUTER, s);
    EXPECT_TRUE(cargo_of(s).empty());
    EXPECT_EQ(ship(s).zielortidx, LAGOS);
    EXPECT_EQ(ship(s).auf_see, 1);
    set_market(SANTOS, {PLACEHOLDER_OFFER});
    set_market(LAGOS, {PLACEHOLDER_OFFER});
    EXPECT_EQ(ai_fallback_destination(BULKER, HAMBURG), -1) << "only its own market has offers";
}

// No market anywhere: one draw over the harbours the ship can reach, its own and the one ashore left out,
// round(r x 3 - 1) halves to even: r = 0.5 gives the first, 0.1 the first too (below it), 0.8 the second.
TEST_F(ai_inport, with_no_market_anywhere_the_destination_is_drawn_among_the_reachable_harbours) {
    playlevel = 1;
    const int16_t s = computer_ship(LAGOS);
    script_random({0.5f, 0.5f});
    do_ai_inport(COMPUTER, s);
    EXPECT_EQ(ship(s).zielortidx, HAMBURG);
    EXPECT_EQ(ship(s).auf_see, 1);
    const struct {
        float draw;
        int16_t dest;
    } draws[] = {{0.1f, SANTOS}, {0.5f, SANTOS}, {0.8f, ANTWERP}, {0.99f, LAGOS}};
    for (const auto& d : draws) {
        const int16_t t = computer_ship(HAMBURG);
        script_random({0.5f, d.draw});
        do_ai_inport(COMPUTER, t);
        EXPECT_EQ(ship(t).auf_see, 1) << d.draw;
        EXPECT_EQ(ship(t).zielortidx, d.dest) << d.draw;
    }
}

// The best pay of all lies ashore, where no sea route leads: not as the offer taken, not as the market an
// empty voyage heads for, not as the voyage after next. The ship takes what it can deliver and sails.
TEST_F(ai_inport, a_harbour_the_mask_cannot_reach_is_never_chosen) {
    const int16_t s = computer_ship(HAMBURG);
    set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(ASHORE, 900000), coffee(LAGOS, 1000)});
    set_market(LAGOS, {PLACEHOLDER_OFFER, coffee(ASHORE, 800000)});
    set_market(ASHORE, {PLACEHOLDER_OFFER, coffee(SANTOS, 700000)});
    for (const int32_t level : {0, 1, 2}) {
        playlevel = level;
        EXPECT_FALSE(ai_offer_score(COMPUTER, s, HAMBURG, 2).has_value()) << level;
        EXPECT_TRUE(ai_offer_score(COMPUTER, s, HAMBURG, 3).has_value()) << level;
    }
    EXPECT_DOUBLE_EQ(ai_onward_value(BULKER, HAMBURG, LAGOS), 0);
    EXPECT_EQ(ai_fallback_destination(BULKER, SANTOS), HAMBURG) << "not the shore, nor Lagos whose one offer goes there";
    const int64_t before = ai_totals().no_route;
    do_ai_inport(COMPUTER, s);
    ASSERT_EQ(cargo_of(s).size(), 1u);
    EXPECT_EQ(cargo_of(s).front().c_frachtdest, LAGOS);
    EXPECT_EQ(ship(s).auf_see, 1);
    EXPECT_EQ(ai_totals().no_route, before);
}

// The harbours joined by sea, found with the route search: the four on the channel, the one ashore alone; and
// nothing is known, so nothing is left out, when the mask cannot serve.
TEST_F(ai_inport, harbours_are_grouped_by_the_sea_that_joins_them) {
    EXPECT_EQ(reachable_harbours(BULKER, HAMBURG), (std::vector<int32_t>{SANTOS, ANTWERP, LAGOS}));
    EXPECT_TRUE(reachable_harbours(BULKER, ASHORE).empty());
    EXPECT_FALSE(sea_reachable(BULKER, LAGOS, ASHORE));
    EXPECT_TRUE(sea_reachable(BULKER, ASHORE, ASHORE));
    g_route_count = 3;
    g_route_x.at(0) = 12.5;
    forget_sea_groups();
    EXPECT_TRUE(sea_reachable(BULKER, SANTOS, LAGOS));
    EXPECT_EQ(g_route_count, 3) << "the caller's route buffer is kept";
    EXPECT_DOUBLE_EQ(g_route_x.at(0), 12.5);
    ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("images/map3mask.png"))));
    EXPECT_TRUE(sea_groups(BULKER).empty());
    EXPECT_TRUE(sea_reachable(BULKER, LAGOS, ASHORE));
}

// A mask that cannot serve tells nothing of which harbours are joined: the offer ashore is taken as any other,
// the route search finds no way, the freight stays aboard and the ship decides again the next day.
TEST_F(ai_inport, without_a_sea_route_the_freight_stays_aboard_and_no_voyage_starts) {
    ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("images/map3mask.png"))));
    const int16_t s = computer_ship(HAMBURG);
    set_market(HAMBURG, {PLACEHOLDER_OFFER, coffee(ASHORE, 90000)});
    const int64_t before = ai_totals().no_route;
    do_ai_inport(COMPUTER, s);
    ASSERT_EQ(cargo_of(s).size(), 1u);
    EXPECT_EQ(cargo_of(s).front().c_frachtdest, ASHORE);
    EXPECT_EQ(ship(s).auf_see, 0);
    EXPECT_EQ(ship(s).ladezeit, 0);
    EXPECT_EQ(ai_totals().no_route, before + 1);
}
