// The settings' lock left by a copy of the game killed the moment it made it.
#pragma once

#include <QString>

// Removes `lock_file`, a QLockFile's file, when it names no process (it is empty or cannot be read as a lock) and
// no process holds it: Qt would wait half a minute before it took such a lock for stale. One younger than a moment
// is looked at again once it is that old; a lock a running process holds, or one naming a process, stays for Qt.
void remove_lock_no_process_holds(const QString& lock_file);
