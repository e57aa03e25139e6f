// The harbour screen's frame: controls and places, load and activation, the board, the wall's hot spots, hooks.
#include "screens/harbour/twkfreight.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "game/quit.h"
#include "screenkit/screen_layout.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/hot_spot_relay.h"
#include "screens/kit/named_control.h"
#include "screens/navigation.h"
#include "screens/kit/placement.h"
#include "harbour/harbour_logic.h"
#include "harbour/wall_spots.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Places on the logical 800 x 600 grid (left, top, width, height), in the order do_posfr places them.
namespace layout {
// Builds the harbour screen and connects pointer and engine with it. The constructor makes the
// controls, wires them and places them; show_info12 then copies the engine's board into labels and
// gauges. Pointer positions go to check_fr, which lays the highlight Image_high over the hot spot
// found, and releasing the button on that highlight starts the service. `hot_spot`,
// `last_hot_spot` and `hot_picture` carry the state between these handlers. A single kept form
// stands behind the hooks: opening makes it, while the engine's notices do nothing as long as it
// does not exist.
constexpr control_rect Image_main{0, 0, 800, 600};
// The board: captions at x 50, values at x 141.
constexpr std::array<control_rect, 15> Label_info1{{
    {50, 53, 86, 20}, {141, 53, 155, 20}, {50, 70, 86, 20}, {141, 70, 155, 20}, {50, 106, 86, 20},
    {141, 106, 155, 20}, {50, 125, 86, 20}, {141, 125, 155, 20}, {50, 169, 86, 20}, {141, 169, 155, 20},
    {50, 214, 86, 20}, {141, 214, 155, 20}, {50, 235, 120, 20}, {141, 246, 155, 20}, {50, 251, 86, 20},
}};
constexpr control_rect Picbuf1{141, 142, 155, 14};
constexpr control_rect Picbuf2{141, 188, 155, 14};
// The facts and the notice under them (its second line when it does not fit one: it was cut short) share a place.
constexpr control_rect Label_info2{460, 426, 252, 134};
constexpr control_rect Label_info3{460, 426, 252, 134};
// Only a starting place: setup_hafenwindows moves it to the wall's window when the harbour has a
// film.
constexpr control_rect Picture2{0, 0, 10, 10};
constexpr control_rect Picture1{0, 0, 10, 10};
} // namespace layout

const QColor FORM_BACK(69, 68, 76);
const QColor BOARD_TEXT(0, 0, 0);
const QString WALL = QStringLiteral("\\images\\captwall");
const QString INSTRUMENT = QStringLiteral("\\images\\captwall_instrument");
// The three suffixes complete the stem kept in hot_picture, one picture each for pointer over,
// button down and button released.
const QString HOVER_SUFFIX = QStringLiteral("OVR.bmp");
const QString PRESSED_SUFFIX = QStringLiteral("DWN.bmp");
const QString RELEASED_SUFFIX = QStringLiteral("UP.bmp");
const QString BOARD_FONT = QStringLiteral("Arial");
// At 96 dots per inch 11.25 points make 15 pixels, and the 9.75 points of the facts make 13.
constexpr double BOARD_LINE_POINTS = 11.25;
constexpr double BOARD_FACTS_POINTS = 9.75;

QLabel* board_label(QWidget* parent, const QString& name, double points, bool bold) {
    auto* l = kit_controls::make<QLabel>(parent, name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The board lies on the wall picture, whose hot spots the pointer reaches through its lines.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f(BOARD_FONT);
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

void set_fore(QLabel* l, const QColor& fore) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fore);
    l->setPalette(p);
}

QColor qcolour(game_colour c) { return QColor(colour_red(c), colour_green(c), colour_blue(c)); }

picbuf_widget* make_picbuf(QWidget* parent, const char* name) {
    auto* p = new picbuf_widget(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

// The QPointer turns null by itself when the form is destroyed, so the tests on it stay valid and
// freight_form can make a new one. It is returned by reference because freight_form assigns
// through it.
QPointer<twkfreight>& the_form() {
    static QPointer<twkfreight> form;
    return form;
}

// A step of a handler: a failure skips it and the next one runs.
template <typename Step> void step(const char* name, Step&& s) {
    failure_record ignored;
    guarded(ignored, name, std::forward<Step>(s));
}

} // namespace

// The order matters: connect_signals needs the controls that build_controls makes, and Form_Load
// comes last because do_posfr writes captions on buttons of the panels too. `logic` refers to the
// engine half and is not owned here.
twkfreight::twkfreight(QWidget* parent) : QWidget(parent), logic(twkfreight_logic()) {
    setObjectName(TWKFREIGHT);
    build_controls();
    connect_signals();
    Form_Load();
}

// Qt stacks later siblings above earlier ones, so the order of creation is also the stacking: the
// wall picture first, the board on it, then the window, the highlight and the panels. Moving a
// line here can put a control behind the wall.
void twkfreight::build_controls() {
    Image_main = make_picbuf(this, "Image_main");
    build_board();
    Picbuf_window = make_picbuf(this, "Picbuf_window");
    Picbuf_window->hide();
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->hide();
    Image_high = make_picbuf(this, "Image_high");
    Image_high->hide();
    build_freight_panel();
    build_service_panels();
    build_media();
}

// BOARD_LINES has to cover all 15 places of Label_info1, since do_posfr and show_info12 go through
// the whole array without testing for null. The names carry the index, so i = 3 gives
// "Label_info1(3)".
void twkfreight::build_board() {
    for (int i = 0; i < BOARD_LINES; ++i)
        Label_info1[std::size_t(i)] =
            board_label(this, QStringLiteral("Label_info1(%1)").arg(i), BOARD_LINE_POINTS, true);
    Picbuf1 = make_picbuf(this, "Picbuf1");
    Picbuf2 = make_picbuf(this, "Picbuf2");
    Label_info2 = board_label(this, QStringLiteral("Label_info2"), BOARD_FACTS_POINTS, false);
    Label_info3 = board_label(this, QStringLiteral("Label_info3"), BOARD_FACTS_POINTS, false);
    Label_info3->setWordWrap(true);
}

void twkfreight::connect_signals() {
    connect(Image_main, &picbuf_widget::mouse_move, this, &twkfreight::Image_main_MouseMove);
    connect(Image_high, &picbuf_widget::mouse_down, this, &twkfreight::Image_high_MouseDown);
    connect(Image_high, &picbuf_widget::mouse_up, this, &twkfreight::Image_high_MouseUp);
    // The relay reports pixels while check_fr takes twips, the unit it converts back from, hence
    // the conversion here.
    auto* relay = new hot_spot_relay(Image_main, [this](QPointF at) {
        check_fr(float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
    });
    relay->watch(Image_main);
    relay->add_lit(Image_high);
    connect_freight_panel();
    connect_globe();
}

// ---- loading and activation ----

void twkfreight::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posfr();
}

// Also sets the button captions in the game's language, so it needs the controls of the freight
// panel to exist.
void twkfreight::do_posfr() {
    place_on_grid(Image_main, layout::Image_main);
    for (std::size_t i = 0; i < Label_info1.size(); ++i)
        place_on_grid(Label_info1[i], layout::Label_info1[i]);
    place_on_grid(Picbuf1, layout::Picbuf1);
    place_on_grid(Picbuf2, layout::Picbuf2);
    place_on_grid(Label_info2, layout::Label_info2);
    place_on_grid(Label_info3, layout::Label_info3);
    place_on_grid(Picture2, layout::Picture2);
    place_on_grid(Picture1, layout::Picture1);
    Command_frachtb->setText(get_text(QStringLiteral("bu_command16")));
    Command_docharter->setText(get_text(QStringLiteral("fra_lev2a")));
    Command_modify->setText(get_text(QStringLiteral("fra_lev2b2")));
    Command_doremove->setText(get_text(QStringLiteral("fra_lev2c")));
    Command3->setText(get_text(QStringLiteral("fra_lev2d")));
    Command_doload->setText(get_text(QStringLiteral("fra_lev2e")));
    Command1->setText(get_text(QStringLiteral("fra_lev2f")));
    Command_charterback->setText(get_text(QStringLiteral("back1")));
    Frame_dest->setTitle(get_text(QStringLiteral("fra_lev2g")));
    QPalette p = Check_escorte->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    Check_escorte->setPalette(p);
    // Without this the check box would not fill its area, and the grey just set in the palette
    // would not show behind its text.
    Check_escorte->setAutoFillBackground(true);
}

void twkfreight::Form_Activate() { logic.Form_Activate(); }

void twkfreight::show_visit_wall() {
    close_all_panels();
    Picbuf_window->hide();
    move_to_main_screen(this);
    load_picture(Image_main, g_app_path + WALL);
    Image_main->show();
}

// Closing the window means quitting the game, not hiding the screen. When quit_game sets `cancel`
// to anything but 0, the event is ignored and the window stays open.
void twkfreight::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    if (cancel != 0)
        event->ignore();
}

// ---- the information board ----

void twkfreight::show_info12() {
    const info_board& b = logic.board;
    for (std::size_t i = 0; i < Label_info1.size(); ++i)
        Label_info1[i]->setText(b.Label_info1[i]);
    // Both cases set a colour, so a red left by an earlier board goes back to black when the flag
    // is off.
    set_fore(Label_info1[11], b.income_red ? qcolour(BOARD_RED) : BOARD_TEXT);
    set_fore(Label_info1[13], qcolour(BOARD_RED));
    Label_info2->setText(b.Label_info2);
    Label_info3->setText(b.Label_info3);
    if (b.notice_red) {
        set_fore(Label_info3, qcolour(BOARD_RED));
        QFont f = Label_info3->font();
        f.setBold(true);
        Label_info3->setFont(f);
    }
    draw_gauge(Picbuf1, b.condition);
    draw_gauge(Picbuf2, b.fuel);
    show_freight_captions();
    Label_fuel3->setText(logic.Label_fuel3);
}

// The instrument picture carries the empty gauge on top and the bar in three colour bands below it; the
// bar of the band is copied over the empty gauge.
void twkfreight::draw_gauge(picbuf_widget* gauge, double percent) {
    step("instrument", [&] { load_picture(gauge, g_app_path + INSTRUMENT); });
    gauge->show();
    step("bar", [&] {
        const gauge_bar bar = gauge_for(percent);
        picbuf& p = gauge->buffer();
        if (bar.width > 0)
            p.copy_rect_from(p, QRect(0, bar.band, bar.width, GAUGE_HEIGHT), QPoint(0, 0));
    });
}

// ---- the wall's hot spots ----

// A panel over the wall covers its hot spots: the pointer lights none of them through it.
void twkfreight::check_fr(float x, float y) {
    const int16_t spot = panel_open() ? int16_t(SERVICE_NONE)
                                      : wall_spot_at(logical_pixel(x, g_twips_per_pixel_x), logical_pixel(y, g_twips_per_pixel_y));
    // Acting only on a change spares a picture load on each pointer move, and keeps a move within
    // the spot from replacing the pressed picture with the hover one.
    if (spot != last_hot_spot) {
        // Hidden first, so that the old button picture is not seen at the new spot's place.
        Image_high->hide();
        if (spot != SERVICE_NONE) {
            const wall_spot& s = wall_spot_of(spot);
            place_on_grid(Image_high, s.rect);
            hot_picture = g_app_path + QString::fromLatin1(s.stem);
            load_picture(Image_high, hot_picture + HOVER_SUFFIX);
            Image_high->show();
            Image_high->raise();
        }
        last_hot_spot = spot;
    }
    hot_spot = spot;
}

void twkfreight::Image_main_MouseMove(int, int, float x, float y) { check_fr(x, y); }

// An open panel blocks the press as well, because `hot_spot` may still hold the spot found before
// the panel came up.
void twkfreight::Image_high_MouseDown(int, int, float, float) {
    if (hot_spot >= 1 && !panel_open())
        load_picture(Image_high, hot_picture + PRESSED_SUFFIX);
}

void twkfreight::Image_high_MouseUp(int, int, float, float) {
    if (hot_spot < 1 || panel_open())
        return;
    load_picture(Image_high, hot_picture + RELEASED_SUFFIX);
    // The number of the hot spot is also the service mode, so the numbering of the wall spots and
    // that of the services have to stay the same.
    do_service(hot_spot);
}

// ---- opening and hooks ----

twkfreight& freight_form() {
    if (!the_form())
        the_form() = new twkfreight;
    return *the_form();
}

bool freight_form_exists() { return !the_form().isNull(); }

// Form_Activate is called directly instead of being left to a window event: show() does nothing on
// a form that is already visible, and the port stay would then go without its set-up.
void open_twkfreight() {
    twkfreight& form = freight_form();
    form.show();
    form.raise();
    note_form_appeared(&form);
    // The port stay's showing is a real one: a box closed over another screen must not cost it its set-up.
    g_skip_activate = 0;
    form.Form_Activate();
}

// The offers come last because opening runs the whole activation first; `logic` then fills them
// into a screen that is already set up.
void return_to_twkfreight() {
    open_twkfreight();
    freight_form().logic.show_returnfreight();
}

// The notices look up the_form() at each call instead of keeping a pointer, so they also do
// nothing after the form has been destroyed. Only the opening and the return from the office may
// create it.
void install_harbour_hooks() {
    g_hooks.harbour.show_twkfreight = open_twkfreight;
    g_navigation.return_to_freight = return_to_twkfreight;
    // The engine's notices reach the screen only once it exists: computer players use the engine alone.
    g_hooks.harbour.hide_twkfreight = [] {
        if (the_form())
            the_form()->hide();
    };
    g_hooks.harbour.show_visit_wall = [] {
        if (the_form())
            the_form()->show_visit_wall();
    };
    g_hooks.harbour.show_info12 = [] {
        if (the_form())
            the_form()->show_info12();
    };
    g_hooks.harbour.setup_hafenwindows = [] {
        if (the_form())
            the_form()->setup_hafenwindows();
    };
    g_hooks.harbour.close_visit = [](int16_t how) {
        if (the_form())
            the_form()->close_visit(how);
    };
}
