// Scripted runs of the own ship in a shipped harbour scene (Southampton) with the catalogue's ships, the
// outlines of ships.ply and the other ships at their berths: into the berth, against the quay hard and soft,
// into another ship; and the pictures every ship kind and the marker need are in the data set.
#include "ship_fixture.h"

#include "screenkit/dib_loading.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "simulators/scene_file.h"
#include "simulators/scene_placement.h"

#include <cmath>

namespace {

constexpr int32_t RO_PAX_FERRY = 53; // Ro-Pax Ferry 1500: 180 x 28 m, 23 kn, bow and stern thrusters

double radians(double degrees) { return degrees / 180 * SIM_HALF_TURN; }

class harbour_run : public ship_test {
protected:
    void SetUp() override {
        ship_test::SetUp();
        set_settings_file(data(QStringLiteral("settings.ini")));
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        load_ship_types(0);
        load_ship_outlines();
        ASSERT_EQ(g_ship_outline_count, 7);
        ASSERT_EQ(g_shiptypes.at(RO_PAX_FERRY).schiffsname, QStringLiteral("Ro-Pax Ferry 1500"));
        // An entering run: Southampton's scene centred on its first road, the ferry's berth chosen by the search.
        load_harbour_scene(QStringLiteral("harbors\\shapes\\town7.ply"));
        ASSERT_TRUE(last_scene_read().text().isEmpty());
        do_norm(g_roads[0].cx, g_roads[0].cy);
        ShipRecord ferry;
        ferry.valid = SHIP_IN_SERVICE;
        ferry.s_info_idx = RO_PAX_FERRY;
        g_ships.push_back(ferry);
        g_sim2d.sim_ship = 0;
        g_sim2d.ship_kind = get_2dsimshipart(0);
        get_shipshape();
        int32_t longest = 0;
        berth_ = search_berth(longest);
        ASSERT_NE(berth_, NO_SCENE_BERTH);
        lay_other_ships();
        set_target_box();
        g_sim2d.main_loop_on = true;
    }

    // At every other berth the longest ship of the catalogue that fits it, 1.1 half-beams off the quay, as the
    // frame lays them.
    void lay_other_ships() {
        int16_t drawn = 0;
        for (int32_t i = 0; i < g_berth_count; ++i) {
            const BerthRecord& b = g_berths[std::size_t(i)];
            int32_t best = -1;
            for (int32_t j = 0; j < ship_info_cnt; ++j)
                if (i != berth_ && g_shiptypes[std::size_t(j)].laenge <= b.max_ship_length &&
                    (best < 0 || g_shiptypes[std::size_t(j)].laenge >= g_shiptypes[std::size_t(best)].laenge))
                    best = j;
            if (best < 0)
                continue;
            const double a = radians(std::nearbyint(b.angle) + 90);
            const double beam = g_shiptypes[std::size_t(best)].breite / SCENE_UNIT_M;
            setze_fremdship(beam, g_shiptypes[std::size_t(best)].laenge / SCENE_UNIT_M, b.cx - std::cos(a) * 1.1 * beam / 2,
                            b.cy - std::sin(a) * 1.1 * beam / 2, std::nearbyint(b.angle) + 90, berth_ship_kind(b.berth_kind),
                            drawn++);
        }
    }

    // The target box beside the own berth, as the frame draws it.
    void set_target_box() {
        const BerthRecord& b = berth();
        const double half = g_sim2d.ship_beam_m / 2 * 1.4 / SCENE_UNIT_M, a = b.angle + 90;
        const double l = g_sim2d.ship_length_m, factor = l * 1.4 <= b.max_ship_length ? 1.4
                                                         : l > b.max_ship_length     ? 1.15
                                                                                     : std::max(1.15, b.max_ship_length / l);
        setze_anlege(b.cx - half * std::cos(radians(a)), b.cy - half * std::sin(radians(a)), a, 1.4, factor);
    }

    const BerthRecord& berth() const { return g_berths[std::size_t(berth_)]; }
    double beam() const { return g_sim2d.ship_beam_m / SCENE_UNIT_M; }
    double length() const { return g_sim2d.ship_length_m / SCENE_UNIT_M; }
    // Unit vector from the water onto the own berth's quay.
    std::array<double, 2> landward() const {
        return {std::cos(radians(berth().angle + 90)), std::sin(radians(berth().angle + 90))};
    }
    // How far the own ship's centre lies off the quay line, scene units.
    double off_quay() const {
        const OwnShipPose p = own_ship_pose();
        return -((p.x - berth().cx) * landward()[0] + (p.y - berth().cy) * landward()[1]);
    }

    // The ferry `off` scene units off its berth's quay, abreast of the berth, heading `heading`, at `speed`.
    void start(double off, double heading, double speed) {
        const double x = berth().cx - landward()[0] * off, y = berth().cy - landward()[1] * off;
        init_ship_dynamics(g_own_ship_state, RO_PAX_FERRY, x / SCENE_UNITS_PER_POSITION, y / SCENE_UNITS_PER_POSITION, speed,
                           heading);
    }
    // The heading along the quay (the quay to port) and the one straight at it.
    double along_quay() const { return std::nearbyint(90 - berth().angle); }
    double at_quay() const {
        return std::atan2(-landward()[0], -landward()[1]) * 180 / SIM_HALF_TURN;
    }

    int32_t berth_ = NO_SCENE_BERTH;
};

} // namespace

TEST_F(harbour_run, the_ferry_drifts_sideways_into_its_berth_on_both_thrusters_and_stops_inside_the_box) {
    EXPECT_EQ(berth().berth_kind, QStringLiteral("Liner"));
    EXPECT_EQ(berth().max_ship_length, 220);
    start(3 * beam(), along_quay(), 0);
    // The pilot's calls: both thrusters hard to port until 0.8 beams off, then off until the ship lies
    // still.
    int ticks = 0;
    bool thrusting = true;
    for (; ticks < 3000 && g_sim2d_result == 0; ++ticks) {
        if (thrusting && off_quay() < 0.8 * beam())
            thrusting = false;
        g_own_ship_state.bow_order = g_own_ship_state.stern_order = thrusting ? -100 : 0;
        step_own_ship(10);
        gen_ship2dpoly();
        if (!thrusting && std::fabs(g_own_ship_state.drift) < 0.002 && g_sim2d.berth_state == 1)
            break;
    }
    EXPECT_LT(ticks, 3000);
    EXPECT_EQ(g_sim2d_result, 0);
    EXPECT_EQ(g_sim2d.marker_ms, 0) << "nothing touched on the way";
    EXPECT_EQ(g_sim2d.berth_state, 1);
    EXPECT_LT(std::fabs(g_own_ship_state.speed), 0.3) << "slow enough to be taken as arrived";
    EXPECT_GT(off_quay(), 0.5 * beam()) << "clear of the quay";
    EXPECT_LT(off_quay(), 0.9 * beam());
    EXPECT_NEAR(g_own_ship_state.heading, along_quay(), 0.01) << "the two thrusters did not turn her";
}

TEST_F(harbour_run, the_ferry_run_at_the_quay_at_a_quarter_of_top_speed_ends_the_run_with_a_collision) {
    const double quarter = 0.25 * g_shiptypes[RO_PAX_FERRY].max_geschw;
    start(length() / 2 + 2 * beam(), at_quay(), quarter);
    const int ticks = run_ticks(3000);
    EXPECT_LT(ticks, 3000);
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_NEAR(g_sim2d_damage, 0.25, 1e-6);
    EXPECT_EQ(g_sim2d.end_timer_ms, 1000);
    EXPECT_EQ(g_sim2d.marker_ms, 1000);
    // The marker sits where the bow met the quay line.
    const double marker_off = -((g_sim2d.marker_x - berth().cx) * landward()[0] + (g_sim2d.marker_y - berth().cy) * landward()[1]);
    EXPECT_NEAR(marker_off, 0, 3);
}

TEST_F(harbour_run, the_ferry_touching_the_quay_at_a_tenth_bounces_and_the_run_goes_on) {
    const double tenth = 0.1 * g_shiptypes[RO_PAX_FERRY].max_geschw;
    start(length() / 2 + 2 * beam(), at_quay(), tenth);
    const int ticks = run_until_contact(3000);
    EXPECT_LT(ticks, 3000);
    EXPECT_EQ(g_sim2d_result, 0);
    EXPECT_NEAR(g_sim2d_damage, 0.1, 1e-6);
    EXPECT_EQ(g_own_ship_state.speed, 0);
    // Half a minute more with the engine still ahead: she keeps bouncing off, never into the quay; then astern.
    double closest = 1e9;
    for (int k = 0; k < 3000; ++k) {
        run_ticks(1);
        closest = std::min(closest, off_quay() - length() / 2);
    }
    EXPECT_EQ(g_sim2d_result, 0);
    EXPECT_GT(closest, -3);
    g_own_ship_state.engine_order = -g_own_ship_state.engine_scale * tenth;
    run_ticks(1000);
    EXPECT_EQ(g_sim2d_result, 0);
    EXPECT_GT(off_quay() - length() / 2, 10) << "backed off";
}

TEST_F(harbour_run, the_ferry_running_along_the_quay_into_the_next_ship_ends_the_run_even_slowly) {
    // Beside the quay at the distance of the ships lying there, heading along it, at a twentieth of top speed.
    start(0.55 * beam() + 2, along_quay(), 0.05 * g_shiptypes[RO_PAX_FERRY].max_geschw);
    const int ticks = run_ticks(20000);
    EXPECT_LT(ticks, 20000);
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_NEAR(g_sim2d_damage, 0.05, 1e-3);
    EXPECT_EQ(g_sim2d.end_timer_ms, 1000);
}

TEST_F(harbour_run, every_ship_kind_and_the_marker_have_their_pictures_in_the_data_set) {
    for (int16_t kind = KIND_UNKNOWN; kind <= KIND_SURFACE; ++kind) {
        vel_bitmap sprite = 0, mask = 0;
        int32_t w = 0, h = 0;
        get_ship_dibs(sprite, mask, w, h, 300, 50, kind, QString());
        EXPECT_NE(sprite, 0) << kind;
        EXPECT_NE(mask, 0) << kind;
        free_dib(sprite);
        free_dib(mask);
    }
    int16_t w = 0, h = 0;
    vel_bitmap marker = load_dib(QStringLiteral("harbors\\sim2d\\kollision.png"), w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 40);
    vel_bitmap mask = load_mask_dib(QStringLiteral("harbors\\sim2d\\kollision_m.png"), w, h);
    EXPECT_NE(mask, 0);
    free_dib(marker);
    free_dib(mask);
}

