// Played games kept as fixtures: a save's plain layer, compressed, made back into the save file the game wrote.
#pragma once

#include <QString>

// Writes `file`, the save game whose plain layer the fixture holds (compressed as qCompress does: its length in
// four bytes, then zlib), enciphered with the installation's pass phrase as the game enciphers it. False when
// the fixture cannot be read or the file not written.
bool write_played_game(const QString& fixture, const QString& file);
