// The stock exchange screen twkboerse: the listed companies, a company's portfolio, the price chart, buying and selling.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class grid_view;
class picbuf_widget;

// Created on first use (boerse_form()), then shown and hidden. The code that shows it calls Form_Activate
// (open_stock_exchange), which rebuilds both grids and the chart for g_cur_company. The buy and sell frames lie
// over the share list; at most one is shown.
class twkboerse : public QWidget {
    Q_OBJECT
public:
    explicit twkboerse(QWidget* parent = nullptr);

    // Public methods
    void show_portefolio();
    void show_aktien();
    void show_astat();
    void do_posstk();

    // The form's life and handlers
    void Form_Load();
    void Form_Activate();
    void command_ret_Click();
    void Command_dobuy_Click();
    void Command_docancel_Click();
    void Command_dosell_Click();
    void Command_docancel2_Click();
    void VSFlexGrid1_MouseDown();
    void VSFlexGrid1_MouseUp();
    void VSFlexGrid2_MouseUp();

    // Form state
    int16_t view_company = 0; ///< the company whose portfolio and money are shown and who trades
    int16_t chart_stock = -1; ///< listed company of the chart and of buying; -1 after activation (drawn as 0)
    int16_t sell_stock = 0;   ///< listed company of the portfolio row chosen for selling

    // Controls, by the game's names
    QLabel* Image_main = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    grid_view* VSFlexGrid2 = nullptr;
    QGroupBox* Frame_buy = nullptr;
    QGroupBox* Frame_sell = nullptr;
    QLabel* Label2 = nullptr;
    picbuf_widget* Picbuf_strip = nullptr;
    std::array<QLabel*, 3> Label_info2{};
    QLabel* Label_info = nullptr;
    QPushButton* command_ret = nullptr;
    QLabel* Label_buy = nullptr;
    QLineEdit* Text_buy = nullptr;
    QLabel* Label4_buy = nullptr;
    QPushButton* Command_docancel = nullptr;
    QPushButton* Command_dobuy = nullptr;
    QLabel* Label_sell = nullptr;
    QLineEdit* Text_sell = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command_docancel2 = nullptr;
    QPushButton* Command_dosell = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void build_buy_frame();
    void build_sell_frame();
    void connect_signals();
};

// The stock exchange, made (and loaded) on first use.
twkboerse& boerse_form();
// What the main screen's stock-exchange button does: the screen shown and activated.
void open_stock_exchange();
// Fills the hooks the stock exchange answers: its opening from the main screen and the engine's refresh.
void install_stock_hooks();
