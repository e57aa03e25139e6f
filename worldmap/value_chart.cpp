// The main screen's company-value chart: net worth and cash of every company over the last 364 days.
#include "worldmap/value_chart.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "platform/picbuf.h"
#include "platform/text_extent.h"
#include "worldmap/company_colour.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Plot area in strip pixels: left x0, width, top y0, height.
constexpr int32_t X0 = 39;
constexpr int32_t PLOT_WIDTH = 220;
constexpr int32_t Y0 = 8;
constexpr int32_t PLOT_HEIGHT = 80;
constexpr int32_t PLOT_BOTTOM = Y0 + PLOT_HEIGHT;

constexpr int32_t DAYS_SHOWN = 364; // day offsets -363..0
constexpr double MILLION = 1000000.0;

constexpr game_colour LABEL_COLOUR = game_rgb(255, 250, 250);
constexpr game_colour TICK_COLOUR = game_rgb(255, 240, 240);
constexpr game_colour BOTTOM_TICK_COLOUR = game_rgb(255, 34, 34);
constexpr int32_t LABEL_BOX_HEIGHT = 100;

// Labels: text set at draw time, left, top, width, alignment.
struct label_place {
    int number;
    int32_t left, top, width;
    text_alignment alignment;
};
constexpr label_place TOP_LABEL = {OBJ_TOP_LABEL, 0, Y0 - 6, X0 - 6, text_alignment::right};
constexpr label_place BOTTOM_LABEL = {OBJ_BOTTOM_LABEL, 0, Y0 + PLOT_HEIGHT - 6, X0 - 6, text_alignment::right};
constexpr label_place UNIT_LABEL = {OBJ_UNIT_LABEL, 0, PLOT_HEIGHT / 2 + Y0 - 4, X0 - 6, text_alignment::left};
constexpr label_place PAST_LABEL = {OBJ_PAST_LABEL, X0, Y0 + PLOT_HEIGHT + 2, 80, text_alignment::left};
constexpr label_place NOW_LABEL = {OBJ_NOW_LABEL, X0 + PLOT_WIDTH - 100, Y0 + PLOT_HEIGHT + 2, 100,
                                   text_alignment::right};

text_style label_style(text_alignment alignment) {
    text_style s;
    s.font = QStringLiteral("Arial");
    s.size = 8;
    s.colour = LABEL_COLOUR;
    s.back_colour = COLOUR_BLACK;
    s.transparent = false;
    s.alignment = alignment;
    return s;
}

void add_label(picbuf& strip, const label_place& at, const QString& text) {
    strip.clear_object(at.number);
    strip.set_object_text(at.number, text, QRect(at.left, at.top, at.width, LABEL_BOX_HEIGHT), label_style(at.alignment));
}

// A tick left of the scale, from x0 - 5 to x0 - 1.
void add_tick(picbuf& strip, int number, int32_t y, game_colour colour) {
    strip.clear_object(number);
    strip.set_object_polyline(number, QPolygon({QPoint(X0 - 5, y), QPoint(X0 - 1, y)}),
                              pen_style{colour, 1, line_style::solid});
}

// The ring slot of day offset k (-363..0): the ring's slots are 0..364.
std::size_t slot_of(const CompanyRecord& c, int32_t k) {
    int32_t slot = c.verlaufptr + k;
    if (slot < 0)
        slot += HISTORY_RING_DAYS;
    if (slot < 0 || slot >= HISTORY_SLOTS)
        throw std::out_of_range("history slot");
    return std::size_t(slot);
}

int32_t companies_in_play() { return std::clamp<int32_t>(noplayers, 0, COMPANY_SLOTS); }

int32_t value_y(double v, const strip_scale& s) {
    return PLOT_BOTTOM - to_long((v - s.low) * PLOT_HEIGHT / (s.high - s.low));
}

// A company's two lines follow from its days shown and the scale alone. The day step redraws the chart after
// each company's day, so all but one company keep the lines worked out the call before.
struct company_lines {
    strip_scale scale;
    std::vector<double> days; // net worth then cash of every day shown, oldest first
    QPolygon worth, cash;
};

company_lines& lines_of(int32_t i) {
    static std::array<company_lines, COMPANY_SLOTS> lines;
    return lines.at(std::size_t(i));
}

void add_company_lines(picbuf& strip, int32_t i, const strip_scale& s) {
    const CompanyRecord& c = g_companies.at(std::size_t(i));
    std::vector<double> days(2 * DAYS_SHOWN);
    for (int32_t k = -(DAYS_SHOWN - 1), d = 0; k <= 0; ++k, ++d) {
        const std::size_t slot = slot_of(c, k);
        days[std::size_t(d)] = c.verlauf_networth.at(slot);
        days[std::size_t(DAYS_SHOWN + d)] = c.verlauf_cash.at(slot);
    }
    company_lines& memo = lines_of(i);
    if (memo.days != days || memo.scale.low != s.low || memo.scale.high != s.high) {
        QPolygon worth, cash;
        for (int32_t k = -(DAYS_SHOWN - 1), d = 0; k <= 0; ++k, ++d) {
            const int32_t x = to_long(double(PLOT_WIDTH) * (k + 364) / 365 + X0);
            worth << QPoint(x, value_y(days[std::size_t(d)] / MILLION, s));
            cash << QPoint(x, value_y(days[std::size_t(DAYS_SHOWN + d)] / MILLION, s));
        }
        memo = company_lines{s, std::move(days), std::move(worth), std::move(cash)};
    }
    const QPolygon& worth = memo.worth;
    const QPolygon& cash = memo.cash;
    const game_colour colour = get_coloruser(int16_t(i + 1));
    strip.clear_object(net_worth_object(i));
    strip.set_object_polyline(net_worth_object(i), worth, pen_style{colour, 2, line_style::solid});
    strip.clear_object(cash_object(i));
    strip.set_object_polyline(cash_object(i), cash, pen_style{colour, 1, line_style::dot});
}

} // namespace

strip_scale value_chart_scale() {
    double low = -1, high = 5;
    failure_record ignored;
    for (int32_t i = 0; i < companies_in_play(); ++i)
        guarded(ignored, "scale", [&] {
            const CompanyRecord& c = g_companies.at(std::size_t(i));
            for (int32_t k = -(DAYS_SHOWN - 1); k <= 0; ++k) {
                const std::size_t slot = slot_of(c, k);
                for (const double v : {c.verlauf_networth.at(slot) / MILLION, c.verlauf_cash.at(slot) / MILLION}) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
        });
    strip_scale s;
    guarded(ignored, "scale", [&] { s = {to_long(low), to_long(high + 1)}; });
    return s;
}

// Every step stands alone: one that fails is skipped and the chart is drawn without it.
void clear_company_lines(picbuf& strip) {
    for (int c = 0; c < COMPANY_SLOTS; ++c) {
        strip.clear_object(net_worth_object(c));
        strip.clear_object(cash_object(c));
    }
}

void redraw_strip(picbuf& strip) {
    failure_record ignored;
    const strip_scale s = value_chart_scale();
    for (int32_t i = 0; i < companies_in_play(); ++i)
        guarded(ignored, "company lines", [&] { add_company_lines(strip, i, s); });

    guarded(ignored, "top label", [&] { add_label(strip, TOP_LABEL, format_value(s.high, QStringLiteral("#,##0"))); });
    guarded(ignored, "bottom label", [&] { add_label(strip, BOTTOM_LABEL, format_value(s.low, QStringLiteral("#,##0"))); });
    add_label(strip, UNIT_LABEL, QStringLiteral(" mio$"));
    add_label(strip, PAST_LABEL, QStringLiteral(" -365 days  <--- "));
    add_label(strip, NOW_LABEL, QStringLiteral("--> now"));

    add_tick(strip, OBJ_TOP_TICK, Y0, TICK_COLOUR);
    add_tick(strip, OBJ_BOTTOM_TICK, PLOT_BOTTOM - 1, BOTTOM_TICK_COLOUR);
    int32_t h0 = 0;
    guarded(ignored, "zero tick", [&] {
        h0 = to_long((0.0 - s.low) * PLOT_HEIGHT / (s.high - s.low));
        add_tick(strip, OBJ_ZERO_TICK, PLOT_BOTTOM - h0, TICK_COLOUR);
    });

    // Measured with the first chart, not on the day a value first goes below zero: the first measure of the
    // label's type looks up its font, which costs a game hour several ticks.
    static const int32_t line =
        text_extent(QStringLiteral("0"), QRect(0, 0, X0, LABEL_BOX_HEIGHT), label_style(text_alignment::right)).height();
    strip.clear_object(OBJ_ZERO_LABEL);
    if (h0 > 1) {
        // Never lower than the bottom label's line: a line of the label's type and a pixel above it, or "0" and
        // "-1" touch.
        h0 = std::max({h0, 9, line + 1});
        const label_place zero = {OBJ_ZERO_LABEL, 0, PLOT_BOTTOM - h0 - 6, X0 - 6, text_alignment::right};
        add_label(strip, zero, QStringLiteral("0"));
    }
}
