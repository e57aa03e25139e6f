// The day step on a busy world: 8 computer companies with 100 ships each on 150 harbours, median time per game day.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/random.h"
#include "simulation/day_step.h"
#include "simulation/distances.h"
#include "simulation/freight_market.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t HARBOURS = 150;
constexpr int32_t GOODS_KINDS = 40;
constexpr int32_t SHIP_TYPES = 12;
constexpr int32_t COMPANIES = 8;
constexpr int32_t SHIPS_PER_COMPANY = 100;
constexpr int32_t GAME_DAYS = 1000;
constexpr double MILES_PER_DAY = 24 * 15; // what the hourly movement sails at 15 knots

template <typename Record> int32_t add_record(std::vector<Record>& array, int32_t& count, int32_t& capacity, Record r) {
    make_room_for_record(array, count, capacity);
    array.at(std::size_t(count)) = std::move(r);
    return count++;
}

// Goods of every unit class the generation knows, kind 21 included.
void add_goods_catalogue() {
    const int32_t classes[] = {0, 1, 2, 3, 4, 5, 6, 7, CONTAINERTYPE_CARS, CONTAINERTYPE_TRAILERS, CONTAINERTYPE_PASSENGERS};
    add_record(g_goods, glob_fracht_cnt, g_goods_capacity, GoodsRecord{});
    for (int32_t g = 1; g < GOODS_KINDS; ++g) {
        GoodsRecord k;
        k.warenname = QStringLiteral("Goods %1").arg(g);
        k.containertype = classes[g % std::size(classes)];
        k.startjahr = 1990;
        k.teutyp = 50 + (g * 37) % 450;
        k.tonperteu = 1 + g % 20;
        k.ertragprotag = 5 + (g * 7) % 45;
        k.auftrittwahrscheinlichkeit = 0.1 + (g % 9) * 0.1;
        k.terminwahrscheinlichkeit = 0.1 + (g % 5) * 0.1;
        k.korrisionsfaktor = g % 6 == 0 ? 1.5 : 0;
        add_record(g_goods, glob_fracht_cnt, g_goods_capacity, k);
    }
}

// Harbours spread over the oceans, two to a country, each shipping about a third of the goods.
void add_harbours() {
    for (int32_t h = 0; h < HARBOURS; ++h) {
        HarbourRecord r;
        r.name = h == 7 ? QStringLiteral("Rotterdam") : QStringLiteral("Harbour %1").arg(h);
        r.land = QStringLiteral("Land %1").arg(h / 2);
        r.x = std::fmod(h * 137.5, 360.0) - 180;
        r.y = std::fmod(h * 53.0, 120.0) - 60;
        r.ortswartezeit = h % 4;
        r.einkommensteuer = 0.2;
        r.prozwirksam = 1.1;
        r.anzfracht = int16_t(20 + h % 20);
        for (int32_t g = 1 + h % 3; g < GOODS_KINDS; g += 3) {
            r.fracht_goods.add(int16_t(g));
            r.fracht_weights.add(0.1 + (g % 10) * 0.1);
        }
        r.fracht_goods.add(21);
        r.fracht_weights.add(0.4);
        add_record(g_harbours, glob_hafen_cnt, g_harbours_capacity, r);
    }
}

void add_ship_types() {
    for (int32_t t = 0; t < SHIP_TYPES; ++t) {
        ShipTypeRecord r;
        r.TEU = t % 3 == 0 ? 500 * (t + 1) : 0;
        r.dwt = 5000 + 12000 * t;
        r.anzahl_passagiere = t % 4 == 1 ? 100 * t : 0;
        r.preis_max = 5000 + 6000 * t;
        r.baujahr = 1995 + t;
        r.korrosionsfak = 0.1;
        add_record(g_shiptypes, ship_info_cnt, g_shiptypes_capacity, r);
    }
}

// Ships in every state of the day counters: in port, sailing, loading, waiting and unloading.
void add_fleets() {
    noplayers = COMPANIES;
    for (int32_t c = 0; c < COMPANIES; ++c) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        company.companyname = QStringLiteral("Line %1").arg(c);
        company.namereeder = QStringLiteral("Owner %1").arg(c);
        company.aiplayer = 1;
        company.hometown = c * 17;
        company.barvermoegen = 1e12;
        company.marketing = c % 3;
        company.bankkredit = 1e7;
        company.zinsschuld = 0.03;
        company.zeitperkredit = 91;
    }
    for (int32_t i = 0; i < COMPANIES * SHIPS_PER_COMPANY; ++i) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = i % COMPANIES;
        s.s_info_idx = i % SHIP_TYPES;
        s.name1 = QStringLiteral("Ship %1").arg(i);
        s.schiffszustand = 0.8;
        s.betriebskosten = 5000;
        s.kaufpreis = 2e7;
        s.maintlevel = i % 4;
        s.hypowert = 1e7;
        s.hypozinsatz = 0.02;
        s.zeitperhypo = 90;
        s.zeithypo = i % 91;
        s.bunker = 1e6;
        s.verbrauchtreibstoff = 30;
        s.ausgangsortidx = i % HARBOURS;
        s.zielortidx = (i * 7 + 1) % HARBOURS;
        s.routenlenall = get_harbour_distance(s.ausgangsortidx, s.zielortidx);
        switch (i % 5) {
        case 1: s.auf_see = 1; s.currentroutenpos = s.routenlenall * (i % 10) / 10; break;
        case 2: s.auf_see = 1; s.ladezeit = 1 + i % 3; break;
        case 3: s.wartezeit = 1 + i % 3; break;
        case 4: s.loeschzeit = 1 + i % 3; break;
        default: break;
        }
        append_ship(s);
    }
}

// Stand-ins for the computer companies' port decisions and the harbour entry, so ships keep sailing.
void install_computer_stand_ins() {
    g_hooks.do_arrival = [](int32_t s) { g_ships.at(std::size_t(s)).loeschzeit = 2; };
    g_hooks.do_portstay = [](int32_t s) {
        ShipRecord& ship = g_ships.at(std::size_t(s));
        ship.zielortidx = (ship.ausgangsortidx + 1 + s % 13) % HARBOURS;
        ship.routenlenall = get_harbour_distance(ship.ausgangsortidx, ship.zielortidx);
        ship.currentroutenpos = 0;
        ship.auf_see = 1;
        ship.ladezeit = 2;
        ship.bunker = 1e6;
    };
}

// The hourly movement of the day (not part of the measured step).
void sail_one_day() {
    for (int32_t s = 0; s < ship_cnt; ++s) {
        ShipRecord& ship = g_ships.at(std::size_t(s));
        if (ship.valid == SHIP_IN_SERVICE && ship.auf_see == 1 && ship.ladezeit == 0)
            ship.currentroutenpos = std::min(ship.currentroutenpos + MILES_PER_DAY, ship.routenlenall);
    }
}

void build_world() {
    clear_hooks();
    init_game_globals();
    reseed_random(DEFAULT_RANDOM_SEED);
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    load_language_texts(english, english);
    startedate = QDateTime(QDate(2010, 1, 1), QTime(0, 0));
    add_goods_catalogue();
    add_harbours();
    add_ship_types();
    add_fleets();
    install_computer_stand_ins();
    warm_up_freight_markets();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each iteration is one game day; the figure that counts is the median day.
template <typename Step> void run_days(benchmark::State& state, Step step) {
    build_world();
    std::vector<double> days;
    days.reserve(GAME_DAYS);
    for (auto _ : state) {
        sail_one_day();
        playcountdays += 1;
        startedate = startedate.addDays(1);
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        days.push_back(seconds);
    }
    state.counters["median_day_ms"] = median(days) * 1000;
    state.counters["ships_in_service"] = double(std::count_if(g_ships.begin(), g_ships.begin() + ship_cnt,
                                                              [](const ShipRecord& s) { return s.valid == SHIP_IN_SERVICE; }));
    double offers = 0;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        offers += market_count(h) - 1;
    state.counters["offers"] = offers;
}

void day_step_whole(benchmark::State& state) { run_days(state, [] { do_daystep(); }); }
// The share of the freight markets in it.
void freight_markets_only(benchmark::State& state) { run_days(state, [] { update_freight_market(); }); }

} // namespace

BENCHMARK(day_step_whole)->Iterations(GAME_DAYS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(freight_markets_only)->Iterations(GAME_DAYS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
