// The ship broker's building: controls and places, entering and leaving, the elevator's and floors' hot spots,
// the floors opened, the floor films, the captions, the owner line and the slides.
#include "game/quit.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/broker/broker_layout.h"

#include "broker/broker_floors.h"
#include "broker/equipment.h"
#include "broker/ship_market.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "platform/event_loop.h"
#include "platform/twips.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/slide.h"
#include "screens/kit/films.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "screens/startup/form_helpers.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Hot spots by mode, tested in this order; the first rectangle holding the point wins (edges included), so
// where two elevator buttons overlap the upper one wins.
struct hot_spot {
    // Compared with kara_mode, so spots of different modes may overlap: the buy and confirm
    // buttons share screen rows without conflict.
    int16_t mode;
    // What a hit leaves in hot_code: a floor number for the elevator, a KARA_HOT_ value for the
    // panel buttons.
    int16_t code;
    control_rect rect;
    const char* stem; ///< under the data folder; "OVR.bmp", "DWN.bmp" or "UP.bmp" follows
};
// Neighbouring elevator rows overlap slightly. Rows 112 to 115 lie in both of the first two
// rectangles, and a point there gives FLOOR_LINERS, so the order of the entries matters.
constexpr std::array<hot_spot, 14> HOT_SPOTS{{
    {KARA_ELEVATOR, FLOOR_LINERS, {20, 67, 471, 48}, "images\\btn_elev\\BTN-1-"},
    {KARA_ELEVATOR, FLOOR_TANKERS, {20, 112, 471, 48}, "images\\btn_elev\\BTN-2-"},
    {KARA_ELEVATOR, FLOOR_NEW_CARGO, {20, 157, 471, 48}, "images\\btn_elev\\BTN-3-"},
    {KARA_ELEVATOR, FLOOR_SPECIAL, {20, 200, 471, 48}, "images\\btn_elev\\BTN-4-"},
    {KARA_ELEVATOR, FLOOR_PREOWNED, {20, 244, 471, 48}, "images\\btn_elev\\BTN-5-"},
    {KARA_ELEVATOR, FLOOR_LOWCOST, {20, 287, 471, 48}, "images\\btn_elev\\BTN-6-"},
    {KARA_ELEVATOR, FLOOR_CONSULTATION, {20, 330, 471, 48}, "images\\btn_elev\\BTN-7-"},
    {KARA_ELEVATOR, FLOOR_EQUIPMENT, {20, 372, 471, 48}, "images\\btn_elev\\BTN-8-"},
    {KARA_ELEVATOR, FLOOR_SALE, {20, 416, 471, 48}, "images\\btn_elev\\BTN-9-"},
    {KARA_ELEVATOR, FLOOR_EXIT, {20, 461, 471, 48}, "images\\btn_elev\\BTN-10-"},
    {KARA_OFFER, KARA_HOT_ELEVATOR, {12, 526, 149, 51}, "images\\btn_kara1\\BTN-ELEVATOR-"},
    {KARA_OFFER, KARA_HOT_BUY, {193, 516, 357, 41}, "images\\btn_kara1\\BTN-buyship-"},
    {KARA_INVOICE, KARA_HOT_CONFIRM, {212, 472, 386, 40}, "images\\btn_kara2\\BTN-yes-buy-"},
    {KARA_INVOICE, KARA_HOT_CANCEL, {212, 512, 386, 39}, "images\\btn_kara2\\BTN-cancel-"},
}};

const QString HOVER_SUFFIX = QStringLiteral("OVR.bmp");
const QString PRESSED_SUFFIX = QStringLiteral("DWN.bmp");
const QString RELEASED_SUFFIX = QStringLiteral("UP.bmp");

const QColor FORM_BACKGROUND(69, 68, 76);

const hot_spot* hot_spot_at(int16_t mode, int32_t px, int32_t py) {
    // Must come before the casts to int16_t below: a coordinate of 65556 would wrap to 20 and hit
    // a button.
    if (px < INT16_MIN || px > INT16_MAX || py < INT16_MIN || py > INT16_MAX)
        return nullptr;
    for (const hot_spot& spot : HOT_SPOTS)
        if (spot.mode == mode &&
            point_in_rect(int16_t(px), int16_t(py), spot.rect.x, spot.rect.y, spot.rect.w, spot.rect.h))
            return &spot;
    return nullptr;
}

// Brings a widget position into the unit that the mouse handlers and check_kr take.
float twips(int pixels) { return float(pixels * TWIPS_PER_PIXEL); }

} // namespace

// The order is fixed: the signals and Form_Load both work on controls that build_controls has to
// create first.
twkshipbroker::twkshipbroker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkshipbroker"));
    build_controls();
    connect_signals();
    Form_Load();
}

twkshipbroker::~twkshipbroker() {
    // The timers stop before the slide is freed, because a tick advances that slide.
    Timer_slide->stop();
    Timer_sell->stop();
    free_slide();
}

// ---- loading and activation ----

void twkshipbroker::Form_Load() {
    load_screen_form(this, FORM_BACKGROUND);
    do_posbr();
    load_ship_market();
}

// Puts the building back at its entrance, with the panels hidden and the mode at the elevator.
// When an activation is to be skipped, as after a message box, it returns before touching
// anything, so the state on show survives.
void twkshipbroker::Form_Activate() {
    if (skip_activation())
        return;
    move_to_main_screen(this);
    label_reeder[0]->hide();
    label_reeder[1]->hide();
    // Shared by both slide timers, which scale it anew on each tick.
    kara_slide_speed = 10.0;
    Picture_fr2->hide();
    Frame4->hide();
    teg3dp1->show();
    move_to_main_screen(this);
    load_picture(Image_main, g_app_path + (use3dforkara == 1 ? broker_pictures::BROKER1 : broker_pictures::ELEVATOR));
    Image_main->show();
    stop_video();
    do_events(2);
    show_binfo2();
    kara_mode = KARA_ELEVATOR;
    // After open_broker state3d is 0, so the elevator answers the pointer at once and the separate
    // way out is hidden, the elevator having its own exit button. With another value
    // elevator_armed keeps what it had, and while that is 0 check_kr ignores the elevator.
    if (state3d == 0) {
        teg3dp1->hide();
        elevator_armed = 1;
        state3d = 0;
    }
    set_captions();
}

void twkshipbroker::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    // A nonzero cancel means that the game goes on, so the window must refuse to close.
    if (cancel != 0)
        event->ignore();
}

// Called by open_broker before the activation, which arms the elevator only when this value is 0.
void twkshipbroker::reset_state3d() { state3d = 0; }

void twkshipbroker::do_posbr() {
    place_on_grid(Image_main, broker_layout::IMAGE_MAIN);
    place_on_grid(teg3dp1, broker_layout::TEG3DP1);
    place_on_grid(label_reeder[0], broker_layout::LABEL_REEDER0);
    // This label lies inside the offer panel, so its place counts from the panel's corner and not
    // from the form's.
    place_inner(label_reeder[1], broker_layout::LABEL_REEDER1);
}

// Runs in every activation that is not skipped rather than once at loading, so the texts are
// fetched again on each entry.
void twkshipbroker::set_captions() {
    const struct {
        QWidget* control;
        const char* key;
    } captions[] = {
        {Label_fr2a, "kara_ad1a1"},  {Label_fr2b, "kara_ada1a2"}, {Label_fr2c, "kara_ada1a3"},
        {Label_fr3c, "kara_ada2a1"}, {Frame5, "kara_ada3a1"},     {Command2, "kara_ada3a2"},
        {Frame4, "kara_ada4a1"},     {Command3, "kara_ada3a2"},   {Label10, "kara_ada4a2"},
        {Label9, "kara_ada4a3"},     {teg3dp6, "kara_ada4a4"},    {Command1, "kara_ada3a2"},
        {Frame_equip, "kara_ada5a1"}, {Command_equip2, "kara_ada5a2"},
    };
    for (const auto& c : captions)
        set_caption(c.control, get_text(QString::fromLatin1(c.key)));
}

// The same line goes to two labels because the offer panel covers the whole form, and with it the
// label that lies on the form.
void twkshipbroker::show_binfo2() {
    failure_record ignored;
    guarded(ignored, "owner line", [&] {
        const QString line = shipowner_line(g_cur_company);
        show_lines(label_reeder[0], line);
        show_lines(label_reeder[1], line);
    });
}

// ---- the hot spots ----

void twkshipbroker::check_kr(float x, float y) {
    // While disarmed, the elevator leaves the highlight and hot_code as they were; the other modes
    // do not depend on this flag.
    if (elevator_armed == 0 && kara_mode == KARA_ELEVATOR)
        return;
    const int32_t px = logical_pixel(x, g_twips_per_pixel_x);
    const int32_t py = logical_pixel(y, g_twips_per_pixel_y);
    const hot_spot* spot = hot_spot_at(kara_mode, px, py);
    const int16_t code = spot ? spot->code : KARA_HOT_NONE;
    // Pictures are loaded only when the pointer enters another spot or leaves one; moves within
    // the same spot cost no file access.
    if (code != shown_hot_code) {
        Image_high->hide();
        Image_high2->hide();
        if (spot) {
            // Elevator highlights lie on the form, those of the offer and invoice buttons inside
            // the panel, hence two labels and two ways of placing them.
            QLabel* image = spot->mode == KARA_ELEVATOR ? Image_high : Image_high2;
            if (spot->mode == KARA_ELEVATOR)
                place_on_grid(Image_high, spot->rect);
            else
                place_inner(Image_high2, spot->rect);
            // Kept without its suffix, so that the press and release handlers can append their own
            // to the same stem.
            hot_picture = g_app_path + QString::fromLatin1(spot->stem);
            load_picture(image, hot_picture + HOVER_SUFFIX);
            image->show();
            image->raise();
        }
        shown_hot_code = code;
    }
    // This is the code the mouse buttons act on, while shown_hot_code only records which highlight
    // was last put up.
    hot_code = code;
}

void twkshipbroker::Image_main_MouseMove(float x, float y) { check_kr(x, y); }

void twkshipbroker::Picture_fr2_MouseMove(float x, float y) { check_kr(x, y); }

void twkshipbroker::Image_high_MouseDown() {
    // Codes below 1 stand for no spot; hot_picture would then still name the previous one.
    if (hot_code >= 1)
        load_picture(Image_high, hot_picture + PRESSED_SUFFIX);
}

void twkshipbroker::Image_high2_MouseDown() {
    if (hot_code >= 1)
        load_picture(Image_high2, hot_picture + PRESSED_SUFFIX);
}

// The floor opens on release, not on press. The raised picture is loaded first because executebase
// may hide the label or leave the building.
void twkshipbroker::Image_high_MouseUp() {
    if (hot_code < 1)
        return;
    load_picture(Image_high, hot_picture + RELEASED_SUFFIX);
    executebase(hot_code);
}

void twkshipbroker::Image_high2_MouseUp() {
    switch (hot_code) {
    case KARA_HOT_ELEVATOR:
        Image_high2->hide();
        Picture_fr2->hide();
        // Both timers stop before the slide is freed, so no tick can reach it afterwards.
        Timer_slide->stop();
        Timer_sell->stop();
        free_slide();
        show_basemenue();
        break;
    case KARA_HOT_BUY:
        Image_high2->hide();
        show_invoice();
        break;
    case KARA_HOT_CONFIRM:
        execute_purchase();
        break;
    case KARA_HOT_CANCEL:
        Image_high2->hide();
        cancel_purchase();
        break;
    // Other positive codes go the way of the elevator buttons; executebase does nothing with those
    // that are no floor.
    default:
        if (hot_code < 1)
            return;
        Image_high->hide();
        executebase(hot_code);
        break;
    }
}

// Turns Qt mouse events of the watched controls into calls of the handlers, with positions in
// twips. Moves are passed on after handling. Presses and releases count only on the two highlight
// labels, so a button has to be hovered before it can be clicked.
bool twkshipbroker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // The type test above leaves only events that Qt delivers as QMouseEvent, which this cast
    // relies on.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const float x = float(mouse->position().x() * TWIPS_PER_PIXEL);
    const float y = float(mouse->position().y() * TWIPS_PER_PIXEL);
    if (type == QEvent::MouseMove) {
        if (watched == Image_main)
            Image_main_MouseMove(x, y);
        else if (watched == Picture_fr2)
            Picture_fr2_MouseMove(x, y);
        else if (watched == Label_info1 || watched == Label_info2) {
            // The position counts from the label's own corner, so the label's place in the panel
            // is added: a label at x 208 touched at its x 5 is tested as 213. Without that, the
            // point would be looked up near the panel's top left.
            const auto* label = static_cast<QWidget*>(watched);
            check_kr(twips(label->x()) + x, twips(label->y()) + y);
        } else if (watched != Image_high && watched != Image_high2) {
            check_kr(0, 0); // the other text labels lie in no hot spot: any highlight goes
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != Image_high && watched != Image_high2)
        return QWidget::eventFilter(watched, event);
    const bool pressed = type == QEvent::MouseButtonPress;
    if (watched == Image_high)
        pressed ? Image_high_MouseDown() : Image_high_MouseUp();
    else
        pressed ? Image_high2_MouseDown() : Image_high2_MouseUp();
    // Consumes the click, so neither the label nor its parents handle it again.
    return true;
}

// ---- the elevator and the floors ----

void twkshipbroker::executebase(int16_t code) {
    // Codes from 201 up to just below FLOOR_EXIT open a floor; lower ones and those above
    // FLOOR_EXIT are ignored.
    if (code > 200 && code < FLOOR_EXIT)
        goto_kara(code);
    else if (code == FLOOR_EXIT)
        leave_broker();
}

void twkshipbroker::goto_kara(int16_t floor) {
    failure_record ignored;
    // Saved before the common start clears the flag; the sale floor puts it back when there is
    // nothing to sell.
    int16_t remembered_armed = elevator_armed;
    guarded(ignored, "common start", [&] {
        Label_info1->setText(QStringLiteral("-select a ship-"));
        for (QLabel* label : {Label_info2, Label_price, Label_remarks})
            label->clear();
        label_reeder[0]->show();
        label_reeder[1]->show();
        elevator_armed = 0;
        Image_high->hide();
        // An interim mode. The offer, equipment and sale floors replace it with their own, while
        // the consultation floor keeps it.
        kara_mode = int16_t(floor + KARA_OPENING);
    });
    // A null result means that the floor offers no ships for sale, and the special floors are
    // tried next.
    if (const offer_floor* offer = offer_floor_of(floor)) {
        open_offer_floor(*offer);
    } else if (floor == FLOOR_CONSULTATION) {
        guarded(ignored, "consultation", [&] {
            show_lines(Label_consult, get_text(QStringLiteral("karainfo_x1")));
            place_on_grid(Frame5, broker_layout::FRAME);
            load_picture(Image_main, g_app_path + broker_pictures::BROKER2);
            Frame5->show();
            Frame5->raise();
        });
    } else if (floor == FLOOR_EQUIPMENT) {
        open_equipment_floor();
    } else if (floor == FLOOR_SALE) {
        open_sale_floor(remembered_armed);
    }
}

void twkshipbroker::open_offer_floor(const offer_floor& floor) {
    failure_record ignored;
    guarded(ignored, "offer panel", [&] {
        // From here on check_kr looks up the panel's ELEVATOR and BUY buttons instead of the
        // elevator's floors.
        kara_mode = KARA_OFFER;
        show_offer_labels(true);
        load_picture(Image_main, g_app_path + broker_pictures::BROKER2);
        place_on_grid(Picture_fr2, broker_layout::PICTURE_FR2);
        place_inner(List1, broker_layout::LIST1);
        load_picture(Picture_fr2, g_app_path + broker_pictures::SHIPBROKER1);
        Image_main->show();
        place_on_grid(teg3dp1, broker_layout::TEG3DP1);
        place_inner(Picture1, broker_layout::PICTURE1);
        // A slide left from an earlier floor goes here, its timer first, before the new list
        // allows another pick.
        Timer_slide->stop();
        free_slide();
        Picture_fr2->show();
        Picture_fr2->raise();
        teg3dp1->show();
        teg3dp1->raise(); // the way out stays above the floor's panel
    });
    guarded(ignored, "type list", [&] {
        g_kara.kara_category = floor.category;
        fill_list(List1, floor_type_list(floor));
        List1->show();
        List1->setEnabled(true);
    });
    // The film plays in Picture1, which the first block has placed in the panel.
    guarded(ignored, "film", [&] { playkara(floor.video); });
    guarded(ignored, "slide", [&] { Picbuf_shipbuy->hide(); });
}

void twkshipbroker::open_equipment_floor() {
    failure_record ignored;
    guarded(ignored, "equipment floor", [&] {
        kara_mode = KARA_EQUIPMENT;
        List_eqship->clear();
        show_lines(Label_equip2, get_text(QStringLiteral("kara_ada5a3")));
        place_on_grid(Frame_equip, broker_layout::FRAME);
        load_picture(Image_main, g_app_path + broker_pictures::BROKER2);
        Label_equip->clear();
        // Both lists start with nothing selected, which is why the labels that describe a ship or
        // a package are cleared as well.
        fill_list(List_eqship, own_ship_list(g_cur_company, false));
        fill_list(List_eqoffer, equipment_packages());
        Label_equip3->clear();
        Frame_equip->show();
        Frame_equip->raise();
        teg3dp1->show();
        teg3dp1->raise(); // the way out stays above the floor's panel
    });
}

void twkshipbroker::open_sale_floor(int16_t remembered_armed) {
    failure_record ignored;
    kara_mode = KARA_INVOICE;
    // Filled before any part of the floor is shown, because an empty list means that the player
    // never leaves the elevator.
    guarded(ignored, "sale list", [&] { fill_list(List_shipsell, own_ship_list(g_cur_company, true)); });
    if (List_shipsell->count() == 0) {
        // No ship to sell: the player stays at the elevator, which keeps working.
        label_reeder[0]->hide();
        label_reeder[1]->hide();
        // Undoes what goto_kara did on the way here: it showed the owner labels, disarmed the
        // elevator and changed the mode. Without this the elevator would stay dead after the
        // message.
        elevator_armed = remembered_armed;
        // Set before the box opens, since its closing activates this form again and Form_Activate
        // would otherwise set up the entrance anew.
        g_skip_activate = 1;
        kara_mode = KARA_ELEVATOR;
        message(get_text(QStringLiteral("karainfo2")));
        return;
    }
    guarded(ignored, "sale floor", [&] {
        place_on_grid(teg3dp1, broker_layout::TEG3DP1);
        place_on_grid(Frame4, broker_layout::FRAME);
        load_picture(Image_main, g_app_path + broker_pictures::BROKER2);
        Frame4->show();
        Frame4->raise();
        teg3dp1->show();
        teg3dp1->raise(); // the way out stays above the floor's panel
        // No ship is picked yet, so no slide may run or show until the player chooses one.
        Timer_sell->stop();
        Picbuf_shipsell->hide();
        show_lines(Label_offer3, sale_market_text());
    });
}

// The common way back from a floor. It does not hide the floor's own panel, so each caller does
// that first. Arming the elevator is essential, because goto_kara disarmed it and check_kr would
// ignore the pointer.
void twkshipbroker::show_basemenue() {
    label_reeder[0]->hide();
    label_reeder[1]->hide();
    kara_mode = KARA_ELEVATOR;
    elevator_armed = 1;
    teg3dp1->hide();
    // The elevator also in the alternative building: only the entrance differs.
    load_picture(Image_main, g_app_path + broker_pictures::ELEVATOR);
    Image_main->show();
}

void twkshipbroker::Command1_Click() {
    Frame_equip->hide();
    show_basemenue();
}

void twkshipbroker::Command2_Click() {
    Frame5->hide();
    show_basemenue();
}

void twkshipbroker::Command3_Click() {
    Frame4->hide();
    show_basemenue();
}

void twkshipbroker::teg3dp1_Click() { leave_broker(); }

// The hour clock, stopped by the broker button, stays stopped.
void twkshipbroker::leave_broker() {
    failure_record ignored;
    const hourglass busy;
    do_events(2);
    // The main screen comes up before this form hides, so the player is not left without a window
    // in between.
    guarded(ignored, "main screen", [] { show_main_screen(); });
    do_events();
    hide();
    Picture_fr2->hide();
    // Drops the panel's picture while the form is hidden; the next offer floor loads it again.
    Picture_fr2->setPixmap(QPixmap());
    Timer_sell->stop();
    Timer_slide->stop();
    // Follows the two timer stops, since either timer's tick would work on a slide.
    free_slide();
    stop_video();
    do_events(3);
    // Comes last, when the broker is hidden and its film and slides have stopped.
    guarded(ignored, "map", [] { call_hook(g_hooks.main.draw_map, 1); });
}

// ---- the film, the slides, the messages ----

void twkshipbroker::playkara(const QString& name) { play_film(*MMControl1, Picture1, name); }

// Receives the player's notification and passes its code on, so the floor's film repeats for as
// long as the panel is open.
void twkshipbroker::MMControl1_Done(int16_t notify_code) { loop_film(*MMControl1, notify_code); }

void twkshipbroker::stop_video() { MMControl1->command(QStringLiteral("Stop")); }

void twkshipbroker::Timer_slide_Timer() {
    advance_slide(*Picbuf_shipbuy, *Timer_slide, scale_slide_speed(kara_slide_speed));
}

void twkshipbroker::Timer_sell_Timer() {
    advance_slide(*Picbuf_shipsell, *Timer_sell, scale_slide_speed(kara_slide_speed));
}

// The box closing activates the broker again, and that activation only clears the flag the box set.
void twkshipbroker::message(const QString& text) {
    call_hook(g_hooks.kit.show_message, objectName(), text);
    // Takes back a skip request that is still pending once the box is gone; otherwise it would
    // swallow the next real activation.
    skip_activation();
}

// ---- the one form ----

twkshipbroker& broker_form() {
    // The form has no parent and is kept between visits. Should it be deleted, the guarded pointer
    // turns null and the next call builds a new one.
    static QPointer<twkshipbroker> form;
    if (!form)
        form = new twkshipbroker;
    return *form;
}

// The order matters: state3d is reset and the skip flag cleared before Form_Activate, which reads
// both. The activation is called directly, so the set-up does not depend on Qt reporting one.
void open_broker() {
    twkshipbroker& form = broker_form();
    form.reset_state3d();
    do_events();
    form.show();
    form.raise();
    // The button's opening is a real entry: a box closed earlier over the main screen must not cost the
    // building its set-up.
    g_skip_activate = 0;
    form.Form_Activate();
}

// Other screens reach the broker through this pointer, so it has to be installed before the first
// of them uses it.
void install_broker_hooks() { g_navigation.show_twkshipbroker = open_broker; }
