// A small world for the ship day events: two harbours, three goods, a cargo ship and a tanker type, a human and a computer company, and every screen and log call recorded.
#pragma once

#include "core/language.h"
#include "events/sea_events.h"
#include "tests/support/qt_print.h"
#include "world_fixture.h"

#include <QString>

#include <utility>
#include <vector>

class ship_events_world : public clean_world {
protected:
    static constexpr int32_t HUMAN = 0;
    static constexpr int32_t COMPUTER = 1;
    // Harbours
    static constexpr int32_t HAMBURG = 0;
    static constexpr int32_t SANTOS = 1;
    // Goods
    static constexpr int16_t COFFEE = 1;
    static constexpr int16_t TOURISTS = 2;
    static constexpr int16_t FUEL_OIL = 3;
    // Ship types
    static constexpr int32_t FREIGHTER = 0; // 20 kn, 48 t a day at top speed, 3,000 t of fuel
    static constexpr int32_t TANKER = 1;
    static constexpr int32_t SUBMARINE = 2;

    void SetUp() override {
        clean_world::SetUp();
        reset_text_table(); // every text is "?=" and its key, so the tests see how a text is put together
        set_game_year(2000);
        add_goods(GoodsRecord{});
        add_goods(goods(QStringLiteral("Coffee"), 1, 0, 0));
        add_goods(goods(QStringLiteral("Tourists"), CONTAINERTYPE_PASSENGERS, 0, 0));
        add_goods(goods(QStringLiteral("Fuel oil"), 1, 0.5, 0.3));
        add_harbour(harbour(QStringLiteral("Hamburg"), 10, -53.5));
        add_harbour(harbour(QStringLiteral("Santos"), -46.3, 24));
        add_ship_type(ship_type(QStringLiteral("CARGO"), QString()));
        add_ship_type(ship_type(QStringLiteral("TANKER"), QString()));
        add_ship_type(ship_type(QStringLiteral("CARGO"), QStringLiteral("st2 submarine")));
        company(HUMAN, QStringLiteral("Blue Line"), QStringLiteral("Ann Smith"), 0);
        company(COMPUTER, QStringLiteral("Red Star"), QStringLiteral("Computer"), 1);
        noplayers = 2;
        record_hooks();
    }

    static GoodsRecord goods(const QString& name, int32_t containertype, double brennbar, double explosiv) {
        GoodsRecord g;
        g.warenname = name;
        g.containertype = containertype;
        g.brennbar = brennbar;
        g.explosiv = explosiv;
        return g;
    }
    static HarbourRecord harbour(const QString& name, double x, double y) {
        HarbourRecord h;
        h.name = name;
        h.x = x;
        h.y = y;
        h.berth_count = 3;
        return h;
    }
    static ShipTypeRecord ship_type(const QString& sub_typ, const QString& flags) {
        ShipTypeRecord t;
        t.sub_typ = sub_typ;
        t.flags = flags;
        t.max_geschw = 20;
        t.kw = 10000;
        t.treibstoffverbrauch = 200;
        t.bunkerkap = 3000;
        t.umschlagzeit = 4;
        t.TEU = 1000;
        t.dwt = 10000;
        return t;
    }
    static void company(int32_t index, const QString& name, const QString& owner, int32_t ai) {
        CompanyRecord& c = g_companies.at(std::size_t(index));
        c.companyname = name;
        c.namereeder = owner;
        c.aiplayer = ai;
        c.hometown = HAMBURG;
        c.barvermoegen = 5000000;
        c.statusreeder = 5;
    }

    // A ship in service lying at the harbour, no counters running.
    static int32_t new_ship(int32_t owner, int32_t harbour, const QString& name = QStringLiteral("Anna"),
                            int32_t type = FREIGHTER) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.name1 = name;
        s.ownerindex = owner;
        s.s_info_idx = type;
        s.ausgangsortidx = harbour;
        s.zielortidx = harbour;
        s.schiffszustand = 1;
        s.bunker = 1000;
        return append_ship(s);
    }
    static ShipRecord& ship(int32_t index) { return g_ships.at(std::size_t(index)); }
    static HarbourRecord& port(int32_t index) { return g_harbours.at(std::size_t(index)); }
    static void load(int32_t s, int16_t goods_kind, int16_t dest, int32_t teu, int32_t limit = 0, double pen = 0) {
        CargoRecord c;
        c.c_frachtcodes = goods_kind;
        c.c_frachtdest = dest;
        c.c_frachtteu = teu;
        c.c_frachtweight = teu * 10.0;
        c.c_frachtlimit = limit;
        c.c_frachtpen = pen;
        add_cargo(ship(s), c);
    }

    // What the events did through the hooks, in order.
    struct log_entry {
        QString text;
        int32_t company;
        bool popup;
    };
    std::vector<log_entry> log;
    std::vector<std::pair<QString, QString>> boxes; // owner form, text
    std::vector<QString> calls;                     // screens opened, blinks, main screen visibility
    std::vector<std::pair<int32_t, int32_t>> seaevents; // ship, incident kind of each event popup

    // A screen that the player finishes at once; `during` runs while it is open.
    std::function<void()> finish_at_once(const char* name, int16_t& busy, std::function<void()> during = {}) {
        return [this, name, &busy, during] {
            calls.push_back(QString::fromLatin1(name) + QStringLiteral(" ship ") + QString::number(g_cur_ship) +
                            QStringLiteral(" busy ") + QString::number(busy));
            if (during)
                during();
            busy = 0;
        };
    }

    void record_hooks() {
        g_hooks.add_message = [this](const QString& text, int32_t company) { log.push_back({text, company, false}); };
        g_hooks.add_message_popup = [this](const QString& text, int32_t company) {
            log.push_back({text, company, true});
        };
        g_hooks.show_message = [this](const QString& owner, const QString& text) { boxes.emplace_back(owner, text); };
        g_hooks.ship_blink = [this](int32_t s) { calls.push_back(QStringLiteral("blink ") + QString::number(s)); };
        g_hooks.set_main_visible = [this](bool visible) {
            calls.push_back(visible ? QStringLiteral("main shown") : QStringLiteral("main hidden"));
        };
        // The incidents a person sees in the event popup, told apart by their film or picture.
        g_hooks.show_twkevent = [this] {
            seaevents.emplace_back(g_cur_ship, incident_shown());
            g_screen_busy = 0;
        };
        g_hooks.show_twkeinlauf = finish_at_once("twkeinlauf", g_screen_busy);
        g_hooks.show_twkauslauf = finish_at_once("twkauslauf", g_screen_busy);
        g_hooks.show_twkfreight = finish_at_once("twkfreight", g_screen_busy);
        g_hooks.show_twkunter = finish_at_once("twkunter", g_screen_busy);
    }

    // The incident kind the event popup shows, by the media do_seaevent gave it; 0 when unknown.
    static int32_t incident_shown() {
        const std::pair<const char*, int32_t> media[] = {
            {"pirat1", EVENT_PIRATES}, {"krieg1", EVENT_WAR},       {"rats", EVENT_RATS},          {"epid1", EVENT_EPIDEMIC},
            {"ice1", EVENT_ICE},       {"reef1", EVENT_REEF},       {"shoal1", EVENT_SHOAL},       {"emergency", EVENT_RESCUE},
            {"bermuda1", EVENT_BERMUDA}, {"oilshp1", EVENT_OIL_SPILL}, {"fireshp2", EVENT_FIRE}};
        for (const auto& [name, kind] : media)
            if (g_event_video == QLatin1String(name) || g_event_picture == QLatin1String(name))
                return kind;
        return 0;
    }

    QStringList call_list() const { return QStringList(calls.begin(), calls.end()); }
    static QString text(const char* key) { return QStringLiteral("?=") + QString::fromLatin1(key); }
};
