// Paths from the game's text.
#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& data_folder_setting() {
    static QString folder;
    return folder;
}

QString program_data_folder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.endsWith(QLatin1String("/bin"), Qt::CaseInsensitive))
        dir.chop(4);
    return dir;
}

// One path part in `dir`, its exact name first, else the first entry equal ignoring case.
QString find_part(const QString& dir, const QString& part) {
    if (QFileInfo::exists(dir + QLatin1Char('/') + part))
        return part;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0)
            return e;
    return part;
}

} // namespace

QString data_folder() {
    QString& f = data_folder_setting();
    if (f.isEmpty())
        f = program_data_folder();
    return f;
}

void set_data_folder(const QString& folder) { data_folder_setting() = QDir::cleanPath(folder); }

QString game_path(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = p.startsWith(QLatin1Char('/'));
    QString resolved = absolute ? QStringLiteral("/") : data_folder();
    if (QFileInfo::exists(absolute ? p : resolved + QLatin1Char('/') + p))
        return absolute ? p : resolved + QLatin1Char('/') + p;
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += find_part(resolved, part);
    }
    return resolved;
}

bool is_plain_file_name(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    return true;
}
