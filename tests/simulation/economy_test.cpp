// The vector angle, the economic cycle with its price index, and company payments.
#include "simulation/economy.h"
#include "simulation/payments.h"
#include "simulation/vector_angle.h"
#include "world_fixture.h"

#include <cmath>
#include <numbers>

namespace {
using economy = clean_world;
using payments = clean_world;

// One input vector with the angle in degrees that it must give.
struct angle_case {
    double x, y, degrees;
};
} // namespace

TEST(vector_angle, every_direction_lies_in_minus_45_to_315) {
    const angle_case cases[] = {
        {1, 0, 0},     {1, 1, 45},    {0, 1, 90},    {-1, 1, 135},  {-1, 0, 180},  {-1, -1, 225},
        {0, -1, 270},  {1, -1, 315},  {2, -1, std::atan(-0.5) / std::numbers::pi * 180},
        {0, 0, 90}, // the failing division leaves the angle 0 before the quarter turn
    };
    for (const angle_case& c : cases)
        EXPECT_NEAR(get_vector_angle(c.x, c.y), c.degrees, 1e-6) << c.x << ", " << c.y;
    // The result jumps by a full turn at the diagonal (1, -1), which itself counts as 315.
    // Slightly flatter gives a small negative angle just above -45, slightly steeper stays just
    // below 315.
    EXPECT_GE(get_vector_angle(1, -0.999), -45);
    EXPECT_LT(get_vector_angle(1, -1.001), 315);
}

TEST_F(economy, day_zero_has_a_neutral_cycle_and_an_index_within_two_percent) {
    playcountdays = 0;
    // Each calculation takes one draw r and adds r x 0.04 - 0.02 to the cycle: 0.0 gives 0.98,
    // 0.999 gives about 1.01996. The second check needs a tolerance because the draw is a float.
    script_random({0.0f, 0.999f});
    calc_konjunktur();
    EXPECT_EQ(glob_skonjunktur, 1.0);
    EXPECT_DOUBLE_EQ(glob_konjunktur_mul, 0.98);
    calc_konjunktur();
    EXPECT_NEAR(glob_konjunktur_mul, 1.0 + 0.999 * 0.04 - 0.02, 1e-7);
    EXPECT_EQ(get_price_index(), glob_konjunktur_mul);
}

TEST_F(economy, the_cycle_uses_whole_degrees_of_its_two_periods) {
    // The expected values need this shortened pi: with the full one the sine of 25 degrees would
    // differ by more than EXPECT_DOUBLE_EQ allows.
    const double pi = 3.141592;
    playcountdays = 150; // angles 90 and 25 (24.66 rounded)
    calc_konjunktur();
    EXPECT_DOUBLE_EQ(glob_skonjunktur, 0.25 * std::sin(90 * pi / 180) * std::sin(25 * pi / 180) + 1);

    playcountdays = 149.6; // rounded to day 150 first
    calc_konjunktur();
    EXPECT_DOUBLE_EQ(glob_skonjunktur, 0.25 * std::sin(90 * pi / 180) * std::sin(25 * pi / 180) + 1);

    // The angle must really be reduced from 360 to 0, since the sine of 360 degrees with the
    // shortened pi is not exactly 0.
    playcountdays = 600; // first angle back at 0
    calc_konjunktur();
    EXPECT_DOUBLE_EQ(glob_skonjunktur, 1.0);

    playcountdays = 2190 + 150; // second angle as on day 150, first angle 1404 mod 360 = 324
    calc_konjunktur();
    EXPECT_DOUBLE_EQ(glob_skonjunktur, 0.25 * std::sin(324 * pi / 180) * std::sin(25 * pi / 180) + 1);
}

TEST_F(economy, two_calls_on_one_day_keep_the_cycle_and_draw_a_new_index) {
    playcountdays = 333;
    script_random({0.25f, 0.75f});
    calc_konjunktur();
    const double cycle = glob_skonjunktur, first = glob_konjunktur_mul;
    calc_konjunktur();
    EXPECT_EQ(glob_skonjunktur, cycle);
    // The draws differ by 0.5, so the indices differ by 0.5 x 0.04 = 0.02 while the cycle stays
    // the same.
    EXPECT_NEAR(glob_konjunktur_mul - first, 0.02, 1e-7);
    EXPECT_GE(cycle, 0.75);
    EXPECT_LE(cycle, 1.25);
}

TEST_F(payments, cash_covers_the_amount_or_debt_is_allowed) {
    CompanyRecord& c = g_companies[3];
    c.barvermoegen = 500;
    c.ausgaben = 10;
    EXPECT_EQ(pay_amount(3, 500, 0), PAYMENT_DONE); // exactly enough
    EXPECT_EQ(c.barvermoegen, 0);
    EXPECT_EQ(c.ausgaben, 510);

    EXPECT_EQ(pay_amount(3, 0.01, 0), PAYMENT_REFUSED);
    EXPECT_EQ(c.barvermoegen, 0);
    EXPECT_EQ(c.ausgaben, 510);

    // With debt allowed the whole amount is booked as usual: cash goes from 0 to -1000 and the
    // expenses from 510 to 1510.
    EXPECT_EQ(pay_amount(3, 1000, -1), PAYMENT_DONE);
    EXPECT_EQ(c.barvermoegen, -1000);
    EXPECT_EQ(c.ausgaben, 1510);
    EXPECT_EQ(pay_amount(3, 0, 0), PAYMENT_REFUSED); // negative cash refuses even nothing
    EXPECT_EQ(pay_amount(3, 5, 1), PAYMENT_DONE);     // any true value allows debt
    EXPECT_EQ(c.barvermoegen, -1005);
}

TEST_F(payments, only_companies_0_to_7_can_pay) {
    for (int32_t company : {-1, 8, 9}) {
        EXPECT_EQ(pay_amount(company, 1, -1), PAYMENT_NO_COMPANY);
    }
    // Record 8 exists but cannot pay, even with debt allowed, and its cash stays untouched.
    EXPECT_EQ(g_companies[8].barvermoegen, 0);
    g_companies[0].barvermoegen = 0;
    EXPECT_EQ(pay_amount(0, 0, 0), PAYMENT_DONE);
    EXPECT_EQ(pay_amount(7, 0, 0), PAYMENT_DONE);
}
