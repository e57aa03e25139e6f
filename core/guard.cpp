// Recording the failed steps of a procedure run.
#include "core/guard.h"

void failure_record::record(const char* step, const char* reason) {
    if (count == 0) {
        first_step = QString::fromUtf8(step);
        first_reason = QString::fromUtf8(reason);
    }
    ++count;
}
