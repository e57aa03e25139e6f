// Writing a save file through a private temporary file and a rename, and the messages of the outcome.
#include "savegame/save_file.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "platform/file_writes.h"
#include "platform/leftovers.h"
#include "savegame/save_format.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace {

const QString MAIN_SCREEN = QStringLiteral("twkmain");

save_file_outcome failed(save_file_result result, const QString& error) { return {result, error}; }

// The error of the open says what happened; the folder only tells a missing folder (or a link to a file, a loop
// of links in its place), and a read-only one (no write mark at all) from one that belongs to somebody else.
QString open_cause(const QFileInfo& target, int error) {
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return folder_error_words(folder.absoluteFilePath(), ENOENT);
    struct stat marks {};
    const bool read_only = ::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &marks) == 0 &&
                           (marks.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if ((error == EACCES || error == EPERM) && read_only)
        return QStringLiteral("the folder is read-only");
    if (error != 0)
        return file_error_words(error);
    return file_error_words(folder.isWritable() ? EIO : EACCES);
}

bool write_all(int fd, const QByteArray& bytes, int& error) {
    if (!write_fully(fd, bytes.constData(), bytes.size(), error))
        return false;
    if (::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// The rename lives in the folder's own entries: without this a power cut may bring the old file back.
void sync_folder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The longest file name the disk under `folder` takes, in bytes.
qsizetype longest_name(const QString& folder) {
    const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return most > 0 ? qsizetype(most) : qsizetype(NAME_MAX);
}

// A save's temporary file is ".<name>.<moment><six letters>": hidden, and not matching the browser's "*.tQs", so an
// interrupted save never shows as a game. The moment the save began (milliseconds since the epoch, eleven hex
// digits) is in the name, so the clean-up of a later start tells what a killed save left from a player's own hidden
// file of a like name (".mine.tQs.backup"): a leftover was written in the moments after its name's moment.
constexpr int MOMENT_DIGITS = 11;
const QByteArray RANDOM_LETTERS = QByteArrayLiteral("XXXXXX");
const QRegularExpression LEFTOVER_NAME(QStringLiteral("^\\..+") + QRegularExpression::escape(SAVE_EXTENSION) +
                                       QStringLiteral("\\.([0-9a-f]{%1})[0-9A-Za-z]{6}$").arg(MOMENT_DIGITS));

QByteArray temporary_suffix(qint64 began_ms) {
    return '.' + QByteArray::number(began_ms, 16).rightJustified(MOMENT_DIGITS, '0') + RANDOM_LETTERS;
}

// A name near the disk's limit is shortened before its extension: the temporary name adds its suffix, and a save
// whose own name fits is not refused for it. It still ends ".tQs.<suffix>" for the clean-up.
QByteArray temporary_name(const QString& name, qsizetype most, qint64 began_ms) {
    const QByteArray suffix = temporary_suffix(began_ms);
    QByteArray leaf = QFile::encodeName(QLatin1Char('.') + name) + suffix;
    if (leaf.size() <= most)
        return leaf;
    QString stem = name.endsWith(SAVE_EXTENSION) ? name.chopped(SAVE_EXTENSION.size()) : name;
    do {
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
        leaf = QFile::encodeName(QLatin1Char('.') + stem + SAVE_EXTENSION) + suffix;
    } while (leaf.size() > most && !stem.isEmpty());
    return leaf;
}

// When the save that would leave a file of this name began, in nanoseconds; none for any other name.
std::optional<qint64> save_moment(const QString& name) {
    const QRegularExpressionMatch found = LEFTOVER_NAME.match(name);
    if (!found.hasMatch())
        return std::nullopt;
    bool read = false;
    const qint64 began_ms = found.captured(1).toLongLong(&read, 16);
    return read ? std::optional<qint64>(began_ms * 1'000'000LL) : std::nullopt;
}

// The temporary file beside the save: removed unless it took the save's place, then closed. Its lock goes with
// the last descriptor, once the file is gone or has become the save.
struct temporary_file {
    QByteArray path;
    int fd = -1;
    int lock = -1; // a second descriptor of the same open file: the lock outlives the checked close of `fd`
    bool kept = false;
    ~temporary_file() {
        if (!kept && !path.isEmpty())
            ::unlink(path.constData());
        for (const int open : {fd, lock})
            if (open >= 0)
                ::close(open);
    }
};

// Another copy of the game may share the games folder, and its start-up clears the temporary files a killed save
// left: the one being written is locked (flock) from its making until it took the save's place, and only
// unlocked ones are cleared. Should such a clean-up have cleared the new file before the lock was taken, its
// name is gone by then, and another is made. A disk that keeps no locks still saves.
int make_locked_temporary(QByteArray& path) {
    const QByteArray pattern = path;
    for (int attempt = 0;; ++attempt) {
        path = pattern;
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat marks {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &marks) != 0 || marks.st_nlink > 0 || attempt == 3)
            return fd;
        ::close(fd);
    }
}

} // namespace

save_file_outcome write_save_file(const QString& path, QByteArray plain, const save_cipher& cipher,
                                  const std::function<void()>& before_rename) {
    if (!cipher(plain))
        return failed(save_file_result::cipher_failed, QString());
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return failed(save_file_result::open_failed, QStringLiteral("there is a folder or a device of that name"));
    const QString folder = target.absolutePath();
    const qsizetype most = longest_name(folder);
    // A name the disk cannot hold is refused before anything is written, in words rather than as a missing file.
    if (QFile::encodeName(target.fileName()).size() > most)
        return failed(save_file_result::name_too_long, file_error_words(ENAMETOOLONG));
    temporary_file temp;
    temp.path = QFile::encodeName(folder) + '/' + temporary_name(target.fileName(), most, QDateTime::currentMSecsSinceEpoch());
    temp.fd = make_locked_temporary(temp.path);
    if (temp.fd < 0) {
        const int error = errno;
        temp.path.clear();
        return failed(save_file_result::open_failed, open_cause(target, error));
    }
    int error = 0;
    if (!write_all(temp.fd, plain, error))
        return failed(save_file_result::write_failed, file_error_words(error));
    temp.lock = ::fcntl(temp.fd, F_DUPFD_CLOEXEC, 0);
    const int fd = std::exchange(temp.fd, -1);
    if (::close(fd) != 0)
        return failed(save_file_result::write_failed, file_error_words(errno));
    if (before_rename)
        before_rename();
    if (rename_entry(AT_FDCWD, temp.path.constData(), AT_FDCWD, QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return failed(save_file_result::write_failed, file_error_words(errno));
    temp.kept = true;
    sync_folder(folder);
    return {};
}

void remove_stale_save_files(const QString& folder) { remove_leftovers_of_rewrites(folder, save_moment); }

bool report_save_outcome(const save_file_outcome& outcome, const QString& display_name, int16_t autosave) {
    switch (outcome.result) {
    case save_file_result::written:
        if (autosave == 0)
            call_hook(g_hooks.kit.show_message, MAIN_SCREEN, get_text(QStringLiteral("main_msg4")) + QLatin1Char(' ') + display_name);
        return true;
    case save_file_result::cipher_failed:
        call_hook(g_hooks.kit.show_message, MAIN_SCREEN, get_text(QStringLiteral("cry1_m1")) + QLatin1Char(' ') + display_name);
        break;
    case save_file_result::open_failed:
    case save_file_result::write_failed:
        call_hook(g_hooks.kit.show_message, MAIN_SCREEN,
                  QStringLiteral("Sorry, trying to save to ") + display_name + QStringLiteral(" got error code:") +
                      outcome.error + QStringLiteral(" check permissions etc."));
        break;
    case save_file_result::name_too_long:
        // Permissions have nothing to do with it: the player is asked for a shorter name.
        call_hook(g_hooks.kit.show_message, MAIN_SCREEN,
                  QStringLiteral("Sorry, trying to save to ") + display_name + QStringLiteral(" got error code:") +
                      outcome.error + QStringLiteral(". Please type a shorter name."));
        break;
    }
    // A save that failed today fails tomorrow: the autosave stops until ticked again, so the player is
    // told once instead of every day.
    if (autosave != 0) {
        g_live_options.autosave = false;
        call_hook(g_hooks.wizard.untick_autosave);
    }
    return false;
}
