// The settings' lock: each copy of the game's turn at it, what no running copy holds cleared out of its way, and
// what a killed rewrite left beside it.
#include "core/settings_lock.h"

#include "platform/file_writes.h"
#include "platform/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// Qt locks its lock file (flock) in the instant after making it, before it writes its process into it. In a turn no
// copy of the game is in that instant; one outside the turns (an older version of the game) may be, for as long
// as this after making the lock.
constexpr std::chrono::milliseconds LOCK_MAKING_MOMENT(300);

// How many times an entry that changed under the look is looked at again.
constexpr int LOOKS = 3;

int& turns_held() {
    static int held = 0;
    return held;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// How long ago the entry was made or last written.
std::chrono::nanoseconds age_of(const struct stat& entry) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return now - (std::chrono::seconds(entry.st_mtim.tv_sec) + std::chrono::nanoseconds(entry.st_mtim.tv_nsec));
}

enum class clearing { clear, held, refused };

// Whatever stands at `name` goes unless a running process holds it as its lock (flock) or, a regular file, it was
// made a moment ago and may be in its maker's hands yet. `entry` and `error` tell what could not go, and why.
clearing clear_entry(const QByteArray& name, struct stat& entry, int& error) {
    bool looked_again = false;
    for (int look = 0; look < LOOKS; ++look) {
        if (::lstat(name.constData(), &entry) != 0)
            return clearing::clear; // nothing there, or a folder that cannot be searched, where Qt's making fails at once
        int fd = -1;
        if (S_ISREG(entry.st_mode)) {
            // Another user's lock of mode 600 cannot be opened to look; a copy of the game that held it would hold its
            // turn too.
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat opened {};
            if (fd >= 0 && (::fstat(fd, &opened) != 0 || !same_file(opened, entry))) {
                ::close(fd);
                continue;
            }
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                return clearing::held;
            }
            if (const auto age = age_of(entry); age < LOCK_MAKING_MOMENT) {
                if (fd >= 0)
                    ::close(fd);
                if (looked_again)
                    return clearing::held;
                looked_again = true;
                std::this_thread::sleep_for(LOCK_MAKING_MOMENT - std::max(age, std::chrono::nanoseconds(0)));
                continue;
            }
        }
        // A link goes, never what it leads to.
        struct stat still {};
        const bool changed = ::lstat(name.constData(), &still) == 0 && !same_file(still, entry);
        const int removal = changed ? -1 : S_ISDIR(entry.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData());
        const bool removed = !changed && (removal == 0 || errno == ENOENT);
        error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!changed)
            return removed ? clearing::clear : clearing::refused;
    }
    return clearing::held;
}

// Why the entry at `name` could not be removed.
QString refusal_words(const QByteArray& name, const struct stat& entry, int error) {
    if (S_ISDIR(entry.st_mode) && (error == ENOTEMPTY || error == EEXIST))
        return QStringLiteral("it is a folder that holds files");
    if (error == EPERM || error == EACCES) {
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return file_error_words(errno);
        if (entry.st_uid != ::geteuid())
            return QStringLiteral("it belongs to another user");
        if (error == EPERM)
            return QStringLiteral("it is locked against changes");
    }
    return file_error_words(error);
}

qint64 modified_ns(const struct stat& entry) { return qint64(entry.st_mtim.tv_sec) * 1'000'000'000LL + entry.st_mtim.tv_nsec; }

} // namespace

// A kill while Qt rewrote the file leaves its new copy beside it under a name of six random letters
// ("Tidewick.ini.AbCdEf"), which nothing else removes, and with it the lock Qt took for the rewrite, naming a
// process that is gone. Names alone cannot tell such a copy from the player's own ("Tidewick.ini.MyCopy"), so the
// first opening in a run removes one only when that lock was left: a regular file of this user with no other link,
// both written and last changed in the moments of the rewrite after the lock's taking. A copy of the game in the
// middle of a rewrite holds the lock and keeps its own, and a leftover the game cannot tell stays.
void remove_rewrite_leftovers(const QString& file) {
    static QStringList cleared;
    if (cleared.contains(file))
        return;
    cleared << file;
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QString lock_name = file + QStringLiteral(".lock");
    struct stat lock {};
    if (!folder.exists() || ::lstat(QFile::encodeName(lock_name).constData(), &lock) != 0 || !S_ISREG(lock.st_mode))
        return;
    // Qt takes over a lock whose process is gone, and only such a one.
    QLockFile rewrite(lock_name);
    if (!rewrite.tryLock(0))
        return;
    const QRegularExpression leftover(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                                      QStringLiteral("\\.[A-Za-z]{6}$"));
    const qint64 taken = modified_ns(lock);
    remove_leftovers_of_rewrites(folder.absolutePath(), [&](const QString& name) -> std::optional<qint64> {
        if (!leftover.match(name).hasMatch())
            return std::nullopt;
        return taken;
    });
}

settings_lock_turn::settings_lock_turn(const QString& file) : lock_(file + QStringLiteral(".lock")) {
    if (turns_held()++ > 0)
        return;
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    folder_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int locked = -1;
    while (folder_ >= 0 && (locked = ::flock(folder_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (folder_ >= 0 && locked != 0) {
        ::close(folder_);
        folder_ = -1;
    }
    // Qt locks its removal of a lock it takes for stale with a lock of its own, and reads what it finds there: a
    // FIFO would hold it without end.
    struct stat entry {};
    int error = 0;
    clear_entry(QFile::encodeName(lock_ + QStringLiteral(".rmlock")), entry, error);
}

settings_lock_turn::~settings_lock_turn() {
    if (folder_ >= 0)
        ::close(folder_);
    --turns_held();
}

QString settings_lock_turn::clear_the_lock() const {
    const QByteArray name = QFile::encodeName(lock_);
    struct stat entry {};
    int error = 0;
    return clear_entry(name, entry, error) == clearing::refused ? refusal_words(name, entry, error) : QString();
}
