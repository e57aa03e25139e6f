// A disk of its own for a test: a tmpfs, read-only or small, mounted over a folder in the mount namespace the
// ctest entries "<runner>_small_disks" start their runner in (TWK_PRIVATE_MOUNTS set). Elsewhere no mount is
// made and the tests that need one skip.
#pragma once

#include <QString>

#include <cstdint>

// The runner was started in a mount namespace of its own, where it may mount.
bool private_mounts();

class small_disk {
public:
    // A tmpfs of `bytes` over `folder` (made when missing); read-only holds nothing and takes no write.
    small_disk(const QString& folder, int64_t bytes, bool read_only);
    ~small_disk();
    small_disk(const small_disk&) = delete;
    small_disk& operator=(const small_disk&) = delete;
    bool mounted() const { return mounted_; }
    // The disk, with what was written on it, takes no write from now on (a folder mounted read-only later).
    bool make_read_only();

private:
    QString folder_;
    bool mounted_ = false;
};

// A folder this process cannot write, made in the one honest way the run allows: a read-only disk where the runner
// may mount, else (for any user but root, who writes in any folder) a folder without the write permission. The
// permission comes back when it goes.
class unwritable_folder {
public:
    explicit unwritable_folder(const QString& folder);
    ~unwritable_folder();
    unwritable_folder(const unwritable_folder&) = delete;
    unwritable_folder& operator=(const unwritable_folder&) = delete;
    // The cause the player reads for it; empty when none could be made (root outside its mount namespace).
    QString cause() const { return cause_; }

private:
    QString folder_;
    small_disk disk_;
    bool without_permission_ = false;
    QString cause_;
};

// A file this process cannot write, in a folder it can, made in one of the ways a player meets: marked immutable,
// of a read-only mode (which stops any user but root), or bound read-only in the runner's mount namespace. The
// file is as it was when it goes.
class unwritable_file {
public:
    enum class way { immutable, read_only_mode, read_only_disk };
    unwritable_file(const QString& file, way how);
    ~unwritable_file();
    unwritable_file(const unwritable_file&) = delete;
    unwritable_file& operator=(const unwritable_file&) = delete;
    // The cause the player reads for it; empty when it cannot be made in this run (no right to mark files
    // immutable, root against a mode, no mount namespace of the runner's own).
    QString cause() const { return cause_; }

private:
    QString file_;
    way how_;
    QString cause_;
};
