// The price chart: its scale, its 365 points and the drawing objects it leaves in the picture buffer.
#include "stock_fixture.h"

#include "platform/picbuf.h"
#include "stock/price_chart.h"

namespace {

class price_chart : public stock_world {};

const drawing_object* object(const picbuf& chart, int number) {
    const auto it = chart.objects().find(number);
    return it == chart.objects().end() ? nullptr : &it->second;
}

} // namespace

TEST_F(price_chart, the_scale_runs_in_whole_tens_around_the_window) {
    struct row {
        double minimum, maximum, low, high;
    };
    const row rows[] = {
        {25, 998, 10, 1010}, // 2.5 goes to 2
        {35, 40, 30, 50},    // 3.5 goes to 4
        {14, 20, 0, 30},     // below one ten: the scale starts at 0
        {150, 150, 140, 160},
        {1, 1, 0, 10},
        {-20, 5, -20, 10},   // never seen in play; the scale then starts at the minimum
    };
    for (const row& r : rows) {
        const price_scale s = price_chart_scale(r.minimum, r.maximum);
        EXPECT_EQ(s.low, r.low) << r.minimum;
        EXPECT_EQ(s.high, r.high) << r.maximum;
    }
}

// A company just listed at 150 draws a flat line in the middle of 140..160; the oldest point is on the left.
TEST_F(price_chart, a_new_company_draws_a_flat_line_from_left_to_right) {
    const int16_t s = list_company(QStringLiteral("Conduct All"), 150, 1000);
    const QPolygon points = price_chart_points(s, price_chart_scale(150, 150));
    ASSERT_EQ(points.size(), 365);
    EXPECT_EQ(points.first(), QPoint(41, 94));
    EXPECT_EQ(points.last(), QPoint(341, 94));
    EXPECT_EQ(points[182].x(), 191) << "300 x 182 / 364 + 41";
    for (const QPoint& p : points)
        ASSERT_EQ(p.y(), 94);
}

// The newest price is the rightmost point, the oldest the leftmost, wherever the ring stands.
TEST_F(price_chart, the_newest_price_is_drawn_at_x_341) {
    const int16_t s = list_company(QStringLiteral("Conduct All"), 100, 1000);
    for (int day = 0; day < 400; ++day)
        apply_stock_quote(s, 3, 1, 4, 500, 0, 0, day < 399 ? 100 : 200, 1000, NOT_REPORTED);
    ShareRecord& r = g_shares[std::size_t(s)];
    r.shares_history[std::size_t(r.shares_histcnt)] = 50; // the oldest
    const QPolygon points = price_chart_points(s, price_chart_scale(50, 200));
    // Scale 40..210: 200 lies 132 pixels up, 50 lies 8 pixels up.
    EXPECT_EQ(points.last(), QPoint(341, 164 - 132));
    EXPECT_EQ(points.first(), QPoint(41, 164 - 8));
    EXPECT_EQ(points[363].y(), 164 - 49) << "100, the day before";
}

// The drawing: one line for the viewing company, the labels and marks; a later call for another viewer
// replaces the line.
TEST_F(price_chart, the_chart_draws_the_line_labels_and_marks) {
    init_stock_market();
    list_company(QStringLiteral("Banco Inter"), 150, 1000);
    picbuf chart;
    show_astat(chart, -1, 2);
    const drawing_object* line = object(chart, 6);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->what, drawing_object::kind::polyline);
    EXPECT_EQ(line->points.size(), 365);
    EXPECT_EQ(line->pen.colour, game_rgb(34, 123, 23));
    EXPECT_EQ(line->pen.width, 2);
    const std::pair<int, const char*> labels[] = {{30, "160"}, {31, "140"}, {32, " USD"}, {33, " -365 days  <--- "},
                                                  {34, "--> now"}, {35, "Banco Inter"}};
    for (const auto& [number, text] : labels) {
        const drawing_object* label = object(chart, number);
        ASSERT_NE(label, nullptr) << number;
        EXPECT_EQ(label->text, QString::fromLatin1(text));
        EXPECT_EQ(label->style.colour, game_rgb(23, 0, 0));
        EXPECT_EQ(label->style.font, QStringLiteral("Arial"));
        EXPECT_TRUE(label->style.transparent);
    }
    EXPECT_EQ(object(chart, 30)->box.topLeft(), QPoint(0, 20));
    EXPECT_EQ(object(chart, 31)->box.topLeft(), QPoint(0, 160));
    EXPECT_EQ(object(chart, 32)->box.topLeft(), QPoint(0, 90));
    EXPECT_EQ(object(chart, 33)->box.topLeft(), QPoint(41, 176));
    EXPECT_EQ(object(chart, 34)->box, QRect(241, 176, 100, 20));
    EXPECT_EQ(object(chart, 34)->style.alignment, text_alignment::right);
    EXPECT_EQ(object(chart, 35)->box.topLeft(), QPoint(41, 5));
    EXPECT_EQ(object(chart, 36)->points, QPolygon({QPoint(36, 24), QPoint(40, 24)}));
    EXPECT_EQ(object(chart, 37)->points, QPolygon({QPoint(36, 163), QPoint(40, 163)}));

    show_astat(chart, 4, 0);
    EXPECT_EQ(object(chart, 6), nullptr);
    ASSERT_NE(object(chart, 2), nullptr);
    EXPECT_EQ(object(chart, 35)->text, QStringLiteral("HAPU FAST"));
}
