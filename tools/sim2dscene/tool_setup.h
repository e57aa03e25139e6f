// What both scene tools share: the data folder, and a scene file named on the command line.
#pragma once

#include <QString>

// Sets the data folder: `folder` when given, else the game folder beside the program.
void use_data_folder(const QString& folder);
// The path of a scene file given on the command line (relative to the working folder), for the loader.
QString scene_argument(const QString& name);
