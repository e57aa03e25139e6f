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
};

struct save_file_outcome {
    save_file_result result = save_file_result::written;
    QString error; ///< the system's text for an open or write failure
};

// The in-place cipher a save file goes through: 0 when done, UTIL_FAILED otherwise.
using save_cipher = std::function<int32_t(const QString& path)>;

// Writes the plain layer into a private temporary file beside `path`, checks every write and the close,
// enciphers it there and only then renames it over `path`. On any failure the temporary file goes and
// `path` keeps what it held.
save_file_outcome write_save_file(const QString& path, const QByteArray& plain, const save_cipher& cipher);

// Tells the player how the save of `display_name` went and gives save_game's result: see save_game.
bool report_save_outcome(const save_file_outcome& outcome, const QString& display_name, int16_t autosave);
