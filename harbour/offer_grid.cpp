// The freight-offer grid: the offers of one harbour or of all that suit a ship kind and the filters.
#include "harbour/freight_columns.h"
#include "harbour/free_capacity.h"
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "platform/event_loop.h"
#include "platform/grid_sort.h"
#include "simulation/freight_market.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int16_t PASSENGER_GOODS = 21; // the passengers' goods kind, admitted by the ferries' and liners' kinds
constexpr int16_t OPEN_TO_ALL = -1;
constexpr int32_t NO_OFFER = 0;                          // row data of a row whose offer was taken
constexpr game_colour COLOUR_TAKEN = game_rgb(128, 128, 128);

// What decides whether an offer is listed, fixed for one fill.
struct offer_filter {
    QString category;                   ///< ship kind; empty lists every kind of offer
    bool harbour_given = false;
    bool ship_given = false;
    std::optional<ShipTypeRecord> type; ///< the ship's type, when a ship is given and readable
    int16_t reservonly = ANY_RESERVATION;
    QString continent;                  ///< of the destination; empty: any
    QString continent_source;           ///< of the offer's harbour; empty: any

    bool type_has(int32_t ShipTypeRecord::*places) const { return type && (*type).*places > 0; }
    bool no_passenger_places() const { return type && type->anzahl_passagiere == 0; }
};

bool tanker_goods(const GoodsRecord& goods) {
    return goods.warenname == QLatin1String("Chemicals liquid") || goods.warenname == QLatin1String("Chemicals gases") ||
           (goods.containertype >= 5 && goods.containertype <= 7);
}

bool suits_category(const offer_filter& f, int16_t g, const GoodsRecord& goods) {
    const int32_t kind = goods.containertype;
    const bool vehicles = kind == CONTAINERTYPE_CARS || kind == CONTAINERTYPE_TRAILERS;
    if (f.category == QLatin1String("PASSENGERS"))
        return g == 0 || g == PASSENGER_GOODS;
    if (f.category == QLatin1String("FERRY"))
        return g == 0 || g == PASSENGER_GOODS || vehicles;
    if (f.category == QLatin1String("TANKER"))
        return g == 0 ||
               (tanker_goods(goods) && !(g == PASSENGER_GOODS && (!f.ship_given || f.no_passenger_places())));
    if (f.category == QLatin1String("CARGO") || f.category == QLatin1String("CONTAINER")) {
        if (g == PASSENGER_GOODS && (!f.ship_given || f.no_passenger_places()))
            return false;
        if (kind >= 5 && kind <= 7)
            return false;
        if (kind == CONTAINERTYPE_CARS)
            return f.type_has(&ShipTypeRecord::cars);
        if (kind == CONTAINERTYPE_TRAILERS)
            return f.type_has(&ShipTypeRecord::trailers);
    }
    return true;
}

bool admitted(const offer_filter& f, const HarbourRecord& here, const FreightOfferRecord& o) {
    if (o.o_frachtcodes < 0 || o.o_frachtcodes >= glob_fracht_cnt)
        return false; // a goods kind the catalogue does not hold cannot be shown or taken
    if (!suits_category(f, o.o_frachtcodes, goods_at(o.o_frachtcodes)))
        return false;
    if (o.o_frachtcodes == 0 && !(f.harbour_given && f.ship_given))
        return false;
    if (f.reservonly >= 0 && o.o_frachtreserve != f.reservonly)
        return false;
    if (!f.continent.isEmpty() &&
        (o.o_frachtdest < 0 || o.o_frachtdest >= glob_hafen_cnt || harbour_at(o.o_frachtdest).kontinent != f.continent))
        return false;
    return f.continent_source.isEmpty() || here.kontinent == f.continent_source;
}

QString remark(int32_t kind, const freight_texts& texts) {
    switch (kind) {
    case 5: return texts.tanker;
    case 6: return texts.gas_tanker;
    case 7: return texts.heated_tanks;
    case CONTAINERTYPE_CARS:
    case CONTAINERTYPE_TRAILERS: return texts.ferry;
    default: return {};
    }
}

// What an offer's columns 2 to 12 show, as the offer stood at the fill.
struct offer_cells {
    FreightOfferRecord offer;
    QString goods_name;
    int32_t kind = 0;              ///< containertype of the goods
    double revenue = 0;            ///< already raised by the comfort stars
    std::optional<QString> owner;  ///< namereeder of the reserving company; unset when it cannot be read
};

// Everything one fill's rows are written from, so that a row written late shows what it would have at the fill.
struct offer_fill {
    freight_texts texts;
    QString category;
    bool ship_given = false;
    int16_t uidx = 0;
    std::vector<offer_cells> rows;
};

void write_reservation(grid_model& grid, int row, const offer_cells& c, int16_t uidx, const freight_texts& texts) {
    const int16_t reserve = c.offer.o_frachtreserve;
    if (reserve == OFFER_OPEN) {
        grid.set_text(row, 10, texts.open);
    } else if (reserve == OPEN_TO_ALL) {
        grid.set_text(row, 10, texts.open_to_all);
    } else if (reserve < 0) {
        grid.set_text(row, 10, QStringLiteral("?"));
    } else if (c.owner) {
        grid.set_text(row, 10, *c.owner);
        grid.set_fore_colour(row, 10, reserve == uidx ? COLOUR_DAYS_RED : COLOUR_BLACK);
    }
}

// Columns 3 to 12 of an offer other than the placeholder.
void write_offer_columns(grid_model& grid, int row, const offer_cells& c, const offer_fill& fill, failure_record& log) {
    const FreightOfferRecord& o = c.offer;
    const freight_texts& texts = fill.texts;
    const int32_t kind = c.kind;
    const double revenue = c.revenue;
    const bool passengers = kind == CONTAINERTYPE_PASSENGERS;
    int32_t amount = 0;
    guarded(log, "amount", [&] { amount = to_long(o.o_frachtteu); });
    guarded(log, "units", [&] {
        if (passengers) {
            grid.set_text(row, 2, passenger_text(amount, c.goods_name));
            return;
        }
        if ((kind >= 5 && kind <= 7) || kind == CONTAINERTYPE_CARS || kind == CONTAINERTYPE_TRAILERS)
            grid.set_text(row, 3, QStringLiteral("-"));
        else if (fill.category == QLatin1String("CONTAINER") || !fill.ship_given)
            grid.set_text(row, 3, format_value(amount, QStringLiteral("#0")));
        if (kind == CONTAINERTYPE_CARS || kind == CONTAINERTYPE_TRAILERS)
            grid.set_text(row, 2, vehicle_text(amount, c.goods_name));
        grid.set_text(row, 4, weight_text(o.o_frachtweight));
        grid.set_alignment(row, 4, cell_alignment::right);
        grid.set_text(row, 5, texts.unit_kind_text(kind));
    });
    guarded(log, "revenue", [&] {
        grid.set_text(row, 6, usd(revenue));
        grid.set_alignment(row, 6, cell_alignment::right);
        write_deadline_cells(grid, row, 8, o.o_frachtlimit, o.o_frachtpen, deadline_colour(o.o_frachtlimit), texts);
    });
    guarded(log, "reservation", [&] { write_reservation(grid, row, c, fill.uidx, texts); });
    guarded(log, "unit price", [&] {
        const double per = passengers ? double(amount > 0 ? amount : 1) : (o.o_frachtweight > 0 ? o.o_frachtweight : 1);
        grid.set_text(row, 7, format_money(revenue / per) + (passengers ? QStringLiteral(" USD/p") : QStringLiteral(" USD/t")));
        grid.set_alignment(row, 7, cell_alignment::right);
        grid.set_text(row, 11, texts.take_now);
        if (!passengers)
            grid.set_text(row, 12, remark(kind, texts));
    });
}

// Columns 2 to 12 of a row, when something first reads them.
void write_offer_row(grid_model& grid, int row, const offer_cells& c, const offer_fill& fill) {
    failure_record log; // every step stands alone; nothing is reported
    guarded(log, "goods", [&] { grid.set_text(row, 2, c.goods_name); });
    if (c.offer.o_frachtcodes != 0)
        write_offer_columns(grid, row, c, fill, log);
}

// What an admitted offer's row will show, read now.
offer_cells cells_of(const FreightOfferRecord& o, double stars) {
    const GoodsRecord& goods = goods_at(o.o_frachtcodes);
    offer_cells c{o, goods.warenname, goods.containertype, o.o_frachtergtrag * stars, std::nullopt};
    if (o.o_frachtreserve >= 0) {
        failure_record ignored;
        guarded(ignored, "owner", [&] { c.owner = company_at(o.o_frachtreserve).namereeder; });
    }
    return c;
}

// The filter of a fill: for ship optsidx its type's kind replaces scodeopt.
offer_filter filter_for(int16_t g_hidx2, int16_t optsidx, const QString& scodeopt, int16_t reservonly,
                        const QString& continent, const QString& continent_source, failure_record& log) {
    offer_filter f{scodeopt, g_hidx2 != ALL_HARBOURS, optsidx != NO_SHIP, std::nullopt, reservonly, continent,
                   continent_source};
    if (f.ship_given) {
        f.category.clear();
        guarded(log, "ship kind", [&] {
            f.type = ship_type_at(ship_at(optsidx).s_info_idx);
            f.category = f.type->sub_typ;
        });
    }
    return f;
}

// Calls row(j, here, k, o) for each offer k of harbour j's market, harbour by harbour from first to last, that
// the filter lists; after each harbour, between_harbours().
template <typename Row, typename Between>
void each_listed_offer(const offer_filter& f, int32_t first, int32_t last, failure_record& log, Row row,
                       Between between_harbours) {
    for (int32_t j = first; j <= last; ++j) {
        const HarbourRecord* here = nullptr;
        guarded(log, "harbour", [&] { here = &harbour_at(j); });
        for (int32_t k = 1; here && k <= here->o_frachtcodes.count(); ++k) {
            FreightOfferRecord o;
            if (guarded_test(log, "offer", [&] {
                    o = offer_at(j, k);
                    return admitted(f, *here, o);
                }))
                row(j, *here, k, o);
        }
        between_harbours();
    }
}

// Clears the busy flag however the fill ends.
struct busy_flag {
    bool& flag;
    explicit busy_flag(bool& f) : flag(f) { flag = true; }
    ~busy_flag() { flag = false; }
};

} // namespace

void harbour_logic::show_availablefreights(grid_model& grid, int16_t uidx, int16_t g_hidx2, int16_t optsidx,
                                           const QString& scodeopt, int16_t reservonly, int32_t starscount,
                                           const QString& continent, const QString& continent_source) {
    if (offer_fill_busy_) {
        call_hook(g_hooks.kit.beep);
        return;
    }
    busy_flag busy(offer_fill_busy_);
    failure_record log; // every step stands alone; nothing is reported
    guarded(log, "grid set-up", [&] {
        grid.clear();
        grid.set_rows(1);
        grid.set_cols(9);
    });
    const offer_filter f = filter_for(g_hidx2, optsidx, scodeopt, reservonly, continent, continent_source, log);
    guarded(log, "grid headings", [&] {
        const bool kind_columns = is_tonnage_or_passenger_kind(f.category);
        const QString format = f.harbour_given ? (kind_columns ? text_of("fr_freightinfo3") : text_of("fr_freightinfo4"))
                                               : (kind_columns ? text_of("fr_freightinfo5") : text_of("fr_freightinfo6"));
        grid.set_format_string(format + QStringLiteral("  "));
        grid.set_current(0, 0);
        grid.autosize(0, grid.cols() - 2);
    });
    do_events(1);
    sel_offer_row = NO_GRID_ROW;
    sel_cargo_row = NO_GRID_ROW;

    // The columns past the destination are written only when something reads them (the computer players read
    // row data alone); the fill keeps what they are written from.
    const auto fill = std::make_shared<offer_fill>();
    fill->texts = freight_texts::load();
    fill->category = f.category;
    fill->ship_given = f.ship_given;
    fill->uidx = uidx;
    // A heading text of two columns or fewer leaves nothing to defer: its rows are written at once.
    const bool deferred = guarded_test(log, "deferred columns", [&] {
        grid.defer_cells(2, grid.cols() - 1, [&grid, fill](int32_t key, int row) {
            write_offer_row(grid, row, fill->rows.at(std::size_t(key)), *fill);
        });
        return true;
    });
    const double stars = comfort_factor(starscount);
    const int32_t first = f.harbour_given ? g_hidx2 : 0;
    const int32_t last = f.harbour_given ? g_hidx2 : glob_hafen_cnt - 1;
    int row = 1;
    each_listed_offer(
        f, first, last, log,
        [&](int32_t j, const HarbourRecord& here, int32_t k, const FreightOfferRecord& o) {
            guarded(log, "row", [&] {
                grid.add_item(QStringLiteral("-"));
                grid.set_current_row(row);
                grid.set_text(row, 0, f.harbour_given ? QString::number(row) + QLatin1Char('.') : here.name);
                grid.set_row_data(row, k);
                grid.set_row_tag(row, j);
                if (o.o_frachtdest >= 0)
                    grid.set_text(row, 1, harbour_at(o.o_frachtdest).name);
            });
            guarded(log, "offer columns", [&] {
                fill->rows.push_back(cells_of(o, stars));
                if (deferred)
                    grid.set_deferred(row, int32_t(fill->rows.size() - 1));
                else
                    write_offer_row(grid, row, fill->rows.back(), *fill);
            });
            ++row;
        },
        [] { do_events(2); });
    guarded(log, "sort", [&] {
        grid.autosize(0, grid.cols() - 1);
        do_events(1);
        grid.set_current_col(1);
        grid.sort(grid_sort::text_ascending_no_case, 1);
        grid.autosize(0, grid.cols() - 2);
    });
    do_events(1);
}

std::vector<int32_t> offers_listed_for(int16_t harbour, int16_t ship) {
    failure_record log; // as in the fill: every step stands alone
    const offer_filter f = filter_for(harbour, ship, QString(), ANY_RESERVATION, QString(), QString(), log);
    std::vector<int32_t> offers;
    std::vector<QString> destinations; // column 1 of the fill's rows: empty for none or one out of the catalogue
    each_listed_offer(
        f, harbour, harbour, log,
        [&](int32_t, const HarbourRecord&, int32_t k, const FreightOfferRecord& o) {
            offers.push_back(k);
            destinations.emplace_back();
            if (o.o_frachtdest >= 0)
                guarded(log, "destination", [&] { destinations.back() = harbour_at(o.o_frachtdest).name; });
        },
        [] {});
    // The grid's sort of the fill: by destination ignoring case, rows that rank equal in their order.
    const std::vector<int> order = stable_order(int(offers.size()), [&](int a, int b) {
        const int c = QString::compare(destinations[std::size_t(a)], destinations[std::size_t(b)], Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    });
    std::vector<int32_t> sorted;
    sorted.reserve(offers.size());
    for (const int i : order)
        sorted.push_back(offers[std::size_t(i)]);
    return sorted;
}

std::vector<harbour_logic::shown_offer> harbour_logic::shown_offers() const {
    std::vector<shown_offer> rows;
    failure_record ignored;
    guarded(ignored, "rows shown", [&] {
        for (int r = 1; r < VSFlexGrid2.rows(); ++r) {
            QStringList cells;
            for (int col = 1; col < VSFlexGrid2.cols(); ++col)
                cells << VSFlexGrid2.text(r, col);
            rows.push_back({VSFlexGrid2.row_data(r), VSFlexGrid2.text(r, 0), VSFlexGrid2.text(r, 1),
                            VSFlexGrid2.text(r, 2), cells});
        }
    });
    return rows;
}

std::vector<harbour_logic::shown_offer> harbour_logic::offers_seen_in(int16_t harbour) const {
    bool this_market = true;
    failure_record ignored;
    guarded(ignored, "rows' harbour", [&] {
        for (int r = 1; r < VSFlexGrid2.rows() && this_market; ++r)
            this_market = VSFlexGrid2.row_tag(r) == harbour;
    });
    return this_market ? shown_offers() : std::vector<shown_offer>{};
}

void harbour_logic::keep_offer_rows(const std::vector<shown_offer>& before, int32_t taken, bool taken_out,
                                    int32_t count_before, const std::optional<CargoRecord>& freight) {
    failure_record ignored;
    guarded(ignored, "rows kept", [&] {
        grid_model& grid = VSFlexGrid2;
        const int32_t count_after = market_count(visit_hidx);
        // Where each offer stands in the market now: the one taken out closes its gap, its remainder is last.
        auto now_at = [&](int32_t k) {
            if (!taken_out || k < taken)
                return k;
            if (k > taken)
                return k - 1;
            return count_after == count_before ? count_after : NO_OFFER;
        };
        std::map<int32_t, int> row_of; // offer now -> its row in the new fill
        for (int r = grid.rows() - 1; r >= 1; --r)
            row_of[grid.row_data(r)] = r;
        // A freight put back is the market's last offer now; the greyed row of the offer it was taken from is
        // known by that freight, not by what the new offer reads.
        const bool put_back = taken == NO_OFFER_TAKEN && freight && count_after == count_before + 1;
        QString returned_to;
        for (std::size_t i = 0; put_back && i < before.size() && returned_to.isEmpty(); ++i) {
            const auto it = taken_whole_.find(before[i].label);
            if (before[i].offer == NO_OFFER && it != taken_whole_.end() && it->second.freight == freight)
                returned_to = before[i].label;
        }
        std::vector<int> order;
        std::vector<bool> placed(std::size_t(grid.rows()), false);
        const auto keep_at = [&](int r, const shown_offer& seen, const QStringList& cells) {
            placed[std::size_t(r)] = true;
            grid.set_text(r, 0, seen.label);
            // The row reads as the player saw it: an offer put back shows what its row showed before it was taken.
            for (int col = 1; col <= int(cells.size()) && col < grid.cols(); ++col)
                if (grid.text(r, col) != cells.at(col - 1))
                    grid.set_text(r, col, cells.at(col - 1));
            order.push_back(r);
        };
        for (const shown_offer& seen : before) {
            const auto found = seen.offer == NO_OFFER ? row_of.end() : row_of.find(now_at(seen.offer));
            if (found != row_of.end() && !placed[std::size_t(found->second)]) {
                // What was taken from an offer changes what its row reads; an offer untouched keeps its texts.
                keep_at(found->second, seen, seen.offer == taken ? QStringList() : seen.cells);
                continue;
            }
            if (seen.offer == NO_OFFER && !returned_to.isEmpty() && seen.label == returned_to) {
                const auto back = row_of.find(count_after);
                if (back != row_of.end() && !placed[std::size_t(back->second)]) {
                    keep_at(back->second, seen, taken_whole_.at(seen.label).cells);
                    taken_whole_.erase(seen.label);
                    continue;
                }
            }
            if (seen.offer != NO_OFFER)
                taken_whole_[seen.label] = {seen.cells, seen.offer == taken ? freight : std::nullopt};
            grid.add_item(seen.label);
            const int r = grid.rows() - 1;
            placed.push_back(true);
            grid.set_row_data(r, NO_OFFER);
            // Still a row of this market: the next CHARTER keeps the rows in place again.
            grid.set_row_tag(r, visit_hidx);
            grid.set_text(r, 1, seen.destination);
            grid.set_text(r, 2, seen.goods);
            for (int col = 0; col < 3; ++col)
                grid.set_fore_colour(r, col, COLOUR_TAKEN);
            order.push_back(r);
        }
        // A new offer takes the next number after those the player sees, not its place in the fill, which one
        // of the kept numbers may already bear.
        int highest = 0;
        for (const shown_offer& seen : before)
            if (seen.label.endsWith(QLatin1Char('.')))
                highest = std::max(highest, seen.label.chopped(1).toInt());
        for (int r = 1; r < int(placed.size()); ++r)
            if (!placed[std::size_t(r)]) {
                if (highest > 0 && grid.text(r, 0).endsWith(QLatin1Char('.')))
                    grid.set_text(r, 0, QString::number(++highest) + QLatin1Char('.'));
                order.push_back(r);
            }
        std::vector<int> rank(std::size_t(grid.rows()), 0);
        for (std::size_t i = 0; i < order.size(); ++i)
            rank[std::size_t(order[i])] = int(i);
        grid.set_compare([&rank](int r1, int r2) { return rank.at(std::size_t(r1)) - rank.at(std::size_t(r2)); });
        failure_record sorting;
        guarded(sorting, "arrange", [&] { grid.sort(grid_sort::custom, 0); });
        grid.set_compare([this](int r1, int r2) { return VSFlexGrid2_Compare(r1, r2); });
    });
}
