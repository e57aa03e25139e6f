// Save games: writing the running game into a save file, loading one, and the reset for a new game.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Save and load

// Writes the running game into `file` (full path, extension included; no folder is made) and tells the
// player: "main_msg4" and the name when saved; "cry1_m1" and the name when it could not be enciphered;
// "Sorry, trying to save to <name> got error code:<reason> check permissions etc." when it could not be
// written. An autosave (autosave non-zero) shows only the last, and then unticks the wizard's autosave box.
// The file is replaced only by a complete save, so a failure leaves the previous one as it was. Changes no
// game state; true when the save was written.
bool save_game(QString& file, QString& display_name, int16_t& autosave);
// Loads the game in `file`; `progress` gets the label texts. True once loaded; on failure its own message
// and the game state reset. Until loading exists every load fails as for a file that cannot be read: the
// label "load failed " and the message naming the file and the reason.
bool load_game(const QString& file, const std::function<void(const QString& text)>& progress);
// Clears all game state for a new game or a failed load; empty until loading exists.
void reset_gamedata();

// Tests: bodies of their own for the calls not built yet (unset: load_game refuses, reset_gamedata does nothing).
struct savegame_test_bodies {
    std::function<bool(const QString& file, const std::function<void(const QString& text)>& progress)> load_game;
    std::function<void()> reset_gamedata;
};
savegame_test_bodies& savegame_tests();
