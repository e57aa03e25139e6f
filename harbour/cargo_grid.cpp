// The cargo-on-board grid: one row per freight aboard, days-left colours, the visit's tint, the free capacities.
#include "harbour/freight_columns.h"
#include "harbour/free_capacity.h"
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/player_text.h"
#include "core/records.h"
#include "platform/event_loop.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <cmath>

namespace {

// Turns one ship's cargo list into grid rows, a summary text and a stored free capacity, in a
// single pass. Headings are laid out only when the caller asks for them; otherwise new rows join
// those already there, so several ships can share one grid. Each freight is filtered, given a row,
// added to the capacity count and written cell by cell, and then the whole grid is sorted and
// renumbered. The row data filled here links a clicked row back to the ship's list, because row
// order and cargo order differ after the sort.
const QString CRLF = QStringLiteral("\r\n");
constexpr double SHORT_OVERLOAD = 0.2; // up to this share over the deadweight the summary warns without advice

// Headings from the language text of the ship kind; the ship's name goes in as column 1 for the scheduler.
QString cargo_format(const QString& kind, bool ship_name_column) {
    QString format = (is_tonnage_or_passenger_kind(kind) ? text_of("fr_freightinfo1") : text_of("fr_freightinfo2")) +
                     QStringLiteral("  ");
    const qsizetype bar = format.indexOf(QLatin1Char('|'));
    // The ship heading goes in before the first bar, so "No|Port" becomes "No|<Ship      |Port"
    // and the later headings move one column right. A text without a bar stays as it is.
    if (ship_name_column && bar >= 0)
        format = format.left(bar) + QStringLiteral("|<") + text_of("sched_ship1") + QStringLiteral("      ") +
                 format.mid(bar);
    return format;
}

void set_up_cargo_grid(grid_model& grid, const QString& kind, bool ship_name_column, failure_record& log) {
    // One row is left after clearing, the heading row; freight rows start at 1.
    guarded(log, "grid set-up", [&] {
        grid.clear();
        grid.set_rows(1);
        grid.set_cols(ship_name_column ? 10 : 9);
    });
    guarded(log, "grid headings", [&] { grid.set_format_string(cargo_format(kind, ship_name_column)); });
    guarded(log, "grid widths", [&] {
        grid.set_current(0, 0);
        grid.autosize(0, grid.cols() - 2);
        grid.set_current_col(1);
    });
}

// A ship type without deadweight that carries weight has no share to show.
QString ratio_text(double ratio) {
    return std::isfinite(ratio) ? format_value(100 * ratio, QStringLiteral("#0.0")) : QStringLiteral("-");
}

// The first line of a container or bulk ship: spare deadweight, or the overload with its share.
QString weight_line(const QString& kind, double weight, double dwt, const QString& free_teu) {
    const bool container = kind == QLatin1String("CONTAINER");
    const QString teus = free_teu + QStringLiteral(" TEUs");
    const QString load = text_of("fr_ginfo2a") + QLatin1Char(' ');
    if (weight <= dwt) {
        const QString spare = count_text(dwt - weight) + QLatin1Char(' ') + text_of("fr_ginfo3");
        return load + (container ? teus + QStringLiteral(", ") : QString()) + spare + CRLF;
    }
    // A ship of 10000 t carrying 10500 t has a ratio of 0.05: the line shows 500 t and 5.0%
    // without advice. At 12500 t the ratio is 0.25 and the advice follows. With a deadweight of 0
    // the ratio is infinite, so the advice appears and the share is a dash.
    const double ratio = dwt > 0 ? weight / dwt - 1 : INFINITY;
    const QString over = count_text(weight - dwt);
    const QString advice = ratio > SHORT_OVERLOAD ? text_of("fr_ginfo2d") : QString();
    if (container)
        return load + teus + QStringLiteral(", ") + text_of("fr_ginfo2b") + QLatin1Char(' ') + over +
               QLatin1Char(' ') + text_of("fr_ginfo2c") + QLatin1Char('(') + ratio_text(ratio) +
               (ratio > SHORT_OVERLOAD ? QStringLiteral("%) ") + advice : QStringLiteral("%)!")) + CRLF;
    return load + over + QLatin1Char(' ') + text_of("fr_ginfo2c") +
           QStringLiteral("! (") + ratio_text(ratio) + QStringLiteral("%) ") + advice + CRLF;
}

// A label and the count it shows, one blank apart, the count's thousands grouped.
QString count_line(const char* key, double count) { return join_words({text_of(key), count_text(count)}); }

QString reefer_lines(const capacity_count& count) {
    const QString teus = QStringLiteral(" TEUs");
    // The first figure is capped at the total free TEU and the second line shows the rest: 30
    // reefer and 20 total give 20 and 10.
    if (count.reefer_teu() > count.teu())
        return count_line("fr_ginfo4", count.teu()) + teus + CRLF + QLatin1Char(' ') +
               count_line("fr_ginfo5", count.reefer_teu() - count.teu()) + teus + CRLF;
    return count_line("fr_ginfo4", count.reefer_teu()) + teus + CRLF;
}

QString cargo_summary(const QString& kind, const ShipTypeRecord& type, const capacity_count& count) {
    const QString passengers = count_line("fr_ginfo1", count.passengers());
    QString text;
    if (kind == QLatin1String("PASSENGERS") || kind == QLatin1String("FERRY"))
        text = passengers;
    else if (kind == QLatin1String("CONTAINER"))
        text = weight_line(kind, count.weight(), type.dwt, count_text(count.teu())) + reefer_lines(count) + passengers;
    else if (is_bulk_kind(kind))
        text = weight_line(kind, count.weight(), type.dwt, QString()) + passengers;
    else
        return text_of("fr_ginfo6");
    if (type.cars > 0)
        text += CRLF + count_line("fr_cars1", count.cars());
    if (type.trailers > 0)
        text += CRLF + count_line("fr_trailers1", count.trailers());
    return text;
}

} // namespace

void harbour_logic::show_loadedfreights(grid_model& grid, int16_t g_sidx, QString& tx1, int32_t nofreight,
                                        int16_t firstflag, int32_t timelimitsonly, int16_t showshipname) {
    failure_record log; // every step stands alone; nothing is reported
    // Shifts every column after the row number by one when the ship's name takes column 1.
    const int s = showshipname ? 1 : 0;
    const ShipRecord* ship = nullptr;
    ShipTypeRecord type;
    // If the ship cannot be read, the pointer stays null and the loop runs over no items, but the
    // grid is still sorted and the summary still attempted.
    guarded(log, "ship", [&] {
        ship = &ship_at(g_sidx);
        type = ship_type_at(ship->s_info_idx);
    });
    const QString kind = type.sub_typ;
    if (firstflag)
        set_up_cargo_grid(grid, kind, showshipname, log);
    // The sort below can move any row, so a row picked earlier no longer identifies its freight.
    sel_offer_row = NO_GRID_ROW;
    sel_cargo_row = NO_GRID_ROW;

    const freight_texts texts = freight_texts::load();
    capacity_count count(type);
    const int32_t items = ship ? cargo_count(*ship) : 0;
    for (int32_t i = 1; i <= items; ++i) {
        CargoRecord c;
        if (!guarded_test(log, "cargo", [&] { return (c = cargo_at(*ship, i)), true; }))
            continue;
        const double days = c.c_frachtlimit;
        // A negative limit shows everything. With a limit of 5, a freight with 6 days left is
        // skipped, while one with 5, or one overdue at -2, is shown. Skipped freights do not reach
        // the capacity count either, so the summary covers the listed ones only.
        if (timelimitsonly >= 0 && (days > timelimitsonly || c.c_frachtcodes == 0))
            continue;
        int row = 0;
        guarded(log, "row", [&] {
            grid.add_item(QStringLiteral("-"));
            row = grid.rows() - 1;
            grid.set_current_row(row);
            grid.set_text(row, 0, QString::number(i) + QLatin1Char('.'));
            // Keeps the position in the ship's cargo list, which the put-back command reads. The
            // number in column 0 cannot serve for that, since it is rewritten after the sort.
            grid.set_row_data(row, i);
        });
        const int32_t unit = containertype_of(c.c_frachtcodes);
        // Counted before the row check, so a freight whose row could not be added still takes up
        // room.
        count.count(c.c_frachtcodes, unit, c.c_frachtteu, c.c_frachtweight);
        if (row == 0)
            continue;
        guarded(log, "ship name", [&] {
            if (s)
                grid.set_text(row, 1, ship->name1);
        });
        guarded(log, "destination", [&] {
            if (c.c_frachtdest >= 0)
                grid.set_text(row, s + 1, harbour_at(c.c_frachtdest).name);
        });
        QString name;
        guarded(log, "goods", [&] {
            name = goods_at(c.c_frachtcodes).warenname;
            grid.set_text(row, s + 2, name);
        });
        if (c.c_frachtcodes != 0) {
            guarded(log, "amount", [&] {
                // Passengers have their number put into the goods cell and leave the amount,
                // weight and unit cells unwritten.
                if (unit == CONTAINERTYPE_PASSENGERS) {
                    grid.set_text(row, s + 2, passenger_text(c.c_frachtteu, name));
                    return;
                }
                if (kind == QLatin1String("CONTAINER")) {
                    grid.set_text(row, s + 3, format_value(c.c_frachtteu, QStringLiteral("#0")));
                    grid.set_alignment(row, s + 3, cell_alignment::right);
                }
                // On a container ship this replaces the amount just written with a dash, as the
                // number of vehicles stands with the name.
                if (unit == CONTAINERTYPE_CARS || unit == CONTAINERTYPE_TRAILERS) {
                    grid.set_text(row, s + 2, vehicle_text(c.c_frachtteu, name));
                    grid.set_text(row, s + 3, QStringLiteral("-"));
                }
                grid.set_text(row, s + 4, weight_text(c.c_frachtweight));
                grid.set_alignment(row, s + 4, cell_alignment::right);
                grid.set_text(row, s + 5, texts.unit_kind_text(unit));
            });
            guarded(log, "revenue", [&] {
                grid.set_text(row, s + 6, usd(c.c_frachtergtrag));
                grid.set_alignment(row, s + 6, cell_alignment::right);
                write_deadline_cells(grid, row, s + 7, days, c.c_frachtpen, deadline_colour(days), texts);
                grid.set_text(row, s + 9, QString());
            });
        }
        guarded(log, "tint", [&] {
            // Goes by position aboard, not by row: with nofreight at 3, freights 1 to 3 get the
            // tint and the fourth is white.
            for (int col = 2; col <= 8; ++col)
                grid.set_back_colour(row, col, i <= nofreight ? TINT_ON_BOARD : COLOUR_WHITE);
        });
    }

    // The rows of earlier calls are sorted and numbered with the new ones.
    guarded(log, "sort", [&] {
        grid.autosize(0, grid.cols() - 2);
        grid.set_current_col(1);
        // Column 1 holds the ship's name when that column is shown, otherwise the destination.
        grid.sort(grid_sort::text_ascending_no_case, 1);
        for (int r = 1; r < grid.rows(); ++r)
            grid.set_text(r, 0, number_str(r));
    });
    guarded(log, "summary", [&] { tx1 = cargo_summary(kind, type, count); });
    keep_free_capacity(count.result());
    guarded(log, "widths", [&] { grid.autosize(0, grid.cols() - 2); });
    // Events run only once rows, summary and capacity are complete, so a handler never meets a
    // half-filled grid.
    do_events(1);
}

void harbour_logic::VSFlexGrid1_MouseUp() {
    failure_record log;
    const int r = VSFlexGrid1.current_row();
    // Row 0 is the heading and picks nothing.
    if (r <= 0)
        return;
    guarded(log, "pick", [&] {
        VSFlexGrid1.select(r, 2, r, VSFlexGrid1.cols() - 1);
        sel_cargo_row = int16_t(r);
        // The current cell must be in column 1 before its text is read for the harbour lookup; the
        // row is selected again afterwards.
        VSFlexGrid1.set_current_col(1);
        select_destharbour(VSFlexGrid1.current_text());
        VSFlexGrid1.select(r, 2, r, VSFlexGrid1.cols() - 1);
    });
}
