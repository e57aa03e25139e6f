// The hour clock: hours and days, the play-time account and its stop, re-entry, the network wait.
#include "clock_fixture.h"
#include "simulation/speed_date.h"

#include <QStringList>

namespace {

// Drives the clock by hand. Real time is now_, which moves only when a test changes it, and game
// time moves only through ticks(). What the clock does is read back from shown_, the last date
// label, and days_, the number of day sequences that got as far as their date step.
class hour_clock : public clock_world {
protected:
    void SetUp() override {
        clock_world::SetUp();
        now_ = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30));
        // Session start equals the current time, so a test that changes neither has used zero
        // minutes of play time.
        g_session_start = now_;
        set_real_time_source([this] { return now_; });
        g_hooks.show_date_labels = [this](const QString& date, const QString& hour) { shown_ = date + " " + hour; };
        set_day_sequence_witness([this](const char* step) {
            if (QLatin1String(step) == QLatin1String("date"))
                ++days_;
        });
    }
    // Calls the timer's handler directly, with no event loop. Tests that start the timer give it
    // 100000 ms, so isActive() can be checked without a tick arriving by itself.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            Timer_sim_Timer();
    }
    QDateTime now_;
    QString shown_;
    int days_ = 0;
};

} // namespace

TEST_F(hour_clock, twenty_four_ticks_make_a_day) {
    // glob_hrs runs from 1 to 24 while the label shows one hour less: 23 ticks lead from 1 to 24,
    // shown as 23:00. The tick that finds 24 runs the day sequence and sets the hour back to 1,
    // shown as 00:00.
    ticks(23);
    EXPECT_EQ(glob_hrs, 24);
    EXPECT_EQ(days_, 0);
    EXPECT_EQ(shown_, QStringLiteral("Mon, Jan 01, 1990 23:00"));
    ticks(1);
    EXPECT_EQ(days_, 1);
    EXPECT_EQ(glob_hrs, 1);
    EXPECT_EQ(playcountdays, 1);
    EXPECT_EQ(shown_, QStringLiteral("Tue, Jan 02, 1990 00:00"));
    ticks(24 * 3);
    EXPECT_EQ(days_, 4);
    EXPECT_EQ(startedate.date(), QDate(1990, 1, 5));
    EXPECT_EQ(g_clock.tick_busy, 0);
    EXPECT_FALSE(g_clock.failures.any());
}

TEST_F(hour_clock, no_limit_never_counts_and_never_stops) {
    playduration = -1;
    timeused = 17;
    Timer_sim().start(100000);
    now_ = now_.addDays(3);
    ticks(30);
    EXPECT_EQ(timeused, 17);
    EXPECT_EQ(g_clock.playtime_over, 0);
    EXPECT_TRUE(Timer_sim().isActive());
}

TEST_F(hour_clock, the_play_time_stops_the_clock_the_way_the_stop_button_does) {
    playduration = 1;
    // The account counts changes of the clock minute, not full sixty seconds. From 10:15:59 to
    // 11:15:00 is 59 minutes and one second, yet it gives 60.
    g_session_start = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 59));
    int stopped_pictures = 0;
    QStringList network_label;
    g_hooks.show_clock_stopped = [&] { ++stopped_pictures; };
    g_hooks.show_network_wait = [&](bool shown) { network_label << (shown ? "shown" : "hidden"); };
    QString sent;
    g_hooks.send_netmsg = [&](QString& text) { sent = text; };
    Timer_sim().start(100000);

    now_ = QDateTime(QDate(2024, 3, 5), QTime(11, 15, 0));
    ticks(1);
    EXPECT_EQ(timeused, 60);
    EXPECT_EQ(glob_hrs, 2);
    EXPECT_TRUE(Timer_sim().isActive());

    // The limit has to be exceeded, not just reached: 60 minutes let the clock run on, 61 stop it
    // before the hour is counted.
    now_ = QDateTime(QDate(2024, 3, 5), QTime(11, 16, 0));
    ticks(1);
    EXPECT_EQ(timeused, 61);
    EXPECT_EQ(g_clock.playtime_over, 1);
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_EQ(stopped_pictures, 1);
    EXPECT_EQ(network_label, QStringList{"hidden"});
    EXPECT_EQ(glob_hrs, 2); // no hour passed
    EXPECT_TRUE(sent.isEmpty());

    Timer_sim().start(100000); // started again, it stops at its next tick
    ticks(1);
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_EQ(glob_hrs, 2);
}

TEST_F(hour_clock, a_game_past_midnight_keeps_the_rest_of_its_limit) {
    playduration = 1;
    g_session_start = QDateTime(QDate(2024, 3, 5), QTime(23, 50));
    now_ = QDateTime(QDate(2024, 3, 6), QTime(0, 10));
    Timer_sim().start(100000);
    ticks(1);
    EXPECT_EQ(timeused, 20);
    EXPECT_EQ(g_clock.playtime_over, 0);
    EXPECT_TRUE(Timer_sim().isActive());
    now_ = QDateTime(QDate(2024, 3, 6), QTime(0, 51));
    ticks(1);
    EXPECT_EQ(timeused, 61);
    EXPECT_EQ(g_clock.playtime_over, 1);
    EXPECT_FALSE(Timer_sim().isActive());

    // A loaded game counts on from the minutes it had used.
    clear_hour_clock();
    playduration = 5;
    timeused = 290;
    now_ = QDateTime(QDate(2024, 3, 7), QTime(8, 0));
    // Puts the session start 290 minutes back, at 03:10, so that 08:11 gives 290 + 11 = 301.
    g_session_start = now_.addSecs(-60 * timeused);
    now_ = now_.addSecs(60 * 11);
    ticks(1);
    EXPECT_EQ(timeused, 301);
    EXPECT_EQ(g_clock.playtime_over, 1);
    EXPECT_EQ(playtime_limit_minutes(2), 120);
    EXPECT_EQ(playtime_limit_minutes(3), 180);
    EXPECT_EQ(playtime_limit_minutes(4), 0);
}

// A screen waited for inside the day step lets further ticks in: they keep the play-time account and end
// at the re-entry guard, so game time stands still.
TEST_F(hour_clock, ticks_during_a_suspended_tick_only_keep_the_account) {
    playduration = 2;
    // At hour 24 the next tick runs the day sequence, whose do_ai_buyships hook stands in for the
    // screen that lets ticks in.
    glob_hrs = 24;
    int nested = 0;
    g_hooks.do_ai_buyships = [&] {
        const int32_t hours = glob_hrs;
        const QDateTime date = startedate;
        now_ = now_.addSecs(60 * 7);
        ticks(3);
        EXPECT_EQ(glob_hrs, hours);
        EXPECT_EQ(startedate, date);
        // Three nested ticks still give 7, not 21, because the minutes are worked out afresh from
        // the session start and not added up.
        EXPECT_EQ(timeused, 7);
        ++nested;
    };
    ticks(1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(days_, 1);
    EXPECT_EQ(g_clock.tick_busy, 0);
}

TEST_F(hour_clock, the_play_time_stop_during_a_suspended_tick_lets_it_finish) {
    playduration = 1;
    glob_hrs = 24;
    Timer_sim().start(100000);
    g_hooks.do_ai_buyships = [&] {
        // 90 minutes is past the limit of 60, so the nested tick stops the clock and clears
        // tick_busy while the outer tick is still inside its day sequence. The outer one must
        // still finish and leave the flag at 0.
        now_ = now_.addSecs(60 * 90);
        ticks(1);
        EXPECT_EQ(g_clock.tick_busy, 0);
        EXPECT_FALSE(Timer_sim().isActive());
    };
    int panels = 0;
    g_hooks.refresh_userinfo = [&] { ++panels; };
    ticks(1);
    EXPECT_EQ(panels, 1); // the rest of the day sequence ran
    EXPECT_EQ(g_clock.tick_busy, 0);
    EXPECT_EQ(g_clock.playtime_over, 1);
}

TEST_F(hour_clock, a_failing_step_is_skipped_and_the_tick_goes_on) {
    glob_hrs = 24;
    // The exception must not leave the tick: the step is recorded by name, and refresh_userinfo,
    // which comes later in the sequence, still runs.
    g_hooks.do_ai_buyships = [] { throw std::runtime_error("purchases broke"); };
    int panels = 0;
    g_hooks.refresh_userinfo = [&] { ++panels; };
    ticks(1);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(playcountdays, 1);
    EXPECT_EQ(g_clock.failures.count, 1);
    EXPECT_EQ(g_clock.failures.first_step, QStringLiteral("do_ai_buyships"));
    EXPECT_EQ(g_clock.tick_busy, 0);
    ticks(1); // the next tick starts with a clean record
    EXPECT_FALSE(g_clock.failures.any());
}

TEST_F(hour_clock, a_computer_behind_in_the_group_holds_the_day) {
    g_net_role = NET_SLAVE;
    glob_hrs = 24;
    int16_t wait = 1;
    int gates = 0;
    // A nonzero answer holds the day back, zero lets it begin. The test changes wait between ticks
    // to play the other computer catching up.
    g_hooks.net_day_gate = [&] {
        ++gates;
        return wait;
    };
    add_ship_at_sea({{0, 0, 0}, {1, 0, 1000}}, 10);
    QString before = shown_;
    ticks(1);
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(g_clock.net_waiting, 1);
    EXPECT_EQ(days_, 0);
    // The hour is already back at 1 although the day has not begun, so net_waiting, not the hour,
    // is what marks the day as still owed.
    EXPECT_EQ(glob_hrs, 1);
    EXPECT_EQ(shown_, before); // ended without the redraw
    EXPECT_EQ(g_ships[0].currentroutenpos, 10);

    ticks(5); // waiting ticks: no hour, no movement, the gate asks again each time
    EXPECT_EQ(gates, 6);
    EXPECT_EQ(glob_hrs, 1);
    EXPECT_EQ(g_ships[0].currentroutenpos, 10);
    EXPECT_EQ(startedate.date(), QDate(1990, 1, 1));

    wait = 0;
    // The releasing tick makes up the held day: the date moves on once, while the hour stays at 1
    // and the ship stays at 10.
    ticks(1);
    EXPECT_EQ(gates, 7);
    EXPECT_EQ(g_clock.net_waiting, 0);
    EXPECT_EQ(days_, 1);
    EXPECT_EQ(startedate.date(), QDate(1990, 1, 2));
    EXPECT_EQ(glob_hrs, 1);
    EXPECT_EQ(g_ships[0].currentroutenpos, 10);

    g_net_role = NET_NONE;
    glob_hrs = 24;
    ticks(1);
    EXPECT_EQ(gates, 7); // outside a group the gate is never asked
}

TEST_F(hour_clock, stop_timerlauf_stops_and_hides_the_network_wait) {
    // Starts as true so that only a call with false can make the last check pass.
    bool label = true;
    g_hooks.show_network_wait = [&](bool shown) { label = shown; };
    Timer_sim().start(100000);
    stop_timerlauf();
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_FALSE(label);
}
