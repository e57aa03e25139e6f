// Where a company stands, without a window: the fleet by category, the ranking (local and network), the share
// holdings, the bankruptcy figures and the history chart's objects.
#include "tests/office/office_fixture.h"

#include "office/history_chart.h"
#include "office/office_standing.h"
#include "platform/picbuf.h"
#include "platform/text_extent.h"
#include "worldmap/company_colour.h"

#include <cmath>
#include <limits>

namespace {

// The pages end their lines with CR LF. A text that ends with one gives an empty last piece when
// it is split here, so 20 lines come out as 21 pieces.
const QString CRLF = QStringLiteral("\r\n");

// The helpers below put ship types, ships and companies straight into the program's tables. The
// tests then call the plain functions for pages, rankings and charts and read the text or drawing
// objects they return, so no window has to exist.
class office_standing : public office_world {
protected:
    // The year is set after the base set-up, so whatever year that leaves is replaced. The fleet
    // test depends on 2010, because a CARGO ship's category follows from its age: 12 years is
    // lowcost, 6 preowned and 5 hightech.
    void SetUp() override {
        office_world::SetUp();
        set_game_year(2010);
    }
    // Returns the index of the new type. ship_of stores it in s_info_idx, which is how several
    // ships can share one set of figures.
    static int32_t type_of(const char* kategorie, const char* sub, int year, double dwt, int teu, int reefer, int pax) {
        ShipTypeRecord t;
        t.kategorie_typ = QString::fromLatin1(kategorie);
        t.sub_typ = QString::fromLatin1(sub);
        t.baujahr = year;
        t.dwt = dwt;
        t.TEU = teu;
        t.kuehlschiff_TEU = reefer;
        t.anzahl_passagiere = pax;
        return add_ship_type(t);
    }
    static void ship_of(int32_t type, int owner = 0) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = owner;
        s.s_info_idx = type;
        append_ship(s);
    }
    // Sets the values the ranking works from. These companies are given no ships, loans or shares
    // here, so the expected net worth equals the cash: -100 in cash is listed as -100.00 USD.
    static void company_with(int c, const char* owner, int32_t status, double cash) {
        company(c).namereeder = QString::fromLatin1(owner);
        company(c).statusreeder = status;
        company(c).barvermoegen = cash;
    }
};

TEST_F(office_standing, the_fleet_is_summed_by_category) {
    const int32_t lowcost = type_of("CARGO", "CARGO", 1998, 1000, 10, 2, 0);
    // Three ships of one type show that the figures are added per ship and not per type: 3 x 1000
    // DWT gives 3,000, 3 x 10 TEU gives 30 and 3 x 2 refrigerated gives 6.
    for (int i = 0; i < 3; ++i)
        ship_of(lowcost);
    ship_of(type_of("CARGO", "CARGO", 2004, 2000, 0, 0, 0));    // preowned (6 years)
    ship_of(type_of("CARGO", "CONTAINER", 2005, 3000, 300, 40, 0)); // hightech (5 years)
    // Within SPECIAL the sub type decides. This one counts as a tanker with its 50,000 DWT, while
    // the ferry below stays in the special category, so both counts are 1.
    ship_of(type_of("SPECIAL", "TANKER", 2010, 50000, 0, 0, 0));
    ship_of(type_of("SPECIAL", "FERRY", 2010, 800, 0, 0, 120));
    ship_of(type_of("LINERS", "PASSENGERS", 2010, 500, 0, 0, 900));
    // If this type were taken for a tanker, the tanker line would read 2x and 59,999 instead of 1x
    // and 50,000.
    ship_of(type_of("TANKER", "TANKER", 2010, 9999, 0, 0, 0)); // no category
    // Owned by company 1, so it must not reach the sums of company 0: the lowcost count would
    // otherwise be 4.
    ship_of(lowcost, 1);                                        // another company's

    const auto sums = fleet_overview(0);
    EXPECT_EQ(sums[FLEET_LOWCOST].count, 3);
    EXPECT_EQ(sums[FLEET_TANKERS].count, 1);
    EXPECT_EQ(sums[FLEET_SPECIAL].count, 1);
    const two_columns page = fleet_overview_page(0);
    const QStringList titles = page.titles.split(CRLF);
    const QStringList values = page.amounts.split(CRLF);
    ASSERT_EQ(titles.size(), 21); // 4 x 4 + 2 x 2 lines, each ended by CR LF
    EXPECT_EQ(titles[0], QStringLiteral("3x Lowcost ships DWT:"));
    // The refrigerated and passenger amounts carry a leading blank, the DWT and TEU amounts do
    // not. The blank is part of the expected text.
    EXPECT_EQ(QStringList(values.mid(0, 4)), QStringList({QStringLiteral("3,000"), QStringLiteral("30"),
                                                          QStringLiteral(" 6"), QStringLiteral(" 0")}));
    EXPECT_EQ(titles[1], QStringLiteral("     TEUs:"));
    EXPECT_EQ(titles[2], QStringLiteral("     refrigerated:"));
    EXPECT_EQ(titles[4], QStringLiteral("1x Preowned ships DWT:"));
    EXPECT_EQ(titles[8], QStringLiteral("1x Hightech ships DWT:"));
    EXPECT_EQ(values[9], QStringLiteral("300"));
    EXPECT_EQ(titles[12], QStringLiteral("1x Special ships DWT:"));
    EXPECT_EQ(values[15], QStringLiteral(" 120"));
    EXPECT_EQ(titles[16], QStringLiteral("1x Tankers DWT:"));
    EXPECT_EQ(values[16], QStringLiteral("50,000"));
    EXPECT_EQ(titles[17], QStringLiteral("     passengers:"));
    EXPECT_EQ(titles[18], QStringLiteral("1x Liners DWT:"));
    EXPECT_EQ(values[19], QStringLiteral(" 900"));
}

TEST_F(office_standing, a_company_without_ships_shows_six_empty_categories) {
    const QStringList titles = fleet_overview_page(0).titles.split(CRLF);
    // These are the heading lines of the six categories: steps of four up to 16, then a step of
    // two.
    for (int line : {0, 4, 8, 12, 16, 18})
        EXPECT_TRUE(titles[line].startsWith(QStringLiteral("0x"))) << line;
    // Counts line ends after a zero, so both "0" and the blank-led " 0" match. Twenty hits mean
    // that all twenty amounts are zero.
    EXPECT_EQ(fleet_overview_page(0).amounts.count(QStringLiteral("0\r\n")), 20);
}

// Status points first, then net worth, both numerically: negative net worths order as numbers do.
TEST_F(office_standing, the_ranking_compares_status_then_net_worth_also_below_zero) {
    company_with(0, "Anna", 5, -100);
    company_with(1, "Ben", 5, -50);
    // Seven status points outrank the others' five, although this is the lowest net worth of all.
    // Among the four companies with five points the order is 200, -50, -50, -100.
    company_with(2, "Clara", 7, -1000000);
    company_with(3, "Dora", 5, 200);
    company_with(4, "Emil", 5, -50); // equal to Ben: listed after him
    company(4).pleite = 1;           // bankrupt companies are ranked like any other
    // The ranking takes the number of companies in play from here. Without it the added companies
    // would not all be listed.
    noplayers = 5;
    QStringList order;
    for (const ranked_company& r : rank_companies(false))
        order << r.owner;
    EXPECT_EQ(order, QStringList({QStringLiteral("Clara"), QStringLiteral("Dora"), QStringLiteral("Ben"),
                                  QStringLiteral("Emil"), QStringLiteral("Anna")}));
    const QStringList lines = ranking_lines();
    // The first line alone gets the "WIN: " mark; the last one shows the same layout without it.
    EXPECT_EQ(lines[0], QStringLiteral("WIN: Clara St.: 7, prop.: -1,000,000.00 USD"));
    EXPECT_EQ(lines[4], QStringLiteral("Anna St.: 5, prop.: -100.00 USD"));
}

TEST_F(office_standing, one_company_is_the_winner_alone) {
    EXPECT_EQ(ranking_lines(), QStringList(QStringLiteral("WIN: Anna St.: 5, prop.: 1,000,000.00 USD")));
    const winner_columns w = winner_table();
    // Names, status and worth are three separate texts set side by side. Each has a heading, an
    // empty line, the entry and another empty line, so the rows stay level only while all three
    // use the same line breaks.
    EXPECT_EQ(w.names, text("win_xt1") + CRLF + CRLF + QStringLiteral("1. Anna") + CRLF + CRLF);
    EXPECT_EQ(w.status, text("win_xt2") + CRLF + CRLF + QStringLiteral("5") + CRLF + CRLF);
    EXPECT_EQ(w.worth, text("win_xt3") + CRLF + CRLF + QStringLiteral("1,000,000.00 USD") + CRLF + CRLF);
}

// What other computers report is ranked with the local companies; their own entry, computers that left and
// free slots are not. A peer's name and figures cannot stretch the screen.
TEST_F(office_standing, the_winner_ranks_the_network_companies_too) {
    // Entry 0 below carries this same address and so counts as this computer. Its company "Self"
    // has status 99 and would lead the list if it were ranked a second time through the network
    // table.
    g_net_own_address = QStringLiteral("10.0.0.1");
    g_net_user_count = 3;
    // Fills company slot d of computer u and marks it as in use. A test that wants a free slot has
    // to clear the mark afterwards.
    auto remote = [](int u, int d, const QString& owner, int32_t status, double worth) {
        RemoteCompanyRecord& r = g_net_users.at(std::size_t(u)).companies.at(std::size_t(d));
        r.in_use = 1;
        r.owner = owner;
        r.status = status;
        r.net_worth = worth;
    };
    g_net_users[0].net_address = g_net_own_address;
    g_net_users[0].role = NET_MASTER;
    remote(0, 0, QStringLiteral("Self"), 99, 1);
    g_net_users[1].net_address = QStringLiteral("10.0.0.2");
    // NET_NONE stands for a computer that left: its record still holds a company with status 99,
    // but the role keeps it out.
    g_net_users[1].role = NET_NONE;
    remote(1, 0, QStringLiteral("Gone"), 99, 1);
    g_net_users[2].net_address = QStringLiteral("10.0.0.3");
    g_net_users[2].role = NET_SLAVE;
    remote(2, 0, QStringLiteral("Paul"), 9, 5);
    remote(2, 1, QStringLiteral("Free"), 99, 1);
    // Cleared after the call above, which sets it to 1. The leftover name and status in the slot
    // must not be ranked.
    g_net_users[2].companies[1].in_use = 0;
    // Status 5 ties this company with Anna and Rich, so the net worth decides. Not-a-number is
    // taken as 0, which gives a definite order: 1e15, then 1,000,000, then 0. The 200 letters of
    // the name are cut to 30.
    remote(2, 2, QString(200, QLatin1Char('X')), 5, std::numeric_limits<double>::quiet_NaN());
    remote(2, 3, QStringLiteral("Rich"), 5, 1e300);

    const std::vector<ranked_company> list = rank_companies(true);
    ASSERT_EQ(list.size(), 4U);
    EXPECT_EQ(list[0].owner, QStringLiteral("Paul"));
    // A network company's reference is negative and holds computer and slot: computer 2, slot 0
    // gives -21, and slot 2 gives -23. The added 1 keeps computer 0, slot 0 from becoming 0.
    EXPECT_EQ(list[0].reference, -(2 * 10 + 0 + 1));
    EXPECT_EQ(list[1].owner, QStringLiteral("Rich"));
    EXPECT_EQ(list[1].net_worth, 1e15);
    EXPECT_EQ(list[2].owner, QStringLiteral("Anna"));
    EXPECT_EQ(list[3].owner, QString(30, QLatin1Char('X')));
    EXPECT_EQ(list[3].net_worth, 0);
    EXPECT_EQ(list[3].reference, -23);
    EXPECT_EQ(rank_companies(false).size(), 1U); // the office ranks only this computer's companies
    EXPECT_TRUE(winner_table().names.contains(QStringLiteral("4. ") + QString(30, QLatin1Char('X')) + CRLF));
}

TEST_F(office_standing, shares_held_are_listed_with_cost_and_value) {
    g_shares[3].shares_aname = QStringLiteral("Oceanic");
    g_shares[3].shares_value = 12.5;
    g_shares[7].shares_aname = QStringLiteral("Sold Out");
    g_shares[7].shares_value = 4;
    // The record names the share by its index, then the number held and the amount paid. Share 7
    // is held zero times and gets no row, although it has a price and is included in the count
    // below.
    company().user_aktien = {PortfolioRecord{3, 200, 2000, 0}, PortfolioRecord{7, 0, 0, 0}};
    company().anzahlaktien = 2;
    const std::vector<portfolio_row> rows = portfolio_rows(0);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].held, 200);
    EXPECT_EQ(rows[0].name, QStringLiteral("Oceanic"));
    EXPECT_DOUBLE_EQ(rows[0].paid, 2000);
    // The value uses the present price, 200 x 12.5 = 2,500, and is independent of the 2,000 paid.
    EXPECT_DOUBLE_EQ(rows[0].value, 2500);
    EXPECT_EQ(portfolio_total_line(rows), text("stock_total1") + QStringLiteral(" 2,500.00 USD"));
    EXPECT_EQ(portfolio_total_line({}), text("stock_total1") + QStringLiteral(" 0.00 USD"));
}

TEST_F(office_standing, the_bankruptcy_screen_shows_nine_figures_beside_their_names) {
    company().einrede = 10;
    company().einverk = 20;
    company().ausgaben = 30;
    company().ausgzins = 40;
    company().bankkredit = 500;
    company().barvermoegen = -700;
    EXPECT_EQ(bankruptcy_notice(0), text("pl_info1") + CRLF + QStringLiteral("Anna,") + CRLF + text("pl_info2"));
    const two_columns f = bankruptcy_figures(0);
    const QStringList names = f.titles.split(CRLF);
    const QStringList values = f.amounts.split(CRLF);
    // Two lines stand before the nine figures and one piece follows them, 2 + 9 + 1 = 12. The loop
    // below therefore starts at index 2.
    ASSERT_EQ(names.size(), 12);
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(names[0], text("pl_info3"));
    EXPECT_EQ(values[0], QStringLiteral(" "));
    // The numbering of the text keys leaves out bu_stat5. Key and amount belong together by their
    // position in the two arrays.
    const char* keys[9] = {"bu_stat1", "bu_stat2", "bu_stat3", "bu_stat4", "bu_stat6",
                           "bu_stat7", "bu_stat8", "bu_stat9", "bu_stat10"};
    // The last figure is the cash less the bank credit: -700 - 500 = -1,200.
    const char* amounts[9] = {"10.00", "20.00", "30.00", "40.00", "0.00", "0.00", "500.00", "-700.00", "-1,200.00"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(names[2 + i], text(keys[i]));
        EXPECT_EQ(values[2 + i], QString::fromLatin1(amounts[i]) + QStringLiteral(" USD"));
    }
}

// ---- the history chart ----

class history_chart : public office_standing {
protected:
    // Drawing objects are looked up by number. Numbers 30 and up are labels and ticks in these
    // tests; the lines of company c are 2c + 2 for net worth and 2c + 3 for cash.
    const drawing_object& object(int n) const { return strip.objects().at(n); }
    QString label(int n) const { return object(n).text; }
    // The objects stay in the picture from one drawing to the next, so a test that draws twice
    // also checks what the second drawing removes.
    picbuf strip;
};

TEST_F(history_chart, a_new_company_lies_flat_on_the_zero_tick) {
    draw_history_chart(strip, 0, OFFICE_CHART);
    EXPECT_EQ(label(30), QStringLiteral("6"));
    EXPECT_EQ(label(31), QStringLiteral("-1"));
    EXPECT_EQ(label(32), QStringLiteral("   mio$:"));
    EXPECT_EQ(label(33), QStringLiteral(" -365 days  <--- "));
    EXPECT_EQ(label(34), QStringLiteral("--> now"));
    EXPECT_EQ(label(38), QStringLiteral("0"));
    // The scale runs from -1 to 6, seven steps over 180 pixels. Zero is one step up, 180 / 7 =
    // 25.7, rounded to 26 pixels above the bottom of a plot that starts at y = 12.
    const int zero_y = 12 + 180 - 26;
    EXPECT_EQ(object(37).points, QPolygon({QPoint(66, zero_y), QPoint(70, zero_y)}));
    EXPECT_EQ(object(37).pen.colour, game_rgb(255, 20, 23));
    const QPolygon worth = object(2).points;
    // The history is a ring of 365 days and the oldest is left out, so 364 points are spread from
    // x = 72 to x = 450.
    ASSERT_EQ(worth.size(), 364);
    EXPECT_EQ(worth.first(), QPoint(72, zero_y));
    EXPECT_EQ(worth.last(), QPoint(450, zero_y));
    EXPECT_EQ(object(2).pen.width, 2);
    EXPECT_EQ(object(3).pen.style, line_style::dot);
    EXPECT_EQ(object(3).pen.colour, get_coloruser(1));
    // Label boxes: the top value ends 6 pixels left of the plot, its box 4 pixels above the line.
    EXPECT_EQ(object(30).box, QRect(0, 8, 65, 100));
    // A QRect that starts at 351 and is 100 wide has its right edge at 450, the x of the newest
    // point.
    EXPECT_EQ(object(34).box, QRect(351, 204, 100, 100));
}

TEST_F(history_chart, the_scale_widens_to_the_year_and_the_zero_label_keeps_clear) {
    company().verlauf_networth.fill(12.3e6);
    company().verlauf_cash.fill(2e6);
    draw_history_chart(strip, 0, OFFICE_CHART);
    // The top label is the whole millions of the highest value plus one: 12.3 gives 13 and 120
    // gives 121. It does not go below the 6 of an empty history.
    EXPECT_EQ(label(30), QStringLiteral("13"));
    company().verlauf_networth.fill(120e6);
    draw_history_chart(strip, 0, OFFICE_CHART);
    EXPECT_EQ(label(30), QStringLiteral("121"));
    // The span is 122, so zero lies 180 / 122 = 1.5 pixels up, which comes out as 1. That is too
    // close to the "-1" for a label of its own.
    EXPECT_EQ(object(37).points.first().y(), 12 + 180 - 1); // on the bottom tick
    EXPECT_EQ(strip.objects().count(38), 0U);              // no "0"
    // 40 million: the zero tick 4 pixels above the bottom; the "0" as drawn stays clear of the "-1".
    company().verlauf_networth.fill(39e6);
    draw_history_chart(strip, 0, OFFICE_CHART);
    // Measures the text as it is drawn in its box and style, because the distance between two
    // boxes does not tell whether the digits touch.
    const auto drawn = [this](int n) { return text_extent(label(n), object(n).box, object(n).style); };
    EXPECT_EQ(label(31), QStringLiteral("-1"));
    // The bottom row of a rectangle belongs to it, so this asks for at least one empty pixel row
    // between the two labels.
    EXPECT_LT(drawn(38).bottom() + 1, drawn(31).top());
    company().verlauf_networth.fill(-2.5e6);
    EXPECT_EQ(history_chart_scale(0).low, -2);
}

TEST_F(history_chart, the_line_runs_from_the_oldest_shown_day_to_the_newest) {
    // The pointer names the newest day. The entry after it, 11, is the oldest and is skipped, so
    // the line starts at 12, passes from 364 to 0 and ends at 10.
    company().verlaufptr = 10;
    company().verlauf_networth.at(11) = 50e6; // the oldest day is not shown and does not widen the scale
    company().verlauf_networth.at(12) = 3e6;
    company().verlauf_networth.at(10) = 4e6;
    EXPECT_EQ(history_entry(10, 0), 12);
    EXPECT_EQ(history_entry(10, 352), 364);
    EXPECT_EQ(history_entry(10, 353), 0);
    EXPECT_EQ(history_entry(10, 363), 10);
    draw_history_chart(strip, 0, BANKRUPTCY_CHART);
    // The 50 million of the skipped day would have made this 51.
    EXPECT_EQ(label(30), QStringLiteral("6"));
    const QPolygon worth = object(2).points;
    EXPECT_EQ(worth.first(), QPoint(51, 10 + 180 - 103)); // [(3 + 1) x 180 / 7]
    EXPECT_EQ(worth.last(), QPoint(429, 10 + 180 - 129)); // [(4 + 1) x 180 / 7]
    EXPECT_EQ(object(35).points, QPolygon({QPoint(45, 10), QPoint(49, 10)}));
}

// A fortune past what the scale's Longs hold leaves no line of an earlier drawing standing against labels it
// does not match; the widest scale that still fits is divided by without overflowing.
TEST_F(history_chart, values_beyond_the_scale_leave_no_stale_lines_and_the_widest_scale_divides) {
    // This first drawing puts lines into the picture. Without them the check for zero lines
    // further down would pass even if nothing were removed.
    draw_history_chart(strip, 0, OFFICE_CHART);
    ASSERT_EQ(strip.objects().count(2), 1U);
    // A signed 32-bit number ends at 2,147,483,647, so this scale cannot be held and the company's
    // two lines are taken out.
    company().verlauf_networth.fill(3e15); // 3,000,000,000 millions
    draw_history_chart(strip, 0, OFFICE_CHART);
    EXPECT_EQ(strip.objects().count(2), 0U);
    EXPECT_EQ(strip.objects().count(3), 0U);

    // 2,100 million millions still fit on either side, but the span between them, 4,200,000,001,
    // is past 32 bits. The division has to be done in a wider type to put the lines on the top and
    // bottom edges.
    company().verlauf_networth.fill(2.1e15);
    company().verlauf_cash.fill(-2.1e15);
    EXPECT_EQ(history_chart_scale(0).high, 2100000001);
    EXPECT_EQ(history_chart_scale(0).low, -2100000000);
    draw_history_chart(strip, 0, OFFICE_CHART);
    ASSERT_EQ(strip.objects().count(2), 1U);
    EXPECT_EQ(object(2).points.first().y(), 12); // the top of the plot
    EXPECT_EQ(object(3).points.first().y(), 12 + 180);
}

TEST_F(history_chart, the_lines_of_a_company_take_its_numbers) {
    noplayers = 3;
    draw_history_chart(strip, 2, OFFICE_CHART);
    // Company 2 has objects 6 and 7 and colour 3: object numbers go up by two per company, and
    // colours count from 1.
    EXPECT_EQ(strip.objects().count(6), 1U);
    EXPECT_EQ(strip.objects().count(7), 1U);
    EXPECT_EQ(object(6).pen.colour, get_coloruser(3));
}

} // namespace
