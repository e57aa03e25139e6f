// The packages' signed file lists: fetched one after another, checked, read into file records, compared
// with the files on disk, and the offer that follows.
#include "online/update_session.h"

#include "core/numbers.h"

#include <QDate>
#include <QLoggingCategory>
#include "online/file_list_reader.h"
#include "online/update_xml.h"

namespace {

using oc = clsOnlineConnection;

constexpr int32_t LIST_TIME_LIMIT_MS = 15000;
// How far past the computer's date a list's date may lie: time zones and a clock a little behind.
constexpr int64_t DATE_MARGIN_DAYS = 2;
const QString NO_VERSION = QStringLiteral("0.0.0");

QString counted(const char* key, std::size_t i, std::size_t n) {
    return oc::GetOCText(QString::fromLatin1(key)) + QStringLiteral(" (") + QString::number(i) + QStringLiteral(" / ") +
           QString::number(n) + QLatin1Char(')');
}

} // namespace

bool file_as_listed(const QString& path, int32_t size, const QString& md5) {
    return update_file_length(path) == size && oc::MD5File(path).toLower() == md5.toLower();
}

void update_session::DownloadFileLists() {
    const std::size_t n = packages.size();
    for (std::size_t i = 1; i <= n; ++i) {
        UpdatePackageRecord& package = packages[i - 1];
        while (package.ListInstance >= 0) {
            ++package.ListInstance;
            view_.ShowProgress(round_half_even(double(i) * 33 / double(n) + 33), counted("listdownload", i, n));
            const QString version =
                clsOnlineUpdateXML::XML_Parse_Attr(package.PackageXml, QStringLiteral("filelist"),
                                                   QStringLiteral("version"), package.ListInstance);
            if (version == QLatin1String("5") || version == QLatin1String("4")) {
                UpdateMode = UPDATE_FILE_LIST;
                view_.ShowFileProgress(0, oc::GetOCText(QStringLiteral("connstart")));
                package.ListSource = clsOnlineUpdateXML::XML_Parse_Attr(package.PackageXml, QStringLiteral("filelist"),
                                                                        QStringLiteral("src"), package.ListInstance);
                package.ListFormat = version == QLatin1String("5") ? LIST_FORMAT_5 : LIST_FORMAT_4;
                StartRequest(package.ListSource, int32_t(i), false, LIST_TIME_LIMIT_MS, QString());
                return;
            }
            if (version.isEmpty()) {
                package.ListInstance = -1;
                package.ListSource.clear();
                package.ListText.clear();
            }
        }
    }
    for (UpdatePackageRecord& package : packages) {
        if (package.ListSource.isEmpty())
            continue;
        const list_refusal refused = list_usable(package);
        if (refused == list_refusal::none)
            continue;
        qCWarning(update_log).noquote() << "list of package" << package.PackageName << "from" << package.ListSource
                                        << "not used:" << refusal_reason_;
        if (refusal_ == list_refusal::none) {
            refusal_ = refused;
            first_refusal_reason_ = refusal_reason_;
        }
        package.ListSource.clear();
    }
    remove_unusable_packages();
    BuildFileList();
}

void update_session::file_list_arrived(const QString& answer) {
    if (expected_size_ >= 1 && std::size_t(expected_size_) <= packages.size()) {
        UpdatePackageRecord& package = packages[std::size_t(expected_size_) - 1];
        package.ListText = answer;
        package.ListInstance = -1;
    }
    view_.ShowFileProgress(100, oc::GetOCText(QStringLiteral("conndone")));
    view_.ShowFileProgress(100, oc::GetOCText(QStringLiteral("conndone")), true);
    DownloadFileLists();
}

// Only a list signed by the update server is read; ListText keeps its verified data. A list that would
// put a file outside the program's folder is not used at all, so that none of its files is installed.
list_refusal update_session::list_usable(UpdatePackageRecord& package) const {
    QString data, signature;
    oc::CutBlocks(package.ListText, QStringLiteral("---"), data, signature);
    oc::VerifySignature(data, signature);
    package.ListText = data.trimmed();
    const UpdateProgramRecord* owner = program(package.ProgramIndex);
    if (package.ListText.isEmpty() || !owner) {
        refusal_reason_ = QStringLiteral("no valid signature");
        return list_refusal::unverified;
    }
    list_refusal refused = list_refusal::none;
    file_list_header header;
    read_file_list(package.ListText,
                   {package.ProgramIndex, owner->Path, package.PackageName, package.ListSource, package.ListFormat, run_folder_},
                   refused, &header);
    if (refused != list_refusal::none) {
        refusal_reason_ = QStringLiteral("a file leaves the folder, is too large, is packed without a digest, is of "
                                         "an unknown kind or shares its target with another");
        return refused;
    }
    return version_refusal(package, header);
}

// The signed header binds the list to its program, package, version and day, so that an older list (or
// another program's or package's) cannot be passed off under a newer version in the unsigned update
// answer; a list made before the one installed is older whatever version it names.
list_refusal update_session::version_refusal(UpdatePackageRecord& package, const file_list_header& header) const {
    const UpdateProgramRecord& owner = *program(package.ProgramIndex);
    const QDate made = QDate::fromString(header.date, Qt::ISODate);
    if (header.package != package.PackageName || header.version.isEmpty() || !made.isValid() ||
        header.application != owner.ProgramID) {
        refusal_reason_ = QStringLiteral("signed header names package '%1' version '%2' date '%3' application '%4'")
                              .arg(header.package, header.version, header.date, header.application);
        return list_refusal::unverified;
    }
    // A list dated ahead of the computer's date would, once recorded, make every later list look older; a
    // date recorded that far ahead can only be such a mistake, and counts as none.
    const QDate latest = QDate::currentDate().addDays(DATE_MARGIN_DAYS);
    if (made > latest) {
        refusal_reason_ = QStringLiteral("signed date %1 lies after %2").arg(header.date, latest.toString(Qt::ISODate));
        return list_refusal::dated_ahead;
    }
    QDate installed_made = QDate::fromString(
        read_update_setting(installed_date_record_name(owner.ProgramID, package.PackageName)), Qt::ISODate);
    if (installed_made > latest)
        installed_made = QDate();
    if (installed_made.isValid() && made < installed_made) {
        refusal_reason_ = QStringLiteral("signed date %1 is before the installed list's %2")
                              .arg(header.date, installed_made.toString(Qt::ISODate));
        return list_refusal::not_newer;
    }
    // A repair package restores the files of the version installed now.
    const bool repair = !oc::IsVersionNewer(package.PackageVersion, NO_VERSION);
    const QString installed = repair ? owner.ProgramVersion : GetInstalledVersion(package.ProgramIndex, package.PackageName);
    const bool installed_any = !oc::IsVersionEqual(installed, NO_VERSION);
    const bool same = oc::IsVersionEqual(header.version, installed);
    if (installed_any && (oc::IsVersionNewer(installed, header.version) || (same && !package.RecoverMode && !repair))) {
        refusal_reason_ = QStringLiteral("signed version %1 is not newer than installed %2").arg(header.version, installed);
        return list_refusal::not_newer;
    }
    const QString expected = repair ? installed : package.PackageVersion;
    if (!oc::IsVersionEqual(header.version, expected)) {
        refusal_reason_ = QStringLiteral("signed version %1, offered as %2").arg(header.version, expected);
        return list_refusal::unverified;
    }
    package.SignedVersion = header.version;
    package.SignedDate = made.toString(Qt::ISODate);
    return list_refusal::none;
}

// The last package takes the place of each one removed, and that place is examined again.
void update_session::remove_unusable_packages() {
    std::size_t i = 0;
    while (i < packages.size()) {
        if (!packages[i].ListSource.isEmpty()) {
            ++i;
            continue;
        }
        packages[i] = packages.back();
        packages.pop_back();
    }
}

void update_session::BuildFileList() {
    files.clear();
    timer_->set_enabled(false);
    const std::size_t n = packages.size();
    for (std::size_t i = 1; i <= n; ++i) {
        UpdatePackageRecord& package = packages[i - 1];
        view_.ShowProgress(round_half_even(double(i) * 17 / double(n) + 66), counted("listbuild", i, n));
        const UpdateProgramRecord* owner = program(package.ProgramIndex);
        if (!owner)
            continue;
        list_refusal refused = list_refusal::none;
        const std::vector<UpdateFileRecord> read = read_file_list(
            package.ListText,
            {package.ProgramIndex, owner->Path, package.PackageName, package.ListSource, package.ListFormat, run_folder_}, refused);
        files.insert(files.end(), read.begin(), read.end());
    }
    view_.ShowProgress(83, oc::GetOCText(QStringLiteral("hashingfiles")));
    view_.ShowFileProgress(0, QString());
    check_files_on_disk();
    view_.ShowFileProgress(100, QString(), true);
    show_offer_or_nothing();
}

void update_session::check_files_on_disk() {
    const std::size_t m = files.size();
    for (std::size_t j = 1; j <= m; ++j) {
        view_.ShowFileProgress(round_half_even(double(j) * 100 / double(m)), QString());
        UpdateFileRecord& f = files[j - 1];
        f.NeedsDownload = f.NeedsInstall = true;
        if (f.Url.isEmpty() || f.FileNumber == 0)
            f.NeedsDownload = f.NeedsInstall = false;
        if (f.TargetPath.isEmpty() && f.Kind != KIND_START)
            f.NeedsInstall = false;
        // Every file is fetched into the run's own folder: what an earlier run left was cleared at the start,
        // and a copy another run wrote could change between its check and its move.
        if (f.NeedsInstall && file_as_listed(f.TargetPath, f.TargetSize, f.Md5))
            f.NeedsDownload = f.NeedsInstall = false;
        f.NeedsDownload = f.NeedsDownload && f.NeedsInstall;
    }
}

// The words a player reads for a list that was not used.
static const char* refusal_text(list_refusal refused) {
    switch (refused) {
    case list_refusal::not_newer:
        return "notnewer";
    case list_refusal::path:
        return "pathrefused";
    case list_refusal::too_large:
        return "toolarge";
    case list_refusal::dated_ahead:
        return "datedahead";
    case list_refusal::unknown_kind:
        return "kindrefused";
    case list_refusal::doubled_target:
        return "doubledtarget";
    case list_refusal::unverified:
    case list_refusal::unpackable:
    case list_refusal::none:
        break;
    }
    return "listrefused";
}

void update_session::show_offer_or_nothing() {
    // Refused lists are not "no updates": the player is told, also in the weekly run that would close.
    if (packages.empty() && refusal_ != list_refusal::none) {
        refuse(refusal_text(refusal_), first_refusal_reason_);
        return;
    }
    if (packages.empty()) {
        view_.ShowProgress(100, oc::GetOCText(QStringLiteral("noupdates")));
        view_.end_button_as_ok(false);
        if (AutomaticRun)
            view_.unload();
        return;
    }
    view_.ShowProgress(100, oc::GetOCText(QStringLiteral("updateavailable")), true, STATUS_AVAILABLE);
    // A package with a file to fetch is offered with its size, "0 Bytes" for empty files, and left for the player
    // to tick; one with nothing to fetch comes ticked.
    std::vector<bool> fetches(packages.size(), false);
    for (const UpdateFileRecord& f : files) {
        if (!f.NeedsDownload)
            continue;
        for (std::size_t p = 0; p < packages.size(); ++p)
            if (QString::number(packages[p].ProgramIndex) == f.ProgramIndex && packages[p].PackageName == f.PackageName) {
                packages[p].DownloadTotal += f.DownloadSize;
                fetches[p] = true;
                break;
            }
    }
    std::vector<offer_line> lines;
    for (std::size_t p = 0; p < packages.size(); ++p) {
        UpdatePackageRecord& package = packages[p];
        if (package.RecoverMode)
            package.DisplayName += QStringLiteral(" - Recovery");
        if (!fetches[p] && package.DownloadTotal < 1)
            lines.push_back({package.DisplayName, true});
        else
            lines.push_back({package.DisplayName + QStringLiteral(" - ") + oc::HumanReadable(package.DownloadTotal), false});
    }
    view_.show_offer(lines);
}
