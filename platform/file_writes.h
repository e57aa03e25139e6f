// Writing files through the system: every byte checked, the cause of a failure in the player's words, and
// the write and rename calls replaceable, so that a test can fill the disk or make it read-only.
#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

// The system's error number as the player reads it: "the disk is full", "there is no permission to write in
// this folder", "the disk is read-only", "the folder does not exist", "the name is too long for the disk", else
// the system's own text.
QString file_error_words(int error);
// The same for `folder`, of which the system said `error`: a folder that is a link to a file, a loop of links
// or a file (itself or one above it) is named so, not as a missing folder.
QString folder_error_words(const QString& folder, int error);
// Whether the system's error number means there is no room left (a full disk, a quota, a size limit).
bool is_disk_full(int error);

// Writes all `size` bytes to `fd`, going on after a short write or an interruption; false with the system's
// error number in `error` when the system refused a byte (a write of nothing counts as a full disk).
bool write_fully(int fd, const char* data, qsizetype size, int& error);
// Makes `folder` and every missing folder on the way, then asks whether this user may write in it: 0 when it
// may, else the system's error number (no permission, a read-only disk, a file in the way).
int make_writable_folder(const QString& folder);
// renameat through the calls in use; -1 with errno set when it failed.
int rename_entry(int from_folder, const char* from, int to_folder, const char* to);

// The calls behind write_fully and rename_entry; an empty function stands for the system's own call. A stand-in
// behaves as the system does: a count of bytes written, or -1 with errno set.
struct file_system_calls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int from_folder, const char* from, int to_folder, const char* to)> rename;
};
void set_file_system_calls(file_system_calls calls);
