// The start-up screen twkstart1: the program's start, the language choice and the hand-over to the new-game wizard.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class mci_player;

// Created first, it runs the whole start in Form_Load and stays loaded and hidden afterwards: its add-on
// check box is read by the picture search and the route finder for the rest of the run.
class twkstart1 : public QWidget {
    Q_OBJECT
public:
    explicit twkstart1(QWidget* parent = nullptr);
    ~twkstart1() override;

    // Event handlers
    void Form_Load();
    void Form_Activate();
    void teg3dp1_Click();
    void teg3dp2_Click();
    void Check_addons_Click();
    void lstLanguages_Click();

    // Public methods
    void g_initpos1();
    void playintro();
    void go_nextscreen();
    void do_loadalldata();
    void init_window();
    void init_fullscreen();
    void lade_listelang();
    void do_loadlang(int16_t index);
    void init_texturen();

    // What the start reads of the platform, open to tests: the command line (without the program) and the
    // name under which the running copy answers later copies.
    QStringList command_line;
    QString copy_server_name;

    QWidget* Picture1 = nullptr;
    mci_player* MMControl1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* teg3dp1 = nullptr;
    QPushButton* teg3dp2 = nullptr;
    QListWidget* lstLanguages = nullptr;
    QCheckBox* Check_addons = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class start_mode { window, full_screen };

    bool refuse_second_copy();
    void start_game(start_mode mode);
    void show_status(const QString& step);
    void show_plain(const QString& text);
    void report_sea_masks();

    QString version_line_;
};

// The program's start: makes the start-up screen, which runs its sequence at once. It is never deleted.
twkstart1& start_program();
// The start-up screen once made; nullptr before.
twkstart1* start_screen();
