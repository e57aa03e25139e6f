// What the stock exchange screen shows: the share list, a portfolio and their texts.
#include "stock/exchange_lists.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/player_text.h"
#include "platform/grid.h"
#include "simulation/net_worth.h"

#include <stdexcept>

namespace {

// Fills the exchange screen's grids and builds its texts from g_shares and g_companies, changing
// neither. Both lists take the same path: start_grid leaves a lone header row, then new_row
// appends one row per company shown and the cell helpers write and colour it. A row carries the
// listed company's index as row data, because its place in the grid need not match that index.
// Captions and headings are fetched by key through text(), while numbers go through the shared
// format functions.
const QString CRLF = QStringLiteral("\r\n");
const QString USD = QStringLiteral(" USD");

constexpr game_colour BLUE = game_rgb(0, 0, 255);
constexpr game_colour GREEN = game_rgb(0, 255, 0);
constexpr game_colour RED = game_rgb(255, 0, 0);

// Columns of the share list.
constexpr int SHARE_COLUMNS = 8;
constexpr int COL_BUY = 0;
constexpr int COL_CHART = 1;
constexpr int COL_NAME = 2;
constexpr int COL_SECTOR = 3;
constexpr int COL_AVAILABLE = 4;
constexpr int COL_PRICE = 5;
constexpr int COL_LOW = 6;
constexpr int COL_HIGH = 7;

// Columns of the portfolio.
constexpr int PORTFOLIO_COLUMNS = 5;
constexpr int COL_SELL = 0;
constexpr int COL_HELD = 1;
constexpr int COL_COMPANY = 2;
constexpr int COL_PAID = 3;
constexpr int COL_VALUE = 4;

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

// A negative index throws here, before the cast to an unsigned size could turn it into a huge one.
const ShareRecord& share_at(int32_t stock) {
    if (stock < 0)
        throw std::out_of_range("listed company index");
    return g_shares.at(std::size_t(stock));
}

// The price, low and high lines both frames show.
QString price_lines(const ShareRecord& r) {
    return text("stock_grid_c2") + QStringLiteral(": ") + format_money(r.shares_value) + USD + CRLF +
           text("stock_grid_c3") + QStringLiteral(": ") + format_money(r.shares_min1) + USD + CRLF +
           text("stock_grid_c4") + QStringLiteral(": ") + format_money(r.shares_max1) + USD;
}

// An empty grid on its header row with the heading text of `key` and exactly `columns` columns.
void start_grid(grid_model& grid, const char* key, int columns) {
    grid.set_rows(1);
    grid.clear();
    grid.set_format_string(text(key));
    // Set after the format string, so the count given here has the last word whatever number of
    // headings the language text holds.
    grid.set_cols(columns);
}

// Appends one row and gives its index: on a grid with only the header, rows goes from 1 to 2 and
// the result is 1.
int new_row(grid_model& grid) {
    grid.set_rows(grid.rows() + 1);
    return grid.rows() - 1;
}

void set_blue_key(grid_model& grid, int row, int col, const char* key) {
    grid.set_text(row, col, text(key));
    grid.set_fore_colour(row, col, BLUE);
    grid.set_bold(row, col, true);
}

void set_black(grid_model& grid, int row, int col, const QString& value) {
    grid.set_text(row, col, value);
    grid.set_fore_colour(row, col, COLOUR_BLACK);
}

// The sector as the player reads it. The game's data spells one sector "technlogy"; the records, save games and
// network lines keep that spelling, only the list mends it.
QString sector_caption(const QString& sector_text) {
    return sector_text == QLatin1String("technlogy") ? QStringLiteral("technology") : sector_text;
}

void add_share_row(grid_model& grid, int16_t stock) {
    const ShareRecord& r = share_at(stock);
    const int row = new_row(grid);
    grid.set_row_data(row, stock);
    set_blue_key(grid, row, COL_BUY, "stock_grida2");
    set_blue_key(grid, row, COL_CHART, "stock_gridb2");
    set_black(grid, row, COL_NAME, r.shares_aname);
    // A bankrupt company keeps its two key cells and its name, but the early return leaves the
    // columns from available shares to high without text.
    if (r.shares_konkurs == 1) {
        grid.set_text(row, COL_SECTOR, QStringLiteral("bankrupt"));
        grid.set_fore_colour(row, COL_SECTOR, RED);
        return;
    }
    set_black(grid, row, COL_SECTOR, sector_caption(r.shares_abranchname));
    set_black(grid, row, COL_AVAILABLE, count_text(r.shares_noshares));
    grid.set_text(row, COL_PRICE, format_money(r.shares_value));
    // Compared with the previous price: 110 after 100 is green, 90 is red, an equal price black. A
    // split halves 1000 to 500 and sets the previous price to 250, so the row shows green.
    grid.set_fore_colour(row, COL_PRICE, r.shares_value > r.shares_lastvalue   ? GREEN
                                         : r.shares_value < r.shares_lastvalue ? RED
                                                                               : COLOUR_BLACK);
    set_black(grid, row, COL_LOW, format_money(r.shares_min1));
    set_black(grid, row, COL_HIGH, format_money(r.shares_max1));
}

} // namespace

QString worth_text(int32_t company) {
    net_worth_parts parts;
    double cash = 0;
    failure_record ignored;
    // The two lookups are guarded separately, so a net worth that fails does not cost the cash
    // line. A value that could not be read keeps its initial one, which for the cash is 0.
    guarded(ignored, "net worth", [&] { get_net_worth(company, parts); });
    guarded(ignored, "cash", [&] { cash = g_companies.at(std::size_t(company)).barvermoegen; });
    return text("bu_stat10") + QLatin1Char(' ') + format_money(parts.net_worth) + USD + CRLF + text("bu_stat9") +
           QLatin1Char(' ') + format_money(cash) + USD;
}

QString portfolio_total_text(double total) {
    return text("stock_total1") + QLatin1Char(' ') + format_money(total) + USD;
}

QString buy_offer_text(int16_t stock) {
    const ShareRecord& r = share_at(stock);
    return text("stock_grid_c1") + QLatin1Char(' ') + r.shares_aname + CRLF + price_lines(r) + CRLF +
           text("stock_grid_c5") + QStringLiteral(": ") + count_text(r.shares_noshares) + QStringLiteral(" shares");
}

QString sell_offer_text(int16_t stock) {
    const ShareRecord& r = share_at(stock);
    return text("stock_grid_c6") + QLatin1Char(' ') + r.shares_aname + CRLF + price_lines(r);
}

int32_t typed_count(const QString& text) { return to_long(val_number(text)); }

void fill_share_list(grid_model& grid) {
    start_grid(grid, "stock_grid2", SHARE_COLUMNS);
    // The count is capped at the table's size, so the loop stays within the slots. Company i lands
    // on row i + 1, below the header.
    for (int32_t i = 0; i < std::min<int32_t>(glob_sharecnt, SHARE_SLOTS); ++i)
        add_share_row(grid, int16_t(i));
    grid.set_current(0, 0);
}

double fill_portfolio(grid_model& grid, int32_t company) {
    start_grid(grid, "stock_grid1", PORTFOLIO_COLUMNS);
    double total = 0;
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    // The loop is bounded by anzahlaktien and not by the vector's size, because buy_shares keeps
    // the vector one element longer than the number of holdings.
    for (int32_t j = 0; j < c.anzahlaktien; ++j) {
        const PortfolioRecord& entry = c.user_aktien.at(std::size_t(j));
        // Selling out or a bankruptcy leaves the entry in place with 0 shares. Skipping it makes
        // row and entry numbers drift apart: with entry 0 empty, entry 1 is on row 1.
        if (entry.shares_held < 1)
            continue;
        const ShareRecord& r = share_at(entry.share_index);
        const double value = entry.shares_held * r.shares_value;
        const int row = new_row(grid);
        grid.set_row_data(row, entry.share_index);
        set_blue_key(grid, row, COL_SELL, "stock_grida1");
        set_black(grid, row, COL_HELD, count_text(entry.shares_held));
        set_black(grid, row, COL_COMPANY, r.shares_aname);
        set_black(grid, row, COL_PAID, format_money(entry.purchase_total));
        set_black(grid, row, COL_VALUE, format_money(value));
        // Adds the unformatted value, for example 50 shares at 120 add 6000, so rounding in the
        // displayed texts does not build up in the total.
        total += value;
    }
    return total;
}
