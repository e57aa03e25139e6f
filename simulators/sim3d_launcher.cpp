/*
 * Runs an external 3D ship simulator as a separate process and brings its outcome back through two
 * globals. run_sim3d resets these globals, lets choose_program settle the program, its folder and
 * the argument layout, has sim3d_arguments build the texts for that layout, and hands both to
 * run_program. That function keeps the event loop going until the process ends and then reads the
 * result file from the program's folder. Wherever the chain stops early, the globals keep -1 and
 * 0. The scene must be settled before the arguments are built, because choose_program may change
 * it.
 */
#include "simulators/sim3d_launcher.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/event_loop.h"
#include "platform/regular_file.h"
#include "simulation/ship_event_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString MAIN_SCREEN = QStringLiteral("twkmain");
constexpr qint64 VERSION1_LENGTH = 274432;
constexpr qint64 VERSION2_LENGTH = 319488;
constexpr qint64 VERSION3_BELOW = 270000;
constexpr qint64 RESULT_FILE_LIMIT = 64 * 1024;

// A folder text of the game joined to a program name as the game joins them (no separator added), as a path here.
QString program_path(const QString& folder, const QString& program) {
    // Nothing is put between the two texts, so the folder must already end in a separator, as
    // SIM3D_BESIDE_GAME does.
    return QDir::cleanPath(game_path(folder + program));
}

// The file's length; nothing when it is not a regular file that can be asked.
std::optional<qint64> file_length(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
}

// The limits belong to the larger class: 180 is already medium and 230 already big.
QString by_length(double laenge) {
    if (laenge < 180)
        return QStringLiteral("small standard ship");
    if (laenge < 230)
        return QStringLiteral("medium standard ship");
    return QStringLiteral("big standard ship");
}

// A name as the command line carries it: no leading blanks, no double quotes.
QString name_argument(QString name) {
    // Quotes go first, so that blanks behind a leading quote count as leading blanks and are
    // dropped too.
    name.remove(QLatin1Char('"'));
    qsizetype i = 0;
    while (i < name.size() && name.at(i) == QLatin1Char(' '))
        ++i;
    return name.mid(i);
}

template <typename T> QString num(T value) { return number_text(value); }

struct program_choice {
    QString folder;
    QString program = SIM3D_PROGRAM;
    // In choose_program a length of 0 and an absent one both mean that there is no usable program
    // file.
    std::optional<qint64> length = 0;
    sim3d_layout layout = sim3d_layout::none;
    QString path() const { return program_path(folder, program); }
};

bool second_mode() { return useshipsim == 5 || useshipsim == 6; }

// Which program, where, and in which layout; nothing when no program is to be started.
std::optional<program_choice> choose_program(int16_t scenario, int16_t& scene) {
    program_choice c;
    if (second_mode() && !g_sim3d2_path.isEmpty()) {
        c.folder = g_sim3d2_path;
        c.program = SIM3D2_PROGRAM;
        c.layout = sim3d_layout::second;
        c.length = file_length(c.path()).value_or(0);
    }
    // Reached when the second simulator has no folder set or its file is missing or empty. An
    // entry or exit run then moves to scene 3, but a scene of 0 or below stays as it is; the
    // search goes on with the first simulator.
    if (second_mode() && c.length.value_or(0) == 0) {
        if (scenario < 2 && scene > 0)
            scene = 3;
        message_box(MAIN_SCREEN, get_text(QStringLiteral("sim3d2msg1")));
        c.program = SIM3D_PROGRAM;
    }
    // Only the second simulator can have set a length so far, and its layout is already fixed, so
    // its file length needs no further test.
    if (c.length.value_or(0) != 0)
        return c;
    c.program = SIM3D_PROGRAM;
    c.folder = g_app_path + SIM3D_BESIDE_GAME;
    c.length = file_length(c.path());
    // The configured folder is asked only when the one beside the game has no usable file. The
    // message below therefore names the last path tried.
    if (c.length.value_or(0) == 0 && !g_sim3d_path.isEmpty()) {
        c.folder = g_sim3d_path;
        c.length = file_length(c.path());
    }
    if (c.length.value_or(0) == 0) {
        message_box(MAIN_SCREEN, get_text(QStringLiteral("main_msg1")) + QLatin1Char(' ') + c.path());
        return std::nullopt;
    }
    const sim3d_layout version = first_layout_of(*c.length);
    if (version == sim3d_layout::none)
        message_box(MAIN_SCREEN, get_text(QStringLiteral("main_msg2")) + QLatin1Char(' ') + c.path());
    else
        c.layout = version;
    if (c.layout == sim3d_layout::none)
        return std::nullopt;
    return c;
}

// The three values of the result file, read as one list; a value that cannot be read counts as 0.
void read_result(const QByteArray& text) {
    // Commas and white space separate alike and empty parts are skipped, so "1,,5" yields 1 and 5.
    // Only the first two values are used: the result and the damage.
    const QStringList values =
        QString::fromLatin1(text).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    const auto value = [&](qsizetype i) {
        if (i >= values.size())
            return 0.0;
        bool ok = false;
        const double v = values.at(i).toDouble(&ok);
        if (!ok)
            return val_number(values.at(i));
        return std::isfinite(v) ? v : 0.0; // an outside file must not leave the ship's condition undefined
    };
    // The 0 is stored before the conversion, so that a number to_integer cannot take leaves 0 and
    // not the -1 that stands for no result. The damage has a guarded statement of its own.
    guarded_statement([&] { g_sim3d_result = 0; g_sim3d_result = to_integer(value(0)); });
    guarded_statement([&] { g_sim3d_damage = value(1); });
}

// Runs the program until it has ended, the event loop going on meanwhile.
void run_program(const QString& path, const QStringList& arguments) {
    const QFileInfo program(path);
    const QString result_path = program.absolutePath() + QLatin1Char('/') + SIM3D_RESULT_FILE;
    // A result left by an earlier run must not pass for this run's.
    const QFileInfo stale(result_path);
    const QDateTime stale_time = stale.exists() ? stale.lastModified() : QDateTime();
    // If the old file cannot be deleted, its time stamp, taken before this line, is what tells it
    // from a new one after the run.
    const bool removed = !stale.exists() || QFile::remove(result_path);

    QProcess process;
    // The program starts in its own folder, the same one in which the result file is looked for.
    process.setWorkingDirectory(program.absolutePath());
    // Nothing here talks to the program over its standard streams, so they are tied to the null
    // device instead of to pipes that would have to be served.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, arguments);
    // -1 waits without a time limit; false means that the start failed, and the result globals
    // stay at -1 and 0.
    if (!process.waitForStarted(-1))
        return;
    do_events(6);
    // waitForFinished(0) only polls, so the game's events are handled between two looks at the
    // process. There is no time limit: the loop lasts as long as the program does.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(0)) {
        do_events(2);
        wait_moment();
        do_events(1);
    }

    const QFileInfo written(result_path);
    // A file counts as this run's when the old one was gone beforehand or when its time stamp has
    // changed since.
    if (!written.exists() || (!removed && written.lastModified() == stale_time))
        return;
    if (const std::optional<QByteArray> text = read_regular_file(result_path, RESULT_FILE_LIMIT))
        read_result(*text);
}

} // namespace

// The order of the tests decides: "surface" comes before the category, and containers before the
// other cargo ships. A container ship of 200 m gets kind 1 and "medium standard ship", but kind 8
// if it is a surface type in the second layout.
sim3d_model sim3d_model_of(const ShipTypeRecord& type, bool second_layout) {
    const QString& category = type.kategorie_typ;
    const bool surface = type.flags.contains(QLatin1String("surface"));
    if (second_layout && surface)
        return {8, by_length(type.laenge)};
    if (category == QLatin1String("CARGO") && type.sub_typ == QLatin1String("CONTAINER"))
        return {1, by_length(type.laenge)};
    const bool tanker = category == QLatin1String("SPECIAL") && type.sub_typ == QLatin1String("TANKER");
    // Special ships other than tankers share this branch with the cargo ships.
    if (category == QLatin1String("CARGO") || (category == QLatin1String("SPECIAL") && !tanker))
        return {int16_t(type.flags.contains(QLatin1String("submarine")) ? 7 : 3), QStringLiteral("MV Atlantic Star")};
    if (tanker) {
        // The freight is tested before the length: a gas tanker of 320 m is kind 6, while another
        // tanker is kind 4 from 300 m and kind 5 below.
        const int16_t kind = type.sonderschiff_frachtart == QLatin1String("liquified gas") ? 6
                             : type.laenge >= 300                                      ? 4
                                                                                       : 5;
        return {kind, QStringLiteral("Iver Exact")};
    }
    if (category == QLatin1String("LINERS"))
        return {2, QStringLiteral("Ragnar Spirit")};
    return {0, by_length(type.laenge)};
}

// For example 250,000 selects first_v2, 274,432 first_v1 and 300,000 none.
sim3d_layout first_layout_of(qint64 length) {
    if (length == VERSION1_LENGTH)
        return sim3d_layout::first_v1;
    if ((length > 0 && length < VERSION3_BELOW) || length >= VERSION2_LENGTH)
        return sim3d_layout::first_v2;
    return sim3d_layout::none;
}

// The arguments carry no labels, so their order and number are the interface to the program: 8
// texts for first_v1, 10 for first_v2 and 15 for second. The layouts share only the first three.
QStringList sim3d_arguments(sim3d_layout layout, int32_t ship, int16_t scenario, int16_t scene, int32_t berth,
                            double length, int16_t handling, double fog) {
    const ShipTypeRecord& type = ship_type_at(ship_at(ship).s_info_idx);
    const sim3d_model model = sim3d_model_of(type, layout == sim3d_layout::second);
    const QStringList head = {num(scenario), num(scene), num(berth)};
    switch (layout) {
    case sim3d_layout::first_v1:
        return head + QStringList{num(length), num(type.brt), num(type.max_geschw), num(handling), num(fog)};
    case sim3d_layout::first_v2:
        return head + QStringList{model.name,          num(length),   num(type.brt), num(type.max_geschw),
                                  num(type.bugstrahl), num(handling), num(fog)};
    case sim3d_layout::second: {
        QString harbour = QStringLiteral("special");
        // Only for entry and exit is the scene used as a harbour index; other scenarios send
        // "special".
        if (scenario == 0 || scenario == 1) {
            harbour.clear(); // no such harbour: an empty name
            guarded_statement([&] { harbour = harbour_at(scene).name; });
        }
        return head + QStringList{num(length),         num(type.brt),         num(type.max_geschw),
                                  num(type.bugstrahl), num(type.heckstrahl),  num(handling),
                                  num(fog),            num(model.kind),       num(playlevel),
                                  name_argument(harbour), name_argument(type.schiffsname), model.name};
    }
    case sim3d_layout::none:
        break;
    }
    return {};
}

void run_sim3d(int32_t ship, int16_t scenario, int16_t& scene, int32_t berth, double length, int16_t handling,
               double& fog) {
    g_sim3d_result = -1;
    g_sim3d_damage = 0;
    fog = 0;
    const std::optional<program_choice> choice = choose_program(scenario, scene);
    if (!choice)
        return;
    QStringList arguments;
    // If building them fails, for instance on a bad ship index, the list stays empty and the run
    // is dropped below. The fog sent is the 0 set above.
    guarded_statement([&] { arguments = sim3d_arguments(choice->layout, ship, scenario, scene, berth, length, handling, fog); });
    if (arguments.isEmpty())
        return;
    const QString path = choice->path();
    QFile program;
    // The file is opened only to find out whether it can be, and is closed again before the
    // process starts.
    if (!open_regular_file(program, path, std::numeric_limits<qint64>::max())) {
        message_box(MAIN_SCREEN, get_text(QStringLiteral("main_msg1")) + QStringLiteral(" :") + path);
        return;
    }
    program.close();
    run_program(path, arguments);
}
