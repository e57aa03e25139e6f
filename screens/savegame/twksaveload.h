// The save/load screen twksaveload: a browser of the games folder, saving under a name or loading a game,
// and the wizard's autosave options mirrored.
#pragma once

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
struct saveload_request;

// Made on first use (saveload_form()), then shown and hidden. The autosave controls are copies of the
// wizard's: the activation copies the wizard's state in, every change is written through to the wizard,
// and losing the activation stores the wizard's values in the settings.
class twksaveload : public QWidget {
    Q_OBJECT
public:
    explicit twksaveload(QWidget* parent = nullptr);

    void do_possv();

    // The form's life and handlers
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void command_ld_Click();
    void Command_back_Click();
    void Check_autosave_Click();
    void Check_append_Click();
    void Option_everyday_Click(int index);
    void Text_auto_Change();

    // The folder File1 shows.
    QString folder() const { return dir1_path; }

    QLabel* Image_main = nullptr;
    QLabel* Label_ld = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* command_ld = nullptr;
    QPushButton* Command_back = nullptr;
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* label_load = nullptr;
    QGroupBox* Frame4 = nullptr;
    QCheckBox* Check_autosave = nullptr;
    QLabel* Label_auto = nullptr;
    QLineEdit* Text_auto = nullptr;
    QCheckBox* Check_append = nullptr;
    std::array<QRadioButton*, 3> Option_everyday{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_controls();
    void connect_signals();
    void show_folder(const QString& path);
    void refresh_file_list();
    void load_selected();
    void save_named();

    QString dir1_path;
    bool mirroring = false; // the activation copies the wizard in: nothing is written back meanwhile
};

// The save/load screen, made (and loaded) on first use.
twksaveload& saveload_form();
// What the main screen's save and load buttons do: the screen set up as asked, shown and activated.
void open_saveload(const saveload_request& request);
// Registers the screen's opener in navigation: its opening from the main screen.
void install_saveload_hooks();
