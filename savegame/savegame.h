// Save games: writing and reading the whole game state, and the reset for a new game.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Saves the game into `file` under `display_name`; the autosave passes -1 in `autosave`. True once saved.
bool save_game(QString& file, QString& display_name, int16_t& autosave);
// Loads the game in `file`; `progress` gets the label texts. True once loaded; on failure its own message
// and the game state reset. Until save games exist every load fails as for a file that cannot be read: the
// label "load failed " and the message naming the file and the reason.
bool load_game(const QString& file, const std::function<void(const QString& text)>& progress);
// Clears all game state for a new game or a failed load.
void reset_gamedata();

// Tests: bodies of their own for these calls until save games exist (unset: nothing happens, nothing is
// saved or loaded).
struct savegame_test_bodies {
    std::function<bool(QString& file, QString& display_name, int16_t& autosave)> save_game;
    std::function<bool(const QString& file, const std::function<void(const QString& text)>& progress)> load_game;
    std::function<void()> reset_gamedata;
};
savegame_test_bodies& savegame_tests();
