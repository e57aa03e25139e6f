// Small and read-only tmpfs disks in the runner's own mount namespace.
#include "tests/support/small_disk.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

bool private_mounts() { return qEnvironmentVariableIsSet("TWK_PRIVATE_MOUNTS"); }

small_disk::small_disk(const QString& folder, int64_t bytes, bool read_only) : folder_(folder) {
    if (!private_mounts() || !QDir().mkpath(folder))
        return;
    // 65536 bytes give "size=65536,mode=755".
    const QByteArray options = "size=" + QByteArray::number(qlonglong(bytes)) + ",mode=755";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", read_only ? MS_RDONLY : 0,
                       options.constData()) == 0;
}

bool small_disk::make_read_only() {
    // A remount changes only the flags of the mount already there, so what was written stays
    // readable.
    return mounted_ &&
           ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

small_disk::~small_disk() {
    // MNT_DETACH takes the disk out of the folder tree at once, even while a file on it is still
    // open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

// disk_ is tried before the body runs, so the body only has to ask whether it was mounted.
unwritable_folder::unwritable_folder(const QString& folder) : folder_(folder), disk_(folder, 64 * 1024, true) {
    if (disk_.mounted()) {
        cause_ = QStringLiteral("the disk is read-only");
        return;
    }
    // Root writes whatever the mode says, so for root the cause stays empty. Without private
    // mounts small_disk returns before making the folder, so it is made here.
    if (::geteuid() == 0 || !QDir().mkpath(folder))
        return;
    without_permission_ = ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
    if (without_permission_)
        cause_ = QStringLiteral("there is no permission to write in this folder");
}

unwritable_folder::~unwritable_folder() {
    if (without_permission_)
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
}

namespace {

// Sets or clears the immutable mark of `file`; false when the system refuses (no right, a disk without marks).
bool mark_immutable(const QString& file, bool on) {
    // Reading is enough to change the marks, and an immutable file could not be opened for writing
    // when its mark is to be cleared.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the one bit changes; the file's other marks are written back as they were read.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

// cause_ is set only once the chosen way has worked, so the destructor also takes it as the record
// of what to undo.
unwritable_file::unwritable_file(const QString& file, way how) : file_(file), how_(how) {
    const QByteArray path = QFile::encodeName(file);
    switch (how) {
    case way::immutable:
        if (mark_immutable(file, true))
            cause_ = QStringLiteral("the file is locked against changes");
        break;
    case way::read_only_mode:
        if (::geteuid() != 0 && ::chmod(path.constData(), 0444) == 0)
            cause_ = QStringLiteral("there is no permission to write this file");
        break;
    case way::read_only_disk:
        // Bound onto itself, the file becomes a mount of its own that can turn read-only while its
        // folder stays writable.
        if (private_mounts() && ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            // A first bind ignores MS_RDONLY, so the flag needs this second call; if that is
            // refused, the bind is taken off again.
            if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
                cause_ = QStringLiteral("the disk is read-only");
            else
                ::umount2(path.constData(), MNT_DETACH);
        }
        break;
    }
}

unwritable_file::~unwritable_file() {
    if (cause_.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(file_);
    switch (how_) {
    case way::immutable:
        mark_immutable(file_, false);
        break;
    case way::read_only_mode:
        ::chmod(path.constData(), 0644);
        break;
    case way::read_only_disk:
        ::umount2(path.constData(), MNT_DETACH);
        break;
    }
}
