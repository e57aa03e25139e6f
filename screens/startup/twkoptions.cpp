// The options screen twkoptions.
#include "screens/startup/twkoptions.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "game/quit.h"
#include "newgame/game_options.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/films.h"
#include "screens/kit/form_size.h"
#include "screens/kit/hot_spot_relay.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/navigation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>

namespace {

// Controls placed by do_posoption1.
constexpr control_rect IMAGE_MAIN{0, 0, 800, 600};
// Places 0 and 2 repeat the rectangles of OPT_REAL_SHIP and OPT_STOCK in HOT_SPOTS. A switch that
// is moved must be moved in both tables, or its hover picture and its click area part from it.
constexpr std::array<control_rect, 3> IMAGESWITCH{{{4, 264, 151, 167}, {148, 264, 151, 167}, {298, 264, 151, 167}}};
constexpr control_rect PICTURE1{538, -1, 262, 575};

// The manoeuvre rows, top to bottom; Image_opt1 marks the chosen one.
constexpr std::array<control_rect, MANOEUVRE_ROWS> ROWS{{{57, 83, 290, 36}, {57, 118, 290, 36}, {57, 154, 290, 36},
                                                         {57, 191, 290, 36}}};
// Same order as ROWS and Option3: one row number indexes all three.
const std::array<QString, MANOEUVRE_ROWS> ROW_MARKS = {
    QStringLiteral("\\images\\btn_option\\BTN-no-sim-dwn.bmp"), QStringLiteral("\\images\\btn_option\\BTN-2dsim-dwn.bmp"),
    QStringLiteral("\\images\\btn_option\\BTN-3dsim-dwn.bmp"), QStringLiteral("\\images\\btn_option\\BTN-3dsim2-dwn.bmp")};

// Hot spots in the order they are tested; the first rectangle holding the pointer (edges included) wins.
struct hot_spot {
    int16_t code;
    control_rect rect;
    const char* stem;     ///< hover stem under g_app_path; "OVR.bmp" or "DWN.bmp" follows
    const char* stem_off; ///< the switches' stem while their box is unticked
};
// Neighbouring rows touch, so the order decides their shared edge: y = 118 lies in both OPT_NO_SIM
// (83 to 119) and OPT_2D (from 118), and OPT_NO_SIM wins because it is tested first.
constexpr std::array<hot_spot, 8> HOT_SPOTS{{
    {OPT_OK, {21, 533, 124, 35}, "\\images\\btn_option\\BTN-OK-", nullptr},
    {OPT_CANCEL, {166, 533, 123, 35}, "\\images\\btn_option\\BTN-CANCEL-", nullptr},
    {OPT_NO_SIM, {57, 83, 290, 36}, "\\images\\btn_option\\BTN-No-sim-", nullptr},
    {OPT_2D, {57, 118, 290, 36}, "\\images\\btn_option\\BTN-2dsim-", nullptr},
    {OPT_3D, {57, 154, 290, 36}, "\\images\\btn_option\\BTN-3dsim-", nullptr},
    {OPT_3D_II, {57, 191, 290, 36}, "\\images\\btn_option\\BTN-3dsim2-", nullptr},
    {OPT_REAL_SHIP, {4, 264, 151, 167}, "\\images\\btn_option\\BTN-RealShip-On-", "\\images\\btn_option\\BTN-RealShip-Off-"},
    {OPT_STOCK, {298, 264, 151, 167}, "\\images\\btn_option\\BTN-3DStockb-On-", "\\images\\btn_option\\BTN-3DStockb-OFF-"},
}};

// Complete file names for a switch at rest, unlike the stems in HOT_SPOTS, which still need a
// suffix.
const QString REAL_SHIP_ON = QStringLiteral("\\images\\btn_option\\BTN-Realship-On-dwn.bmp");
const QString REAL_SHIP_OFF = QStringLiteral("\\images\\btn_option\\BTN-Realship-Off-dwn.bmp");
const QString STOCK_ON = QStringLiteral("\\images\\btn_option\\BTN-3DStockb-On-dwn.bmp");
const QString STOCK_OFF = QStringLiteral("\\images\\btn_option\\BTN-3DStockb-Off-dwn.bmp");
const QString BACKGROUND = QStringLiteral("\\images\\options_screen");
const QString CLIP = QStringLiteral("opt_radar_scene");

const QColor FORM_BACKGROUND(69, 68, 76);
// Indices into Check1 only. The pictures are numbered differently: the real ship switch is
// Imageswitch[0] and the stock market switch is Imageswitch[2].
constexpr int REAL_SHIP_BOX = 1;
constexpr int STOCK_BOX = 0;

void picture(QLabel* image, const QString& name) { load_picture(image, g_app_path + name); }

QLabel* image_control(QWidget* parent, const QString& name) {
    auto* image = kit_controls::make<QLabel>(parent, name);
    image->setScaledContents(true);
    // Without tracking, Qt reports moves only while a button is held, and hovering would light
    // nothing.
    image->setMouseTracking(true);
    return image;
}

// The pointer methods take twips, as the forms' mouse events do; check_option turns them back into
// pixels.
float units(int pixels) { return float(pixels * TWIPS_PER_PIXEL); }

} // namespace

// The radio buttons and check boxes made here stay hidden. They only hold the choices while the
// screen is open; what the player sees and clicks are the pictures above them.
twkoptions::twkoptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkoptions"));
    Image_main = image_control(this, QStringLiteral("Image_main"));
    for (std::size_t i = 0; i < Imageswitch.size(); ++i)
        Imageswitch[i] = image_control(this, QStringLiteral("Imageswitch_%1").arg(i));
    Image_opt1 = image_control(this, QStringLiteral("Image_opt1"));
    Image_high = image_control(this, QStringLiteral("Image_high"));
    Image_opt1->hide();
    Image_high->hide();
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    MMControl1 = new mci_player(this);
    const char* const option_captions[] = {"no ship simulation", "2D ship simulation",
                                           "3D ship simulation (twk sim 3d, if available)",
                                           "3D2 ship simulation (twk sim 3d2, if available)"};
    // The group keeps at most one row checked, so checking a new row clears the old one without
    // further code.
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < Option3.size(); ++i) {
        Option3[i] = new QRadioButton(QString::fromLatin1(option_captions[i]), this);
        Option3[i]->setObjectName(QStringLiteral("Option3_%1").arg(i));
        Option3[i]->hide();
        group->addButton(Option3[i]);
    }
    Check1[STOCK_BOX] = new QCheckBox(QStringLiteral("stock market"), this);
    Check1[REAL_SHIP_BOX] = new QCheckBox(QStringLiteral("real ship behaviour (expert)"), this);
    for (std::size_t i = 0; i < Check1.size(); ++i) {
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[i]->hide();
    }
    // The pictures lie over each other: the background, the switches and the row mark, the hover picture on top.
    Image_main->lower();
    Picture1->raise();
    Image_high->raise();

    for (QLabel* image : {Image_main, Image_opt1, Image_high})
        image->installEventFilter(this);
    for (QLabel* image : Imageswitch)
        image->installEventFilter(this);
    // The relay's position is cut to whole pixels before it becomes twips, so both ways into
    // check_option deliver the same unit.
    auto* relay = new hot_spot_relay(Image_main, [this](QPointF at) { check_option(units(int(at.x())), units(int(at.y()))); });
    relay->watch(Image_main);
    relay->watch(Image_opt1);
    for (QLabel* image : Imageswitch)
        relay->watch(image);
    relay->add_lit(Image_high);
    connect(MMControl1, &mci_player::done, this, &twkoptions::MMControl1_Done);
    // Comes last because it places the pictures, which must all exist by then.
    Form_Load();
}

// ---- loading and activation ----

void twkoptions::Form_Load() {
    load_screen_form(this, FORM_BACKGROUND);
    do_posoption1();
}

// Copies the game's settings into the hidden controls and then draws from them.
// open_options_screen calls it directly after showing the form; when skip_activation() says so,
// nothing is read or drawn.
void twkoptions::Form_Activate() {
    if (skip_activation())
        return;
    move_to_main_screen(this);
    do_posoption1();
    playoptions(CLIP);
    const manoeuvre_choice shown = manoeuvre_choice_of(useshipsim);
    // NO_ROW is no index into Option3, so such a setting leaves the row and the real behaviour box
    // untouched.
    if (shown.row != NO_ROW) {
        Option3[std::size_t(shown.row)]->setChecked(true);
        Check1[REAL_SHIP_BOX]->setChecked(shown.real_behaviour);
    }
    Check1[STOCK_BOX]->setChecked(usestockmarket == 1);
    // Must follow the ticking above: it finds the row to mark through chosen_row(), which reads
    // the radio buttons.
    show_switch();
    picture(Image_main, BACKGROUND);
    Image_main->show();
}

// Closing the window asks to quit the whole game, while OK and CANCEL merely hide the screen. A
// non-zero cancel keeps the window open.
void twkoptions::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    if (cancel != 0)
        event->ignore();
}

// Image_opt1 and Image_high are left out because their place depends on the marked row and the hot
// spot; mark_row and check_option place them.
void twkoptions::do_posoption1() {
    place_on_grid(Image_main, IMAGE_MAIN);
    for (std::size_t i = 0; i < Imageswitch.size(); ++i)
        place_on_grid(Imageswitch[i], IMAGESWITCH[i]);
    place_on_grid(Picture1, PICTURE1);
}

void twkoptions::show_switch() {
    // Real behaviour is on for the values 2, 4 and 6. This reads the setting and not the box, so
    // it suits a fresh activation; later clicks are drawn by toggle_switch from the box.
    picture(Imageswitch[0], useshipsim == 2 || useshipsim == 4 || useshipsim == 6 ? REAL_SHIP_ON : REAL_SHIP_OFF);
    Imageswitch[0]->show();
    picture(Imageswitch[2], usestockmarket == 1 ? STOCK_ON : STOCK_OFF);
    Imageswitch[2]->show();
    const int16_t row = chosen_row();
    if (row != NO_ROW)
        mark_row(row);
}

// Gives 0 to 3 from top to bottom, or NO_ROW while no radio button is checked.
int16_t twkoptions::chosen_row() const {
    for (std::size_t i = 0; i < Option3.size(); ++i)
        if (Option3[i]->isChecked())
            return int16_t(i);
    return NO_ROW;
}

// The row must be 0 to 3, as the arrays are indexed unchecked; callers rule out NO_ROW first.
// There is a single mark picture, so moving it also clears the previous row.
void twkoptions::mark_row(int row) {
    place_on_grid(Image_opt1, ROWS[std::size_t(row)]);
    picture(Image_opt1, ROW_MARKS[std::size_t(row)]);
    Image_opt1->show();
}

// ---- the clip ----

void twkoptions::playoptions(const QString& name) { play_film(*MMControl1, Picture1, name); }

void twkoptions::MMControl1_Done(int16_t notify_code) { loop_film(*MMControl1, notify_code); }

// Both ways out call this before hiding the form, so that the stop is issued and events are run
// while the film's window is still shown.
void twkoptions::stop_clip() {
    MMControl1->command(QStringLiteral("Stop"));
    do_events(2);
}

// ---- the pointer ----

void twkoptions::check_option(float x, float y) {
    const int32_t px = logical_pixel(x, g_twips_per_pixel_x);
    const int32_t py = logical_pixel(y, g_twips_per_pixel_y);
    const hot_spot* hit = nullptr;
    for (const hot_spot& spot : HOT_SPOTS) {
        // The range is tested before narrowing to 16 bits. Otherwise a far-off position would wrap
        // round into the picture: 65606 would become 70 and could hit a row.
        if (px >= INT16_MIN && px <= INT16_MAX && py >= INT16_MIN && py <= INT16_MAX &&
            point_in_rect(int16_t(px), int16_t(py), spot.rect.x, spot.rect.y, spot.rect.w, spot.rect.h)) {
            hit = &spot;
            break;
        }
    }
    const int16_t code = hit ? hit->code : OPT_NONE;
    // The picture is reloaded only when the spot changes. Moves within one spot therefore keep a
    // pressed "DWN.bmp" picture instead of putting "OVR.bmp" back over it.
    if (code != opt_shown_code) {
        Image_high->hide();
        if (hit) {
            place_on_grid(Image_high, hit->rect);
            // For spots other than the two switches this value has no effect, since their stem_off
            // is null. An unticked real ship box gives "BTN-RealShip-Off-" and thus
            // "BTN-RealShip-Off-OVR.bmp".
            const bool box_ticked = hit->code == OPT_REAL_SHIP ? Check1[REAL_SHIP_BOX]->isChecked()
                                                               : Check1[STOCK_BOX]->isChecked();
            const char* stem = hit->stem_off && !box_ticked ? hit->stem_off : hit->stem;
            // Kept without its suffix so that Image_high_MouseDown can add "DWN.bmp" to the same
            // stem.
            opt_hot_picture = g_app_path + QString::fromLatin1(stem);
            load_picture(Image_high, opt_hot_picture + QStringLiteral("OVR.bmp"));
            Image_high->show();
        }
        opt_shown_code = code;
    }
    opt_hot_code = code;
}

void twkoptions::Image_main_MouseMove(float x, float y) { check_option(x, y); }

void twkoptions::Image_opt1_MouseMove(float x, float y) {
    // The event counts from the mark's own corner, the hot spots from that of Image_main. With the
    // mark at (57, 118) and Image_main at (0, 0), pixel (10, 5) becomes (67, 123), which is in
    // OPT_2D.
    check_option(x + units(Image_opt1->x() - Image_main->x()), y + units(Image_opt1->y() - Image_main->y()));
}

void twkoptions::Imageswitch_MouseMove(int index, float x, float y) {
    const QLabel* image = Imageswitch.at(std::size_t(index));
    check_option(x + units(image->x() - Image_main->x()), y + units(image->y() - Image_main->y()));
}

void twkoptions::Image_high_MouseDown() {
    if (opt_hot_code >= 1)
        load_picture(Image_high, opt_hot_picture + QStringLiteral("DWN.bmp"));
}

// The action follows the spot that is hot at the release. Rows and switches change just the hidden
// controls and pictures; the choices are passed on by accept_options.
void twkoptions::Image_high_MouseUp() {
    switch (opt_hot_code) {
    case OPT_OK:
        accept_options();
        break;
    case OPT_CANCEL:
        cancel_options();
        break;
    case OPT_NO_SIM:
    case OPT_2D:
    case OPT_3D:
    case OPT_3D_II: {
        // The subtraction needs OPT_NO_SIM, OPT_2D and OPT_3D to be consecutive codes, giving rows
        // 0, 1 and 2. OPT_3D_II is mapped by itself to row 3.
        const int row = opt_hot_code == OPT_3D_II ? 3 : opt_hot_code - OPT_NO_SIM;
        Option3[std::size_t(row)]->setChecked(true);
        mark_row(row);
        break;
    }
    case OPT_REAL_SHIP:
    case OPT_STOCK:
        toggle_switch(opt_hot_code);
        break;
    default:
        break;
    }
}

// A switch whose hover picture has just been hidden is pressed on the switch picture itself.
void twkoptions::Imageswitch_MouseDown(int index) {
    // Acts on the press, because eventFilter handles releases on Image_high alone; one click so
    // toggles once. The hot code tells which switch is meant.
    if (opt_hot_code == OPT_REAL_SHIP || opt_hot_code == OPT_STOCK)
        Image_high_MouseUp();
}

void twkoptions::toggle_switch(int16_t code) {
    // Uncovers the switch so its new state can be seen. opt_shown_code stays as it is, so the
    // hover picture returns only after the pointer has left the spot and come back.
    Image_high->hide();
    const bool real_ship = code == OPT_REAL_SHIP;
    QCheckBox* box = Check1[real_ship ? REAL_SHIP_BOX : STOCK_BOX];
    box->setChecked(!box->isChecked());
    if (real_ship)
        picture(Imageswitch[0], box->isChecked() ? REAL_SHIP_ON : REAL_SHIP_OFF);
    else
        picture(Imageswitch[2], box->isChecked() ? STOCK_ON : STOCK_OFF);
}

bool twkoptions::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // This test also guards the cast below: only mouse events may be read as QMouseEvent.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const float x = float(mouse->position().x() * TWIPS_PER_PIXEL);
    const float y = float(mouse->position().y() * TWIPS_PER_PIXEL);
    if (type == QEvent::MouseMove) {
        if (watched == Image_main)
            Image_main_MouseMove(x, y);
        else if (watched == Image_opt1)
            Image_opt1_MouseMove(x, y);
        for (std::size_t i = 0; i < Imageswitch.size(); ++i)
            if (watched == Imageswitch[i])
                Imageswitch_MouseMove(int(i), x, y);
    } else if (type == QEvent::MouseButtonPress) {
        if (watched == Image_high)
            Image_high_MouseDown();
        for (std::size_t i = 0; i < Imageswitch.size(); ++i)
            if (watched == Imageswitch[i])
                Imageswitch_MouseDown(int(i));
    } else if (watched == Image_high) {
        Image_high_MouseUp();
    }
    // The event is passed on after handling, so the labels still get their own mouse events.
    return QWidget::eventFilter(watched, event);
}

// ---- OK and CANCEL ----

void twkoptions::accept_options() {
    stop_clip();
    // The row may be NO_ROW here if none was ever checked.
    accept_game_options({chosen_row(), Check1[REAL_SHIP_BOX]->isChecked()}, Check1[STOCK_BOX]->isChecked());
    hide();
}

// Nothing has to be undone, since the clicks changed only this form's controls.
void twkoptions::cancel_options() {
    stop_clip();
    hide();
}

twkoptions& options_screen() {
    static QPointer<twkoptions> screen;
    // The form has no parent and is kept for reuse. QPointer turns null if it is ever deleted, and
    // the next call then makes a new one.
    if (!screen)
        screen = new twkoptions;
    return *screen;
}

void open_options_screen() {
    twkoptions& screen = options_screen();
    // A screen that is already open is hidden first and events are run, so that it is presented
    // anew each time.
    screen.hide();
    do_events();
    present_form(screen);
    screen.Form_Activate();
}

// Only the function is stored; the form itself is made when the screen is first opened.
void install_options_screen() { g_navigation.show_twkoptions = open_options_screen; }
