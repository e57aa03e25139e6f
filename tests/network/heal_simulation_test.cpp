// A seeded simulation of a group's breaks on the bus, on the tests' clock. A schedule (heal_schedule.h), drawn from
// a seed or read from its text, says what happens when: 3 to 8 computers with silence limits of their own (10 to 30
// seconds) join, one to three breaks split them into two or three parts, lines now and then getting through one way,
// computers joining a part, quitting or standing still meanwhile, a stall lasting past the link's return, joins and
// quits while the group is whole. Every second from the heal's bound after each link's return to the next break the
// properties below hold on the computers still playing.
//
// ctest runs the named schedules and ranges of seeds (label heal_simulation). TWK_HEAL_SEEDS runs others instead,
// a list or ranges, TWK_HEAL_SCHEDULE the schedule text in a file; TWK_HEAL_VERDICTS=1 prints what the rule says of
// each break:
//   TWK_HEAL_SEEDS=7,12,100-140 build/test/tests/test_network --gtest_filter='seeds/net_heal_simulation.*'
// tests/network/heal_seeds.sh runs a range of seeds over several processes and lists the failing ones. A failing
// seed prints its schedule's text; once mended it is kept below as a named case, by its text.
#include "heal_simulation.h"

#include <QFile>

namespace {

struct simulation_case {
    std::string name;
    uint32_t seed = 0;
    std::string text; // the schedule, when not drawn from the seed
};
void PrintTo(const simulation_case& c, std::ostream* os) {
    *os << c.name;
    if (c.text.empty())
        *os << " (seed " << c.seed << ")";
}

// Schedules that once found a fault, kept by their text: each replays without the generator that drew it.
const simulation_case NAMED_SCHEDULES[] = {
    // The master alone on its side; a computer joins it while the two others, silent, are still in its table.
    {"a_newcomer_beside_the_master_before_it_dropped_the_others", 23, R"(
        computers dan:23 gus:16 hal:19 fay:19 amy:28
        0 join dan
        0 join gus
        0 join hal
        28 break dan | gus hal
        41 join fay 0
        63 link
        141 break dan fay | gus hal
        145 join amy 0
        158 stall gus until 167
        167 link
        450 end)"},
    // A computer joins a part whose master is cut off: no master answers it, and it learns the order from a member.
    {"a_newcomer_whose_part_has_no_master_to_answer", 37, R"(
        computers cat:17 fay:11 eve:18
        0 join cat
        0 join fay
        22 break cat | fay
        48 link
        82 break fay | cat
        89 join eve 0
        113 link
        300 end)"},
    // A join reaches one side of a break too short to drop anyone; later lines get through one way only.
    {"a_join_heard_by_one_side_then_a_one_way_break", 61, R"(
        computers gus:27 bob:27 dan:30 hal:25 fay:27 amy:22
        0 join gus
        0 join bob
        0 join dan
        0 join hal
        35 break bob | gus hal | dan
        37 quit hal
        50 join fay 1
        61 link
        116 break bob dan | gus fay one-way 0>1
        149 join amy 1
        171 link
        470 end)"},
    // Three parts of one computer each: the group's first computer keeps its place first in the order.
    {"three_parts_of_one", 77, R"(
        computers dan:13 fay:28 gus:12 hal:24
        0 join dan
        0 join fay
        0 join gus
        33 break dan | gus | fay
        65 link
        125 break fay gus | dan one-way 1>0
        140 join hal 1
        159 quit gus
        177 link
        460 end)"},
    // Four against two: eve, with a short silence limit, drops the far side while hal still names bob there; eve
    // gives way towards bob, whom it cannot hear, and again once the link is back.
    {"a_computer_gives_way_during_the_break_to_a_master_it_cannot_hear", 62, R"(
        computers bob:25 cat:10 hal:26 gus:11 dan:13 eve:13
        0 join bob
        0 join cat
        0 join hal
        0 join gus
        0 join dan
        0 join eve
        31 break hal eve | bob cat gus dan
        91 link
        351 end)"},
    // A newcomer joins the part whose lines reach the other one way only; the two end under two masters.
    {"a_newcomer_joins_the_part_heard_one_way", 107, R"(
        computers bob:12 amy:15 cat:20 gus:19 fay:23
        0 join bob
        0 join amy
        0 join cat
        0 join gus
        25 break amy gus | bob cat
        47 quit cat
        85 link
        120 break amy gus | bob one-way 1>0
        136 join fay 1
        148 link
        378 end)"},
    // A newcomer joins the part heard one way while one of that part stands still; the dates drift apart.
    {"a_newcomer_beside_a_stall_on_the_part_heard_one_way", 122, R"(
        computers bob:25 dan:16 hal:23 gus:26 amy:19
        0 join bob
        0 join dan
        0 join hal
        0 join gus
        31 break bob gus | dan hal one-way 1>0
        38 join amy 1
        42 stall hal until 50
        90 link
        350 end)"},
    // After a three-way break with a stall and a newcomer, a second break with lines one way: a computer gives
    // way to a master it cannot hear and shows the box twice.
    {"a_computer_gives_way_to_a_master_it_cannot_hear_in_a_second_break", 128, R"(
        computers amy:12 fay:24 dan:24 cat:13 bob:10 gus:30
        0 join amy
        0 join fay
        0 join dan
        0 join cat
        0 join bob
        29 break amy cat bob | dan | fay
        39 stall fay until 52
        48 join gus 1
        57 link
        153 break fay bob | amy dan cat gus one-way 0>1
        161 quit cat
        202 link
        502 end)"},
    // Three parts of one; fay joins eve's, eve quits before the link's return: fay, whose group holds only eve,
    // stays a master of its own beside amy for good.
    {"a_newcomer_whose_master_quit_stays_a_group_of_its_own", 160, R"(
        computers amy:24 eve:16 bob:13 fay:10
        0 join amy
        0 join eve
        0 join bob
        29 break amy | bob | eve
        59 join fay 2
        67 quit eve
        68 link
        308 end)"},
    // Three parts of one; amy joins cat's before cat dropped the third, bob, standing still: afterwards amy is in
    // nobody's table and plays on alone, months ahead.
    {"a_newcomer_whose_part_had_not_dropped_a_third_ends_in_nobodys_table", 1175, R"(
        computers fay:13 cat:17 bob:30 amy:29
        0 join fay
        0 join cat
        0 join bob
        35 break fay | bob | cat
        49 stall bob until 63
        51 join amy 2
        64 link
        364 end)"},
    // Mixed silence limits, as played on real networks: fay elects dan on its side, and dan and gus, slower to drop
    // the far side, elect bob, who joined meanwhile and sorts first; fay gave way inside its side, and once the link
    // is back gave way again with a second box.
    {"a_side_that_elected_two_masters_settles_before_it_is_counted", 0, R"(
        computers alpha:10 cat:10 hal:10 dan:21 gus:21 fay:15 bob:23
        0 join alpha
        0 join cat
        0 join hal
        0 join dan
        0 join gus
        0 join fay
        30 break alpha cat hal | dan gus fay
        47 join bob 1
        67 link
        367 end)"},
    // Halves of one size, amy elected master of one during the break: the half holding bob, taken in first, stays.
    {"halves_of_one_size_keep_the_half_taken_in_first", 0, R"(
        computers amy:12 bob:20 cat:15 dan:10
        0 join bob
        0 join amy
        0 join cat
        0 join dan
        30 break amy dan | bob cat
        75 link
        330 end)"},
    // Three join at one moment; the first one's answers listed its own entry after the others' (its own join came
    // back last), so one of them learned another order than the rest, and a tie in a later break went two ways.
    {"a_tie_after_three_joined_at_one_moment", 530, R"(
        computers dan:26 hal:25 amy:26 fay:22 eve:23 gus:26
        0 join dan
        0 join hal
        0 join amy
        31 break dan | hal amy one-way 0>1
        55 stall dan until 93
        60 join fay 1 behind 10
        86 link
        381 break dan fay | hal amy
        439 link
        700 end)"},
    // Cat joins hal's side while gus stands still; its learning heard hal's table twice and hal's role line between,
    // and a run of lines across two of hal's sendings put cat first in its order. In the three-way break each of hal
    // and cat, alone and counted 1, took itself for the computer taken in first, and neither gave way.
    {"a_newcomer_takes_its_order_from_one_whole_table", 245, R"(
        computers gus:17 hal:23 eve:29 cat:16 dan:16
        0 join gus
        0 join hal
        0 join eve
        7 quit eve
        34 break hal | gus
        58 link
        367 break hal | gus
        376 stall gus until 425
        415 join cat 0 ahead 9
        425 link
        725 break hal | gus | cat
        744 join dan 0 behind 5
        746 quit gus
        752 link
        1061 end)"},
    // Fay, the group's first computer, stands still through the first break; cat joins amy's side meanwhile and hears
    // fay's join once fay runs again. Amy's answer lists fay first, and cat puts it first too, not last as one that
    // joined after it: in the three-way break cat, alone, gives way to fay's part, taken in first.
    {"a_computer_back_from_a_break_takes_the_place_the_masters_table_gives_it", 704, R"(
        computers fay:21 amy:10 eve:23 cat:27 dan:30
        0 join fay
        0 join amy
        0 join eve
        28 break amy | eve | fay
        36 stall fay until 92
        39 quit eve
        40 join cat 0 behind 8
        46 link
        375 break fay | amy cat
        387 stall fay until 394
        395 link
        681 break fay | amy | cat
        708 join dan 0 behind 10
        710 quit amy
        726 link
        1037 end)"},
    // Bob joins gus's side while fay stands still; back, fay takes bob back with a line of its own beside its role
    // line. That sending is no table: gus keeps bob after fay in its order, and the later tie goes to fay.
    {"a_line_taken_back_moves_nobody_in_the_order", 2730, R"(
        computers fay:29 gus:25 bob:28
        0 join fay
        0 join gus
        34 break fay | gus
        51 join bob 1 behind 2
        53 stall fay until 65
        59 link
        369 break gus | fay | bob one-way 2>0
        384 stall bob until 406
        414 link
        712 break gus | fay | bob
        755 link
        1031 quit bob
        1147 end)"},
    // Gus joins bob's side; bob's table and its own role line come in one sending. Gus learns bob's order from the
    // table, not from the run of its last line and the role line after it, and a later tie goes to bob.
    {"a_masters_role_line_after_its_table_moves_nobody", 2214, R"(
        computers hal:25 bob:19 gus:17
        0 join hal
        0 join bob
        30 break bob | hal one-way 0>1
        74 join gus 0 behind 14
        82 link
        339 quit hal
        366 break bob | gus
        388 link
        638 break gus | bob
        669 link
        920 end)"},
    // Hal, heard one way only and then standing still, joins fay again; fay's answer is lost on its one way back, and
    // hal's table holds fay alone. Amy plays outside it naming fay master: hal asks for the tables and takes amy in.
    {"a_computer_missing_from_a_table_is_asked_for", 1857, R"(
        computers fay:23 amy:10 hal:17 eve:12
        0 join fay
        0 join amy
        0 join hal
        28 break hal | fay amy one-way 0>1
        58 stall hal until 79
        83 link
        326 end)"},
    // Hal joins amy's side while amy still names eve, cut off; hal's claim stands. Amy then elects itself: hal follows
    // it in the table, quietly, and gives way once, with amy, when the link is back.
    {"a_newcomer_follows_a_member_that_elected_itself_in_the_table", 2834, R"(
        computers eve:16 amy:30 hal:13
        0 join eve
        0 join amy
        35 break amy | eve
        48 join hal 0 behind 13
        87 link
        400 end)"},
    // Cat joins fay's side in a three-way break; fay elects it, and cat, still learning when the link is back, follows
    // bob. Fay does not follow cat to bob's part, smaller than amy's and about to give way: it goes to amy once.
    {"a_master_of_a_part_that_gives_way_is_not_followed_there", 1549, R"(
        computers dan:16 hal:28 amy:13 fay:27 bob:16 eve:12 gus:27 cat:25
        0 join dan
        0 join hal
        0 join amy
        0 join fay
        0 join bob
        0 join eve
        0 join gus
        33 break dan bob eve | hal amy gus | fay
        48 quit dan
        49 join cat 2 behind 10
        63 link
        360 end)"},
    // Cat joins dan's side of a three-way break while dan still names fay, cut off; dan gives way to amy's part and
    // leaves cat alone. Cat does not go to fay, naming itself and about to give way too: it goes to amy once.
    {"a_newcomer_does_not_go_to_the_master_it_learned_of_as_it_gives_way", 773, R"(
        computers fay:19 hal:17 amy:14 dan:17 gus:10 cat:12 eve:18
        0 join fay
        0 join hal
        0 join amy
        0 join dan
        5 join gus behind 6
        24 break dan | fay hal amy gus
        51 link
        242 break hal amy gus | fay | dan
        251 join cat 2 behind 1
        266 link
        450 end)"},
    // Eve joins gus's side while gus still names cat, cut off, master; gus and eve elect eve. Once the link is back
    // cat, naming itself, drew eve to its part, whose tie with eve's the rule gives to gus's, taken in before cat.
    {"a_newcomer_stays_with_its_part_when_the_master_it_learned_of_names_itself", 797, R"(
        computers hal:26 gus:17 cat:27 eve:19 fay:20 amy:22
        0 join hal
        0 join gus
        0 join cat
        15 quit hal
        32 break cat | gus
        34 join eve 1 behind 3
        71 link
        344 quit eve
        361 break gus | cat
        364 join fay 1 ahead 6
        389 link
        657 join amy behind 9
        774 end)"},
    // Cat joins bob's side while bob still names eve, cut off, master, and soon drops eve itself: its own master,
    // followed by nobody. Once the link is back it follows eve, the master it learned of, as newcomers do.
    {"a_newcomer_followed_by_nobody_follows_the_master_it_learned_of", 20, R"(
        computers eve:25 bob:20 cat:12
        0 join eve
        0 join bob
        30 break eve | bob
        32 join cat 1 behind 0
        46 link
        290 end)"},
    // Hal joins the side of dan, gus and bob while they still name cat, cut off, master; they elect bob, and hal
    // follows him. Once the link is back hal stays with bob (cat, alone, names itself): one way given, cat's.
    {"a_newcomer_following_a_master_of_its_part_stays_when_the_master_it_learned_of_names_itself", 1124, R"(
        computers cat:27 dan:22 gus:29 bob:28 hal:13
        0 join cat
        0 join dan
        0 join gus
        0 join bob
        34 break cat | dan gus bob
        36 join hal 1 behind 10
        64 link
        340 end)"},
};

std::vector<simulation_case> named_schedules() { return {std::begin(NAMED_SCHEDULES), std::end(NAMED_SCHEDULES)}; }

std::vector<simulation_case> seeds() {
    std::vector<simulation_case> out;
    if (const QString file = qEnvironmentVariable("TWK_HEAL_SCHEDULE"); !file.isEmpty()) {
        QFile f(file);
        out.push_back({"schedule", 0, f.open(QIODevice::ReadOnly) ? f.readAll().toStdString()
                                                                  : "# " + file.toStdString() + " cannot be read"});
        return out;
    }
    const QString wanted = qEnvironmentVariable("TWK_HEAL_SEEDS", QStringLiteral("1-3"));
    for (const QString& item : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const uint32_t from = item.section(QLatin1Char('-'), 0, 0).toUInt();
        const uint32_t to = item.contains(QLatin1Char('-')) ? item.section(QLatin1Char('-'), 1, 1).toUInt() : from;
        for (uint32_t s = from; s <= to && s >= from; ++s)
            out.push_back({"seed", s, {}});
    }
    return out;
}

class net_heal_simulation : public heal_simulation, public ::testing::WithParamInterface<simulation_case> {};

TEST_P(net_heal_simulation, heals_by_the_rule) {
    const simulation_case& c = GetParam();
    QString error;
    const std::optional<heal_schedule> s =
        c.text.empty() ? generate_schedule(c.seed) : parse_schedule(QString::fromStdString(c.text), &error);
    ASSERT_TRUE(s) << error.toStdString() << "\n" << c.text;
    label = c.text.empty() ? "seed " + std::to_string(c.seed) : c.name;
    run(*s);
    QStringList lines;
    for (const auto& f : failures)
        lines << f.second;
    EXPECT_TRUE(failures.empty()) << label << ":\n  "
                                  << lines.join(QStringLiteral("\n  ")).toStdString() << "\nschedule:\n"
                                  << schedule_text(*s).toStdString() << "\nverdicts:\n  "
                                  << notes.join(QStringLiteral("\n  ")).toStdString() << "\norders at the end:\n  "
                                  << orders().toStdString() << "\n" << logs();
}

INSTANTIATE_TEST_SUITE_P(named, net_heal_simulation, ::testing::ValuesIn(named_schedules()),
                         [](const ::testing::TestParamInfo<simulation_case>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(seeds, net_heal_simulation, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<simulation_case>& info) {
                             return info.param.name + "_" + std::to_string(info.param.seed);
                         });

} // namespace
