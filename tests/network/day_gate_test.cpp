// The day gate: the date each computer leaves, who waits for whom, and two computers kept in step on the bus.
#include "net_fixture.h"

#include "network/net_watch.h"

namespace {

const QString ME = QStringLiteral("10.0.0.1");
const QString OTHER = QStringLiteral("10.0.0.2");

class day_gate : public net_group_test {
protected:
    void SetUp() override {
        net_group_test::SetUp();
        net_messages_tests().send_netmsg = [this](QString& text) { sent << text; };
        g_hooks.main.show_network_wait = [this](bool on) { waiting_shown = on; };
        startedate = QDateTime(QDate(1985, 3, 7), QTime(0, 0));
        g_net_role = NET_SLAVE;
        g_net_own_address = ME;
    }
    static void member(const QString& address, int16_t role, int y, int m, int d) {
        NetUserRecord& u = g_net_users.at(std::size_t(g_net_user_count++));
        u.role = role;
        u.net_address = address;
        u.tm_year = y;
        u.tm_month = m;
        u.tm_day = d;
    }
    QStringList sent;
    bool waiting_shown = false;
};

} // namespace

TEST_F(day_gate, who_waits_for_whom) {
    struct row {
        const char* what;
        std::vector<std::tuple<QString, int16_t, int, int, int>> table;
        int16_t waits;
    };
    const std::vector<row> rows = {
        {"the other, earlier in the table, not yet at this date", {{OTHER, 1, 1985, 3, 6}, {ME, 2, 1985, 3, 7}}, 1},
        {"the other, earlier in the table, at the same date", {{OTHER, 1, 1985, 3, 7}, {ME, 2, 1985, 3, 7}}, 0},
        {"own entry earlier at the same date", {{ME, 2, 1985, 3, 7}, {OTHER, 1, 1985, 3, 7}}, 0},
        {"the other a day behind", {{ME, 2, 1985, 3, 7}, {OTHER, 1, 1985, 3, 6}}, 1},
        {"the other ahead", {{OTHER, 1, 1985, 3, 9}, {ME, 2, 1985, 3, 7}}, 0},
        {"a member that never sent TM", {{OTHER, 1, 0, 0, 0}, {ME, 2, 1985, 3, 7}}, 0},
        {"a listener without own entry", {{OTHER, 1, 1985, 2, 28}}, 1},
        {"the others have left", {{OTHER, 0, 1985, 1, 1}, {ME, 1, 1985, 3, 7}}, 0},
        {"nobody sent a date", {{OTHER, 1, 0, 0, 0}, {ME, 2, 0, 0, 0}}, 0},
    };
    for (const row& r : rows) {
        g_net_user_count = 0;
        for (const auto& [address, role, y, m, d] : r.table)
            member(address, role, y, m, d);
        EXPECT_EQ(net_day_gate(), r.waits) << r.what;
        EXPECT_EQ(waiting_shown, r.waits == 1) << r.what;
    }
    EXPECT_EQ(sent.first(), QStringLiteral("TM  1985; 3; 7"));
}

// While it waits, every tick runs the gate again and repeats the TM line; the other's TM ends the wait.
TEST_F(day_gate, a_waiting_computer_repeats_its_date_until_the_other_catches_up) {
    member(ME, 2, 1985, 3, 7);
    member(OTHER, 1, 1985, 3, 6);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_EQ(net_day_gate(), 1);
    EXPECT_EQ(sent, QStringList(3, QStringLiteral("TM  1985; 3; 7")));
    dispatch_net_line(QStringLiteral("TM  1985; 3; 7"), OTHER, int16_t(52122), false);
    EXPECT_EQ(net_day_gate(), 0) << "the other has caught up; on equal dates the own entry, earlier, decides";
    EXPECT_FALSE(waiting_shown);
}

// A member ran ahead while this computer had announced no date yet, and some of its lines were lost in a full
// receive queue. This computer plays up to the last date it heard and waits there; the member, waiting for it,
// repeats its date at every tick. This computer catches up with it, taking no date beyond a week of its own.
TEST_F(day_gate, a_member_far_ahead_whose_lines_were_lost_is_caught_up_with) {
    struct row {
        const char* what;
        std::vector<int> heard; // days of March whose TM arrived before this computer played
        int waits_at;           // the day of March at which the member waits and repeats its TM
    };
    const auto days = [](int from, int to) {
        std::vector<int> d;
        for (int day = from; day <= to; ++day)
            d.push_back(day);
        return d;
    };
    std::vector<int> one_lost = days(7, 16);
    for (int day : days(18, 25))
        one_lost.push_back(day);
    const std::vector<row> rows = {
        {"every line heard", days(7, 25), 26},
        {"the line of the 17th lost, the later ones heard", one_lost, 26},
        {"every line after the 9th lost", days(7, 9), 31},
    };
    const auto tm = [](int day) { return QStringLiteral("TM  1985; 3; %1").arg(day); };
    for (const row& r : rows) {
        g_net_user_count = 0;
        member(ME, 2, 0, 0, 0);
        member(OTHER, 1, 0, 0, 0);
        startedate = QDateTime(QDate(1985, 3, 7), QTime(0, 0));
        for (int day : r.heard)
            dispatch_net_line(tm(day), OTHER, int16_t(52122), false);
        const QDate waits_at(1985, 3, r.waits_at);
        for (int tick = 0; tick < 200 && startedate.date() <= waits_at; ++tick) {
            if (net_day_gate() == 0) {
                startedate = startedate.addDays(1);
                continue;
            }
            dispatch_net_line(tm(r.waits_at), OTHER, int16_t(52122), false);
            const NetUserRecord& other = g_net_users[1];
            EXPECT_LE(QDate(other.tm_year, other.tm_month, other.tm_day), startedate.date().addDays(7)) << r.what;
        }
        EXPECT_EQ(startedate.date().toString(Qt::ISODate), waits_at.addDays(1).toString(Qt::ISODate)) << r.what;
        EXPECT_EQ(net_day_gate(), 1) << r.what << ": a day past the member, it waits for the member's next day";
    }
    // A far-off date from a member that holds this computer back moves it on a week, no further.
    g_net_users[1].tm_day = 25;
    startedate = QDateTime(QDate(1985, 3, 28), QTime(0, 0));
    dispatch_net_line(QStringLiteral("TM  2100; 1; 1"), OTHER, int16_t(52122), false);
    EXPECT_EQ(QDate(g_net_users[1].tm_year, g_net_users[1].tm_month, g_net_users[1].tm_day).toString(Qt::ISODate),
              QStringLiteral("1985-04-04"));
}

// Leaving while the gate waits ends the network game at once: the label goes, the next day step runs free.
TEST_F(day_gate, leaving_while_waiting_always_works) {
    member(OTHER, 1, 1985, 3, 6);
    member(ME, 2, 1985, 3, 7);
    ASSERT_EQ(net_day_gate(), 1);
    ASSERT_TRUE(waiting_shown);
    mcast_control mcast;
    leave_network_game(mcast, QStringLiteral("me"));
    EXPECT_FALSE(waiting_shown);
    EXPECT_EQ(g_net_role, NET_NONE);
    EXPECT_EQ(g_net_user_count, 0);
}

class day_sync : public net_group_test {
protected:
    void TearDown() override {
        net_messages_tests().now_ms = {};
        net_group_test::TearDown();
    }
    // Alpha and beta in one group, on a clock of the test's own.
    void join_pair() {
        net_messages_tests().now_ms = [this] { return now; };
        a = &add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
        b = &add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
        join_in_turn({a, b});
    }
    // A second: alpha's watch ticks and its clock runs; beta's watch ticks while its process runs, and its clock
    // plays while the player lets it. Each clock runs a day when its gate lets it.
    void second(bool beta_runs, bool beta_plays) {
        now += 1000;
        for (computer* c : {a, b}) {
            if (c == b && !beta_runs)
                continue;
            on(*c);
            network_watch_tick();
            if ((c == a || beta_plays) && net_day_gate() == 0)
                startedate = startedate.addDays(1);
        }
        pump();
    }
    QDate date(computer& c) { return at(c, [] { return startedate.date(); }); }
    bool lists(computer& c, const QString& address) {
        return at(c, [&address] { return find_net_user(address) >= 0; });
    }
    int64_t now = 1000;
    computer* a = nullptr;
    computer* b = nullptr;
};

// Two computers on the bus, each ticking its own clock, the second at half the speed of the first: the faster
// one waits, their dates never differ by more than two days (one announced, one under way), and both get
// through 30 days.
TEST_F(day_sync, two_computers_stay_in_step_for_30_days) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
    join_in_turn({&a, &b});
    const QDate start = at(a, [] { return startedate.date(); });
    int waits = 0;
    int widest = 0;
    for (int tick = 0; tick < 800; ++tick) {
        for (computer* c : {&a, &b}) {
            if (c == &b && tick % 2 == 1)
                continue;
            on(*c);
            if (net_day_gate() == 0)
                startedate = startedate.addDays(1);
            else
                ++waits;
        }
        pump();
        const QDate da = at(a, [] { return startedate.date(); });
        const QDate db = at(b, [] { return startedate.date(); });
        widest = std::max<int>(widest, int(std::abs(da.daysTo(db))));
        if (da >= start.addDays(30) && db >= start.addDays(30))
            break;
    }
    EXPECT_GE(at(a, [] { return startedate.date(); }), start.addDays(30));
    EXPECT_GE(at(b, [] { return startedate.date(); }), start.addDays(30));
    EXPECT_LE(widest, 2);
    EXPECT_GT(waits, 0) << "the computer ahead had to wait";
}

// A player's game stands in a box for ten minutes, twice the others' pause limit, while the other computer's clock
// runs: the other waits at its day gate the whole time and keeps the player's company (their heartbeats alone
// would keep a member for the pause limit only; then it ran on alone, a month ahead before the box closed). Once
// the box closes both play on together, each listing the other.
TEST_F(day_sync, a_player_standing_in_a_box_for_ten_minutes_is_waited_for) {
    join_pair();
    for (int s = 0; s < 5; ++s)
        second(true, true);
    const QDate stood = date(*b);
    int furthest = 0;
    for (int s = 0; s < 600; ++s) {
        second(true, false);
        furthest = std::max<int>(furthest, int(stood.daysTo(date(*a))));
    }
    EXPECT_LE(furthest, 1) << "days the running computer went past the standing one";
    EXPECT_TRUE(lists(*a, b->address.toString()));
    for (int s = 0; s < 10; ++s)
        second(true, true);
    EXPECT_GE(date(*b), stood.addDays(5));
    EXPECT_LE(std::abs(date(*a).daysTo(date(*b))), 1);
    EXPECT_TRUE(lists(*a, b->address.toString())) << "the standing one's company listed";
    EXPECT_TRUE(lists(*b, a->address.toString()));
}

// A computer stands still past the silence limit (its process stopped): the other drops it and plays on alone,
// as it must. When it runs again it joins again and says its date at once, its clock still standing: the other
// waits for it from then on, not from its first day (it ran a day a second until then), and once its clock
// runs it catches up and both play on in step.
TEST_F(day_sync, a_computer_that_stood_still_is_waited_for_from_its_join_again) {
    join_pair();
    for (int s = 0; s < 5; ++s)
        second(true, true);
    for (int s = 0; s < 12; ++s)
        second(false, false);
    for (int s = 0; s < 3; ++s)
        second(true, false);
    const QDate joined = date(*a);
    for (int s = 0; s < 60; ++s)
        second(true, false);
    EXPECT_EQ(date(*a), joined) << "the other waited for it, whose clock stands";
    EXPECT_TRUE(lists(*a, b->address.toString()));
    for (int s = 0; s < 60; ++s)
        second(true, true);
    EXPECT_GT(date(*a), joined);
    EXPECT_LE(std::abs(date(*a).daysTo(date(*b))), 1);
}
