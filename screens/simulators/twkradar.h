// The radar trainer twkradar: a head-up radar with a target on a collision course, steered by lever and sliders.
#pragma once

#include <QWidget>

#include <cstdint>

class QPushButton;
class QTimer;
class picbuf_widget;

// The run lives in the engine (simulators/radar_trainer.h); this window shows Picbuf_main, drives the tick and
// passes keys, mouse and the give-up button on. Each activation sets a new run up for g_cur_ship; the end
// writes g_radar_damage and clears g_radar_busy, and the caller hides the screen.
class twkradar : public QWidget {
    Q_OBJECT
public:
    explicit twkradar(QWidget* parent = nullptr);
    ~twkradar() override;

    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int key_code, int shift);
    void Command1_Click();
    void Timer1_Timer();
    void do_posradar();

    picbuf_widget* Picbuf_main = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mouse(int button, float x, float y);
    void end_of_run();
    bool ticking_ = false; ///< re-entry marks of the tick, the key and the mouse handler
    bool keying_ = false;
    bool clicking_ = false;
};

// The screen, made and loaded on first use.
twkradar& radar_form();
// Installs the g_hooks.radar group.
void install_radar_hooks();
