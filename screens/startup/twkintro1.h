// The new-game wizard twkIntro1: its pages, the saved-game browser, the live autosave options and the network lobby.
#pragma once

#include "core/globals.h"
#include "newgame/new_game.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Made once on first use (intro_form()) and never destroyed: hidden after the hand-over it keeps its autosave
// and map controls (written into g_live_options on every change), its network name (g_net_name) and its
// network page, whose button joins and leaves the engine's group (MCast1()). Activation work runs from
// Form_Activate, which the code that shows the wizard calls (show_new_game_wizard()); losing the activation
// or being hidden runs Form_Deactivate.
class twkIntro1 : public QWidget {
    Q_OBJECT
public:
    explicit twkIntro1(QWidget* parent = nullptr);
    ~twkIntro1() override;

    // Public operations
    void init_langs1();
    void do_pos1();
    void advance();
    void back();
    void clear_state();
    void set_timebox();

    // The form's life (twkintro1_activation.cpp)
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int16_t& cancel);
    void Command1_Click();
    void Command1_MouseUp(int button, int shift, float x, float y);
    void Teg3dp5_Click();
    // The group refused this computer's join for its name: it leaves, and the page and the log say why.
    void refuse_taken_name(const QString& name);
    // One line of the dispatcher's log in list_group.
    void add_group_log(const QString& line);

    // The saved-game browser (twkintro1_browser.cpp)
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void teg3dp6_Click();
    void Command2_Click();

    // The live options of the hour clock, as the controls hold them, and the same put into the controls; every
    // change of a control writes them into g_live_options.
    clock_options live_options() const;
    void show_live_options(const clock_options& options);
    void store_live_options();
    // The page choices the hand-over reads.
    wizard_choices choices() const;
    // The browser's folder (Dir1's path) and file list shown.
    QString browser_folder() const { return dir1_path; }

    // Form state
    int16_t wizard_page = 0;
    QString join_text;
    QString leave_text;

    // Controls, by the game's names; index 0 of Frame1 is unused, as in the game.
    QLabel* Image_main = nullptr;
    QPushButton* teg3dp1 = nullptr;
    QPushButton* teg3dp2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label_info = nullptr;
    std::array<QGroupBox*, 5> Frame1{};
    // Page 1
    std::array<QRadioButton*, 5> Option1{};
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* teg3dp6 = nullptr;
    QLabel* label_load = nullptr;
    QPushButton* Command1 = nullptr;
    QCheckBox* Check_slow = nullptr;
    QGroupBox* Frame4 = nullptr;
    QCheckBox* Check_autosave = nullptr;
    QLabel* Label_auto = nullptr;
    QLineEdit* Text_auto = nullptr;
    std::array<QRadioButton*, 3> Option_everyday{};
    QCheckBox* Check_append = nullptr;
    // Page 2
    std::array<QRadioButton*, 3> Option2{};
    QLabel* Label7 = nullptr;
    QComboBox* Combo1 = nullptr;
    // Page 3
    std::array<QRadioButton*, 4> Option3{};
    std::array<QCheckBox*, 2> Check1{};
    // Page 4
    std::array<QGroupBox*, 2> Frame2{};
    std::array<QRadioButton*, 8> Option4{};
    QLabel* Label2 = nullptr;
    QLineEdit* txtname = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtGroup = nullptr;
    QLineEdit* Text_port = nullptr;
    QPushButton* teg3dp5 = nullptr;
    QLabel* Label9 = nullptr;
    QListWidget* list_group = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label_net = nullptr;
    QListWidget* List_joined = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text_alias = nullptr;
    QCheckBox* Check_chat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void build_page1();
    void build_page2();
    void build_page3();
    void build_page4();
    void connect_signals();
    void set_captions();
    void show_page(int16_t page);
    void hand_over();
    // The browser (twkintro1_browser.cpp)
    void init_browser();
    void show_folder(const QString& path);
    void refresh_file_list();
    void open_loaded_game();

    QString dir1_path;
};

// The one wizard: made and loaded on first use.
twkIntro1& intro_form();
// Fills the hooks through which the engine and the other screens reach the wizard; each makes it on first use.
void install_new_game_hooks();
// Shows the wizard and runs its activation: the start-up and the main screen's new game hand over here.
void show_new_game_wizard();
