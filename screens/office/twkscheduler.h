// The scheduler twkscheduler: a company's reserved offers and its freights due within 12 days, opened from the office.
#pragma once

#include "office/schedule.h"

#include <QWidget>

class QLabel;
class QPushButton;
class grid_view;

// Created on first use, then shown and hidden; both grids are rebuilt at every activation that is not
// skipped. It changes nothing in the game.
class twkscheduler : public QWidget {
    Q_OBJECT
public:
    explicit twkscheduler(QWidget* parent = nullptr);

    void do_posscheduler();
    void show_schedulinfos1() { lists.show_schedulinfos1(); }
    void show_schedulinfos2() { lists.show_schedulinfos2(); }

    void Form_Load();
    void Form_Activate();
    void Command1_Click();

    schedule lists;
    QLabel* Image_main = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    grid_view* VSFlexGrid2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

twkscheduler& scheduler_form();
// The office's "Schedule Infos": the scheduler shown and activated for g_cur_company.
void open_scheduler();
