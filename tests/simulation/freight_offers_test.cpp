// Offer generation: the worked example with a scripted generator, the trigger, rejected kinds, deadlines and extra offers.
#include "core/random.h"
#include "day_world.h"
#include "simulation/distances.h"
#include "simulation/freight_offers.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Miles of the worked example: 80 degrees of longitude on the equator are 4,800 nm.
const double EXAMPLE_LONGITUDE = 4800 / (3963.1 / 1.1528) * 180 / 3.141592653;

// Sets up one harbour that ships goods kind 1 and one possible destination, so that revenue,
// deadline and penalty can be worked out by hand. A test scripts the random draws in the order the
// generator takes them, calls generate(), then reads the offers from the market of harbour 0. That
// order is part of what is tested: one draw more or less shifts the meaning of those after it,
// which is why several tests end by checking scripted_random_left().
class freight_offers : public day_world {
protected:
    void SetUp() override {
        day_world::SetUp();
        playlevel = 1;
        HarbourRecord& from = g_harbours.at(0);
        from.x = from.y = 0;
        // The trigger compares 4 x draw + 10 with the size of the market, so a draw of 0 starts a
        // walk as long as there are fewer than 10 offers.
        from.anzfracht = 10;
        from.fracht_goods.add(1);
        from.fracht_weights.add(0.2); // w = 1.0
        HarbourRecord& to = g_harbours.at(1);
        to.x = EXAMPLE_LONGITUDE;
        to.y = 0;
        GoodsRecord& coffee = g_goods.at(1);
        coffee.containertype = 0;
        coffee.teutyp = 154; // 0.65 x 154 = 100.1: an amount of 100 when every draw is 0.5
        coffee.tonperteu = 10;
        coffee.ertragprotag = 10;
        coffee.auftrittwahrscheinlichkeit = 0.5;
        coffee.terminwahrscheinlichkeit = 0.1;
        coffee.startjahr = 2000;
        fleet_.ships = 10;
    }
    // Draws for trigger, destination and occurrence that let goods kind 1 offer to harbour 1, then `rest`.
    static void script_offer(std::vector<float> rest) {
        // Trigger 0 starts the walk, 0.5 x 2 harbours gives destination 1, and occurrence 0 lies
        // below the chance of 0.5. Draws beyond `rest` are not fixed by the test, so after an
        // empty `rest` only counts, codes and ranges can be checked.
        std::vector<float> v = {0.0f, 0.5f, 0.0f};
        v.insert(v.end(), rest.begin(), rest.end());
        script_random(v);
    }
    // Hands over the same fleet_ and log_ on each call, so figures the generator fills in and
    // failures it records last until the end of the test unless the test resets them.
    void generate() { generate_freight_offers(0, fleet_, log_); }
    // Sailing days at 20 knots: 4,800 / 20 / 24 = 10. The distance is asked for on each call, so
    // the result follows a harbour that a test moves.
    static double days() { return get_harbour_distance(0, 1) / 20 / 24; }

    fleet_figures fleet_;
    failure_record log_;
};

// Pay per unit and day of the worked example before the fleet and amount factors (level 1, all draws 0.5).
constexpr double EXAMPLE_PAY = 10 * 1.02;
// ln 40 / ln 53 = 0.929 for the fleet and ln 290 / ln(290 + 100) = 0.950 for the amount, together
// 0.883. Holds only for the fleet of SetUp and an amount of 100; other amounts need their own
// expression.
double example_factors() { return std::log(40) / std::log(53) * std::log(290) / std::log(390); }

} // namespace

TEST_F(freight_offers, worked_example_of_a_loose_offer) {
    // A loose offer at level 1 takes nine draws after the occurrence; the check below that none is
    // left fixes this number.
    script_offer(std::vector<float>(9, 0.5f));
    generate();
    EXPECT_EQ(scripted_random_left(), 0u);
    ASSERT_EQ(market_count(0), 1);
    const FreightOfferRecord o = offer_at(0, 1);
    EXPECT_EQ(o.o_frachtcodes, 1);
    EXPECT_EQ(o.o_frachtdest, 1);
    EXPECT_EQ(o.o_frachtteu, 100);
    EXPECT_DOUBLE_EQ(o.o_frachtweight, 1000);
    EXPECT_EQ(o.o_frachtreserve, OFFER_OPEN);
    EXPECT_NEAR(EXAMPLE_PAY * example_factors(), 9.0064, 1e-4);
    // 10 days x 9.0064 x 100 units.
    EXPECT_NEAR(o.o_frachtergtrag, 9006.42, 0.005);
    EXPECT_NEAR(o.o_frachtmindays, 10, 1e-9);
    EXPECT_NEAR(o.o_frachtlimit, 75, 1e-9);
    // The penalty is the revenue divided by the days left: 9006.42 / 75 = 120.09.
    EXPECT_NEAR(o.o_frachtpen, 120.09, 0.005);
    EXPECT_FALSE(log_.any());
}

TEST_F(freight_offers, only_a_short_market_walks_the_catalogue) {
    for (int i = 0; i < 14; ++i)
        append_offer(0, FreightOfferRecord{});
    script_random({0.999f, 0.77f}); // 4 x 0.999 + 10 is not above 14
    generate();
    // The 0.77 is still there: without a walk not even a destination is drawn.
    EXPECT_EQ(scripted_random_left(), 1u);
    EXPECT_EQ(market_count(0), 14);
    g_harbours.at(0).anzfracht = 15; // below the target: a walk whatever the draw
    script_offer({});
    generate();
    EXPECT_EQ(market_count(0), 15);
}

// The destination is the draw times the 2 harbours, rounded: 0.5 gives 1, 0.2 gives 0.4 and so
// harbour 0 itself, 0.99 gives 1.98 and so 2, which is one past the last index. The game year is
// 2010, so a kind starting in 2010 is already offered and one starting in 2011 is not.
TEST_F(freight_offers, a_rejected_kind_or_destination_gives_no_offer_that_day) {
    struct {
        const char* what;
        float destination;
        int start_year;
        const char* land;
        bool goods_listed;
        bool offer;
    } const cases[] = {
        {"offered", 0.5f, 2010, "USA", true, true},
        {"not shipped here", 0.5f, 2010, "USA", false, false},
        {"start year to come", 0.5f, 2011, "USA", true, false},
        {"draw equal to the count", 0.99f, 2010, "USA", true, false},
        {"its own harbour", 0.2f, 2010, "USA", true, false},
        {"same country", 0.5f, 2010, "Germany", true, false},
    };
    for (const auto& c : cases) {
        HarbourRecord& from = g_harbours.at(0);
        from.fracht_goods.clear();
        from.fracht_weights.clear();
        if (c.goods_listed) {
            from.fracht_goods.add(1);
            from.fracht_weights.add(0.2);
        }
        g_goods.at(1).startjahr = c.start_year;
        g_harbours.at(1).land = QString::fromLatin1(c.land);
        script_random({0.0f, c.destination, 0.0f, 0.25f});
        // Counted anew for each row, because the offer of the first row stays in the market.
        const int32_t before = market_count(0);
        generate();
        EXPECT_EQ(market_count(0) - before, c.offer ? 1 : 0) << c.what;
        if (!c.offer) {
            // Only the trigger and the destination were used up. This holds for the kind not
            // shipped here as well: its destination is drawn before the kind is turned down, so
            // scripts must hold a destination draw for such kinds too.
            EXPECT_EQ(scripted_random_left(), 2u) << c.what; // a rejected destination is not drawn again
        }
    }
}

// A chance of 1 makes the deadline tight whatever the draw. The revenue then goes up only if q is
// low enough and the days left are below 49; each row gives just the draws its path uses, so a
// raise taken by mistake would show up in the draws or in the revenue.
TEST_F(freight_offers, tight_deadlines_pay_more_when_short_and_early) {
    g_goods.at(1).terminwahrscheinlichkeit = 1;
    const double base = days() * EXAMPLE_PAY * example_factors() * 100;
    struct {
        std::vector<float> deadline; // tight draw, q, then the raise draws
        // Multiplies the unraised revenue. Second row: 0.5 x 1.6 + 1 = 1.8. Third row: the draw of
        // 0.1 brings in a further raise, which needs one draw more, and the sum is 0.4 + 1.8 + 0.5
        // x 2.35 = 3.375.
        double factor;
    } const cases[] = {
        {{0.5f, 0.6f}, 1},                                        // q 0.51 or more: unraised
        {{0.5f, 0.5f, 0.5f, 0.5f}, 0.5 * (1.4 * 0.5 + 0.9) + 1},  // 1.8
        {{0.5f, 0.5f, 0.1f, 0.5f, 0.5f}, 0.8 * 0.5 + 1.8 + 0.5 * (2.1 * 0.5 + 1.3)},
    };
    for (const auto& c : cases) {
        // Six draws come between the occurrence and the tight draw.
        std::vector<float> draws(6, 0.5f);
        draws.insert(draws.end(), c.deadline.begin(), c.deadline.end());
        script_offer(draws);
        generate();
        EXPECT_EQ(scripted_random_left(), 0u);
        const FreightOfferRecord o = offer_at(0, market_count(0));
        const double q = c.deadline[1];
        EXPECT_NEAR(o.o_frachtmindays, 0.6 * days(), 1e-9);
        // With 10 sailing days, q = 0.6 leaves 28.8 days and q = 0.5 leaves 26.5.
        EXPECT_NEAR(o.o_frachtlimit, (2.3 * q + 1.2) * days() + 3, 1e-5);
        EXPECT_NEAR(o.o_frachtergtrag, base * c.factor, 1e-6) << c.factor;
    }
    // Days left of 49 or more keep the revenue unraised.
    g_harbours.at(1).x = 2 * EXAMPLE_LONGITUDE; // 9,600 nm: 2.35 x 20 + 3 = 50 days
    // Eight draws end with q = 0.5. That q would allow a raise, but 50 days left rule it out, so
    // no raise draw may be taken.
    script_offer(std::vector<float>(8, 0.5f));
    generate();
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_NEAR(offer_at(0, market_count(0)).o_frachtlimit, 50, 1e-5);
    EXPECT_NEAR(offer_at(0, market_count(0)).o_frachtergtrag, days() * EXAMPLE_PAY * example_factors() * 100, 1e-6);
}

// The chance of a tight deadline is set to 0, yet each offer must have 0.6 x 10 = 6 minimum days
// instead of the 10 of a loose one: for class 1 the chance does not decide.
TEST_F(freight_offers, every_container_offer_of_class_1_has_a_tight_deadline) {
    g_goods.at(1).containertype = 1;
    g_goods.at(1).auftrittwahrscheinlichkeit = 1;
    g_goods.at(1).terminwahrscheinlichkeit = 0;
    // So high a target that each of the 40 calls walks the catalogue, however many offers have
    // piled up.
    g_harbours.at(0).anzfracht = 1000;
    for (int i = 0; i < 40; ++i)
        generate();
    // Walks with a rejected destination add nothing, so the number of offers varies. The lower
    // bound keeps the loop below from passing on an almost empty market.
    ASSERT_GT(market_count(0), 5);
    for (int32_t k = 1; k <= market_count(0); ++k) {
        const FreightOfferRecord o = offer_at(0, k);
        EXPECT_NEAR(o.o_frachtmindays, 0.6 * days(), 1e-9);
        EXPECT_GE(o.o_frachtlimit, 3);
        EXPECT_NEAR(o.o_frachtpen, o.o_frachtergtrag / o.o_frachtlimit, 1e-9);
    }
}

TEST_F(freight_offers, rotterdam_raises_the_pay_of_offers_from_and_to_it_in_that_letter_case) {
    g_harbours.at(1).name = QStringLiteral("ROTTERDAM");
    script_offer(std::vector<float>(9, 0.5f));
    generate();
    EXPECT_NEAR(offer_at(0, 1).o_frachtergtrag, 9006.42, 0.005);
    g_harbours.at(1).name = QStringLiteral("Europoort Rotterdam");
    // The raise takes one draw of its own, hence ten instead of nine.
    script_offer(std::vector<float>(10, 0.5f));
    generate();
    EXPECT_EQ(scripted_random_left(), 0u);
    EXPECT_NEAR(offer_at(0, 2).o_frachtergtrag, days() * (EXAMPLE_PAY * 1.2 + 0.1) * example_factors() * 100, 1e-6);
}

TEST_F(freight_offers, extra_offers_follow_another_kind_to_the_same_destination) {
    // Fills the catalogue up to the kind of the extra offers. The start year 9999 keeps these
    // kinds from offering on their own, so an offer of that kind can only have followed one of
    // kind 1.
    for (int g = 2; g <= EXTRA_OFFER_GOODS; ++g) {
        GoodsRecord none;
        none.startjahr = 9999;
        none.auftrittwahrscheinlichkeit = 1;
        none.ertragprotag = 5;
        add_goods(none);
    }
    g_harbours.at(0).fracht_goods.add(int16_t(EXTRA_OFFER_GOODS));
    g_harbours.at(0).fracht_weights.add(0.3);
    script_offer({});
    generate();
    ASSERT_EQ(market_count(0), 2);
    FreightOfferRecord extra = offer_at(0, 2);
    EXPECT_EQ(extra.o_frachtcodes, EXTRA_OFFER_GOODS);
    EXPECT_EQ(extra.o_frachtdest, 1);
    EXPECT_EQ(extra.o_frachtweight, 0);
    EXPECT_GE(extra.o_frachtteu, 1);
    EXPECT_LE(extra.o_frachtteu, 13);
    // 0.8 x 10 = 8 days, between the 6 of a tight deadline and the 10 of a loose one.
    EXPECT_NEAR(extra.o_frachtmindays, 0.8 * days(), 1e-9);

    fleet_.pax_max = 100; // a liner in service: passengers follow too
    script_offer({});
    generate();
    // Three more offers: kind 1's own and two extra ones. The last has the wider range of amounts,
    // 7 to 103.
    ASSERT_EQ(market_count(0), 5);
    extra = offer_at(0, 5);
    EXPECT_EQ(extra.o_frachtcodes, EXTRA_OFFER_GOODS);
    EXPECT_GE(extra.o_frachtteu, 7);
    EXPECT_LE(extra.o_frachtteu, 103);

    // Kind 21's own offers bring none, nor does a harbour without kind 21 in its goods list.
    g_goods.at(1).startjahr = 9999;
    g_goods.at(EXTRA_OFFER_GOODS).startjahr = 2000;
    for (int i = 0; i < 20; ++i)
        generate();
    for (int32_t k = 6; k <= market_count(0); ++k)
        EXPECT_EQ(offer_at(0, k).o_frachtcodes, EXTRA_OFFER_GOODS);
    g_goods.at(1).startjahr = 2000;
    g_goods.at(EXTRA_OFFER_GOODS).startjahr = 9999;
    // The entry stays in the list, but its weight of 0 is enough to stop the extra offers: the
    // market grows by kind 1's own offer alone.
    g_harbours.at(0).fracht_weights.item(2) = 0;
    const int32_t before = market_count(0);
    script_offer({});
    generate();
    EXPECT_EQ(market_count(0), before + 1);
}

TEST_F(freight_offers, a_new_world_without_ships_uses_the_catalogue_amounts) {
    // Without ships there is no largest ship to size a bulk offer by, so 5,000 dwt is assumed.
    fleet_ = fleet_figures{};
    playlevel = 0;
    GoodsRecord ore;
    ore.containertype = 5;
    ore.teutyp = 1000;
    ore.tonperteu = 20;
    ore.ertragprotag = 10;
    ore.auftrittwahrscheinlichkeit = 1;
    ore.terminwahrscheinlichkeit = 0;
    const int32_t ore_kind = add_goods(ore);
    g_harbours.at(0).fracht_goods.item(1) = int16_t(ore_kind);
    // Bulk: b' = 1000 / 1000 x 5,000 / 20 = 250; 1.1 x 0.5 x 250 + 500 + 1 = 638.5, to the even 638.
    script_random({0.0f, 0.9f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    generate();
    ASSERT_EQ(market_count(0), 1);
    EXPECT_EQ(offer_at(0, 1).o_frachtteu, 638);
    // The assumed size is written back into the figures passed in and is still there for the
    // second run below.
    EXPECT_EQ(fleet_.dwt_max, 5000);
    // 16.5 from the rate and level 0, then the fleet and amount factors; bulk uses ln 24 / ln(3 x
    // amount + 24). The revenue is about 44,455.
    const double pay = 10 * 1.0 * (1 + 1.3 * 0.5) * std::log(80) / std::log(78) * std::log(24) / std::log(3 * 638 + 24);
    EXPECT_NEAR(offer_at(0, 1).o_frachtergtrag, days() * pay * 638, 1e-6);

    // Passengers: 1 to 13 with F 1.9 at level 0; no weight and no weight draw.
    g_goods.at(std::size_t(ore_kind)).containertype = CONTAINERTYPE_PASSENGERS;
    script_random({0.0f, 0.9f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    generate();
    EXPECT_EQ(scripted_random_left(), 0u);
    const FreightOfferRecord people = offer_at(0, 2);
    // The middle of 1 to 13 for a draw of 0.5.
    EXPECT_EQ(people.o_frachtteu, 7);
    EXPECT_EQ(people.o_frachtweight, 0);
    // People use the 290 of the loose goods in the amount factor, ln 290 / ln(290 + 7), and not
    // the bulk formula. The revenue is about 2,198.
    const double fare = 1.9 * 10 * 1.0 * (1 + 1.3 * 0.5) * std::log(80) / std::log(78) * std::log(290) / std::log(297);
    EXPECT_NEAR(people.o_frachtergtrag, days() * fare * 7, 1e-6);
}

TEST_F(freight_offers, a_formula_that_cannot_be_evaluated_skips_its_step_only) {
    GoodsRecord slag;
    slag.containertype = 5;
    slag.teutyp = -2000; // a = 1.1 x 0.5 x 1,000 - 1,000 + 1 = -449: ln of 3a + 24 fails
    slag.tonperteu = 10;
    slag.ertragprotag = 10;
    slag.auftrittwahrscheinlichkeit = 1;
    g_harbours.at(0).fracht_goods.item(1) = int16_t(add_goods(slag));
    script_random({0.0f, 0.9f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    generate();
    ASSERT_EQ(market_count(0), 1);
    // 3 x -449 + 24 = -1,323 has no logarithm. The offer is entered all the same with its negative
    // amount, the failure goes to the log, and the revenue must stay a finite number.
    EXPECT_EQ(offer_at(0, 1).o_frachtteu, -449);
    EXPECT_TRUE(log_.any());
    EXPECT_TRUE(std::isfinite(offer_at(0, 1).o_frachtergtrag));
}

// The goods list and the year are read afresh on each walk of the catalogue: a walk after a change sees it.
TEST_F(freight_offers, each_walk_reads_the_goods_list_and_the_year_afresh) {
    script_offer(std::vector<float>(9, 0.5f));
    generate();
    ASSERT_EQ(market_count(0), 1);
    const double pay = offer_at(0, 1).o_frachtergtrag;
    // The rows build on each other, so their order matters: the doubled weight lasts until "weight
    // back", the start year 2011 until the year arrives. A weight of 0.2 counts as w = 1.0 and one
    // of 1.2 as w = 2.0, which is why the pay only doubles.
    struct {
        const char* what;
        std::function<void()> change;
        double pay_factor; // 0: no offer
    } const cases[] = {
        {"weight doubled", [] { g_harbours.at(0).fracht_weights.item(1) = 1.2; }, 2},
        {"a later entry of the kind does not count", [] {
             // A second entry for kind 1 with another weight: the first match counts, so the
             // factor stays 2.
             g_harbours.at(0).fracht_goods.add(1);
             g_harbours.at(0).fracht_weights.add(0.7);
         }, 2},
        {"start year to come", [] { g_goods.at(1).startjahr = 2011; }, 0},
        {"that year arrived", [] { set_game_year(2011); }, 2},
        {"weight back", [] { g_harbours.at(0).fracht_weights.item(1) = 0.2; }, 1},
        {"kind no longer shipped here", [] {
             // Both entries have to change, since the one added above names kind 1 as well.
             g_harbours.at(0).fracht_goods.item(1) = 2;
             g_harbours.at(0).fracht_goods.item(2) = 2;
         }, 0},
    };
    for (const auto& c : cases) {
        c.change();
        const int32_t before = market_count(0);
        script_offer(std::vector<float>(9, 0.5f));
        generate();
        if (c.pay_factor == 0) {
            EXPECT_EQ(market_count(0), before) << c.what;
            continue;
        }
        ASSERT_EQ(market_count(0), before + 1) << c.what;
        EXPECT_DOUBLE_EQ(offer_at(0, market_count(0)).o_frachtergtrag, c.pay_factor * pay) << c.what;
    }
    EXPECT_FALSE(log_.any());
}

// An entry without its weight fails the offers of its kind only.
TEST_F(freight_offers, a_goods_entry_without_a_weight_fails_only_its_kind) {
    GoodsRecord tea = g_goods.at(1);
    add_goods(tea); // kind 2, the same as kind 1
    HarbourRecord& from = g_harbours.at(0);
    from.fracht_goods.clear();
    from.fracht_weights.clear();
    // Weights belong to goods by position, so kind 1 must come second to be the one without a
    // weight. The walk follows the catalogue and not this list, so kind 1 is still tried first and
    // its failure must not stop kind 2.
    from.fracht_goods.add(2);
    from.fracht_weights.add(0.2);
    from.fracht_goods.add(1); // no weight
    // Trigger, kind 1's destination (its weight fails), kind 2's destination and occurrence, its nine draws.
    std::vector<float> draws = {0.0f, 0.5f, 0.5f, 0.0f};
    draws.insert(draws.end(), 9, 0.5f);
    script_random(draws);
    generate();
    EXPECT_TRUE(log_.any());
    ASSERT_EQ(market_count(0), 1);
    EXPECT_EQ(offer_at(0, 1).o_frachtcodes, 2);
}
