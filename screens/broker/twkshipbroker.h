// The ship broker's building twkshipbroker: the elevator, the offer floors with film and slide, the invoice,
// the consultation, equipment and sale floors.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class mci_player;
class picbuf_widget;
struct offer_floor;

// What the screen shows and which hot spots are armed (kara_mode); a floor code + 1000 while a floor opens,
// which stays on the consultation floor.
constexpr int16_t KARA_ELEVATOR = 0;
constexpr int16_t KARA_OFFER = 1;
constexpr int16_t KARA_INVOICE = 2; // also the sale floor, whose frame covers the invoice's hot spots
constexpr int16_t KARA_EQUIPMENT = 208;
constexpr int16_t KARA_OPENING = 1000;

// Hot-spot codes of the floor screens; the elevator's codes are the floors 201..210 (broker/broker_floors.h).
constexpr int16_t KARA_HOT_NONE = 0;
constexpr int16_t KARA_HOT_ELEVATOR = 101;
constexpr int16_t KARA_HOT_BUY = 10;
constexpr int16_t KARA_HOT_CONFIRM = 20;
constexpr int16_t KARA_HOT_CANCEL = 21;

// Made once on first use, then shown and hidden. The offer, sale and purchase state lives in the engine's
// current offer (g_kara, broker/ship_market.h); the form keeps only what it shows. Mouse positions are twips
// relative to Image_main or Picture_fr2, which both cover the play area.
class twkshipbroker : public QWidget {
    Q_OBJECT
public:
    explicit twkshipbroker(QWidget* parent = nullptr);
    ~twkshipbroker() override;

    // Public operations
    void playkara(const QString& name);
    void check_kr(float x, float y);
    void show_basemenue();
    void show_binfo2();
    void reset_state3d();
    void do_posbr();
    void goto_kara(int16_t floor);
    void executebase(int16_t code);

    // The form's life
    void Form_Load();
    void Form_Activate();

    // Handlers of the building (twkshipbroker.cpp)
    void Image_main_MouseMove(float x, float y);
    void Picture_fr2_MouseMove(float x, float y);
    void Image_high_MouseDown();
    void Image_high_MouseUp();
    void Image_high2_MouseDown();
    void Image_high2_MouseUp();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void teg3dp1_Click();
    void MMControl1_Done(int16_t notify_code);
    void Timer_slide_Timer();
    void Timer_sell_Timer();

    // The offer floors and the purchase (twkshipbroker_offer.cpp)
    void List1_Click();
    void show_invoice();
    void execute_purchase();
    void cancel_purchase();

    // The sale and equipment floors (twkshipbroker_own.cpp)
    void List_shipsell_Click();
    void teg3dp6_Click();
    void List_eqship_Click();
    void List_eqoffer_Click();
    void Command_equip2_Click();

    // Form state
    int16_t kara_mode = KARA_ELEVATOR;
    int16_t elevator_armed = 0;  ///< 1 while the elevator's buttons are on screen
    int16_t hot_code = KARA_HOT_NONE;       ///< hot spot under the pointer at the last test
    int16_t shown_hot_code = KARA_HOT_NONE; ///< hot spot whose highlight is on screen; never reset
    QString hot_picture;         ///< path stem of the highlighted button's pictures
    int16_t state3d = 0;         ///< entry flag: always 0, so every entry takes the fresh path
    double kara_slide_speed = 10; ///< knots; drives both slides

    // Controls on the form
    QLabel* Image_main = nullptr;
    QLabel* Image_high = nullptr;
    QPushButton* teg3dp1 = nullptr;
    std::array<QLabel*, 2> label_reeder{};
    QLabel* Picture_fr2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame_equip = nullptr;
    QTimer* Timer_sell = nullptr;
    QTimer* Timer_slide = nullptr;

    // Inside the offer panel Picture_fr2
    QListWidget* List1 = nullptr;
    QWidget* Picture1 = nullptr;
    mci_player* MMControl1 = nullptr;
    picbuf_widget* Picbuf_shipbuy = nullptr;
    QLabel* Image_high2 = nullptr;
    QLabel* Label_info1 = nullptr;
    QLabel* Label_info2 = nullptr;
    QLabel* Label_price = nullptr;
    QLabel* Label_remarks = nullptr;
    QLabel* Label_fr2a = nullptr;
    QLabel* Label_fr2b = nullptr;
    QLabel* Label_fr2c = nullptr;
    QLabel* Label_invoice = nullptr;
    QLabel* Label_fr3a = nullptr;
    QLabel* Label_fr3b = nullptr;
    QLabel* Label_fr3c = nullptr;
    QLabel* Label_fr3d = nullptr;
    QLineEdit* Text_mortg = nullptr;
    QLineEdit* Text_sname = nullptr;

    // Inside Frame4 (sale floor)
    QListWidget* List_shipsell = nullptr;
    picbuf_widget* Picbuf_shipsell = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label_info3 = nullptr;
    QLabel* Label_info3b = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label_offer3 = nullptr;
    QPushButton* teg3dp6 = nullptr;
    QPushButton* Command3 = nullptr;

    // Inside Frame_equip (equipment floor)
    QListWidget* List_eqship = nullptr;
    QLabel* Label_equip = nullptr;
    QLabel* Label_equip2 = nullptr;
    QListWidget* List_eqoffer = nullptr;
    QLabel* Label_equip3 = nullptr;
    QPushButton* Command_equip2 = nullptr;
    QPushButton* Command1 = nullptr;

    // Inside Frame5 (consultation floor)
    QLabel* Label_consult = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void build_offer_panel();
    void build_frames();
    void connect_signals();
    void set_captions();
    void leave_broker();
    void open_offer_floor(const offer_floor& floor);
    void open_equipment_floor();
    void open_sale_floor(int16_t remembered_armed);
    void show_offer_view();
    void show_offer_labels(bool shown);
    void stop_video();
    void message(const QString& text);
};

// The one broker form: made and loaded on first use.
twkshipbroker& broker_form();
// What the main screen's broker button does once the clock is stopped: the building reset and shown, its
// activation run.
void open_broker();
// Fills the hook through which the main screen opens the broker.
void install_broker_hooks();
