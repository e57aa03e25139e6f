// Checked writes and renames, the words for their failures, and the calls a test may put in their place.
#include "platform/file_writes.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// Wraps the system's write, rename and folder calls so that the cause of a failure survives as an
// errno value, which the two word functions turn into text. write_fully hands it back by
// reference, make_writable_folder returns it, and rename_entry leaves it in errno beside its
// result. Writes and renames look in one shared table at each call and go to the system where its
// entry is empty; the table has no lock.
file_system_calls& calls_in_use() {
    static file_system_calls calls;
    return calls;
}

} // namespace

bool is_disk_full(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

QString file_error_words(int error) {
    if (is_disk_full(error))
        return QStringLiteral("the disk is full");
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("there is no permission to write in this folder");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist");
    case EISDIR:
        return QStringLiteral("there is a folder of that name");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long for the disk");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString folder_error_words(const QString& folder, int error) {
    if (error != ENOENT && error != ENOTDIR && error != ELOOP)
        return file_error_words(error);
    // The folder itself, then the folders above it: the highest that is no folder is the cause of the rest.
    QByteArray path = QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath()));
    QString cause;
    // For /a/b/c this looks at /a/b/c, /a/b and /a, then stops at the root; the lower bound of 1
    // keeps the leading slash. A later find replaces an earlier one, so the highest cause wins.
    for (; path.size() > 1; path.truncate(std::max<qsizetype>(path.lastIndexOf('/'), 1))) {
        struct stat target {};
        if (::stat(path.constData(), &target) != 0) {
            if (errno == ELOOP)
                cause = QStringLiteral("the folder is a loop of links");
            continue;
        }
        if (!S_ISDIR(target.st_mode)) {
            struct stat entry {};
            // stat followed the link to its target; only lstat shows that the entry itself is a
            // link.
            const bool link = ::lstat(path.constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
            cause = link ? QStringLiteral("the folder is a link to a file") : QStringLiteral("there is a file in place of the folder");
        }
    }
    return cause.isEmpty() ? file_error_words(error) : cause;
}

bool write_fully(int fd, const char* data, qsizetype size, int& error) {
    const auto& write = calls_in_use().write;
    while (size > 0) {
        const ssize_t n = write ? write(fd, data, size_t(size)) : ::write(fd, data, size_t(size));
        // A signal came before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno. It is reported as a full disk, and returning keeps
            // the loop from spinning without progress.
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

int make_writable_folder(const QString& folder) {
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath()));
    // Makes each level from the top: /a/b gives /a, then /a/b. The search starts at 1 to pass the
    // root's slash, and no further slash means the whole path is the last part.
    for (qsizetype end = path.indexOf('/', 1); ; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        struct stat st {};
        // EEXIST may also mean a plain file of that name, which the S_ISDIR test below sorts out.
        if (::mkdir(part.constData(), 0755) != 0 && errno != EEXIST)
            return errno;
        if (::stat(part.constData(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        if (end < 0)
            break;
    }
    // An existing folder may still refuse new files: creating an entry needs both write and search
    // permission, tested here for the effective user.
    return ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int rename_entry(int from_folder, const char* from, int to_folder, const char* to) {
    const auto& rename = calls_in_use().rename;
    return rename ? rename(from_folder, from, to_folder, to) : ::renameat(from_folder, from, to_folder, to);
}

void set_file_system_calls(file_system_calls calls) { calls_in_use() = std::move(calls); }
