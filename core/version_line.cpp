// The routing library's version line that the start-up screen shows.
#include "core/version_line.h"

#include "platform/velrout2_api.h"

QString routing_library_version_line() {
    try {
        return QString::number(velrout2_api::fnVelVersion(), 16).toUpper();
    } catch (const library_error&) {
        return QStringLiteral("velrout2.dll too old, please use the online update -- errors expected.");
    }
}
