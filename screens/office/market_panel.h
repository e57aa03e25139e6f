// The office's freight market panel (Picture_res): filters, harbour and ship lists, offer grid, reservation box.
#pragma once

#include "office/office_market.h"

#include <QObject>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class grid_view;
class twkbuero;

// A view over office_market: the handlers run the engine and show what it holds.
class market_panel : public QObject {
    Q_OBJECT
public:
    explicit market_panel(twkbuero& office);

    office_market engine;

    grid_view* VSFlexGrid2 = nullptr;
    QGroupBox* Frame_continents = nullptr;
    QGroupBox* Frame_continent = nullptr;
    QGroupBox* Frame_frinfo = nullptr;
    QGroupBox* Frame_sel = nullptr;
    QGroupBox* Frame_com = nullptr;
    std::array<QRadioButton*, 8> Option_continents{};
    std::array<QRadioButton*, 8> Option_continent{};
    std::array<QRadioButton*, 6> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    QCheckBox* Check_resonly = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label_resinfo = nullptr;
    QLineEdit* Text_use = nullptr;
    QLabel* Label_use = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* Command30 = nullptr;
    QListWidget* List_h2 = nullptr;
    QLabel* Label_yships = nullptr;
    QListWidget* List_s2 = nullptr;
    QPushButton* Command_resret = nullptr;
    QLabel* Image_back = nullptr; ///< the panel's background picture

    void do_pos();
    void show_frachtboerse(int16_t woher);
    void display_h2();
    void List_h2_Click();
    void Command30_Click();
    void List_s2_Click();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option_continent_Click(int index);
    void Option_continents_Click(int index);
    void Check_resonly_Click();
    void Command_resret_Click();
    void VSFlexGrid2_MouseDown();
    void VSFlexGrid2_MouseUp();
    void Text_use_Change();
    void Command23_Click();

private:
    void show_engine();
    void set_captions();

    twkbuero& office_;
    bool showing_ = false; ///< the controls are being set from the engine: their signals change nothing
};
