// A company's history chart: net worth and cash of the last year as two lines in its colour, on the office's
// statistics page and on the bankruptcy screen.
#pragma once

#include <cstdint>

class picbuf;

// Where the plot stands in its picture buffer: left and top edge; it is always 380 x 180 pixels.
struct chart_origin {
    int32_t left = 0;
    int32_t top = 0;
};
constexpr chart_origin OFFICE_CHART{71, 12};
constexpr chart_origin BANKRUPTCY_CHART{50, 10};

// The value scale in millions of USD: at least -1 .. 6, widened to every value of the year.
struct history_scale {
    int32_t low = -1;
    int32_t high = 6;
};

// Queries

// The ring entry of the k-th shown day (0 the oldest shown, 363 the newest).
int32_t history_entry(int32_t verlaufptr, int32_t k);
// The scale of the company's 364 newest days.
history_scale history_chart_scale(int32_t company);

// Operations

// Rebuilds the chart's numbered drawing objects (the company's two lines, labels 30..34, ticks 35..37, the
// zero label 38); a step that fails is skipped.
void draw_history_chart(picbuf& strip, int32_t company, chart_origin at);
