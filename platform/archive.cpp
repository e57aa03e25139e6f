// RAR archives unpacked through libarchive.
#include "platform/archive.h"

#include "platform/file_writes.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// Unpacks an archive as a forward-only stream: the reader is opened once, then a header and that
// file's data are taken in turn, because libarchive cannot go back to an earlier entry. Each plain
// file is unpacked over the one before in the same descriptor, and the first failure ends the run
// with its result. The unique_ptr owns the reader, so every way out frees it.
struct archive_closer {
    void operator()(archive* a) const { archive_read_free(a); }
};
using archive_reader = std::unique_ptr<archive, archive_closer>;

archive_reader open_archive(const QString& path) {
    archive_reader reader(archive_read_new());
    if (!reader)
        return {};
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    const QByteArray name = QFile::encodeName(path);
    if (archive_read_open_filename(reader.get(), name.constData(), 64 * 1024) != ARCHIVE_OK)
        return {};
    return reader;
}

// Every write goes through the checked writes, so the system's cause of a refusal reaches the player.
archive_result copy_entry(archive* reader, QFileDevice& out, int64_t most_bytes, int& write_error) {
    // Writing goes to the raw descriptor, past QFileDevice's own buffer and position. Rewinding
    // and cutting to zero first keeps a shorter file from leaving the tail of a longer one behind
    // it.
    const int fd = out.handle();
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0 || ::ftruncate(fd, 0) != 0) {
        write_error = fd < 0 ? EBADF : errno;
        return archive_result::cannot_write;
    }
    std::array<char, 64 * 1024> buffer{};
    int64_t written = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(reader, buffer.data(), buffer.size());
        if (n < 0)
            return archive_result::bad_data;
        if (n == 0)
            break;
        written += n;
        // Tested before the write, so the target never holds more than the limit: with most_bytes
        // 100000 and two reads of 65536, the second makes 131072 and is dropped, leaving 65536
        // bytes.
        if (written > most_bytes)
            return archive_result::too_large;
        if (!write_fully(fd, buffer.data(), qsizetype(n), write_error))
            return archive_result::cannot_write;
    }
    return archive_result::done;
}

} // namespace

archive_result extract_entries_to(const QString& archive_path, QFileDevice& target, int64_t most_bytes, int& files,
                                  int& write_error) {
    files = 0;
    write_error = 0;
    const archive_reader reader = open_archive(archive_path);
    if (!reader)
        return archive_result::cannot_open;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return archive_result::done;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return archive_result::bad_data;
        // The data of a passed-over entry need not be read: asking for the next header skips it.
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > most_bytes)
            return archive_result::too_large;
        const archive_result copied = copy_entry(reader.get(), target, most_bytes, write_error);
        if (copied != archive_result::done)
            return copied;
        ++files;
    }
}
