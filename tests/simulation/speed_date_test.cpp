// The speed setting and the clock's interval, the date and hour display, the daily random table and its wrap.
#include "clock_fixture.h"
#include "core/settings.h"
#include "simulation/speed_date.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// Checks the speed setting, the date display and the daily random table against a settings file in
// a temporary directory of each test's own. The speed tests follow a slider position to the
// timer's interval and the stored text, and back from stored text to both. The random tests script
// the draws, let new_rnd build the table from them, and read it with get_rnd after reset_seed has
// gone to the day's start.
class speed_date : public clock_world {
protected:
    void SetUp() override {
        clock_world::SetUp();
        // A fatal failure here keeps the test body from running without a usable directory.
        ASSERT_TRUE(dir_.isValid());
        set_settings_file(dir_.filePath(QStringLiteral("settings.ini")));
    }
    void TearDown() override {
        set_settings_file(QString());
        clock_world::TearDown();
    }
    // The fallback is a word no speed function stores, so an absent key can be told from a saved
    // interval.
    static QString stored() { return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QStringLiteral("SimSpeed"), QStringLiteral("missing")); }
    static void store(const QString& v) { save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QStringLiteral("SimSpeed"), v); }
    // Table positions 1..199 get i / 256, then the start draw.
    static void fill_table(float start_draw) {
        // 200 draws in all, used in this order: 199 table values, then the start. Multiples of
        // 1/256 are exact in a float, so the tests can compare doubles for equality.
        std::vector<float> draws;
        for (int i = 1; i <= 199; ++i)
            draws.push_back(float(i) / 256);
        draws.push_back(start_draw);
        script_random(draws);
        new_rnd();
    }
    QTemporaryDir dir_;
};

struct stored_case {
    const char* text;
    int32_t interval;
    int16_t slider;
};

} // namespace

TEST_F(speed_date, the_slider_sets_the_interval_and_its_release_stores_it) {
    // Each slider step takes 25 ms off 258: position 5 gives 258 - 125 = 133, and position 10
    // gives 8.
    EXPECT_EQ(sim_interval_of(10), 8);
    EXPECT_EQ(sim_interval_of(5), 133);
    EXPECT_EQ(sim_interval_of(0), 258);

    // Dragging changes the timer at once but leaves the file alone; only change_sim_speed writes
    // the interval.
    const sim_speed dragged = scroll_sim_speed(3);
    EXPECT_EQ(Timer_sim().interval(), 183);
    EXPECT_EQ(dragged.caption, QStringLiteral("simulation speed:  3"));
    EXPECT_EQ(stored(), QStringLiteral("missing"));

    change_sim_speed(10);
    EXPECT_EQ(Timer_sim().interval(), 8);
    EXPECT_EQ(stored(), QStringLiteral("8"));
    const sim_speed released = change_sim_speed(0);
    EXPECT_EQ(stored(), QStringLiteral("258"));
    EXPECT_EQ(released.caption, QStringLiteral("simulation speed:  0"));
    EXPECT_EQ(sim_speed_caption(10), QStringLiteral("simulation speed:  10"));
    // Setting an interval must not start the clock.
    EXPECT_FALSE(Timer_sim().isActive());
}

TEST_F(speed_date, the_stored_interval_is_read_back_within_8_to_258) {
    EXPECT_EQ(load_sim_speed().interval, 8); // missing
    // Out-of-range values are clamped, and text that is no number gives 8. The slider is the
    // nearest step: 58 gives (258 - 58) / 25 = 8, while 20 gives 9.52, shown as 10 although
    // position 10 itself means 8 ms.
    const stored_case cases[] = {{"", 8, 10},    {"300", 258, 0}, {"5", 8, 10},    {"20", 20, 10},  {"133", 133, 5},
                                 {"259", 258, 0}, {"258", 258, 0}, {"258.5", 258, 0}, {"8.5", 8, 10}, {"abc", 8, 10},
                                 {"-40", 8, 10},  {"1e300", 258, 0}, {" 58", 58, 8}};
    for (const stored_case& c : cases) {
        store(QString::fromLatin1(c.text));
        const sim_speed s = load_sim_speed();
        EXPECT_EQ(s.interval, c.interval) << c.text;
        EXPECT_EQ(Timer_sim().interval(), c.interval) << c.text; // 20 ms stay until the slider moves
        EXPECT_EQ(s.slider, c.slider) << c.text;
        EXPECT_EQ(s.caption, sim_speed_caption(c.slider)) << c.text;
    }
    EXPECT_FALSE(Timer_sim().isActive());
}

TEST_F(speed_date, date_and_hour_labels) {
    QString date, hour;
    // Holds references to this test's locals, so the hook may be called only while the test body
    // runs.
    g_hooks.main.show_date_labels = [&](const QString& d, const QString& h) {
        date = d;
        hour = h;
    };
    startedate = QDateTime(QDate(1990, 1, 2), QTime(9, 30));
    // The hour shown is glob_hrs - 1 and ignores the time in startedate. An hour of 0 is first
    // raised to 1, so it shows 00:00.
    glob_hrs = 0;
    show_date();
    EXPECT_EQ(date, QStringLiteral("Tue, Jan 02, 1990"));
    EXPECT_EQ(hour, QStringLiteral("00:00"));
    EXPECT_EQ(glob_hrs, 1);
    glob_hrs = 24;
    startedate = QDateTime(QDate(2021, 12, 25), QTime(0, 0));
    show_date();
    EXPECT_EQ(date, QStringLiteral("Sat, Dec 25, 2021"));
    EXPECT_EQ(hour, QStringLiteral("23:00"));
    EXPECT_EQ(hour_text(11), QStringLiteral("10:00"));
}

TEST_F(speed_date, the_daily_table_starts_at_its_start_and_wraps_after_199) {
    fill_table(0.0f);
    EXPECT_EQ(daily_random_start(), 0);
    reset_seed();
    // A value no draw can give, so a get_rnd that wrote nothing would be noticed.
    double v = -1;
    get_rnd(v);
    EXPECT_EQ(v, 1.0 / 256);

    fill_table(0.999f); // 99.9 rounds to 100
    EXPECT_EQ(daily_random_start(), 100);
    reset_seed();
    // get_rnd steps on before it reads: from start 100 the 99 calls read positions 101 to 199, and
    // the next wraps to 1, not 0.
    for (int call = 1; call <= 99; ++call)
        get_rnd(v);
    EXPECT_EQ(v, 199.0 / 256);
    get_rnd(v);
    EXPECT_EQ(v, 1.0 / 256);
    get_rnd(v);
    EXPECT_EQ(v, 2.0 / 256);

    fill_table(0.025f); // 2.5 rounds to 2
    EXPECT_EQ(daily_random_start(), 2);
}

TEST_F(speed_date, two_drawings_of_one_day_scatter_alike_and_the_next_day_differs) {
    new_rnd();
    auto drawing = [] {
        std::vector<double> scatter(30);
        // Without this the second drawing would go on 30 positions further along and scatter
        // differently.
        reset_seed();
        for (double& v : scatter)
            get_rnd(v);
        return scatter;
    };
    const std::vector<double> first = drawing();
    EXPECT_EQ(drawing(), first);
    new_rnd();
    EXPECT_NE(drawing(), first);
}
