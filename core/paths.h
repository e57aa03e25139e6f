// Paths from the game's text: "\" separators, lookup ignoring letter case, plain file names.
#pragma once

#include <QString>

// The data folder: the program's folder less a final "bin/" (set once at start-up; tests set their own).
QString data_folder();
// The data folder of a program that lies in `program_folder`: a last folder "bin" gives its parent, a last
// folder "vbprog2021" the sibling "cdrom2021" (endings compared ignoring letter case), any other folder itself.
// Letter case is kept: folder names differ by case on this system. No trailing separator.
QString data_folder_of(const QString& program_folder);
void set_data_folder(const QString& folder);

// The user's writable folder of the game (QStandardPaths::AppDataLocation): save games and autosaves lie
// there, never in the read-only data folder. Tests set their own; an empty text goes back to the standard one.
QString user_data_folder();
void set_user_data_folder(const QString& folder);

// A path of the game's text ("harbors\good\good0.xml"), relative to the data folder or absolute, as a
// path on this system: "\" becomes "/", and where the exact name does not exist each part is looked
// up ignoring letter case. A part not found keeps its spelling, so the result names the missing file.
QString game_path(const QString& path);

// A name from data or from the player that becomes part of a path must be a plain file name:
// not empty, no "/" or "\", not "." or "..", no NUL.
bool is_plain_file_name(const QString& name);
// A name holds a control character or a line or paragraph separator: it would break the lines it is written
// into (messages, save games, network lines) and shows as nothing, or as a second line, on the screens.
bool has_control_character(const QString& name);
