// Speed setting, date display and the daily random table.
#include "simulation/speed_date.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/settings.h"
#include "simulation/clock.h"

#include <QLocale>

#include <array>

namespace {

// Converts the slider's speed to the interval of Timer_sim and back, formats the game date and
// hour, and hands out random numbers from a table drawn in advance. The setting holds the
// interval, not the speed, so loading has to invert the formula. The random functions share one
// static table: new_rnd or set_daily_random fills it, get_rnd walks it and reset_seed rewinds it.
// Until it is filled, get_rnd yields zeros.
const QString SETTINGS_APP = QStringLiteral("Twk QZT");
const QString SETTINGS_SECTION = QStringLiteral("1");
const QString SIM_SPEED_KEY = QStringLiteral("SimSpeed");
constexpr int32_t SIM_INTERVAL_STEP = 25;

constexpr int RND_TABLE_LAST = DAILY_RANDOM_LAST;

struct daily_random {
    std::array<double, RND_TABLE_LAST + 1> rnd_table{}; // positions 1..199; 0 unused
    int16_t rnd_start = 0;
    int16_t rnd_pos = 0;
};

daily_random& table() {
    static daily_random t;
    return t;
}

sim_speed set_interval(int16_t speed) {
    const int32_t interval = sim_interval_of(speed);
    Timer_sim().setInterval(interval);
    return sim_speed{interval, speed, sim_speed_caption(speed)};
}

// SimSpeed as an interval: the number of its text rounded, within 8..258; 8 when it is missing or empty.
int32_t stored_interval() {
    QString text;
    try {
        text = get_setting(SETTINGS_APP, SETTINGS_SECTION, SIM_SPEED_KEY, QString());
    } catch (const settings_error&) {
        // A store that cannot be read counts as a missing setting, so loading still ends with a
        // usable interval.
        text.clear();
    }
    if (text.isEmpty())
        return SIM_INTERVAL_FASTEST;
    const double v = round_half_even(val_number(text));
    // Written as a negation so that a NaN also ends here. Both bounds are tested on the double,
    // which keeps the cast below in range.
    if (!(v >= SIM_INTERVAL_FASTEST))
        return SIM_INTERVAL_FASTEST;
    if (v > SIM_INTERVAL_SLOWEST)
        return SIM_INTERVAL_SLOWEST;
    return int32_t(v);
}

} // namespace

int32_t sim_interval_of(int16_t speed) { return (SIM_SPEED_MAX - speed) * SIM_INTERVAL_STEP + SIM_INTERVAL_FASTEST; }

QString sim_speed_caption(int16_t speed) { return QStringLiteral("simulation speed: ") + number_str(speed); }

QString date_text(const QDateTime& date) {
    // The C locale keeps day and month names English whatever the user's system language.
    return QLocale::c().toString(date.date(), QStringLiteral("ddd, MMM dd, yyyy"));
}

QString hour_text(int32_t hours) { return format_value(hours - 1, QStringLiteral("00")) + QStringLiteral(":00"); }

sim_speed scroll_sim_speed(int16_t speed) { return set_interval(speed); }

sim_speed change_sim_speed(int16_t speed) {
    const sim_speed s = set_interval(speed);
    // The interval is read back from the timer, as it is what the next load should restore.
    try {
        save_setting(SETTINGS_APP, SETTINGS_SECTION, SIM_SPEED_KEY, number_text(Timer_sim().interval()));
    } catch (const settings_error&) {
        // A store that cannot be written keeps the old speed for the next start; this run goes on.
    }
    return s;
}

sim_speed load_sim_speed() {
    const int32_t interval = stored_interval();
    Timer_sim().setInterval(interval);
    // Inverts sim_interval_of: 83 gives 10 - 75 / 25 = 7. A stored 95 also shows as 7, while the
    // timer keeps 95.
    const int16_t slider = to_integer(SIM_SPEED_MAX - double(interval - SIM_INTERVAL_FASTEST) / SIM_INTERVAL_STEP);
    return sim_speed{interval, slider, sim_speed_caption(slider)};
}

void show_date() {
    const QString date = date_text(startedate);
    // Changes the global itself, not just the display; hour_text would otherwise get an hour of -1
    // from a counter of 0.
    if (glob_hrs < 1)
        glob_hrs = 1;
    call_hook(g_hooks.main.show_date_labels, date, hour_text(glob_hrs));
}

void new_rnd() {
    daily_random& t = table();
    for (int i = 1; i <= RND_TABLE_LAST; ++i)
        t.rnd_table[std::size_t(i)] = rnd();
    // Drawn after the table, so each call takes 200 numbers from rnd().
    t.rnd_start = to_integer(rnd() * 100.0f); // a single-precision product, as the game computes it
    t.rnd_pos = t.rnd_start;
}

void reset_seed() { table().rnd_pos = table().rnd_start; }

void get_rnd(double& value) {
    daily_random& t = table();
    // Steps before reading: a start of 42 yields position 43 first, and position 42 only after a
    // full round.
    ++t.rnd_pos;
    // The lower test catches a negative start put back by set_daily_random.
    if (t.rnd_pos > RND_TABLE_LAST || t.rnd_pos < 1)
        t.rnd_pos = 1;
    value = t.rnd_table[std::size_t(t.rnd_pos)];
}

int16_t daily_random_start() { return table().rnd_start; }

daily_random_table current_daily_random() {
    daily_random_table saved;
    saved.start = table().rnd_start;
    // The saved array counts from 0, the table from 1, hence the shift. The current walking
    // position is not saved.
    for (int i = 1; i <= RND_TABLE_LAST; ++i)
        saved.values[std::size_t(i - 1)] = table().rnd_table[std::size_t(i)];
    return saved;
}

void set_daily_random(const daily_random_table& saved) {
    daily_random& t = table();
    for (int i = 1; i <= RND_TABLE_LAST; ++i)
        t.rnd_table[std::size_t(i)] = saved.values[std::size_t(i - 1)];
    t.rnd_start = saved.start;
    // Rewinds the walk as well, so the next get_rnd does not go on from the position of the
    // replaced table.
    t.rnd_pos = saved.start;
}
