// save_game: the running game copied on the game thread, made into save text, checked, enciphered and written
// safely on a worker, and the player told; the load and the reset through their readers unless a test put its own in their place.
#include "savegame/savegame.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/settings.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "savegame/save_data.h"
#include "savegame/save_file.h"
#include "savegame/save_format.h"
#include "savegame/save_in_flight.h"
#include "savegame/save_state.h"
#include "screenkit/flic.h"

namespace {

// The game is copied here, on the game thread; its text, the check value, the cipher and the file follow on the
// worker, which reads nothing but the copy. False when nothing could be started (told already).
bool start_running_game_save(const QString& file, const QString& display_name, int16_t autosave) {
    // The previous save's outcome first: a failed autosave has switched the autosave off by now.
    wait_for_save_in_flight();
    QString salt;
    QByteArray pass_phrase;
    try {
        salt = save_game_salt();
        pass_phrase = save_game_pass_phrase();
    } catch (const settings_error& e) {
        // Without the installation's keys the file could not be checked or read: nothing is written.
        return report_save_outcome({save_file_result::open_failed, e.description}, display_name, autosave);
    }
    start_save(
        [file, state = take_save_state(), salt, pass_phrase, hold = savegame_tests().hold_writer,
         hold_rename = savegame_tests().hold_before_rename] {
            if (hold)
                hold();
            return write_save_file(
                file, encode_1252(make_plain_layer(build_save_data(state), salt)),
                [&](QByteArray& bytes) {
                    cipher_bytes(bytes, pass_phrase);
                    return true;
                },
                hold_rename);
        },
        display_name, autosave);
    return true;
}

} // namespace

savegame_test_bodies& savegame_tests() {
    static savegame_test_bodies bodies;
    return bodies;
}

bool save_game(QString& file, QString& display_name, int16_t& autosave) {
    const hourglass busy;
    do_events(2); // the pointer shows before the work starts
    if (!start_running_game_save(file, display_name, autosave))
        return false;
    return wait_for_save_in_flight();
}

void save_game_in_background(const QString& file, const QString& display_name) {
    start_running_game_save(file, display_name, -1);
}

bool load_game(const QString& file, const std::function<void(const QString&)>& progress) {
    close_flic(); // an animation of the game being left does not play on over the loaded one
    wait_for_save_in_flight(); // the file may be the one being written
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
