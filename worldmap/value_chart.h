// The main screen's company-value chart: net worth and cash of every company over the last 364 days.
#pragma once

#include <cstdint>

class picbuf;

// The value scale in millions of USD: at least -1 .. 6, widened to every value of the year.
struct strip_scale {
    int32_t low = -1;
    int32_t high = 6;
};

// The numbered drawing objects of a company chart in its picture buffer; the main screen's chart and the
// office's history chart use the same numbers.
constexpr int OBJ_TOP_LABEL = 30;
constexpr int OBJ_BOTTOM_LABEL = 31;
constexpr int OBJ_UNIT_LABEL = 32;
constexpr int OBJ_PAST_LABEL = 33;
constexpr int OBJ_NOW_LABEL = 34;
constexpr int OBJ_TOP_TICK = 35;
constexpr int OBJ_BOTTOM_TICK = 36;
constexpr int OBJ_ZERO_TICK = 37;
constexpr int OBJ_ZERO_LABEL = 38;
constexpr int net_worth_object(int company) { return 2 * company + 2; }
constexpr int cash_object(int company) { return 2 * company + 3; }

// Queries

// The scale of the companies in play, from both history rings.
strip_scale value_chart_scale();

// Operations

// Takes every company's two lines off the chart: a new or loaded game with fewer companies must not show
// the lines the companies of the game before left there.
void clear_company_lines(picbuf& strip);
// Rebuilds the chart's numbered drawing objects in Picbuf_strip: two lines per company in play, the scale's
// labels and ticks, the time labels. Objects of companies beyond those in play are left as they are.
void redraw_strip(picbuf& strip);
