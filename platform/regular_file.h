// Opening outside files only when they are regular files of a sane size, without blocking on the open.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// A FIFO, a device or a folder named as a data, language or settings file would block the game at the open
// or read without end; a regular file beyond its reader's limit would exhaust memory. Readers of outside
// files open them through these. Links are followed.

// Limits of the readers that read a file whole.
constexpr qint64 TEXT_FILE_LIMIT = qint64(64) << 20;     // catalogues, language files, layouts, settings
constexpr qint64 PICTURE_FILE_LIMIT = qint64(256) << 20; // pictures and masks

// True when the path names a regular file of at most max_bytes. Nothing is opened.
bool is_regular_file(const QString& path, qint64 max_bytes);
// Opens the path for reading when it is a regular file of at most max_bytes. The opened file itself is
// checked (the open never blocks), so a file swapped for a FIFO after a test is refused too.
bool open_regular_file(QFile& file, const QString& path, qint64 max_bytes);
// Why a path is refused, for the readers' messages: after a failed open or read, what the path is now.
enum class file_refusal {
    none,        ///< a regular file within the limit: it could be read, or could not for another reason
    missing,     ///< nothing of that name
    not_regular, ///< a folder, a FIFO, a device or a socket
    too_large,   ///< a regular file beyond the limit
    unreadable,  ///< a regular file the user may not read
    link_loop,   ///< a link that leads back to itself through other links, never to a file
};
file_refusal why_refused(const QString& path, qint64 max_bytes);
// The whole file, when open_regular_file opens it and it can be read to its end within max_bytes.
std::optional<QByteArray> read_regular_file(const QString& path, qint64 max_bytes);
