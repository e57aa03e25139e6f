// The stock exchange's market: listing, the daily walk, the rules on a price and the history ring.
#include "stock/stock_market.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/random.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// The companies listed at every set-up, in index order.
struct listing {
    const char* name;
    const char* sector_text; // game data: "technlogy" stays as it is written
    int32_t sector_number;
    double shares_upper;     // upper bound of the drawn share count
};
constexpr std::array<listing, 20> LISTINGS{{
    {"Banco Inter", "banks", 1, 40000},            // 0
    {"National Bank", "banks", 1, 50000},          // 1
    {"Maxi Bank", "banks", 1, 40000},              // 2
    {"Credito Union", "banks", 1, 30000},          // 3
    {"HAPU FAST", "transportation", 2, 50000},     // 4
    {"LLOYDS TRAVEL", "transportation", 2, 60000}, // 5
    {"SHIP INTL", "transportation", 2, 10000},     // 6
    {"TRADER LINES", "transportation", 2, 30000},  // 7
    {"Maxim Software", "technlogy", 3, 10000},     // 8
    {"HigTecChips", "technlogy", 3, 10000},        // 9
    {"LaserUnion", "technlogy", 3, 40000},         // 10
    {"MultiDim", "technlogy", 3, 50000},           // 11
    {"Eni Max", "energy", 4, 60000},               // 12
    {"Royal Light", "energy", 4, 70000},           // 13
    {"Power Go", "energy", 4, 10000},              // 14
    {"Conduct All", "energy", 4, 20000},           // 15
    {"SecuAll", "insurance", 5, 40000},            // 16
    {"SureIt", "insurance", 5, 30000},             // 17
    {"TravSecure", "insurance", 5, 20000},         // 18
    {"SorrowLess", "insurance", 5, 20000},         // 19
}};
static_assert(LISTINGS.size() == 20);

constexpr double BANKRUPT_PRICE = 1;   // a price at or below it bankrupts the company
constexpr double REVIVAL_PRICE = 100;  // a bankrupt company trades again from this price
constexpr double SPLIT_PRICE = 999;    // shares split two for one from this price
constexpr int32_t ISSUE_BELOW = 200;   // fewer shares available than this bring an issue
constexpr double JUMP_UP = 1;          // the day's jump draw that adds 10 USD
constexpr double JUMP_DOWN = 7;        // the one that takes 10 USD
constexpr double JUMP_AMOUNT = 10;

// Doubling a share count stops at the largest count a Long field holds: a count another computer reported
// must not make the split fail halfway, with the price unhalved and some holdings doubled.
int32_t doubled(int32_t count) { return saturated_long(2.0 * count); }

void notice(const char* key_a, const QString& name, const char* key_b) {
    call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"),
              get_text(QString::fromLatin1(key_a)) + QLatin1Char(' ') + name + QLatin1Char(' ') +
                  get_text(QString::fromLatin1(key_b)));
}

int32_t local_companies() { return std::clamp<int32_t>(noplayers, 0, COMPANY_SLOTS); }

// Calls `change` for every holding of the listed company in this computer's companies; true when one of
// them held shares before the change.
template <typename Change> bool change_holdings(int16_t stock, Change change) {
    bool holder = false;
    for (int32_t c = 0; c < local_companies(); ++c) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        for (int32_t j = 0; j < company.anzahlaktien; ++j) {
            PortfolioRecord& entry = company.user_aktien.at(std::size_t(j));
            if (entry.share_index != stock)
                continue;
            holder = holder || entry.shares_held > 0;
            change(entry);
        }
    }
    return holder;
}

// Per sender, per listed company: the shares its trades put in its companies' hands.
QHash<QString, QHash<int16_t, int64_t>> g_member_shares;

void take_member_shares(int16_t stock) {
    for (auto& held : g_member_shares)
        held.remove(stock);
}

void go_bankrupt(int16_t stock, ShareRecord& r) {
    take_member_shares(stock);
    const bool holder = change_holdings(stock, [](PortfolioRecord& entry) {
        entry.shares_held = 0;
        entry.purchase_total = 0;
    });
    if (holder)
        notice("stock_calc_info1a", r.shares_aname, "stock_calc_info1b");
    r.shares_konkurs = 1;
}

void revive(int16_t stock, ShareRecord& r, int32_t shares) {
    r.shares_noshares = shares;
    r.shares_konkurs = 0;
    take_member_shares(stock);
}

// Shares available and holdings double, the price halves; the previous price becomes a quarter of the old.
void split(int16_t stock, ShareRecord& r, double& price) {
    r.shares_noshares = doubled(r.shares_noshares);
    for (auto& held : g_member_shares)
        if (auto it = held.find(stock); it != held.end())
            *it = std::min<int64_t>(*it * 2, INT32_MAX);
    const bool holder = change_holdings(stock, [](PortfolioRecord& entry) {
        if (entry.shares_held > 0)
            entry.shares_held = doubled(entry.shares_held);
    });
    if (holder)
        notice("stock_calc_info2a", r.shares_aname, "stock_calc_info2b");
    price = price / 2;
    r.shares_lastvalue = price / 2;
    r.shares_value = price;
}

// The day's price walk of one company (its steps 1 to 10), then the rules and, on the master, the quote.
class company_day {
public:
    company_day(int16_t stock, failure_record& log, std::vector<stock_quote>& quotes)
        : stock_(stock), log_(log), quotes_(quotes) {}

    void run() {
        step("previous price", [&] {
            p_ = record().shares_value;
            record().shares_lastvalue = p_;
        });
        step("rates", [&] {
            rate_a_ = get_rnd_between(7, 9) * 0.004;
            rate_b_ = get_rnd_between(5, 7) * 0.004;
            rate_c_ = get_rnd_between(3, 5) * 0.004;
        });
        step("trend", [&] {
            const ShareRecord& r = record();
            t_ = r.shares_trend1;
            d_ = r.shares_trend2;
            v_ = r.shares_turnover;
            minimum_ = r.shares_min1;
            maximum_ = r.shares_max1;
        });
        step("new trend", [&] {
            if (t_ <= 0) {
                t_ = get_rnd_between(1, 7);
                d_ = get_rnd_between(0, 1);
            }
        });
        step("trend move", [&] { move_with_trend(); });
        step("jump", [&] { jump(); });
        step("floor", [&] { p_ = std::max(p_, BANKRUPT_PRICE); });
        step("turnover", [&] { v_ = round_half_even(v_); });
        step("window", [&] { scan_window(); });
        step("new high", [&] {
            if (p_ > maximum_) {
                maximum_ = p_;
                t_ -= get_rnd_between(1, 3);
            }
        });
        step("new low", [&] {
            if (p_ < minimum_) {
                minimum_ = p_;
                t_ -= get_rnd_between(1, 2);
            }
        });
        step("rules", [&] {
            apply_stock_quote(stock_, t_, d_, j_, v_, minimum_, maximum_, p_, record().shares_noshares, NOT_REPORTED);
        });
        step("quote", [&] {
            if (g_net_role != NET_MASTER)
                return;
            const ShareRecord& r = record();
            // The line carries the day's price as the walk left it, before a split halved it.
            quotes_.push_back({t_, d_, j_, v_, minimum_, maximum_, p_, r.shares_noshares, r.shares_abranchidx,
                               r.shares_konkurs, r.shares_aname, r.shares_abranchname});
        });
    }

private:
    ShareRecord& record() { return g_shares.at(std::size_t(stock_)); }

    template <typename Step> void step(const char* name, Step&& s) { guarded(log_, name, std::forward<Step>(s)); }

    void move_with_trend() {
        if (get_rnd_between(0, 4) == 0)
            return;
        const double rate = t_ >= 7 ? rate_a_ : t_ >= 4 ? rate_b_ : rate_c_;
        if (d_ == 1)
            p_ += p_ * rate;
        else if (d_ == 0)
            p_ -= p_ * rate;
        // The turnover grows on falling days too.
        v_ = std::min(v_ + v_ * rate, SHARES_TURNOVER_LIMIT);
        t_ -= 1;
    }

    void jump() {
        j_ = get_rnd_between(1, 7);
        if (j_ == JUMP_UP)
            p_ += JUMP_AMOUNT;
        else if (j_ == JUMP_DOWN)
            p_ -= JUMP_AMOUNT;
    }

    // Lowest and highest of the 365 prices of the ring; today's price is not in it yet.
    void scan_window() {
        const ShareRecord& r = record();
        const int32_t oldest = r.shares_histcnt;
        if (oldest < 0 || oldest >= HISTORY_RING_DAYS)
            throw std::out_of_range("history slot");
        minimum_ = maximum_ = r.shares_history.at(std::size_t(oldest));
        for (int32_t k = 0; k < HISTORY_RING_DAYS; ++k) {
            const double v = r.shares_history.at(std::size_t((k + oldest) % HISTORY_RING_DAYS));
            minimum_ = std::min(minimum_, v);
            maximum_ = std::max(maximum_, v);
        }
    }

    int16_t stock_;
    failure_record& log_;
    std::vector<stock_quote>& quotes_;
    double p_ = 0, t_ = 0, d_ = 0, j_ = 0, v_ = 0, minimum_ = 0, maximum_ = 0;
    double rate_a_ = 0, rate_b_ = 0, rate_c_ = 0;
};

} // namespace

double get_rnd_between(double a, double b) { return round_half_even(random_between(a, b)); }

int16_t find_stock(const QString& name) {
    const int32_t count = std::clamp<int32_t>(glob_sharecnt, 0, SHARE_SLOTS);
    for (int32_t i = 0; i < count; ++i)
        if (g_shares.at(std::size_t(i)).shares_aname == name)
            return int16_t(i);
    return NO_STOCK;
}

int64_t member_shares_held(const QString& sender, int16_t stock) {
    return g_member_shares.value(sender).value(stock, 0);
}

void change_member_shares(const QString& sender, int16_t stock, int64_t change) {
    int64_t& held = g_member_shares[sender][stock];
    held = std::clamp<int64_t>(held + change, 0, INT32_MAX);
}

void forget_member_shares() { g_member_shares.clear(); }

std::vector<stock_listing> init_stock_market() {
    forget_member_shares();
    glob_sharecnt = 0;
    std::vector<stock_listing> announced;
    for (const listing& row : LISTINGS) {
        const double price = get_rnd_between(10, 300);
        const int32_t shares = to_long(get_rnd_between(1000, row.shares_upper));
        const int32_t turnover = to_long(get_rnd_between(300, 1000));
        if (auto listed = add_stock(QString::fromLatin1(row.name), QString::fromLatin1(row.sector_text),
                                    row.sector_number, price, shares, turnover, true))
            announced.push_back(std::move(*listed));
    }
    return announced;
}

std::optional<stock_listing> add_stock(const QString& name, const QString& sector_text, int32_t sector_number,
                                       double price, int32_t shares, int32_t turnover, bool broadcast) {
    int16_t stock = find_stock(name);
    if (stock == NO_STOCK) {
        if (glob_sharecnt < 0 || glob_sharecnt >= SHARE_SLOTS)
            return std::nullopt;
        stock = int16_t(glob_sharecnt);
        glob_sharecnt += 1;
    }
    ShareRecord& r = g_shares.at(std::size_t(stock));
    r.shares_aname = name;
    r.shares_abranchname = sector_text;
    r.shares_abranchidx = sector_number;
    r.shares_histcnt = 0;
    r.shares_value = r.shares_lastvalue = r.shares_min1 = r.shares_max1 = price;
    std::fill(r.shares_history.begin(), r.shares_history.begin() + HISTORY_RING_DAYS, price);
    r.shares_noshares = std::max(shares, 0);
    r.shares_turnover = turnover;
    r.shares_valid = 1;
    r.shares_konkurs = 0;
    // The trend fields stay: a record listed again keeps its running trend.
    if (broadcast && g_net_role == NET_MASTER)
        return stock_listing{name, sector_text, sector_number, price, r.shares_noshares, turnover};
    return std::nullopt;
}

void apply_stock_quote(int16_t stock, double trend_days, double trend_direction, double jump, double turnover,
                       double minimum, double maximum, double price, int32_t shares, int32_t reported_bankrupt) {
    bool keep_history = true;
    if (price < 0) {
        price = -price;
        keep_history = false;
    }
    if (stock < 0)
        return;
    ShareRecord& r = g_shares.at(std::size_t(stock));
    r.shares_trend1 = trend_days;
    r.shares_trend2 = trend_direction;
    r.shares_trend3 = jump;
    r.shares_turnover = turnover;
    r.shares_min1 = minimum;
    r.shares_max1 = maximum;
    r.shares_value = price;
    r.shares_noshares = std::max(shares, 0);

    // While the price stays at 1 this runs every day and finds nothing left to take.
    if (price <= BANKRUPT_PRICE || (reported_bankrupt == 1 && r.shares_konkurs == 0))
        go_bankrupt(stock, r);
    if (price >= REVIVAL_PRICE && r.shares_konkurs == 1)
        revive(stock, r, to_long(get_rnd_between(1000, 10000)));
    // The master's word that the company trades holds: a computer that gave way after a break may hold a
    // bankruptcy its part saw alone, and would otherwise never trade the company while the rest of the group does.
    if (reported_bankrupt == 0 && r.shares_konkurs == 1 && price > BANKRUPT_PRICE)
        revive(stock, r, r.shares_noshares);
    if (price >= SPLIT_PRICE)
        split(stock, r, price);
    if (r.shares_noshares < ISSUE_BELOW) {
        r.shares_noshares = saturated_long(r.shares_noshares + get_rnd_between(500, 2000));
        notice("stock_calc_info3a", r.shares_aname, "stock_calc_info3b");
    }
    if (keep_history) {
        if (r.shares_histcnt < 0 || r.shares_histcnt >= HISTORY_RING_DAYS)
            throw std::out_of_range("history slot");
        r.shares_history.at(std::size_t(r.shares_histcnt)) = price;
        r.shares_histcnt = (r.shares_histcnt + 1) % HISTORY_RING_DAYS;
    }
}

void refresh_stock_display() { call_hook(g_hooks.stock.refresh_twkboerse); }

std::vector<stock_quote> do_stock_tick() {
    std::vector<stock_quote> quotes;
    if (g_net_role == NET_SLAVE)
        return quotes;
    failure_record ignored;
    for (int32_t i = 0; i < std::min<int32_t>(glob_sharecnt, SHARE_SLOTS); ++i) {
        if (!guarded_test(ignored, "valid", [&] { return g_shares.at(std::size_t(i)).shares_valid == 1; }))
            continue;
        company_day(int16_t(i), ignored, quotes).run();
    }
    return quotes;
}
