// Pictures by name: the search through the override folders, the one loader buffer, and the harbour maps.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class picbuf;

// Paths here are the game's text: "\" separates folders ("/" counts as "\", so the data folder may end in
// either); files are opened through game_path, which finds a name in other letter case.

// Queries

// The override candidates of a picture path, in the order tried: the edition folder (the first installed
// edition), the user add-ons (when Check_addons is ticked, asked at every call), the language's picture
// folder. Each is the path with its first "\images\" (exact letter case) replaced; none without that marker.
QStringList picture_candidates(const QString& path);
// The path with the extension of its file name (the name from its first ".") replaced, or appended when the
// name has no ".": the folders' names are never touched.
QString with_extension(const QString& path, const QString& extension);
// The file load_picture loads for `path`, as a path on this system: the first candidate, then the path
// itself, that opens as ".png" or else ".jpg"; failing all of them the path as ".bmp", untested.
QString find_picture_file(const QString& path);

// The map of a harbour: the user add-on map its picture name names, else harbors\maps\map<harbour + 1>.png,
// else harbors\maps\nomaps.png, which counts as missing.
struct harbour_map_choice {
    QString file;         ///< path on this system
    bool missing = false; ///< no map of its own: the harbour's name is written on the stand-in
};
harbour_map_choice harbour_map_file(int32_t harbour);

// Operations

// Picbuf_loader, through which every picture is loaded: made on first use, holding a picture only during one
// load.
picbuf& picture_loader();
// Loads `file` into Picbuf_loader, hands the buffer to `take` (with no picture after a failed load) and
// releases it. True when no step failed; every step runs even after one failed.
bool load_through_loader(const QString& file, const std::function<bool(const picbuf&)>& take);
// Loads the picture load_picture finds for `path` (as g_app_path & "\images\name") into `buffer` as 24 bits;
// false, and no picture in the buffer, when it cannot be loaded.
bool load_picture_24(picbuf& buffer, const QString& path);
// Loads the harbour's map into `buffer`; on the stand-in the harbour's name is written. Reports nothing.
void load_harbour_map(picbuf& buffer, int32_t harbour);
