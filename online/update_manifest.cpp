// The update check: the server's manifest of packages, their requirements, the installed versions, the
// repair packages' file checks, and which packages are offered.
#include "online/update_session.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "online/update_xml.h"

#include <QDate>

namespace {

using oc = clsOnlineConnection;
using xml = clsOnlineUpdateXML;

// In a requirement this name means the registered program itself, and in a record identifier it
// adds no suffix.
const QString BASE_PACKAGE = QStringLiteral("base");
const QString UPDATE_PACKAGE = QStringLiteral("onlineupdate");
// The dividing line between the two sorts of package: a version newer than this is compared with
// the installed one, anything else marks a repair package judged by its files.
const QString NO_VERSION = QStringLiteral("0.0.0");
constexpr int32_t MANIFEST_TIME_LIMIT_MS = 20000;

// No server of the game is known here: the default lies in a domain that never resolves, so an unset
// address fails the check at once instead of reaching anyone.
const QString PLACEHOLDER_ENDPOINT = QStringLiteral("https://update.tidewick.invalid/onlineupdate.php");

// The attribute lists of one element are read side by side, so an attribute list that is too short
// gives an empty string here instead of a read past its end. Only the upper bound is checked: i
// must not be negative.
QString at(const QStringList& list, qsizetype i) { return i < list.size() ? list[i] : QString(); }

QStringList contents(const QString& source, const char* element) {
    QStringList values;
    xml::XML_Parse_Array(source, QString::fromLatin1(element), values);
    return values;
}

// Either separator counts as an ending; an empty path becomes a lone backslash.
QString with_separator(const QString& path) {
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('\\');
}

} // namespace

QString update_endpoint() {
    return read_update_setting(UPDATE_ADDRESS_SETTING, PLACEHOLDER_ENDPOINT);
}

// Package "maps" of program "abc" gives "abc-maps", while "base" gives plain "abc". Blanks are
// trimmed only for the comparison with "base"; any other name goes in as it stands, so the same
// spelling is needed to find a record again.
QString record_identifier(const QString& program_id, const QString& package_name) {
    return trim_blanks(package_name) == BASE_PACKAGE ? program_id : program_id + QLatin1Char('-') + package_name;
}

// GetInstalledVersion reads under this name and FinishPackages writes under it, so a changed
// format would make installed packages look as if they had no record.
QString installed_record_name(const QString& program_id, const QString& package_name) {
    return QStringLiteral("Installed-") + record_identifier(program_id, package_name);
}

QString installed_date_record_name(const QString& program_id, const QString& package_name) {
    return QStringLiteral("InstalledListDate-") + record_identifier(program_id, package_name);
}

void update_session::start_check() {
    clear_download_folders();
    UpdateMode = UPDATE_MANIFEST;
    view_.ShowProgress(0, oc::GetOCText(QStringLiteral("connstart")));
    StartRequest(update_endpoint(), 0, false, MANIFEST_TIME_LIMIT_MS, QString());
}

void update_session::update_info_arrived(const QString& answer) {
    view_.ShowProgress(16, oc::GetOCText(QStringLiteral("verify")));
    ParseUpdateInfo(answer);
    view_.ShowProgress(25, oc::GetOCText(QStringLiteral("conndone")));
    // Written whatever the answer held, even when it led to no offer. The month comes first, so
    // these strings do not sort by time.
    write_update_setting(LAST_UPDATE_SETTING, QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));
    DownloadFileLists();
}

// Offers from an earlier check are dropped first, so an empty answer leaves none. Each application
// is matched to the registered programs by exact ID, and those without a match are ignored.
void update_session::ParseUpdateInfo(const QString& answer) {
    packages.clear();
    const QString text = oc::CrLfToLf(answer);
    if (text.isEmpty())
        return;
    const QStringList names = update_attributes(text, "application", "name");
    const QStringList bodies = contents(text, "application");
    for (qsizetype a = 1; a < names.size(); ++a)
        for (std::size_t p = 1; p <= programs.size(); ++p)
            if (programs[p - 1].ProgramID == names[a])
                AddApplicationPackages(int32_t(p), at(bodies, a));
}

void update_session::AddApplicationPackages(int32_t number, const QString& content) {
    const UpdateProgramRecord* registered = program(number);
    if (!registered)
        return;
    const QStringList names = update_attributes(content, "package", "name");
    const QStringList displays = update_attributes(content, "package", "display");
    const QStringList versions = update_attributes(content, "package", "version");
    const QStringList bodies = contents(content, "package");
    // Entries are read from index 1, as in the other loops over these lists; names sets the count
    // and the other lists are read through at().
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString body = at(bodies, i);
        const QString version = at(versions, i);
        if (!RequirementsMet(number, body))
            continue;
        // With 1.2.0 on the server, an installed 1.1.0 gets the offer, 1.2.0 gets it only in
        // repair mode, and 1.3.0 does not.
        if (oc::IsVersionNewer(version, NO_VERSION)) {
            const QString installed = GetInstalledVersion(number, names[i]);
            // Repair mode installs the same version again, never an older one: going back would let a
            // server hold the game at a version with known faults.
            if (oc::IsVersionNewer(version, installed) || oc::IsVersionEqual(installed, NO_VERSION) ||
                (registered->RecoverMode && oc::IsVersionEqual(version, installed)))
                offer(number, names[i], at(displays, i), version, registered->RecoverMode, body);
        } else if (!CheckInstall(body, number)) {
            // A repair package: offered only when the files it names are no longer intact.
            offer(number, names[i], at(displays, i), version, false, body);
        }
    }
}

// Offers keep the manifest's order, and proceed() later matches the player's ticks to them by
// position. ListSource stays unset here, and the later steps pass over a package while it is
// empty.
void update_session::offer(int32_t number, const QString& name, const QString& display, const QString& version,
                           bool recover, const QString& content) {
    UpdatePackageRecord package;
    package.ProgramIndex = number;
    package.PackageName = name;
    package.DisplayName = display;
    package.PackageVersion = version;
    package.RecoverMode = recover;
    package.PackageXml = content;
    packages.push_back(package);
}

// All listed requirements must hold; a package that lists none passes. A requirement on anything
// but the program itself or the updater fails, as does one on the base when the program number is
// unknown.
bool update_session::RequirementsMet(int32_t number, const QString& package_content) const {
    const QStringList required = update_attributes(package_content, "requires", "package");
    const QStringList versions = update_attributes(package_content, "requires", "version");
    const UpdateProgramRecord* registered = program(number);
    for (qsizetype i = 1; i < required.size(); ++i) {
        QString current;
        if (required[i] == BASE_PACKAGE && registered)
            current = registered->ProgramVersion;
        else if (required[i] == UPDATE_PACKAGE)
            current = oc::Version();
        else
            return false;
        const QString wanted = at(versions, i);
        bool holds = false;
        // "=1.2" asks for exactly that version, "<1.2" for an older one, and a bare "1.2" for that
        // version or a newer one.
        if (wanted.startsWith(QLatin1Char('=')))
            holds = oc::IsVersionEqual(wanted.mid(1), current);
        else if (wanted.startsWith(QLatin1Char('<')))
            holds = oc::IsVersionNewer(wanted.mid(1), current);
        else
            holds = !oc::IsVersionNewer(wanted, current);
        if (!holds)
            return false;
    }
    return true;
}

// The updater answers with its own running version, which is why FinishPackages can skip writing a
// record for it. Other packages are looked up in the settings.
QString update_session::GetInstalledVersion(int32_t number, const QString& name) const {
    if (name == UPDATE_PACKAGE)
        return oc::Version();
    const UpdateProgramRecord* registered = program(number);
    if (!registered || name.isEmpty())
        return {};
    // The older settings of the update exist only on the game's first platform: no default from them.
    return read_update_setting(installed_record_name(registered->ProgramID, name));
}

// True means there is nothing to repair, so an unknown program or a package without checkinstall
// entries leads to no offer. The first file that differs settles the result as false.
bool update_session::CheckInstall(const QString& package_content, int32_t number) const {
    const UpdateProgramRecord* registered = program(number);
    if (!registered)
        return true;
    const QStringList names = update_attributes(package_content, "checkinstall", "file");
    const QStringList sizes = update_attributes(package_content, "checkinstall", "size");
    const QStringList hashes = update_attributes(package_content, "checkinstall", "hash");
    const QString folder = with_separator(registered->Path);
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        const QString file = folder + names[i];
        const QString size = at(sizes, i);
        const QString hash = at(hashes, i);
        // Size and digest are each checked only when the manifest gives them. The size goes first,
        // so a file of the wrong length is not digested.
        if (!size.isEmpty() && double(oc::FileSize(file)) != val_number(size))
            return false;
        // Both digests are put in upper case, so the letter case of the manifest's hex digits does
        // not matter.
        if (!hash.isEmpty() && oc::MD5File(file).toUpper() != hash.toUpper())
            return false;
    }
    return true;
}
