// Confined paths of the online update and the one file move it and the deferred mover share.
#include "online/update_paths.h"

#include "core/globals.h"
#include "core/paths.h"
#include "platform/file_writes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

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

// Files the update writes: folders opened part by part with no link followed.

namespace {

thread_local int last_failure = 0;

// A write the system refused; its error number is kept for the player's message.
confined_write failed_with(int error) {
    last_failure = error;
    return confined_write::failed;
}

// An open descriptor, closed when it goes.
class descriptor {
public:
    descriptor() = default;
    explicit descriptor(int fd) : fd_(fd) {}
    descriptor(descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    descriptor& operator=(descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~descriptor() { reset(); }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

enum class entry_kind { absent, folder, file, link, other, unreadable };

entry_kind kind_of(int folder, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? entry_kind::absent : entry_kind::unreadable;
    if (S_ISLNK(st.st_mode))
        return entry_kind::link;
    if (S_ISDIR(st.st_mode))
        return entry_kind::folder;
    return S_ISREG(st.st_mode) ? entry_kind::file : entry_kind::other;
}

// The names in an open folder, "." and ".." left out.
QList<QByteArray> names_in(int folder) {
    QList<QByteArray> names;
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!listing) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent* e = ::readdir(listing))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names << QByteArray(e->d_name);
    ::closedir(listing);
    return names;
}

// The entry of `folder` named `name`, or the one equal to it ignoring letter case (add-on data comes from
// case-blind file systems); `name` itself when there is none.
QByteArray entry_name(int folder, const QByteArray& name) {
    if (kind_of(folder, name) != entry_kind::absent)
        return name;
    const QString wanted = QFile::decodeName(name);
    for (const QByteArray& found : names_in(folder))
        if (QFile::decodeName(found).compare(wanted, Qt::CaseInsensitive) == 0)
            return found;
    return name;
}

// The parts of `path` below the program folder; false when its text leaves the folder.
bool parts_below_base(const QString& path, QStringList& parts) {
    const std::optional<QString> relative = confined_relative_path(update_base_folder(), path);
    if (!relative)
        return false;
    parts = relative->isEmpty() ? QStringList() : relative->split(QLatin1Char('/'));
    return true;
}

// Opens the program folder, then each of `folders` inside the one before, never through a link. Missing
// folders are made when `create` is set; otherwise the walk stops with `missing`.
confined_write open_folders(const QStringList& folders, bool create, descriptor& opened) {
    const QString base = clean_base(update_base_folder());
    if (base.isEmpty())
        return confined_write::refused_path;
    // The program folder itself is where the game lives; a link to it is the player's own choice.
    descriptor folder(::open(QFile::encodeName(game_path(base)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return confined_write::missing;
    for (const QString& part : folders) {
        const QByteArray name = entry_name(folder.get(), QFile::encodeName(part));
        const entry_kind kind = kind_of(folder.get(), name);
        if (kind == entry_kind::link)
            return confined_write::refused_link;
        if (kind == entry_kind::absent) {
            if (!create)
                return confined_write::missing;
            if (::mkdirat(folder.get(), name.constData(), 0755) != 0 && errno != EEXIST)
                return failed_with(errno);
        }
        // No-follow again at the open itself: a link put in the folder's place meanwhile is refused too.
        descriptor next(::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0)
            return errno == ELOOP ? confined_write::refused_link : failed_with(errno);
        folder = std::move(next);
    }
    opened = std::move(folder);
    return confined_write::done;
}

// The folder holding the file `path` names, and the file's own name in it.
confined_write open_parent(const QString& path, bool create, descriptor& parent, QByteArray& leaf) {
    QStringList parts;
    if (!parts_below_base(path, parts) || parts.isEmpty())
        return confined_write::refused_path;
    const QString last = parts.takeLast();
    const confined_write opened = open_folders(parts, create, parent);
    if (opened == confined_write::done)
        leaf = entry_name(parent.get(), QFile::encodeName(last));
    return opened;
}

confined_write refusal_of_leaf(entry_kind kind) {
    if (kind == entry_kind::link)
        return confined_write::refused_link;
    if (kind == entry_kind::absent || kind == entry_kind::file)
        return confined_write::done;
    return failed_with(kind == entry_kind::folder ? EISDIR : EEXIST);
}

constexpr int FRESH_NAME_ATTEMPTS = 64;

// Creates a file of a fresh name in `folder`, never opening one that exists (O_EXCL): whatever was planted
// there, a link or another name of a file elsewhere, is passed over. Short names, so that a long target
// name leaves room.
descriptor create_fresh(int folder, QByteArray& name) {
    for (int attempt = 0; attempt < FRESH_NAME_ATTEMPTS; ++attempt) {
        name = ".twkupd-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        descriptor fd(::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.get() >= 0 || errno != EEXIST)
            return fd;
    }
    return descriptor();
}

// Copies an open file into a new file in `folder` and renames it onto `leaf`: a move across file systems.
// Every write is checked, so a disk that fills up leaves the old file and no part of the new one.
confined_write copy_into(int source, int folder, const QByteArray& leaf) {
    QByteArray part;
    descriptor out = create_fresh(folder, part);
    if (out.get() < 0)
        return failed_with(errno);
    char buffer[64 * 1024];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0 || !write_fully(out.get(), buffer, n, error))
            break;
    }
    if (error == 0 && ::close(out.release()) != 0)
        error = errno;
    if (error == 0 && rename_entry(folder, part.constData(), folder, leaf.constData()) != 0)
        error = errno;
    if (error == 0)
        return confined_write::done;
    ::unlinkat(folder, part.constData(), 0);
    return failed_with(error);
}

} // namespace

int confined_failure() { return last_failure; }

confined_write make_confined_folder(const QString& folder, bool parents) {
    QStringList parts;
    if (!parts_below_base(folder, parts))
        return confined_write::refused_path;
    if (parts.isEmpty())
        return confined_write::done;
    descriptor opened;
    if (parents)
        return open_folders(parts, true, opened);
    const QString last = parts.takeLast();
    const confined_write parent = open_folders(parts, false, opened);
    if (parent != confined_write::done)
        return parent;
    QStringList one{last};
    descriptor made;
    return open_folders(parts + one, true, made);
}

int create_confined_beside(const QString& path, QString& created, confined_write& why) {
    last_failure = 0;
    descriptor parent;
    QByteArray leaf;
    why = open_parent(path, false, parent, leaf);
    if (why != confined_write::done)
        return -1;
    QByteArray name;
    descriptor fd = create_fresh(parent.get(), name);
    if (fd.get() < 0) {
        why = failed_with(errno);
        return -1;
    }
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    created = path.left(cut) + QFile::decodeName(name);
    return fd.release();
}

confined_write move_confined(const QString& source, const QString& destination) {
    last_failure = 0;
    descriptor from, to;
    QByteArray from_leaf, to_leaf;
    confined_write result = open_parent(source, false, from, from_leaf);
    if (result != confined_write::done)
        return result;
    const entry_kind source_kind = kind_of(from.get(), from_leaf);
    if (source_kind != entry_kind::file)
        return source_kind == entry_kind::absent ? confined_write::missing : refusal_of_leaf(source_kind);
    result = open_parent(destination, false, to, to_leaf);
    if (result != confined_write::done)
        return result == confined_write::missing ? failed_with(ENOENT) : result;
    result = refusal_of_leaf(kind_of(to.get(), to_leaf));
    if (result != confined_write::done)
        return result;
    if (rename_entry(from.get(), from_leaf.constData(), to.get(), to_leaf.constData()) == 0)
        return confined_write::done;
    if (errno != EXDEV)
        return failed_with(errno);
    descriptor in(::openat(from.get(), from_leaf.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0)
        return failed_with(errno);
    result = copy_into(in.get(), to.get(), to_leaf);
    if (result == confined_write::done)
        ::unlinkat(from.get(), from_leaf.constData(), 0);
    return result;
}

confined_write remove_confined(const QString& path) {
    descriptor parent;
    QByteArray leaf;
    const confined_write opened = open_parent(path, false, parent, leaf);
    if (opened == confined_write::missing)
        return confined_write::done;
    if (opened != confined_write::done)
        return opened;
    const entry_kind kind = kind_of(parent.get(), leaf);
    if (kind == entry_kind::absent)
        return confined_write::done;
    if (kind != entry_kind::file)
        return refusal_of_leaf(kind);
    return ::unlinkat(parent.get(), leaf.constData(), 0) == 0 ? confined_write::done : failed_with(errno);
}

confined_write make_confined_runnable(const QString& path) {
    descriptor parent;
    QByteArray leaf;
    const confined_write opened = open_parent(path, false, parent, leaf);
    if (opened != confined_write::done)
        return opened;
    descriptor file(::openat(parent.get(), leaf.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0)
        return errno == ELOOP ? confined_write::refused_link : confined_write::missing;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(file.get(), st.st_mode | S_IXUSR) != 0)
        return confined_write::failed;
    return confined_write::done;
}

confined_write check_confined(const QString& path) {
    last_failure = 0;
    QStringList parts;
    if (!parts_below_base(path, parts) || parts.isEmpty())
        return confined_write::refused_path;
    const QString base = clean_base(update_base_folder());
    // A name the system cannot hold would fail only at its move, after others had moved.
    if (QFile::encodeName(game_path(base + parts.join(QLatin1Char('/')))).size() >= PATH_MAX)
        return failed_with(ENAMETOOLONG);
    for (const QString& part : parts)
        if (QFile::encodeName(part).size() > NAME_MAX)
            return failed_with(ENAMETOOLONG);
    descriptor folder(::open(QFile::encodeName(game_path(base)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed_with(errno);
    // Down the folders that exist; the file goes into the deepest of them or into folders made there.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray name = entry_name(folder.get(), QFile::encodeName(parts[i]));
        const entry_kind kind = kind_of(folder.get(), name);
        if (kind == entry_kind::link)
            return confined_write::refused_link;
        if (kind == entry_kind::absent)
            break;
        if (i + 1 == parts.size()) {
            const confined_write in_place = refusal_of_leaf(kind);
            if (in_place != confined_write::done)
                return in_place;
            break;
        }
        if (kind != entry_kind::folder)
            return failed_with(ENOTDIR);
        descriptor next(::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0)
            return errno == ELOOP ? confined_write::refused_link : failed_with(errno);
        folder = std::move(next);
    }
    return ::faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? confined_write::done : failed_with(errno);
}

QString first_link_on(const QString& path) {
    QStringList parts;
    QString walked = clean_base(update_base_folder());
    if (walked.isEmpty() || !parts_below_base(path, parts))
        return {};
    for (const QString& part : parts) {
        walked = game_path(walked + part);
        if (QFileInfo(walked).isSymLink())
            return walked;
        walked += QLatin1Char('/');
    }
    return {};
}

int hold_new_folder(const QString& folder, confined_write& why) {
    last_failure = 0;
    descriptor parent;
    QByteArray leaf;
    why = open_parent(folder, false, parent, leaf);
    if (why != confined_write::done)
        return -1;
    if (::mkdirat(parent.get(), leaf.constData(), 0755) != 0) {
        why = failed_with(errno);
        return -1;
    }
    descriptor held(::openat(parent.get(), leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (held.get() < 0 || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0) {
        why = failed_with(errno);
        return -1;
    }
    return held.release();
}

confined_write remove_empty_confined_folder(const QString& folder) {
    descriptor parent;
    QByteArray leaf;
    const confined_write opened = open_parent(folder, false, parent, leaf);
    if (opened != confined_write::done)
        return opened;
    if (kind_of(parent.get(), leaf) != entry_kind::folder)
        return confined_write::failed;
    return ::unlinkat(parent.get(), leaf.constData(), AT_REMOVEDIR) == 0 ? confined_write::done : failed_with(errno);
}

namespace {

// Removes the files and links in an open folder (a link itself, never what it leads to); folders stay.
void remove_entries(int folder) {
    for (const QByteArray& name : names_in(folder))
        if (kind_of(folder, name) != entry_kind::folder)
            ::unlinkat(folder, name.constData(), 0);
}

// Opens an existing folder below the program folder, through real folders only.
bool open_existing_folder(const QString& folder, descriptor& opened) {
    QStringList parts;
    return parts_below_base(folder, parts) && !parts.isEmpty() && open_folders(parts, false, opened) == confined_write::done;
}

} // namespace

void remove_run_folder(const QString& folder) {
    descriptor run;
    if (!open_existing_folder(folder, run))
        return;
    remove_entries(run.get());
    run.reset();
    remove_empty_confined_folder(folder);
}

void clear_download_folder(const QString& folder) {
    descriptor download;
    if (!open_existing_folder(folder, download))
        return;
    remove_entries(download.get());
    for (const QByteArray& name : names_in(download.get())) {
        if (kind_of(download.get(), name) != entry_kind::folder)
            continue;
        descriptor run(::openat(download.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // A run still going holds its folder: its files are its own.
        if (run.get() < 0 || ::flock(run.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        remove_entries(run.get());
        ::unlinkat(download.get(), name.constData(), AT_REMOVEDIR);
    }
}
