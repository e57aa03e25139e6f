// The routing library's version line that the start-up screen shows.
#include "newgame/version_line.h"

#include "platform/velrout2_api.h"

// Asks the routing library for its version and formats it for display; a library_error becomes an
// empty optional, which the version line replaces by ROUTING_LIBRARY_TOO_OLD.
std::optional<int32_t> routing_library_version() {
    try {
        return velrout2_api::fnVelVersion();
    } catch (const library_error&) {
        return std::nullopt;
    }
}

// The unsigned cast shows a negative version as its 32-bit pattern: -1 gives FFFFFFFF.
QString version_hex(int32_t version) { return QString::number(uint32_t(version), 16).toUpper(); }

QString routing_library_version_line() {
    const std::optional<int32_t> version = routing_library_version();
    return version ? version_hex(*version) : ROUTING_LIBRARY_TOO_OLD;
}
