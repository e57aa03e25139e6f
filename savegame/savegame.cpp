// save_game: the running game built into save text, written safely and enciphered, and the player told; loading
// refuses every file until it exists.
#include "savegame/savegame.h"

#include "core/codec.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "savegame/save_data.h"
#include "savegame/save_file.h"
#include "savegame/save_format.h"

#include <QFile>

namespace {

save_file_outcome write_running_game(const QString& file) {
    try {
        const QString salt = save_game_salt();
        const QByteArray pass_phrase = save_game_pass_phrase();
        const QByteArray plain = encode_1252(make_plain_layer(build_save_data(), salt));
        return write_save_file(file, plain, [&](const QString& path) { return cipher_file(path, pass_phrase); });
    } catch (const settings_error& e) {
        // Without the installation's keys the file could not be checked or read: nothing is written.
        return {save_file_result::open_failed, e.description};
    }
}

// What the reader reports about a file it cannot take, in its own words.
void report_unreadable(const QString& path, const QString& reason,
                       const std::function<void(const QString& text)>& progress) {
    if (progress)
        progress(QStringLiteral("load failed "));
    call_hook(g_hooks.kit.show_message, QStringLiteral("twkIntro1"),
              QStringLiteral("Sorry, trying to load from \r\n") + path + QStringLiteral("\r\n got error code:") + reason);
}

} // namespace

savegame_test_bodies& savegame_tests() {
    static savegame_test_bodies bodies;
    return bodies;
}

bool save_game(QString& file, QString& display_name, int16_t& autosave) {
    save_file_outcome outcome;
    {
        const hourglass busy;
        do_events(2); // the pointer shows before the work starts
        outcome = write_running_game(file);
    }
    return report_save_outcome(outcome, display_name, autosave);
}

bool load_game(const QString& file, const std::function<void(const QString& text)>& progress) {
    if (savegame_tests().load_game)
        return savegame_tests().load_game(file, progress);
    if (progress)
        progress(QStringLiteral("Start loading ") + file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        report_unreadable(file, f.errorString(), progress);
        return false;
    }
    report_unreadable(file, QStringLiteral("this version cannot read saved games"), progress);
    return false;
}

void reset_gamedata() {
    if (savegame_tests().reset_gamedata)
        savegame_tests().reset_gamedata();
}
