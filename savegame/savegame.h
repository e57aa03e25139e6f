// Save games: writing the running game into a save file.
#pragma once

#include <QString>

#include <cstdint>

// Save and load

// Writes the running game into `file` (full path, extension included; no folder is made) and tells the
// player: "main_msg4" and the name when saved; "cry1_m1" and the name when it could not be enciphered;
// "Sorry, trying to save to <name> got error code:<reason> check permissions etc." when it could not be
// written. An autosave (autosave non-zero) shows only the last, and then unticks the wizard's autosave box.
// The file is replaced only by a complete save, so a failure leaves the previous one as it was. Changes no
// game state; true when the save was written.
bool save_game(QString& file, QString& display_name, int16_t& autosave);
