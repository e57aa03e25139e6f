// The office's freight market and reservations, without a window: filters, rows, the reservation text and booking.
#include "tests/harbour/harbour_fixture.h"

#include "office/office_market.h"
#include "office/schedule.h"

#include <algorithm>

namespace {

// Drives the market's event methods directly and reads the results back from its public fields,
// the global company records and the recorded messages. A typical pass fills a harbour with
// set_market, shows it with List_h2_Click, picks a row and an amount through choose, then books
// with Command23_Click, which returns whether the booking went through. Offers are numbered from 1
// in the grid, while market() is indexed from 0, so offer 1 is checked as market(...)[0]. The last
// test does the same for the two schedule grids, which are filled per company.
class office_market_test : public harbour_world {
protected:
    office_market m;

    // The base world has to exist before the goods record is changed and the market opened on it.
    // The picture name set here is what the first test later finds at the end of goods_picture.
    void SetUp() override {
        harbour_world::SetUp();
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        g_goods.at(COFFEE).bildname = QStringLiteral("coffee");
        m.open(0, ANN);
    }

    // The row of the grid that shows offer k of harbour h; 0 when none.
    int row_of(int16_t h, int32_t k) const {
        // Row 0 is the header, so the search starts at 1. Offer number and harbour must both
        // match, because a worldwide list can hold offer 1 of several harbours.
        for (int r = 1; r < m.VSFlexGrid2.rows(); ++r)
            if (m.VSFlexGrid2.row_data(r) == k && m.VSFlexGrid2.row_tag(r) == h)
                return r;
        // The header's number doubles as "not found", which no data row can have.
        return 0;
    }
    // Clicks the row of offer k of harbour h and types the amount.
    void choose(int16_t h, int32_t k, const QString& amount = QString()) {
        // The release handler works on the grid's current row, so the row must be set before it is
        // called.
        m.VSFlexGrid2.set_current_row(row_of(h, k));
        m.VSFlexGrid2_MouseUp();
        // A null string means "keep the amount the click proposed". An empty but non-null string
        // would still be typed in. Assigning Text_use raises no event, so the change handler is
        // called by hand.
        if (!amount.isNull()) {
            m.Text_use = amount;
            m.Text_use_Change();
        }
    }
    // The expected box is built by box() under the owner twkfreight. The boxes recorded here name
    // twkbuero instead, so the owner is swapped before comparing.
    QString refusal(const char* key) const { return box(text(key)).replace(QStringLiteral("twkfreight"), QStringLiteral("twkbuero")); }
};

// 100 TEU for 50,000 USD: a tenth as advance, fifteen tenths as penalty.
TEST_F(office_market_test, reserving_a_whole_offer_pays_a_tenth_and_marks_it) {
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 100, 800, 50000, 30)});
    m.List_h2_Click(SANTOS);
    choose(SANTOS, 1);
    EXPECT_EQ(m.Text_use, QStringLiteral("100"));
    EXPECT_EQ(m.Label_use, QStringLiteral("teus"));
    EXPECT_EQ(m.sel_goods, COFFEE);
    // 50,000 x 0.1 = 5,000. The penalty line further down is 50,000 x 1.5 = 75,000.
    EXPECT_DOUBLE_EQ(m.pending_advance, 5000);
    const QStringList lines = m.Label_resinfo.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], text("bu_frresx1") + QStringLiteral(" Coffee"));
    EXPECT_EQ(lines[1], text("bu_frresx2") + QStringLiteral(" Santos"));
    EXPECT_EQ(lines[2], text("bu_frresx3") + QStringLiteral(" Hamburg"));
    EXPECT_EQ(lines[3], text("bu_frresx6") + QStringLiteral(" 5,000.00 USD"));
    EXPECT_EQ(lines[4], text("bu_frresx5") + QStringLiteral(" 75,000.00 USD"));
    EXPECT_TRUE(m.image_shown);
    EXPECT_TRUE(m.goods_picture.endsWith(QStringLiteral("harbors/good/coffee.png")));

    // Read before booking, because the advance is added to whatever the company has. The same
    // 5,000 is also recorded in einrede.
    const double cash = g_companies[ANN].barvermoegen;
    ASSERT_TRUE(m.Command23_Click());
    EXPECT_DOUBLE_EQ(g_companies[ANN].barvermoegen, cash + 5000);
    EXPECT_DOUBLE_EQ(g_companies[ANN].einrede, 5000);
    EXPECT_EQ(market(SANTOS)[0].o_frachtreserve, ANN);
    EXPECT_EQ(m.VSFlexGrid2.text(row_of(SANTOS, 1), 10), QStringLiteral("Ann Smith"));
    EXPECT_EQ(m.Label_resinfo, text("bu_okres1"));
    EXPECT_EQ(m.pending_advance, 0);
    // Pressed again on the same row: already reserved.
    EXPECT_FALSE(m.Command23_Click());
    // The company's own reservation blocks a second booking just as much as a rival's would.
    EXPECT_EQ(messages.last(), refusal("bu_resf2"));
    choose(SANTOS, 1);
    EXPECT_TRUE(m.Label_resinfo.startsWith(QStringLiteral("is already reserved.")));
}

TEST_F(office_market_test, a_part_of_an_offer_needs_ten_status_points_and_shrinks_it) {
    // Nine lies just below the limit and twelve above it. The market is set afresh in each pass,
    // so the second one starts from an untouched offer.
    for (int32_t status : {9, 12}) {
        SCOPED_TRACE(status);
        g_companies[ANN].statusreeder = status;
        set_market(SANTOS, {offer(COFFEE, HAMBURG, 100, 805, 50000, 30)});
        m.List_h2_Click(SANTOS);
        choose(SANTOS, 1, QStringLiteral("30"));
        // 30 of 100 TEU earn 15,000 of the 50,000, and a tenth of that is 1,500. The figure
        // appears at status 9 as well: the status is checked on booking, not while typing.
        EXPECT_DOUBLE_EQ(m.pending_advance, 1500);
        const bool booked = m.Command23_Click();
        const FreightOfferRecord o = market(SANTOS)[0];
        if (status < 10) {
            EXPECT_FALSE(booked);
            EXPECT_EQ(messages.last(), refusal("bu_resf1stat"));
            // Comparing the whole record shows that a refused booking leaves no field half
            // changed.
            EXPECT_EQ(o, offer(COFFEE, HAMBURG, 100, 805, 50000, 30));
        } else {
            EXPECT_TRUE(booked);
            EXPECT_DOUBLE_EQ(o.o_frachtteu, 30);
            EXPECT_DOUBLE_EQ(o.o_frachtergtrag, 15000);
            EXPECT_DOUBLE_EQ(o.o_frachtweight, 242); // 241.5 rounds to the even neighbour
            EXPECT_EQ(o.o_frachtreserve, ANN);
            EXPECT_EQ(market(SANTOS).size(), 1u); // the other 70 TEU have left the market
        }
    }
}

TEST_F(office_market_test, the_amount_box_is_kept_within_the_offer) {
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 100, 800, 50000, 30)});
    m.List_h2_Click(SANTOS);
    // Cut back to the 100 on offer, so the advance is 5,000 and not the 12,500 that 250 TEU would
    // give.
    choose(SANTOS, 1, QStringLiteral("250"));
    EXPECT_EQ(m.Text_use, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(m.pending_advance, 5000);
    choose(SANTOS, 1, QStringLiteral("-5"));
    EXPECT_EQ(m.Text_use, QStringLiteral("0"));
    // A negative amount becomes 0, which the box accepts. The refusal comes on booking.
    EXPECT_FALSE(m.Command23_Click());
    EXPECT_EQ(messages.last(), refusal("bu_resf1zero"));
}

TEST_F(office_market_test, refusals_without_a_market_or_a_row) {
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 100, 800, 50000, 30)});
    // The amount is filled in directly, so the refusals below come from the missing market or row
    // and not from a zero amount.
    m.Text_use = QStringLiteral("5");
    m.sel_amount = 5;
    EXPECT_FALSE(m.Command23_Click()); // nothing chosen
    m.List_h2_Click(SANTOS);
    EXPECT_FALSE(m.Command23_Click()); // a harbour, no row
    // Showing a ship's cargo takes the market out of view, so the next press gets the same answer
    // as the first one, when no harbour had been chosen.
    m.List_s2_Click(add_ship(BOXER, ANN, HAMBURG));
    choose(SANTOS, 1); // a ship's cargo is shown: the click chooses nothing
    EXPECT_FALSE(m.Command23_Click());
    // The full list is compared, which fixes the order of the three refusals and rules out any
    // further box.
    EXPECT_EQ(messages, (QStringList{refusal("bu_resf3"), refusal("bu_resf1"), refusal("bu_resf3")}));
    EXPECT_EQ(market(SANTOS)[0].o_frachtreserve, OFFER_OPEN);
}

TEST_F(office_market_test, tank_goods_are_reserved_in_tons) {
    set_market(LAGOS, {offer(CRUDE, HAMBURG, 80, 80, 8000, 30)});
    m.List_h2_Click(LAGOS);
    choose(LAGOS, 1, QStringLiteral("40"));
    EXPECT_EQ(m.Label_use, QStringLiteral("tons"));
    // sel_amount keeps the size of the whole offer while the box holds 40. The share booked is
    // therefore 40 / 80 = one half, which halves revenue, weight and TEU alike.
    EXPECT_EQ(m.sel_amount, 80);
    // Half an offer is a part, so the status limit applies, and exactly ten is enough.
    g_companies[ANN].statusreeder = 10;
    ASSERT_TRUE(m.Command23_Click());
    const FreightOfferRecord o = market(LAGOS)[0];
    EXPECT_DOUBLE_EQ(o.o_frachtergtrag, 4000);
    EXPECT_DOUBLE_EQ(o.o_frachtweight, 40);
    EXPECT_DOUBLE_EQ(o.o_frachtteu, 40);
}

// Five stars show 1.25 times the revenue; the advance stays on the stored revenue.
TEST_F(office_market_test, passengers_at_five_stars_pay_the_advance_on_the_stored_revenue) {
    set_market(SANTOS, {offer(PASSENGERS, HAMBURG, 120, 12, 24000, 30)});
    m.Option1_Click(4);
    EXPECT_TRUE(m.comfort_shown);
    // Set before the harbour is clicked, because the revenue text is made when the rows are
    // filled: 24,000 x 1.25 = 30,000.
    m.Option2 = 2;
    m.List_h2_Click(SANTOS);
    EXPECT_EQ(m.VSFlexGrid2.text(1, 6), QStringLiteral("30,000.00 USD"));
    choose(SANTOS, 1);
    EXPECT_EQ(m.Label_use, QStringLiteral("pass."));
    EXPECT_EQ(m.sel_amount, 120);
    // A tenth of the stored 24,000. Taken from the shown 30,000 it would be 3,000.
    EXPECT_DOUBLE_EQ(m.pending_advance, 2400);
    m.Option1_Click(0); // another type: three stars again, the frame hidden
    EXPECT_FALSE(m.comfort_shown);
    EXPECT_EQ(m.Option2, 0);
    // No second harbour click is needed: changing the type refills the grid by itself.
    EXPECT_EQ(m.VSFlexGrid2.text(1, 6), QStringLiteral("24,000.00 USD"));
}

TEST_F(office_market_test, type_filters_and_the_placeholder) {
    // The placeholder takes number 1, so the real offers are 2 coffee, 3 passengers, 4 cars, 5
    // trailers and 6 crude.
    set_market(SANTOS, {PLACEHOLDER_OFFER, offer(COFFEE, HAMBURG, 10, 10), offer(PASSENGERS, HAMBURG, 10, 1),
                        offer(CARS, HAMBURG, 5, 5), offer(TRAILERS, HAMBURG, 2, 2), offer(CRUDE, HAMBURG, 9, 9)});
    struct type_case {
        int16_t option;
        std::vector<int32_t> offers;
    };
    // Option 0 lets every real offer through, 4 passengers, 5 passengers with cars and trailers,
    // and 3 crude.
    for (const type_case& c : {type_case{0, {2, 3, 4, 5, 6}}, {4, {3}}, {5, {3, 4, 5}}, {3, {6}}}) {
        SCOPED_TRACE(c.option);
        m.Option1_Click(c.option);
        m.List_h2_Click(SANTOS);
        std::vector<int32_t> shown;
        for (int r = 1; r < m.VSFlexGrid2.rows(); ++r)
            shown.push_back(m.VSFlexGrid2.row_data(r));
        // Sorted because this test is about which offers appear, not their order.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.offers); // never the placeholder (goods 0)
    }
    // The loop ended on option 3, which is still set here.
    EXPECT_EQ(m.get_optionscode(), QStringLiteral("TANKER"));
}

TEST_F(office_market_test, filters_do_nothing_until_a_market_is_shown_and_reserved_only_lists_this_company) {
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 10, 10, 1000, 30, 0, ANN), offer(COFFEE, LAGOS, 10, 10, 1000, 30, 0, BO)});
    set_market(LAGOS, {offer(COFFEE, SANTOS, 10, 10, 1000, 30, 0, ANN), offer(COFFEE, SANTOS, 10, 10)});
    m.Check_resonly = 1;
    // With no market on show the filter leaves just the header row.
    m.filter_changed();
    EXPECT_EQ(m.VSFlexGrid2.rows(), 1);
    m.Command30_Click();
    // The header, Ann's offer in Santos and Ann's in Lagos. Bo's reservation and the open offer
    // are left out.
    EXPECT_EQ(m.VSFlexGrid2.rows(), 3);
    EXPECT_EQ(m.get_usercode(), ANN);
    EXPECT_EQ(m.VSFlexGrid2.cell(1, 10).fore, game_rgb(255, 0, 0));
}

// Mended: two harbours of one name; the row reserves the offer of its own harbour.
TEST_F(office_market_test, a_worldwide_row_keeps_its_harbour_when_names_repeat) {
    // Both harbours now read "Santos" and each has an offer 1, so neither the name nor the number
    // tells the two rows apart.
    g_harbours.at(LAGOS).name = QStringLiteral("Santos");
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 10, 10, 1000, 30)});
    set_market(LAGOS, {offer(COFFEE, HAMBURG, 10, 10, 9000, 30)});
    m.Command30_Click();
    choose(LAGOS, 1);
    EXPECT_EQ(m.sel_harbour, LAGOS);
    // A tenth of Lagos's 9,000. Had the row been traced back by name to the first Santos, this
    // would read 100.
    EXPECT_DOUBLE_EQ(m.pending_advance, 900);
    ASSERT_TRUE(m.Command23_Click());
    EXPECT_EQ(market(LAGOS)[0].o_frachtreserve, ANN);
    EXPECT_EQ(market(SANTOS)[0].o_frachtreserve, OFFER_OPEN);
}

TEST_F(office_market_test, header_clicks_sort_and_the_release_takes_the_offer_now_in_the_row) {
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 10, 10, 1000, 30, 0, BO), offer(COFFEE, LAGOS, 10, 10, 5000, 30),
                        offer(COFFEE, ANTWERP, 10, 10, 3000, 30, 0, ANN)});
    m.List_h2_Click(SANTOS);
    // Row 0 is the header and column 6 the revenue: 5,000, 3,000, 1,000 are offers 2, 3 and 1.
    m.VSFlexGrid2_MouseDown(0, 6);
    std::vector<int32_t> order;
    for (int r = 1; r < m.VSFlexGrid2.rows(); ++r)
        order.push_back(m.VSFlexGrid2.row_data(r));
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 1})); // revenue, largest first
    m.VSFlexGrid2_MouseDown(0, 10);
    // Sorting leaves row 1 current, so the release that ends the header click chooses the offer
    // that has just moved there.
    EXPECT_EQ(m.VSFlexGrid2.current_row(), 1);
    m.VSFlexGrid2_MouseUp();
    EXPECT_EQ(m.sel_offer, m.VSFlexGrid2.row_data(1));
    m.VSFlexGrid2_MouseDown(2, 6); // a data row sorts nothing
    EXPECT_EQ(m.sel_offer, m.VSFlexGrid2.row_data(1));
}

// Adds nothing to the world; a type of its own gives the schedule tests their own suite name.
class scheduler_test : public harbour_world {};

TEST_F(scheduler_test, reserved_offers_and_freights_due_within_twelve_days) {
    set_market(SANTOS, {offer(COFFEE, HAMBURG, 10, 10, 1000, 30, 0, ANN), offer(COFFEE, LAGOS, 10, 10, 1000, 30, 0, BO)});
    set_market(LAGOS, {offer(BANANAS, SANTOS, 10, 10, 1000, 30, 0, ANN)});
    const int16_t a = add_ship(BOXER, ANN, HAMBURG, QStringLiteral("Alpha"));
    const int16_t b = add_ship(BOXER, ANN, HAMBURG, QStringLiteral("Beta"));
    // Twelve days is the last value still listed and 13 the first left out. Freights due today or
    // three days late are listed too.
    for (int32_t days : {12, 13, 0, -3})
        add_cargo(ship(a), cargo(COFFEE, SANTOS, 1, 1, days));
    add_cargo(ship(b), cargo(COFFEE, SANTOS, 1, 1, 5));
    add_cargo(ship(b), cargo(BALLAST, SANTOS, 1, 1, 5));
    schedule s;
    s.sched_company = ANN;
    s.show_schedulinfos1();
    // The header and Ann's two reservations; Bo's is not hers.
    ASSERT_EQ(s.VSFlexGrid1.rows(), 3);
    for (int r = 1; r < 3; ++r)
        EXPECT_EQ(s.VSFlexGrid1.text(r, 10), QStringLiteral("Ann Smith"));
    s.show_schedulinfos2();
    ASSERT_EQ(s.VSFlexGrid2.rows(), 5); // 12, 0 and -3 of Alpha, 5 of Beta; neither 13 days nor ballast
    QStringList names;
    for (int r = 1; r < 5; ++r)
        names << s.VSFlexGrid2.text(r, 1);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha"), QStringLiteral("Alpha"),
                                  QStringLiteral("Beta")}));

    // The header is copied while Ann's rows are on show, so it can be compared after the company
    // changes.
    const QStringList header = [&] {
        QStringList h;
        for (int c = 0; c < s.VSFlexGrid2.cols(); ++c)
            h << s.VSFlexGrid2.text(0, c);
        return h;
    }();
    // The same schedule object is reused on purpose: rows left from the previous fill would show
    // up here.
    s.sched_company = BO; // no ships: an empty lower grid with its header, not Ann's rows
    s.show_schedulinfos2();
    EXPECT_EQ(s.VSFlexGrid2.rows(), 1);
    ASSERT_EQ(s.VSFlexGrid2.cols(), header.size());
    for (int c = 0; c < s.VSFlexGrid2.cols(); ++c)
        EXPECT_EQ(s.VSFlexGrid2.text(0, c), header[c]) << c;
}

} // namespace
