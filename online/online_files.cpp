// clsOnlineConnection's folders, files, deferred moves, archives and the names of the computer's system.
#include "online/online_connection.h"

#include "core/hooks.h"
#include "core/quit.h"
#include "core/startup_checks.h"
#include "online/update_paths.h"
#include "platform/archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString path = update_path(DirPath);
    if (!path.isEmpty())
        QDir().mkdir(path);
}

void clsOnlineConnection::CreateDirSub(const QString& CompletePath) {
    const std::optional<QString> relative = confined_relative_path(update_base_folder(), CompletePath);
    if (!relative || relative->isEmpty())
        return;
    QString so_far;
    for (const QString& part : relative->split(QLatin1Char('/'))) {
        so_far += part + QLatin1Char('/');
        QString folder = so_far;
        CreateDir(folder);
    }
}

int32_t clsOnlineConnection::FileSize(const QString& FileName) {
    const QString path = update_path(FileName);
    if (path.isEmpty())
        return -1;
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return -1;
    const qint64 size = file.size();
    return size > 0 && size <= std::numeric_limits<int32_t>::max() ? int32_t(size) : -1;
}

int32_t clsOnlineConnection::MoveFile(const QString& Source, const QString& Destination) {
    const QString source = update_path(Source);
    const QString destination = update_path(Destination);
    if (source.isEmpty() || destination.isEmpty())
        return MOVE_PATH_REFUSED;
    if (!QFileInfo::exists(source))
        return MOVE_SOURCE_MISSING;
    return move_replacing(source, destination) ? MOVE_DONE : MOVE_FAILED;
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
    call_hook(g_hooks.show_warning, GetOCText(QStringLiteral("fail")), message);
    return true;
}

// Archives

void clsOnlineConnection::UnRARFile(const QString& FileName) {
    if (ExtractRarArchive(FileName) || unrar_warned_)
        return;
    unrar_warned_ = true;
    call_hook(g_hooks.show_warning, GetOCText(QStringLiteral("fail")), GetOCText(QStringLiteral("failunrar")));
}

bool clsOnlineConnection::ExtractRarArchive(const QString& FileName) {
    const QString archive = update_path(FileName);
    if (archive.isEmpty() || !QFileInfo(archive).isFile())
        return false;
    // Every file of the archive lands in one temporary file beside it; the last one is kept.
    const QString temporary = QFileInfo(archive).absolutePath() + QStringLiteral("/unrar.tmp");
    int files = 0;
    const archive_result unpacked = extract_entries_to(archive, temporary, files);
    // An archive without a file would leave nothing in its place: it stays, like a damaged one.
    if (unpacked != archive_result::done || files == 0 || !move_replacing(temporary, archive)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// The computer

int32_t clsOnlineConnection::GetDXVersion() { return 0; }

QString clsOnlineConnection::GetNETVersion() { return QStringLiteral("-"); }

QString clsOnlineConnection::GetOSName() { return os_name(); }
