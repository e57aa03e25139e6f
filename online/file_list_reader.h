// The update's file lists read line by line, in list format 4 or 5, into file records.
#pragma once

#include "online/update_records.h"

#include <QString>

#include <cstdint>
#include <vector>

// Whose list it is and where it came from.
struct file_list_origin {
    int32_t program = 0;    ///< the program's number, from 1
    QString program_path;   ///< its folder, ending in a separator
    QString package_name;
    QString list_address;   ///< ListSource: relative file addresses are taken from its folder
    int32_t format = 0;     ///< LIST_FORMAT_4 or LIST_FORMAT_5
    QString run_folder;     ///< the run's own folder inside "download\" its files go to; empty: "download\" itself
};

// Why a list is not used; its package leaves the offer.
enum class list_refusal {
    none,
    unverified,  ///< no valid signature, or its header does not name this program, package, version and date
    not_newer,   ///< it names a version that is not newer than the installed one
    path,        ///< it names a target outside the program's folder, or a format 5 prefix that is no plain name
    unpackable,  ///< a packed file without the digest of its archive: it could not be checked before unpacking
    too_large,   ///< a file larger than the setting UpdateLargestFile allows
    dated_ahead, ///< its signed date lies further ahead than a small margin past the computer's date
    unknown_kind, ///< a file of a kind the update does not install (only 0, 5, 7, 8 and 9 are)
    doubled_target, ///< one target listed twice with different entries: which would be installed is unclear
};

// What the signed header of a list names ("#key=value" lines, in both formats): whose list it is, of which
// version, made on which day (YYYY-MM-DD).
struct file_list_header {
    QString application;
    QString package;
    QString version;
    QString date;
};

// The files of a list's verified data block, in list order; lines that fit no file are skipped, and so is a
// line that repeats an earlier file exactly. `refused` gets the first reason the list must not be used for
// (none, path, unpackable, too_large, unknown_kind or doubled_target); `header` what its header lines name.
std::vector<UpdateFileRecord> read_file_list(const QString& data, const file_list_origin& origin,
                                             list_refusal& refused, file_list_header* header = nullptr);

// A whole number from the start of a list field ("12ab" 12, none 0), held within 32 bits.
int32_t list_number(const QString& text);
// A hexadecimal size of a format 5 line: the hexadecimal digits at its start ("1a2b" 6699, none 0); a value
// beyond 32 bits counts as 0.
int32_t list_hex_size(const QString& text);
// The address of a file of a format 5 list: the list's folder, the prefix, the seven-digit number, ".bin".
QString format5_name(const QString& prefix, int32_t file_number);
