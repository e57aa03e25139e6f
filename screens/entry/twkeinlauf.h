// The harbour entry screen twkeinlauf: the harbour's map, the tug and steering by hand into the harbour.
#pragma once

#include "harbour/entry_visit.h"
#include "screens/entry/entry_screens.h"

#include <QWidget>

// Shown by the day step for g_cur_ship while it waits on g_screen_busy; the screen clears the flag when its
// work is done and never hides itself: the day step hides it.
class twkeinlauf : public QWidget, public tug_controls {
    Q_OBJECT
public:
    explicit twkeinlauf(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void do_posein();
    void Command_schlepper_Click();
    void Command_manual_Click();
    void Command_wait_Click();

    entry_visit visit;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_state();
};

// The screen, made and loaded on first use.
twkeinlauf& einlauf_form();
