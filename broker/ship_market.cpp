// The ship market's prices and the offer check of the computer players.
#include "broker/ship_market.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "screenkit/message_log.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/economy.h"
#include "simulation/ship_helpers.h"

#include <algorithm>
#include <stdexcept>

kara_offer g_kara;
std::array<double, KARA_RND_SLOTS> kara_rnd{};

namespace {

constexpr int32_t NEW_SHIP_DAYS = 1460;     // a type younger than this sells at the full price on its floor
constexpr int32_t NEW_SPECIAL_DAYS = 1060;  // the same for special ships
constexpr int32_t PREOWNED_AGE = 8;         // computer players' age bands, years
constexpr int32_t LOWCOST_AGE = 13;
constexpr int32_t TOO_OLD_AGE = 35;
constexpr int32_t FLOOR_LOWCOST_DELIVERY = 2;
constexpr int32_t PREOWNED_DELIVERY = 3;

bool market_loaded = false;

const ShipTypeRecord& type_at(int32_t t) { return g_shiptypes.at(std::size_t(t)); }

int32_t type_year(int32_t t) { return to_long(type_at(t).baujahr); }

// What one offer computation carries from step to step; a failing step leaves its value as it was.
struct offer_steps {
    int32_t type = 0;
    QDate today;       // the game date and its year, read once: the check runs for every type every day
    int32_t today_year = 0;
    int32_t year = 0;  // the type's year, whole
    int32_t days = 0;  // D: days since the type's year began
    int32_t base = 0;  // B: base delivery days
    failure_record log;
};

// 1 January of the type's year, as the diagnostics show it.
void form_date(offer_steps& o) {
    guarded(o.log, "date", [&] { o.year = type_year(o.type); });
}

QString date_text(const offer_steps& o) { return QStringLiteral("01.01.") + number_text(o.year); }

int32_t days_since(int32_t ship_type, QDate today) {
    const QDate first(type_year(ship_type), 1, 1);
    if (!first.isValid())
        throw std::invalid_argument("the type's year gives no valid date");
    return int32_t(first.daysTo(today));
}

void count_days(offer_steps& o) {
    guarded(o.log, "days", [&] { o.days = days_since(o.type, o.today); });
}

void compute_base_delivery(offer_steps& o) {
    guarded(o.log, "delivery", [&] {
        o.base = base_delivery_days(type_at(o.type).delivertime, o.days);
        g_kara.kara_delivery_days = o.base;
    });
}

void set_terms(double condition, double down_share, int32_t status_req, int32_t delivery_days) {
    g_kara.kara_condition = condition;
    g_kara.kara_down_share = down_share;
    g_kara.kara_status_req = status_req;
    g_kara.kara_delivery_days = delivery_days;
}

// The offer categories' rows; an unknown word has none and leaves the terms as they were.
enum class category_row { none, hightech, liners, special, preowned, lowcost };

category_row row_of(const QString& category) {
    if (category == KARA_HIGHTECH)
        return category_row::hightech;
    if (category == KARA_LINERS || category == KARA_TANKER)
        return category_row::liners;
    if (category == KARA_SPECIAL)
        return category_row::special;
    if (category == KARA_PREOWNED)
        return category_row::preowned;
    if (category == KARA_LOWCOST)
        return category_row::lowcost;
    return category_row::none;
}

// The row of the offer's category. A type whose year began less than the newness days ago sells at 1.0.
void apply_category(const offer_steps& o, category_row row, offer_viewer viewer) {
    const ShipTypeRecord& t = type_at(o.type);
    const double r = kara_rnd.at(std::size_t(o.type % 100));
    const bool tanker = t.sub_typ == QLatin1String("TANKER");
    const auto newness = [&](double factor, int32_t days) { return o.days < days ? 1.0 : factor; };
    switch (row) {
    case category_row::hightech:
        set_terms(std::min(newness(1.03 - 0.05 * r, NEW_SHIP_DAYS), 1.0), 0.4, t.statusreq, o.base + 14);
        break;
    case category_row::liners:
        set_terms(newness(0.65 + 0.2 * r, NEW_SHIP_DAYS), 0.4, t.statusreq, o.base + 12);
        break;
    case category_row::special:
        set_terms(newness(0.65 + 0.2 * r, NEW_SPECIAL_DAYS), 0.5, t.statusreq, o.base);
        break;
    case category_row::preowned:
        set_terms(0.70 + 0.07 * r, 0.6, tanker ? 3 : 1, PREOWNED_DELIVERY);
        break;
    case category_row::lowcost:
        set_terms(0.55 + 0.15 * r, 1.0, tanker ? 2 : 0, viewer == offer_viewer::floor ? FLOOR_LOWCOST_DELIVERY : o.base);
        break;
    case category_row::none:
        break;
    }
}

// The market price already holds the price index once; the purchase price multiplies it in again, so the
// buyer pays the index squared. The game's balance is tuned to that, so it stays.
void compute_price(offer_steps& o) {
    guarded(o.log, "price", [&] {
        g_kara.kara_price = round_half_even(ship_market_price_in(o.type, o.today_year) * get_price_index() *
                                            g_kara.kara_condition);
    });
}

// A failure pending at a check point is reported once, then forgotten, so one failure gives one report.
// The text is made only then: the check runs for every type every day.
template <typename Text> void report_pending(failure_record& log, Text&& text, int32_t company) {
    if (!log.any())
        return;
    report_diagnostic(text() + log.first_reason, company);
    log.clear();
}

QString year_and_days(const offer_steps& o, int32_t year) {
    return QStringLiteral("yr=") + date_text(o) + QStringLiteral("  jetzt=") + number_str(year) + QLatin1Char(',') +
           number_str(o.days);
}

// The category by the type's age; none outside the three bands.
category_row category_by_age(double baujahr, int32_t year) {
    if (year - PREOWNED_AGE < baujahr && baujahr <= year)
        return category_row::hightech;
    if (year - LOWCOST_AGE < baujahr && baujahr <= year - PREOWNED_AGE)
        return category_row::preowned;
    if (year - TOO_OLD_AGE < baujahr && baujahr <= year - LOWCOST_AGE)
        return category_row::lowcost;
    return category_row::none;
}

// The offer's category word, set only when it changes: the same word is shared, not copied again, from type
// to type of a day's checks.
void set_category(category_row row) {
    static const QString hightech = KARA_HIGHTECH, preowned = KARA_PREOWNED, lowcost = KARA_LOWCOST;
    const QString& word = row == category_row::hightech ? hightech : row == category_row::preowned ? preowned : lowcost;
    if (!g_kara.kara_category.isSharedWith(word))
        g_kara.kara_category = word;
}

} // namespace

double get_lastprice() { return g_kara.kara_price; }

double get_lastmortg() { return g_kara.kara_down_share; }

int32_t days_since_type_year(int32_t ship_type) { return days_since(ship_type, startedate.date()); }

int32_t base_delivery_days(int32_t delivertime, int32_t days_since_year) {
    const int32_t b = to_long(double(delivertime) - double(days_since_year));
    const double tenth = double(delivertime) / 10;
    return tenth > b ? to_long(tenth) : b;
}

void load_ship_market() {
    if (market_loaded)
        return;
    market_loaded = true;
    for (double& r : kara_rnd)
        r = rnd();
}

void clear_ship_market() {
    market_loaded = false;
    kara_rnd = {};
    g_kara = kara_offer{};
}

void set_rnd_forkara() {
    load_ship_market();
    for (double& r : kara_rnd)
        r = rnd();
}

void compute_kara_offer(int32_t ship_type, offer_viewer viewer) {
    offer_steps o;
    o.type = ship_type;
    o.today = startedate.date();
    o.today_year = o.today.year();
    g_kara.kara_condition = 1.0;
    count_days(o);
    compute_base_delivery(o);
    guarded(o.log, "category", [&] { apply_category(o, row_of(g_kara.kara_category), viewer); });
    compute_price(o);
}

int16_t get_kara_offer(int32_t si, int32_t ui, double rueckhaltegeld) {
    offer_steps o;
    o.type = si;
    o.today = startedate.date();
    o.today_year = o.today.year();
    int32_t year = o.today_year;
    if (guarded_test(o.log, "built", [&] { return type_at(si).baujahr > year; }))
        return NO_OFFER;
    if (guarded_test(o.log, "stock", [&] { return type_at(si).maxshipavailable < 1; }))
        return NO_OFFER;
    year = std::min(year, LAST_AGEING_YEAR);
    // A type in none of the age bands (35 years or older) is not for sale, rather than sold at a new ship's
    // price on the terms of whatever offer came before.
    category_row category = category_row::none;
    guarded(o.log, "age", [&] { category = category_by_age(type_at(si).baujahr, year); });
    if (category == category_row::none)
        return NO_OFFER;

    g_kara.kara_condition = 1.0;
    form_date(o);
    report_pending(o.log, [] { return QStringLiteral("please report (k0): "); }, ui);
    count_days(o);
    report_pending(o.log, [&] { return year_and_days(o, year) + QStringLiteral(" please report (k1a): "); }, ui);
    compute_base_delivery(o);
    report_pending(
        o.log,
        [&] {
            return QStringLiteral("del=") + number_str(o.base) + year_and_days(o, year) +
                   QStringLiteral(" please report (k1b): ");
        },
        ui);
    set_category(category);
    guarded(o.log, "category", [&] { apply_category(o, category, offer_viewer::computer); });
    compute_price(o);

    const auto company = [&]() -> const CompanyRecord& { return g_companies.at(std::size_t(ui)); };
    if (guarded_test(o.log, "status", [&] { return company().statusreeder < g_kara.kara_status_req; }))
        return NO_OFFER;
    if (guarded_test(o.log, "cash", [&] {
            return g_kara.kara_price * g_kara.kara_down_share > company().barvermoegen - rueckhaltegeld;
        }))
        return NO_OFFER;
    report_pending(o.log, [] { return QStringLiteral("please report (k3): "); }, ui);
    return int16_t(si);
}
