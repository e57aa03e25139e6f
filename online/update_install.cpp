// The chosen packages: changelog, downloads (the immediate files first), verification, installation by
// kind, the installed-package records and the installation notices.
#include "online/update_session.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/numbers.h"
#include "online/update_paths.h"
#include "platform/file_writes.h"
#include "savegame/save_in_flight.h"
#include "screenkit/desktop.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cerrno>

namespace {

using oc = clsOnlineConnection;

const QString NO_VERSION = QStringLiteral("0.0.0");
constexpr int32_t SHORT_TIME_LIMIT_MS = 5000;
constexpr int32_t NEWEST_NOTICE_LAYOUT = 3;

QString text(const char* key) { return oc::GetOCText(QString::fromLatin1(key)); }

// The folder part of a target, up to and including its last separator.
QString folder_of(const QString& path) {
    return path.left(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
}

// A value in a query: the server reads it back exactly, whatever blanks or signs it holds.
QString query_value(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// The notice's address in layout 1, 2 or 3.
QString notice_address(int32_t layout, const QString& url, const QString& previous, const QString& new_version,
                       const QString& record) {
    const QString system = QStringLiteral("&dx=") + QString::number(oc::GetDXVersion()) + QStringLiteral("&os=") +
                           query_value(oc::GetOSName()) + QStringLiteral("&net=") + query_value(oc::GetNETVersion());
    if (layout == 3)
        return url + QStringLiteral("?vs=") + query_value(previous) + QStringLiteral("&vt=") + query_value(new_version) +
               system + QStringLiteral("&pkg=") + query_value(record);
    return url + QStringLiteral("?versource=") + query_value(previous) + QStringLiteral("&vertarget=") +
           query_value(new_version) + (layout == 2 ? system : QString()) + QStringLiteral("&package=") +
           query_value(record);
}

} // namespace

void update_session::proceed(const std::vector<bool>& checked) {
    for (std::size_t i = 0; i < packages.size(); ++i) {
        UpdatePackageRecord& package = packages[i];
        if (i < checked.size() && checked[i]) {
            if (const UpdateProgramRecord* owner = program(package.ProgramIndex)) {
                if (!hold_run_folder(*owner))
                    return;
            }
            continue;
        }
        for (UpdateFileRecord& f : files)
            if (f.ProgramIndex == QString::number(package.ProgramIndex) && f.PackageName == package.PackageName)
                f.NeedsDownload = f.NeedsInstall = false;
        package.ListSource.clear();
    }
    DownloadChangelog();
}

void update_session::DownloadChangelog() {
    for (const UpdatePackageRecord& package : packages) {
        if (package.ListSource.isEmpty())
            continue;
        const QStringList versions = update_attributes(package.PackageXml, "changelog", "version");
        if (versions.size() < 2)
            continue;
        const QStringList urls = update_attributes(package.PackageXml, "changelog", "url");
        for (qsizetype i = 1; i < versions.size(); ++i) {
            if (val_number(versions[i]) != 0)
                continue;
            const UpdateProgramRecord* owner = program(package.ProgramIndex);
            UpdateMode = UPDATE_CHANGELOG;
            StartRequest((i < urls.size() ? urls[i] : QString()) + QStringLiteral("?V=") +
                             query_value(owner ? owner->ProgramVersion : QString()),
                         0, false, SHORT_TIME_LIMIT_MS, QString());
            return;
        }
        break;
    }
    DownloadFiles();
}

void update_session::changelog_arrived(const QString& answer) {
    const QString changelog = trim_blanks(oc::LfToCrLF(answer));
    view_.show_changelog(changelog, !changelog.isEmpty());
    DownloadFiles();
}

void update_session::show_download_status() {
    int64_t done = 0;
    for (const UpdateFileRecord& f : files)
        if (f.Downloaded)
            done += f.DownloadSize;
    // Below 50 bytes in all, one hundredth of the total rounds to nothing: the share is taken directly.
    double percent = 0;
    if (download_hundredth_ > 0)
        percent = round_half_even(double(done) / double(download_hundredth_));
    else if (download_total_ > 0)
        percent = round_half_even(double(done) * 100 / double(download_total_));
    view_.ShowProgress(percent, text("downloading") + QStringLiteral(" (") +
                                    oc::HumanReadable(int32_t(std::min<int64_t>(done, INT32_MAX))) + QStringLiteral(" / ") +
                                    download_total_text_ + QLatin1Char(')'));
    view_.ShowFileProgress(0, text("connstart"));
}

void update_session::download(UpdateFileRecord& file, int32_t expected_size, bool unpack) {
    show_download_status();
    UpdateMode = UPDATE_FILE;
    current_file_ = std::size_t(&file - files.data());
    download_path_ = file.DownloadPath;
    file.NeedsDownload = false;
    file.Downloaded = true;
    StartRequest(file.Url, expected_size, unpack, 0, QString());
}

void update_session::DownloadFiles() {
    if (!total_fixed_) {
        // Every target is looked at before the first file moves, the immediate ones included.
        if (!targets_writable())
            return;
        int64_t total = 0;
        for (const UpdateFileRecord& f : files)
            if (f.NeedsDownload)
                total += f.DownloadSize;
        download_total_ = int32_t(std::min<int64_t>(total, INT32_MAX));
        download_total_text_ = oc::HumanReadable(download_total_);
        download_hundredth_ = int32_t(round_half_even(download_total_ / 100.0));
        total_fixed_ = true;
    }
    for (UpdateFileRecord& f : files) {
        if (f.Kind != KIND_AT_ONCE)
            continue;
        if (f.NeedsDownload) {
            download(f, f.TargetSize, false);
            return;
        }
        if (f.NeedsInstall && !install_at_once(f))
            return;
    }
    for (UpdateFileRecord& f : files)
        if (f.NeedsDownload) {
            download(f, f.DownloadSize, f.DownloadSize < f.TargetSize);
            return;
        }
    view_.ShowProgress(0, QString());
    view_.ShowFileProgress(100, QString(), true);
    VerifyFiles();
}

// A kind 5 file: checked when it was fetched in this run, then moved into place before the next download.
bool update_session::install_at_once(UpdateFileRecord& file) {
    if (file.Downloaded && !download_as_listed(file))
        return false;
    if (!put_in_place(file))
        return false;
    file.NeedsInstall = false;
    return true;
}

void update_session::VerifyFiles() {
    const std::size_t m = files.size();
    for (std::size_t r = 1; r <= m; ++r) {
        const UpdateFileRecord& f = files[r - 1];
        if (!f.Downloaded || f.Kind == KIND_AT_ONCE)
            continue;
        view_.ShowProgress(round_half_even(double(r) * 50 / double(m)), text("verify") + QStringLiteral(" (") +
                                                                     QString::number(r) + QStringLiteral(" / ") +
                                                                     QString::number(m) + QLatin1Char(')'));
        if (!download_as_listed(f))
            return;
    }
    if (targets_writable())
        InstallFiles();
}

// The downloaded copy has the size and digest of the list (an empty file its 0 bytes); otherwise the run stops
// with the failure box.
bool update_session::download_as_listed(const UpdateFileRecord& file) {
    if (update_file_length(file.DownloadPath) != file.TargetSize) {
        stop_with_failure("failsize", "checksumrefused", QStringLiteral("%1: wrong size").arg(file.Url));
        return false;
    }
    if (oc::MD5File(file.DownloadPath).toLower() != file.Md5.toLower()) {
        stop_with_failure("failhash", "checksumrefused", QStringLiteral("%1: wrong digest").arg(file.Url));
        return false;
    }
    return true;
}

// Every place a file goes is looked at before the first one is moved, so that a link on the way, a name
// too long for the system or a folder that cannot be written stops the run with nothing installed rather
// than half of it.
bool update_session::targets_writable() {
    for (const UpdateFileRecord& f : files) {
        if (!f.NeedsInstall || f.Kind == KIND_START || f.TargetPath.isEmpty())
            continue;
        const confined_write state = check_confined(f.TargetPath);
        if (state == confined_write::refused_link) {
            refuse_link({f.TargetPath}, QStringLiteral("%1: a link on the way").arg(f.TargetPath));
            return false;
        }
        if (state == confined_write::refused_path) {
            refuse("pathrefused", QStringLiteral("%1: outside the program folder").arg(f.TargetPath));
            return false;
        }
        if (state != confined_write::done) {
            const int error = confined_failure() != 0 ? confined_failure() : EIO;
            refuse_at("targetrefused", f.TargetPath, error, QStringLiteral("%1: cannot be written").arg(f.TargetPath));
            return false;
        }
    }
    return true;
}

void update_session::stop_with_failure(const char* reason_key, const char* refusal_key, const QString& reason) {
    view_.show_failure(text("fail"), text("fail") + QStringLiteral(" - ") + text(reason_key));
    refuse(refusal_key, reason);
}

void update_session::show_install_status(int32_t done, int32_t count) {
    view_.ShowProgress(round_half_even(double(done) * 50 / double(std::max(count, 1)) + 50),
                       text("install") + QStringLiteral(" (") + QString::number(done) + QStringLiteral(" / ") +
                           QString::number(count) + QLatin1Char(')'));
}

// Moves a file into place; a move that fails stops the run before anything is recorded or reported.
bool update_session::put_in_place(const UpdateFileRecord& file) {
    oc::CreateDirSub(folder_of(file.TargetPath));
    const int32_t moved = oc::MoveFile(file.DownloadPath, file.TargetPath);
    if (moved == MOVE_DONE) {
        const std::optional<QString> relative = confined_relative_path(update_base_folder(), file.TargetPath);
        installed_ << (relative ? *relative : file.TargetPath);
        return true;
    }
    if (moved == MOVE_LINK_REFUSED) {
        refuse_link({file.TargetPath, file.DownloadPath}, QStringLiteral("%1: a link on the way").arg(file.TargetPath));
        return false;
    }
    if (moved == MOVE_PATH_REFUSED) {
        refuse("pathrefused", QStringLiteral("%1: outside").arg(file.TargetPath));
        return false;
    }
    // The player reads which file and why, its path as this system writes it.
    const int error = confined_failure();
    if (moved == MOVE_SOURCE_MISSING || error == 0)
        refuse_at("installfailed", file.TargetPath, QStringLiteral("the downloaded file is missing"), 0,
                  QStringLiteral("%1: the move failed").arg(file.TargetPath));
    else
        refuse_at("installfailed", file.TargetPath, error, QStringLiteral("%1: the move failed").arg(file.TargetPath));
    return false;
}

bool update_session::late_move(const UpdateFileRecord& file) {
    oc::CreateDirSub(folder_of(file.TargetPath));
    return file.Kind == KIND_LATE_MOVE ? oc::LateMoveFile(file.DownloadPath, file.TargetPath, 0)
                                       : oc::LateMoveExecFile(file.DownloadPath, file.TargetPath, 0);
}

// Only a file inside the program's folder whose size and digest are still those of the list is started,
// by its own path with no arguments and no shell.
void update_session::start_downloaded_program(const UpdateFileRecord& file) {
    const QString path = update_path(file.DownloadPath);
    if (path.isEmpty() || !file_as_listed(file.DownloadPath, file.TargetSize, file.Md5))
        return;
    if (make_confined_runnable(file.DownloadPath) == confined_write::done)
        desktop().start_program(path, {});
}

void update_session::InstallFiles() {
    view_.enable_end_button(false);
    const int32_t m = int32_t(files.size());
    int32_t j = 0;
    for (const UpdateFileRecord& f : files) {
        if (f.Kind != KIND_MOVE || !f.NeedsInstall)
            continue;
        show_install_status(j, m);
        if (!put_in_place(f))
            return;
        ++j;
    }
    bool restart = false;
    for (const UpdateFileRecord& f : files) {
        if (!f.NeedsInstall)
            continue;
        show_install_status(j, m);
        if (f.Kind != KIND_LATE_MOVE && f.Kind != KIND_LATE_MOVE_START)
            continue;
        restart = true;
        if (!late_move(f)) {
            end_program_after_save();
            return;
        }
        ++j;
    }
    for (const UpdateFileRecord& f : files)
        if (f.Kind == KIND_START && f.NeedsInstall) {
            restart = true;
            start_downloaded_program(f);
        }
    FinishPackages(restart);
}

void update_session::FinishPackages(bool restart) {
    if (restart)
        end_flag = true;
    for (UpdatePackageRecord& package : packages) {
        if (package.ListSource.isEmpty())
            continue;
        const QString name = trim_blanks(package.PackageName);
        if (name.isEmpty() || name == QLatin1String("onlineupdate"))
            continue;
        const UpdateProgramRecord* owner = program(package.ProgramIndex);
        if (!owner)
            continue;
        const QString record = record_identifier(owner->ProgramID, package.PackageName);
        package.ListSource.clear();
        view_.ShowProgress(100, text("notify"));
        view_.ShowFileProgress(100, QString(), true);
        // The older settings of the update, whose repair records the game would clear here, exist only on
        // the game's first platform.
        const QString value_name = installed_record_name(owner->ProgramID, package.PackageName);
        const QString previous = read_update_setting(value_name);
        // The version recorded is the one the signed list names, not the unsigned answer's.
        const QString installed = package.SignedVersion;
        const bool notified = NotifyInstall(package.PackageXml, record, installed, previous);
        if (oc::IsVersionNewer(package.PackageVersion, NO_VERSION) && !installed.isEmpty() &&
            !oc::IsVersionNewer(previous, installed)) {
            write_update_setting(value_name, installed);
            write_update_setting(installed_date_record_name(owner->ProgramID, package.PackageName), package.SignedDate);
        }
        if (notified)
            return;
    }
    // Everything fetched is in place: the run's folder goes, unless deferred moves still need its files, and the
    // download folder with it when no other run uses it.
    for (const UpdateProgramRecord& p : programs) {
        remove_empty_confined_folder(p.Path + QStringLiteral("download\\") + run_folder_);
        remove_empty_confined_folder(p.Path + QStringLiteral("download"));
    }
    if (end_flag) {
        end_program_after_save();
        return;
    }
    view_.ShowProgress(100, text("updatecompleted"), true, STATUS_COMPLETED);
    view_.ShowFileProgress(100, QString(), true);
    view_.end_button_as_ok(true);
}

bool update_session::NotifyInstall(const QString& content, const QString& record, const QString& new_version,
                                   const QString& previous) {
    if (oc::IsVersionNewer(previous, new_version))
        return false;
    const QStringList versions = update_attributes(content, "notify", "version");
    const QStringList urls = update_attributes(content, "notify", "url");
    double best = -1;
    qsizetype chosen = 0;
    for (qsizetype i = 1; i < versions.size(); ++i) {
        const double v = val_number(versions[i]);
        if (v > best && v <= NEWEST_NOTICE_LAYOUT) {
            chosen = i;
            best = round_half_even(v);
        }
    }
    const int32_t layout = int32_t(best);
    if (chosen == 0 || layout < 1 || layout > NEWEST_NOTICE_LAYOUT)
        return false;
    UpdateMode = UPDATE_NOTICE;
    StartRequest(notice_address(layout, chosen < urls.size() ? urls[chosen] : QString(), previous, new_version, record),
                 0, false, SHORT_TIME_LIMIT_MS, QString());
    return true;
}
