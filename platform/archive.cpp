// RAR archives unpacked through libarchive.
#include "platform/archive.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <memory>

namespace {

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

archive_result copy_entry(archive* reader, QFileDevice& out, int64_t most_bytes) {
    if (!out.seek(0) || !out.resize(0))
        return archive_result::cannot_write;
    std::array<char, 64 * 1024> buffer{};
    int64_t written = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(reader, buffer.data(), buffer.size());
        if (n < 0)
            return archive_result::bad_data;
        if (n == 0)
            break;
        written += n;
        if (written > most_bytes)
            return archive_result::too_large;
        if (out.write(buffer.data(), n) != n)
            return archive_result::cannot_write;
    }
    return out.flush() ? archive_result::done : archive_result::cannot_write;
}

} // namespace

archive_result extract_entries_to(const QString& archive_path, QFileDevice& target, int64_t most_bytes, int& files) {
    files = 0;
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
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > most_bytes)
            return archive_result::too_large;
        const archive_result copied = copy_entry(reader.get(), target, most_bytes);
        if (copied != archive_result::done)
            return copied;
        ++files;
    }
}
