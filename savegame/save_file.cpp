// Writing a save file through a private temporary file and a rename, and the messages of the outcome.
#include "savegame/save_file.h"

#include "core/hooks.h"
#include "core/language.h"
#include "platform/util.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString MAIN_SCREEN = QStringLiteral("twkmain");

save_file_outcome failed(save_file_result result, const QString& error) { return {result, error}; }

} // namespace

save_file_outcome write_save_file(const QString& path, const QByteArray& plain, const save_cipher& cipher) {
    const QFileInfo target(path);
    // Hidden, and not matching the browser's "*.tQs", so an interrupted save never shows as a game.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return failed(save_file_result::open_failed, temp.errorString());
    if (temp.write(plain) != plain.size() || !temp.flush())
        return failed(save_file_result::write_failed, temp.errorString());
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return failed(save_file_result::write_failed, temp.errorString());
    if (cipher(temp.fileName()) == UTIL_FAILED)
        return failed(save_file_result::cipher_failed, QString());
    QString error;
    if (!rename_over(temp.fileName(), path, error))
        return failed(save_file_result::write_failed, error);
    temp.setAutoRemove(false);
    return {};
}

bool report_save_outcome(const save_file_outcome& outcome, const QString& display_name, int16_t autosave) {
    switch (outcome.result) {
    case save_file_result::written:
        if (autosave == 0)
            call_hook(g_hooks.show_message, MAIN_SCREEN, get_text(QStringLiteral("main_msg4")) + QLatin1Char(' ') + display_name);
        return true;
    case save_file_result::cipher_failed:
        if (autosave == 0)
            call_hook(g_hooks.show_message, MAIN_SCREEN, get_text(QStringLiteral("cry1_m1")) + QLatin1Char(' ') + display_name);
        return false;
    case save_file_result::open_failed:
    case save_file_result::write_failed:
        break;
    }
    call_hook(g_hooks.show_message, MAIN_SCREEN,
              QStringLiteral("Sorry, trying to save to ") + display_name + QStringLiteral(" got error code:") + outcome.error +
                  QStringLiteral(" check permissions etc."));
    // A folder that cannot be written today will not be tomorrow: the autosave stops until ticked again.
    if (autosave != 0)
        call_hook(g_hooks.untick_autosave);
    return false;
}
