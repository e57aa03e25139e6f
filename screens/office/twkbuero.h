// The office twkbuero: one company's business, with its outlook, two button panels and one page at a time.
#pragma once

#include "screenkit/globe_view.h"
#include "screenkit/speed_lever.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class grid_view;
class picbuf_widget;
class route_frame;
class market_panel;

// Created on first use (buero_form()), then shown and hidden; nothing unloads it. The code that shows it calls
// Form_Activate (open_office). Every page is a frame beside the panels; framesweg hides them all, so one is
// open at a time. The freight-market and route pages are picture boxes over the whole screen.
class twkbuero : public QWidget {
    Q_OBJECT
public:
    explicit twkbuero(QWidget* parent = nullptr);
    ~twkbuero() override;

    // Public methods
    void q2_blit(vel_bitmap destdib, int32_t xdest, int32_t ydest, int32_t dx, int32_t dy, int32_t xsrc,
                 int32_t ysrc, int32_t alphaflg);
    void rette_reglerdib();
    void redraw2_arrows();
    void show_binfo();
    void framesweg();
    void do_posbuero();
    void show_frachtboerse(int16_t woher);     ///< the freight market panel (market_panel.cpp)
    void do_calcverbrauch2();                  ///< the route page's voyage figures (route_frame.cpp)

    // The form's life
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(int16_t& cancel);

    // Leaving the office
    void Command_ret_Click();
    void Command3_Click();
    void Command16_perf_Click();
    void Command25_Click();
    void Command_timer_Click();

    // Fleet operations: the route page and the freight market, each a view of its own over Picture_modmap
    // and Picture_res
    void Command11_Click();
    void Command_frachtboerse_Click();
    route_frame* modmap = nullptr;
    market_panel* market = nullptr;

    // Money pages (twkbuero_money.cpp)
    void Command1_Click();
    void Command_Clear_Click();
    void Command_pla_Click();
    void Command4_Click();
    void Command_closekonten_Click();
    void Command8_Click();
    void Command_okcredit_Click();
    void Command_nocredit_Click();
    void Command7_Click();
    void Command_okrepay_Click();
    void Command_norepay_Click();

    // Ship pages (twkbuero_ships.cpp): marketing, maintenance, mortgages, re-registration. The lists' handlers run
    // on every change of the selection, by mouse, keys or code.
    void Command22_Click();
    void Option_marketing_Click(int16_t Index);
    void Command28_Click();
    void Command24_Click();
    void List_maint_Click();
    void Option_maint_Click(int16_t Index);
    void Command_maint_apply_Click();
    void Command29_Click();
    double show_maint(int16_t t_sidx, int16_t ri);
    void Command10_Click();
    void List_rm_Click();
    void Command_rok_Click();
    void Commandr_no_Click();
    void Command9_Click();
    void List_pm_Click();
    void Command_payoffm_Click();
    void Command21_Click();
    void Command_paynom_Click();
    void Command16_Click();
    void List_shipsrname_Click();
    void Command_reganme_Click();
    void Command_return_sname_Click();

    // Information pages (twkbuero_info.cpp): fleet, ranking, shares, history chart
    void Command2_Click();
    void Command_sh_close_Click();
    void Command5_Click();
    void Command19_Click();
    void Command12_Click();
    void show_portefolio2();
    void Command_retsh_Click();
    void Command_stat_Click();
    void show_stat();
    void Command_sclose_Click();

    // Training (twkbuero_training.cpp)
    void Command26_Click();
    void List_train_Click();
    void Check_berth_Click();
    void Check_koll_Click();
    void Command_train_Click(int16_t Index);
    void Command27_Click();

    // Change of home port (twkbuero_homeport.cpp)
    void Command6_Click();
    void List1_Click();
    void show_town(const QString& tname);
    void Picbuf_erde1_MouseDown(int button, int shift, float x, float y);
    void Picbuf_erde1_MouseMove(int button, int shift, float x, float y);
    void Picbuf_erde1_MouseUp(int button, int shift, float x, float y);
    void Command18_Click();
    void Command17_Click();

    // Form state
    int16_t office_company = 0;      ///< the company whose office is open, index into g_companies
    int16_t market_from_harbour = 0; ///< 1 while the freight market was opened from the harbour screen
    globe_view globe;                ///< the home-port globe; its radius back to 100 at each activation
    int16_t edition_picture = 0;     ///< the Brisane edition's picture counter, kept between activations
    double credit_limit = 0;         ///< what may still be borrowed, as the request page worked it out
    speed_lever lever;               ///< the route page's speed lever and its bitmaps
    int16_t maint_option_silent = 0; ///< 1 while the maintenance list selects a ship's level in code
    double mortgage_limit = 0;       ///< what may still be raised on the ship chosen in the raise list, as shown; a raise works it out anew

    // Controls, by the game's names
    QLabel* Image_main = nullptr;
    QLabel* Label_binfo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command16_perf = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command_frachtboerse = nullptr;
    QPushButton* Command_timer = nullptr;
    QPushButton* Command24 = nullptr;
    QPushButton* Command22 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command_ret = nullptr;

    // The pages, in the order framesweg hides them
    QGroupBox* Frame_homeport = nullptr;
    QGroupBox* Frame_credit = nullptr;
    QGroupBox* Frame_repay = nullptr;
    QGroupBox* Frame_paym = nullptr;
    QGroupBox* Frame_rm = nullptr;
    QGroupBox* Frame_ships = nullptr;
    QGroupBox* Frame_account = nullptr;
    QGroupBox* Frame_pla = nullptr;
    QGroupBox* Frame_ranking = nullptr;
    QGroupBox* Frame_stat = nullptr;
    QGroupBox* Frame_marke = nullptr;
    QGroupBox* Frame_training = nullptr;
    QGroupBox* Frame_maint = nullptr;
    QGroupBox* Frame_boerse = nullptr;
    QGroupBox* frame_shipname = nullptr;

    // Full-screen pages
    QWidget* Picture_res = nullptr;
    QLabel* Label_binfo2 = nullptr;
    QWidget* Picture_modmap = nullptr;
    picbuf_widget* Picbuf_speed = nullptr;
    picbuf_widget* Picbuf_temp = nullptr;
    picbuf_widget* Picbuf_strip = nullptr;

    // Profit and loss, bank account
    std::array<QLabel*, 2> Label_pla{};
    std::array<QLabel*, 2> Label_pla_overhead{}; ///< the daily overhead the expenses hold and no ship shows
    QPushButton* Command_Clear = nullptr;
    QPushButton* Command_pla = nullptr;
    std::array<QLabel*, 2> Label_konten{};
    QPushButton* Command_closekonten = nullptr;

    // Credit and repayment
    QLabel* Label_credit = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command_okcredit = nullptr;
    QPushButton* Command_nocredit = nullptr;
    QLabel* Label_repay = nullptr;
    QLineEdit* Text_repay = nullptr;
    QPushButton* Command_okrepay = nullptr;
    QPushButton* Command_norepay = nullptr;

    // Marketing and maintenance
    std::array<QRadioButton*, 3> Option_marketing{};
    QLabel* Label_marke1 = nullptr;
    QLabel* Label_pop1 = nullptr;
    QPushButton* Command28 = nullptr;
    QListWidget* List_maint = nullptr;
    std::array<QRadioButton*, 5> Option_maint{};
    QLabel* label_mc = nullptr;
    std::array<QLabel*, 2> Label_maint{};
    QPushButton* Command_maint_apply = nullptr;
    QPushButton* Command29 = nullptr;

    // Mortgages
    QListWidget* List_rm = nullptr;
    QLabel* Label_rm = nullptr;
    QLineEdit* Text_rm = nullptr;
    QPushButton* Command_rok = nullptr;
    QPushButton* Commandr_no = nullptr;
    QListWidget* List_pm = nullptr;
    QLabel* Label_pmortg = nullptr;
    QLineEdit* Text_paym = nullptr;
    QPushButton* Command_payoffm = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* Command_paynom = nullptr;

    // Re-registration
    QListWidget* List_shipsrname = nullptr;
    QLineEdit* Text_shipname = nullptr;
    std::array<QLabel*, 2> Label_pricelist_s{};
    QPushButton* Command_reganme = nullptr;
    QPushButton* Command_return_sname = nullptr;

    // Fleet, ranking, shares, history chart
    std::array<QLabel*, 2> Label_ships{};
    QPushButton* Command_sh_close = nullptr;
    QListWidget* List_rank = nullptr;
    QPushButton* Command19 = nullptr;
    grid_view* VSFlexGrid3 = nullptr;
    QLabel* Label_info_boerse = nullptr;
    QPushButton* Command_retsh = nullptr;
    QPushButton* Command_stat = nullptr;
    QPushButton* Command_sclose = nullptr;

    // Training
    QGroupBox* Frame_f1 = nullptr;
    std::array<QPushButton*, 7> Command_train{};
    QListWidget* List_train = nullptr;
    QListWidget* list_train2 = nullptr;
    QLabel* Label_train = nullptr;
    QCheckBox* Check_berth = nullptr;
    QCheckBox* Check_koll = nullptr;
    QPushButton* Command27 = nullptr;

    // Change of home port
    picbuf_widget* Picbuf_erde1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label_info = nullptr;
    QLabel* Label_hm2 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Command17 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_controls();
    void build_panels();
    void build_pages();
    void build_money_pages();
    void build_ship_pages();
    void build_info_pages();
    void build_training_page();
    void build_homeport_page();
    void connect_signals();
    void connect_ship_pages();
    void connect_info_pages();
    void connect_training_page();
    void connect_homeport_page();
    void caption_homeport_page();
    void redraw_town();
    void caption_ship_pages();
    void place_pages();
    void show_page(QGroupBox* page);
    void show_office_message(const QString& key);
    void leave_for(const std::function<void()>& show, bool bring_back_panel);

    bool training_running_ = false; // an exercise is being waited for
};

// The office, made (and loaded) on first use.
twkbuero& buero_form();
// The screens the office opens in its place (scheduler, gallery): their activation's start, which takes the
// office's place and, unless a box has just closed over the screen, shows its background picture; false when
// the rest of the activation is to be skipped.
bool activate_over_office(QWidget* form, QLabel* image_main, const QString& picture);
// Their Return: the office shown again, the screen hidden.
void return_to_office(QWidget* form);
// What the main screen's office button does: the office shown and activated for g_cur_company.
void open_office();
// Fills the hooks through which the office and the screens it opens (scheduler, gallery, ship performance) open.
void install_office_hooks();
