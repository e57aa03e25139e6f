// Radar trainer tests: the shipped data set (background, sheet, outlines), ship types and a ship of our own,
// a stopwatch that advances 10 ms a tick, and everything a run leaves behind cleared afterwards.
#pragma once

#include "ship_fixture.h"

#include "bench/reference/dib_fixture.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/picbuf.h"
#include "platform/util.h"
#include "screenkit/dib_loading.h"
#include "simulators/radar_drawing.h"
#include "simulators/radar_trainer.h"
#include "simulators/ship_dynamics.h"
#include "simulators/ship_outlines.h"

#include <gtest/gtest.h>

#include <cstdint>

class radar_test : public ::testing::Test {
protected:
    void SetUp() override {
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        saved_mode_ = useshipsim;
        saved_level_ = playlevel;
        useshipsim = 1;
        playlevel = 0;
        reseed_random(DEFAULT_RANDOM_SEED);
        now_ = 0;
        set_stopwatch_clock([this] { return now_; });
        g_shiptypes.clear();
        g_ships.clear();
        ship_info_cnt = g_shiptypes_capacity = 0;
        g_radar = RadarRun{};
        g_radar_busy = 0;
        g_radar_damage = 0;
    }
    void TearDown() override {
        free_radar_pictures(main_);
        g_radar = RadarRun{};
        g_own_ship_state = ShipDynamicsState{};
        script_random({});
        set_stopwatch_clock({});
        g_shiptypes.clear();
        g_ships.clear();
        ship_info_cnt = g_shiptypes_capacity = 0;
        g_ship_outline_count = 0;
        g_radar_busy = 0;
        g_radar_damage = 0;
        useshipsim = saved_mode_;
        playlevel = saved_level_;
    }

    // Adds a type; returns its index.
    static int32_t add_type(const ShipTypeRecord& t) {
        g_shiptypes.push_back(t);
        ship_info_cnt = int32_t(g_shiptypes.size());
        return ship_info_cnt - 1;
    }
    // Adds a ship of type `type` at the chosen speed and makes it g_cur_ship.
    static int32_t add_ship(int32_t type, double fahrtschub = 0) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = type;
        s.name1 = QStringLiteral("Gull");
        s.fahrtschub = fahrtschub;
        g_ships.push_back(s);
        g_cur_ship = int32_t(g_ships.size()) - 1;
        return g_cur_ship;
    }
    // A set-up with the four draws of the target: type, distance, bearing, speed share.
    static void set_up_with(float type_r, float distance_r, float bearing_r, float speed_r) {
        script_random({type_r, distance_r, bearing_r, speed_r});
        setup_radar_run();
        ASSERT_EQ(scripted_random_left(), 0u);
    }
    // A run of two 100 m ships of 15 kn, started, with the target set head-on at (0, y) at the player's speed.
    void start_head_on_run(double y) {
        const int32_t own = add_type(ship_type(100, 20, 15, 12345));
        add_type(ship_type(100, 20, 15, 12345));
        add_ship(own);
        set_up_with(0.9f, 0.5f, 0.5f, 0.5f);
        start_radar_run(main_);
        g_radar_busy = 1;
        g_radar.target_state = g_own_ship_state;
        g_radar.target_state.pos_y = y;
        g_radar.target_state.heading = 180;
    }
    // One tick, 10 ms after the last.
    void tick() {
        now_ += RADAR_TICK_MS;
        radar_tick(main_);
    }

    static QString data_file(const char* relative) { return QStringLiteral(TWK_SOURCE_DIR "/data/") + relative; }

    picbuf main_;
    int64_t now_ = 0;
    int32_t saved_mode_ = 0, saved_level_ = 0;
};
