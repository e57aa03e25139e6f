// The saved games of the wizard's browser: the listing, the autosave name a file proposes, deleting and loading.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The browser lists files matching these patterns, compared ignoring letter case as the game's system did.
const QStringList SAVED_GAME_PATTERNS = {QStringLiteral("qzt*.xml"), QStringLiteral("*.tQs")};

// Queries

// The folder "games" of the user's writable folder: save games and autosaves.
QString saved_games_folder();
// The saved games of a folder by file name, in the order the browser shows them; empty for a folder that
// cannot be read.
QStringList list_saved_games(const QString& folder);
// The autosave name clicking `file_name` proposes: the name before its first ".", with "auto_" in front
// unless it begins so already; `current` when the name has no ".".
QString propose_autosave_name(const QString& file_name, const QString& current);

// Operations

// Makes the "games" folder when it is missing; false when it cannot be made or written.
bool make_saved_games_folder();
// The same, with the system's error number when the folder cannot be made or written (no permission, a
// read-only disk); 0 when it can.
int make_saved_games_folder_error();
// Deletes the named files of `folder` in the order given; a file that cannot be deleted stays and the next
// one is tried. The number deleted.
int delete_saved_games(const QString& folder, const QStringList& file_names);
// Loads the saved game at `path` with the save-game reader (load_game) and answers whether the game was
// loaded; `progress` receives the progress texts, the reader shows its own messages.
bool load_saved_game(const QString& path, const std::function<void(const QString& text)>& progress);
