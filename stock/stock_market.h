// The stock exchange's market: the twenty listed companies, their daily price walk and the rules on a price.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// find_stock's answer when no listed company has the name.
constexpr int16_t NO_STOCK = -1;
// apply_stock_quote's reported_bankrupt for the own day step: no other computer reported anything.
constexpr int32_t NOT_REPORTED = -1;

// One listed company's day values as a KS line carries them (field order of the line).
struct stock_quote {
    double trend_days = 0;      ///< shares_trend1
    double trend_direction = 0; ///< shares_trend2: 1 up, 0 down
    double jump = 0;            ///< shares_trend3: the day's jump draw 1..7
    double turnover = 0;        ///< shares_turnover
    double minimum = 0;         ///< shares_min1
    double maximum = 0;         ///< shares_max1
    double price = 0;           ///< the day's price; negated when the line reports a purchase or sale
    int32_t shares = 0;         ///< shares_noshares
    int32_t sector_number = 0;  ///< shares_abranchidx
    int32_t bankrupt = 0;       ///< shares_konkurs
    QString name;               ///< shares_aname
    QString sector_text;        ///< shares_abranchname
};

// A company listed as an AS line announces it (field order of the line).
struct stock_listing {
    QString name;
    QString sector_text;
    int32_t sector_number = 0;
    double price = 0;
    int32_t shares = 0;
    int32_t turnover = 0;
};

// Queries

// a + (b - a) x r for the shared generator's r, to the whole number nearest (halves to even).
double get_rnd_between(double a, double b);
// Index of the first listed company of exactly this name (letter case counts); NO_STOCK when none.
int16_t find_stock(const QString& name);

// Operations

// Empties the table and lists the twenty companies anew with drawn prices, share counts and turnovers. On the
// master, the listings the group is to hear, in their order; nothing elsewhere.
std::vector<stock_listing> init_stock_market();
// Lists a company, or overwrites the one of that name: prices, window and the whole history at `price`.
// The table's 1002nd company is refused. With broadcast on the master, the listing the group is to hear.
std::optional<stock_listing> add_stock(const QString& name, const QString& sector_text, int32_t sector_number,
                                       double price, int32_t shares, int32_t turnover, bool broadcast);
// Stores one company's day values and runs the price rules: bankruptcy, revival (also when the master reports
// trading a company bankrupt here), split, issue, history.
// A negative price reports a trade: its amount is the price, and the history is left alone.
void apply_stock_quote(int16_t stock, double trend_days, double trend_direction, double jump, double turnover,
                       double minimum, double maximum, double price, int32_t shares, int32_t reported_bankrupt);
// The stock exchange screen rebuilds its share list and chart when it is shown.
void refresh_stock_display();

// Shares the companies of another computer hold, as its trades told this computer: a sale of more is no trade.
// Bankruptcy and revival take them, a split doubles them; a new or loaded game forgets them all.
int64_t member_shares_held(const QString& sender, int16_t stock);
void change_member_shares(const QString& sender, int16_t stock, int64_t change);
void forget_member_shares();

// The day sequence's step

// Every listed company's day: trend, jump, floor at 1, 365-day window, rules. On the master, the day's quotes
// the group is to hear, in the companies' order; nothing elsewhere. Nothing on a member of a group that is not
// its master.
std::vector<stock_quote> do_stock_tick();
