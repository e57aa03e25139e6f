// The seeded simulation's schedules as text: what the generator draws reads back as written, and a text that is no
// schedule the simulation can run is refused with the line at fault.
#include "heal_schedule.h"

#include <gtest/gtest.h>

namespace {

// Compares the two texts, as the structs have no comparison of their own. Reading back also puts
// each drawn schedule through the parser's rules, so a generator that broke one, say by a quit of
// a stalled computer, would fail here with its seed and text.
TEST(heal_schedule, every_drawn_schedule_reads_back_as_written) {
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        const QString text = schedule_text(generate_schedule(seed));
        QString error;
        const std::optional<heal_schedule> read = parse_schedule(text, &error);
        ASSERT_TRUE(read) << "seed " << seed << ": " << error.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(schedule_text(*read), text) << "seed " << seed;
    }
}

// std::mt19937's numbers are fixed by the standard, the distributions and std::shuffle are not: a seed drawing
// another schedule here than this text would draw another one with another standard library too.
TEST(heal_schedule, a_seed_draws_the_same_schedule_everywhere) {
    // The seconds follow from the limits. The first break comes at 29 + 5 = 34. The link at 50
    // sets the bound 50 + 261 + 38 + 9 = 358, for the stall until 88 and dan's 9 days, and a calm
    // stretch of 44 leads to 402. The link at 422 gives 422 + 261 + 14 = 697, and 43 more make
    // 740. Any change to the order or number of draws can change this text.
    EXPECT_EQ(schedule_text(generate_schedule(1)).toStdString(), R"(computers hal:13 cat:21 bob:16 eve:29 gus:15 amy:26 dan:22 fay:16
0 join hal
0 join cat
0 join bob
0 join eve
0 join gus
3 join amy behind 8
34 break hal bob amy | cat eve gus
37 stall hal until 88
41 join dan 1 behind 9
50 link
402 break bob eve gus | hal cat amy | dan
404 join fay 1 behind 14
422 link
740 end)");
}

TEST(heal_schedule, events_may_share_a_line_and_carry_comments) {
    QString error;
    const std::optional<heal_schedule> s = parse_schedule(
        QStringLiteral("computers amy:10 bob:12 cat:10  # three\n0 join amy; 0 join bob\n5 break amy | bob; 8 join cat 1 "
                       "ahead 2\n20 link # back\n200 end"),
        &error);
    // An assertion that stops the test, since the lines below read through s.
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->events.size(), 6u);
    // Event 3 is cat's join, after two joins and the break; days ahead are stored below 0.
    EXPECT_EQ(s->events[3].behind, -2);
    EXPECT_EQ(s->address_of(QStringLiteral("cat")), QStringLiteral("10.0.3.3"));
    // Event 4 is the link at 20. Bob's 12 is the longest limit and cat is 2 days ahead, so the
    // group must be whole at 130, before the end at 200.
    EXPECT_EQ(whole_from(*s, 4), 20 + 3 * 3 * 12 + 2);
}

TEST(heal_schedule, a_text_that_is_no_schedule_is_refused_with_its_line) {
    const QString two = QStringLiteral("computers amy:10 bob:12 cat:10\n0 join amy\n0 join bob\n");
    const struct {
        QString text;
        const char* error;
    } cases[] = {
        {QStringLiteral("0 join amy\n40 end"), "line 1: the schedule begins: computers"},
        {QStringLiteral("computers amy:0\n0 join amy\n40 end"), "line 1: amy:0 is no NAME:LIMIT"},
        {QStringLiteral("computers amy:10 amy:12\n0 join amy\n40 end"), "line 1: amy:12 is no NAME:LIMIT"},
        {two + QStringLiteral("0 join dan\n100 end"), "line 4: dan is not among the computers"},
        {two + QStringLiteral("0 join amy\n100 end"), "line 4: amy joins a second time"},
        {two + QStringLiteral("0 join cat 1\n100 end"), "line 4: a join while the group is whole names no part"},
        {two + QStringLiteral("0 quit cat\n100 end"), "line 4: cat is not playing"},
        {two + QStringLiteral("3 stall amy until 9\n100 end"), "line 4: a stall begins during a break"},
        {two + QStringLiteral("3 break amy\n100 end"), "line 4: a break has two parts or more"},
        {two + QStringLiteral("3 break amy |\n100 end"), "line 4: a break has two parts or more"},
        {two + QStringLiteral("3 break amy | cat\n100 end"), "line 4: cat in a part is not playing"},
        {two + QStringLiteral("3 break amy | amy bob\n100 end"), "line 4: amy in a part is not playing, or named twice"},
        {two + QStringLiteral("3 break amy one-way 0>1\n100 end"), "line 4: one-way reads FROM>TO"},
        {two + QStringLiteral("3 break amy | bob one-way 1>1\n100 end"), "line 4: one-way reads FROM>TO"},
        {two + QStringLiteral("3 break amy | bob one-way 0>2\n100 end"), "line 4: one-way reads FROM>TO"},
        {two + QStringLiteral("3 link\n100 end"), "line 4: a link comes back only during a break"},
        {two + QStringLiteral("3 break amy | bob\n5 join cat\n"), "line 5: a join during a break names one of its parts"},
        {two + QStringLiteral("3 break amy | bob\n5 join cat 2\n"), "line 5: a join during a break names one of its parts"},
        {two + QStringLiteral("3 break amy | bob\n5 join cat 1 behind\n"), "line 5: after the part, behind or ahead DAYS"},
        {two + QStringLiteral("3 break amy | bob\n5 stall amy until 5\n"), "line 5: a stall reads"},
        {two + QStringLiteral("3 break amy | bob\n5 stall amy until 9\n6 quit amy"), "line 6: amy stands still"},
        {two + QStringLiteral("3 break amy | bob\n2 link"), "line 5: second 2 comes before the event above"},
        {two + QStringLiteral("3 break amy | bob\n4 break amy | bob"), "line 5: a break during a break"},
        {two + QStringLiteral("3 break amy | bob\n100 end"), "line 5: the schedule ends during a break"},
        {two + QStringLiteral("3 snow"), "line 4: no event is called snow"},
        {two + QStringLiteral("3 link now"), "line 4: link takes nothing more"},
        {two + QStringLiteral("x join cat"), "line 4: an event reads: SECOND WHAT"},
        {two, "line 4: the schedule ends with SECOND end"},
        {two + QStringLiteral("100 end\n101 join cat"), "line 5: nothing comes after the end"},
        // The last heal would never be checked.
        {two + QStringLiteral("3 break amy | bob\n10 link\n100 end"), "line 6: it ends before the group must be whole again, at 118"},
    };
    // Each case is compared with the beginning of its error, so the table may leave out the tail
    // of a message. The checks don't stop at a failure, and each prints the text it read, so one
    // run shows all the cases that fail.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(parse_schedule(c.text, &error)) << c.text.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("schedule ") + QString::fromLatin1(c.error)))
            << c.text.toStdString() << "\n" << error.toStdString();
    }
}

} // namespace
