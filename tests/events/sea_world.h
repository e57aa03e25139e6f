// The ship day events' small world for the sea events: ships sailing at chosen places, the weather everywhere, and the storm dialog and the simulators answering as a test tells them.
#pragma once

#include "events/sea_events.h"
#include "tests/simulation/ship_events_fixture.h"
#include "simulation/weather.h"

#include <vector>

// A draw that strikes no roll.
constexpr float MISS = 0.99f;

class sea_world : public ship_events_world {
protected:
    void SetUp() override {
        ship_events_world::SetUp();
        playlevel = 0;
        useshipsim = 0;
        g_hooks.show_twksturm = [this] {
            calls.push_back(QStringLiteral("twksturm ship %1 busy %2").arg(g_cur_ship).arg(g_screen_busy));
            g_storm_choice = storm_answer;
            g_screen_busy = 0;
        };
    }

    // A ship half way along a 1,000 nm voyage from Hamburg to Santos, standing at (x, y).
    int32_t sailing_ship(int32_t owner, double x, double y, int32_t type = FREIGHTER, double condition = 1) {
        const int32_t s = new_ship(owner, HAMBURG, QStringLiteral("Anna"), type);
        ShipRecord& sh = ship(s);
        sh.auf_see = 1;
        sh.zielortidx = SANTOS;
        sh.routenlenall = 1000;
        sh.currentroutenpos = 500;
        sh.fahrtschub = 10;
        sh.posx = x;
        sh.posy = y;
        sh.schiffszustand = condition;
        return s;
    }
    // A freight of `amount` units weighing `weight` t, bound for Santos.
    static void carry(int32_t s, int16_t goods_kind, int32_t amount, double weight, double revenue = 1000) {
        CargoRecord c;
        c.c_frachtcodes = goods_kind;
        c.c_frachtdest = SANTOS;
        c.c_frachtteu = amount;
        c.c_frachtweight = weight;
        c.c_frachtergtrag = revenue;
        add_cargo(ship(s), c);
    }
    // The same weather value in every cell.
    static void weather_everywhere(int16_t value) {
        weather_grid grid{};
        for (auto& band : grid)
            band.fill(value);
        set_current_weather(grid);
    }
    int storm_dialogs() const {
        return int(std::count_if(calls.begin(), calls.end(), [](const QString& c) { return c.startsWith("twksturm"); }));
    }

    int16_t storm_answer = 0; ///< what the player answers in the storm dialog
};
