// simrun: runs a world of computer companies day by day without a window, for checking the engine.
//
//   simrun --companies N --days D --seed S [--start-year YEAR] [--level 0|1|2] [--data FOLDER]
//          [--save-every DAYS] [--csv FILE]
//
// N computer companies (1..8) start on 1 January of YEAR (one of the wizard's start years, 2000 unless given)
// on the difficulty level (0 Beginner, 1 Advanced, 2 Expert; 1 unless given) with that level's start money and
// no ship; the game's own
// computer players buy their ships, choose freight and routes; the hour clock's ticks are driven directly
// (no timer) for D game days, with storms, incidents and passages at sea. One line per game month and a summary (with the count of storms, incidents, passages and losses) go to
// standard output; the same seed gives the same output. Problems go to standard error, and the exit code is
// 1 when the day step or the clock recorded a failure or a value became NaN or infinite, 2 for bad arguments
// or an unusable data set. With --save-every the game is saved and loaded again every DAYS days; the file
// holds everything the world needs, so the run prints the same lines as one without saving.
// The summary also shows the money by ship type and by class of ship, the payback of a ship's price by class and
// by type, what each class's ships carry at sea, the standing of each company and the share of port decisions
// that found no sea route; --csv writes the money figures month by month into FILE.
#include "ledger.h"
#include "sea_tally.h"
#include "world_report.h"
#include "world_setup.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/random.h"
#include "game/hour_tick.h"
#include "newgame/new_game.h"
#include "savegame/savegame.h"
#include "simulation/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int32_t MAX_DAYS = 365 * 200;
// A day passes after 24 ticks; more than this means the clock no longer counts hours.
constexpr int TICKS_PER_DAY_LIMIT = 48;

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

bool read_number(const QString& text, int64_t low, int64_t high, int64_t& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

int32_t save_every = 0;         // days between a save and load of the game, 0 never
QString csv_file;               // the monthly figures' file, empty none

bool parse_options(const QStringList& args, world_options& options) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& name = args[i];
        if (i + 1 >= args.size()) {
            err() << "simrun: " << name << " needs a value\n";
            return false;
        }
        const QString& value = args[++i];
        int64_t n = 0;
        if (name == QLatin1String("--companies") && read_number(value, 1, 8, n))
            options.companies = int32_t(n);
        else if (name == QLatin1String("--days") && read_number(value, 0, MAX_DAYS, n))
            options.days = int32_t(n);
        else if (name == QLatin1String("--seed") && read_number(value, 0, UINT32_MAX, n))
            options.seed = uint32_t(n);
        else if (name == QLatin1String("--start-year") && read_number(value, FIRST_START_YEAR, LAST_START_YEAR, n))
            options.start_year = int32_t(n);
        else if (name == QLatin1String("--level") && read_number(value, 0, 2, n))
            options.level = int16_t(n);
        else if (name == QLatin1String("--save-every") && read_number(value, 1, MAX_DAYS, n))
            save_every = int32_t(n);
        else if (name == QLatin1String("--data"))
            options.data_folder = value;
        else if (name == QLatin1String("--csv") && !value.isEmpty())
            csv_file = value;
        else {
            err() << "simrun: bad argument " << name << " " << value << "\n";
            return false;
        }
    }
    return true;
}

int64_t failures = 0;
sea_tally at_sea;

// The day step reports what it skipped with the internal-error message on the main screen; the computer
// players' own errors go to the log as "Systemfehler: ".
void install_hooks() {
    g_hooks.kit.add_message = [](const QString& text, int32_t) {
        if (text.startsWith(QLatin1String("Systemfehler: "))) {
            ++failures;
            err() << startedate.date().toString(Qt::ISODate) << " " << text << "\n";
        }
    };
    g_hooks.kit.show_message = [](const QString& owner, const QString& text) {
        if (owner == QLatin1String("twkmain") && text.startsWith(QLatin1String("Sorry an internal error"))) {
            ++failures;
            err() << startedate.date().toString(Qt::ISODate) << " " << text << "\n";
        }
    };
}

// Ticks until the date moves on; false when it does not within the limit.
bool run_one_day() {
    const QDate today = startedate.date();
    for (int tick = 0; tick < TICKS_PER_DAY_LIMIT; ++tick) {
        Timer_sim_Timer();
        if (g_clock.failures.any()) {
            ++failures;
            err() << today.toString(Qt::ISODate) << " hour clock: " << g_clock.failures.first_step << ": "
                  << g_clock.failures.first_reason << "\n";
        }
        if (startedate.date() != today)
            return true;
    }
    return false;
}

// The game through a save file and back; false, with the reason, when either way fails.
bool save_and_reload(const QString& folder, QString& broken) {
    QString file = QDir(folder).filePath(QStringLiteral("simrun.tQs"));
    QString name = QStringLiteral("simrun.tQs");
    int16_t autosave = -1; // no message
    QElapsedTimer took;
    took.start();
    if (!save_game(file, name, autosave)) {
        broken = QStringLiteral("the game could not be saved");
        return false;
    }
    const qint64 save_ms = took.restart();
    const bool loaded = load_game(file, {});
    err() << "simrun: " << startedate.date().toString(Qt::ISODate) << " saved in " << save_ms << " ms, loaded in "
          << took.elapsed() << " ms (" << QFileInfo(file).size() << " bytes)\n";
    if (!loaded)
        broken = QStringLiteral("the saved game could not be loaded");
    return loaded;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    world_options options;
    if (!parse_options(app.arguments(), options)) {
        err() << "usage: simrun --companies N --days D --seed S [--start-year YEAR] [--level 0|1|2]\n"
                 "       [--data FOLDER] [--save-every DAYS] [--csv FILE]\n";
        return 2;
    }
    QString error;
    if (!set_up_world(options, error)) {
        err() << "simrun: " << error << "\n";
        return 2;
    }
    install_hooks();
    QFile csv(csv_file);
    QTextStream csv_out(&csv);
    if (!csv_file.isEmpty()) {
        if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            err() << "simrun: cannot write " << csv_file << "\n";
            return 2;
        }
        csv_out << ledger::csv_header();
    }
    ledger money;
    const QTemporaryDir saves;
    QElapsedTimer clock;
    clock.start();
    out() << month_line() << "\n";
    int32_t day = 0;
    QString broken;
    while (day < options.days && broken.isEmpty()) {
        const int month = startedate.date().month();
        const std::vector<sea_marks> marks = take_sea_marks();
        if (!run_one_day()) {
            broken = QStringLiteral("the date did not move on");
            break;
        }
        ++day;
        count_sea_events(marks, at_sea);
        money.note_day(day);
        const bool new_month = startedate.date().month() != month;
        if (new_month)
            out() << month_line() << "\n";
        if (csv.isOpen() && (new_month || day == options.days))
            csv_out << money.csv_month(startedate.date().toString(Qt::ISODate));
        const QString bad = first_non_finite_value();
        if (!bad.isEmpty())
            broken = bad + QStringLiteral(" is not a finite number");
        if (save_every > 0 && day % save_every == 0 && broken.isEmpty())
            save_and_reload(saves.path(), broken);
    }
    out() << final_summary(day, failures)
          << QStringLiteral("  at sea: storms met %1, incidents %2, canal and strait passages %3, ships lost %4\n")
                 .arg(at_sea.storms)
                 .arg(at_sea.incidents)
                 .arg(at_sea.passages)
                 .arg(at_sea.losses)
          << money.class_table() << money.kind_table() << money.company_table();
    out().flush();
    csv_out.flush();
    err() << "simrun: " << day << " days in " << double(clock.elapsed()) / 1000 << " s\n";
    if (!broken.isEmpty())
        err() << "simrun: stopped: " << broken << "\n";
    return failures > 0 || !broken.isEmpty() ? 1 : 0;
}
