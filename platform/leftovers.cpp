// The files a rewrite killed midway leaves beside the file it was to replace.
#include "platform/leftovers.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 modified_ns(const struct stat& entry) { return qint64(entry.st_mtim.tv_sec) * 1'000'000'000LL + entry.st_mtim.tv_nsec; }
// When the file itself last changed: made, written, renamed, its times set. No program can set it back, so a copy
// that keeps the time of the file it copies ("cp -p") is still known by it.
qint64 changed_ns(const struct stat& entry) { return qint64(entry.st_ctim.tv_sec) * 1'000'000'000LL + entry.st_ctim.tv_nsec; }

bool left_by_the_rewrite(const struct stat& entry, qint64 began) {
    const auto in_the_rewrite = [began](qint64 ns) { return ns >= began - CLOCK_SLACK_NS && ns <= began + REWRITE_MOMENTS_NS; };
    return S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && entry.st_nlink == 1 &&
           in_the_rewrite(modified_ns(entry)) && in_the_rewrite(changed_ns(entry));
}

// The entry is opened without following a link and removed only while it is still the entry judged (not one made
// since under the same name) and no rewrite holds it.
void remove_when_unheld(int folder, const QByteArray& name, const struct stat& judged) {
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == judged.st_dev && opened.st_ino == judged.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name.constData(), 0);
    ::close(fd);
}

} // namespace

void remove_leftovers_of_rewrites(const QString& folder, const rewrite_moment& moment_of) {
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    for (const QString& name : names) {
        const std::optional<qint64> began = moment_of(name);
        if (!began)
            continue;
        const QByteArray entry_name = QFile::encodeName(name);
        struct stat entry {};
        if (::fstatat(fd, entry_name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && left_by_the_rewrite(entry, *began))
            remove_when_unheld(fd, entry_name, entry);
    }
    ::close(fd);
}
