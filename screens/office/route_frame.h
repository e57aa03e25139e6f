// The office's route and speed page (Picture_modmap): ship and harbour lists, route map, cargo grid, speed lever.
#pragma once

#include "office/route_change.h"
#include "platform/grid.h"

#include <QObject>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class grid_view;
class picbuf_widget;
class twkbuero;

// A view over route_change: the handlers run the engine and show its labels; the lever picture is the
// office's Picbuf_speed. Buttons are disabled while a route is calculated.
class route_frame : public QObject {
    Q_OBJECT
public:
    route_frame(twkbuero& office, speed_lever& lever);

    route_change engine;
    grid_model cargo; ///< VSFlexGrid1's model

    QListWidget* List_s = nullptr;
    QListWidget* List_h = nullptr;
    QLabel* label_sinfo = nullptr;
    QLabel* Label_dist = nullptr;
    QLabel* Label_info2 = nullptr;
    QPushButton* Command20 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command_modok = nullptr;
    picbuf_widget* Picbuf_rdisp = nullptr;
    picbuf_widget* Picbuf_route = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    QTimer* Timer_auslauf = nullptr;
    QLabel* Image_back = nullptr; ///< the frame's background picture

    void do_pos();
    void Command11_Click();
    void Command_modok_Click();
    void List_s_Click();
    void List_h_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command20_Click();
    void show_freight(int16_t sidx);
    void show_harbour(int16_t hidx);
    void show_ship(int16_t sidx);
    void VSFlexGrid1_MouseDown();
    void check_s3dr_fahrt(int button, float x, float y);
    void Timer_auslauf_Timer();
    // The engine's labels shown.
    void show_labels();

private:
    void set_buttons_enabled(bool enabled);
    void load_map();

    twkbuero& office_;
};
