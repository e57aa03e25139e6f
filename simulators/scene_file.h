// The harbour scene files (".ply") of the 2D manoeuvre simulator, read into the scene model.
#pragma once

#include "core/scene_input.h"

#include <QString>

// Reads the scene file at path (the game's text: relative to the data folder or absolute, "\" or "/") into
// the scene model and runs its finishing pass. The previous scene's mover sprites are released first. A file
// that cannot be opened leaves an empty scene; damaged fields keep the reader's last value; entries beyond
// an array's capacity are read and dropped. Never shows a message.
void load_harbour_scene(const QString& path);

// Text of a whole scene file, without its file; the same as load_harbour_scene on a file holding it. `name`
// names it in the report.
void load_harbour_scene_text(const QString& text, const QString& name = QString());

// What the last load met.
const PlyReadReport& last_scene_read();
