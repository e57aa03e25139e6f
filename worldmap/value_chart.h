// The main screen's company-value chart: net worth and cash of every company over the last 364 days.
#pragma once

#include <cstdint>

class picbuf;

// The value scale in millions of USD: at least -1 .. 6, widened to every value of the year.
struct strip_scale {
    int32_t low = -1;
    int32_t high = 6;
};

// Queries

// The scale of the companies in play, from both history rings.
strip_scale value_chart_scale();

// Operations

// Rebuilds the chart's numbered drawing objects in Picbuf_strip: two lines per company in play, the scale's
// labels and ticks, the time labels. Objects of companies beyond those in play are left as they are.
void redraw_strip(picbuf& strip);
