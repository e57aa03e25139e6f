// Writing a save file through a private temporary file and a rename, and the messages of the outcome.
#include "savegame/save_file.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "platform/file_writes.h"
#include "platform/util.h"
#include "savegame/save_format.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString MAIN_SCREEN = QStringLiteral("twkmain");

save_file_outcome failed(save_file_result result, const QString& error) { return {result, error}; }

// The error of the open says what happened; the folder only tells a missing folder, and a read-only one (no
// write mark at all) from one that belongs to somebody else.
QString open_cause(const QFileInfo& target, int error) {
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return file_error_words(ENOENT);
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

const QString TEMP_SUFFIX = QStringLiteral(".XXXXXX");

} // namespace

save_file_outcome write_save_file(const QString& path, QByteArray plain, const save_cipher& cipher) {
    if (!cipher(plain))
        return failed(save_file_result::cipher_failed, QString());
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return failed(save_file_result::open_failed, QStringLiteral("there is a folder or a device of that name"));
    // Hidden, and not matching the browser's "*.tQs", so an interrupted save never shows as a game.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + TEMP_SUFFIX);
    errno = 0;
    if (!temp.open())
        return failed(save_file_result::open_failed, open_cause(target, errno));
    int error = 0;
    if (!write_all(int(temp.handle()), plain, error))
        return failed(save_file_result::write_failed, file_error_words(error));
    temp.close();
    QString rename_error;
    if (!rename_over(temp.fileName(), path, rename_error))
        return failed(save_file_result::write_failed, rename_error);
    temp.setAutoRemove(false);
    sync_folder(target.absolutePath());
    return {};
}

void remove_stale_save_files(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral(".*") + SAVE_EXTENSION + QStringLiteral(".??????")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    for (const QString& name : dir.entryList())
        dir.remove(name);
}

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
    }
    // A save that failed today fails tomorrow: the autosave stops until ticked again, so the player is
    // told once instead of every day.
    if (autosave != 0) {
        g_live_options.autosave = false;
        call_hook(g_hooks.wizard.untick_autosave);
    }
    return false;
}
