// Save games: writing the running game into a save file, reading it back, the reset in between.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Save and load

// Writes the running game into `file` (full path, extension included; no folder is made) and tells the
// player: "main_msg4" and the name when saved; "cry1_m1" and the name when it could not be enciphered;
// "Sorry, trying to save to <name> got error code:<reason> check permissions etc." when it could not be
// written, or "... got error code:the name is too long for the disk. Please type a shorter name." for a name the
// disk holds none of. An autosave (autosave non-zero) shows only the last, and then unticks the wizard's autosave box.
// The file is replaced only by a complete save, so a failure leaves the previous one as it was. Changes no
// game state; true when the save was written. The file is written on a worker thread while this waits.
bool save_game(QString& file, QString& display_name, int16_t& autosave);
// The autosave of the day sequence: the game is copied now and its text made and written on a worker thread
// while the game goes on (one save at a time: this first waits for a save in flight, so the day sequence
// calls it only when none is being written). The player is told only of a failure, as save_game tells an
// autosave's, when the event loop next runs or the next save, autosave or load begins.
void save_game_in_background(const QString& file, const QString& display_name);

// Reads the save file `file` into the running game, after a save in flight was written; `progress` gets the
// texts of a progress line. The file is
// deciphered in a private copy and never changed. A file that is no save game or whose check value fails
// is refused before the game is touched ("Sorry, the game file is not ok.", "cry2_m1"); one whose contents
// cannot belong to a game (an index outside its table) leaves the running game as it was. True when loaded.
bool load_game(const QString& file, const std::function<void(const QString&)>& progress);

// The empty game a new game is set up in and a save file is read into: no companies or ships, free berths,
// zero entry counters, freight markets of 20 fresh days, a new stock market. Catalogues, options, clock,
// weather and network stay.
void reset_gamedata();

// The file name a typed save name gives: the name as typed (letter case kept) without surrounding blanks,
// ".xml" and any other extension replaced by ".tQs" ("MyGame" MyGame.tQs, "save.xml" save.tQs, "a.b.xml"
// a.b.tQs, "a.b.c" a.tQs, "Game.TQS" Game.tQs); a name holding ".tQs" anywhere but at its end keeps it whole
// ("notes.tqs.old" notes.tqs.old.tQs), so every file saved ends in ".tQs". Empty, so that nothing is saved, for a name of blanks only
// and for one holding a path separator or "..", which would leave the chosen folder, a control character, or
// nothing before its first dot (".hidden").
QString save_file_name(const QString& typed);
// Why a typed name gives no file name: blanks only, a folder's separator, a control character (a line break), dots
// alone ("." and ".." name folders), two dots together (".." leads out of the folder), or nothing before its first
// dot (".hidden" would be a hidden file no list shows, the same one for every such name); none when it gives one.
enum class save_name_refusal { none, empty, separator, control_character, dots_alone, two_dots, leading_dot };
save_name_refusal refusal_of_save_name(const QString& typed);

// The running game's own file (g_save_name in g_save_folder): noted when the game was saved to it or loaded from it.
void note_running_game_file(const QString& folder, const QString& name);
// Whether `name` in `folder` is that file: the same folder, however reached, and the name in its exact letter case.
bool is_running_game_file(const QString& folder, const QString& name);

// The reader and the reset themselves (load_game and reset_gamedata call them unless a test set its own).
bool read_game_file(const QString& file, const std::function<void(const QString&)>& progress);
void clear_game_state();

// Tests: bodies of their own for the load and the reset (unset: the reader and the reset above), and a hold on
// the worker that writes a save.
struct savegame_test_bodies {
    std::function<bool(const QString& file, const std::function<void(const QString& text)>& progress)> load_game;
    std::function<void()> reset_gamedata;
    // Runs on the worker of each save started from now on, before the text is made: a test holds the writer back.
    std::function<void()> hold_writer;
    // Runs on the worker of each save started from now on, once its temporary file is written, before the rename.
    std::function<void()> hold_before_rename;
};
savegame_test_bodies& savegame_tests();
