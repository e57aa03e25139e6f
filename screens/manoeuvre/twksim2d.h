// The 2D harbour simulator's window twksim2d: the run of simulators/sim2d_run.h shown on its sea view, with the
// control panel, its levers and buttons, the keys, and the run's end.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "simulators/sim2d_panel.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QTimer;
class picbuf;
class picbuf_widget;

// The screen is made once and shown for every run; its activation prepares the run chosen by do_setsim2d once,
// Timer1 is the 10 ms main loop, Timer2 the end one second after a collision or giving up.
class twksim2d : public QWidget {
    Q_OBJECT
public:
    explicit twksim2d(QWidget* parent = nullptr);
    ~twksim2d() override;

    void do_setsim2d(int32_t sidx, int16_t simcode, int16_t simart, int16_t anlegeidx);
    void Form_Load();
    void Form_Activate();
    void do_possim2d();
    void start2dwld();
    void Timer1_Timer();
    void Timer2_Timer();
    void do_ende2d();
    void debug_clear() {}

    // The panel's setters: each redraws its strip from the clean panel and stores the knob's position and order.
    void setspeed(int32_t& yspeed);
    void setcourse(int32_t xcourse);
    void setbow(int32_t xbow);
    void setstern(int32_t xstern);
    void setsound(int32_t xsound);
    void setzoom(int32_t yzoom);
    void setspeeddis(int32_t yspeeddis);
    void display_speed();
    void set_control(panel_control c, int32_t position);
    // The pointer on the screen picture, in twips relative to it.
    void check_s2d(int button, float x, float y);

    void Text1_KeyDown(int key_code, int shift);
    void Image_high_MouseDown();
    void Image_high_MouseUp();
    void Picbuf_sea_MouseDown(float x, float y);
    void Picbuf_sea_MouseMove(int button, float x, float y);

    picbuf_widget* image_main = nullptr;
    picbuf_widget* Picbuf_sea = nullptr;
    picbuf_widget* Image_high = nullptr;
    QLabel* Label_vhf = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load_knobs();
    void release_panel();
    void thruster_panel();
    void panel_texts();
    void show_labels();
    void sync_end_timer();
    void draw_knob(panel_control c, int32_t position);
    bool lever_acts(panel_control c) const;

    picbuf* Picbuf_temp1 = nullptr;  ///< the panel without knobs, with the run's texts
    vel_bitmap panel_dib_ = 0;       ///< the screen picture's bitmap
    vel_bitmap clean_dib_ = 0;       ///< Picbuf_temp1 as a bitmap, the strips' source
    struct knob_picture {
        vel_bitmap picture = 0, mask = 0;
        int16_t width = 0, height = 0;
    };
    std::array<knob_picture, PANEL_CONTROLS + 1> knobs_{}; ///< per control, the speed display last
    bool panel_busy_ = false;
    bool hit_test_busy_ = false;
    bool in_key_ = false;
    int16_t drawn_hover_ = BUTTON_NONE;
};

twksim2d& sim2d_form();
// Installs g_hooks.manoeuvre.do_setsim2d: the run chosen and the screen shown over the game.
void install_manoeuvre_hooks();
