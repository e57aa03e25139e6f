// The harbour's freight grids headless on the data set's harbours with 40 offers each: the all-harbours offer
// grid filled and sorted (against plain rows sorted alike), and one computer freight decision.
#include "data_set.h"

#include "core/formats.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/random.h"
#include "harbour/free_capacity.h"
#include "harbour/harbour_logic.h"
#include "simulation/distances.h"
#include "simulation/freight_market.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace {

constexpr int32_t OFFERS_PER_HARBOUR = 40; // the placeholder and 39 offers

// Company 1 is the computer player that computer_freight_decision acts for. Two companies are
// enough because fill_markets reserves offers for index 0 or 1, and plain_offer_rows prints the
// reserving company's namereeder.
void build_world(const QString& settings_file) {
    start_data_set_world(settings_file);
    noplayers = 2;
    g_companies.at(0).namereeder = QStringLiteral("Ann Smith");
    g_companies.at(1).namereeder = QStringLiteral("Computer");
    g_companies.at(1).aiplayer = 1;
}

// Gives a whole number from 0 to below - 1. With rnd() at 0.5, draw(200) gives 100; a product that
// reached 200 would be cut to 199. The bound must be at least 1, since draw(0) would give -1.
int32_t draw(int32_t below) { return std::min(whole_part(double(rnd()) * below), below - 1); }

// Every market: the placeholder and offers of every goods kind, a tenth of them reserved.
void fill_markets() {
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        // The library may call a benchmark function several times while it settles the iteration
        // count, so the market is emptied first instead of being added to. Positions count from 1,
        // and taking the first offer repeatedly empties the list.
        while (market_count(h) > 0)
            take_offer(h, 1);
        append_offer(h, PLACEHOLDER_OFFER);
        for (int32_t i = 1; i < OFFERS_PER_HARBOUR; ++i) {
            FreightOfferRecord o;
            // Adding 1 to a draw below glob_fracht_cnt - 1 keeps code 0 out, because
            // plain_offer_rows skips offers with that code.
            o.o_frachtcodes = int16_t(1 + draw(glob_fracht_cnt - 1));
            o.o_frachtdest = int16_t(draw(glob_hafen_cnt));
            o.o_frachtteu = 1 + draw(200);
            o.o_frachtweight = o.o_frachtteu * g_goods.at(std::size_t(o.o_frachtcodes)).tonperteu;
            o.o_frachtergtrag = 1000 + draw(100000);
            // About half the offers have no time limit; the others get 5 to 84 days. The penalty
            // follows from this: a tenth of the yield with a limit, zero without one, so 50000
            // with a limit carries 5000.
            o.o_frachtlimit = rnd() < 0.5 ? 0 : 5 + draw(80);
            o.o_frachtpen = o.o_frachtlimit > 0 ? o.o_frachtergtrag / 10 : 0;
            o.o_frachtreserve = rnd() < 0.1 ? int16_t(draw(2)) : OFFER_OPEN;
            append_offer(h, o);
        }
    }
}

// The straightforward way: the same cells into plain rows, one stable sort by destination.
struct plain_row {
    // Cell 1 is the destination name and the sort key; cells 5 and 12 stay empty, so each row
    // still has 13 columns.
    std::array<QString, 13> cells;
    // The offer's position in its own harbour's market, counted from 1, so rows of different
    // harbours share the same values.
    int32_t data = 0;
};

std::vector<plain_row> plain_offer_rows() {
    const QString days = get_text(QStringLiteral("k_super2c")), now = get_text(QStringLiteral("bu_now1"));
    std::vector<plain_row> rows;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        // The upper bound is inclusive because offer_at counts from 1.
        for (int32_t k = 1; k <= market_count(h); ++k) {
            const FreightOfferRecord o = offer_at(h, k);
            if (o.o_frachtcodes == 0)
                continue;
            const GoodsRecord& g = g_goods.at(std::size_t(o.o_frachtcodes));
            plain_row r;
            r.data = k;
            // The price per ton divides by at least 1.0, so a weight of 0 cannot divide by zero: a
            // yield of 1000 then shows as 1000 per ton. A negative reservation is shown as open
            // and must not reach g_companies as an index.
            r.cells = {g_harbours.at(std::size_t(h)).name,
                       g_harbours.at(std::size_t(o.o_frachtdest)).name,
                       g.warenname,
                       format_value(o.o_frachtteu, QStringLiteral("#0")),
                       format_value(o.o_frachtweight, QStringLiteral("#0")),
                       QString(),
                       format_money(o.o_frachtergtrag) + QStringLiteral(" USD"),
                       format_money(o.o_frachtergtrag / std::max(o.o_frachtweight, 1.0)) + QStringLiteral(" USD/t"),
                       o.o_frachtlimit ? format_value(o.o_frachtlimit, QStringLiteral("#0")) + QLatin1Char(' ') + days
                                       : QStringLiteral("-"),
                       o.o_frachtlimit ? format_money(o.o_frachtpen) + QStringLiteral(" USD") : QStringLiteral("-"),
                       o.o_frachtreserve < 0 ? QStringLiteral("open") : g_companies.at(std::size_t(o.o_frachtreserve)).namereeder,
                       now,
                       QString()};
            rows.push_back(std::move(r));
        }
    }
    // Being stable, the sort leaves offers for the same destination in the order they were
    // gathered: by harbour, then by market position.
    std::stable_sort(rows.begin(), rows.end(), [](const plain_row& a, const plain_row& b) {
        return QString::compare(a.cells[1], b.cells[1], Qt::CaseInsensitive) < 0;
    });
    return rows;
}

// Hands the library a time measured around the step alone, so benchmarks using it must be
// registered with UseManualTime.
template <typename Step> void timed(benchmark::State& state, Step step) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void all_harbours_offer_grid(benchmark::State& state) {
    QTemporaryDir settings;
    build_world(settings.filePath(QStringLiteral("settings.ini")));
    fill_markets();
    harbour_logic desk;
    // Desk and grid are made once, so iterations after the first refill a grid that already holds
    // rows.
    grid_model grid;
    timed(state, [&] {
        desk.show_availablefreights(grid, 0, ALL_HARBOURS, NO_SHIP, QString(), ANY_RESERVATION, 0, QString(), QString());
    });
    // Row 0 is the heading, so it is left out of the count.
    state.counters["rows"] = grid.rows() - 1;
    state.counters["harbours"] = glob_hafen_cnt;
}

void all_harbours_plain_rows(benchmark::State& state) {
    QTemporaryDir settings;
    build_world(settings.filePath(QStringLiteral("settings.ini")));
    fill_markets();
    std::size_t rows = 0;
    timed(state, [&] { rows = plain_offer_rows().size(); });
    state.counters["rows"] = double(rows);
}

// What a computer company's freight decision asks of the harbour: the distance to every harbour, the cargo
// grid for its room, the offer grid of its harbour, a score per row in grid order, and the take. The market
// and the ship are put back between iterations, outside the time.
void computer_freight_decision(benchmark::State& state) {
    QTemporaryDir settings;
    build_world(settings.filePath(QStringLiteral("settings.ini")));
    fill_markets();
    // Takes the first container ship type. The data set must have one, as the index is used for
    // lookups below.
    int32_t type = 0;
    while (type < ship_info_cnt && g_shiptypes.at(std::size_t(type)).sub_typ != QLatin1String("CONTAINER"))
        ++type;
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.s_info_idx = type;
    s.ownerindex = 1;
    const int16_t here = 0;
    s.ausgangsortidx = here;
    const int16_t ship = int16_t(append_ship(s));
    // A copy, not a reference: the charter changes the harbour's offers, and this copy brings them
    // back after each iteration.
    const HarbourRecord market = g_harbours.at(here);
    harbour_logic desk;
    const double comfort = comfort_factor(g_shiptypes.at(std::size_t(type)).comfort_class);
    int taken = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The sum has no use of its own; passing it to DoNotOptimize below keeps the distance
        // lookups from being dropped.
        double reach = 0;
        for (int32_t d = 0; d < glob_hafen_cnt; ++d)
            reach += get_harbour_distance(here, d);
        QString summary;
        desk.show_loadedfreights(desk.VSFlexGrid1, ship, summary, -1, -1, ALL_ITEMS, 0);
        desk.show_availablefreights(desk.VSFlexGrid2, 1, here, ship, QString(), ANY_RESERVATION,
                                    g_shiptypes.at(std::size_t(type)).comfort_class, QString(), QString());
        int16_t best_row = 0;
        double best = -1;
        for (int r = 1; r < desk.VSFlexGrid2.rows(); ++r) {
            // The row's data gives the offer's market position, which need not equal its row
            // number in the grid.
            const FreightOfferRecord o = offer_at(here, desk.VSFlexGrid2.row_data(r));
            const double distance = o.o_frachtdest >= 0 ? get_harbour_distance(o.o_frachtdest, here) : 0;
            // The 1 keeps the division valid at distance 0. With comfort 1, a yield of 10000
            // scores 100 at distance 99 and 10000 at distance 0.
            const double score = o.o_frachtergtrag * comfort / (1 + distance);
            // Open offers and those reserved for company 1, the ship's owner, stay in the running;
            // offers held by another company are passed over.
            if (o.o_frachtreserve >= 0 && o.o_frachtreserve != 1)
                continue;
            // The strict comparison keeps the earliest row among equal scores. If no row
            // qualifies, best_row stays 0, the heading row.
            if (score > best) {
                best = score;
                best_row = int16_t(r);
            }
        }
        desk.Text1 = QStringLiteral("9999999");
        int16_t overposs = 0, computer = -1;
        desk.do_charterexe(overposs, best_row, 1, here, ship, computer);
        benchmark::DoNotOptimize(reach);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Counted before clear_cargo empties the ship, and after the time is set so that it costs
        // nothing in the figure.
        taken += cargo_count(g_ships.at(std::size_t(ship)));
        g_harbours.at(here) = market;
        clear_cargo(g_ships.at(std::size_t(ship)));
    }
    state.counters["offer_rows"] = desk.VSFlexGrid2.rows() - 1;
    state.counters["taken_per_decision"] = double(taken) / double(state.iterations());
}

} // namespace

// MinTime is in seconds and, with UseManualTime, is compared with the reported times, so untimed
// work makes the real run longer.
BENCHMARK(all_harbours_offer_grid)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(all_harbours_plain_rows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(computer_freight_decision)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
