// Listing, naming, deleting and loading the saved games of the wizard's browser.
#include "newgame/saved_games.h"

#include "core/globals.h"
#include "core/paths.h"
#include "platform/file_writes.h"
#include "platform/regular_file.h"
#include "savegame/savegame.h"

#include <QDir>
#include <QFile>

namespace {

// Finds, names, deletes and loads saved games. The folder-making functions work on the one path
// saved_games_folder builds, while listing and deleting use the folder the caller passes. The
// listing returns bare file names, the form deletion accepts.
const QString AUTO_PREFIX = QStringLiteral("auto_");

} // namespace

QString saved_games_folder() { return QDir(user_data_folder()).filePath(QStringLiteral("games")); }

bool make_saved_games_folder() { return make_saved_games_folder_error() == 0; }

int make_saved_games_folder_error() { return make_writable_folder(saved_games_folder()); }

QStringList list_saved_games(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters(SAVED_GAME_PATTERNS);
    // Without Hidden, entryList would leave out hidden files; adding CaseSensitive would make the
    // name patterns depend on letter case.
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString propose_autosave_name(const QString& file_name, const QString& current) {
    // The first dot counts, so "qzt1.old.xml" proposes "auto_qzt1".
    const qsizetype dot = file_name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return current;
    const QString name = file_name.left(dot);
    // The test keeps a second prefix from piling up when an autosave itself is clicked.
    return name.startsWith(AUTO_PREFIX, Qt::CaseSensitive) ? name : AUTO_PREFIX + name;
}

int delete_saved_games(const QString& folder, const QStringList& file_names) {
    int deleted = 0;
    for (const QString& name : file_names) {
        // Only names of the folder itself: a listed name never leads elsewhere.
        if (is_plain_file_name(name) && QFile::remove(QDir(folder).filePath(name)))
            ++deleted;
    }
    // A name listed twice counts once, as its second removal fails.
    return deleted;
}

bool load_saved_game(const QString& path, const std::function<void(const QString& text)>& progress) {
    return load_game(path, progress);
}
