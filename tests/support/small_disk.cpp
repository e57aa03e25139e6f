// Small and read-only tmpfs disks in the runner's own mount namespace.
#include "tests/support/small_disk.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

bool private_mounts() { return qEnvironmentVariableIsSet("TWK_PRIVATE_MOUNTS"); }

small_disk::small_disk(const QString& folder, int64_t bytes, bool read_only) : folder_(folder) {
    if (!private_mounts() || !QDir().mkpath(folder))
        return;
    const QByteArray options = "size=" + QByteArray::number(qlonglong(bytes)) + ",mode=755";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", read_only ? MS_RDONLY : 0,
                       options.constData()) == 0;
}

bool small_disk::make_read_only() {
    return mounted_ &&
           ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

small_disk::~small_disk() {
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

unwritable_folder::unwritable_folder(const QString& folder) : folder_(folder), disk_(folder, 64 * 1024, true) {
    if (disk_.mounted()) {
        cause_ = QStringLiteral("the disk is read-only");
        return;
    }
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
