// Where the online update may touch files: only inside the program folder, by paths it has checked.
#pragma once

#include <QString>

#include <optional>

// A path of the update (the game's "\" or "/") relative to a folder, made clean: "/" separators, no "." or
// empty parts. Refused (nothing): an absolute path, a drive letter or any ":", a ".." part, a NUL. The
// folder itself gives the empty text.
std::optional<QString> confined_relative_path(const QString& path);

// The same for a path that may also begin with `base` itself (as the update joins the program folder and a
// name): the part after `base`, checked as above. Nothing when it leaves `base` or `base` is empty.
std::optional<QString> confined_relative_path(const QString& base, const QString& path);

// The path on this system inside `base` (each part looked up ignoring letter case where the exact name is
// missing); empty when refused.
QString confined_path(const QString& base, const QString& path);

// The program folder the update works in: g_app_path.
QString update_base_folder();
// confined_path in the program folder; empty when refused.
QString update_path(const QString& path);

// Moves a file or folder, an existing destination file replaced; across file systems by copy and removal.
bool move_replacing(const QString& source, const QString& destination);
