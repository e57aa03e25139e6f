// A small world for the day step's tests: two harbours, a ship type, goods, one company, the English texts, recording hooks.
#pragma once

#include "core/language.h"
#include "world_fixture.h"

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

        g_hooks.add_message = [this](const QString& text, int32_t company) { messages.emplace_back(text, company); };
        g_hooks.show_message = [this](const QString& owner, const QString& text) {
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

    // The ship day events write "<event> <ship>" (encounters: "<event> <ship> <mode>") into events.
    void record_ship_events() {
        auto recorder = [this](const char* name) {
            return [this, name](int32_t s) { events << QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(s); };
        };
        g_hooks.do_freightdeadlines = recorder("deadlines");
        g_hooks.do_fuelout = recorder("fuelout");
        g_hooks.do_shiploss = recorder("shiploss");
        g_hooks.do_leaveport = recorder("leaveport");
        g_hooks.do_arrival = recorder("arrival");
        g_hooks.do_portstay = recorder("portstay");
        g_hooks.do_seahazards = recorder("seahazards");
        g_hooks.do_encounters = [this](int32_t s, int32_t mode) {
            events << QStringLiteral("encounters %1 %2").arg(s).arg(mode);
        };
    }

    QStringList events;
    std::vector<std::pair<QString, int32_t>> messages; // add_message: text and company
    QStringList boxes;                                 // show_message: "owner: text"
};
