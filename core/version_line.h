// The routing library's version line that the start-up screen shows.
#pragma once

#include <QString>

// The version in hexadecimal ("112"), or the game's warning when the library or its export is missing.
QString routing_library_version_line();
