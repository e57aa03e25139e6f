// Loads the goods, harbour and ship-type catalogues of a data folder exactly as the game does, prints the
// counts, each file's signature state and every problem the loaders met, then checks the three sea masks of
// the route search. Exit status 1 when a file is missing or unsigned, a loader met a problem or a mask cannot
// serve, 2 on wrong arguments.
//
//   catcheck DATA_FOLDER [--addons]
//
// Check the data set from the source folder, after a build:
//   build/test/tools/catcheck/catcheck data
#include "core/catalogues.h"
#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/paths.h"
#include "core/hooks.h"
#include "core/ship_type_catalogue.h"
#include "simulation/routes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const char* signature_state(const catalogue_file_report& r) {
    if (!r.opened)
        return "MISSING";
    return r.signature_ok == 1 ? "signed" : "NOT SIGNED";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool addons = args.contains(QLatin1String("--addons"));
    QStringList folders = args;
    folders.removeAll(QLatin1String("--addons"));
    if (folders.size() != 1 || folders[0].startsWith(QLatin1String("--")) || !QFileInfo(folders[0]).isDir()) {
        std::fprintf(stderr, "usage: catcheck DATA_FOLDER [--addons]\n");
        return 2;
    }

    init_game_globals();
    const QString folder = QDir(folders[0]).absolutePath();
    set_data_folder(folder);
    g_app_path = folder + QLatin1Char('/');
    // The start-up screen's edition test: the Halvard edition brings its own ship files.
    g_edition_halvard = QFileInfo(game_path(QStringLiteral("halvard_adds\\flash\\twkintro.swf"))).isFile() ? -1 : 0;
    g_load_addons = addons ? 1 : 0;

    clear_catalogue_reports();
    load_goods(g_load_addons);
    load_harbours(g_load_addons);
    load_ship_types(g_load_addons);

    std::printf("goods: %d\nship types: %d\nharbours: %d\n", int(glob_fracht_cnt), int(ship_info_cnt),
                int(glob_hafen_cnt));
    bool failed = false;
    for (const catalogue_file_report& r : catalogue_reports()) {
        std::printf("%s: %s, %d records\n", qPrintable(r.path), signature_state(r), int(r.records));
        for (const QString& problem : r.problems)
            std::printf("  %s\n", qPrintable(problem));
        failed = failed || !r.opened || r.signature_ok != 1 || !r.problems.isEmpty();
    }
    // The route search takes the add-on masks when add-ons are on.
    g_load_addons = int16_t(addons ? 1 : 0);
    for (const QString& problem : check_sea_masks()) {
        std::printf("%s\n", qPrintable(problem));
        failed = true;
    }
    std::printf("%s\n", failed ? "problems found" : "all files signed, no problems");
    return failed ? 1 : 0;
}
