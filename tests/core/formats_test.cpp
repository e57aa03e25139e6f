// Number texts by the game's patterns, the classic conversions, reading numbers back, and the small helpers.
#include "core/formats.h"
#include "core/numbers.h"
#include "core/random.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "tests/support/qt_print.h"

#include <cmath>
#include <iterator>

namespace {

struct pattern_case {
    double value;
    const char* pattern;
    const char* text;
};

// Every pattern the game uses, with the values that show its rules.
const pattern_case PATTERN_CASES[] = {
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {-5, "#,##0.00", "-5.00"},
    {0.004, "#,##0.00", "0.00"},
    {-0.004, "#,##0.00", "0.00"}, // rounds to zero: no sign
    {999.995, "#,##0.00", "1,000.00"}, // 999.99500..045 in binary
    {0.125, "#,##0.00", "0.12"},     // an exact half goes to the even digit
    {0.375, "#,##0.00", "0.38"},
    {-1234.5, "#,##0.00", "-1,234.50"},
    {1e15, "#,##0.00", "1,000,000,000,000,000.00"},
    {8.24, "0#.0", "08.2"},
    {123.45, "0#.0", "123.5"}, // 123.4500000000000028
    {0, "0#.0", "00.0"},
    {3.14159, "#0.0", "3.1"},
    {0, "#0.0", "0.0"},
    {-0.25, "#0.0", "-0.2"},
    {2.5, "#0", "2"},
    {3.5, "#0", "4"},
    {-7.2, "#0", "-7"},
    {12, "#0.00", "12.00"},
    {0, "#", ""}, // the status points text relies on this
    {42.6, "#", "43"},
    {0.5, "#.0", ".5"},
    {12.34, "#.0", "12.3"},
    {7, "##0", "7"},
    {1985, "###0", "1985"},
    {9, "00", "09"},
    {23, "00", "23"},
    {1234567, "###,###,#00", "1,234,567"},
    {5, "###,###,#00", "05"},
    {300, "0#.0#", "300.0"},
    {8.246, "0#.0#", "08.25"},
    {8.2, "0#.0#", "08.2"},
    {-100, "0#.0#", "-100.0"},
    {12.5, "#0.00 USD", "12.50 USD"},
    {-3, "#0.00 USD", "-3.00 USD"},
    {55.55, "#00.0", "55.5"}, // 55.5499..
    {4.5, "#00.0", "04.5"},
    {0.123456, "#0.0000", "0.1235"},
    {250, "000000", "000250"},
    {1234.5, "#0000000000000.00", "0000000001234.50"},
    {0.256, "#0.0%", "25.6%"},
    {1234, "00-00", "12-34"},
    {1234, "\"No. \"#", "No. 1234"},
};

} // namespace

TEST(formats, numbers_follow_the_game_patterns) {
    for (const auto& c : PATTERN_CASES)
        EXPECT_EQ(format_value(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

// Patterns are parsed once and kept: texts stay the same whatever came before, in any order, and after
// so many other patterns that the kept ones were let go.
TEST(formats, kept_patterns_give_the_same_texts_in_any_order) {
    for (int pass = 0; pass < 2; ++pass)
        for (auto c = std::rbegin(PATTERN_CASES); c != std::rend(PATTERN_CASES); ++c)
            EXPECT_EQ(format_value(c->value, QString::fromUtf8(c->pattern)), QString::fromUtf8(c->text))
                << c->value << " " << c->pattern;
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(format_value(i, QStringLiteral("#0\" No. %1\"").arg(i)), QStringLiteral("%1 No. %1").arg(i));
    for (const auto& c : PATTERN_CASES)
        EXPECT_EQ(format_value(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
    EXPECT_EQ(format_value(1.5, QStringLiteral("0.") + QString(60, QLatin1Char('0'))),
              QStringLiteral("1.5") + QString(59, QLatin1Char('0')));
}

TEST(formats, money_text_is_the_same_in_every_locale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(format_money(1234567.891), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(double_str(-3.5), QStringLiteral("-3.5"));
    EXPECT_DOUBLE_EQ(val_number(QStringLiteral("2.5")), 2.5);
    QLocale::setDefault(before);
    EXPECT_EQ(format_money(-5), QStringLiteral("-5.00"));
    EXPECT_EQ(format_money(0.004), QStringLiteral("0.00"));
}

// The amount a money text stands for: the amount the text was made from, rounded to the cent as the text is.
TEST(formats, a_money_amount_is_what_its_text_shows) {
    const struct { double v; const char* text; double amount; } cases[] = {
        {49598.3372, "49,598.34", 49598.34},
        {0.125, "0.12", 0.12},
        {2.675, "2.67", 2.67}, // just below 2.675 in binary
        {-1234.565, "-1,234.57", -1234.57},
        {0.004, "0.00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_money(c.v), QString::fromLatin1(c.text)) << c.v;
        EXPECT_EQ(money_amount(c.v), c.amount) << c.v;
        // What the player types when copying the text is that amount exactly.
        EXPECT_EQ(money_amount(c.v), parse_decimal(format_money(c.v).remove(QLatin1Char(',')))) << c.v;
    }
}

TEST(formats, plain_conversion_has_a_sign_blank_and_15_digits) {
    const struct { double v; const char* str; const char* text; } cases[] = {
        {5, " 5", "5"},
        {-5, "-5", "-5"},
        {0, " 0", "0"},
        {-0.0, " 0", "0"},
        {187.5, " 187.5", "187.5"},
        {-3.5, "-3.5", "-3.5"},
        {0.25, " .25", "0.25"},
        {-0.25, "-.25", "-0.25"},
        {1985, " 1985", "1985"},
        {0.1 + 0.2, " .3", "0.3"},
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {1.5e-7, " 1.5E-07", "1.5E-07"},
        {0.0001, " .0001", "0.0001"},
        {2147483647.0, " 2147483647", "2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(double_str(c.v), QString::fromUtf8(c.str)) << c.v;
        EXPECT_EQ(double_text(c.v), QString::fromUtf8(c.text)) << c.v;
    }
    // Single precision shows 7 digits, whole numbers go through exactly.
    EXPECT_EQ(number_str(0.1f), QStringLiteral(" .1"));
    EXPECT_EQ(number_text(16777216.0f), QStringLiteral("1.677722E+07"));
    EXPECT_EQ(number_str(int16_t(-12)), QStringLiteral("-12"));
    EXPECT_EQ(number_str(int32_t(2021)), QStringLiteral(" 2021"));
    EXPECT_EQ(number_text(true), QStringLiteral("True"));
}

TEST(formats, leading_number_is_read_as_the_game_reads_it) {
    const struct { const char* text; double value; } cases[] = {
        {"12.5", 12.5}, {"  42 apples", 42}, {"1 2 3", 123}, {"\t-7\n.5", -7.5}, {"+3", 3},
        {".5", 0.5}, {"-.5", -0.5}, {"1.2.3", 1.2}, {"1,5", 1}, {"1E3", 1000}, {"2d2", 200},
        {"1e", 1}, {"1e+", 1}, {"5e-1x", 0.5}, {"abc", 0}, {"", 0}, {"-", 0}, {"--5", 0}, {"&H1F", 31},
        {"&hff", 255}, {"&HFFFF", -1}, {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1},
        {"&H100000000", 0}, {"&O17", 15}, {"&O19", 1}, {"&X1", 0}, {"&", 0}, {"1e999", 0},
        {"\u00bd", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(val_number(QString::fromUtf8(c.text)), c.value) << c.text;
    // A number written by the plain conversion reads back.
    for (const double v : {-3.5, 0.25, 187.5, 1e15, 1.5e-7, 123456789.125})
        EXPECT_DOUBLE_EQ(val_number(double_str(v)), v);
}

TEST(formats, money_and_typed_amounts_read_back) {
    const struct { const char* text; double value; } money[] = {
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"1234", 1234}, {"1,234", 3.34},
        {"-1,234.56", -1234.56}, {"12.5", 12.05}, {"1,234,567.89", 1234567.89}, {"1.234.567,89", 1234567.89},
        {"", 0}, {"USD", 0}, {"0.00", 0}, {"5.00 USD", 5}, {"\u00a01\u00a0234,50", 1234.5},
        // The sign: a minus before the first digit, wherever it stands; one after it is not a sign.
        {"-5", -5}, {"USD -12.50", -12.5}, {"- 1.000,25", -1000.25}, {"-0.75", -0.75}, {"12-5", 125},
        {"1,234.56-", 1234.56}, {"-0.00", 0}, {"-", 0},
    };
    for (const auto& c : money)
        EXPECT_DOUBLE_EQ(parse_money(QString::fromUtf8(c.text)), c.value) << c.text;
    for (const double v : {0.0, 5.0, 1234567.89, 99.01, -1234.56, -0.5})
        EXPECT_DOUBLE_EQ(parse_money(format_money(v)), v) << format_money(v).toStdString();

    EXPECT_DOUBLE_EQ(parse_decimal(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(parse_decimal(QStringLiteral("1,234.5")), 1.234);
    EXPECT_DOUBLE_EQ(parse_decimal(QStringLiteral("no digits")), 0);
    EXPECT_DOUBLE_EQ(parse_decimal(QStringLiteral(" 250 t")), 250);
    EXPECT_EQ(keep_digits(QStringLiteral("a1-2.3 4\u0664")), QStringLiteral("1234"));
}

TEST(formats, random_between_scales_the_shared_generator) {
    script_random({0.0f, 0.5f, 0.25f});
    EXPECT_DOUBLE_EQ(random_between(10, 20), 10);
    EXPECT_DOUBLE_EQ(random_between(10, 20), 15);
    EXPECT_DOUBLE_EQ(random_between(20, 10), 17.5); // a > b gives a value in (b, a]
    reseed_random(DEFAULT_RANDOM_SEED);
    for (int i = 0; i < 1000; ++i) {
        const double v = random_between(-1, 1);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 1);
    }
}

TEST(formats, both_edges_belong_to_the_rectangle) {
    EXPECT_TRUE(point_in_rect(10, 20, 10, 20, 5, 5));
    EXPECT_TRUE(point_in_rect(15, 25, 10, 20, 5, 5));
    EXPECT_FALSE(point_in_rect(16, 25, 10, 20, 5, 5));
    EXPECT_FALSE(point_in_rect(15, 26, 10, 20, 5, 5));
    EXPECT_FALSE(point_in_rect(9, 20, 10, 20, 5, 5));
    EXPECT_TRUE(point_in_rect(32767, 0, 32000, 0, 767, 0));
    EXPECT_THROW(point_in_rect(0, 0, 32000, 0, 768, 0), overflow_error);
    EXPECT_THROW(point_in_rect(0, 0, 0, -32000, 0, -769), overflow_error);
}

TEST(formats, spline_runs_from_p1_to_p2) {
    double x = 0, y = 0;
    get_spline_point(0, 0, 1, 2, 3, 5, 7, 1, 0, 0.25, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    get_spline_point(0, 0, 1, 2, 3, 5, 7, 1, 1, 0.25, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 5);
    // Catmull-Rom through evenly spaced points on a line is the line itself.
    get_spline_point(0, 0, 1, 1, 2, 2, 3, 3, 0.5, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 1.5);
    EXPECT_DOUBLE_EQ(y, 1.5);
    // Tension 1 gives no tangents: the Hermite blend of P1 and P2 alone.
    get_spline_point(100, 100, 0, 0, 10, 0, -100, 50, 0.5, 1, x, y);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 0);
}

TEST(formats, wait_moment_lets_the_event_loop_run_and_sleeps) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    wait_moment();
    EXPECT_TRUE(ran);
    EXPECT_GE(clock.elapsed(), 100);
}
