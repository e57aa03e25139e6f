// Fuzz target: one damaged text read as the goods, harbour and ship-type catalogue of a data folder (each
// reader takes its own records out of it), then a world of two computer companies run on it for a few days as
// simrun runs one. Nothing may crash, overflow or hang, and no company or ship value may become NaN or
// infinite: the catalogues' ranges are to keep every accepted value harmless.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "game/hour_tick.h"
#include "platform/library_binding.h"
#include "simulation/clock.h"
#include "tools/simrun/world_report.h"
#include "tools/simrun/world_setup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t DAYS = 6;
constexpr int TICKS_PER_DAY = 24;

// A data folder with the game's masks and language files; the catalogues are written per input.
const QTemporaryDir& data_folder_of_run() {
    static QTemporaryDir dir;
    static const bool ready = [] {
        bound_library::set_folder(TWK_BIN_DIR);
        for (const char* folder : {"images", "language"})
            QFile::link(QStringLiteral(TWK_GAME_DIR "/") + QLatin1String(folder), dir.filePath(QLatin1String(folder)));
        for (const char* folder : {"harbors/good", "harbors/town", "ships/ship"})
            QDir(dir.path()).mkpath(QLatin1String(folder));
        return true;
    }();
    (void)ready;
    return dir;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void fail(const QString& what) {
    std::fprintf(stderr, "fuzz_world: %s\n", qPrintable(what));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QTemporaryDir& dir = data_folder_of_run();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* file : {"harbors/good/good0.xml", "harbors/town/town0.xml", "ships/ship/ship0.xml"})
        if (!write(dir.filePath(QLatin1String(file)), bytes))
            return 0;

    clear_hooks();
    world_options options;
    options.companies = 2;
    options.days = DAYS;
    options.seed = 7;
    options.data_folder = dir.path();
    QString unusable;
    if (!set_up_world(options, unusable))
        return 0; // too few goods, harbours or ship types to play: refused cleanly

    // The day sequence runs the computer players' purchases and port decisions itself.
    for (int32_t day = 0; day < DAYS; ++day) {
        for (int tick = 0; tick < TICKS_PER_DAY; ++tick)
            Timer_sim_Timer();
        const QString bad = first_non_finite_value();
        if (!bad.isEmpty())
            fail(bad + QStringLiteral(" is not a finite number"));
    }
    clear_hooks();
    return 0;
}
