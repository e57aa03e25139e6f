// The persistent settings: named texts in one flat group of the user's settings file.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// The numbers of the store's errors: SETTINGS_ERROR_BASE + 1002 for an empty key, and
// SETTINGS_ERROR_BASE + 2000 + a system code for a store that cannot be opened, written or read.
constexpr int32_t SETTINGS_ERROR_BASE = -2147221504;
constexpr int32_t SETTINGS_KEY_EMPTY = SETTINGS_ERROR_BASE + 1002;
constexpr int32_t SETTINGS_SYSTEM_ERROR = SETTINGS_ERROR_BASE + 2000;
// The system codes added to SETTINGS_SYSTEM_ERROR.
constexpr int32_t SETTINGS_CODE_ACCESS_DENIED = 5;
constexpr int32_t SETTINGS_CODE_INVALID_DATA = 13;

// A failure of the store, with its number, source and description; the game's callers do not catch it.
class settings_error : public std::runtime_error {
public:
    settings_error(int32_t number, const QString& source, const QString& description);
    int32_t number;
    QString source;
    QString description;
};

// app and section are taken for the callers' sake and ignored: every value shares the one group. A settings
// file is read as far as it can be: a byte-order mark is nothing, a line that is no setting (a key of no name among
// them, and a key with a NUL in its name) is passed over (the player is told once which, by number; a group never
// closed as the group it was read as), and every setting that reads keeps its value. Whatever no running copy of
// the game holds where the settings' lock goes (a lock left by a killed copy, empty or written, another user's; a
// folder, a FIFO, a link) keeps no write waiting: it goes, or, where it cannot, the player is told its name and
// why once a run, and the choice lasts the run. A lock a running copy holds is waited for. A file of which nothing
// reads (or no regular file, or a file of UTF-16 or UTF-32 text, whatever its alphabet) is kept aside as
// "<file>.damaged-<date>-<time>" and the store starts afresh; a warning box tells the player once. Only when it
// cannot be moved are the store's errors raised. A store that cannot keep the choice (its folder or file cannot be
// written or read, its disk is full) is named once a run with the cause.
void save_setting(const QString& app, const QString& section, const QString& key, const QString& value);
// The stored text, or default_value when the value was never written. A store that only cannot be written (its
// folder or its file read-only, its disk full) still reads, and a choice saved in this run reads back until the
// game ends; so does one in a file that cannot be read, whose other values read as their defaults. A
// value written by hand with a comma is the text as written. A value the game never writes (binary data, a Qt
// variant, a text with NUL characters) is removed from the file when the store is opened, alone (keys below its name stay), and the player told
// once: it reads as never written. A value Qt cannot read that the game never asks for (a damaged variant below a
// name) stays in the file as it was written.
QString get_setting(const QString& app, const QString& section, const QString& key, const QString& default_value);
// Removes the stored text of `key`, one its reader cannot use, so that its default serves; the player is told once.
void reset_setting(const QString& key);

// True when the game's switch `key` holds "1"; a switch never written, or a store that cannot be read, is off.
bool setting_switched_on(const QString& key);

// Tests keep their settings in a file of their own; an empty path goes back to the user's store.
void set_settings_file(const QString& path);
QString settings_file();

// How often this run saved or reset a value or changed the file: a reader that keeps a value it needs often reads
// the store again once the count moved.
uint64_t settings_changes();
