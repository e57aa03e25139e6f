// The settings' lock left by a copy of the game killed the moment it made it.
#include "core/settings_lock.h"

#include <QFile>
#include <QLockFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Qt locks its lock file (flock) in the instant after making it, before it writes its process into it: a lock
// younger than this may still be in that instant, and its maker alive.
constexpr std::chrono::milliseconds LOCK_MAKING_MOMENT(300);

bool names_a_process(const QString& lock_file) {
    qint64 pid = 0;
    QString host;
    QString app;
    return QLockFile(lock_file).getLockInfo(&pid, &host, &app);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// How long ago the lock was made or last written.
std::chrono::nanoseconds age_of(const struct stat& entry) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return now - (std::chrono::seconds(entry.st_mtim.tv_sec) + std::chrono::nanoseconds(entry.st_mtim.tv_nsec));
}

// Takes the lock's file the way Qt removes a stale lock: locked (flock) here, it is held by no running process.
// The descriptor to close, or -1 when the lock is gone, was changed, names a process or is held.
int hold_unheld_lock(const QByteArray& name, const QString& lock_file, struct stat& entry) {
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) || names_a_process(lock_file))
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && same_file(opened, entry) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        !names_a_process(lock_file))
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

void remove_lock_no_process_holds(const QString& lock_file) {
    const QByteArray name = QFile::encodeName(lock_file);
    struct stat entry {};
    int fd = hold_unheld_lock(name, lock_file, entry);
    if (fd < 0)
        return;
    // Held by nobody, but made a moment ago: its maker may not have locked it yet. It is looked at once more when
    // it is that old; a lock held meanwhile stays.
    if (const auto age = age_of(entry); age < LOCK_MAKING_MOMENT) {
        ::close(fd);
        std::this_thread::sleep_for(LOCK_MAKING_MOMENT - std::max(age, std::chrono::nanoseconds(0)));
        if ((fd = hold_unheld_lock(name, lock_file, entry)) < 0)
            return;
        if (age_of(entry) < LOCK_MAKING_MOMENT) {
            ::close(fd);
            return;
        }
    }
    struct stat still {};
    if (::lstat(name.constData(), &still) == 0 && same_file(still, entry))
        ::unlink(name.constData());
    ::close(fd);
}
