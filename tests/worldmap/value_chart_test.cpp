// The company-value chart: its scale, the two lines per company, labels and ticks as numbered drawing objects.
#include "tests/worldmap/map_fixture.h"

#include "core/numbers.h"
#include "platform/picbuf.h"
#include "platform/text_extent.h"
#include "worldmap/value_chart.h"

namespace {

class value_chart_world : public map_world {
protected:
    picbuf strip;

    void SetUp() override {
        map_world::SetUp();
        strip.create_blank(265, 108, COLOUR_BLACK);
    }
    static void fill(int32_t company, double worth, double cash) {
        CompanyRecord& c = g_companies.at(std::size_t(company));
        c.verlauf_networth.fill(worth);
        c.verlauf_cash.fill(cash);
    }
    const drawing_object& object(int number) const { return strip.objects().at(number); }
};

} // namespace

TEST_F(value_chart_world, a_steady_year_lies_on_a_scale_from_minus_one_to_six_millions) {
    set_companies(1);
    fill(0, 2400000, 1500000);
    g_companies[0].verlaufptr = 200;
    const strip_scale s = value_chart_scale();
    EXPECT_EQ(s.low, -1);
    EXPECT_EQ(s.high, 6);
    redraw_strip(strip);

    const drawing_object& worth = object(2);
    ASSERT_EQ(worth.what, drawing_object::kind::polyline);
    ASSERT_EQ(worth.points.size(), 364);
    EXPECT_EQ(worth.points.front(), QPoint(40, 49));
    EXPECT_EQ(worth.points.back(), QPoint(258, 49));
    EXPECT_EQ(worth.pen.colour, game_rgb(255, 0, 0));
    EXPECT_EQ(worth.pen.width, 2);
    EXPECT_EQ(worth.pen.style, line_style::solid);
    const drawing_object& cash = object(3);
    EXPECT_EQ(cash.points.front(), QPoint(40, 59));
    EXPECT_EQ(cash.pen.width, 1);
    EXPECT_NE(cash.pen.style, line_style::solid);
    EXPECT_EQ(cash.pen.colour, game_rgb(255, 0, 0));

    EXPECT_EQ(object(37).points, QPolygon({QPoint(34, 77), QPoint(38, 77)}));
    EXPECT_EQ(object(38).text, QStringLiteral("0"));
    // The zero tick is 11 pixels above the bottom; "0" sits a line of its type and a pixel above the "-1" (14),
    // where at the tick's own height the two would touch.
    EXPECT_EQ(object(38).box, QRect(0, 68, 33, 100));
    EXPECT_EQ(object(38).style.alignment, text_alignment::right);
}

TEST_F(value_chart_world, labels_and_ticks_sit_at_their_places) {
    set_companies(1);
    redraw_strip(strip);
    const struct {
        int number;
        const char* text;
        QRect box;
        text_alignment alignment;
    } labels[] = {
        {30, "6", QRect(0, 2, 33, 100), text_alignment::right},
        {31, "-1", QRect(0, 82, 33, 100), text_alignment::right},
        {32, " mio$", QRect(0, 44, 33, 100), text_alignment::left},
        {33, " -365 days  <--- ", QRect(39, 90, 80, 100), text_alignment::left},
        {34, "--> now", QRect(159, 90, 100, 100), text_alignment::right},
    };
    for (const auto& l : labels) {
        const drawing_object& o = object(l.number);
        EXPECT_EQ(o.what, drawing_object::kind::text) << l.number;
        EXPECT_EQ(o.text, QString::fromUtf8(l.text)) << l.number;
        EXPECT_EQ(o.box, l.box) << l.number;
        EXPECT_EQ(o.style.alignment, l.alignment) << l.number;
        EXPECT_EQ(o.style.font, QStringLiteral("Arial"));
        EXPECT_EQ(o.style.size, 8);
        EXPECT_EQ(o.style.colour, game_rgb(255, 250, 250));
        EXPECT_FALSE(o.style.transparent);
        EXPECT_EQ(o.style.back_colour, COLOUR_BLACK);
    }
    EXPECT_EQ(object(35).points, QPolygon({QPoint(34, 8), QPoint(38, 8)}));
    EXPECT_EQ(object(35).pen.colour, game_rgb(255, 240, 240));
    EXPECT_EQ(object(36).points, QPolygon({QPoint(34, 87), QPoint(38, 87)}));
    EXPECT_EQ(object(36).pen.colour, game_rgb(255, 34, 34));
    EXPECT_EQ(object(37).pen.colour, game_rgb(255, 240, 240));
}

TEST_F(value_chart_world, the_scale_widens_to_the_best_and_worst_day_of_any_company) {
    set_companies(3);
    fill(0, 1000000, 500000);
    fill(1, 2000000, 1000000);
    fill(2, 0, 0);
    g_companies[1].verlauf_networth[17] = 12600000;
    strip_scale s = value_chart_scale();
    EXPECT_EQ(s.high, 14); // nint(13.6)
    EXPECT_EQ(s.low, -1);
    redraw_strip(strip);
    EXPECT_EQ(object(30).text, QStringLiteral("14"));
    EXPECT_EQ(object(7).pen.colour, game_rgb(255, 255, 0)); // company 2's cash line
    EXPECT_EQ(strip.objects().count(8), 0u);

    // A bad day below the plot: low nint(-3.4) = -3, and the point lies under the bottom edge, unclipped.
    fill(1, 2000000, 1000000);
    g_companies[1].verlaufptr = 0;
    g_companies[1].verlauf_networth[0] = -3400000;
    s = value_chart_scale();
    EXPECT_EQ(s.low, -3);
    EXPECT_EQ(s.high, 6);
    redraw_strip(strip);
    EXPECT_EQ(object(4).points.back(), QPoint(258, 92));
    EXPECT_EQ(object(31).text, QStringLiteral("-3"));
}

TEST_F(value_chart_world, the_year_is_read_from_the_ring_backwards_from_today) {
    set_companies(1);
    CompanyRecord& c = g_companies[0];
    for (int slot = 0; slot < HISTORY_SLOTS; ++slot)
        c.verlauf_networth[std::size_t(slot)] = slot * 10000.0; // 0 .. 3.65 millions
    c.verlauf_networth[365] = 90000000;                          // never part of the ring
    c.verlaufptr = 10;
    EXPECT_EQ(value_chart_scale().high, 6);
    redraw_strip(strip);
    const QPolygon& points = object(2).points;
    // Scale -1..6: y = 88 - nint((v + 1) x 80 / 7).
    auto y_of = [](double millions) { return 88 - int(std::nearbyint((millions + 1) * 80 / 7)); };
    EXPECT_EQ(points[363].y(), y_of(0.10)); // k = 0: slot 10
    EXPECT_EQ(points[353].y(), y_of(0.00)); // k = -10: slot 0
    EXPECT_EQ(points[352].y(), y_of(3.64)); // k = -11: slot 364
    EXPECT_EQ(points[0].y(), y_of(0.12));   // k = -363: slot 12
    EXPECT_EQ(points[0].x(), 40);
    EXPECT_EQ(points[363].x(), 258);
}

TEST_F(value_chart_world, companies_beyond_those_in_play_are_neither_drawn_nor_cleared) {
    set_companies(2);
    redraw_strip(strip);
    EXPECT_EQ(strip.objects().count(5), 1u);
    set_companies(1);
    strip.set_object_polyline(5, QPolygon({QPoint(1, 1), QPoint(2, 2)}), pen_style{});
    redraw_strip(strip);
    EXPECT_EQ(object(5).points, QPolygon({QPoint(1, 1), QPoint(2, 2)}));
    noplayers = 0;
    redraw_strip(strip); // an empty chart: the scale and labels only
    EXPECT_EQ(object(30).text, QStringLiteral("6"));
}

// A new or loaded game with fewer companies: the lines the game before left are taken off, the scale stays.
TEST_F(value_chart_world, a_new_game_takes_the_old_companies_lines_off) {
    set_companies(3);
    redraw_strip(strip);
    ASSERT_EQ(strip.objects().count(net_worth_object(2)), 1u);
    clear_company_lines(strip);
    set_companies(1);
    redraw_strip(strip);
    EXPECT_EQ(strip.objects().count(net_worth_object(0)), 1u);
    for (int c = 1; c < COMPANY_SLOTS; ++c)
        EXPECT_EQ(strip.objects().count(net_worth_object(c)) + strip.objects().count(cash_object(c)), 0u) << c;
    EXPECT_EQ(object(OBJ_TOP_LABEL).text, QStringLiteral("6"));
}

TEST_F(value_chart_world, a_damaged_history_pointer_skips_that_company_and_draws_the_rest) {
    set_companies(2);
    fill(0, 1000000, 1000000);
    fill(1, 2000000, 1000000);
    g_companies[0].verlaufptr = 5000;
    redraw_strip(strip);
    EXPECT_EQ(strip.objects().count(2), 0u);
    EXPECT_EQ(object(4).points.size(), 364);
    EXPECT_EQ(object(30).text, QStringLiteral("6"));
}

TEST_F(value_chart_world, the_zero_label_is_kept_clear_of_the_bottom_label) {
    set_companies(1);
    // low -1, high nint(79 + 1) = 80: h0 = nint(80 / 81) = 1: no label.
    fill(0, 79000000, 0);
    redraw_strip(strip);
    EXPECT_EQ(strip.objects().count(38), 0u);
    EXPECT_EQ(object(37).points.front().y(), 87);
    // high 40: h0 = nint(80 / 41) = 2, raised at least to 9 and to a line of the label's type, so "0" and
    // "-1" as drawn keep a pixel between them.
    fill(0, 39000000, 0);
    redraw_strip(strip);
    EXPECT_LE(object(38).box.top(), 73);
    const auto drawn = [this](int n) { return text_extent(object(n).text, object(n).box, object(n).style); };
    EXPECT_EQ(object(31).text, QStringLiteral("-1"));
    EXPECT_LT(drawn(38).bottom() + 1, drawn(31).top());
}

// The day step redraws the chart after each company's day. Day by day, company by company, with one bad day
// widening the scale, every line must show its company's year on the scale of the moment.
TEST_F(value_chart_world, redrawn_after_each_companys_day_every_line_follows_its_history_and_the_scale) {
    set_companies(3);
    fill(0, 1000000, 500000);
    fill(1, 2000000, 1000000);
    fill(2, 3000000, -200000);
    auto line = [](int32_t company, bool worth, const strip_scale& s) {
        const CompanyRecord& c = g_companies.at(std::size_t(company));
        QPolygon p;
        for (int32_t k = -363; k <= 0; ++k) {
            const int32_t slot = (c.verlaufptr + k + 365) % 365;
            const double v = (worth ? c.verlauf_networth : c.verlauf_cash).at(std::size_t(slot)) / 1e6;
            p << QPoint(to_long(220.0 * (k + 364) / 365 + 39), 88 - to_long((v - s.low) * 80 / (s.high - s.low)));
        }
        return p;
    };
    for (int day = 1; day <= 4; ++day)
        for (int32_t company = 0; company < 3; ++company) {
            CompanyRecord& c = g_companies.at(std::size_t(company));
            c.verlaufptr = (c.verlaufptr + 1) % 365;
            c.verlauf_networth.at(std::size_t(c.verlaufptr)) = (day == 3 && company == 1 ? 9500000 : 1200000) * day;
            c.verlauf_cash.at(std::size_t(c.verlaufptr)) = 300000.0 * day * (company + 1);
            redraw_strip(strip);
            const strip_scale s = value_chart_scale();
            for (int32_t shown = 0; shown < 3; ++shown) {
                SCOPED_TRACE(testing::Message() << "day " << day << " after company " << company << ", line of " << shown);
                EXPECT_EQ(object(net_worth_object(shown)).points, line(shown, true, s));
                EXPECT_EQ(object(cash_object(shown)).points, line(shown, false, s));
            }
        }
    EXPECT_EQ(value_chart_scale().high, 30) << "the bad day widened the scale";
}
