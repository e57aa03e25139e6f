// The game records and global state: growth of the ship array, the parallel lists, the route buffer, resets.
#include "core/globals.h"
#include "core/random.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The records are globals shared by all tests, so they are reset on both sides. Reseeding drops
// whatever script_random left behind.
class records : public ::testing::Test {
protected:
    void SetUp() override { init_game_globals(); }
    void TearDown() override {
        init_game_globals();
        reseed_random(DEFAULT_RANDOM_SEED);
    }
};

ShipRecord named_ship(const char* name) {
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.name1 = QString::fromUtf8(name);
    return s;
}

} // namespace

// append_ship returns the index of the new ship, which is the count before the call. The ship that
// finds count and capacity both at 100 triggers the second growth and lands at index 100.
TEST_F(records, the_first_ship_allocates_100_slots_and_the_101st_grows_to_200) {
    EXPECT_TRUE(g_ships.empty());
    EXPECT_EQ(append_ship(named_ship("first")), 0);
    EXPECT_EQ(g_ships_capacity, 100);
    EXPECT_EQ(g_ships.size(), 101u); // slots 0..capacity
    for (int i = 1; i < 100; ++i)
        append_ship(named_ship("more"));
    EXPECT_EQ(ship_cnt, 100);
    EXPECT_EQ(g_ships_capacity, 100);
    EXPECT_EQ(append_ship(named_ship("hundred-and-first")), 100);
    EXPECT_EQ(g_ships_capacity, 200);
    EXPECT_EQ(ship_cnt, 101);
    EXPECT_EQ(g_ships.at(0).name1, QStringLiteral("first"));
    EXPECT_EQ(g_ships.at(100).name1, QStringLiteral("hundred-and-first"));
}

// A fleet growing within the reserve stays where it is (a move costs the buying hour milliseconds of page
// faults); past it, the fleet moves once with every ship kept.
TEST_F(records, a_fleet_growing_to_the_reserve_is_never_moved_and_past_it_keeps_every_ship) {
    append_ship(named_ship("0"));
    // The address of the first record stands for the whole array: if the vector moved its storage,
    // this pointer would differ.
    const ShipRecord* const first_home = g_ships.data();
    // Stops as soon as one more growth step would reach the reserve.
    while (g_ships_capacity + GROWTH_STEP < SHIP_SLOTS_RESERVED)
        append_ship(named_ship(std::to_string(ship_cnt).c_str()));
    EXPECT_EQ(g_ships.data(), first_home);
    // Shows that the loop really filled the fleet. A growth happens when the count equals the old
    // capacity, so the count is then about one step behind the new capacity, which itself is at
    // most one step below the reserve.
    EXPECT_GE(ship_cnt, SHIP_SLOTS_RESERVED - 2 * GROWTH_STEP);
    const int32_t last_unmoved = g_ships_capacity;
    // Adds ships until the count is one above the old capacity, which forces exactly one more
    // growth.
    while (ship_cnt <= last_unmoved)
        append_ship(named_ship(std::to_string(ship_cnt).c_str()));
    // Each ship is named after its index, so a lost, doubled or shifted record shows at once.
    for (int32_t i = 0; i < ship_cnt; ++i)
        ASSERT_EQ(g_ships.at(std::size_t(i)).name1, QString::number(i)) << "ship " << i;
    EXPECT_EQ(g_ships.size(), std::size_t(g_ships_capacity) + 1);
}

// An index keeps meaning the same ship after a sale: the new ship gets 2, although slot 0 is
// marked as removed.
TEST_F(records, a_sold_ship_keeps_its_slot_and_the_next_purchase_goes_to_the_end) {
    append_ship(named_ship("a"));
    append_ship(named_ship("b"));
    g_ships.at(0).valid = SHIP_REMOVED;
    EXPECT_EQ(append_ship(named_ship("c")), 2);
    EXPECT_EQ(g_ships.at(0).name1, QStringLiteral("a"));
    EXPECT_EQ(g_ships.at(0).valid, SHIP_REMOVED);
}

TEST_F(records, the_training_run_uses_the_slot_past_the_last_without_counting_it) {
    // No ship yet: capacity 0 is not above ship_cnt + 1, so it grows by one step.
    EXPECT_EQ(prepare_scratch_ship(), 0);
    EXPECT_EQ(g_ships_capacity, 100);
    EXPECT_EQ(ship_cnt, 0);
    for (int i = 0; i < 99; ++i)
        append_ship(named_ship("x"));
    // The scratch ship needs room beyond the counted ones: 99 + 1 is 100, so the array grows here,
    // one ship earlier than append_ship would make it grow.
    EXPECT_EQ(prepare_scratch_ship(), 99); // capacity 100 is not above 100
    EXPECT_EQ(g_ships_capacity, 200);
    EXPECT_EQ(ship_cnt, 99);
}

// The caller owns count and capacity and must ask for room before writing at index count. Count 0
// gives capacity 100, and count 100 gives 200; growing one record sooner would have ended at 199.
TEST_F(records, catalogues_grow_to_count_plus_100_keeping_their_records) {
    std::vector<GoodsRecord> goods;
    int32_t count = 0, capacity = 0;
    for (; count < 101; ++count) {
        make_room_for_record(goods, count, capacity);
        goods.at(std::size_t(count)).warenname = QString::number(count);
    }
    EXPECT_EQ(capacity, 200);
    EXPECT_EQ(goods.size(), 201u);
    EXPECT_EQ(goods.at(0).warenname, QStringLiteral("0"));
    EXPECT_EQ(goods.at(100).warenname, QStringLiteral("100"));
    // A reset empties the count; capacity and old slots stay until overwritten.
    count = 0;
    // With count 0 and capacity 200 there is room enough, so nothing is resized and the old
    // records survive.
    make_room_for_record(goods, count, capacity);
    EXPECT_EQ(capacity, 200);
    EXPECT_EQ(goods.at(50).warenname, QStringLiteral("50"));
}

TEST(game_list, positions_count_from_one_and_bad_positions_raise_a_subscript_error) {
    game_list<int> l;
    l.add(10);
    l.add(30);
    // Goes before the item now at position 2, giving 10, 20, 30.
    l.insert(2, 20);
    ASSERT_EQ(l.count(), 3);
    EXPECT_EQ(l.item(1), 10);
    EXPECT_EQ(l.item(2), 20);
    EXPECT_EQ(l.item(3), 30);
    l.remove(1);
    EXPECT_EQ(l.item(1), 20);
    // After the removal two items are left, so 3 is one past the end.
    for (int bad : {0, -1, 3})
        EXPECT_THROW(l.item(bad), std::out_of_range) << bad;
    EXPECT_THROW(l.remove(0), std::out_of_range);
    EXPECT_THROW(l.insert(3, 1), std::out_of_range); // insert goes before an existing item
    // The failed calls above changed nothing.
    EXPECT_EQ(l.count(), 2);
}

// A reader keeps what it worked out from a list with its stamp: the same stamp must mean the same items.
TEST(game_list, a_stamp_is_shared_only_by_lists_holding_the_same_items) {
    game_list<double> l;
    l.add(1);
    l.add(2);
    const uint64_t first = l.stamp();
    // Zero is not given to a list with items, and reading the stamp does not renew it.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(l.stamp(), first);
    game_list<double> copy = l;
    EXPECT_EQ(copy.stamp(), first);
    struct change_case {
        const char* what;
        // Each change works on its own copy. A write through item counts too: the list only hands
        // out a reference, yet a reader must not take the old stamp as still good.
        void (*change)(game_list<double>&);
    } changes[] = {
        {"add", [](game_list<double>& x) { x.add(3); }},
        {"insert", [](game_list<double>& x) { x.insert(1, 0); }},
        {"remove", [](game_list<double>& x) { x.remove(2); }},
        {"clear", [](game_list<double>& x) { x.clear(); }},
        {"write through item", [](game_list<double>& x) { x.item(1) = 5; }},
        {"clear and the same items again", [](game_list<double>& x) { x.clear(); x.add(1); x.add(2); }},
        {"moved away", [](game_list<double>& x) { game_list<double> taken = std::move(x); }},
    };
    // Collects every stamp so far, so a new one must differ from the original and from those of
    // the earlier changes. Clearing and adding the same items also gives a new stamp: equal stamps
    // mean equal items, but not the reverse.
    std::vector<uint64_t> seen{first};
    for (const change_case& c : changes) {
        game_list<double> changed = l;
        c.change(changed);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), changed.stamp()), 0) << c.what;
        seen.push_back(changed.stamp());
        EXPECT_EQ(l.stamp(), first) << c.what;
    }
    // The stamp travels with the items, and the emptied source must not keep it.
    game_list<double> moved = std::move(copy);
    EXPECT_EQ(moved.stamp(), first);
    EXPECT_NE(copy.stamp(), first);
    game_list<double> other;
    other.add(1);
    other.add(2);
    EXPECT_EQ(other, l); // the stamp is no part of the items
}

// One cargo is spread over eight lists and held together only by its position, counted from one.
// The three records differ in every field, so a list that missed a change would give a mixed
// record.
TEST(cargo_lists, the_eight_lists_stay_in_step) {
    ShipRecord ship;
    const CargoRecord a{3, 7, 1000.5, 20, 240.0, 12, 80.0, -9999};
    const CargoRecord b{4, 9, 500.0, 5, 60.0, 0, 0.0, 2};
    const CargoRecord c{5, 1, 10.0, 1, 1.0, -1, 5.0, 0};
    add_cargo(ship, a);
    add_cargo(ship, b);
    add_cargo(ship, c);
    EXPECT_EQ(cargo_count(ship), 3);
    EXPECT_EQ(cargo_at(ship, 2), b);

    // The third cargo moves up to position 2 in all eight lists.
    remove_cargo(ship, 2);
    EXPECT_EQ(cargo_count(ship), 2);
    EXPECT_EQ(cargo_at(ship, 1), a);
    EXPECT_EQ(cargo_at(ship, 2), c);

    CargoRecord changed = c;
    changed.c_frachtlimit = -2;
    set_cargo(ship, 2, changed);
    EXPECT_EQ(cargo_at(ship, 2), changed);

    // A bad position changes no list, so they cannot fall out of step.
    EXPECT_THROW(remove_cargo(ship, 3), std::out_of_range);
    EXPECT_THROW(set_cargo(ship, 0, a), std::out_of_range);
    // Two of the lists are counted directly, so that the check does not rest on cargo_count alone.
    EXPECT_EQ(ship.c_frachtreserve.count(), 2);
    EXPECT_EQ(ship.c_frachtpen.count(), 2);

    clear_cargo(ship);
    EXPECT_EQ(cargo_count(ship), 0);
    EXPECT_EQ(ship.c_frachtreserve.count(), 0);
}

// Two grid steps make a degree: x 719 gives 719 / 2 - 180 = 179.5, and y 90.5 gives 90.5 / 2 - 90
// = -44.75. x 722 gives 181, which becomes -179, and x -4 gives -182, which becomes 178.
TEST_F(records, the_route_buffer_is_copied_into_a_ship_in_degrees) {
    // Grid x 0 is longitude -180, 720 is 180; y 0 is latitude -90 (north, the game counts south positive).
    const struct { double x, y; int32_t dist; RoutePointRecord expected; } points[] = {
        {360.0, 180.0, 0, {0.0, 0.0, 0.0}},
        {719.0, 90.5, 150, {179.5, -44.75, 150.0}},
        {0.0, 0.0, 300, {-180.0, -90.0, 300.0}},
        {722.0, 360.0, 450, {-179.0, 90.0, 450.0}}, // past 180 is lowered by 360
        {-4.0, 10.0, 460, {178.0, -85.0, 460.0}},   // below -180 is raised by 360
    };
    int i = 0;
    for (const auto& p : points) {
        g_route_x.at(i) = p.x;
        g_route_y.at(i) = p.y;
        g_route_dist.at(i) = p.dist;
        ++i;
    }
    g_route_count = i;
    ShipRecord ship;
    add_route_point(ship, {1, 2, 3}); // an old route is replaced, not extended
    copy_route_buffer(ship);
    ASSERT_EQ(route_count(ship), i);
    // The ship's route counts from one, the array of cases from zero.
    for (int k = 0; k < i; ++k)
        EXPECT_EQ(route_point_at(ship, k + 1), points[k].expected) << k;

    g_route_count = ROUTE_BUFFER_POINTS + 5; // a bad count never reads past the buffer
    copy_route_buffer(ship);
    EXPECT_EQ(route_count(ship), ROUTE_BUFFER_POINTS);
    // A negative count is taken as an empty route, and the previous route is cleared all the same.
    g_route_count = -1;
    copy_route_buffer(ship);
    EXPECT_EQ(route_count(ship), 0);
}

TEST_F(records, a_company_reset_gives_the_reset_values_and_keeps_the_rest) {
    // Fields are filled with values other than their reset values, so one that the reset misses
    // keeps a telling number.
    CompanyRecord c;
    c.namereeder = QStringLiteral("Ann");
    c.companyname = QStringLiteral("Ann Lines");
    c.barvermoegen = 123456.0;
    c.zeitperkredit = 91;
    c.tage = 400;
    c.maintainance = 2;
    c.verlauf_cash.fill(7.0);
    c.verlauf_networth.fill(9.0);
    c.user_aktien.push_back({3, 100, 2500.0, 0});
    c.anzahlaktien = 1;
    c.hometown = 5;
    c.statusreeder = 12;
    c.kaphorner = 1;
    c.bankkredit = 1e6;
    c.zinsschuld = 0.03;
    c.pleite = 1;
    c.aiplayer = 1;
    c.marketing = c.lastmarketing = 2;
    c.popularity = 4.5;
    c.mperiod = 30;
    c.verlaufptr = 200;
    c.einrede = c.einverk = c.ausgaben = c.ausgzins = 5.0;

    // The draw is scaled by 20: 0.525 * 20 = 10.5.
    script_random({0.525f}); // 10.5 rounds to the even 10
    reset_company(c);
    EXPECT_EQ(c.buerozeit, 10);
    EXPECT_EQ(c.signed_, 1);
    EXPECT_EQ(c.hometown, 0);
    EXPECT_EQ(c.statusreeder, 0);
    EXPECT_EQ(c.kaphorner, 0);
    EXPECT_EQ(c.bankkredit, 0.0);
    EXPECT_EQ(c.zinsschuld, 0.0);
    EXPECT_EQ(c.pleite, 0);
    EXPECT_EQ(c.aiplayer, 0);
    EXPECT_EQ(c.marketing, 0);
    EXPECT_EQ(c.lastmarketing, 0);
    EXPECT_EQ(c.popularity, 0.0);
    EXPECT_EQ(c.mperiod, 0);
    EXPECT_EQ(c.verlaufptr, 0);
    EXPECT_EQ(c.anzahlaktien, 0);
    EXPECT_EQ(c.einrede + c.einverk + c.ausgaben + c.ausgzins, 0.0);
    for (double v : c.verlauf_networth)
        ASSERT_EQ(v, 0.0);
    // The cash history shares the ring index with the net worth: it goes with it, or the chart shows the old game.
    for (double v : c.verlauf_cash)
        ASSERT_EQ(v, 0.0);
    // Kept as they were.
    EXPECT_EQ(c.namereeder, QStringLiteral("Ann"));
    EXPECT_EQ(c.companyname, QStringLiteral("Ann Lines"));
    EXPECT_EQ(c.barvermoegen, 123456.0);
    EXPECT_EQ(c.zeitperkredit, 91);
    EXPECT_EQ(c.tage, 400);
    EXPECT_EQ(c.maintainance, 2);
    // The share entry itself stays in the vector; only anzahlaktien, now 0, says that none is
    // held.
    EXPECT_EQ(c.user_aktien.size(), 1u);
}

TEST(reset_company, buerozeit_spans_0_to_20) {
    const struct { float r; int32_t days; } cases[] = {{0.0f, 0}, {0.0249f, 0}, {0.075f, 2}, {0.99999f, 20}};
    for (const auto& c : cases) {
        CompanyRecord company;
        script_random({c.r});
        reset_company(company);
        EXPECT_EQ(company.buerozeit, c.days) << c.r;
    }
}

// Some globals are spoiled first, so the values below must come from the call and not from an
// earlier reset.
TEST_F(records, program_start_values) {
    g_ships_capacity = 5;
    glob_konjunktur_mul = 3;
    g_sim3d_result = 4;
    g_harbours.resize(3);
    init_game_globals();
    // The capacity has to go to 0 together with the emptied fleet, or the next append_ship would
    // count on slots that do not exist.
    EXPECT_EQ(g_ships_capacity, 0);
    EXPECT_TRUE(g_harbours.empty());
    EXPECT_EQ(glob_konjunktur_mul, 1.0);
    EXPECT_EQ(glob_skonjunktur, 1.0);
    // No result is -1, which keeps it apart from a result of 0.
    EXPECT_EQ(g_sim3d_result, -1);
    EXPECT_EQ(g_sim3d_damage, 0.0);
    EXPECT_TRUE(startedate.isValid());
    EXPECT_EQ(g_net_role, NET_NONE);
    EXPECT_EQ(g_route_count, 0);
}

// The table has a slot beyond the 300 usable ones, and that slot is not marked as free.
TEST(harbour_record, a_new_harbour_has_14_free_berths_and_no_length_limit) {
    HarbourRecord h;
    EXPECT_EQ(h.berth_count, 14);
    EXPECT_EQ(h.berth_limit, 999.99);
    EXPECT_EQ(h.berth_table.at(0), BERTH_FREE);
    EXPECT_EQ(h.berth_table.at(299), BERTH_FREE);
    EXPECT_EQ(h.berth_table.at(300), 0); // never used
    EXPECT_EQ(h.manual_entries_ok.size(), 9u);
}
