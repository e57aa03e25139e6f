// The program's entry: the application object and the first screen.
#include "game/hour_tick.h"
#include "newgame/saved_games.h"
#include "platform/allocator.h"
#include "platform/widgets/flic_window.h"
#include "platform/widgets/mci_player.h"
#include "savegame/save_file.h"
#include "savegame/save_in_flight.h"
#include "screens/manoeuvre/twksim2d.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/entry/entry_screens.h"
#include "screens/events/event_hooks.h"
#include "screens/harbour/twkfreight.h"
#include "screens/kit/hidden_windows.h"
#include "screens/kit/modal_on_top.h"
#include "screens/kit/screen_kit.h"
#include "screens/office/twk_winner.h"
#include "screens/network/frm_chat.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkpleite.h"
#include "screens/online/frmonlineupdate.h"
#include "screens/online/twk_highscore.h"
#include "screens/savegame/twksaveload.h"
#include "screens/simulators/twkradar.h"
#include "screens/startup/twkintro1.h"
#include "screens/startup/twkoptions.h"
#include "screens/startup/twkstart1.h"
#include "screens/stock/twkboerse.h"

#include <QApplication>

int main(int argc, char** argv) {
    keep_large_blocks_apart();
    choose_media_backend();
    QApplication app(argc, argv);
    install_game_loop();
    install_flic_window_hooks();
    install_screen_kit_hooks();
    release_hidden_windows();
    keep_modal_windows_on_top(); // the program's own boxes and those of Qt alike
    install_options_screen();
    install_event_screen_hooks();
    install_broker_hooks();
    install_new_game_hooks();
    install_online_update_hooks();
    install_online_screens();
    install_stock_hooks();
    install_harbour_hooks();
    install_entry_exit_hooks();
    install_office_hooks();
    install_bankruptcy_hooks();
    install_winner_hooks();
    install_saveload_hooks();
    install_radar_hooks();
    install_chat_hooks();
    install_manoeuvre_hooks();
    // A save killed midway (a crash, a power cut) left its temporary file; no save runs yet to own one.
    remove_stale_save_files(saved_games_folder());
    start_program();
    const int status = app.exec();
    wait_for_save_in_flight(); // whatever ended the loop, a save being written is finished
    return status;
}
