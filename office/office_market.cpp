// The office's freight market: filters, harbour and ship lists, the offer grid and the chosen offer.
#include "office/office_market.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "harbour/harbour_logic.h"
#include "office/ship_status.h"
#include "platform/event_loop.h"
#include "simulation/ship_event_support.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <array>
#include <optional>

namespace {

constexpr int RESERVATION_COL = 10;
constexpr int REMARK_COL = 12;

const std::array<const char*, 6> TYPE_CODES = {"", "CONTAINER", "CARGO", "TANKER", "PASSENGERS", "FERRY"};
constexpr int16_t PASSENGER_OPTION = 4;
const std::array<const char*, 8> CONTINENTS = {"",           "Africa",      "Asia",          "Australia",
                                               "Europe",     "Middle East", "North America", "South America"};

grid_sort header_sort(int col) {
    switch (col) {
    case 0: return grid_sort::numeric_ascending;
    case 3: case 4: case 6: case 7: case 8: return grid_sort::numeric_descending;
    case RESERVATION_COL: return grid_sort::custom;
    default: return grid_sort::generic_ascending;
    }
}

// The whole number a cell's text starts with; 0 for a text without one ("-").
int32_t leading_amount(const QString& text) { return to_long(leading_number(text).value_or(0)); }

// The goods picture: the data set's PNG, else the player's add-on bitmap; a name that is no plain file
// name gives none.
QString goods_picture_file(const QString& bildname) {
    if (!is_plain_file_name(bildname))
        return QString();
    const QString png = game_path(g_app_path + QStringLiteral("harbors\\good\\") + bildname + QStringLiteral(".png"));
    if (QFileInfo(png).isFile())
        return png;
    return game_path(g_app_path + QStringLiteral("user_addons\\goods\\") + bildname + QStringLiteral(".bmp"));
}

} // namespace

QString type_code_of(int16_t option) {
    return option >= 0 && option < int16_t(TYPE_CODES.size()) ? QString::fromLatin1(TYPE_CODES.at(std::size_t(option)))
                                                                : QString();
}

int32_t stars_of(int16_t option) { return option >= 0 && option <= 2 ? 3 + option : 0; }

QString continent_of(int16_t option) {
    return option >= 0 && option < int16_t(CONTINENTS.size()) ? QString::fromLatin1(CONTINENTS.at(std::size_t(option)))
                                                                : QString();
}

std::vector<list_entry> own_ships(int32_t company) {
    std::vector<list_entry> list;
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = g_ships.at(std::size_t(i));
        if (s.ownerindex == company && s.valid == SHIP_IN_SERVICE)
            list.push_back({s.name1, i});
    }
    return list;
}

std::vector<list_entry> harbours_of(const QString& continent) {
    std::vector<list_entry> list;
    for (const list_entry& h : harbour_entries())
        if (continent.isEmpty() || g_harbours.at(std::size_t(h.data)).kontinent == continent)
            list.push_back(h);
    return list;
}

void office_market::open(int16_t woher, int16_t company) {
    office_company = company;
    market_opened_from = woher;
    grid_shown = false;
    Label_resinfo.clear();
    market_harbour = MARKET_NOTHING;
    market_ship = NO_CHOICE;
    clear_pick();
    g_route_count = 0;
    Check_resonly = 0;
    comfort_shown = Option1 == PASSENGER_OPTION;
    VSFlexGrid2.set_compare([this](int r1, int r2) { return VSFlexGrid2_Compare(r1, r2); });
}

void office_market::refresh_grid(bool with_hourglass) {
    if (filling_) {
        fill_due_ = true;
        return;
    }
    filling_ = true;
    const auto filled = qScopeGuard([this] { filling_ = false; });
    std::optional<hourglass> busy;
    if (with_hourglass) {
        busy.emplace();
        do_events(1);
    }
    do {
        fill_due_ = false;
        fill_chosen();
    } while (fill_due_);
    show_pick();
}

// Freight Info shows the chosen offer alone: a new harbour, view, filter or ship leaves nothing of the one before.
void office_market::clear_pick() {
    sel_row = NO_MARKET_ROW;
    sel_goods = 0;
    sel_amount = 0;
    pending_advance = 0;
    Text_use.clear();
    Label_use.clear();
    goods_picture.clear();
    image_shown = false;
}

// The grid highlights the chosen row and nothing else: the fill leaves its last row's cell current, and a click
// given while it ran (which chose nothing) the cell it landed on.
void office_market::show_pick() {
    failure_record ignored;
    guarded(ignored, "highlight", [&] {
        if (sel_row >= 1 && sel_row < VSFlexGrid2.rows())
            VSFlexGrid2.select(sel_row, 2, sel_row, VSFlexGrid2.cols() - 1);
        else
            VSFlexGrid2.set_current(0, VSFlexGrid2.current_col());
    });
}

void office_market::fill_chosen() {
    if (market_harbour >= MARKET_WORLDWIDE) {
        twkfreight_logic().show_availablefreights(VSFlexGrid2, office_company, market_harbour, NO_SHIP,
                                                  get_optionscode(), get_usercode(), get_stars(), get_continent(),
                                                  get_continents());
        return;
    }
    if (market_ship < 0)
        return;
    failure_record ignored;
    guarded(ignored, "cargo", [&] {
        QString summary;
        twkfreight_logic().show_loadedfreights(VSFlexGrid2, market_ship, summary,
                                               ship_at(market_ship).c_frachtcodes.count(), 1, ALL_ITEMS, 0);
    });
}

void office_market::List_h2_Click(int16_t harbour) {
    Label_resinfo.clear();
    market_ship = NO_CHOICE;
    clear_pick();
    market_harbour = harbour;
    if (market_harbour >= 0) {
        grid_shown = true;
        refresh_grid(false);
    }
}

void office_market::Command30_Click() {
    Label_resinfo.clear();
    market_ship = NO_CHOICE;
    clear_pick();
    market_harbour = MARKET_WORLDWIDE;
    grid_shown = true;
    refresh_grid();
}

void office_market::filter_changed() {
    if (market_harbour < MARKET_WORLDWIDE)
        return;
    Label_resinfo.clear();
    clear_pick();
    refresh_grid();
}

void office_market::Option1_Click(int16_t index) {
    Option1 = index;
    filter_changed();
    comfort_shown = index == PASSENGER_OPTION;
    if (!comfort_shown && Option2 != 0) {
        Option2 = 0;
        filter_changed();
    }
}

void office_market::List_s2_Click(int16_t ship) {
    Label_resinfo.clear();
    market_harbour = MARKET_NOTHING;
    market_ship = ship;
    if (market_ship >= 0) {
        failure_record ignored;
        guarded(ignored, "status", [&] { Label_resinfo = get_ship_text(ship); });
        clear_pick();
        refresh_grid(false);
    }
    grid_shown = true;
}

void office_market::VSFlexGrid2_MouseDown(int mouse_row, int mouse_col) {
    const hourglass busy;
    do_events(1);
    guarded_statement([&] {
        // Rows still coming in are sorted by the fill itself.
        if (mouse_row != 0 || mouse_col < 0 || filling_)
            return;
        VSFlexGrid2.set_current_col(mouse_col);
        VSFlexGrid2.sort(header_sort(mouse_col));
        if (mouse_col == RESERVATION_COL)
            VSFlexGrid2.set_current_row(1);
    });
}

int office_market::VSFlexGrid2_Compare(int row1, int row2) const {
    if (row1 < 1 || row2 < 0)
        return 0;
    return compare_money_cells(VSFlexGrid2, VSFlexGrid2.current_col(), row1, row2);
}

// The offer is read from the row itself, its harbour from the row's tag: a row is only ever read together with
// the harbour it came from. A click while the grid is being filled anew chooses nothing: its rows are going.
void office_market::VSFlexGrid2_MouseUp() {
    if (filling_)
        return;
    const int r = VSFlexGrid2.current_row();
    if (r >= 1 && market_harbour >= MARKET_WORLDWIDE) {
        failure_record ignored;
        guarded(ignored, "offer", [&] {
            sel_offer = VSFlexGrid2.row_data(r);
            sel_harbour = VSFlexGrid2.row_tag(r);
        });
        guarded(ignored, "goods", [&] { sel_goods = harbour_at(sel_harbour).o_frachtcodes.item(sel_offer); });
        guarded(ignored, "amount", [&] {
            int32_t amount = 0;
            switch (goods_at(sel_goods).containertype) {
            case CONTAINERTYPE_PASSENGERS: amount = leading_amount(VSFlexGrid2.text(r, 2)); Label_use = QStringLiteral("pass."); break;
            case CONTAINERTYPE_CARS: amount = leading_amount(VSFlexGrid2.text(r, 2)); Label_use = QStringLiteral("cars"); break;
            case CONTAINERTYPE_TRAILERS: amount = leading_amount(VSFlexGrid2.text(r, 2)); Label_use = QStringLiteral("trail."); break;
            default:
                amount = leading_amount(VSFlexGrid2.text(r, 3));
                Label_use = QStringLiteral("teus");
                if (amount == 0) {
                    amount = leading_amount(VSFlexGrid2.text(r, 4));
                    Label_use = QStringLiteral("tons");
                }
            }
            sel_amount = amount;
            Text_use = QString::number(amount);
        });
        guarded(ignored, "picture", [&] {
            goods_picture = goods_picture_file(goods_at(sel_goods).bildname);
            image_shown = true;
        });
        guarded(ignored, "text", [&] {
            Label_resinfo = get_text_reserv() + QStringLiteral("\r\n\r\n") + VSFlexGrid2.text(r, REMARK_COL);
        });
        guarded(ignored, "highlight", [&] { VSFlexGrid2.select(r, 2, r, VSFlexGrid2.cols() - 1); });
    }
    // The heading row holds no offer: a release there (a sort) leaves no row chosen.
    sel_row = r >= 1 ? int16_t(r) : NO_MARKET_ROW;
}
