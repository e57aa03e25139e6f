// Opening outside files only when they are regular files of a sane size.
#include "platform/regular_file.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Tests whether a path or an opened descriptor is a regular file within a byte limit, and reads
// such files whole. open_regular_file judges the descriptor it has just opened rather than the
// name, read_regular_file builds on it and counts the bytes again as they arrive, and why_refused
// looks at the path afresh to explain a failure.
bool is_regular_file(const QString& path, qint64 max_bytes) {
    const QFileInfo info(path);
    return info.isFile() && info.size() <= max_bytes;
}

bool open_regular_file(QFile& file, const QString& path, qint64 max_bytes) {
    if (path.isEmpty())
        return false;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= max_bytes;
    // O_NONBLOCK matters only for the open, so the flags are read back to clear that one bit and
    // keep the others.
    const int flags = regular ? ::fcntl(fd, F_GETFL) : -1;
    if (!regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

file_refusal why_refused(const QString& path, qint64 max_bytes) {
    struct stat st {};
    if (path.isEmpty())
        return file_refusal::missing;
    // stat follows links, so a link whose target is gone fails with ENOENT and counts as missing,
    // as does any error not singled out here.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == EACCES ? file_refusal::unreadable : errno == ELOOP ? file_refusal::link_loop : file_refusal::missing;
    if (!S_ISREG(st.st_mode))
        return file_refusal::not_regular;
    if (st.st_size > max_bytes)
        return file_refusal::too_large;
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return file_refusal::unreadable;
    return file_refusal::none;
}

std::optional<QByteArray> read_regular_file(const QString& path, qint64 max_bytes) {
    QFile file;
    if (!open_regular_file(file, path, max_bytes))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    char chunk[1 << 16];
    qint64 n = 0;
    while ((n = file.read(chunk, sizeof chunk)) > 0) {
        // A file that grows while it is read is refused once it passes the limit.
        if (bytes.size() + n > max_bytes)
            return std::nullopt;
        bytes.append(chunk, qsizetype(n));
    }
    // read gives 0 at the end and -1 on an error, so a partly read file is dropped, not returned
    // as if complete.
    if (n < 0)
        return std::nullopt;
    return bytes;
}
