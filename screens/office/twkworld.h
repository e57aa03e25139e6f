// The ship performance screen twkworld: a company's ships, the side-view slide, descriptions, figures or the globe.
#pragma once

#include "screenkit/globe_view.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class picbuf_widget;

// Created on first use, then shown and hidden; its fields (the globe's place and size among them) keep their
// values between visits. Opened from the main screen's side bar (positions) and from the office (performance
// or positions, g_world_performance); BACK returns to the opener (g_world_from_main).
class twkworld : public QWidget {
    Q_OBJECT
public:
    explicit twkworld(QWidget* parent = nullptr);

    void do_poswld();
    void show_ship(int16_t index);
    QString get_ship_text(int16_t ship);

    void Form_Load();
    void Form_Activate();
    void List1_Click();
    void Command_ret_Click();
    void Command_Clear_Click();
    void Timer_world_Timer();
    void Picbuf_erde2_MouseDown(int button, int shift, float x, float y);
    void Picbuf_erde2_MouseMove(int button, int shift, float x, float y);
    void Picbuf_erde2_MouseUp(int button, int shift, float x, float y);

    static constexpr int16_t NO_SELECTION = -1;
    // The selected entry's ship (index into g_ships); NO_SELECTION without a selection.
    int16_t selected_ship() const;

    int16_t world_company = 0;  ///< index into g_companies: whose ships are listed
    double slide_speed = 10;    ///< knots that drive the slide
    double slide_load = 0;      ///< the selected ship's load ratio, for the slide's draught
    // The globe's place and size, kept between visits; its centre is the selected ship's position as it was
    // turned there, and the arrow is drawn only while the globe still shows exactly that.
    globe_view globe;

    QLabel* Image_main = nullptr;
    QListWidget* List1 = nullptr;
    picbuf_widget* Picbuf_world = nullptr;
    QLabel* Label_info2 = nullptr;
    QLabel* Label_info = nullptr;
    picbuf_widget* Picbuf_erde2 = nullptr;
    QLabel* Label_statinfo = nullptr;
    QLabel* Label_stat = nullptr;
    QPushButton* Command_Clear = nullptr;
    QPushButton* Command_ret = nullptr;
    QTimer* Timer_world = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void connect_signals();
    void fill_ship_list();
    void show_mode();
    void show_slide(int16_t ship);
    void show_figures(int16_t ship);
    void show_on_globe(int16_t ship);
    void draw_earth();
    void mark_selected_ship();
};

twkworld& world_form();
// The main screen's side bar and the office's two ship buttons: the screen shown and activated.
void open_world();
