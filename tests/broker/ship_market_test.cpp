// The ship market's prices: the daily noise, the category terms, delivery days, the offer check of the computer players.
#include "broker_fixture.h"

#include "game/hour_tick.h"
#include "screenkit/message_log.h"
#include "ship_offer_reference.h"
#include "simulation/clock.h"
#include "simulation/ship_helpers.h"

#include <vector>

namespace {

using ship_market = broker_world;

// The floors' offer of a type in a category, as the offer display computes it.
void floor_offer(int32_t type, QLatin1String category) {
    g_kara.kara_category = category;
    compute_kara_offer(type, offer_viewer::floor);
}

} // namespace

TEST_F(ship_market, the_price_table_takes_101_draws_in_order_and_one_more_fill_on_first_use) {
    std::vector<float> draws;
    for (int i = 0; i < 2 * KARA_RND_SLOTS; ++i)
        draws.push_back(float(i) / 256);
    script_random(draws);
    set_rnd_forkara(); // the broker's set-up fills the table first, then the day's fill follows
    EXPECT_EQ(scripted_random_left(), 0u);
    for (int i = 0; i < KARA_RND_SLOTS; ++i)
        EXPECT_EQ(kara_rnd.at(std::size_t(i)), double(KARA_RND_SLOTS + i) / 256) << i;

    script_random(std::vector<float>(KARA_RND_SLOTS + 1, 0.25f));
    set_rnd_forkara();
    EXPECT_EQ(scripted_random_left(), 1u);
    EXPECT_EQ(kara_rnd.back(), 0.25);
    load_ship_market(); // the set-up happens once
    EXPECT_EQ(scripted_random_left(), 1u);
}

// The day sequence draws the table between the date display and the daily random table.
TEST_F(ship_market, the_day_sequence_draws_the_price_table_every_day) {
    load_ship_market();
    clear_hour_clock();
    playduration = -1;
    glob_hrs = 24;
    // The day sequence draws the table, and the computer players' purchases draw it again after the day's
    // other draws: every draw of the day is 0.5.
    script_random(std::vector<float>(20 * KARA_RND_SLOTS, 0.5f));
    Timer_sim_Timer();
    clear_hour_clock();
    EXPECT_EQ(kara_rnd.front(), 0.5);
    EXPECT_EQ(kara_rnd.back(), 0.5);
    EXPECT_EQ(playcountdays, 1);
}

// The worked example: 20,000 thousand USD, ten years old, pre-owned with noise 0.5. The purchase price
// holds the price index squared.
TEST_F(ship_market, the_purchase_price_carries_the_price_index_twice) {
    const int32_t t = add_type(1990, 20000);
    set_noise(t, 0.5);
    struct row {
        double index, market, price;
    };
    for (const row& r : {row{1.0, 16666666.67, 12250000}, row{1.1, 18333333.33, 14822500}}) {
        glob_konjunktur_mul = r.index;
        EXPECT_NEAR(get_ship_market_price(t), r.market, 0.005);
        floor_offer(t, KARA_PREOWNED);
        EXPECT_DOUBLE_EQ(g_kara.kara_condition, 0.735);
        EXPECT_EQ(g_kara.kara_price, r.price) << r.index;
        EXPECT_EQ(get_lastprice(), r.price);
        EXPECT_EQ(get_lastmortg(), 0.6);
    }
}

TEST_F(ship_market, each_category_sets_its_factor_share_status_and_delivery) {
    // D is 3,804 days for a type of 1990 on 1 June 2000; B is a tenth of 180.
    const int32_t cargo = add_type(1990, 10000);
    const int32_t tanker = add_type(1990, 10000, QStringLiteral("TANKER"));
    set_noise(cargo, 0.5);
    set_noise(tanker, 0.5);
    struct row {
        QLatin1String category;
        int32_t type;
        double condition, share;
        int32_t status, floor_days, computer_days;
    };
    const row rows[] = {
        {KARA_HIGHTECH, cargo, 1.005, 0.4, 2, 32, 32},  {KARA_LINERS, cargo, 0.75, 0.4, 2, 30, 30},
        {KARA_TANKER, tanker, 0.75, 0.4, 2, 30, 30},    {KARA_SPECIAL, cargo, 0.75, 0.5, 2, 18, 18},
        {KARA_PREOWNED, cargo, 0.735, 0.6, 1, 3, 3},     {KARA_PREOWNED, tanker, 0.735, 0.6, 3, 3, 3},
        {KARA_LOWCOST, cargo, 0.625, 1.0, 0, 2, 18},     {KARA_LOWCOST, tanker, 0.625, 1.0, 2, 2, 18},
    };
    for (const row& r : rows) {
        for (offer_viewer viewer : {offer_viewer::floor, offer_viewer::computer}) {
            g_kara.kara_category = r.category;
            compute_kara_offer(r.type, viewer);
            const double condition = std::min(r.condition, 1.0); // the new cargo ships' factor is capped
            EXPECT_DOUBLE_EQ(g_kara.kara_condition, condition) << r.category.data();
            EXPECT_EQ(g_kara.kara_down_share, r.share) << r.category.data();
            EXPECT_EQ(g_kara.kara_status_req, r.status) << r.category.data();
            EXPECT_EQ(g_kara.kara_delivery_days, viewer == offer_viewer::floor ? r.floor_days : r.computer_days)
                << r.category.data();
        }
    }
}

TEST_F(ship_market, young_types_sell_at_the_full_price_and_the_new_ship_factor_is_capped) {
    struct row {
        QLatin1String category;
        int32_t days_old;
        double noise, condition;
    };
    const row rows[] = {
        {KARA_HIGHTECH, 2000, 0.0, 1.0},   {KARA_HIGHTECH, 2000, 0.9, 0.985}, {KARA_HIGHTECH, 100, 0.9, 1.0},
        {KARA_LINERS, 1459, 0.5, 1.0},     {KARA_LINERS, 1460, 0.5, 0.75},    {KARA_TANKER, 1459, 0.0, 1.0},
        {KARA_SPECIAL, 1059, 0.5, 1.0},    {KARA_SPECIAL, 1060, 0.5, 0.75},   {KARA_PREOWNED, 10, 0.0, 0.70},
        {KARA_LOWCOST, 10, 0.999, 0.69985},
    };
    const int32_t t = add_type(1995, 10000);
    for (const row& r : rows) {
        startedate = QDateTime(QDate(1995, 1, 1).addDays(r.days_old), QTime(0, 0));
        set_noise(t, r.noise);
        floor_offer(t, r.category);
        EXPECT_NEAR(g_kara.kara_condition, r.condition, 1e-12) << r.category.data() << " " << r.days_old;
    }
}

TEST_F(ship_market, base_delivery_days_never_fall_below_a_tenth_of_the_delivery_time) {
    struct row {
        int32_t delivertime, days, base;
    };
    const row rows[] = {
        {180, 0, 180}, {180, 100, 80}, {180, 162, 18}, {180, 163, 18}, {180, 5000, 18},
        {25, 23, 2},   // 2.5 > 2, and 2.5 rounds to the even 2
        {35, 32, 4},   // 3.5 > 3 rounds to 4
        {0, 10, 0},    {180, -10, 190},
    };
    for (const row& r : rows)
        EXPECT_EQ(base_delivery_days(r.delivertime, r.days), r.base) << r.delivertime << " " << r.days;

    // A new cargo ship of a 180-day type comes after about 194 days in the type's first days, after 32 days
    // once more than 162 have passed; pre-owned ships always after 3.
    const int32_t t = add_type(2000, 10000);
    for (auto [day, expected] : {std::pair{0, 194}, std::pair{1, 193}, std::pair{163, 32}, std::pair{1000, 32}}) {
        startedate = QDateTime(QDate(2000, 1, 1).addDays(day), QTime(0, 0));
        floor_offer(t, KARA_HIGHTECH);
        EXPECT_EQ(g_kara.kara_delivery_days, expected) << day;
        floor_offer(t, KARA_PREOWNED);
        EXPECT_EQ(g_kara.kara_delivery_days, 3);
    }
    EXPECT_EQ(days_since_type_year(t), 1000);
}

TEST_F(ship_market, types_a_hundred_apart_share_their_noise) {
    for (int i = 0; i < 108; ++i)
        add_type(1990, 1000 + i);
    set_noise(7, 0.3);
    set_noise(8, 0.9);
    floor_offer(7, KARA_PREOWNED);
    const double seven = g_kara.kara_condition;
    floor_offer(107, KARA_PREOWNED);
    EXPECT_EQ(g_kara.kara_condition, seven);
    floor_offer(8, KARA_PREOWNED);
    EXPECT_NE(g_kara.kara_condition, seven);
}

// The computer players' categories by age, with the year counted as 2057 at most.
TEST_F(ship_market, the_offer_check_chooses_the_category_by_the_types_age) {
    struct row {
        int year;
        double built;
        QLatin1String category;
    };
    const row rows[] = {
        {2000, 2000, KARA_HIGHTECH}, {2000, 1993, KARA_HIGHTECH}, {2000, 1992, KARA_PREOWNED},
        {2000, 1988, KARA_PREOWNED}, {2000, 1987, KARA_LOWCOST},  {2000, 1966, KARA_LOWCOST},
        {2060, 2025, KARA_LOWCOST},  {2060, 2050, KARA_HIGHTECH}, {2060, 2049, KARA_PREOWNED},
    };
    for (const row& r : rows) {
        set_date(r.year, 6, 1);
        const int32_t t = add_type(r.built, 1000);
        EXPECT_EQ(get_kara_offer(t, 0, 0), t) << r.year << " " << r.built;
        EXPECT_EQ(g_kara.kara_category, QString(r.category)) << r.year << " " << r.built;
    }
}

// Refusals before the offer is computed leave the previous offer in place, for get_lastprice too.
TEST_F(ship_market, a_type_not_for_sale_is_refused_and_the_previous_offer_stays) {
    const int32_t known = add_type(1995, 5000);
    const int32_t next_year = add_type(2001, 5000);
    const int32_t sold_out = add_type(1995, 5000);
    g_shiptypes.at(std::size_t(sold_out)).maxshipavailable = 0;
    const int32_t too_old = add_type(1965, 5000);   // 35 years
    const int32_t after_2057 = add_type(2059, 5000); // in no age band in 2060
    ASSERT_EQ(get_kara_offer(known, 0, 0), known);
    const kara_offer before = g_kara;
    for (int32_t t : {next_year, sold_out, too_old, 999, -1}) {
        EXPECT_EQ(get_kara_offer(t, 0, 0), NO_OFFER) << t;
        EXPECT_EQ(g_kara, before) << t;
        EXPECT_EQ(get_lastprice(), before.kara_price);
    }
    set_date(2060, 6, 1);
    EXPECT_EQ(get_kara_offer(after_2057, 0, 0), NO_OFFER);
    EXPECT_EQ(g_kara, before);
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// Cash 1,000,000 and a reserve of 400,000 pay a down payment of exactly 600,000, not a cent more. Status
// points below the requirement refuse the offer, which still becomes the last offer.
TEST_F(ship_market, the_offer_check_needs_the_status_points_and_the_down_payment_above_the_reserve) {
    const int32_t hightech = add_type(2000, 1500); // new, factor 1.0: 1,500,000 USD, 40 % down
    const int32_t tanker = add_type(1990, 10000, QStringLiteral("TANKER"));
    const int32_t bulker = add_type(1990, 10000);
    CompanyRecord& c = g_companies.at(0);
    struct row {
        double cash, reserve;
        int32_t status, type, result;
    };
    const row rows[] = {
        {1000000, 400000, 10, hightech, hightech}, {999999.99, 400000, 10, hightech, NO_OFFER},
        {1000000, 400000.01, 10, hightech, NO_OFFER}, {600000, 0, 10, hightech, hightech},
        {1000000, 400000, 2, hightech, hightech},   {1000000, 400000, 1, hightech, NO_OFFER},
        {1e8, 400000, 2, tanker, NO_OFFER},          {1e8, 400000, 3, tanker, tanker},
        {1e8, 400000, 1, bulker, bulker},            {1e8, 400000, 0, bulker, NO_OFFER},
    };
    for (const row& r : rows) {
        c.barvermoegen = r.cash;
        c.statusreeder = r.status;
        EXPECT_EQ(get_kara_offer(r.type, 0, r.reserve), r.result) << r.cash << " " << r.reserve << " " << r.status;
        if (r.type == hightech) {
            EXPECT_EQ(g_kara.kara_price, 1500000);
        }
    }
    // A refusal for cash or status still leaves that type's offer as the last one.
    c.barvermoegen = 0;
    ASSERT_EQ(get_kara_offer(bulker, 0, 0), NO_OFFER);
    EXPECT_EQ(get_lastmortg(), 0.6);
    EXPECT_EQ(get_lastprice(), g_kara.kara_price);
    EXPECT_GT(get_lastprice(), 1500000);
}

// A failing step is reported to the log for the computer company, once, and the check goes on. Only with
// the debug setting on does a box appear.
TEST_F(ship_market, a_failing_step_is_logged_for_the_company_unless_debug_messages_are_on) {
    const int32_t t = add_type(1999, 1000);
    g_shiptypes.at(std::size_t(t)).delivertime = -2147483548; // B, 517 days later, overflows a Long
    EXPECT_EQ(get_kara_offer(t, 0, 0), t);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0: del= 0yr=01.01.1999  jetzt= 2000, 517 please report (k1b): ")))
        << logged[0].toStdString();
    EXPECT_TRUE(boxes.isEmpty());

    logged.clear();
    save_setting(QString(), QString(), DEBUG_MESSAGES_KEY, QStringLiteral("1"));
    EXPECT_EQ(get_kara_offer(t, 0, 0), t);
    EXPECT_TRUE(logged.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("twkmain: del="))) << boxes[0].toStdString();
}

// A check that cannot be evaluated counts as passed; the failure shows at the last check point.
TEST_F(ship_market, a_company_that_cannot_be_read_is_reported_at_the_last_check) {
    const int32_t t = add_type(1999, 1000);
    EXPECT_EQ(get_kara_offer(t, 42, 0), t);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("42: please report (k3): "))) << logged[0].toStdString();
}

// The check reads the date once and keeps the category word it shares; across types of every age band, tankers
// among them, and dates from before the types to past the last ageing year, its answer and its offer are the
// literal check's.
TEST_F(ship_market, the_offer_check_gives_the_literal_checks_offers) {
    std::vector<int32_t> types;
    for (int year = 1950; year <= 2060; year += 3)
        types.push_back(add_type(year, 800 + 37 * year % 500, year % 2 ? QStringLiteral("TANKER") : QStringLiteral("CARGO")));
    CompanyRecord& c = g_companies.at(1);
    c.statusreeder = 2;
    c.barvermoegen = 5e6;
    set_rnd_forkara();
    g_kara.kara_category = QStringLiteral("hightech"); // the same word, as the floors leave it
    for (int year = 1955; year <= 2065; year += 5) {
        set_date(year, 3 + year % 9, 1 + year % 27);
        for (const int32_t t : types) {
            const reference_offer want = kara_offer_reference(t, 1, 1e6);
            const int32_t got = get_kara_offer(t, 1, 1e6);
            EXPECT_EQ(got, want.result) << year << " " << t;
            if (want.price == 0)
                continue; // refused before the offer
            EXPECT_EQ(g_kara.kara_price, want.price) << year << " " << t;
            EXPECT_EQ(g_kara.kara_down_share, want.down_share) << year << " " << t;
            EXPECT_EQ(g_kara.kara_delivery_days, want.delivery_days) << year << " " << t;
        }
    }
}
