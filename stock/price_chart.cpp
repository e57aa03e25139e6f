// The stock exchange's price chart.
#include "stock/price_chart.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "platform/picbuf.h"

#include <stdexcept>

namespace {

// Plot area in chart pixels.
constexpr int32_t LEFT = 41;
constexpr int32_t TOP = 24;
constexpr int32_t WIDTH = 300;
constexpr int32_t HEIGHT = 140;
constexpr int32_t LAST_POINT = HISTORY_RING_DAYS - 1; // the newest of the 365 points

constexpr game_colour LINE_COLOUR = game_rgb(34, 123, 23);
constexpr game_colour LABEL_COLOUR = game_rgb(23, 0, 0);
constexpr int LINE_WIDTH = 2;
constexpr int32_t LABEL_BOX_HEIGHT = 20;

// Object numbers: one line per viewing company, then the labels and marks.
int line_object(int32_t company) { return 2 * company + 2; }
// The company lines take the even numbers from 2 up: company 0 is object 2, company 13 is object
// 28. Company 14 would reach 30 and share a number with this label.
constexpr int OBJ_HIGH = 30;
constexpr int OBJ_LOW = 31;
constexpr int OBJ_UNIT = 32;
constexpr int OBJ_PAST = 33;
constexpr int OBJ_NOW = 34;
constexpr int OBJ_NAME = 35;
constexpr int OBJ_HIGH_MARK = 36;
constexpr int OBJ_LOW_MARK = 37;

// Where a label goes, in chart pixels. The height is missing because add_label gives every label
// LABEL_BOX_HEIGHT.
struct label_place {
    int number;
    int32_t left, top, width;
    text_alignment alignment;
};
// The scale labels end at x 35 and the marks cover 36 to 40, which leaves the plot area from 41 on
// free. This box starts at y 20, four pixels above the top of the plot.
constexpr label_place HIGH_LABEL = {OBJ_HIGH, 0, TOP - 4, 35, text_alignment::right};
constexpr label_place LOW_LABEL = {OBJ_LOW, 0, TOP + HEIGHT - 4, 35, text_alignment::right};
constexpr label_place UNIT_LABEL = {OBJ_UNIT, 0, TOP + HEIGHT / 2 - 4, 35, text_alignment::left};
constexpr label_place PAST_LABEL = {OBJ_PAST, LEFT, TOP + HEIGHT + 12, 80, text_alignment::left};
// The box runs from x 241 to 341, so the right-aligned text ends under the newest point.
constexpr label_place NOW_LABEL = {OBJ_NOW, LEFT + WIDTH - 100, TOP + HEIGHT + 12, 100, text_alignment::right};
constexpr label_place NAME_LABEL = {OBJ_NAME, LEFT, 5, 350, text_alignment::left};

void add_label(picbuf& chart, const label_place& at, const QString& text) {
    text_style s;
    s.font = QStringLiteral("Arial");
    s.size = 8;
    s.colour = LABEL_COLOUR;
    s.transparent = true;
    s.alignment = at.alignment;
    chart.clear_object(at.number);
    chart.set_object_text(at.number, text, QRect(at.left, at.top, at.width, LABEL_BOX_HEIGHT), s);
}

// A scale mark left of the plot area, 5 pixels long.
void add_mark(picbuf& chart, int number, int32_t y) {
    chart.clear_object(number);
    chart.set_object_polyline(number, QPolygon({QPoint(LEFT - 5, y), QPoint(LEFT - 1, y)}),
                              pen_style{LABEL_COLOUR, 1, line_style::solid});
}

const ShareRecord& share_at(int16_t stock) {
    if (stock < 0)
        throw std::out_of_range("listed company index");
    return g_shares.at(std::size_t(stock));
}

} // namespace

price_scale price_chart_scale(double minimum, double maximum) {
    price_scale s;
    // Rounding to tens and then stepping one further leaves 5 to 15 USD of room on either side:
    // 123 and 187 give 110 and 200.
    s.low = (round_half_even(minimum / 10) - 1) * 10;
    s.high = (round_half_even(maximum / 10) + 1) * 10;
    // A minimum of 12 gives 0 here and ends as 0; a minimum that is itself 0 or less stays as it
    // is. With a maximum not below a minimum of 0 or more, high stays above low, which
    // price_chart_points needs for its division.
    if (s.low <= 0) {
        s.low = minimum;
        if (minimum > 0)
            s.low = 0;
    }
    return s;
}

QPolygon price_chart_points(int16_t stock, const price_scale& scale) {
    const ShareRecord& r = share_at(stock);
    // shares_histcnt is the slot the next day overwrites, so it holds the oldest price and must
    // lie inside the ring.
    if (r.shares_histcnt < 0 || r.shares_histcnt >= HISTORY_RING_DAYS)
        throw std::out_of_range("history slot");
    QPolygon points;
    for (int32_t k = 0; k <= LAST_POINT; ++k) {
        // With the oldest price in slot 10, k = 0 reads slot 10, k = 355 wraps to slot 0 and k =
        // 364 reads slot 9, the newest.
        const double v = r.shares_history.at(std::size_t((k + r.shares_histcnt) % HISTORY_RING_DAYS));
        // Height above the bottom of the plot: on a scale of 110 to 200, a price of 155 gives 45 *
        // 140 / 90 = 70. Pixel rows count downwards, so the point is drawn at 164 - 70 = 94.
        const int32_t y = to_long((v - scale.low) * HEIGHT / (scale.high - scale.low));
        const int32_t x = to_long(double(WIDTH) * k / LAST_POINT + LEFT);
        points << QPoint(x, TOP + HEIGHT - y);
    }
    return points;
}

// Each statement stands alone: one that fails is skipped and the chart is drawn without it.
void show_astat(picbuf& chart, int16_t stock, int32_t viewing_company) {
    failure_record ignored;
    if (stock == -1)
        stock = 0;
    // If the company cannot be looked up, both ends stay 0. The line step then fails on the same
    // lookup before it divides by their difference, and the labels show the zeros.
    price_scale s;
    guarded(ignored, "scale", [&] {
        const ShareRecord& r = share_at(stock);
        s = price_chart_scale(r.shares_min1, r.shares_max1);
    });
    // One line at a time: the line another company left when it last looked would belong to no label.
    for (int32_t c = 0; c < COMPANY_SLOTS; ++c)
        chart.clear_object(line_object(c));
    guarded(ignored, "line", [&] {
        // The points are computed before the chart is called, so a failure there leaves this line
        // cleared, not half drawn.
        chart.set_object_polyline(line_object(viewing_company), price_chart_points(stock, s),
                                  pen_style{LINE_COLOUR, LINE_WIDTH, line_style::solid});
    });
    guarded(ignored, "high", [&] { add_label(chart, HIGH_LABEL, format_value(s.high, QStringLiteral("#,##0"))); });
    guarded(ignored, "low", [&] { add_label(chart, LOW_LABEL, format_value(s.low, QStringLiteral("#,##0"))); });
    add_label(chart, UNIT_LABEL, QStringLiteral(" USD"));
    add_label(chart, PAST_LABEL, QStringLiteral(" -365 days  <--- "));
    add_label(chart, NOW_LABEL, QStringLiteral("--> now"));
    guarded(ignored, "name", [&] { add_label(chart, NAME_LABEL, share_at(stock).shares_aname); });
    add_mark(chart, OBJ_HIGH_MARK, TOP);
    // y 163, the last pixel row of a plot area 140 high that starts at 24.
    add_mark(chart, OBJ_LOW_MARK, TOP + HEIGHT - 1);
}
