// The stock exchange's price chart: the last 365 daily prices of one listed company over the chart picture.
#pragma once

#include <QPolygon>

#include <cstdint>

class picbuf;

// The chart's value scale: whole tens around the company's 365-day minimum and maximum.
struct price_scale {
    double low = 0;
    double high = 0;
};

// Queries

// The scale for a minimum and maximum: one ten below and above, down to 0 for small prices.
price_scale price_chart_scale(double minimum, double maximum);
// The 365 points of the company's history ring, oldest at x 41, newest at x 341.
QPolygon price_chart_points(int16_t stock, const price_scale& scale);

// Operations

// Draws the chart of `stock` (-1 is drawn as 0) as the buffer's numbered objects: the line for the viewing
// company, which replaces every other company's, the scale's labels and marks, the time labels and the name.
void show_astat(picbuf& chart, int16_t stock, int32_t viewing_company);
