// The company history chart.
#include "office/history_chart.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "platform/picbuf.h"
#include "platform/text_extent.h"
#include "worldmap/company_colour.h"
#include "worldmap/value_chart.h"

#include <algorithm>
#include <optional>

namespace {

// Draws a company's net worth and cash as numbered objects in a picture buffer, with a value axis
// beside them. draw_history_chart measures the scale first, since lines, labels and ticks all
// depend on it. history_entry turns a shown day into a slot of the ring and serves both the
// measuring and the drawing, so the two cover the same days. Heights are counted up from the
// plot's bottom edge and subtracted from it, because y grows downwards. An object number is
// cleared before it is set again, so a chart can be redrawn in place.
constexpr int32_t PLOT_WIDTH = 380;
constexpr int32_t PLOT_HEIGHT = 180;
constexpr int32_t DAYS_SHOWN = 364;
constexpr double MILLION = 1000000.0;
constexpr int32_t LABEL_BOX_HEIGHT = 100;

constexpr game_colour LABEL_COLOUR = game_rgb(23, 0, 0);
constexpr game_colour ZERO_COLOUR = game_rgb(255, 20, 23);

const CompanyRecord& company_at(int32_t company) { return g_companies.at(std::size_t(company)); }

text_style label_style(text_alignment alignment) {
    text_style s;
    s.font = QStringLiteral("Arial");
    s.size = 8;
    s.colour = LABEL_COLOUR;
    s.back_colour = COLOUR_BLACK;
    s.transparent = true;
    s.alignment = alignment;
    return s;
}

void set_label(picbuf& strip, int number, const QString& text, const QRect& box, text_alignment alignment) {
    strip.clear_object(number);
    strip.set_object_text(number, text, box, label_style(alignment));
}

// A value-axis label, right-aligned so that it ends 6 pixels left of the plot.
void set_value_label(picbuf& strip, int number, const QString& text, chart_origin at, int32_t top) {
    set_label(strip, number, text, QRect(0, top, at.left - 6, LABEL_BOX_HEIGHT), text_alignment::right);
}

void set_tick(picbuf& strip, int number, chart_origin at, int32_t y, game_colour colour) {
    strip.clear_object(number);
    // The tick ends one pixel short of the plot: for a left edge of 71 it runs from x 66 to 70.
    strip.set_object_polyline(number, QPolygon({QPoint(at.left - 5, y), QPoint(at.left - 1, y)}),
                              pen_style{colour, 1, line_style::solid});
}

// The span is taken as a Double: the widest scale of two Longs is more than a Long holds.
int32_t plot_height_of(double v, const history_scale& s) {
    // On the scale -1 .. 6 a value of 6 gives 7 * 180 / 7 = 180, the top edge, and -1 gives 0. The
    // divisor cannot be 0, because history_chart_scale starts from -1 and 5 and only widens.
    return to_long((v - s.low) * PLOT_HEIGHT / (double(s.high) - double(s.low)));
}

void set_company_lines(picbuf& strip, int32_t company, chart_origin at, const history_scale& s) {
    const CompanyRecord& c = company_at(company);
    const int32_t bottom = at.top + PLOT_HEIGHT;
    QPolygon worth, cash;
    for (int32_t k = 0; k < DAYS_SHOWN; ++k) {
        const auto e = std::size_t(history_entry(c.verlaufptr, k));
        // The double makes the division by 365 a fractional one. Day 0 lands about 1 pixel right
        // of the left edge and day 363 about 379, so the line stays within the 380 pixels.
        const int32_t x = to_long(double(PLOT_WIDTH) * (k + 1) / 365 + at.left);
        worth << QPoint(x, bottom - plot_height_of(c.verlauf_networth.at(e) / MILLION, s));
        cash << QPoint(x, bottom - plot_height_of(c.verlauf_cash.at(e) / MILLION, s));
    }
    // get_coloruser is given a number one above the company index: company 0 asks for colour 1.
    const game_colour colour = get_coloruser(int16_t(company + 1));
    strip.clear_object(net_worth_object(company));
    // Net worth is the solid line two pixels wide, cash the thin dotted one in the same colour.
    strip.set_object_polyline(net_worth_object(company), worth, pen_style{colour, 2, line_style::solid});
    strip.clear_object(cash_object(company));
    strip.set_object_polyline(cash_object(company), cash, pen_style{colour, 1, line_style::dot});
}

} // namespace

int32_t history_entry(int32_t verlaufptr, int32_t k) {
    // Day 363 is the entry at verlaufptr itself and day 0 lies 363 entries before it. With
    // verlaufptr 10, day 0 gives -353; % keeps the minus sign in C++, so the next line adds the
    // ring length to get a valid index.
    const int32_t e = (verlaufptr - (DAYS_SHOWN - 1) + k) % HISTORY_RING_DAYS;
    return e < 0 ? e + HISTORY_RING_DAYS : e;
}

history_scale history_chart_scale(int32_t company) {
    const CompanyRecord& c = company_at(company);
    // Starting values, not limits: a company whose figures all lie between -1 and 5 million still
    // gets the full standard scale.
    double low = -1, high = 5;
    for (int32_t k = 0; k < DAYS_SHOWN; ++k) {
        const auto e = std::size_t(history_entry(c.verlaufptr, k));
        for (const double v : {c.verlauf_networth.at(e) / MILLION, c.verlauf_cash.at(e) / MILLION}) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // The extra million leaves room above the highest value, and turns the starting 5 into the 6
    // that history_scale has by default.
    return {to_long(low), to_long(high + 1)};
}

void draw_history_chart(picbuf& strip, int32_t company, chart_origin at) {
    failure_record ignored;
    // Stays empty when measuring fails, which the default scale alone could not show, as a real
    // scale may also be -1 .. 6.
    std::optional<history_scale> measured;
    guarded(ignored, "scale", [&] { measured = history_chart_scale(company); });
    const history_scale s = measured.value_or(history_scale{});
    // Values beyond any scale: lines drawn against the empty chart's scale, or left from an earlier
    // drawing, would show numbers the labels do not.
    if (measured) {
        guarded(ignored, "lines", [&] { set_company_lines(strip, company, at, s); });
    } else {
        strip.clear_object(net_worth_object(company));
        strip.clear_object(cash_object(company));
    }
    const int32_t bottom = at.top + PLOT_HEIGHT;
    set_value_label(strip, OBJ_TOP_LABEL, format_value(s.high, QStringLiteral("#,##0")), at, at.top - 4);
    set_value_label(strip, OBJ_BOTTOM_LABEL, format_value(s.low, QStringLiteral("#,##0")), at, bottom - 4);
    set_value_label(strip, OBJ_UNIT_LABEL, QStringLiteral("   mio$:"), at, PLOT_HEIGHT / 2 + at.top - 4);
    set_label(strip, OBJ_PAST_LABEL, QStringLiteral(" -365 days  <--- "),
              QRect(at.left, bottom + 12, 80, LABEL_BOX_HEIGHT), text_alignment::left);
    set_label(strip, OBJ_NOW_LABEL, QStringLiteral("--> now"),
              QRect(at.left + PLOT_WIDTH - 100, bottom + 12, 100, LABEL_BOX_HEIGHT), text_alignment::right);
    set_tick(strip, OBJ_TOP_TICK, at, at.top, LABEL_COLOUR);
    // The last pixel row inside the plot: with top 12 the plot covers y 12 to 191, while bottom is
    // 192.
    set_tick(strip, OBJ_BOTTOM_TICK, at, bottom - 1, LABEL_COLOUR);
    // On the scale -1 .. 6 zero lies 180 / 7, about 26 pixels, above the bottom; on -1 .. 1000 it
    // is less than one pixel.
    int32_t y0 = plot_height_of(0, s);
    set_tick(strip, OBJ_ZERO_TICK, at, bottom - y0, ZERO_COLOUR);
    strip.clear_object(OBJ_ZERO_LABEL);
    // At a height of 0 or 1 the zero label would fall onto the bottom label, so it is cleared and
    // left out.
    if (y0 > 1) {
        // Clear of the bottom label, which starts 2 pixels lower: a line of the label's type and a pixel between them.
        const int32_t line = text_extent(QStringLiteral("0"), QRect(0, 0, at.left, LABEL_BOX_HEIGHT),
                                         label_style(text_alignment::right)).height();
        y0 = std::max({y0, 9, line - 1});
        set_value_label(strip, OBJ_ZERO_LABEL, QStringLiteral("0"), at, bottom - y0 - 6);
    }
}
