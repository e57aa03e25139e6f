// Writing a save file safely, and what the player is told of how it went.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

enum class save_file_result {
    written,       ///< the new file replaced the old one
    open_failed,   ///< no file could be made in the target's folder (missing, no permission)
    write_failed,  ///< writing, closing or the final rename failed (a full disk)
    cipher_failed, ///< the cipher reported failure
    name_too_long, ///< the disk holds no file name that long: nothing was made
};

struct save_file_outcome {
    save_file_result result = save_file_result::written;
    QString error; ///< the cause of an open or write failure, in the player's words
};

// The cipher a save file's bytes go through in memory, before anything is written: false when it failed.
using save_cipher = std::function<bool(QByteArray& bytes)>;

// Enciphers the plain layer, writes it into a private temporary file beside `path`, checks every write,
// flushes it to the disk and only then renames it over `path` and syncs the folder, so that a crash leaves
// the old file or the new one. On any failure the temporary file goes and `path` keeps what it held; the
// error names the cause in the player's words (the disk is full, no permission, no such folder). The temporary
// file is locked while it is written, so that another copy's remove_stale_save_files leaves it. A test's
// `before_rename` runs once the temporary file is written and closed, before it takes the save's place.
save_file_outcome write_save_file(const QString& path, QByteArray plain, const save_cipher& cipher,
                                  const std::function<void()>& before_rename = {});

// Removes the temporary files that a save killed midway left in `folder` (hidden, never listed as games): a file
// of the exact name a save gives its temporary file, written in the moments after the save its name tells of began.
// A player's own file stays, however like the name (".mine.tQs.backup"), and so does the file of a save being
// written, by this copy or another sharing the folder, which is locked.
void remove_stale_save_files(const QString& folder);

// Tells the player how the save of `display_name` went and gives save_game's result: see save_game.
bool report_save_outcome(const save_file_outcome& outcome, const QString& display_name, int16_t autosave);
