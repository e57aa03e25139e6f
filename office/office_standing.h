// Where a company stands: its fleet by market category, the ranking of every company, its share holdings and
// the bankruptcy notice with its figures.
#pragma once

#include "office/office_accounts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

struct ShipTypeRecord;

// Fleet categories in display order; ships of other classes belong to none.
enum fleet_category : int16_t { FLEET_NONE = -1, FLEET_LOWCOST, FLEET_PREOWNED, FLEET_HIGHTECH, FLEET_SPECIAL,
                                FLEET_TANKERS, FLEET_LINERS, FLEET_CATEGORIES };

struct fleet_sums {
    int32_t count = 0;
    int32_t teu = 0;
    double dwt = 0;
    int32_t reefer = 0;     ///< refrigerated container slots
    int32_t passengers = 0;
};

// One company in the ranking: a local one (reference >= 0, its index) or a company another computer of the
// network game reports (reference -(u x 10 + d + 1): slot d of g_net_users entry u).
struct ranked_company {
    int32_t reference = 0;
    QString owner;
    int32_t status = 0;
    double net_worth = 0;
};

// The winner screen's three columns: rank and owner, status points, net worth.
struct winner_columns {
    QString names;
    QString status;
    QString worth;
};

// One row of the share page.
struct portfolio_row {
    int32_t held = 0;
    QString name;
    double paid = 0;
    double value = 0;
};

// Queries

// The category of a ship type by its class, kind and age.
fleet_category category_of(const ShipTypeRecord& type);
// The company's ships in service summed by category.
std::array<fleet_sums, FLEET_CATEGORIES> fleet_overview(int32_t company);
// The fleet page's titles and values.
two_columns fleet_overview_page(int32_t company);
// Every local company in play, bankrupt ones too, and with `with_network` the companies the other computers
// of the group report; best first: more status points, then the higher net worth, then the order of listing.
std::vector<ranked_company> rank_companies(bool with_network);
// The office's ranking lines, the best company's marked "WIN: ".
QStringList ranking_lines();
// The winner screen's columns for the whole ranking.
winner_columns winner_table();
// The holdings of at least one share, with their cost and value.
std::vector<portfolio_row> portfolio_rows(int32_t company);
// The share page's total line.
QString portfolio_total_line(const std::vector<portfolio_row>& rows);
// The bankruptcy screen's notice and its nine figures.
QString bankruptcy_notice(int32_t company);
two_columns bankruptcy_figures(int32_t company);
