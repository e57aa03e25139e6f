// What the stock exchange screen shows, filled without a window: the share list, a portfolio and their texts.
#pragma once

#include <QString>

#include <cstdint>

class grid_model;

// Queries

// Net worth and cash of the company, two lines (the screen's Label_info2).
QString worth_text(int32_t company);
// The portfolio's value under its key (Label_info).
QString portfolio_total_text(double total);
// The offer of the buy frame for a listed company: name, price, 365-day low and high, shares available.
QString buy_offer_text(int16_t stock);
// The sale text of the sell frame: name, price, 365-day low and high.
QString sell_offer_text(int16_t stock);
// The whole number nearest to the number a text box starts with; 0 when there is none.
int32_t typed_count(const QString& text);

// Operations

// Every listed company, one row each with its index as row data; bankrupt ones without numbers.
void fill_share_list(grid_model& grid);
// The company's holdings of 1 share or more in entry order, the listed company's index as row data;
// gives the value of the rows shown.
double fill_portfolio(grid_model& grid, int32_t company);
