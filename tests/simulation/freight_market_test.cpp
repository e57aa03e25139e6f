// The freight markets: placeholder entry, random drop, countdown, expiry and the penalty of a reservation not fetched.
#include "core/random.h"
#include "day_world.h"
#include "simulation/freight_market.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

class freight_market : public day_world {
protected:
    void SetUp() override {
        day_world::SetUp();
        // Never short of offers: these tests place the offers themselves.
        for (int32_t h = 0; h < glob_hafen_cnt; ++h)
            g_harbours.at(std::size_t(h)).anzfracht = -10;
    }
    static FreightOfferRecord offer(double limit, double mindays, int16_t reserve = OFFER_OPEN, double revenue = 100) {
        return {1, 1, revenue, 10, 5, mindays, limit, 0, reserve};
    }
    // Each run draws twice per harbour: the generation's trigger, then the random drop.
    static void run(int runs = 1, float drop_draw = 0.9f) {
        for (int i = 0; i < runs; ++i) {
            script_random({0.5f, drop_draw, 0.5f, 0.9f});
            update_freight_market();
            EXPECT_EQ(scripted_random_left(), 0u);
        }
    }
    static std::vector<double> limits(int32_t h = 0) {
        std::vector<double> out;
        for (int32_t k = 2; k <= market_count(h); ++k)
            out.push_back(offer_at(h, k).o_frachtlimit);
        return out;
    }
};

} // namespace

TEST_F(freight_market, a_market_gets_its_placeholder_at_position_1) {
    append_offer(1, offer(10, 0));
    append_offer(1, offer(20, 0));
    run();
    ASSERT_EQ(market_count(0), 1);
    EXPECT_EQ(offer_at(0, 1), PLACEHOLDER_OFFER);
    EXPECT_EQ(PLACEHOLDER_OFFER, (FreightOfferRecord{0, -1, 0, -1, 0, 0, 0, 0, OFFER_OPEN}));
    ASSERT_EQ(market_count(1), 3);
    EXPECT_EQ(offer_at(1, 1), PLACEHOLDER_OFFER);
    EXPECT_EQ(limits(1), (std::vector<double>{9, 19}));
    run();
    EXPECT_EQ(market_count(1), 3);
}

TEST_F(freight_market, the_oldest_open_offer_is_dropped_now_and_then) {
    run(); // placeholders
    for (int i = 0; i < 3; ++i)
        append_offer(0, offer(10 + i, 0));
    run(1, 0.19f);
    EXPECT_EQ(limits(), (std::vector<double>{10, 11}));
    // With two offers (a count of 3) nothing is dropped, nor is a reserved offer.
    run(1, 0.0f);
    EXPECT_EQ(limits(), (std::vector<double>{9, 10}));
    append_offer(0, offer(30, 0, 0));
    g_harbours.at(0).o_frachtreserve.item(2) = 0;
    run(1, 0.0f);
    EXPECT_EQ(limits(), (std::vector<double>{8, 9, 29}));
    run(1, 0.2f);
    EXPECT_EQ(market_count(0), 4);
}

TEST_F(freight_market, a_reservation_not_fetched_costs_one_and_a_half_times_the_revenue) {
    run();
    company().barvermoegen = 1000;
    company().statusreeder = 10;
    append_offer(0, offer(2.5, 100, 0, 823)); // reserved: stays far below its threshold
    run(2);
    EXPECT_EQ(limits(), (std::vector<double>{0.5}));
    EXPECT_TRUE(boxes.isEmpty());
    run();
    EXPECT_EQ(market_count(0), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("twkmain: Dear Jane Doe\r\n\r\nyou did not fetch your reserved freight Coffee "
                                       "from Hamburg\r\nthe penalty of 1,234.50 USD\r\nis due.\r\n"));
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1000 - 1234.5); // paid into debt
    EXPECT_DOUBLE_EQ(company().ausgaben, 1234.5);
    EXPECT_EQ(company().statusreeder, 5);
}

TEST_F(freight_market, an_open_offer_leaves_quietly_once_below_its_threshold) {
    run();
    append_offer(0, offer(5, 4.5));
    append_offer(0, offer(5, 1.5));
    run();
    EXPECT_EQ(limits(), (std::vector<double>{4})); // 4 < 4.5 left, 4 >= 1.5 stays
    // Neither open nor chargeable: leaves only at 0 or below, without a penalty.
    append_offer(0, offer(2, 50, -1));
    run();
    EXPECT_EQ(limits(), (std::vector<double>{3, 1}));
    run();
    EXPECT_EQ(limits(), (std::vector<double>{2}));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(company().barvermoegen, START_CASH);
}

TEST_F(freight_market, two_reservations_running_out_together_give_two_messages_in_order) {
    run();
    noplayers = 2;
    company(1).namereeder = QStringLiteral("Ole Berg");
    append_offer(0, offer(1, 0, 1, 10));
    append_offer(0, offer(9, 0));
    append_offer(0, offer(0.5, 0, 0, 20));
    run();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("twkmain: Dear Ole Berg\r\n"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("the penalty of 15.00 USD")));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("twkmain: Dear Jane Doe\r\n")));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("the penalty of 30.00 USD")));
    EXPECT_EQ(limits(), (std::vector<double>{8}));
}

TEST_F(freight_market, the_warm_up_renews_every_market_20_times) {
    append_offer(0, offer(30, 0));
    script_random(std::vector<float>(FREIGHT_WARM_UP_RUNS * 4 + 1, 0.9f));
    warm_up_freight_markets();
    EXPECT_EQ(scripted_random_left(), 1u);
    EXPECT_EQ(limits(), (std::vector<double>{10}));
}

TEST_F(freight_market, fleet_figures_count_only_ships_in_service) {
    ShipTypeRecord liner;
    liner.TEU = 40;
    liner.dwt = 9000;
    liner.anzahl_passagiere = 800;
    const int32_t type = add_ship_type(liner);
    add_ship();
    const int32_t s = add_ship();
    ship(s).s_info_idx = type;
    const int32_t gone = add_ship();
    ship(gone).valid = SHIP_LOST;
    ship(gone).s_info_idx = type;
    fleet_figures f = compute_fleet_figures();
    EXPECT_EQ(f.ships, 2);
    EXPECT_EQ(f.teu_max, 40);
    EXPECT_EQ(f.dwt_max, 9000);
    EXPECT_EQ(f.pax_max, 800);
    ship(s).valid = SHIP_REMOVED;
    f = compute_fleet_figures();
    EXPECT_EQ(f.ships, 1);
    EXPECT_EQ(f.pax_max, 0);
}

TEST_F(freight_market, a_damaged_market_skips_the_failing_steps_and_the_update_goes_on) {
    run();
    append_offer(0, offer(5, 0));
    append_offer(0, offer(0.5, 0, 0, 10));
    g_harbours.at(0).o_frachtlimit.remove(3); // the last offer has no days left
    g_harbours.at(1).o_frachtcodes.item(1) = 4; // the other market lost its placeholder: a new one comes
                                                // first and the old entry, with no days left, goes
    run();
    EXPECT_EQ(offer_at(0, 2).o_frachtlimit, 4);
    EXPECT_EQ(market_count(0), 3);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(market_count(1), 1);
    EXPECT_EQ(offer_at(1, 1), PLACEHOLDER_OFFER);
}

// A scan that reads the lists in place must know when one of them is missing an offer.
TEST_F(freight_market, a_market_is_whole_only_while_no_list_is_short_of_an_offer) {
    append_offer(0, offer(5, 0));
    append_offer(0, offer(6, 0));
    EXPECT_TRUE(market_lists_whole(0));
    const std::vector<std::function<void(HarbourRecord&)>> shorten = {
        [](HarbourRecord& h) { h.o_frachtdest.remove(2); },    [](HarbourRecord& h) { h.o_frachtergtrag.remove(2); },
        [](HarbourRecord& h) { h.o_frachtteu.remove(2); },     [](HarbourRecord& h) { h.o_frachtweight.remove(2); },
        [](HarbourRecord& h) { h.o_frachtmindays.remove(2); }, [](HarbourRecord& h) { h.o_frachtlimit.remove(2); },
        [](HarbourRecord& h) { h.o_frachtpen.remove(2); },     [](HarbourRecord& h) { h.o_frachtreserve.remove(2); },
    };
    for (std::size_t i = 0; i < shorten.size(); ++i) {
        HarbourRecord saved = g_harbours.at(0);
        shorten[i](g_harbours.at(0));
        EXPECT_FALSE(market_lists_whole(0)) << "list " << i + 1 << " short";
        EXPECT_THROW(offer_at(0, 2), std::out_of_range) << "list " << i + 1 << " short";
        g_harbours.at(0) = saved;
    }
    // The codes list short of the others: every offer it counts is still complete.
    g_harbours.at(0).o_frachtcodes.remove(2);
    EXPECT_TRUE(market_lists_whole(0));
    clear_offer_lists(g_harbours.at(0));
    EXPECT_TRUE(market_lists_whole(0));
}

// Offers running out anywhere in the market all leave the same day; a penalty message, where a screen may
// change the market, has the market read again from the start.
TEST_F(freight_market, offers_run_out_all_leave_the_same_day_also_one_ended_from_a_message_screen) {
    run();
    for (double limit : {1.0, 10.0, 0.5, 1.0, 7.0, 1.0})
        append_offer(0, offer(limit, 0));
    run();
    EXPECT_EQ(limits(), (std::vector<double>{9, 6}));
    append_offer(0, offer(1, 0, 0, 10)); // reserved, runs out today
    append_offer(0, offer(1, 0));
    const auto show = g_hooks.kit.show_message;
    g_hooks.kit.show_message = [&](const QString& owner, const QString& text) {
        show(owner, text);
        g_harbours.at(0).o_frachtlimit.item(2) = 0; // the offer before it ends on the screen
    };
    run();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(limits(), (std::vector<double>{5}));
}
