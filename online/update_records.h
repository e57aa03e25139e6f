// The online update's records: the registered programs, the offered packages and the files of their lists.
#pragma once

#include <QString>

#include <cstdint>

// UpdateMode: which transfer is running, so that its answer goes to the right step.
constexpr int32_t UPDATE_MANIFEST = 0;
constexpr int32_t UPDATE_FILE_LIST = 1;
constexpr int32_t UPDATE_FILE = 2;
constexpr int32_t UPDATE_NOTICE = 3;
constexpr int32_t UPDATE_CHANGELOG = 4;
constexpr int32_t UPDATE_ABORTED = -1;

// What is done with a file of a list (Kind).
constexpr int32_t KIND_MOVE = 0;            ///< fetched after the kind 5 files, moved into place after verification
constexpr int32_t KIND_AT_ONCE = 5;         ///< fetched first, checked and moved right after its own download
constexpr int32_t KIND_LATE_MOVE = 7;       ///< moved by the deferred mover once the program has ended
constexpr int32_t KIND_LATE_MOVE_START = 8; ///< moved by the deferred mover, then started
constexpr int32_t KIND_START = 9;           ///< the downloaded copy itself is started

// The list formats the update reads.
constexpr int32_t LIST_FORMAT_4 = 4;
constexpr int32_t LIST_FORMAT_5 = 5;

// One registered program; the update's list of them is numbered from 1 in registration order.
struct UpdateProgramRecord {
    QString ProgramID;        ///< matched against the manifest's application names; part of the installed-package records
    QString Path;             ///< the program's folder, ending in a separator
    QString ProgramVersion;   ///< major.minor.revision, after the reconciliation with the installed-package record
    bool RecoverMode = false; ///< repair mode: every package is offered again
};

// One offered package; numbered from 1.
struct UpdatePackageRecord {
    int32_t ProgramIndex = 0; ///< number of the registered program, from 1
    QString PackageName;      ///< "base" the program itself, "onlineupdate" the update, anything else an add-on
    QString DisplayName;      ///< the offer's text; " - Recovery" is added in repair mode
    QString PackageVersion;   ///< major.minor.revision; "0.0.0" marks a repair package
    bool RecoverMode = false; ///< offered because of repair mode
    QString PackageXml;       ///< the package element's content: its filelist, changelog and notify elements
    int32_t ListInstance = 0; ///< which filelist element is being tried, from 1; -1 when done
    QString ListSource;       ///< address of the file list in use; empty: nothing more to do for the package
    int32_t DownloadTotal = 0; ///< bytes still to download, in bytes
    QString ListText;         ///< the downloaded list, later its verified data block
    int32_t ListFormat = 0;   ///< LIST_FORMAT_4 or LIST_FORMAT_5
    QString SignedVersion;    ///< the version its verified list names; the one recorded once it is installed
    QString SignedDate;       ///< the day its verified list was made (YYYY-MM-DD); recorded with the version
};

// One file of a package's list; numbered from 1 in list order, package after package.
struct UpdateFileRecord {
    QString ProgramIndex;       ///< the package's program number as decimal text
    QString PackageName;
    QString Md5;                ///< expected digest of the installed file, hexadecimal in either case
    int32_t TargetSize = 0;     ///< size of the installed file in bytes
    int32_t DownloadSize = 0;   ///< size of the transferred file; below TargetSize: sent as a RAR archive
    QString ArchiveMd5;         ///< digest of the transferred archive when the file is packed; empty otherwise
    int32_t Kind = KIND_MOVE;
    QString TargetPath;         ///< the program's Path and the list's relative target; empty when none is given
    int32_t FileNumber = 0;     ///< 0: no file to fetch
    QString DownloadPath;       ///< the copy in the program's download folder
    QString Url;
    bool NeedsDownload = false; ///< the file must be fetched
    bool Downloaded = false;    ///< the file was fetched in this run
    bool NeedsInstall = false;  ///< the file must be put in place
};
