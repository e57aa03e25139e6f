// The save/load screen twksaveload.
#include "screens/savegame/twksaveload.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "game/day_sequence.h"
#include "game/quit.h"
#include "newgame/saved_games.h"
#include "platform/event_loop.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/named_control.h"
#include "screens/navigation.h"
#include "screens/kit/message_log_panel.h"
#include "screens/kit/placement.h"
#include "newgame/wizard_settings.h"
#include "network/net_messages.h"
#include "savegame/save_format.h"
#include "savegame/savegame.h"
#include "screens/main/twkmain.h"
#include "screens/startup/folder_lists.h"
#include "screens/startup/twkintro1.h"
#include "screens/kit/name_entry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Places on the logical 800 x 600 grid; the background (tools/saveart) frames them.
namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Label_ld{40, 24, 720, 40};
constexpr control_rect Drive1{40, 84, 340, 24};
constexpr control_rect Dir1{40, 112, 340, 262};
constexpr control_rect File1{400, 84, 360, 290};
constexpr control_rect label_load{40, 384, 340, 26};
constexpr control_rect Text1{400, 384, 360, 26};
constexpr control_rect Frame4{40, 424, 500, 150};
constexpr control_rect command_ld{600, 440, 160, 40};
constexpr control_rect Command_back{600, 520, 160, 40};
} // namespace layout

// Inside the autosave group, in pixels of the group.
namespace autosave_frame {
constexpr control_rect Check_autosave{12, 24, 320, 22};
constexpr control_rect Label_auto{12, 50, 320, 20};
constexpr control_rect Text_auto{12, 72, 240, 22};
constexpr control_rect Check_append{12, 104, 320, 22};
constexpr std::array<control_rect, 3> Option_everyday{{{346, 26, 140, 22}, {346, 56, 140, 22}, {346, 86, 140, 22}}};
} // namespace autosave_frame

const QColor FORM_BACK(69, 68, 76);
const QString BACKGROUND = QStringLiteral("\\images\\loadsv");
const QString OWNER = QStringLiteral("twksaveload");
const QString EMPTY_FOLDER =
    QStringLiteral("Your game directory seems to be empty. There are no saved games in the selected directory.");
const QString SELECT_GAME = QStringLiteral("Select a game from above.");
const QString ENTER_NAME = QStringLiteral("Enter a name for the game.");
const QString SAVE_OVER = QStringLiteral("The game %1 exists already in this folder. Save over it?");
const QString AUTOSAVE_OVER = QStringLiteral("The autosave writes the running game to %1 %2 and will write over this "
                                             "save. Save under this name anyway?");
const std::array<const char*, 3> AUTOSAVE_PERIODS{"every day", "every week", "every month"};

// The words of a name's refusal, by its reason: the language's key for each, the game's own words for no name.
QString save_name_refused_words(save_name_refusal refusal) {
    switch (refusal) {
    case save_name_refusal::separator:
        return get_text(QStringLiteral("save_name_slash"));
    case save_name_refusal::control_character:
        return get_text(QStringLiteral("save_name_control"));
    case save_name_refusal::dots_alone:
        return get_text(QStringLiteral("save_name_dots"));
    case save_name_refusal::two_dots:
        return get_text(QStringLiteral("save_name_two_dots"));
    case save_name_refusal::leading_dot:
        return get_text(QStringLiteral("save_name_leading_dot"));
    case save_name_refusal::empty:
    case save_name_refusal::none:
        break;
    }
    return ENTER_NAME;
}

// Whether the name typed is the file's name, as it is or without its extension ("trip", "trip.tqs" for trip.tQs),
// rather than one that merely gives it ("trip.b").
bool typed_is_the_name(const QString& typed, const QString& name) {
    const QString stem = name.chopped(SAVE_EXTENSION.size());
    return typed == stem || (typed.startsWith(stem) && QStringView(typed).mid(stem.size()).compare(SAVE_EXTENSION, Qt::CaseInsensitive) == 0);
}

// The file the autosave writes over on its schedule: its name, without the game date, in the games folder.
bool autosave_writes_over(const QString& folder, const QString& name) {
    const clock_options& options = g_live_options;
    if (!options.autosave || options.append_date || name != autosave_file_name())
        return false;
    const QString games = QFileInfo(saved_games_folder()).canonicalFilePath();
    return !games.isEmpty() && QFileInfo(folder).canonicalFilePath() == games;
}

QString autosave_period_words() {
    const int16_t period = g_live_options.autosave_period;
    return QString::fromLatin1(period >= 1 && period <= 2 ? AUTOSAVE_PERIODS[std::size_t(period)] : AUTOSAVE_PERIODS[0]);
}

void inner(QWidget* control, const control_rect& r) { place_control_inner(control, r.x, r.y, r.w, r.h); }

using kit_controls::make;

QLabel* light_label(QWidget* parent, const char* name) {
    auto* l = make<QLabel>(parent, name);
    l->setStyleSheet(QStringLiteral("color: rgb(236, 240, 242);"));
    return l;
}

QString with_separator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

twksaveload::twksaveload(QWidget* parent) : QWidget(parent) {
    setObjectName(OWNER);
    build_controls();
    connect_signals();
    Form_Load();
}

void twksaveload::build_controls() {
    Image_main = make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    Label_ld = light_label(this, "Label_ld");
    QFont title = Label_ld->font();
    title.setPointSize(16);
    title.setBold(true);
    Label_ld->setFont(title);
    Text1 = make<QLineEdit>(this, "Text1");
    Text1->setText(QStringLiteral("untitled"));
    refuse_control_characters(Text1);
    command_ld = make<QPushButton>(this, "command_ld");
    Command_back = make<QPushButton>(this, "Command_back");
    Drive1 = make<QComboBox>(this, "Drive1");
    Dir1 = make<QListWidget>(this, "Dir1");
    File1 = make<QListWidget>(this, "File1");
    label_load = light_label(this, "label_load");
    Frame4 = make<QGroupBox>(this, "Frame4");
    Frame4->setStyleSheet(QStringLiteral("QGroupBox, QCheckBox, QRadioButton, QLabel { color: rgb(236, 240, 242); }"));
    Check_autosave = make<QCheckBox>(Frame4, "Check_autosave");
    Label_auto = make<QLabel>(Frame4, "Label_auto");
    Text_auto = make<QLineEdit>(Frame4, "Text_auto");
    Text_auto->setText(QStringLiteral("untitled"));
    refuse_control_characters(Text_auto);
    Check_append = make<QCheckBox>(Frame4, "Check_append");
    for (std::size_t i = 0; i < Option_everyday.size(); ++i) {
        Option_everyday[i] = new QRadioButton(Frame4);
        Option_everyday[i]->setObjectName(QStringLiteral("Option_everyday(%1)").arg(i));
    }
    Image_main->lower();
}

void twksaveload::connect_signals() {
    connect(Drive1, &QComboBox::activated, this, &twksaveload::Drive1_Change);
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        show_folder(item->data(Qt::UserRole).toString());
    });
    connect(File1, &QListWidget::itemClicked, this, &twksaveload::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &twksaveload::File1_DblClick);
    connect(command_ld, &QPushButton::clicked, this, &twksaveload::command_ld_Click);
    connect(Command_back, &QPushButton::clicked, this, &twksaveload::Command_back_Click);
    connect(Check_autosave, &QCheckBox::clicked, this, &twksaveload::Check_autosave_Click);
    connect(Check_append, &QCheckBox::clicked, this, &twksaveload::Check_append_Click);
    for (std::size_t i = 0; i < Option_everyday.size(); ++i)
        connect(Option_everyday[i], &QRadioButton::clicked, this, [this, i] { Option_everyday_Click(int(i)); });
    connect(Text_auto, &QLineEdit::textChanged, this, &twksaveload::Text_auto_Change);
}

void twksaveload::Form_Load() {
    failure_record ignored;
    guarded(ignored, "form", [&] { load_screen_form(this, FORM_BACK); });
    guarded(ignored, "layout", [&] { do_possv(); });
    guarded(ignored, "drive", [&] { fill_drive_box(Drive1); });
    guarded(ignored, "games", [&] { make_saved_games_folder(); });
    guarded(ignored, "folder", [&] { show_folder(saved_games_folder()); });
}

void twksaveload::do_possv() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(Label_ld, layout::Label_ld);
    place_on_grid(Drive1, layout::Drive1);
    place_on_grid(Dir1, layout::Dir1);
    place_on_grid(File1, layout::File1);
    place_on_grid(label_load, layout::label_load);
    place_on_grid(Text1, layout::Text1);
    place_on_grid(Frame4, layout::Frame4);
    place_on_grid(command_ld, layout::command_ld);
    place_on_grid(Command_back, layout::Command_back);
    inner(Check_autosave, autosave_frame::Check_autosave);
    inner(Label_auto, autosave_frame::Label_auto);
    inner(Text_auto, autosave_frame::Text_auto);
    inner(Check_append, autosave_frame::Check_append);
    for (std::size_t i = 0; i < Option_everyday.size(); ++i)
        inner(Option_everyday[i], autosave_frame::Option_everyday[i]);
}

void twksaveload::Form_Activate() {
    if (g_skip_activate == 1) {
        g_skip_activate = 0;
        return;
    }
    failure_record ignored;
    guarded(ignored, "picture", [&] {
        load_picture(Image_main, g_app_path + BACKGROUND);
        Image_main->show();
    });
    guarded(ignored, "files", [&] { refresh_file_list(); });
    guarded(ignored, "place", [&] { move(main_form().pos()); });
    // The wizard holds the autosave options; these controls show them.
    mirroring = true;
    guarded(ignored, "autosave", [&] {
        const twkIntro1& wizard = intro_form();
        Check_autosave->setChecked(wizard.Check_autosave->isChecked());
        Check_autosave->setText(wizard.Check_autosave->text());
        Text_auto->setText(wizard.Text_auto->text());
        Check_append->setChecked(wizard.Check_append->isChecked());
        Check_append->setText(wizard.Check_append->text());
        for (std::size_t i = 0; i < Option_everyday.size(); ++i)
            Option_everyday[i]->setText(wizard.Option_everyday[i]->text());
        for (std::size_t i = 0; i < Option_everyday.size(); ++i)
            Option_everyday[i]->setChecked(wizard.Option_everyday[i]->isChecked());
        Label_auto->setText(wizard.Label_auto->text());
        Frame4->setTitle(wizard.Frame4->title());
    });
    mirroring = false;
    Command_back->setText(get_text(QStringLiteral("bu_commandreturn")));
}

void twksaveload::Form_Deactivate() {
    failure_record ignored;
    guarded(ignored, "settings", [&] { write_start_settings(intro_form().live_options()); });
}

void twksaveload::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    if (cancel != 0)
        event->ignore();
}

void twksaveload::hideEvent(QHideEvent* event) {
    Form_Deactivate();
    QWidget::hideEvent(event);
}

void twksaveload::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        Form_Deactivate();
    QWidget::changeEvent(event);
}

// ---- the browser ----

void twksaveload::show_folder(const QString& path) {
    const QString shown = fill_folder_list(Dir1, path);
    if (shown.isEmpty())
        return; // a folder that cannot be read leaves the previous one shown
    dir1_path = shown;
    Dir1_Change();
}

void twksaveload::Drive1_Change() {
    failure_record ignored;
    guarded(ignored, "drive", [&] { show_folder(Drive1->currentText()); });
}

void twksaveload::Dir1_Change() { refresh_file_list(); }

void twksaveload::refresh_file_list() {
    File1->clear();
    File1->addItems(list_saved_games(dir1_path));
}

void twksaveload::File1_Click() {
    const QListWidgetItem* current = File1->currentItem();
    if (!current)
        return;
    Text1->setText(current->text());
    const QString proposed = propose_autosave_name(current->text(), Text_auto->text());
    Text_auto->setText(proposed); // written through to the wizard
}

void twksaveload::File1_DblClick() {
    if (!File1->currentItem())
        return;
    Text1->setText(File1->currentItem()->text());
    command_ld_Click();
}

// ---- loading and saving ----

void twksaveload::command_ld_Click() {
    if (g_saveload_is_load == 1)
        load_selected();
    else
        save_named();
}

void twksaveload::load_selected() {
    const QListWidgetItem* chosen = File1->currentItem();
    if (!chosen || !chosen->isSelected()) {
        call_hook(g_hooks.kit.show_message, OWNER, File1->count() == 0 ? EMPTY_FOLDER : SELECT_GAME);
        return;
    }
    const QString name = chosen->text();
    const QString path = with_separator(dir1_path) + name;
    if (!load_game(path, [this](const QString& text) { label_load->setText(text); }))
        return;
    note_running_game_file(dir1_path, name);
    clear_remote_players();
    for (const char* notice : {"NW", "US"}) {
        QString text = QString::fromLatin1(notice);
        send_netmsg(text);
    }
    failure_record ignored;
    guarded(ignored, "log", [] { clear_log_and_news(); });
    do_events();
    guarded(ignored, "chart", [] { main_form().clear_chart(); });
    guarded(ignored, "players", [] { main_form().fill_list1(); });
    guarded(ignored, "map", [] { main_form().draw_map(1); });
    guarded(ignored, "main", [] { show_main_screen(); });
    hide();
}

void twksaveload::save_named() {
    // A name pasted with a line break never got into the box: the player reads why, not that no name was typed.
    const QString refused = take_refused_entry(Text1);
    Text1->setText(Text1->text().trimmed());
    do_events();
    const QString typed = refused.isEmpty() ? Text1->text() : refused;
    QString name = save_file_name(typed);
    if (name.isEmpty()) {
        // A name was typed: the player reads why it is refused.
        call_hook(g_hooks.kit.show_message, OWNER, save_name_refused_words(refusal_of_save_name(typed)));
        return;
    }
    QString file = with_separator(dir1_path) + name;
    // The text after the first dot is dropped, so "a.c" names the game "a.b" saved. A game that exists is written
    // over without a word only when it is the running game's own file, in the folder it was saved to or loaded from,
    // by its exact name (another older game may differ from it in letter case only), and the name typed is that
    // name; another game's file is never lost to a name the player meant for a new one.
    const bool own_file = is_running_game_file(dir1_path, name) && typed_is_the_name(typed, name);
    // The screen offers the autosave's own name: a save under it would be lost at the next autosave.
    if (autosave_writes_over(dir1_path, name)) {
        if (call_hook(g_hooks.kit.ask_yes_no, AUTOSAVE_OVER.arg(name, autosave_period_words())) != 1) {
            give_typing_focus(Text1);
            return;
        }
    } else if (!own_file && QFileInfo::exists(file) && call_hook(g_hooks.kit.ask_yes_no, SAVE_OVER.arg(name)) != 1) {
        // The name stays to be typed over with another.
        give_typing_focus(Text1);
        return;
    }
    refresh_file_list();
    int16_t autosave = 0;
    const bool saved = save_game(file, name, autosave);
    if (saved) {
        note_running_game_file(dir1_path, name);
        show_main_screen();
        hide();
    }
    refresh_file_list();
}

void twksaveload::Command_back_Click() {
    show_main_screen();
    do_events();
    hide();
}

// ---- the autosave options, written through to the wizard ----

void twksaveload::Check_autosave_Click() {
    if (!mirroring)
        intro_form().Check_autosave->setChecked(Check_autosave->isChecked());
}

void twksaveload::Check_append_Click() {
    if (!mirroring)
        intro_form().Check_append->setChecked(Check_append->isChecked());
}

void twksaveload::Option_everyday_Click(int index) {
    if (!mirroring)
        intro_form().Option_everyday[std::size_t(index)]->setChecked(Option_everyday[std::size_t(index)]->isChecked());
}

void twksaveload::Text_auto_Change() {
    if (!mirroring)
        intro_form().Text_auto->setText(Text_auto->text());
}

// ---- opening ----

namespace {
QPointer<twksaveload>& the_form() {
    static QPointer<twksaveload> form;
    return form;
}
} // namespace

twksaveload& saveload_form() {
    if (!the_form())
        the_form() = new twksaveload;
    return *the_form();
}

void open_saveload(const saveload_request& request) {
    twksaveload& form = saveload_form();
    form.Text1->setVisible(request.name_box_shown);
    if (request.name_box_shown)
        form.Text1->setText(request.name);
    form.Label_ld->setText(request.title);
    form.command_ld->setText(request.action);
    form.label_load->clear();
    form.show();
    form.raise();
    // The button's opening is a real showing, whatever box closed before over another screen.
    g_skip_activate = 0;
    form.Form_Activate();
    // Each opening to save takes the name typed at once, over the name offered, whatever had the keys last time.
    if (request.name_box_shown)
        give_typing_focus(form.Text1);
}

void install_saveload_hooks() { g_navigation.show_twksaveload = open_saveload; }
