// The archive library the online update unpacks its downloads with: RAR archives read through libarchive.
#pragma once

#include <QFileDevice>
#include <QString>

#include <cstdint>

// How an unpacking ended.
enum class archive_result {
    done,         ///< every file of the archive was written
    cannot_open,  ///< no such file, or not an archive of a known kind
    bad_data,     ///< a damaged header or damaged file data
    cannot_write, ///< the target could not be written: the system's error number says why
    too_large,    ///< a file is larger than allowed, by its header or by what it unpacks to
};

// Writes every file of the archive, in archive order, to the one open file `target`, each replacing the one
// before, so that a one-file archive leaves its file there. Entry names are never used as paths: folders,
// links and other entries that are not plain files are passed over. RAR (versions 4 and 5) is the one kind
// read. A file whose header names more than `most_bytes` is refused before any byte of it is written; one
// that unpacks to more (a header can lie) stops at that many. `files` counts the files written; `write_error` is
// the system's error number of a write the target refused (a full disk), else 0. After a failure the target may
// hold part of a file.
archive_result extract_entries_to(const QString& archive, QFileDevice& target, int64_t most_bytes, int& files,
                                  int& write_error);
