// The harbour screen twkfreight: the wall with its hot spots, the information board and the service panels.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class grid_view;
class harbour_logic;
class mci_player;
class picbuf_widget;

// A view over the engine half twkfreight_logic() (harbour/harbour_logic.h), which holds the screen's state
// and rules. Created on first use (freight_form()), then shown and hidden: the port stay shows it over the
// main screen and its opening calls Form_Activate; the screen never hides itself. Panels lie over the wall,
// at most one at a time; the freight panel keeps its place under the refuel panel.
class twkfreight : public QWidget {
    Q_OBJECT
public:
    explicit twkfreight(QWidget* parent = nullptr);
    ~twkfreight() override;

    harbour_logic& logic;

    // Public methods
    void do_posfr();
    void check_fr(float x, float y);
    void show_info12();              ///< shows the engine's board as it stands
    // The harbour's sound, and its own film, a photograph or a general film in the window of the wall.
    void setup_hafenwindows();
    void playharbors(const QString& fnameall); ///< the sound at that game path, once
    void playharborf(const QString& fnameall); ///< the film at that game path, in Picture2, looping
    // Stops sound and film and hides both display windows.
    void stopvideos();
    void do_service(int16_t mode);
    // What the engine's close_visit asks for a visit that ends the way `how` says (VISIT_END_*).
    void close_visit(int16_t how);
    // A new visit's wall: no photograph, the screen over the main screen, the wall picture shown.
    void show_visit_wall();

    // The form's life and handlers
    void Form_Load();
    void Form_Activate();
    void Image_main_MouseMove(int button, int shift, float x, float y);
    void Image_high_MouseDown(int button, int shift, float x, float y);
    void Image_high_MouseUp(int button, int shift, float x, float y);
    void Command1_Click();
    void Command3_Click();
    void Command_charterback_Click();
    void Command_doload_Click();
    void Command_modify_Click();
    void Command_frachtb_Click();
    void Command_layup_Click();
    void Command_layupback_Click();
    void Command_repairback_Click();
    void Command_refuelback_Click();
    void Command_repair_Click();
    void Command_repairall_Click();
    void Command_fuel_Click(int16_t index);
    void Timer_fuel_Timer();
    void Command_modok_Click();
    void MMControl1_Done(int16_t notify_code); ///< the sound rewound: it plays once per start
    void MMControl2_Done(int16_t notify_code); ///< the film from its start again
    void Label_hb_Click();                     ///< the globe back on the ship's harbour
    // Runs a step that may calculate a route with the six buttons disabled, as the engine yields meanwhile;
    // the texts shown again after it.
    void with_route_buttons_off(const std::function<void()>& step);

    // Form state
    int16_t hot_spot = 0;      ///< hot spot under the pointer, 0 none
    QString hot_picture;       ///< data folder and stem of its button pictures
    int16_t last_hot_spot = 0; ///< hot spot the highlight was last laid on

    // Controls of the frame, by the game's names
    picbuf_widget* Image_main = nullptr;
    picbuf_widget* Image_high = nullptr;
    std::array<QLabel*, 15> Label_info1{};
    QLabel* Label_info2 = nullptr;
    QLabel* Label_info3 = nullptr;
    picbuf_widget* Picbuf1 = nullptr;
    picbuf_widget* Picbuf2 = nullptr;
    picbuf_widget* Picbuf_window = nullptr;
    QWidget* Picture1 = nullptr; ///< the sound's display window, always hidden
    QWidget* Picture2 = nullptr; ///< the film's display window
    mci_player* MMControl1 = nullptr; ///< the harbour's sound
    mci_player* MMControl2 = nullptr; ///< the film

    // The freight panel
    QLabel* Picture_charter = nullptr;
    QLabel* Label1 = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    QLabel* Label_shipteu = nullptr;
    QGroupBox* Frame_charter = nullptr;
    grid_view* VSFlexGrid2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label_use = nullptr;
    QCheckBox* Check_over = nullptr;
    QPushButton* Command_docharter = nullptr;
    QGroupBox* Frame_dest = nullptr;
    grid_view* VSFlexGrid_h = nullptr;
    QLabel* Label_dist = nullptr;
    QCheckBox* Check_escorte = nullptr;
    QLabel* Label_escorte = nullptr;
    QPushButton* Command3 = nullptr;
    picbuf_widget* Picbuf_erde1 = nullptr;
    QLabel* Label_hb = nullptr;
    picbuf_widget* Picbuf_route = nullptr;
    QPushButton* Command_modify = nullptr;
    QPushButton* Command_doremove = nullptr;
    QPushButton* Command_frachtb = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command_doload = nullptr;
    QPushButton* Command_charterback = nullptr;

    // The service panels
    QLabel* Picture_repair = nullptr;
    QLineEdit* Text_repair = nullptr;
    QLabel* label1_repair = nullptr;
    QLabel* Label_rep1 = nullptr;
    QLabel* Label_rep_offer = nullptr;
    QPushButton* Command_repairback = nullptr;
    QPushButton* Command_repair = nullptr;
    QPushButton* Command_repairall = nullptr;
    QLabel* Picture_refuel = nullptr;
    QPushButton* Command_refuelback = nullptr;
    QLabel* Label_fuel3 = nullptr;
    QLabel* Label_fuel_info = nullptr;
    std::array<QPushButton*, 4> Command_fuel{};
    picbuf_widget* Picbuf_fuel = nullptr;  ///< the full gauge, never shown
    picbuf_widget* Picbuf_fuel2 = nullptr; ///< the gauge on the panel
    QTimer* Timer_fuel = nullptr;
    QLabel* Picture_modmap = nullptr;
    picbuf_widget* Picbuf_rdisp = nullptr;
    QLabel* label_mapinfo = nullptr;
    QPushButton* Command_modok = nullptr;
    QLabel* Picture_layup = nullptr;
    QLineEdit* Text_layup = nullptr;
    QLabel* Label_layup = nullptr;
    QLabel* Label_layup2 = nullptr;
    QLabel* Label_layup3a = nullptr;
    QPushButton* Command_layupback = nullptr;
    QPushButton* Command_layup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void build_board();
    void build_freight_panel();
    void build_service_panels();
    void build_voyage_panels();
    void build_media();
    void connect_globe();
    void connect_voyage_panels();
    void connect_destinations();
    void open_repair_panel();
    void open_refuel_panel();
    // The fuel gauge filled to the fuel aboard: the full gauge's lower part copied over the empty one.
    void draw_fuel_gauge();
    // The escort offer as the engine holds it.
    void show_escort_offer();

    QTimer* offer_dest_timer_ = nullptr; ///< the offer's destination picked once no double click followed
    QString offer_dest_;                 ///< the destination of the offer last released on
    int route_steps_ = 0; ///< with_route_buttons_off nesting: a dropped second click must not enable them early
    void connect_signals();
    void connect_freight_panel();
    void draw_gauge(picbuf_widget* gauge, double percent);
    // The freight panel's texts the engine writes, as they stand.
    void show_freight_captions();
    // Panel conventions: opening, back to the wall, the panel of a visit that ends.
    void open_panel(QLabel* panel, const char* picture);
    // A panel shown above everything of the screen; the wall's highlight, which lay over the wall, goes.
    void show_panel(QLabel* panel);
    // Whether a panel covers the wall: its hot spots are then out of reach.
    bool panel_open() const;
    // The wall's highlight gone; the pointer lights a button again once it moves over the wall.
    void drop_highlight();
    // A window of the wall raised over an open panel goes back under it.
    void keep_panel_on_top();
    // A new visit finds no panel of the last one open, and none of its texts.
    void close_all_panels();
    void panel_back(QLabel* panel);
    void open_freight_panel();
    void open_layup_panel();
    QLabel* open_service_panel() const;
};

// The harbour screen, made (and loaded) on first use.
twkfreight& freight_form();
// Whether freight_form() has been made.
bool freight_form_exists();
// The port stay's showing for g_cur_ship: the screen shown over the main screen and activated.
void open_twkfreight();
// The office's return to the harbour screen: shown, activated, the offer grid filled again.
void return_to_twkfreight();
// Fills the hooks the harbour screen answers: its opening and hiding by the port stay, what its engine half
// has it show.
void install_harbour_hooks();
