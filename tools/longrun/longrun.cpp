// longrun: the running budget of a long game, hour by hour.
//
//   longrun [--companies N] [--years Y] [--seed S] [--screen] [--autosave] [--paced] [--save-years LIST]
//           [--route-memory MB] [--data FOLDER] [--keep-saves FOLDER]
//
// N computer companies (default 8) play Y years (default 20) from the simrun world. Every hour of the clock is
// timed as Timer_sim_Timer runs it (the day step on every 24th, and with --screen the main screen's map redraw,
// the main screen made offscreen at the fastest clock speed); the figures are set against the fastest tick of
// 8 ms: the game hours a second (a tick taking less than 8 ms still waits for the timer), the worst hour and
// its day, the 99th percentile of all hours and of the day hours, and the hours over 8 ms; the same for the
// hours after the first game day, also on the thread's own CPU time (what the hour asked of the machine,
// without the waits for a core that other programs cause). Beside them the same per game day: the day's time over its hours (what a clock that spreads the day
// step over the day would ask of each hour): the worst day, the 99th percentile of days and the days over 8 ms.
// With --autosave the wizard's default autosave runs: every day, into "untitled.tQs". With --paced each tick
// starts 8 ms after the one before at the earliest, as the clock's timer at the fastest speed starts them (the
// event loop runs in between), so that the game hours a second are those a player sees.
// With --screen every tick is followed by one pass of the event loop, timed as part of its hour: the game's
// timer leaves the loop running between ticks, and that pass paints what the tick changed (the map, the chart,
// the panels), as it would on a player's screen. The drawing's share is given apart: per hour the time of the
// map's redraw and of the paint, per day hour that of the company-value chart, and the hours that did not run
// the day step. For every run the day hours are split by the steps of the day sequence (what follows the
// sequence, the map, the date and the paint, as "after the sequence").
// An hour that leaves the main screen for a screen of its own (a ship's loss shows its sinking and waits for
// the player) is counted apart: there the clock waits for the player.
// The resident memory is reported at the end of years 1, 10 and the last, with the ships and the
// history days it has to hold, and the routes remembered and their bytes (--route-memory MB bounds them
// otherwise than the game does, to weigh the bound against the hours' times). The run has a games folder and a temporary folder of its own: afterwards only the
// saves asked for (--save-years 1,10: saved at the end of those years) may be in them. Exit 1 on a failure
// of the clock, on a file left behind, or on memory grown beyond what the ships explain. --keep-saves FOLDER
// copies the saves asked for there (the benchmark's and the tests' worlds with a history come from it). Without the screen
// the world still gets what the screen's load does to it, so the same seed plays the same game either way.
#include "world_setup.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "core/records.h"
#include "game/day_sequence.h"
#include "game/hour_tick.h"
#include "newgame/saved_games.h"
#include "platform/allocator.h"
#include "platform/event_loop.h"
#include "savegame/save_in_flight.h"
#include "savegame/savegame.h"
#include "screens/kit/form_size.h"
#include "screens/main/twkmain.h"
#include "simulation/clock.h"
#include "simulation/route_memory.h"
#include "worldmap/map_textures.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double TICK_BUDGET_MS = 8.0; // the clock's interval at speed 10
constexpr int TICKS_PER_DAY_LIMIT = 48;

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

struct options {
    world_options world;
    bool screen = false;
    bool autosave = false;
    bool paced = false;
    QList<int> save_years;
    int years = 20;
    int route_memory_mb = -1; ///< the remembered routes' bound; -1 keeps the game's
    QString keep_saves;       ///< a folder the saves asked for are copied into at the end; empty: none
};

bool parse(const QStringList& args, options& o) {
    o.world.companies = 8;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& name = args[i];
        if (name == QLatin1String("--screen")) {
            o.screen = true;
            continue;
        }
        if (name == QLatin1String("--autosave")) {
            o.autosave = true;
            continue;
        }
        if (name == QLatin1String("--paced")) {
            o.paced = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString& value = args[++i];
        bool ok = true;
        if (name == QLatin1String("--companies"))
            o.world.companies = value.toInt(&ok);
        else if (name == QLatin1String("--years"))
            o.years = value.toInt(&ok);
        else if (name == QLatin1String("--seed"))
            o.world.seed = value.toUInt(&ok);
        else if (name == QLatin1String("--data"))
            o.world.data_folder = value;
        else if (name == QLatin1String("--keep-saves"))
            o.keep_saves = value;
        else if (name == QLatin1String("--route-memory")) {
            o.route_memory_mb = value.toInt(&ok);
            ok = ok && o.route_memory_mb >= 0;
        }
        else if (name == QLatin1String("--save-years")) {
            for (const QString& y : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                o.save_years << y.toInt(&ok);
                if (!ok)
                    return false;
            }
        } else
            return false;
        if (!ok)
            return false;
    }
    return o.world.companies >= 1 && o.world.companies <= 8 && o.years >= 1 && o.years <= 100;
}

// Resident memory in KiB, from the kernel's own count.
long resident_kib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Every file under a folder, as paths relative to it.
QSet<QString> files_under(const QString& folder) {
    QSet<QString> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(QDir(folder).relativeFilePath(it.next()));
    return found;
}

// Times set against the tick: all of them, the worst and its day, and how many went over.
struct budget_count {
    std::vector<double> all_ms;
    double worst_ms = 0;
    QDate worst_day;
    int over_budget = 0;

    void add(double ms, const QDate& day) {
        all_ms.push_back(ms);
        if (ms > TICK_BUDGET_MS)
            ++over_budget;
        if (ms > worst_ms) {
            worst_ms = ms;
            worst_day = day;
        }
    }
};

// The day sequence's steps as they began in the current tick, by the time since the tick began.
struct step_mark {
    const char* step;
    int64_t at_ns;
};
std::vector<step_mark> step_marks;
QElapsedTimer tick_clock;

// A step's time over all day hours and over those that took more than the tick.
struct step_share {
    double all_ms = 0;
    double slow_ms = 0;
};
struct day_steps {
    std::map<std::string, step_share> shares;
    std::vector<std::pair<std::string, double>> worst; // the slowest day hour's steps
    std::vector<std::pair<int, double>> save_ms;        // per autosave, its year and its step's time on the game thread
    int64_t worst_ns = 0;
    int64_t day_hours = 0;
    int64_t slow_hours = 0;

    // Each step lasts from its start to the next one's, the last to the end of the hour.
    void add(int64_t tick_ns, int64_t hour_ns, bool slow, int year) {
        ++day_hours;
        slow_hours += slow ? 1 : 0;
        if (hour_ns > tick_ns)
            step_marks.push_back({"paint after the tick", tick_ns});
        step_marks.push_back({nullptr, hour_ns});
        const bool slowest = hour_ns > worst_ns;
        if (slowest) {
            worst_ns = hour_ns;
            worst.clear();
        }
        for (std::size_t i = 0; i + 1 < step_marks.size(); ++i) {
            const double ms = double(step_marks[i + 1].at_ns - step_marks[i].at_ns) / 1e6;
            step_share& share = shares[step_marks[i].step];
            share.all_ms += ms;
            share.slow_ms += slow ? ms : 0;
            if (slowest)
                worst.emplace_back(step_marks[i].step, ms);
            if (std::string_view(step_marks[i].step) == "save_game")
                save_ms.emplace_back(year, ms);
        }
    }
};

struct hour_times {
    budget_count hours;
    // The hours that left the main screen for a screen of their own (a ship's loss shows its sinking and waits
    // for the player to close it): the clock waits for the player there, so they are counted apart.
    budget_count screen_hours;
    // The hours after the first game day (the route waves spread meanwhile), on the clock and on the thread's own
    // CPU time: on a machine busy with other work the clock also counts the time the thread waited for a core.
    budget_count later_hours;
    budget_count later_cpu;
    std::vector<double> day_ms; // the hours that ran the day step
    budget_count other_hours;   // the hours that did not
    std::vector<double> map_ms; // per hour, its map redraw (with --screen)
    std::vector<double> chart_ms; // per day hour, its chart redraws (with --screen)
    std::vector<double> paint_ms; // per hour, the event loop's pass after the tick (with --screen)
    day_steps steps;
    // Per game day: the day's time over its hours, the day step's share spread over them.
    budget_count days;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    const std::size_t at = std::min(v.size() - 1, std::size_t(double(v.size() - 1) * p + 0.5));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(at), v.end());
    return v[at];
}

int64_t failures = 0;

// The time spent in the screen's hooks during the current tick.
double map_hook_ms = 0;
double chart_hook_ms = 0;


// A step of the current tick begins: the day sequence's, or the map's redraw after it.
void mark_step(const char* step) { step_marks.push_back({step, tick_clock.nsecsElapsed()}); }

// Wraps a hook so that its time adds to `sum`.
template <typename... Args> void time_hook(std::function<void(Args...)>& hook, double& sum) {
    hook = [inner = hook, &sum](Args... args) {
        QElapsedTimer clock;
        clock.start();
        if (inner)
            inner(args...);
        sum += double(clock.nsecsElapsed()) / 1e6;
    };
}

// The clock's timer at the fastest speed: the next tick is due 8 ms after this one began, or at once when
// this one took longer; the event loop runs while it waits.
class tick_pace {
public:
    void wait() {
        if (!on)
            return;
        if (!since_.isValid())
            since_.start();
        const int64_t due_ns = due_ns_;
        while (since_.nsecsElapsed() < due_ns)
            do_events();
        due_ns_ = std::max<int64_t>(due_ns, since_.nsecsElapsed()) + int64_t(TICK_BUDGET_MS * 1e6);
    }
    bool on = false;

private:
    QElapsedTimer since_;
    int64_t due_ns_ = 0;
};
tick_pace pace;
bool pass_after_tick = false;
bool main_screen_left = false;

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One game day, tick by tick, each timed; false when the date does not move on.
bool run_one_day(hour_times& t, const QDate& first_day) {
    const QDate today = startedate.date();
    double day_total_ms = 0;
    for (int tick = 0; tick < TICKS_PER_DAY_LIMIT; ++tick) {
        pace.wait();
        map_hook_ms = chart_hook_ms = 0;
        step_marks.clear();
        main_screen_left = false;
        QElapsedTimer clock;
        const double cpu_before = thread_cpu_ms();
        clock.start();
        tick_clock = clock;
        Timer_sim_Timer();
        const int64_t tick_ns = clock.nsecsElapsed();
        if (pass_after_tick)
            do_events(1);
        const int64_t hour_ns = clock.nsecsElapsed();
        const double ms = double(hour_ns) / 1e6;
        const double cpu_ms = thread_cpu_ms() - cpu_before;
        if (g_clock.failures.any()) {
            ++failures;
            fprintf(stderr, "%s hour clock: %s: %s\n", qPrintable(today.toString(Qt::ISODate)),
                    qPrintable(g_clock.failures.first_step), qPrintable(g_clock.failures.first_reason));
        }
        const bool day_ran = startedate.date() != today;
        if (main_screen_left) {
            t.screen_hours.add(ms, today);
            step_marks.clear();
            if (day_ran)
                return true;
            continue;
        }
        day_total_ms += ms;
        t.hours.add(ms, today);
        if (today > first_day) {
            t.later_hours.add(ms, today);
            t.later_cpu.add(cpu_ms, today);
        }
        t.map_ms.push_back(map_hook_ms);
        if (pass_after_tick)
            t.paint_ms.push_back(double(hour_ns - tick_ns) / 1e6);
        if (!day_ran)
            t.other_hours.add(ms, today);
        if (day_ran) {
            t.day_ms.push_back(ms);
            t.steps.add(tick_ns, hour_ns, ms > TICK_BUDGET_MS, today.year() - first_day.year() + 1);
            t.chart_ms.push_back(chart_hook_ms);
            t.days.add(day_total_ms / double(tick + 1), today);
            return true;
        }
    }
    return false;
}

int32_t ships_in_service() {
    int32_t n = 0;
    for (int32_t s = 0; s < ship_cnt; ++s)
        n += g_ships.at(std::size_t(s)).valid == SHIP_IN_SERVICE ? 1 : 0;
    return n;
}

// The main screen as the game shows it, offscreen, drawing its map on every hour.
void open_main_screen() {
    g_form_width = 800 * 15;
    g_form_height = 600 * 15;
    init_map_textures();
    twkmain& main = main_form(); // made on first use: loaded, its hooks installed
    main.show();
    main.Form_Activate();
    g_live_options.slow_refresh = false;
    do_events();
    time_hook(g_hooks.main.draw_map, map_hook_ms);
    g_hooks.main.draw_map = [inner = g_hooks.main.draw_map](int16_t mode) {
        if (!step_marks.empty())
            mark_step("map redraw and date");
        inner(mode);
    };
    time_hook(g_hooks.main.redraw_strip, chart_hook_ms);
}

double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

double mean_of(const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// The drawing's share of the hours, with the screen.
void report_drawing(const hour_times& t) {
    out() << QStringLiteral("hours without the day step: 99th percentile %1 ms, worst %2 ms on %3; over %4 ms: %5 of %6\n")
                 .arg(percentile(t.other_hours.all_ms, 0.99), 0, 'f', 3)
                 .arg(t.other_hours.worst_ms, 0, 'f', 2)
                 .arg(t.other_hours.worst_day.toString(Qt::ISODate))
                 .arg(TICK_BUDGET_MS)
                 .arg(t.other_hours.over_budget)
                 .arg(t.other_hours.all_ms.size());
    out() << QStringLiteral("map redraw per hour: mean %1 ms, 99th percentile %2 ms, worst %3 ms\n")
                 .arg(mean_of(t.map_ms), 0, 'f', 3)
                 .arg(percentile(t.map_ms, 0.99), 0, 'f', 3)
                 .arg(largest(t.map_ms), 0, 'f', 2);
    out() << QStringLiteral("company-value chart per day hour: mean %1 ms, 99th percentile %2 ms, worst %3 ms\n")
                 .arg(mean_of(t.chart_ms), 0, 'f', 3)
                 .arg(percentile(t.chart_ms, 0.99), 0, 'f', 3)
                 .arg(largest(t.chart_ms), 0, 'f', 2);
    out() << QStringLiteral("paint after each hour: mean %1 ms, 99th percentile %2 ms, worst %3 ms\n")
                 .arg(mean_of(t.paint_ms), 0, 'f', 3)
                 .arg(percentile(t.paint_ms, 0.99), 0, 'f', 3)
                 .arg(largest(t.paint_ms), 0, 'f', 2);
}

// The autosave's part on the game thread (its "save_game" step), over the run and in its last year.
void report_autosave(const day_steps& d) {
    if (d.save_ms.empty())
        return;
    const int last_year = d.save_ms.back().first;
    std::vector<double> all, last;
    for (const auto& [year, ms] : d.save_ms) {
        all.push_back(ms);
        if (year == last_year)
            last.push_back(ms);
    }
    out() << QStringLiteral("autosave on the game thread: %1 saves, mean %2 ms, worst %3 ms; in year %4: %5 saves, mean %6 ms, worst %7 ms\n")
                 .arg(all.size())
                 .arg(mean_of(all), 0, 'f', 3)
                 .arg(largest(all), 0, 'f', 2)
                 .arg(last_year)
                 .arg(last.size())
                 .arg(mean_of(last), 0, 'f', 3)
                 .arg(largest(last), 0, 'f', 2);
}

// The day hours by the steps that took a share of them worth naming.
void report_day_steps(const day_steps& d) {
    constexpr double WORTH_NAMING_MS = 0.02;
    out() << QStringLiteral("day hours by step, mean ms over all %1 and over the %2 over %3 ms:\n")
                 .arg(d.day_hours)
                 .arg(d.slow_hours)
                 .arg(TICK_BUDGET_MS);
    for (const auto& [step, share] : d.shares) {
        const double all = share.all_ms / double(std::max<int64_t>(1, d.day_hours));
        const double slow = share.slow_ms / double(std::max<int64_t>(1, d.slow_hours));
        if (all >= WORTH_NAMING_MS || slow >= WORTH_NAMING_MS)
            out() << QStringLiteral("  %1 %2 %3\n").arg(QString::fromStdString(step), -22).arg(all, 7, 'f', 3).arg(slow, 7, 'f', 3);
    }
    report_autosave(d);
    out() << QStringLiteral("the slowest day hour by step:");
    for (const auto& [step, ms] : d.worst)
        if (ms >= WORTH_NAMING_MS)
            out() << QStringLiteral(" %1 %2 ms;").arg(QString::fromStdString(step)).arg(ms, 0, 'f', 2);
    out() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    keep_large_blocks_apart();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    options o;
    if (!parse(app.arguments(), o)) {
        fprintf(stderr, "usage: longrun [--companies N] [--years Y] [--seed S] [--screen] [--autosave] [--paced] [--save-years LIST] "
                        "[--route-memory MB] [--data FOLDER] [--keep-saves FOLDER]\n");
        return 2;
    }
    // The games folder and the temporary folder are fresh ones of this run, so that what is left in them is
    // this game's alone (other programs share the system's temporary folder).
    QTemporaryDir sandbox;
    const QString user = sandbox.filePath(QStringLiteral("user"));
    const QString temp = sandbox.filePath(QStringLiteral("tmp"));
    QDir().mkpath(user);
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    set_user_data_folder(user);

    if (o.route_memory_mb >= 0)
        set_route_memory_limit(std::size_t(o.route_memory_mb) << 20);
    QString error;
    if (!set_up_world(o.world, error)) {
        fprintf(stderr, "longrun: %s\n", qPrintable(error));
        return 2;
    }
    g_hooks.kit.show_message = [](const QString& owner, const QString& text) {
        if (text.startsWith(QLatin1String("Sorry an internal error")) || text.startsWith(QLatin1String("Sorry, trying to save"))) {
            ++failures;
            fprintf(stderr, "%s %s: %s\n", qPrintable(startedate.date().toString(Qt::ISODate)), qPrintable(owner),
                    qPrintable(text));
        }
    };
    set_day_sequence_witness(mark_step);
    pass_after_tick = o.screen;
    if (o.screen)
        open_main_screen();
    else
        warm_up_world();
    g_hooks.main.set_main_visible = [inner = g_hooks.main.set_main_visible](bool visible) {
        main_screen_left = main_screen_left || !visible;
        if (inner)
            inner(visible);
    };
    QStringList saves_asked;
    pace.on = o.paced;
    if (o.autosave) {
        g_live_options.autosave = true;
        g_live_options.autosave_period = 0;
        make_saved_games_folder();
        saves_asked << QDir(user).relativeFilePath(QDir(saved_games_folder()).filePath(autosave_file_name()));
    }

    out() << "longrun: " << o.world.companies << " computer companies, " << o.years << " years, seed "
          << o.world.seed << (o.screen ? ", main screen drawing offscreen" : ", headless")
          << (o.autosave ? ", autosave every day" : "") << (o.paced ? ", ticks paced as the fastest clock" : "")
          << "\n";
    hour_times times;
    const long memory_at_start = resident_kib();
    struct year_mark {
        int year;
        long kib;
        int32_t ships;
        int32_t ship_records;
        int32_t routes;
        std::size_t route_bytes;
    };
    std::vector<year_mark> marks;
    QElapsedTimer wall;
    wall.start();
    const int first_year = startedate.date().year();
    const QDate first_day = startedate.date();
    bool stuck = false;
    for (int year = 1; year <= o.years && !stuck; ++year) {
        while (startedate.date().year() < first_year + year)
            if (!run_one_day(times, first_day)) {
                stuck = true;
                break;
            }
        marks.push_back({year, resident_kib(), ships_in_service(), ship_cnt, remembered_route_count(), remembered_route_bytes()});
        if (o.save_years.contains(year)) {
            make_saved_games_folder();
            QString name = QStringLiteral("longrun-year%1.tQs").arg(year);
            QString file = QDir(saved_games_folder()).filePath(name);
            int16_t autosave = -1;
            if (!save_game(file, name, autosave))
                ++failures;
            else {
                saves_asked << QDir(user).relativeFilePath(file);
                // Kept before the autosave can write a later day over the same game.
                if (!o.keep_saves.isEmpty() && !(QDir().mkpath(o.keep_saves) &&
                                                  QFile::copy(file, QDir(o.keep_saves).filePath(name))))
                    ++failures;
            }
        }
    }
    wait_for_save_in_flight();
    const double seconds = double(wall.elapsed()) / 1000;

    out() << QStringLiteral("game hours: %1 in %2 s, mean %3 ms\n")
                 .arg(times.hours.all_ms.size())
                 .arg(seconds, 0, 'f', 1)
                 .arg(seconds * 1000 / double(std::max<std::size_t>(1, times.hours.all_ms.size())), 0, 'f', 3);
    double clock_ms = 0;
    for (const double ms : times.hours.all_ms)
        clock_ms += std::max(TICK_BUDGET_MS, ms);
    const double hours = double(times.hours.all_ms.size());
    if (o.paced)
        out() << QStringLiteral("game hours a second, paced as the fastest clock: %1\n").arg(hours / std::max(1e-9, seconds), 0, 'f', 1);
    else
        out() << QStringLiteral("game hours a second at the fastest tick: %1 (the work alone: %2)\n")
                     .arg(hours * 1000 / std::max(1.0, clock_ms), 0, 'f', 1)
                     .arg(hours / std::max(1e-9, seconds), 0, 'f', 1);
    out() << QStringLiteral("against the fastest tick of %1 ms: worst hour %2 ms on %3; 99th percentile %4 ms "
                            "(day hours %5 ms, worst %6 ms); hours over %1 ms: %7\n")
                 .arg(TICK_BUDGET_MS)
                 .arg(times.hours.worst_ms, 0, 'f', 2)
                 .arg(times.hours.worst_day.toString(Qt::ISODate))
                 .arg(percentile(times.hours.all_ms, 0.99), 0, 'f', 3)
                 .arg(percentile(times.day_ms, 0.99), 0, 'f', 2)
                 .arg(largest(times.day_ms), 0, 'f', 2)
                 .arg(times.hours.over_budget);
    out() << QStringLiteral("after the first game day: worst hour %1 ms on %2; hours over %3 ms: %4; on the thread's "
                            "CPU time: worst hour %5 ms on %6, hours over %3 ms: %7\n")
                 .arg(times.later_hours.worst_ms, 0, 'f', 2)
                 .arg(times.later_hours.worst_day.toString(Qt::ISODate))
                 .arg(TICK_BUDGET_MS)
                 .arg(times.later_hours.over_budget)
                 .arg(times.later_cpu.worst_ms, 0, 'f', 2)
                 .arg(times.later_cpu.worst_day.toString(Qt::ISODate))
                 .arg(times.later_cpu.over_budget);
    out() << QStringLiteral("hours that showed a screen of their own and waited for it (counted apart): %1, worst %2 ms on %3\n")
                 .arg(times.screen_hours.all_ms.size())
                 .arg(times.screen_hours.worst_ms, 0, 'f', 2)
                 .arg(times.screen_hours.worst_day.toString(Qt::ISODate));
    if (o.screen)
        report_drawing(times);
    report_day_steps(times.steps);
    out() << QStringLiteral("per day, its time over its hours: worst day %1 ms on %2; 99th percentile %3 ms; "
                            "days over %4 ms: %5 of %6\n")
                 .arg(times.days.worst_ms, 0, 'f', 2)
                 .arg(times.days.worst_day.toString(Qt::ISODate))
                 .arg(percentile(times.days.all_ms, 0.99), 0, 'f', 3)
                 .arg(TICK_BUDGET_MS)
                 .arg(times.days.over_budget)
                 .arg(times.days.all_ms.size());
    out() << QStringLiteral("memory: %1 KiB at the start\n").arg(memory_at_start);
    for (const year_mark& m : marks)
        if (m.year == 1 || m.year == 10 || m.year == o.years)
            out() << QStringLiteral("memory: %1 KiB after year %2, %3 ships in service, %4 ship records; %5 remembered "
                                    "routes, %6 KiB\n")
                         .arg(m.kib)
                         .arg(m.year)
                         .arg(m.ships)
                         .arg(m.ship_records)
                         .arg(m.routes)
                         .arg(m.route_bytes >> 10);

    // Nothing left behind but the saves asked for.
    QStringList left;
    for (const QString& f : files_under(user))
        if (!saves_asked.contains(f))
            left << QStringLiteral("games folder: ") + f;
    // The world's own settings file lives in a temporary folder of its own until the program ends.
    for (const QString& f : files_under(temp))
        if (!f.endsWith(QLatin1String("/simrun.ini")))
            left << QStringLiteral("temporary folder: ") + f;
    out() << QStringLiteral("files left: %1 (saves asked for: %2)\n").arg(left.size()).arg(saves_asked.size());
    for (const QString& l : left)
        out() << "  " << l << "\n";
    out().flush();
    if (stuck)
        fprintf(stderr, "longrun: the date did not move on\n");
    return failures > 0 || stuck || !left.isEmpty() ? 1 : 0;
}
