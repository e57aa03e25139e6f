// The harbour scene's frame and its moving layers: the scene random table, the berths' other ships and
// equipment, crane frames, movers, locks, bridges, rails, container yards and assets.
#include "drawing_fixture.h"

#include "core/catalogue_records.h"
#include "screenkit/dib_loading.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "simulators/asset_sprites.h"
#include "simulators/bridges.h"
#include "simulators/container_yards.h"
#include "simulators/locks.h"
#include "simulators/movers.h"
#include "simulators/rails.h"
#include "simulators/scene_drawing.h"
#include "simulators/scene_placement.h"
#include "simulators/scene_sheets.h"
#include "simulators/sim2d_run.h"

#include <QCryptographicHash>

namespace {

// Sets just the length and beam in metres and the picture name; the rest keeps its defaults. The
// picture name matters to the choice of ships: a type with the picture "Orlyonok" is passed over.
ShipTypeRecord ship_type(double length, double beam, const char* picture = "bulk") {
    ShipTypeRecord t;
    t.laenge = length;
    t.breite = beam;
    t.bildinforeferenz = QString::fromLatin1(picture);
    return t;
}

// Replaces the whole catalogue and keeps its three globals in step. The capacity is the highest
// index, not the count, so a single type gives a count of 1 and a capacity of 0. scene_layers puts
// the earlier catalogue back after each test.
void set_ship_types(std::vector<ShipTypeRecord> types) {
    g_shiptypes = std::move(types);
    ship_info_cnt = int32_t(g_shiptypes.size());
    g_shiptypes_capacity = ship_info_cnt - 1;
}

// The centre stays at 0,0, so a ship's or an object's position reads directly as its offset from
// the berth.
BerthRecord berth(double max_length, const char* kind, double angle = 0) {
    BerthRecord b;
    b.max_ship_length = max_length;
    b.berth_kind = QString::fromLatin1(kind);
    b.angle = angle;
    return b;
}

// A straight or bent path of points (x, y) into the given array, each segment's direction, angle and length
// as the loader derives them; the angles are given, as the loader's own convention does not matter here.
template <std::size_t N>
void lay_path(std::array<PathPointRecord, N>& points, int32_t first, const std::vector<std::array<double, 3>>& xya,
              double& length) {
    // Sums the segments into the caller's total: points (0,0), (60,0), (60,200) and (160,200) give
    // 60 + 200 + 100 = 360.
    length = 0;
    for (std::size_t i = 0; i < xya.size(); ++i) {
        PathPointRecord& p = points[std::size_t(first) + i];
        p = PathPointRecord{};
        p.x = xya[i][0];
        p.y = xya[i][1];
        p.segment_angle = xya[i][2];
        // The last point starts no segment, so its direction and length stay 0. Two equal points
        // in a row must not be passed, as the division by the segment's length would then be by 0.
        if (i + 1 < xya.size()) {
            const double dx = xya[i + 1][0] - p.x, dy = xya[i + 1][1] - p.y;
            p.segment_length = std::hypot(dx, dy);
            p.dir_x = dx / p.segment_length;
            p.dir_y = dy / p.segment_length;
            length += p.segment_length;
        }
    }
}

// A mover path along x from 0 to `length`, 2 points.
void straight_mover(int32_t index, double length, int16_t loop_mode) {
    // Mover i owns points 2i and 2i + 1, so movers laid side by side never share a point. Speed,
    // pauses and copies are back at their defaults afterwards, so callers set them after this
    // call.
    MoverRecord& m = g_movers[std::size_t(index)];
    m = MoverRecord{};
    m.first_point = index * 2;
    m.point_count = 2;
    lay_path(g_path_points, m.first_point, {{0, 0, 0}, {length, 0, 0}}, m.path_length);
    m.loop_mode = loop_mode;
    // Grows the count and never lowers it, so laying a lower index again keeps the movers above
    // it.
    g_mover_count = std::max(g_mover_count, index + 1);
}

struct point {
    double x, y;
};
// Corners 0 and 2 lie opposite each other, so their midpoint is the centre whatever the outline's
// heading.
point outline_centre(int32_t i) {
    const MoverOutlineRecord& o = g_mover_outlines[std::size_t(i)];
    return {(o.x[0] + o.x[2]) / 2.0, (o.y[0] + o.y[2]) / 2.0};
}

} // namespace

// The ship type catalogue is shared by the whole test program and the tests here replace it, so it
// is saved before each test and put back after it, along with the sheets, berths and options they
// change.
class scene_layers : public drawing_test {
protected:
    void SetUp() override {
        drawing_test::SetUp();
        saved_types_ = g_shiptypes;
        saved_type_count_ = ship_info_cnt;
        saved_type_capacity_ = g_shiptypes_capacity;
    }
    void TearDown() override {
        // Sheets made by a test belong to it and are freed here, before the base fixture's own
        // teardown. A handle of 0 means the test made none.
        for (SpriteSheet* s : {&g_sim2d.mover_sheet, &g_sim2d.container_sheet, &g_sim2d.carrier_sheet,
                               &g_sim2d.asset_sheet, &g_sim2d.lock_sheet, &g_sim2d.bridge_sheet})
            for (vel_bitmap* b : {&s->picture, &s->mask})
                if (*b != 0)
                    test_dib::release(*b);
        g_shiptypes = saved_types_;
        ship_info_cnt = saved_type_count_;
        g_shiptypes_capacity = saved_type_capacity_;
        g_fill_all_berths = 0;
        g_mover_outline_count = 0;
        // Occupants, crane frames and timers are kept in the records from frame to frame, so
        // leftovers would steer the next test's cranes.
        for (BerthRecord& b : g_berths)
            b = BerthRecord{};
        drawing_test::TearDown();
    }
    // Table entry i holds i / 1000, so a value tells which entry it came from.
    static void number_the_table() {
        // Leaves the read position alone; call set_rndstart afterwards to read from entry 1.
        for (std::size_t i = 0; i < g_sim2d.scene_rnd_table.size(); ++i)
            g_sim2d.scene_rnd_table[i] = double(i) / 1000;
    }

    // Masked sprites blend their colour to within a step.
    static bool shows(int x, int y, const rgb& c) {
        // For an expected 200 any channel value from 198 to 202 passes.
        const rgb p = at(x, y);
        return std::abs(p.r - c.r) <= 2 && std::abs(p.g - c.g) <= 2 && std::abs(p.b - c.b) <= 2;
    }

    std::vector<ShipTypeRecord> saved_types_;
    int32_t saved_type_count_ = 0, saved_type_capacity_ = 0;
};

// --- the scene random table ---------------------------------------------------------------------------------

TEST_F(scene_layers, the_scene_table_starts_at_entry_1_and_never_returns_entry_500) {
    number_the_table();
    // The read position goes to 0 and is moved on before each read, so the first value comes from
    // entry 1, and entry 0 turns up only after the wrap.
    set_rndstart();
    EXPECT_DOUBLE_EQ(get_rnd(), 0.001);
    // Stops at the first wrong entry, as every later one would be off as well.
    for (int i = 2; i <= 499; ++i)
        ASSERT_DOUBLE_EQ(get_rnd(), i / 1000.0) << i;
    EXPECT_EQ(get_rnd(), 0) << "after 499 the table wraps to entry 0";
    EXPECT_DOUBLE_EQ(get_rnd(), 0.001);
    set_rndstart();
    EXPECT_DOUBLE_EQ(get_rnd(), 0.001) << "every frame reads the table from its start";

    // The same seed twice must give the same table. The copy is taken in between because the
    // second fill overwrites it.
    reseed_random(7);
    fill_scene_rnd_table();
    const auto first = g_sim2d.scene_rnd_table;
    for (double v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
    reseed_random(7);
    fill_scene_rnd_table();
    EXPECT_EQ(g_sim2d.scene_rnd_table, first) << "the table comes from the shared generator";
}

// --- the berth passes ---------------------------------------------------------------------------------------

TEST_F(scene_layers, berth_kinds_map_exactly_in_both_passes) {
    // One berth text gives two kinds: the ship that may lie there and the gear on the quay. They
    // differ for "Cargo gearless", a cargo ship (3) at a berth with gear 7. Case and blanks count,
    // so "cargo" and "Cargo " are both unknown, -1.
    const struct {
        const char* text;
        int16_t ship, equipment;
    } rows[] = {
        {"Liner", 1, 1},       {"RoRo", 2, 2},           {"Tanker", 4, 4},    {"Gastanker", 5, 5},
        {"Cargo", 3, 3},       {"Container", 2, 2},      {"Cargo gearless", 3, 7}, {"Submarine", 3, 7},
        {"Surface", 3, 7},     {"Hovercraft", 3, 7},     {"cargo", -1, -1},   {"", -1, -1},
        {"Cargo ", -1, -1},
    };
    for (const auto& r : rows) {
        const berth_kinds k = berth_kinds_of(QString::fromLatin1(r.text));
        EXPECT_EQ(k.ship, r.ship) << r.text;
        EXPECT_EQ(k.equipment, r.equipment) << r.text;
    }
}

TEST_F(scene_layers, another_ship_is_the_longest_type_that_fits_the_later_of_equal_never_the_surface_effect_type) {
    set_ship_types({ship_type(80, 12), ship_type(150, 20, "Orlyonok"), ship_type(120, 18), ship_type(120, 19),
                    ship_type(200, 30)});
    // A type exactly as long as the berth fits: 80 takes type 0, while 79 takes none and gives -1.
    // At 120, types 2 and 3 are equally long and the later wins. At 160 the 150 m type 1 would
    // fit, but its picture rules it out, so type 3 stays.
    const struct {
        double max_length;
        int32_t type;
    } rows[] = {{79, -1}, {80, 0}, {119.9, 0}, {120, 3}, {160, 3}, {199, 3}, {200, 4}, {1000, 4}};
    for (const auto& r : rows)
        EXPECT_EQ(longest_fitting_type(r.max_length), r.type) << r.max_length;
}

TEST_F(scene_layers, fill_all_berths_puts_a_ship_at_every_other_berth_that_one_fits_and_marks_the_occupants) {
    set_ship_types({ship_type(100, 20), ship_type(150, 24, "Orlyonok")});
    g_berth_count = 5;
    g_berths[0] = berth(300, "Cargo");          // own berth
    g_berths[1] = berth(300, "Tanker", 0);
    g_berths[2] = berth(50, "Cargo");           // too short for every type
    g_berths[3] = berth(160, "Fishing");        // unknown kind: a ship, no equipment
    g_berths[4] = berth(100, "RoRo", 89.6);
    // Berth 0 is the player's own, so the draws and the chosen ships start at berth 1.
    g_sim2d.own_berth = 0;
    g_sim2d.ship_kind = 6;
    g_fill_all_berths = 1;
    number_the_table();
    set_rndstart();
    const std::vector<berth_ship> ships = choose_berth_ships();
    ASSERT_EQ(ships.size(), 3u);
    // An occupant of 1 is the own ship, 2 another ship and 0 a free berth.
    EXPECT_EQ(g_berths[0].occupant, 1);
    EXPECT_EQ(g_berths[1].occupant, 2);
    EXPECT_EQ(g_berths[2].occupant, 0) << "a berth shorter than every type stays free";
    EXPECT_EQ(g_berths[3].occupant, 2);
    EXPECT_EQ(g_berths[4].occupant, 2);
    for (const berth_ship& s : ships) {
        EXPECT_EQ(s.ship_type, 0) << "never the surface-effect type, though longer";
        // The catalogue is in metres and the scene in units of 0.61 m: 100 m becomes about 163.9
        // units, 20 m about 32.8.
        EXPECT_NEAR(s.length, 100 / 0.61, 1e-9);
        EXPECT_NEAR(s.beam, 20 / 0.61, 1e-9);
    }
    // Berth 1 reads entries 1 (its draw) and 2 (the heading, below 0.5: turned half round); berth 2 entry 3,
    // berth 3 entries 4 and 5, berth 4 entries 6 and 7.
    EXPECT_EQ(ships[0].berth, 1);
    EXPECT_EQ(ships[0].kind, 4);
    // The berth's angle 0, plus 90, plus 180 because entry 2 holds 0.002, which is below 0.5.
    EXPECT_EQ(ships[0].heading, 270);
    // The shortened pi is needed here. It makes the cosine of 90 degrees about 3.3e-7, so x is off
    // zero by some 6e-6; a full pi would miss the tolerance of 1e-9.
    EXPECT_NEAR(ships[0].x, -std::cos(90 / 180.0 * 3.141592) * 1.1 * (20 / 0.61) / 2, 1e-9);
    EXPECT_NEAR(ships[0].y, -1.1 * (20 / 0.61) / 2, 1e-6) << "1.1 half-beams off the quay line";
    // A berth text that names no kind still gets a ship, with the kind -1.
    EXPECT_EQ(ships[1].kind, -1);
    // 89.6 rounds to 90, and entry 7, 0.007, turns the ship half round.
    EXPECT_EQ(ships[2].heading, 90 + 90 + 180) << "the berth's angle to the nearest whole degree";
    // Two entries for each of the berths 1, 3 and 4, and one for berth 2, whose draw is taken even
    // though nothing fits: 7 in all. Skipping that draw would shift the choices at every later
    // berth.
    EXPECT_EQ(g_sim2d.scene_rnd_pos, 7);

    // Without the option only a table value below 0.4 brings a ship, and the own berth draws nothing.
    g_fill_all_berths = 0;
    // Berth 1 reads 0.39, gets a ship, and reads 0.5 for its heading. Berths 2, 3 and 4 then read
    // one entry each, 0.4, 0.9 and 0.6, and stay empty.
    g_sim2d.scene_rnd_table[1] = 0.39;
    g_sim2d.scene_rnd_table[2] = 0.5;
    g_sim2d.scene_rnd_table[3] = 0.4;
    g_sim2d.scene_rnd_table[4] = 0.9;
    g_sim2d.scene_rnd_table[5] = 0.6;
    set_rndstart();
    const std::vector<berth_ship> some = choose_berth_ships();
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].berth, 1);
    EXPECT_EQ(some[0].heading, 90) << "0.5 keeps the berth's heading";
    // These berths were occupied by the first choice; a new choice must clear the old mark.
    EXPECT_EQ(g_berths[3].occupant, 0);
    EXPECT_EQ(g_berths[4].occupant, 0);
}

TEST_F(scene_layers, an_own_berth_of_unknown_kind_keeps_its_kind_and_stays_unoccupied) {
    set_ship_types({ship_type(100, 20)});
    g_berth_count = 1;
    // "Quay" is no known berth text. Even the own ship's kind 2 then brings no equipment.
    g_berths[0] = berth(300, "Quay");
    g_sim2d.ship_kind = 2;
    set_rndstart();
    EXPECT_TRUE(choose_berth_ships().empty());
    EXPECT_EQ(g_berths[0].occupant, 0);
    EXPECT_TRUE(choose_berth_equipment().empty());
    EXPECT_EQ(g_sim2d.scene_rnd_pos, 0) << "the own berth draws nothing from the table";
}

TEST_F(scene_layers, the_own_berth_box_is_between_1_15_and_1_4_ship_lengths) {
    // The factor is the berth's length over the ship's, held between 1.15 and 1.4. For example 140
    // / 110 = 1.27 is kept, 200 / 100 = 2 falls to 1.4, and 140 / 125 = 1.12 rises to 1.15.
    const struct {
        double own, berth, factor;
    } rows[] = {{100, 140, 1.4}, {100, 200, 1.4}, {150, 140, 1.15}, {110, 140, 140 / 110.0},
                {120, 140, 140 / 120.0}, {125, 140, 1.15}, {140, 140, 1.15}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(own_box_length_factor(r.own, r.berth), r.factor) << r.own << " at " << r.berth;
}

TEST_F(scene_layers, equipment_by_berth_kind_and_length) {
    // A position relative to the berth's centre: n points away from the quay line, t runs along
    // it.
    struct object {
        double n, t;
        int16_t kind, state;
    };
    // Longer berths get more gear. For cranes of kind 1, 201 gives four, 200 two and 140 one. A
    // Liner berth changes its gear between 120 and 121, so the limit itself still belongs to the
    // shorter form.
    const struct {
        const char* kind;
        double length;
        std::vector<object> objects;
    } rows[] = {
        {"Container", 201, {{10, -80, 1, 4}, {10, -30, 1, 4}, {10, 30, 1, 4}, {10, 80, 1, 4}}},
        {"RoRo", 200, {{10, -30, 1, 4}, {10, 30, 1, 4}}},
        {"Container", 140, {{10, 0, 1, 4}}},
        {"Liner", 121, {{20, -20, 3, 0}}},
        {"Liner", 120, {{10, 0, 3, 1}}},
        {"Cargo", 200, {{12, -40, 2, 1}, {12, 40, 2, 1}}},
        {"Cargo", 180, {{12, 0, 2, 1}}},
        {"Cargo", 120, {{12, 0, 2, 0}}},
        {"Tanker", 100, {{6, 0, 4, 0}}},
        {"Gastanker", 100, {{6, 0, 4, 0}}},
        {"Submarine", 100, {{6, 0, 7, 0}}},
        {"Fishing", 100, {}},
    };
    // With one berth at index 0, an own berth of 1 matches none, so the gear follows the berth's
    // text and not the own ship.
    g_sim2d.own_berth = 1;
    g_berth_count = 1;
    for (const auto& r : rows) {
        g_berths[0] = berth(r.length, r.kind, 0);
        // The crane frame comes back as the object's state, hence the 4 in the Container and RoRo
        // rows.
        g_berths[0].crane_frame = 4;
        g_berths[0].crane_target = 4;
        g_berths[0].cx = 100;
        g_berths[0].cy = 50;
        const std::vector<berth_object> got = choose_berth_equipment();
        ASSERT_EQ(got.size(), r.objects.size()) << r.kind << " " << r.length;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // a = 90: n runs along +y, t along -x.
            const double c = std::cos(90 / 180.0 * 3.141592), s = std::sin(90 / 180.0 * 3.141592);
            // The first Container object, n = 10 and t = -80, lands at x = 100 + 80 = 180 and y =
            // 50 + 10 = 60.
            EXPECT_NEAR(got[i].x, 100 + c * r.objects[i].n - s * r.objects[i].t, 1e-9) << r.kind << " " << i;
            EXPECT_NEAR(got[i].y, 50 + s * r.objects[i].n + c * r.objects[i].t, 1e-9) << r.kind << " " << i;
            EXPECT_EQ(got[i].angle, 90);
            EXPECT_EQ(got[i].kind, r.objects[i].kind) << r.kind << " " << i;
            EXPECT_EQ(got[i].state, r.objects[i].state) << r.kind << " " << i;
        }
    }
    // The own berth's gear is the own ship's: kind 6 puts two mobile cranes 18 either side.
    g_sim2d.own_berth = 0;
    g_sim2d.ship_kind = 6;
    g_berths[0] = berth(100, "Liner");
    const std::vector<berth_object> own = choose_berth_equipment();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].kind, 2);
    EXPECT_EQ(own[0].state, 1);
}

TEST_F(scene_layers, cranes_wait_2000_ms_after_a_new_target_then_step_a_frame_each_100_ms) {
    set_ship_types({ship_type(100, 20)});
    g_berth_count = 2;
    g_berths[0] = berth(150, "Container"); // own berth
    g_berths[1] = berth(150, "RoRo");
    for (std::size_t i : {0u, 1u}) {
        g_berths[i].crane_frame = 4;
        g_berths[i].crane_target = 4;
    }
    g_sim2d.ship_kind = 2;
    // -1 means that no arrival is being counted down.
    g_sim2d.end_countdown = -1;
    g_fill_all_berths = 1;
    // One drawn frame's choices. The table is rewound so that every frame decides the same, and
    // the ships come first because they mark the occupants that the crane targets depend on.
    const auto frame = [] {
        set_rndstart();
        choose_berth_ships();
        choose_berth_equipment();
    };
    frame();
    EXPECT_EQ(g_berths[0].crane_target, 4) << "the own berth's cranes stay up during the approach";
    EXPECT_EQ(g_berths[0].anim_timer, 0);
    EXPECT_EQ(g_berths[1].crane_target, 0) << "down over another ship";
    // The new target sets the delay; the crane frame itself has not moved yet.
    EXPECT_EQ(g_berths[1].anim_timer, 2000);

    // Frames change at 2010 ms (the tick that finds the timer at 0), then every 110 ms of 10 ms ticks.
    std::vector<int> changes;
    int16_t last = g_berths[1].crane_frame;
    // The frame is chosen anew before every tick, as in a run, so this also shows that repeated
    // choices do not restart the timer.
    for (int ms = 10; ms <= 3000; ms += 10) {
        frame();
        drive_berthanim(10);
        if (g_berths[1].crane_frame != last) {
            changes.push_back(ms);
            last = g_berths[1].crane_frame;
        }
    }
    // 200 ticks bring 2000 ms down to 0 and the next one steps the frame. Each step sets 100 ms,
    // which takes 10 ticks and then one more to act on. Four steps lead from frame 4 to 0.
    EXPECT_EQ(changes, (std::vector<int>{2010, 2120, 2230, 2340}));
    EXPECT_EQ(g_berths[1].crane_frame, 0);
    EXPECT_EQ(g_berths[0].crane_frame, 4);

    // The one-second crash timer is not an arrival: the own berth's cranes stay up.
    g_sim2d.end_timer_ms = 500;
    frame();
    EXPECT_EQ(g_berths[0].crane_target, 4);
    g_sim2d.end_timer_ms = -1;

    g_sim2d.end_countdown = ARRIVAL_END_MS; // arrived: the run's end is counting down
    frame();
    EXPECT_EQ(g_berths[0].crane_target, 0);
    EXPECT_EQ(g_berths[0].anim_timer, 2000);
    frame();
    EXPECT_EQ(g_berths[0].anim_timer, 2000) << "an unchanged target does not restart the delay";
}

// --- movers -------------------------------------------------------------------------------------------------

TEST_F(scene_layers, movers_turn_half_their_sprite_before_each_end_and_wait_or_jump_back_on_a_loop) {
    straight_mover(0, 100, 0);
    g_movers[0].sprite_height = 23;
    // A speed of 10 is 30 units a second, so a tick of 10 ms moves 0.3.
    g_movers[0].speed = 10; // 30 units a second
    g_movers[0].end_pause = 2;
    straight_mover(1, 100, 1);
    g_movers[1].sprite_height = 23;
    g_movers[1].speed = 10;
    g_movers[1].end_pause = 1;
    drive_mpath(10);
    // A mover with direction 0 has not started yet. The first tick puts it at its margin, half the
    // sprite's height of 23, heads it forward and already moves it.
    EXPECT_NEAR(g_movers[0].position, 11.5 + 0.3, 1e-12);
    EXPECT_EQ(g_movers[0].direction, 1);
    EXPECT_NEAR(g_movers[1].position, 0.3, 1e-12) << "a loop has no margin";

    // The loop column also picks the mover: index 0 is the back-and-forth path, index 1 the loop.
    // With 0.3 a tick, 88.3 becomes 88.6, past 88.5, and turns there without being set back, while
    // 99.8 would become 100.1 and jumps to 0.
    const struct {
        int16_t loop;
        double position, direction;
        double position_after, direction_after, pause_after;
    } rows[] = {
        {0, 88.1, 1, 88.4, 1, 0},     // still before the margin
        {0, 88.3, 1, 88.6, -1, 2},    // past 100 - 11.5: turns and waits
        {0, 11.7, -1, 11.4, 1, 2},    // below 11.5
        {1, 99.8, 1, 0, 1, 1},        // the loop jumps to 0
        {1, 0.2, -1, 100, -1, 1},     // and backwards to its end
    };
    for (const auto& r : rows) {
        MoverRecord& m = g_movers[std::size_t(r.loop)];
        m.position = r.position;
        m.direction = r.direction;
        // A pause left by the row before would keep the mover standing for this tick.
        m.pause_timer = 0;
        drive_mpath(10);
        EXPECT_NEAR(m.position, r.position_after, 1e-9) << r.loop << " " << r.position;
        EXPECT_EQ(m.direction, r.direction_after) << r.loop << " " << r.position;
        EXPECT_EQ(m.pause_timer, r.pause_after) << r.loop << " " << r.position;
    }
    // The pause runs down and nothing moves meanwhile.
    MoverRecord& m = g_movers[0];
    // 15 ms last two ticks: the first leaves 5 ms, the second stops at 0 instead of going below it
    // and still does not move the mover. The third tick moves it.
    m.pause_timer = 0.015;
    const double at = m.position;
    drive_mpath(10);
    EXPECT_NEAR(m.pause_timer, 0.005, 1e-12);
    drive_mpath(10);
    EXPECT_EQ(m.pause_timer, 0);
    EXPECT_EQ(m.position, at);
    drive_mpath(10);
    EXPECT_NE(m.position, at);
}

TEST_F(scene_layers, headings_blend_into_the_next_segment_before_a_corner_the_short_way_round) {
    MoverRecord& m = g_movers[0];
    m.first_point = 0;
    m.point_count = 4;
    // Segments of 60 (heading 90), 200 (180) and 100 (350), then the loop's first again.
    lay_path(g_path_points, 0, {{0, 0, 90}, {60, 0, 180}, {60, 200, 350}, {160, 200, 0}}, m.path_length);
    g_path_points[3].segment_angle = 0;
    g_mover_count = 1;
    m.loop_mode = 1;
    // The turn starts 50 units before a corner, or half the segment if that is shorter, and is
    // finished at the corner. At 45 on the first segment half of the 30 units are gone, so 90 and
    // 180 give 135. At 335 the way from 350 to 90 is 100 degrees through 0, and half of it ends at
    // 40.
    const struct {
        double pos;
        double angle;
    } rows[] = {
        {29, 90},                 // 31 before the corner of a 60 segment: no turn yet
        {30, 90},                 // the blend starts 30 before (half the segment)
        {45, 135},                // half way
        {60 + 150, 180},          // 50 before the corner of a 200 segment
        {60 + 175, 265},          // 180 and 350 are 170 apart: half way is 265
        {260 + 75, 40},           // the last segment turns toward the loop's first: 350 and 90 meet at 40
    };
    double x = 0, y = 0, a = 0;
    for (const auto& r : rows) {
        get_mpathpos(r.pos, 0, x, y, a);
        EXPECT_NEAR(a, r.angle, 1e-9) << r.pos;
    }
    // 350 -> 10 goes through 0.
    g_path_points[0].segment_angle = 10;
    // 12.5 of the 50 units is a quarter of the turn: 350 + 20 / 4 = 355.
    get_mpathpos(260 + 62.5, 0, x, y, a);
    EXPECT_NEAR(a, 355, 1e-9);
    get_mpathpos(260 + 75, 0, x, y, a);
    EXPECT_NEAR(a, 0, 1e-9) << "half way between 350 and 10";
    // Just before the end the heading has nearly reached that of the loop's first segment, so the
    // jump back to the start shows no sudden turn.
    get_mpathpos(260 + 100 - 0.001, 0, x, y, a);
    EXPECT_NEAR(a, 10, 0.01);

    get_mpathpos(1e6, 0, x, y, a);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(a, 350) << "beyond the path: its last point and last segment's heading";
    // A position before the path gives its first point.
    get_mpathpos(-5, 0, x, y, a);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    m.loop_mode = 0;
    // On a loop this position would be three quarters through the turn and give 5; without one
    // there is no next segment to turn to.
    get_mpathpos(260 + 100 - 12.5, 0, x, y, a);
    EXPECT_NEAR(a, 350, 1e-9) << "a path that is no loop keeps its last heading";
}

TEST_F(scene_layers, copies_stand_a_third_apart_on_a_loop_and_mirrored_on_a_back_and_forth_path) {
    // The movers here have no sprite of their own, so the default figure from this sheet draws
    // them, 100 wide and 23 high.
    g_sim2d.mover_sheet = make_sheet(100, 23, {{{0, 0, 100, 23}, {255, 255, 255}}});
    straight_mover(0, 300, 1);
    g_movers[0].mover_count = 3;
    g_movers[0].position = 30;
    straight_mover(1, 400, 0);
    g_movers[1].mover_count = 3;
    g_movers[1].position = 10;
    straight_mover(2, 400, 0);
    g_movers[2].layer = 1;
    // Layer 0 draws movers 0 and 1, three copies each, and passes over mover 2.
    show_mpath(0);
    ASSERT_EQ(g_mover_outline_count, 6) << "one outline a layer-0 copy";
    // On the loop the copies are 300 / 3 = 100 apart. On the other path copy 1 stands at 400 - 10
    // = 390, while copies 0 and 2 both stand at 10.
    const double expect_x[6] = {30, 130, 230, 10, 390, 10};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(outline_centre(i).x, expect_x[i], 1) << i;
        EXPECT_NEAR(outline_centre(i).y, 0, 1) << i;
    }
    // Four corners, with the first repeated to close the line.
    const MoverOutlineRecord& o = g_mover_outlines[0];
    EXPECT_EQ(o.point_count, 5);
    EXPECT_EQ(o.x[4], o.x[0]);
    EXPECT_EQ(o.y[4], o.y[0]);
    EXPECT_NEAR(std::abs(o.x[2] - o.x[0]), 23, 1) << "the sprite's height lies along the path";
    EXPECT_NEAR(std::abs(o.y[2] - o.y[0]), 100, 1);

    // At mid-path copy 1 swerves aside by two sprite widths.
    g_movers[1].position = 200;
    show_mpath(0);
    EXPECT_NEAR(outline_centre(4).x, 200, 1);
    EXPECT_NEAR(std::abs(outline_centre(4).y), 200, 1);
    // 150 is half way between a quarter of the path, 100, and its middle, 200, so half of the 200
    // units remain as the swerve.
    g_movers[1].position = 250; // copy 1 at 150: a quarter past L/4, half a swerve
    show_mpath(0);
    EXPECT_NEAR(std::abs(outline_centre(4).y), 100, 1);

    // Only drawing layer 0 starts the outlines afresh; layer 1 leaves its count and contents as
    // they are.
    const int32_t before = g_mover_outline_count;
    show_mpath(1);
    EXPECT_EQ(g_mover_outline_count, before) << "layer 1 adds no outline";
    EXPECT_EQ(g_movers[2].mover_count, 1) << "a count of 0 is written back as 1";
}

TEST_F(scene_layers, outlines_are_drawn_only_with_the_contour_test_ticked) {
    g_sim2d.mover_sheet = make_sheet(100, 23, {});
    straight_mover(0, 300, 1);
    g_movers[0].position = 0;
    // Taken before drawing, as the picture that a fully clear sprite must leave unchanged.
    const std::vector<uint8_t> blank = scene_pixels();
    show_mpath(0);
    // The outline is recorded even when it is not drawn.
    EXPECT_EQ(g_mover_outline_count, 1);
    EXPECT_EQ(scene_pixels(), blank)
        << "a clear sprite and no outline leave the scene black";
    g_contour_test = 1;
    show_mpath(0);
    EXPECT_EQ(g_mover_outline_count, 1);
    bool yellow = false;
    // The mover at the path's start stands at the bitmap's centre, 256, 256, about 23 wide and 100
    // high, so its outline lies within this area.
    for (int x = 240; x < 272 && !yellow; ++x)
        for (int y = 200; y < 312 && !yellow; ++y)
            yellow = at(x, y).r > 0 && at(x, y).b == 0 && at(x, y).g > 0;
    EXPECT_TRUE(yellow);
}

// --- locks --------------------------------------------------------------------------------------------------

TEST_F(scene_layers, a_lock_fills_in_1000_ms_opens_gate_b_in_2000_ms_then_waits_high) {
    g_lock_count = 1;
    LockRecord& lock = g_locks[0];
    lock = LockRecord{};
    lock.lock_state = LOCK_FILLING;
    // The water rises from 0.5 to 1 in 1000 ms, which is 0.125 for each step of 250 ms.
    lock.water_level = 0.5;
    int ms = 0;
    const auto run_until = [&](int16_t state) {
        // The limit of 10000 ms ends the loop if the lock never reaches the state; the time
        // returned then fails the check.
        while (lock.lock_state != state && ms < 10000) {
            drive_locks(250);
            ms += 250;
        }
        return ms;
    };
    EXPECT_EQ(run_until(LOCK_OPENING_B), 1000);
    EXPECT_EQ(lock.water_level, 1);
    // The time is counted on from the filling: 1000 ms and then 2000 ms for the gate.
    EXPECT_EQ(run_until(LOCK_HIGH_OPEN), 3000);
    EXPECT_EQ(lock.gate_b, 1);
    // The open state lasts a single step when no ship is inside.
    EXPECT_EQ(run_until(LOCK_HIGH_WAITING), 3250);
    drive_locks(250);
    EXPECT_EQ(lock.lock_state, LOCK_HIGH_WAITING) << "it waits for a ship";

    // At the main loop's 10 ms ticks the same takes 100 ticks, give or take the last rounding.
    lock.lock_state = LOCK_FILLING;
    lock.water_level = 0.5;
    int ticks = 0;
    while (lock.lock_state == LOCK_FILLING && ticks < 1000) {
        drive_locks(10);
        ++ticks;
    }
    // One tick adds 0.005, which has no exact binary form, so the sum may reach 1 a tick early or
    // late.
    EXPECT_NEAR(ticks, 100, 1);
}

TEST_F(scene_layers, the_lock_cycle_answers_the_ship_at_either_end_or_inside) {
    // Gate A opens at low water, gate B at high. The two sides do not mirror each other: a ship
    // inside at high water makes gate B close from the waiting state, while at low water the lock
    // waits on until a ship at A brings it to the open state, from which a ship inside closes gate
    // A. A gate moves 0.005 in a 10 ms tick, so 0.004 shuts and 0.999 opens within the one tick
    // each row is given.
    const struct {
        int16_t state;
        int16_t at_a, at_b, inside;
        double gate_a, gate_b, water;
        int16_t next;
    } rows[] = {
        {LOCK_LOW_OPEN, 0, 0, 0, 1, 0, 0, LOCK_LOW_OPEN},
        {LOCK_LOW_OPEN, 0, 1, 0, 1, 0, 0, LOCK_CLOSING_A}, // a ship at the far end is raised
        {LOCK_LOW_OPEN, 1, 0, 0, 1, 0, 0, LOCK_LOW_OPEN},
        {LOCK_LOW_OPEN, 0, 0, 1, 1, 0, 0, LOCK_CLOSING_A},
        {LOCK_CLOSING_A, 0, 0, 1, 0.004, 0, 0, LOCK_FILLING},
        {LOCK_HIGH_OPEN, 0, 0, 1, 0, 1, 1, LOCK_HIGH_OPEN}, // waits until the ship has left
        {LOCK_HIGH_OPEN, 0, 1, 0, 0, 1, 1, LOCK_HIGH_WAITING},
        {LOCK_HIGH_WAITING, 1, 0, 0, 0, 1, 1, LOCK_CLOSING_B},
        {LOCK_HIGH_WAITING, 0, 1, 0, 0, 1, 1, LOCK_HIGH_WAITING},
        {LOCK_HIGH_WAITING, 0, 0, 1, 0, 1, 1, LOCK_CLOSING_B},
        {LOCK_EMPTYING, 0, 0, 0, 0, 0, 0, LOCK_OPENING_A}, // already low: one tick
        {LOCK_OPENING_A, 0, 0, 0, 0.999, 0, 0, LOCK_LOW_WAITING},
        {LOCK_LOW_WAITING, 0, 0, 1, 1, 0, 0, LOCK_LOW_WAITING},
        {LOCK_LOW_WAITING, 1, 0, 0, 1, 0, 0, LOCK_LOW_OPEN},
    };
    g_lock_count = 1;
    for (const auto& r : rows) {
        LockRecord& lock = g_locks[0];
        // Each row starts from a cleared record, so nothing carries over from the row before.
        lock = LockRecord{};
        lock.lock_state = r.state;
        lock.ship_at_a = r.at_a;
        lock.ship_at_b = r.at_b;
        lock.ship_inside = r.inside;
        lock.gate_a = r.gate_a;
        lock.gate_b = r.gate_b;
        lock.water_level = r.water;
        drive_locks(10);
        EXPECT_EQ(lock.lock_state, r.next) << "state " << r.state << " a " << r.at_a << " b " << r.at_b << " in "
                                           << r.inside;
    }
}

TEST_F(scene_layers, traffic_lights_show_shut_moving_and_open_tiles) {
    const struct {
        // The ends are compared exactly: a gate at 1e-9 already counts as moving. The steady
        // lights therefore rely on the gates stopping at exactly 0 and 1.
        double gate;
        int16_t tile;
    } rows[] = {{0, LIGHT_SHUT}, {1e-9, LIGHT_MOVING}, {0.5, LIGHT_MOVING}, {0.999999, LIGHT_MOVING}, {1, LIGHT_OPEN}};
    for (const auto& r : rows)
        EXPECT_EQ(light_of_gate(r.gate), r.tile) << r.gate;

    // The tile of each state comes from its 20 x 12 area at y 118.
    g_sim2d.lock_sheet = make_sheet(64, 256, {{{0, 118, 20, 12}, {200, 0, 0}},
                                             {{20, 118, 20, 12}, {0, 0, 200}},
                                             {{40, 118, 20, 12}, {0, 200, 0}}});
    const rgb colours[3] = {{200, 0, 0}, {0, 0, 200}, {0, 200, 0}};
    for (int16_t state = 0; state < 3; ++state) {
        // The lights stand 60 apart, so the 20-wide tiles do not touch, and x = -100 falls on
        // pixel 156.
        show_ampel(-100 + 60 * state, 0, 90, state); // lock axis at 90: the tile stands unturned
        EXPECT_TRUE(shows(156 + 60 * state, 256, colours[state])) << state << " " << at(156 + 60 * state, 256);
        // 8 to the side and 4 down is inside a tile 20 wide and 12 high, but outside one turned by
        // a quarter, so this checks the turn as well.
        EXPECT_TRUE(shows(156 + 60 * state + 8, 256 + 4, colours[state])) << state;
    }
}

// --- bridges ------------------------------------------------------------------------------------------------

TEST_F(scene_layers, bridges_are_built_from_pieces_by_their_length) {
    // A bridge along x with its middle at 0,0, which is pixel 256, 256 of the bitmap.
    const auto bridge_of = [](double length) {
        BridgeRecord b;
        b.x1 = -length / 2;
        b.x2 = length / 2;
        b.length = length;
        return b;
    };
    // At 395 the single full piece is used at its own size of 400 x 98, not shrunk to the length.
    const std::vector<bridge_piece> b395 = bridge_pieces(bridge_of(395));
    ASSERT_EQ(b395.size(), 1u);
    EXPECT_EQ((std::array<int32_t, 5>{b395[0].x, b395[0].y, b395[0].width, b395[0].height, b395[0].source_y}),
              (std::array<int32_t, 5>{256, 256, 400, 98, 0}));

    const std::vector<bridge_piece> b300 = bridge_pieces(bridge_of(300));
    ASSERT_EQ(b300.size(), 1u);
    // The height shrinks with the width: 300 x 98 / 400 = 73.5, drawn as 74.
    EXPECT_EQ((std::array<int32_t, 3>{b300[0].width, b300[0].height, b300[0].source_y}),
              (std::array<int32_t, 3>{300, 74, 92}));

    // 20 x 98 / 400 would be just 4.9.
    EXPECT_EQ(bridge_pieces(bridge_of(20))[0].height, 10) << "a short span's band is at least 10 high";

    // The middle piece covers 400 of the 1000, which leaves 300 on each side for one pair of
    // pieces, each drawn 1 wider.
    const std::vector<bridge_piece> b1000 = bridge_pieces(bridge_of(1000));
    ASSERT_EQ(b1000.size(), 3u);
    EXPECT_EQ(b1000[0].width, 400);
    EXPECT_EQ(b1000[0].source_y, 0);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(b1000[i].width, 301) << i;
        EXPECT_EQ(b1000[i].height, 98) << i;
        EXPECT_EQ(b1000[i].source_y, 80) << i;
        EXPECT_EQ(b1000[i].y, 256) << i;
    }
    // 256 + 349.5 = 605.5 goes to 606, and on the other side 256 - 349.5 = -93.5 goes to -94.
    EXPECT_EQ(b1000[1].x, 606) << "349.5 along the bridge, to the even pixel";
    EXPECT_EQ(b1000[2].x, -94);

    // A long bridge has full pieces outwards and its last, narrower pair at the ends.
    const std::vector<bridge_piece> b1800 = bridge_pieces(bridge_of(1800));
    ASSERT_EQ(b1800.size(), 5u);
    EXPECT_EQ(b1800[1].width, 400);
    EXPECT_EQ(b1800[1].source_y, 0);
    EXPECT_EQ(b1800[1].x, 656);
    EXPECT_EQ(b1800[3].width, 303);
    EXPECT_EQ(b1800[3].x, 1006) << "750.5 along, to the even pixel";
    g_sim2d.zoom_scale = 4;
    // At zoom 4 the inner pair's distance of 400 units is 100 pixels.
    EXPECT_EQ(bridge_pieces(bridge_of(1800))[1].x, 256 + 100);
}

// --- rails --------------------------------------------------------------------------------------------------

namespace {

// One line as rail_strokes hands it over: x and y in turn, so n points fill 2n values.
struct stroke {
    std::vector<int32_t> points;
    RailStyle style;
};
std::vector<stroke> strokes() {
    // Collects the strokes in drawing order, which the tests use to tell the parts of a track
    // apart.
    std::vector<stroke> out;
    rail_strokes([&](const int32_t* p, int32_t n, const RailStyle& s) { out.push_back({{p, p + 2 * n}, s}); });
    return out;
}
bool same(const RailStyle& a, const RailStyle& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.pen == b.pen;
}

// Track points along x (normal (0, -1), so the second rail lies 4 units toward -y), tracks given by their
// point counts.
void lay_tracks(const std::vector<std::vector<double>>& tracks) {
    // Counts points across all tracks, as they lie one after another in one array.
    int32_t i = 0;
    for (const std::vector<double>& xs : tracks)
        for (std::size_t k = 0; k < xs.size(); ++k, ++i) {
            RailPointRecord& r = g_rail_points[std::size_t(i)];
            r = RailPointRecord{};
            r.track_start = k == 0 ? 1 : 0;
            r.track_points = k == 0 ? int16_t(xs.size()) : 0;
            r.x = xs[k];
            r.y = 0;
            r.normal_x = 0;
            r.normal_y = -1;
        }
    // Also fills the gap between two tracks, such as 90 from x = 10 to x = 100. That gap is no
    // rail: the drawing has to stop at each track's own point count.
    for (int32_t k = 0; k + 1 < i; ++k)
        g_rail_points[std::size_t(k)].segment_length = g_rail_points[std::size_t(k + 1)].x - g_rail_points[std::size_t(k)].x;
    g_rail_point_count = i;
}

} // namespace

TEST_F(scene_layers, rails_show_more_detail_the_closer_the_zoom) {
    lay_tracks({{0, 10}, {100}, {200, 220}});
    // A sleeper stands every 3 units from a segment's start: 4 on the 10 units (0, 3, 6, 9) and 7
    // on the 20 (0 to 18), while the one-point track has none. Second rails come only at zoom 1,
    // one for each of the two longer tracks.
    const struct {
        double zoom;
        RailStyle line;
        int lines, second_rails, sleepers;
    } rows[] = {
        {8, {30, 0, 0, 1}, 3, 0, 0},
        {4, {40, 20, 0, 2}, 3, 0, 0},
        {3, {40, 20, 0, 2}, 3, 0, 0},
        {2, {40, 20, 0, 2}, 3, 0, 4 + 7},
        {1, {50, 40, 0, 1}, 3, 2, 4 + 7},
        {16, {30, 0, 0, 1}, 3, 0, 0},
    };
    for (const auto& r : rows) {
        g_sim2d.zoom_scale = r.zoom;
        const std::vector<stroke> got = strokes();
        int lines = 0, second = 0, sleepers = 0;
        for (const stroke& s : got) {
            // The line's own style is tested first because at zooms 8 and 16 it equals the second
            // rail's. A second rail drawn there would show up as a line too many.
            if (same(s.style, r.line))
                ++lines;
            else if (same(s.style, {30, 0, 0, 1}))
                ++second;
            else if (same(s.style, {0, 0, 0, 1}))
                ++sleepers;
        }
        EXPECT_EQ(lines, r.lines) << r.zoom;
        EXPECT_EQ(second, r.second_rails) << r.zoom;
        EXPECT_EQ(sleepers, r.sleepers) << r.zoom;
    }
    // The one-point track is a single-point line.
    g_sim2d.zoom_scale = 1;
    const std::vector<stroke> close = strokes();
    // The three track lines come first, then at zoom 1 the two second rails, and the sleepers from
    // stroke 5 on.
    EXPECT_EQ(close[1].points, (std::vector<int32_t>{100, 0}));
    // The second rail 4 units beside the track; sleepers at 0, 3, 6 and 9 from 1 behind to 5 beyond.
    EXPECT_EQ(close[3].points, (std::vector<int32_t>{0, -4, 10, -4}));
    const std::vector<int32_t> sleeper_x = {close[5].points[0], close[6].points[0], close[7].points[0], close[8].points[0]};
    EXPECT_EQ(sleeper_x, (std::vector<int32_t>{0, 3, 6, 9}));
    // The second rail lies at -4, so the sleeper reaches from 1, behind the track, to -5, beyond
    // that rail.
    EXPECT_EQ(close[5].points, (std::vector<int32_t>{0, -5, 0, 1}));
    g_sim2d.zoom_scale = 2;
    const std::vector<stroke> mid = strokes();
    // With no second rails at this zoom, the sleepers begin at stroke 3. 3 / 2 = 1.5 goes to the
    // even 2.
    EXPECT_EQ(mid[3].points, (std::vector<int32_t>{0, -2, 0, 2})) << "3 units each side, halved";
    EXPECT_EQ(mid[4].points[0], 2) << "3 units on: 1.5 pixels, to the even 2";
}

TEST_F(scene_layers, a_rail_segment_with_both_ends_outside_the_bitmap_gets_no_sleepers) {
    // Both ends lie far outside, though the middle of the segment passes through the bitmap's
    // centre.
    lay_tracks({{-1000, 1000}});
    g_sim2d.zoom_scale = 1;
    int sleepers = 0;
    for (const stroke& s : strokes())
        sleepers += same(s.style, {0, 0, 0, 1}) ? 1 : 0;
    EXPECT_EQ(sleepers, 0) << "even though it crosses the bitmap";
    lay_tracks({{-1000, 0}});
    sleepers = 0;
    for (const stroke& s : strokes())
        sleepers += same(s.style, {0, 0, 0, 1}) ? 1 : 0;
    // From the bitmap's left edge to its centre are about 256 units, and a sleeper every 3 gives
    // some 85.
    EXPECT_GT(sleepers, 80) << "one end inside: the part across the bitmap has sleepers";
}

// --- container yards and assets -----------------------------------------------------------------------------

TEST_F(scene_layers, a_yard_has_a_stack_every_139_units_up_to_its_end) {
    // Clear sheets will do, as the stacks are counted by the table values they use, not by their
    // pixels.
    g_sim2d.container_sheet = make_sheet(272, 192, {});
    g_sim2d.carrier_sheet = make_sheet(38, 48, {});
    const struct {
        double length;
        int stacks;
    } rows[] = {{278, 3}, {277, 2}, {139, 2}, {138, 1}};
    // The first stack stands at 0 and one exactly at the end still counts: 278 holds stacks at 0,
    // 139 and 278, but 277 just the first two.
    for (const auto& r : rows) {
        g_container_mover_count = 1;
        ContainerMoverRecord& yard = g_container_movers[0];
        yard = ContainerMoverRecord{};
        yard.point_count = 2;
        lay_path(g_container_path_points, 0, {{0, 0, 0}, {r.length, 0, 0}}, yard.path_length);
        // Puts the read position back to 0, so that afterwards it equals the number of values
        // read.
        set_rndstart();
        show_container();
        EXPECT_EQ(g_sim2d.scene_rnd_pos, r.stacks) << "one table value a stack, for " << r.length;
    }
}

TEST_F(scene_layers, carriers_stand_drive_and_turn_at_the_ends_on_random_trips) {
    g_container_mover_count = 1;
    ContainerMoverRecord& yard = g_container_movers[0];
    yard.point_count = 2;
    lay_path(g_container_path_points, 0, {{0, 0, 0}, {100, 0, 0}}, yard.path_length);
    // The trip is over: a standstill of r x 10 + 1 s, a trip of r x 20 + 2 s, a direction from a third r.
    yard.position = 50;
    // Drawn in this order: 0.5 x 10 + 1 = 6 s standing, 0.25 x 20 + 2 = 7 s of travel, and 0.75
    // for the direction -1. The tick that draws a trip does not move the carrier.
    script_random({0.5f, 0.25f, 0.75f});
    drive_container(10);
    EXPECT_EQ(yard.pause_timer, 6);
    EXPECT_EQ(yard.travel_timer, 7);
    EXPECT_EQ(yard.direction, -1);
    EXPECT_EQ(yard.position, 50);
    // Standing.
    drive_container(1000);
    EXPECT_EQ(yard.pause_timer, 5);
    EXPECT_EQ(yard.position, 50);
    // Driving at 7 units a second toward the far end, where it waits r x 3 + 1 s and turns.
    yard.pause_timer = 0;
    yard.direction = 1;
    yard.position = 99;
    // 99 + 7 would pass the end, so the carrier stops at 100, turns and waits 0.5 x 3 + 1 = 2.5 s.
    script_random({0.5f});
    drive_container(1000);
    EXPECT_EQ(yard.position, 100);
    EXPECT_EQ(yard.direction, -1);
    EXPECT_EQ(yard.pause_timer, 2.5);
    EXPECT_EQ(yard.travel_timer, 6);
    yard.pause_timer = 0;
    drive_container(1000);
    EXPECT_NEAR(yard.position, 93, 1e-9) << "it drives back while travel time is left";
    yard.position = 3;
    // The near end does the same: 3 - 7 stops at 0, and a draw of 0 gives the shortest wait, 1 s.
    script_random({0});
    drive_container(1000);
    EXPECT_EQ(yard.position, 0);
    EXPECT_EQ(yard.direction, 1);
    EXPECT_EQ(yard.pause_timer, 1);
}

TEST_F(scene_layers, assets_turn_by_their_angle_and_a_bad_sprite_index_skips_only_the_asset_layer) {
    // Fills the table of the sprites' areas on the asset sheet, which an asset's sprite index
    // points into.
    set_assets1();
    EXPECT_EQ(g_asset_sprites[10].name, QStringLiteral("geb11"));
    EXPECT_EQ((std::array<int32_t, 4>{g_asset_sprites[10].x, g_asset_sprites[10].y, g_asset_sprites[10].width,
                                      g_asset_sprites[10].height}),
              (std::array<int32_t, 4>{654, 282, 190, 240}));
    // Just this sprite's area is coloured, so green in the scene proves that the right area was
    // copied.
    g_sim2d.asset_sheet = make_sheet(1280, 800, {{{654, 282, 190, 240}, {0, 200, 0}}});
    g_sim2d.bridge_sheet = make_sheet(400, 178, {{{0, 0, 400, 98}, {200, 0, 200}}});
    g_asset_count = 2;
    g_assets[0] = AssetRecord{-100, -100, 90, 10};
    // Index 2000 lies outside the sprite table. The frame must note the failed step, keep what
    // that layer has drawn so far and go on with the next.
    g_assets[1] = AssetRecord{100, 100, 0, 2000};
    g_bridge_count = 1;
    g_bridges[0] = BridgeRecord{};
    g_bridges[0].x1 = 50;
    g_bridges[0].x2 = 450;
    g_bridges[0].cx = 250;
    g_bridges[0].cy = 200;
    g_bridges[0].length = 400;
    g_sim2d.scene_ready = 1;
    g_sim2d.sim_code = 2;
    redraw_scene();
    EXPECT_EQ(last_frame_failures().count, 1);
    EXPECT_EQ(last_frame_failures().first_step, QStringLiteral("assets"));
    EXPECT_TRUE(shows(156, 156, {0, 200, 0})) << "the asset before the bad one is drawn";
    // Turned by 90 degrees the sprite reaches 240 / 2 = 120 to the side but only 190 / 2 = 95
    // down, so 110 is inside it one way and outside the other.
    EXPECT_TRUE(shows(156 + 110, 156, {0, 200, 0})) << "turned a quarter: its 240 rows lie across";
    EXPECT_TRUE(black(156, 156 + 110));
    // The bridge's centre 250, 200 lies at 256 + 250 = 506 and 256 + 200 = 456.
    EXPECT_TRUE(shows(506, 456, {200, 0, 200})) << "the bridges after the assets are still drawn";
}

// --- the frame ----------------------------------------------------------------------------------------------

TEST_F(scene_layers, nothing_is_drawn_before_the_first_tick_and_a_scene_without_berths_draws_no_box) {
    g_sim2d.bridge_sheet = make_sheet(400, 178, {{{0, 0, 400, 98}, {200, 0, 200}}});
    g_bridge_count = 1;
    g_bridges[0] = BridgeRecord{};
    g_bridges[0].length = 400;
    g_bridges[0].x2 = 400;
    // scene_ready is not set yet, so the first redraw must leave these pixels as they are.
    const std::vector<uint8_t> empty = scene_pixels();
    redraw_scene();
    EXPECT_EQ(scene_pixels(), empty);
    g_sim2d.scene_ready = 1;
    // An own berth of 0 looks like a valid index, but with no berths loaded there is no record
    // behind it to use.
    g_sim2d.own_berth = 0;
    redraw_scene();
    EXPECT_FALSE(last_frame_failures().any()) << "no berths: no target box, no ships, no equipment";
    // The bridge shows that the second redraw really drew, so the berth steps were passed over and
    // did not end the frame.
    EXPECT_TRUE(shows(256, 256, {200, 0, 200}));
    EXPECT_EQ(g_sim2d.berth_view_x, 0);
}

// --- a shipped scene with its own sheets --------------------------------------------------------------------

class shipped_frame : public scene_layers {
protected:
    void SetUp() override {
        // The base goes first: it saves the ship type catalogue that load_ship_types replaces
        // below. The shipped data has to be chosen before the sheets and types are loaded.
        scene_layers::SetUp();
        use_shipped_data();
        ASSERT_NE(g_sim2d.scene_pattern_dib, 0);
        load_scene_sheets();
        load_ship_types(0);
    }
    void TearDown() override {
        // Comes before the base's teardown, whose loop frees whatever sheet handles are still set
        // in the way meant for the tests' own sheets.
        release_scene_sheets();
        free_dib(g_sim2d.scene_pattern_dib);
        scene_layers::TearDown();
    }
    // One frame on plain water, and a hash of it.
    static QByteArray frame() {
        // A new bitmap for each frame, so that nothing of the last frame shows through and two
        // hashes differ only by what redraw_scene drew.
        test_dib::release(g_sim2d.scene_dib);
        g_sim2d.scene_dib = test_dib::make(SCENE_DIB_SIZE, SCENE_DIB_SIZE, 128, 92, 46);
        redraw_scene();
        const std::vector<uint8_t> pixels = scene_pixels();
        return QCryptographicHash::hash(QByteArrayView(pixels.data(), qsizetype(pixels.size())),
                                        QCryptographicHash::Sha256);
    }
};

TEST_F(shipped_frame, every_layer_of_a_shipped_harbour_draws_and_the_same_frame_twice_is_the_same_picture) {
    load_harbour_scene(QStringLiteral("harbors\\shapes\\town3.ply"));
    ASSERT_TRUE(last_scene_read().text().isEmpty()) << last_scene_read().text().toStdString();
    EXPECT_GT(g_lock_count, 0);
    EXPECT_GT(g_bridge_count, 0);
    EXPECT_GT(g_rail_point_count, 0);
    EXPECT_GT(g_mover_count, 0);
    EXPECT_GT(g_container_mover_count, 0);
    EXPECT_GT(g_asset_count, 0);
    for (const SpriteSheet* s : {&g_sim2d.mover_sheet, &g_sim2d.lock_sheet, &g_sim2d.bridge_sheet,
                                 &g_sim2d.container_sheet, &g_sim2d.carrier_sheet, &g_sim2d.asset_sheet})
        EXPECT_TRUE(s->loaded());
    // A fixed seed, so that the same berths are filled in every run of the test.
    reseed_random(11);
    fill_scene_rnd_table();
    g_fill_all_berths = 1;
    g_sim2d.scene_ready = 1;
    g_sim2d.ship_length_m = 180;
    g_sim2d.ship_beam_m = 28;
    g_sim2d.ship_kind = 2;
    // Moves the view to the first lock, so that the lock's filling falls inside the picture
    // compared at the end.
    do_norm(g_locks[0].cx, g_locks[0].cy);
    for (double zoom : {1.0, 4.0}) {
        g_sim2d.zoom_scale = zoom;
        const QByteArray first = frame();
        EXPECT_FALSE(last_frame_failures().any()) << zoom << ": " << last_frame_failures().first_step.toStdString();
        EXPECT_EQ(frame(), first) << "the rewound table decides the same in every frame, zoom " << zoom;
    }
    // The animations change the picture; at the same time of a run it is the same again.
    const QByteArray still = frame();
    // 100 ticks of 10 ms, one second of a run.
    for (int t = 0; t < 100; ++t) {
        drive_mpath(10);
        drive_locks(10);
        drive_berthanim(10);
    }
    EXPECT_NE(frame(), still) << "the lock fills and the movers move";
}

TEST_F(shipped_frame, every_shipped_scene_draws_a_frame_without_a_skipped_step) {
    reseed_random(3);
    fill_scene_rnd_table();
    g_fill_all_berths = 1;
    g_sim2d.scene_ready = 1;
    g_sim2d.ship_length_m = 120;
    g_sim2d.ship_beam_m = 20;
    g_sim2d.ship_kind = 3;
    g_sim2d.zoom_scale = 8;
    const QStringList scenes = QDir(QStringLiteral(TWK_SOURCE_DIR "/data/harbors/shapes")).entryList({"*.ply"});
    // Stops if the folder is not found or nearly empty; the loop below would otherwise pass
    // without having drawn a scene.
    ASSERT_GT(scenes.size(), 100);
    int with_every_layer = 0;
    for (const QString& name : scenes) {
        // Done while the movers of the scene before still hold their sprite handles, as the next
        // load overwrites those records.
        release_scene_sprites();
        load_harbour_scene(QStringLiteral("harbors\\shapes\\") + name);
        if (g_road_count > 0)
            do_norm(g_roads[0].cx, g_roads[0].cy);
        // A scene without berths runs under another code, since it has no berth to head for.
        g_sim2d.sim_code = g_berth_count > 0 ? 0 : 2;
        frame();
        EXPECT_FALSE(last_frame_failures().any())
            << name.toStdString() << ": " << last_frame_failures().first_step.toStdString() << " "
            << last_frame_failures().first_reason.toStdString();
        // An index outside the table makes at() throw and so fails the test; a width of 0 would
        // mean an entry that holds no sprite.
        for (int32_t i = 0; i < g_asset_count; ++i)
            EXPECT_GT(g_asset_sprites.at(std::size_t(g_assets[std::size_t(i)].sprite_index)).width, 0)
                << name.toStdString() << " asset " << i;
        // Adds 1 for a harbour that has all six kinds of layer, else 0, so the check below shows
        // that the scenes drawn really cover them together.
        with_every_layer += g_lock_count > 0 && g_bridge_count > 0 && g_rail_point_count > 0 && g_mover_count > 0 &&
                            g_container_mover_count > 0 && g_asset_count > 0;
    }
    EXPECT_GT(with_every_layer, 5) << "harbours with every kind of layer";
}
