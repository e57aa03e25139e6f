// The routing library's version line that the start-up screen shows.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What the start-up says when the routing library or its version export is missing.
inline const QString ROUTING_LIBRARY_TOO_OLD =
    QStringLiteral("velrout2.dll too old, please use the online update -- errors expected.");

// The routing library's version number (274), or nothing when the library or its export is missing.
std::optional<int32_t> routing_library_version();
// A version number as the start-up shows it: upper-case hexadecimal without leading zeros (274 gives "112").
QString version_hex(int32_t version);
// The version in hexadecimal ("112"), or the game's warning when the library or its export is missing.
QString routing_library_version_line();
