// clsOnlineConnection's folders, files, deferred moves, archives and the names of the computer's system.
#include "online/online_connection.h"

#include "core/hooks.h"
#include "core/settings.h"
#include "newgame/startup_checks.h"
#include "online/update_paths.h"
#include "platform/archive.h"
#include "screenkit/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

QString with_final_separator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

// The deferred mover in bin\ under the program folder, else in the program folder; empty when neither.
QString late_mover() {
    const QString base = with_final_separator(update_base_folder());
    for (const QString& candidate : {base + QStringLiteral("bin/") + LATE_MOVER, base + LATE_MOVER})
        if (clsOnlineConnection::FileSize(candidate) >= 1)
            return update_path(candidate);
    return {};
}

// The mover gets the process to wait for, the program folder and both paths relative to it, each as an
// argument of its own: no shell reads them, and the mover checks them again before it moves anything.
int32_t start_late_mover(const QString& Source, const QString& Destination, bool start_afterwards) {
    const QString mover = late_mover();
    if (mover.isEmpty())
        return LATE_OP_MOVER_MISSING;
    const QString base = update_base_folder();
    const std::optional<QString> source = confined_relative_path(base, Source);
    const std::optional<QString> destination = confined_relative_path(base, Destination);
    if (!source || !destination || source->isEmpty() || destination->isEmpty())
        return LATE_OP_PATH_REFUSED;
    QStringList arguments{QString::number(QCoreApplication::applicationPid()), QDir::cleanPath(base), *source,
                          *destination};
    if (start_afterwards)
        arguments << *destination;
    return desktop().start_program(mover, arguments) ? LATE_OP_STARTED : LATE_OP_NOT_STARTED;
}

} // namespace

int64_t largest_update_file() {
    const QString stored = get_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), LARGEST_FILE_SETTING, QString());
    bool ok = false;
    const qlonglong value = stored.toLongLong(&ok);
    return ok && value > 0 ? value : DEFAULT_LARGEST_FILE;
}

QString late_op_message(int32_t code) {
    switch (code) {
    case 2:
        return QStringLiteral("LATESHIFT not found. LateOp failed");
    case 3:
        return QStringLiteral("Path not found. LateOp failed");
    case 31:
        return QStringLiteral("File not associated. LateOp failed");
    case 0: case 5: case 8: case 11: case 26: case 27: case 28: case 29: case 30: case 32:
        return QStringLiteral("Error ") + QString::number(code) + QStringLiteral(". LateOp failed");
    default:
        return {};
    }
}

// Folders and files

void clsOnlineConnection::CreateDir(QString& DirPath) {
    // The game's paths end folders in "\"; a folder of this system's form already ends in "/".
    if (!DirPath.endsWith(QLatin1Char('\\')) && !DirPath.endsWith(QLatin1Char('/')))
        DirPath += QLatin1Char('\\');
    make_confined_folder(DirPath, false);
}

void clsOnlineConnection::CreateDirSub(const QString& CompletePath) { make_confined_folder(CompletePath, true); }

int64_t update_file_length(const QString& path) {
    const QString confined = update_path(path);
    if (confined.isEmpty())
        return -1;
    const QFileInfo file(confined);
    return file.isFile() && file.isReadable() ? file.size() : -1;
}

int32_t clsOnlineConnection::FileSize(const QString& FileName) {
    const int64_t size = update_file_length(FileName);
    return size > 0 && size <= std::numeric_limits<int32_t>::max() ? int32_t(size) : -1;
}

int32_t clsOnlineConnection::MoveFile(const QString& Source, const QString& Destination) {
    switch (move_confined(Source, Destination)) {
    case confined_write::done:
        return MOVE_DONE;
    case confined_write::refused_path:
        return MOVE_PATH_REFUSED;
    case confined_write::refused_link:
        return MOVE_LINK_REFUSED;
    case confined_write::missing:
        return MOVE_SOURCE_MISSING;
    case confined_write::failed:
        break;
    }
    return MOVE_FAILED;
}

bool clsOnlineConnection::LateMoveFile(const QString& Source, const QString& Destination, intptr_t) {
    return !ReportLateOpResult(start_late_mover(Source, Destination, false));
}

bool clsOnlineConnection::LateMoveExecFile(const QString& Source, const QString& Destination, intptr_t) {
    return !ReportLateOpResult(start_late_mover(Source, Destination, true));
}

bool clsOnlineConnection::ReportLateOpResult(int32_t code) {
    const QString message = late_op_message(code);
    if (message.isEmpty())
        return false;
    call_hook(g_hooks.kit.show_warning, GetOCText(QStringLiteral("fail")), message);
    return true;
}

// Archives

void clsOnlineConnection::UnRARFile(const QString& FileName) { UnRARFile(FileName, largest_update_file()); }

unpack_outcome clsOnlineConnection::UnRARFile(const QString& FileName, int64_t most_bytes) {
    const unpack_outcome outcome = ExtractRarArchive(FileName, std::min(most_bytes, largest_update_file()), unpack_error_);
    if ((outcome != unpack_outcome::failed && outcome != unpack_outcome::empty) || unrar_warned_)
        return outcome;
    unrar_warned_ = true;
    // The archive library is part of the game: say what went wrong with the archive, not that it is missing.
    call_hook(g_hooks.kit.show_warning, GetOCText(QStringLiteral("fail")),
              GetOCText(outcome == unpack_outcome::empty ? QStringLiteral("unrarempty") : QStringLiteral("unrarfailed")));
    return outcome;
}

unpack_outcome clsOnlineConnection::ExtractRarArchive(const QString& FileName, int64_t most_bytes, int& write_error) {
    write_error = 0;
    const QString archive = update_path(FileName);
    if (archive.isEmpty() || !QFileInfo(archive).isFile())
        return unpack_outcome::failed;
    // Every file of the archive lands in one new file beside it; the last one is kept and takes its place.
    QString temporary;
    confined_write opened = confined_write::failed;
    const int fd = create_confined_beside(archive, temporary, opened);
    if (fd < 0) {
        if (opened == confined_write::refused_link)
            return unpack_outcome::refused_link;
        write_error = confined_failure();
        return write_error != 0 ? unpack_outcome::cannot_write : unpack_outcome::failed;
    }
    QFile out;
    out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    int files = 0;
    const archive_result unpacked = extract_entries_to(archive, out, most_bytes, files, write_error);
    out.close();
    // An archive without a file would leave nothing in its place: it stays, like a damaged one.
    if (unpacked == archive_result::done && files > 0) {
        if (move_confined(temporary, archive) == confined_write::done)
            return unpack_outcome::done;
        write_error = confined_failure() != 0 ? confined_failure() : EIO;
    }
    remove_confined(temporary);
    if (unpacked == archive_result::too_large)
        return unpack_outcome::too_large;
    if (write_error != 0)
        return unpack_outcome::cannot_write;
    return unpacked == archive_result::done && files == 0 ? unpack_outcome::empty : unpack_outcome::failed;
}

// The computer

int32_t clsOnlineConnection::GetDXVersion() { return 0; }

QString clsOnlineConnection::GetNETVersion() { return QStringLiteral("-"); }

QString clsOnlineConnection::GetOSName() { return os_name(); }
