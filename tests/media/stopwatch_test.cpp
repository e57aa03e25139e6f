// The utility library's stopwatch: two channels on one monotonic clock, read and restarted independently.
#include "platform/util.h"

#include "media_files.h"

#include <gtest/gtest.h>

#include <limits>

using media_test::hand_clock;

TEST(stopwatch, channels_count_from_their_own_restart_and_reading_does_not_restart) {
    hand_clock clock;
    clock.now += 40;
    restart_stopwatch(1);
    clock.now += 25;
    // Channel 0 has not been restarted yet, so it counts from the hand clock's start: 40 + 25 =
    // 65.
    EXPECT_EQ(get_stopwatch_ms(0), 65);
    EXPECT_EQ(get_stopwatch_ms(1), 25);
    EXPECT_EQ(get_stopwatch_ms(1), 25);
    restart_stopwatch(0);
    clock.now += 7;
    EXPECT_EQ(get_stopwatch_ms(0), 7);
    EXPECT_EQ(get_stopwatch_ms(1), 32);
}

TEST(stopwatch, unknown_channels_read_0_and_long_runs_stop_at_the_32_bit_limit) {
    hand_clock clock;
    clock.now += 100;
    EXPECT_EQ(get_stopwatch_ms(-1), 0);
    EXPECT_EQ(get_stopwatch_ms(STOPWATCH_CHANNELS), 0);
    // Restarting an unknown channel must leave the real ones alone, so channel 0 still reads 100.
    restart_stopwatch(STOPWATCH_CHANNELS);
    EXPECT_EQ(get_stopwatch_ms(0), 100);
    // The sum is made in 64 bits, as the limit plus 10 would overflow an int32_t.
    clock.now += int64_t(std::numeric_limits<int32_t>::max()) + 10;
    EXPECT_EQ(get_stopwatch_ms(0), std::numeric_limits<int32_t>::max());
}

TEST(stopwatch, the_real_clock_moves_forward) {
    restart_stopwatch(0);
    const int32_t first = get_stopwatch_ms(0);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000);
    // Two reads may fall in the same millisecond, so equal values pass.
    EXPECT_GE(get_stopwatch_ms(0), first);
}
