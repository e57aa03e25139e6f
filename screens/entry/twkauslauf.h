// The harbour exit screen twkauslauf: tug or steering by hand out of the harbour, then the voyage planning
// with the speed lever, the fuel and days at sea, the cargo and the ship's side view.
#pragma once

#include "harbour/exit_visit.h"
#include "screens/entry/entry_screens.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class grid_view;
class picbuf_widget;

// Shown by the day step for g_cur_ship while it waits on g_screen_busy; only the start button clears the
// flag. The screen never hides itself: the day step hides it.
class twkauslauf : public QWidget, public tug_controls {
    Q_OBJECT
public:
    explicit twkauslauf(QWidget* parent = nullptr);
    ~twkauslauf() override;

    void Form_Load();
    void Form_Activate();
    void do_posaus();
    void Command_schlepper_Click();
    void Command_manual_Click();
    void Command_start_Click();
    // Tugs on strike: the ship waits in port and the screen comes back the next day (the button or Esc).
    void Command_wait_Click();
    // The tug's and the manual steering's last step: the panel shown and set up.
    void open_planning();
    // The panel's set-up: the engine's init_aus2, then the side view and the timer.
    void init_aus2();
    void VSFlexGrid1_MouseDown();
    void check_s2dr_fahrt(int button, float x, float y);
    void Form_KeyDown(int key_code);
    void Timer_auslauf_Timer();

    exit_visit visit;

    QLabel* Picture_auslauf2 = nullptr;
    picbuf_widget* Picbuf_speed = nullptr;
    QPushButton* Command_start = nullptr;
    picbuf_widget* Picbuf_auslauf = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    QLabel* Label_info2 = nullptr;
    QLabel* Label_info2b = nullptr;
    QLabel* Label_over = nullptr;
    picbuf_widget* Picbuf_temp = nullptr;
    QTimer* Timer_auslauf = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void connect_signals();
    void show_labels();
};

// The screen, made and loaded on first use.
twkauslauf& auslauf_form();
