// save_game: the running game built into save text, written safely and enciphered, and the player told; the
// load and the reset through their readers unless a test put its own in their place.
#include "savegame/savegame.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/settings.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "savegame/save_data.h"
#include "savegame/save_file.h"
#include "savegame/save_format.h"
#include "screenkit/flic.h"

namespace {

save_file_outcome write_running_game(const QString& file) {
    try {
        const QString salt = save_game_salt();
        const QByteArray pass_phrase = save_game_pass_phrase();
        const QByteArray plain = encode_1252(make_plain_layer(build_save_data(), salt));
        return write_save_file(file, plain, [&](QByteArray& bytes) {
            cipher_bytes(bytes, pass_phrase);
            return true;
        });
    } catch (const settings_error& e) {
        // Without the installation's keys the file could not be checked or read: nothing is written.
        return {save_file_result::open_failed, e.description};
    }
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

bool load_game(const QString& file, const std::function<void(const QString&)>& progress) {
    close_flic(); // an animation of the game being left does not play on over the loaded one
    if (savegame_tests().load_game)
        return savegame_tests().load_game(file, progress);
    return read_game_file(file, progress);
}

void reset_gamedata() {
    if (savegame_tests().reset_gamedata)
        savegame_tests().reset_gamedata();
    else
        clear_game_state();
}
