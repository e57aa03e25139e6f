// Paths from the game's text.
#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Empty means not set yet; data_folder() then works the folder out and stores it here through the
// reference.
QString& data_folder_setting() {
    static QString folder;
    return folder;
}

QString& user_data_folder_setting() {
    static QString folder;
    return folder;
}

// One path part in `dir`, its exact name first, else the first entry equal ignoring case.
QString find_part(const QString& dir, const QString& part) {
    // The exact name wins, so where two entries differ only by case the spelling asked for is
    // taken and the folder is not listed.
    if (QFileInfo::exists(dir + QLatin1Char('/') + part))
        return part;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0)
            return e;
    return part;
}

} // namespace

QString data_folder_of(const QString& program_folder) {
    QString dir = program_folder;
    // With a closing "/" the endings below match whole folder names only: "/opt/bin" matches
    // "/bin/", but "/opt/mybin" does not.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QLatin1String program_copy("/vbprog2021/");
    const QLatin1String bin("/bin/");
    // "/g/vbprog2021/" becomes "/g/cdrom2021/". For "bin" one character less than the ending is
    // cut, which keeps the parent's "/": "/opt/game/bin/" becomes "/opt/game/".
    if (dir.endsWith(program_copy, Qt::CaseInsensitive))
        dir = dir.left(dir.size() - program_copy.size()) + QLatin1String("/cdrom2021/");
    else if (dir.endsWith(bin, Qt::CaseInsensitive))
        dir.chop(bin.size() - 1);
    // The closing "/" goes again, except when it is the whole path, as for a program in "/bin".
    if (dir.size() > 1)
        dir.chop(1);
    return dir;
}

QString data_folder() {
    QString& f = data_folder_setting();
    // Worked out at the first call and kept from then on. Unless set_data_folder() came earlier,
    // this needs the QCoreApplication object to exist.
    if (f.isEmpty())
        f = data_folder_of(QCoreApplication::applicationDirPath());
    return f;
}

void set_data_folder(const QString& folder) { data_folder_setting() = QDir::cleanPath(folder); }

QString user_data_folder() {
    const QString& f = user_data_folder_setting();
    // Unlike the data folder, the standard location is not stored but asked for at each call.
    return f.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : f;
}

void set_user_data_folder(const QString& folder) {
    user_data_folder_setting() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString game_path(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = p.startsWith(QLatin1Char('/'));
    QString resolved = absolute ? QStringLiteral("/") : data_folder();
    // A path spelled exactly needs no folder listing; only a miss goes on to the walk below.
    if (QFileInfo::exists(absolute ? p : resolved + QLatin1Char('/') + p))
        return absolute ? p : resolved + QLatin1Char('/') + p;
    // Each part is looked up inside the folder resolved so far, so a corrected spelling carries
    // over to the parts after it. Once a part is missing, the later ones find nothing either and
    // keep their spelling.
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // The root already ends in "/", so an absolute path does not start with two.
        if (!resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += find_part(resolved, part);
    }
    return resolved;
}

bool has_control_character(const QString& name) {
    for (const QChar c : name) {
        const QChar::Category kind = c.category();
        // U+2028 and U+2029 have categories of their own, so testing for control characters alone
        // would let these line breaks through.
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

bool is_plain_file_name(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators are refused because game_path() turns "\" into "/", which would split the
    // name into folders.
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    return true;
}
