// Confined paths of the online update and the one file move it and the deferred mover share.
#include "online/update_paths.h"

#include "core/globals.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

QString with_slashes(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// The base as a clean absolute folder ending in "/", or empty when there is none to confine to.
QString clean_base(const QString& base) {
    const QString b = with_slashes(base);
    if (b.isEmpty() || !b.startsWith(QLatin1Char('/')))
        return {};
    QString clean = QDir::cleanPath(b);
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

std::filesystem::path native(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

} // namespace

std::optional<QString> confined_relative_path(const QString& path) {
    const QString p = with_slashes(path);
    // The server names files for another system: a leading separator, a drive ("c:") or a stream ("a:b")
    // would each reach past the folder there.
    if (p.startsWith(QLatin1Char('/')) || p.contains(QLatin1Char(':')) || p.contains(QChar(0)))
        return std::nullopt;
    QStringList kept;
    for (const QString& part : p.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (!part.isEmpty() && part != QLatin1String("."))
            kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

std::optional<QString> confined_relative_path(const QString& base, const QString& path) {
    const QString b = clean_base(base);
    if (b.isEmpty())
        return std::nullopt;
    const QString p = with_slashes(path);
    if (p.startsWith(b))
        return confined_relative_path(p.mid(b.size()));
    if (p + QLatin1Char('/') == b)
        return QString();
    return confined_relative_path(p);
}

QString confined_path(const QString& base, const QString& path) {
    const std::optional<QString> relative = confined_relative_path(base, path);
    if (!relative)
        return {};
    const QString b = clean_base(base);
    return game_path(relative->isEmpty() ? b.chopped(b.size() > 1 ? 1 : 0) : b + *relative);
}

QString update_base_folder() { return g_app_path; }

QString update_path(const QString& path) { return confined_path(update_base_folder(), path); }

bool move_replacing(const QString& source, const QString& destination) {
    std::error_code error;
    std::filesystem::rename(native(source), native(destination), error);
    if (!error)
        return true;
    if (error != std::errc::cross_device_link)
        return false;
    if (!std::filesystem::copy_file(native(source), native(destination),
                                    std::filesystem::copy_options::overwrite_existing, error))
        return false;
    return std::filesystem::remove(native(source), error);
}
