// The wizard's saved-game browser: drive, folder and file lists, the autosave name proposal, loading and deleting.
#include "screens/startup/twkintro1.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "newgame/saved_games.h"
#include "savegame/savegame.h"
#include "screens/main/twkmain.h"
#include "screens/startup/folder_lists.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>


void twkIntro1::init_browser() {
    failure_record ignored;
    guarded(ignored, "drive", [&] { fill_drive_box(Drive1); });
    guarded(ignored, "games", [&] { make_saved_games_folder(); });
    guarded(ignored, "folder", [&] { show_folder(saved_games_folder()); });
}

// Dir1 lists the folder's ancestors down to it, then its subfolders; choosing one opens it.
void twkIntro1::show_folder(const QString& path) {
    const QString shown = fill_folder_list(Dir1, path);
    if (shown.isEmpty())
        return;
    dir1_path = shown;
    Dir1_Change();
}

void twkIntro1::Drive1_Change() {
    // A drive that cannot be read leaves both lists as they were.
    failure_record ignored;
    guarded(ignored, "drive", [&] { show_folder(Drive1->currentText()); });
}

void twkIntro1::Dir1_Change() { refresh_file_list(); }

void twkIntro1::refresh_file_list() {
    File1->clear();
    File1->addItems(list_saved_games(dir1_path));
}

void twkIntro1::File1_Click() {
    const QListWidgetItem* current = File1->currentItem();
    if (!current)
        return;
    Text_auto->setText(propose_autosave_name(current->text(), Text_auto->text()));
}

void twkIntro1::teg3dp6_Click() {
    const QStringList chosen = selected_names(File1);
    if (chosen.size() > 1) {
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QStringLiteral("intro5x")));
        return;
    }
    if (chosen.isEmpty()) {
        const char* key = File1->count() == 0 ? "intro5" : "intro6";
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QString::fromLatin1(key)));
        return;
    }
    const QString name = chosen.first();
    const QString path = QDir(dir1_path).filePath(name);
    // The main screen's first load starts the world (weather, today's random table, markets) from scratch;
    // done after the file was read, it would put the saved storms and offers over with new ones.
    failure_record ignored;
    guarded(ignored, "main", [] { main_form(); });
    if (!load_saved_game(path, [this](const QString& text) { label_load->setText(text); }))
        return;
    note_running_game_file(dir1_path, name);
    open_loaded_game();
}

void twkIntro1::Command2_Click() {
    if (File1->count() == 0) {
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QStringLiteral("del_infocmd1")));
        return;
    }
    const QStringList chosen = selected_names(File1);
    if (chosen.isEmpty()) {
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QStringLiteral("del_infocmd2")));
        return;
    }
    if (call_hook(g_hooks.kit.ask_yes_no, get_text(QStringLiteral("del_msg"))) != 1)
        return;
    delete_saved_games(dir1_path, chosen);
    refresh_file_list();
}

// A loaded game goes straight to the main screen; nothing is sent over the network.
void twkIntro1::open_loaded_game() {
    failure_record ignored;
    guarded(ignored, "players", [] { main_form().fill_list1(); });
    guarded(ignored, "map", [] { main_form().draw_map(1); });
    guarded(ignored, "main", [] { show_main_screen(); });
    hide();
}
