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

// Files the update writes. Every folder below the program folder is opened as a real folder, one part after
// the other, never through a link: a link met on the way (or a link in the file's own place) refuses that
// file, so nothing is written out of the folder through a link, whatever the path's text says.
enum class confined_write {
    done,
    refused_path, ///< the path leaves the program folder by its text
    refused_link, ///< a link stands on the way or in the file's place
    missing,      ///< the source of a move is not there, or a folder on the way is missing
    failed,       ///< the system refused the write
};
// The system's error number behind this thread's last `failed` (0 when none was met): why a write or move was
// refused, for the player's message.
int confined_failure();
// Creates the folder `folder` below the program folder; with `parents`, every missing folder on the way too.
confined_write make_confined_folder(const QString& folder, bool parents);
// Creates a new file of a fresh name in the folder of `path` below the program folder (the folder must
// exist), for the caller to fill and then move onto `path`: no file that exists is ever opened, so a link or
// a hard link planted under any name the update uses is never written through. The descriptor and the new
// file's path in `created`, or -1 with `why` set.
int create_confined_beside(const QString& path, QString& created, confined_write& why);
// Moves a file below the program folder to another place there, an existing destination file replaced (its
// name only: another name of the same file keeps its contents).
confined_write move_confined(const QString& source, const QString& destination);
// Removes a file below the program folder; a missing file counts as removed.
confined_write remove_confined(const QString& path);
// Lets the owner run a file below the program folder.
confined_write make_confined_runnable(const QString& path);
// The update's downloads. Each run writes into a folder of its own inside the download folder, made new and
// held (an exclusive lock on it) while the run lasts, so that no two runs ever share a download's name.
// Makes `folder` (a new subfolder of an existing folder below the program folder) and holds it: the
// descriptor to close when the run ends, or -1 with `why` set.
int hold_new_folder(const QString& folder, confined_write& why);
// Removes an empty folder below the program folder; one that still holds anything stays (failed).
confined_write remove_empty_confined_folder(const QString& folder);
// Removes the files of this run's own folder `folder` (held by the run) and then the folder: a run that ends
// refused or aborted leaves nothing of what it downloaded.
void remove_run_folder(const QString& folder);
// Removes what earlier runs left in the download folder `folder`: its files and links (temporaries of a
// killed download, partial and finished downloads) and every run folder no running update holds, with all
// it holds. A missing folder is fine; nothing outside the folder is followed or touched.
void clear_download_folder(const QString& folder);
// The first part of `path` below the program folder that is a link (a folder or the file itself), as a path of
// this system; empty when there is none.
QString first_link_on(const QString& path);
// Whether `path` could be written now: no part of it leaves the folder (refused_path) or is a link
// (refused_link); every name fits the system, nothing but folders stands on the way and the folder it goes
// into can be written (failed otherwise). Missing folders are fine: they are made.
confined_write check_confined(const QString& path);
