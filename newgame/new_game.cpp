// The new game's set-up rules: options, ship supply, start date, home ports and start money.
#include "newgame/new_game.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/random.h"
#include "newgame/game_options.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>

namespace {

// Supply factor in tenths, one row per number of companies: more companies share a larger market.
constexpr std::array<int32_t, 8> SUPPLY_TENTHS = {
    10, // 1 company
    17, // 2
    23, // 3
    28, // 4
    32, // 5
    35, // 6
    37, // 7
    39, // 8
};
static_assert(SUPPLY_TENTHS.size() == 8);

// Play-time limit in hours, one row per button of the first page.
constexpr std::array<int32_t, 5> PLAY_HOURS = {
    1,  // Option1(0)
    2,  // Option1(1)
    3,  // Option1(2)
    5,  // Option1(3)
    -1, // Option1(4): no limit
};
static_assert(PLAY_HOURS.size() == 5);

// Start money by level: the amount of 2002 and what each earlier year takes off it (per 27 years).
struct money_rule {
    double base;
    double per_27_years;
};
constexpr std::array<money_rule, 3> START_MONEY = {{
    {5000000.0, 1800000.0}, // Beginner
    {4000000.0, 1800000.0}, // Advanced
    {3000000.0, 1700000.0}, // Expert
}};
static_assert(START_MONEY.size() == 3);
constexpr double MONEY_FLOOR = 1000000.0;
constexpr double MONEY_CEILING = 7000000.0;

constexpr int32_t EXPERT = 2;

double home_port_score(const HarbourRecord& h) { return h.prozwirksam * 10 + h.einkommensteuer; }

bool taken_before(int32_t company, int32_t harbour) {
    for (int32_t c = 0; c < company && c < COMPANY_SLOTS; ++c)
        if (g_companies.at(std::size_t(c)).hometown == harbour)
            return true;
    return false;
}

} // namespace

int32_t ship_supply_tenths(int32_t companies) {
    if (companies < 1 || companies > int32_t(SUPPLY_TENTHS.size()))
        return 10;
    return SUPPLY_TENTHS.at(std::size_t(companies - 1));
}

int32_t scaled_ship_supply(int32_t count, int32_t tenths) {
    return to_long(double(int64_t(count) * tenths) / 10.0);
}

int32_t play_duration_of(int16_t play_time) { return PLAY_HOURS.at(std::size_t(play_time)); }

int32_t start_year_of(const QString& year_text) {
    // An overflowing number leaves the year at 0, which the lower bound then takes up.
    int32_t year = 0;
    failure_record ignored;
    guarded(ignored, "year", [&] { year = to_long(val_number(year_text)); });
    return std::clamp(year, FIRST_START_YEAR, LAST_START_YEAR);
}

double start_money(int32_t level, int32_t year) {
    const money_rule& rule = START_MONEY.at(std::size_t(std::clamp(level, 0, EXPERT)));
    const double money = rule.base - double(2002 - year) * rule.per_27_years / 27.0;
    return std::clamp(money, MONEY_FLOOR, MONEY_CEILING);
}

int32_t computer_home_port(int32_t company, int32_t chosen) {
    double best_score = home_port_score(g_harbours.at(std::size_t(chosen)));
    int32_t best = NO_HARBOUR;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        if (taken_before(company, h))
            continue;
        const double score = home_port_score(g_harbours.at(std::size_t(h)));
        if (score < best_score) {
            best_score = score;
            best = h;
        }
    }
    return best;
}

void hand_over_game_options(const wizard_choices& choices) {
    noplayers = choices.companies + 1;
    const int32_t tenths = ship_supply_tenths(noplayers);
    use3dforkara = 0;
    useshipsim = useshipsim_of(manoeuvre_choice{choices.simulation, choices.real_ship}, useshipsim);
    usestockmarket = choices.stock_market ? 1 : 0;
    useinternetupdates = 0;
    playduration = play_duration_of(choices.play_time);
    playlevel = choices.level;
    failure_record ignored;
    for (int32_t i = 0; i < ship_info_cnt; ++i) {
        guarded(ignored, "supply", [&] {
            ShipTypeRecord& type = g_shiptypes.at(std::size_t(i));
            type.maxshipavailable = scaled_ship_supply(type.maxshipavailable, tenths);
        });
    }
}

void clear_start_dates() {
    startedate = QDateTime::currentDateTime();
    g_session_start = QDateTime::currentDateTime();
    g_last_year = 0;
    g_last_month = 0;
    // A new game begins at the day's first hour, as the first game of a run does, not at the old game's hour.
    glob_hrs = 1;
}

void set_start_date(const QString& year_text) {
    startedate = QDateTime(QDate(start_year_of(year_text), 1, 1), QTime(0, 0));
}

QString enter_company(int32_t company, const company_entry& entry) {
    failure_record ignored;
    QString notice;
    guarded(ignored, "names", [&] {
        CompanyRecord& record = g_companies.at(std::size_t(company));
        record.namereeder = entry.owner;
        record.companyname = entry.company;
        record.hometown = entry.harbour;
    });
    guarded(ignored, "control", [&] {
        CompanyRecord& record = g_companies.at(std::size_t(company));
        record.aiplayer = entry.computer ? 1 : 0;
        if (!entry.computer || playlevel != EXPERT)
            return;
        const int32_t best = computer_home_port(company, entry.harbour);
        if (best == NO_HARBOUR)
            return;
        notice = get_text(QStringLiteral("user_e_ai1")) + QLatin1Char(' ') + g_harbours.at(std::size_t(best)).name;
        record.hometown = best;
    });
    return notice;
}

void give_start_money(int32_t company) {
    failure_record ignored;
    guarded(ignored, "money", [&] {
        g_companies.at(std::size_t(company)).barvermoegen = start_money(playlevel, startedate.date().year());
    });
    guarded(ignored, "robbery", [&] { g_companies.at(std::size_t(company)).buerozeit = to_long(double(rnd()) * 10); });
}
