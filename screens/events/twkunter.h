// The sinking screen twkunter: the lost ship drifts in under water, heels, sinks, and bubbles rise until OK.
#pragma once

#include "events/sinking_scene.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;
class picbuf_widget;

// Shows the loss of g_cur_ship; OK clears g_screen_busy and hides the screen. It changes no game data.
// Activation loads every picture and starts the animation from the left; hiding frees the pictures. Losing
// activation while the screen still waits for OK (a box opened over it) only stops the animation, and the
// activation after the box starts it again where it was.
class twkunter : public QWidget {
    Q_OBJECT
public:
    explicit twkunter(QWidget* parent = nullptr);
    ~twkunter() override;

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Command1_Click();
    void Timer1_Timer();

    // Composes the frame of the ship at (x, y) heeled by `angle` and shows it.
    void show_ship(int16_t x, int16_t y, double angle);
    void do_posunt();

    sinking_scene scene;
    bool waiting_for_ok = false; ///< shown for a loss and OK not yet pressed

    QLabel* Image_main = nullptr;
    picbuf_widget* Picbuf_unter = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool ticking_ = false; ///< the re-entry mark of Timer1_Timer
};

// The screen, made and loaded on first use.
twkunter& sinking_form();
// What the engine's hook does: the screen shown over the main screen and activated.
void open_sinking_form();
