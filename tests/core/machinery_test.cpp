// The shared machinery: rounding, the generator, guarded steps, the single-byte codec and paths.
#include "core/codec.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

TEST(numbers, doubles_become_whole_numbers_halves_to_even) {
    const struct { double in; int32_t out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(to_long(c.in), c.out) << c.in;
    EXPECT_EQ(whole_part(2.9), 2);
    EXPECT_EQ(whole_part(-2.9), -2);
}

TEST(numbers, values_outside_the_field_are_refused) {
    // The limit applies to the rounded value, so an input slightly above the largest int32_t still
    // passes when its fraction rounds away.
    EXPECT_EQ(to_long(2147483647.4), 2147483647);
    EXPECT_THROW(to_long(2147483647.5), overflow_error); // rounds to 2^31
    EXPECT_THROW(to_long(std::numeric_limits<double>::quiet_NaN()), overflow_error);
    EXPECT_EQ(to_integer(-32768.0), -32768);
    // The half goes to the even 32768, one more than 16 bits hold.
    EXPECT_THROW(to_integer(32767.5), overflow_error);
    EXPECT_THROW(to_integer(1e10), overflow_error);
}

TEST(random, seed_replays_and_script_comes_first) {
    reseed_random(7);
    // Declarators are evaluated left to right, so a is the first draw and b the second, the order
    // the replay is compared in.
    const float a = rnd(), b = rnd();
    reseed_random(7);
    EXPECT_EQ(rnd(), a);
    EXPECT_EQ(rnd(), b);
    // Scripted values are used up in order before the generator is asked again; the loop below
    // runs after both are gone.
    script_random({0.25f, 0.75f});
    EXPECT_EQ(rnd(), 0.25f);
    EXPECT_EQ(scripted_random_left(), 1u);
    EXPECT_EQ(rnd(), 0.75f);
    for (int i = 0; i < 100000; ++i) {
        const float r = rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(guard, failing_step_is_skipped_recorded_and_the_rest_goes_on) {
    failure_record log;
    int done = 0;
    guarded(log, "first", [&] { ++done; });
    // The increment after the throw is never reached, so done ends at 2, from the first and fourth
    // steps.
    guarded(log, "second", [&] { throw std::out_of_range("index"); ++done; });
    guarded(log, "third", [&] { to_integer(1e9); });
    guarded(log, "fourth", [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(log.count, 2);
    // The later overflow in "third" raises the count but does not replace the first recorded name.
    EXPECT_EQ(log.first_step, QStringLiteral("second"));
    // A test that fails counts as false, so its branch does not run.
    bool branch = false;
    if (guarded_test(log, "test", [&]() -> bool { throw std::runtime_error("bad"); }))
        branch = true;
    EXPECT_FALSE(branch);
    EXPECT_EQ(log.count, 3);
    EXPECT_TRUE(guarded_test(log, "ok", [] { return true; }));
}

TEST(codec, windows_1252_round_trip) {
    QByteArray all;
    // All 256 byte values must survive the round trip, even 0x81, which has no Windows-1252
    // character and is decoded to the code point of the same number.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decode_1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE4], QChar(0xE4));
    EXPECT_EQ(text[0x81], QChar(0x81));
    EXPECT_EQ(encode_1252(text), all);
    // A character outside the code page becomes a question mark.
    EXPECT_EQ(encode_1252(QStringLiteral("\u00fc\u20ac\u4e00")), QByteArray("\xfc\x80?"));
}

TEST(paths, backslashes_and_letter_case_are_resolved) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Harbors/Good"));
    QFile f(dir.path() + QStringLiteral("/Harbors/Good/GOOD0.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The data folder is shared by the whole process, so it is put back at the end for later
    // tests.
    const QString saved = data_folder();
    set_data_folder(dir.path());
    EXPECT_EQ(game_path(QStringLiteral("harbors\\good\\good0.xml")), dir.path() + QStringLiteral("/Harbors/Good/GOOD0.xml"));
    // Folders that exist take their spelling from the disk; the missing last name is kept as
    // asked.
    EXPECT_EQ(game_path(QStringLiteral("harbors\\good\\missing.xml")), dir.path() + QStringLiteral("/Harbors/Good/missing.xml"));
    set_data_folder(saved);
}

// Backslashes count as separators too, and two dots are refused as a whole name but allowed inside
// one.
TEST(paths, plain_file_names) {
    const struct { const char* name; bool plain; } cases[] = {
        {"map12.png", true}, {"", false}, {"..", false}, {".", false}, {"a/b", false},
        {"a\\b", false}, {"..\\..\\x", false}, {"x..y", true}};
    for (const auto& c : cases)
        EXPECT_EQ(is_plain_file_name(QString::fromUtf8(c.name)), c.plain) << c.name;
}
