// A small world for the day step's tests: two harbours, a ship type, goods, one company, the English texts, recording hooks.
#pragma once

#include "core/language.h"
#include "events/encounter.h"
#include "simulation/log_texts.h"
#include "simulation/weather.h"
#include "world_fixture.h"
#include "computer/ai_players.h"
#include "events/sea_events.h"

#include <QStringList>

#include <utility>
#include <vector>

class day_world : public clean_world {
protected:
    static constexpr double START_CASH = 1000000;

    void SetUp() override {
        clean_world::SetUp();
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        set_game_year(2010);

        HarbourRecord hamburg;
        hamburg.name = QStringLiteral("Hamburg");
        hamburg.land = QStringLiteral("Germany");
        hamburg.x = 10;
        hamburg.y = -53.5;
        hamburg.ortswartezeit = 2;
        hamburg.prozwirksam = 1.2;
        hamburg.einkommensteuer = 0.25;
        add_harbour(hamburg);
        HarbourRecord new_york;
        new_york.name = QStringLiteral("New York");
        new_york.land = QStringLiteral("USA");
        new_york.x = -74;
        new_york.y = -40.7;
        new_york.ortswartezeit = 3;
        add_harbour(new_york);

        ShipTypeRecord coaster;
        coaster.schiffsname = QStringLiteral("Coaster");
        coaster.baujahr = 2010;
        coaster.preis_max = 2000;
        coaster.dwt = 5000;
        coaster.bunkerkap = 400;
        add_ship_type(coaster);

        add_goods(GoodsRecord{});
        GoodsRecord coffee;
        coffee.warenname = QStringLiteral("Coffee");
        add_goods(coffee);

        noplayers = 1;
        CompanyRecord& c = g_companies.at(0);
        c.companyname = QStringLiteral("Blue Star");
        c.namereeder = QStringLiteral("Jane Doe");
        c.hometown = 0;
        c.barvermoegen = START_CASH;

        g_hooks.kit.add_message = [this](const QString& text, int32_t company) { messages.emplace_back(text, company); };
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            boxes << owner + QStringLiteral(": ") + text;
        };
    }
    void TearDown() override {
        clean_world::TearDown();
        reset_text_table();
    }

    // A ship of the company in service, in port at Hamburg, in the condition of a new ship.
    static int32_t add_ship(int32_t owner = 0) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = owner;
        s.name1 = QStringLiteral("Tide");
        s.schiffszustand = 1;
        s.ausgangsortidx = 0;
        s.zielortidx = 1;
        return append_ship(s);
    }
    static ShipRecord& ship(int32_t s) { return g_ships.at(std::size_t(s)); }
    static CompanyRecord& company(int32_t c = 0) { return g_companies.at(std::size_t(c)); }

    // The ship day events run for real; each is seen by what it opens or writes, as "<event> <ship>"
    // (encounters: "<event> <ship> <mode>"): the harbour, entry, exit and sinking screens, the computer's
    // port decisions, the hazard roll (through the storm dialog) and the fuel message. The deadline check shows through the overdue
    // message of a freight armed to run out that day (arm_ship_events); the encounter check through the
    // radar trainer, which every harbour's roads call up (mode 1), and through a war that strikes every ship
    // laid up at sea (mode 0).
    void record_ship_events() {
        useshipsim = 1;
        for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
            g_harbours.at(std::size_t(h)).kollisionsrisiko = 3; // above any r x 2.5
            g_harbours.at(std::size_t(h)).kriegsrisiko = 7;     // above any r x 6
        }
        auto screen = [this](const char* name) {
            return [this, name] {
                events << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(g_cur_ship);
                g_screen_busy = 0;
            };
        };
        g_hooks.harbour.show_twkfreight = screen("portstay");
        g_hooks.entry.show_twkeinlauf = screen("arrival");
        g_hooks.exit.show_twkauslauf = screen("leaveport");
        g_hooks.sinking.show_twkunter = screen("shiploss");
        g_hooks.radar.show_twkradar = [this] {
            events << QStringLiteral("encounters %1 1").arg(g_cur_ship);
            g_radar_damage = 0; // a clean run ends the check
            g_radar_busy = 0;
        };
        g_hooks.events.show_twkevent = [this] {
            if (g_event_video == QLatin1String("krieg1"))
                events << QStringLiteral("encounters %1 0").arg(g_cur_ship);
            g_screen_busy = 0;
        };
        ai_players_tests().do_ai_inport = [this](int32_t, int32_t s) { events << QStringLiteral("portstay %1").arg(s); };
        // A storm over the whole world: the hazard roll asks every person's sailing ship whether to pass
        // through, and the answer "pass through" leaves the ship's day counters alone.
        weather_grid storm{};
        for (auto& band : storm)
            band.fill(8);
        set_current_weather(storm);
        g_hooks.events.show_twksturm = [this] {
            events << QStringLiteral("seahazards %1").arg(g_cur_ship);
            g_storm_choice = 1;
            g_screen_busy = 0;
        };
        g_hooks.main.ship_blink = [this](int32_t s) { blinked = s; };
        g_hooks.kit.add_message = [this](const QString& text, int32_t company) {
            messages.emplace_back(text, company);
            if (text.startsWith(text_of("main_attention1")))
                events << QStringLiteral("deadlines %1").arg(blinked);
            else if (text.endsWith(text_of("main_fuelout1")))
                events << QStringLiteral("fuelout %1").arg(blinked);
        };
    }
    // Before a day: a freight with a penalty and 1 day left on board, and no incident met on this voyage.
    static void arm_ship_events(int32_t s) {
        ShipRecord& sh = ship(s);
        if (cargo_count(sh) == 0) {
            CargoRecord c;
            c.c_frachtcodes = 1;
            c.c_frachtdest = 1;
            c.c_frachtteu = 1;
            c.c_frachtweight = 5000;
            c.c_frachtpen = 10;
            add_cargo(sh, c);
        }
        sh.c_frachtlimit.item(1) = 1;
        sh.eventmerker = EVENT_NONE;
        sh.ergmerker = 0; // the next storm is met afresh
    }

    int32_t blinked = -1;
    QStringList events;
    std::vector<std::pair<QString, int32_t>> messages; // add_message: text and company
    QStringList boxes;                                 // show_message: "owner: text"
};
