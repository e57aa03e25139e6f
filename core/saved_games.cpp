// Listing, naming, deleting and loading the saved games of the wizard's browser.
#include "core/saved_games.h"

#include "core/hooks.h"
#include "core/paths.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>

namespace {

// Finds, names, deletes and loads saved games. Listing and deleting work on bare file names within
// the folder given, while loading takes a full path and hands it to the load_game hook when one is
// set. Without that hook, loading reports a reason through progress and the message hook and
// returns false.
const QString AUTO_PREFIX = QStringLiteral("auto_");

// What the reader reports about a file it cannot take, in its own words.
void report_unreadable(const QString& path, const QString& reason,
                       const std::function<void(const QString& text)>& progress) {
    // Calling an empty std::function throws, so a caller that wants no progress may pass one.
    if (progress)
        progress(QStringLiteral("load failed "));
    call_hook(g_hooks.show_message, QStringLiteral("twkIntro1"),
              QStringLiteral("Sorry, trying to load from \r\n") + path + QStringLiteral("\r\n got error code:") + reason);
}

} // namespace

QString saved_games_folder() { return QDir(user_data_folder()).filePath(QStringLiteral("games")); }

bool make_saved_games_folder() { return QDir().mkpath(saved_games_folder()); }

QStringList list_saved_games(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters(SAVED_GAME_PATTERNS);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString propose_autosave_name(const QString& file_name, const QString& current) {
    // The name is cut at the first dot: "trip.old.sav" gives "auto_trip", and "auto_trip.sav"
    // gives "auto_trip" without a second prefix.
    const qsizetype dot = file_name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return current;
    const QString name = file_name.left(dot);
    return name.startsWith(AUTO_PREFIX, Qt::CaseSensitive) ? name : AUTO_PREFIX + name;
}

// A file that cannot be removed is not counted, and a name listed twice counts once, as its second
// removal fails.
int delete_saved_games(const QString& folder, const QStringList& file_names) {
    int deleted = 0;
    for (const QString& name : file_names) {
        // Only names of the folder itself: a listed name never leads elsewhere.
        if (is_plain_file_name(name) && QFile::remove(QDir(folder).filePath(name)))
            ++deleted;
    }
    return deleted;
}

bool load_saved_game(const QString& path, const std::function<void(const QString& text)>& progress) {
    if (g_hooks.load_game)
        return g_hooks.load_game(path, progress);
    if (progress)
        progress(QStringLiteral("Start loading ") + path);
    QFile file;
    // The opening only decides which reason the player reads; the result is false either way.
    if (!open_regular_file(file, path, PICTURE_FILE_LIMIT)) {
        report_unreadable(path, QStringLiteral("it is no readable file"), progress);
        return false;
    }
    report_unreadable(path, QStringLiteral("this version cannot read saved games"), progress);
    return false;
}
