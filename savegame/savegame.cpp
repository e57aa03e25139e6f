// Save games: empty until save games exist, and loading refuses every file.
#include "savegame/savegame.h"

#include "core/hooks.h"

#include <QFile>

namespace {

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
    if (savegame_tests().save_game)
        return savegame_tests().save_game(file, display_name, autosave);
    return false;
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
