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

} // namespace

void remove_lock_no_process_holds(const QString& lock_file) {
    const QByteArray name = QFile::encodeName(lock_file);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) || names_a_process(lock_file))
        return;
    if (const auto age = age_of(entry); age < LOCK_MAKING_MOMENT)
        std::this_thread::sleep_for(LOCK_MAKING_MOMENT - std::max(age, std::chrono::nanoseconds(0)));
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat still {};
    // Held, Qt's way, by the process that took it: that process runs, and its lock stays. Taken here, it is held
    // until it is gone, as Qt removes a stale lock.
    if (::fstat(fd, &opened) == 0 && same_file(opened, entry) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        !names_a_process(lock_file) && ::lstat(name.constData(), &still) == 0 && same_file(still, entry))
        ::unlink(name.constData());
    ::close(fd);
}
