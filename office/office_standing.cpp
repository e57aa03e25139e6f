// Fleet overview, ranking, share holdings and the bankruptcy figures.
#include "office/office_standing.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/player_text.h"
#include "office/office_ships.h"
#include "simulation/net_worth.h"

#include <algorithm>
#include <cmath>

namespace {

// Gathers a company's standing from the global records and turns it into text for the office,
// ranking and bankruptcy pages. Fleet figures run from company_ships through category_of into sums
// per category. rank_companies builds the one sorted list that ranking_lines uses for local
// companies and winner_table for local and network ones. Nothing here writes to the company, ship
// or share records. Pages with columns are plain strings joined line by line, so each column must
// gain the same number of line breaks.
const QString CRLF = QStringLiteral("\r\n");
const QString WINNER_MARK = QStringLiteral("WIN: ");

// Titles of the categories; the first four have four lines, tankers and liners two.
constexpr std::array<const char*, FLEET_CATEGORIES> CATEGORY_TITLES = {
    "x Lowcost ships DWT:", "x Preowned ships DWT:", "x Hightech ships DWT:", "x Special ships DWT:",
    "x Tankers DWT:", "x Liners DWT:"};

// What another computer reports is shown as it came, but never longer than this, and a figure no wider than
// these bounds: a peer's line must not stretch the screen.
constexpr int REMOTE_NAME_LENGTH = 30;
constexpr double SHOWN_WORTH_LIMIT = 1e15;

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }
QString usd(double amount) { return format_money(amount) + QStringLiteral(" USD"); }

// Infinity and NaN become 0 and are not clamped to the bound. A NaN would also break the ordering
// that the sort in rank_companies depends on.
double finite_worth(double v) {
    if (!std::isfinite(v))
        return 0;
    return std::clamp(v, -SHOWN_WORTH_LIMIT, SHOWN_WORTH_LIMIT);
}

// The failure record is local and not read, so a failed calculation is not reported to the caller;
// the figure is whatever parts holds afterwards, brought within bounds.
double net_worth_of(int32_t company) {
    net_worth_parts parts;
    failure_record ignored;
    guarded(ignored, "net worth", [&] { get_net_worth(company, parts); });
    return finite_worth(parts.net_worth);
}

// Adds one line to each column, which keeps title and value level as long as neither contains a
// line break.
void add_line(two_columns& page, const QString& title, const QString& value) {
    page.titles += title + CRLF;
    page.amounts += value + CRLF;
}

} // namespace

// Cargo types are split by the same age classes mortgage_factor uses, so a type can change
// category as the game year advances. TANKER is looked at only within SPECIAL; a cargo type with
// that sub type still goes by age.
fleet_category category_of(const ShipTypeRecord& type) {
    if (type.kategorie_typ == QLatin1String("CARGO")) {
        switch (age_class(type_age(type))) {
        case AGE_OLD:
            return FLEET_LOWCOST;
        case AGE_PREOWNED:
            return FLEET_PREOWNED;
        default:
            return FLEET_HIGHTECH;
        }
    }
    if (type.kategorie_typ == QLatin1String("SPECIAL"))
        return type.sub_typ == QLatin1String("TANKER") ? FLEET_TANKERS : FLEET_SPECIAL;
    if (type.kategorie_typ == QLatin1String("LINERS"))
        return FLEET_LINERS;
    return FLEET_NONE;
}

std::array<fleet_sums, FLEET_CATEGORIES> fleet_overview(int32_t company) {
    // The braces zero the sums, so a category without ships shows zeros.
    std::array<fleet_sums, FLEET_CATEGORIES> sums{};
    for (const int32_t s : company_ships(company)) {
        const ShipTypeRecord& type = g_shiptypes.at(std::size_t(g_ships.at(std::size_t(s)).s_info_idx));
        const fleet_category k = category_of(type);
        // A ship whose type fits no category is missing from the totals, though company_ships
        // lists it.
        if (k == FLEET_NONE)
            continue;
        fleet_sums& sum = sums.at(std::size_t(k));
        sum.count += 1;
        sum.teu += type.TEU;
        sum.dwt += type.dwt;
        sum.reefer += type.kuehlschiff_TEU;
        sum.passengers += type.anzahl_passagiere;
    }
    return sums;
}

two_columns fleet_overview_page(int32_t company) {
    const auto sums = fleet_overview(company);
    two_columns page;
    for (int k = 0; k < FLEET_CATEGORIES; ++k) {
        const fleet_sums& s = sums.at(std::size_t(k));
        // The count goes directly before the title's leading x, as in 3x. Category values index
        // both the sums and CATEGORY_TITLES, so their orders must agree.
        add_line(page, number_text(s.count) + QString::fromLatin1(CATEGORY_TITLES.at(std::size_t(k))),
                 count_text(s.dwt));
        // Relies on tankers and liners coming last among the category values; a new category with
        // container figures has to go before FLEET_TANKERS.
        if (k < FLEET_TANKERS) {
            add_line(page, QStringLiteral("     TEUs:"), number_text(s.teu));
            add_line(page, QStringLiteral("     refrigerated:"), number_str(s.reefer));
        }
        add_line(page, QStringLiteral("     passengers:"), number_str(s.passengers));
    }
    return page;
}

// Sorted by numbers, not by a text key: negative net worths and large figures order as they should.
std::vector<ranked_company> rank_companies(bool with_network) {
    std::vector<ranked_company> list;
    // The clamp keeps a player count beyond the slots from indexing past the companies; a negative
    // count gives an empty list.
    for (int32_t c = 0; c < std::clamp<int32_t>(noplayers, 0, COMPANY_SLOTS); ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        list.push_back({c, company.namereeder, company.statusreeder, net_worth_of(c)});
    }
    // Without with_network the condition fails at once and no user is read. The clamp bounds the
    // user count in the same way.
    for (int32_t u = 0; with_network && u < std::clamp<int32_t>(g_net_user_count, 0, NET_USER_SLOTS); ++u) {
        const NetUserRecord& user = g_net_users.at(std::size_t(u));
        // This computer's own entry is skipped because its companies were already added from
        // g_companies.
        if (user.net_address == g_net_own_address || user.role <= 0)
            continue;
        for (int32_t d = 0; d < REMOTE_COMPANIES_USED; ++d) {
            const RemoteCompanyRecord& r = user.companies.at(std::size_t(d));
            // Remote companies get negative numbers to keep them apart from local indexes: user 2,
            // company 1 becomes -22. The added 1 keeps user 0, company 0 off 0, which is a local
            // index. The numbers stay unique only while a user has at most ten companies.
            if (r.in_use == 1)
                list.push_back({-(u * 10 + d + 1), r.owner.left(REMOTE_NAME_LENGTH), r.status, finite_worth(r.net_worth)});
        }
    }
    // Status outranks worth: status 3 with -500 stands before status 2 with a million. On a full
    // tie the stable sort keeps the order of insertion, local companies before remote ones.
    std::stable_sort(list.begin(), list.end(), [](const ranked_company& a, const ranked_company& b) {
        if (a.status != b.status)
            return a.status > b.status;
        return a.net_worth > b.net_worth;
    });
    return list;
}

QStringList ranking_lines() {
    QStringList lines;
    for (const ranked_company& r : rank_companies(false)) {
        const QString line = r.owner + QStringLiteral(" St.:") + number_str(r.status) + QStringLiteral(", prop.: ") +
                             usd(r.net_worth);
        // The list is sorted best first, so only the first line added gets the mark.
        lines << (lines.isEmpty() ? WINNER_MARK + line : line);
    }
    return lines;
}

winner_columns winner_table() {
    // Two breaks leave a blank line between rows; headings and all three columns use the same gap
    // so that a rank, its status and its worth stay level.
    const QString gap = CRLF + CRLF;
    winner_columns w{text("win_xt1") + gap, text("win_xt2") + gap, text("win_xt3") + gap};
    // Ranks follow the position in the list, so companies that tie still get different numbers.
    int32_t rank = 1;
    for (const ranked_company& r : rank_companies(true)) {
        w.names += format_value(rank, QStringLiteral("##0")) + QStringLiteral(". ") + r.owner + gap;
        w.status += format_value(r.status, QStringLiteral("###0")) + gap;
        w.worth += usd(r.net_worth) + gap;
        ++rank;
    }
    return w;
}

std::vector<portfolio_row> portfolio_rows(int32_t company) {
    std::vector<portfolio_row> rows;
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    for (int32_t j = 0; j < c.anzahlaktien; ++j) {
        const PortfolioRecord& holding = c.user_aktien.at(std::size_t(j));
        // Entries without a whole share are passed over before their share_index is looked up.
        if (holding.shares_held < 1)
            continue;
        const ShareRecord& share = g_shares.at(std::size_t(holding.share_index));
        // The row carries the purchase total beside the present value, which is shares held times
        // shares_value: 100 held at 12 give 1200.
        rows.push_back({holding.shares_held, share.shares_aname, holding.purchase_total,
                        holding.shares_held * share.shares_value});
    }
    return rows;
}

QString portfolio_total_line(const std::vector<portfolio_row>& rows) {
    // Adds present values, not what was paid; with no rows the total is 0.
    double total = 0;
    for (const portfolio_row& r : rows)
        total += r.value;
    return text("stock_total1") + QLatin1Char(' ') + usd(total);
}

QString bankruptcy_notice(int32_t company) {
    return text("pl_info1") + CRLF + g_companies.at(std::size_t(company)).namereeder + QStringLiteral(",") + CRLF +
           text("pl_info2");
}

two_columns bankruptcy_figures(int32_t company) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    net_worth_parts parts;
    failure_record ignored;
    guarded(ignored, "net worth", [&] { get_net_worth(company, parts); });
    // The single space stands in for a heading over the amounts, so both columns start with two
    // breaks and the rows below line up.
    two_columns page{text("pl_info3") + CRLF + CRLF, QStringLiteral(" ") + CRLF + CRLF};
    // Mixes figures kept in the company record with those get_net_worth has just worked out, so
    // the call must come before this table, which copies the values.
    const std::array<std::pair<const char*, double>, 9> rows = {{{"bu_stat1", c.einrede},
                                                                 {"bu_stat2", c.einverk},
                                                                 {"bu_stat3", c.ausgaben},
                                                                 {"bu_stat4", c.ausgzins},
                                                                 {"bu_stat6", parts.fleet_value},
                                                                 {"bu_stat7", parts.ship_mortgages},
                                                                 {"bu_stat8", parts.bank_loan},
                                                                 {"bu_stat9", c.barvermoegen},
                                                                 {"bu_stat10", parts.net_worth}}};
    for (const auto& [key, value] : rows)
        add_line(page, text(key), usd(value));
    return page;
}
