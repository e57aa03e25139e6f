// A clean world for the engine's tests: globals and hooks reset before and after each test.
#pragma once

#include "core/globals.h"
#include "core/hooks.h"
#include "core/random.h"
#include "savegame/save_in_flight.h"
#include "simulation/weather.h"

#include <gtest/gtest.h>

#include <vector>

class clean_world : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        // An autosave still being written is told to this test's hooks, not the next test's.
        wait_for_save_in_flight();
        clear_hooks();
        init_game_globals();
        script_random({});
        reseed_random(DEFAULT_RANDOM_SEED);
        set_current_weather(weather_grid{}); // calm everywhere: no storm unless a test makes one
    }

    // A ship type appended to the catalogue; returns its index.
    static int32_t add_ship_type(const ShipTypeRecord& type) {
        make_room_for_record(g_shiptypes, ship_info_cnt, g_shiptypes_capacity);
        g_shiptypes.at(std::size_t(ship_info_cnt)) = type;
        return ship_info_cnt++;
    }
    static int32_t add_goods(const GoodsRecord& goods) {
        make_room_for_record(g_goods, glob_fracht_cnt, g_goods_capacity);
        g_goods.at(std::size_t(glob_fracht_cnt)) = goods;
        return glob_fracht_cnt++;
    }
    static int32_t add_harbour(const HarbourRecord& harbour) {
        make_room_for_record(g_harbours, glob_hafen_cnt, g_harbours_capacity);
        g_harbours.at(std::size_t(glob_hafen_cnt)) = harbour;
        return glob_hafen_cnt++;
    }
    static void set_game_year(int year) { startedate = QDateTime(QDate(year, 6, 1), QTime(0, 0)); }

    // A ship in service under way at the speed given, standing on the first point of its route (longitude,
    // latitude positive south, distance); returns its index.
    static int32_t add_ship_at_sea(const std::vector<RoutePointRecord>& route, double speed) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.auf_see = 1;
        s.fahrtschub = speed;
        for (const RoutePointRecord& p : route)
            add_route_point(s, p);
        if (!route.empty()) {
            s.posx = route.front().c_routenposx;
            s.posy = route.front().c_routenposy;
            s.routenlenall = route.back().c_routenposl;
        }
        return append_ship(s);
    }
};
