// The bankruptcy screen twkpleite: the notice to the owner, the company's figures and its history chart.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class picbuf_widget;

// Shown by the day step for g_cur_company while it waits on g_screen_busy; OK clears the flag and hides the
// screen. It changes no game data.
class twkpleite : public QWidget {
    Q_OBJECT
public:
    explicit twkpleite(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void do_pospleit();
    void show_pinfo();
    void show_stat2();
    void Command1_Click();

    int16_t company_idx = 0; ///< the company shown, from g_cur_company at each activation

    QLabel* Image_main = nullptr;
    picbuf_widget* Picbuf_strip = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label_pinfo = nullptr;
    QLabel* Label_pinfo2 = nullptr;
    QLabel* Label_pinfo3 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The screen, made and loaded on first use.
twkpleite& pleite_form();
// Fills g_hooks.bankruptcy.
void install_bankruptcy_hooks();
