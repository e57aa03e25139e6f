// The harbour exit screen twkauslauf.
#include "screens/entry/twkauslauf.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "game/quit.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/pictures.h"
#include "screenkit/slide.h"
#include "screens/entry/entry_screens.h"
#include "screens/kit/form_size.h"
#include "screens/kit/hidden_windows.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"
#include "simulation/ship_event_support.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

namespace layout {
// Spans the form's logical grid of 800 by 600, so the planning panel covers the whole first view
// once it is shown and raised.
constexpr control_rect Picture_auslauf2{0, 0, 800, 600};
// Inside the panel
constexpr control_rect Picbuf_speed{580, 224, 207, 349};
constexpr control_rect Command_start{50, 540, 120, 35};
// Applied by init_aus2 each time the panel opens, not by do_posaus like the other panel controls.
constexpr control_rect Picbuf_auslauf{20, 50, 477, 150};
// Inside the panel at the pixels the panel was drawn for
constexpr control_rect VSFlexGrid1{32, 288, 537, 161};
constexpr double CARGO_GRID_POINTS = 7.5;
constexpr control_rect Label_info2{568, 96, 201, 121};
constexpr control_rect Label_info2b{32, 456, 529, 81};
// Ends above the figures' paper: the two panels of the picture stand apart.
constexpr control_rect Label_over{568, 24, 193, 64};
} // namespace layout

const QString BACKGROUND = QStringLiteral("\\images\\auslauf");
const QString PANEL = QStringLiteral("\\images\\auslauf2.png");
constexpr int LEVER_TICK_MS = 10;
// exit_key_down takes these codes, not Qt's key values; eventFilter translates between the two.
constexpr int VB_KEY_UP = 38, VB_KEY_DOWN = 40;

// Sets the rectangle as plain widget pixels, while inner hands its rectangle to the kit's
// placement. Numbers written for one must not be passed to the other.
void fixed(QWidget* c, const control_rect& r) { c->setGeometry(r.x, r.y, r.w, r.h); }
void inner(QWidget* c, const control_rect& r) { place_control_inner(c, r.x, r.y, r.w, r.h); }

} // namespace

// The order matters: connect_signals and Form_Load use the control pointers, which are null until
// build_controls has run.
twkauslauf::twkauslauf(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkauslauf"));
    build_controls();
    connect_signals();
    Form_Load();
}

// The slide exists between open_planning and the start button, so it is freed here only for a
// visit that ends with the panel open. The lever's bitmaps go while Picbuf_speed still exists: Qt
// deletes the child widgets after this body, in the QWidget destructor.
twkauslauf::~twkauslauf() {
    if (visit.panel_open)
        free_slide();
    release_lever_bitmaps(visit.lever, Picbuf_speed->buffer());
}

// The planning controls are children of Picture_auslauf2, so showing or hiding that one label
// shows or hides them together. Picbuf_speed, Picbuf_auslauf and Picbuf_temp are also hidden on
// their own and need their own show().
void twkauslauf::build_controls() {
    make_tug_controls(this, *this);
    Picture_auslauf2 = make_control<QLabel>(this, "Picture_auslauf2");
    Picture_auslauf2->setScaledContents(true);
    Picture_auslauf2->hide();
    Picbuf_speed = make_control<picbuf_widget>(Picture_auslauf2, "Picbuf_speed");
    Picbuf_speed->hide();
    Command_start = make_control<QPushButton>(Picture_auslauf2, "Command_start");
    Picbuf_auslauf = make_control<picbuf_widget>(Picture_auslauf2, "Picbuf_auslauf");
    Picbuf_auslauf->hide();
    // The view is built on the grid held in `visit`, so the functions that work on the visit fill
    // and sort what is displayed here without a copying step.
    VSFlexGrid1 = new grid_view(visit.VSFlexGrid1, Picture_auslauf2);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    use_narrow_type(VSFlexGrid1, layout::CARGO_GRID_POINTS); // the penalty column reads whole
    Label_info2 = info_label(Picture_auslauf2, "Label_info2");
    Label_info2b = info_label(Picture_auslauf2, "Label_info2b");
    Label_over = info_label(Picture_auslauf2, "Label_over");
    Picbuf_temp = make_control<picbuf_widget>(this, "Picbuf_temp");
    Picbuf_temp->hide();
    Timer_auslauf = new QTimer(this);
    Timer_auslauf->setInterval(LEVER_TICK_MS);
    // Gives the visit a way to show messages without knowing the widget; the hook receives the
    // form's object name with the text.
    visit.screen.show_message = [this](const QString& text) {
        call_hook(g_hooks.kit.show_message, objectName(), text);
    };
}

void twkauslauf::connect_signals() {
    connect(Command_schlepper, &QPushButton::clicked, this, &twkauslauf::Command_schlepper_Click);
    connect(Command_manual, &QPushButton::clicked, this, &twkauslauf::Command_manual_Click);
    connect(Command_start, &QPushButton::clicked, this, &twkauslauf::Command_start_Click);
    connect(Command_wait, &QPushButton::clicked, this, &twkauslauf::Command_wait_Click);
    connect(Timer_auslauf, &QTimer::timeout, this, &twkauslauf::Timer_auslauf_Timer);
    connect(VSFlexGrid1, &grid_view::mouse_down, this, [this] { VSFlexGrid1_MouseDown(); });
    // Press, move and release share one handler, which passes on the button and the position but
    // not which of the three it was.
    for (auto signal : {&picbuf_widget::mouse_down, &picbuf_widget::mouse_move, &picbuf_widget::mouse_up})
        connect(Picbuf_speed, signal, this, [this](int button, int, float x, float y) { check_s2dr_fahrt(button, x, y); });
    // Key preview: the arrow keys reach the lever whichever control has the focus.
    qApp->installEventFilter(this);
}

// Runs once, from the constructor. The four controls set with fixed() come after do_posaus and are
// not touched by it.
void twkauslauf::Form_Load() {
    load_screen_form(this, FORM_BACK);
    visit.load_ratio = 0;
    do_posaus();
    fixed(VSFlexGrid1, layout::VSFlexGrid1);
    fixed(Label_info2, layout::Label_info2);
    fixed(Label_info2b, layout::Label_info2b);
    fixed(Label_over, layout::Label_over);
}

void twkauslauf::do_posaus() {
    place_tug_controls(*this);
    place_on_grid(Picture_auslauf2, layout::Picture_auslauf2);
    inner(Picbuf_speed, layout::Picbuf_speed);
    inner(Command_start, layout::Command_start);
}

// activate_exit must run before the label text and the strike state are read from `visit`, or the
// screen would show the previous visit's values. The lever's bitmaps are loaded before it, into
// the buffers of the visible lever and of the hidden Picbuf_temp.
void twkauslauf::Form_Activate() {
    if (skip_activation())
        return;
    show_tug_controls(this, *this, BACKGROUND);
    guarded_statement([&] {
        load_lever_bitmaps(visit.lever, Picbuf_speed->buffer(), Picbuf_temp->buffer());
        Picbuf_speed->hide();
        rette_reglerdib(visit.lever);
    });
    guarded_statement([&] { activate_exit(visit); });
    guarded_statement([&] { load_harbour_map(Picbuf1->buffer(), visit.screen.harbour_idx); });
    Picbuf1->update();
    Label_info->setText(visit.Label_info);
    Command_start->setText(get_text(QStringLiteral("en_starjourn")));
    show_wait_button(*this, visit.screen.tug_strike == 1);
}

// `out` starts false, so the panel opens only when exit_tug_click has returned true; if the
// guarded call ends early, the player stays in the first view.
void twkauslauf::Command_schlepper_Click() {
    bool out = false;
    guarded_statement([&] { out = exit_tug_click(visit); });
    if (out)
        open_planning();
}

void twkauslauf::Command_manual_Click() {
    // Start voyage is not given the keys: the player's next Space, meant for the clock, would start the voyage.
    manual_exit_click(visit.screen, [this] {
        // Disabled inside the callback rather than at the click, so the button stays usable as
        // long as manual_exit_click has not called back. Command_start_Click enables it again for
        // the next visit.
        Command_manual->setEnabled(false);
        open_planning();
    });
}

// Both ways out of the harbour end here. The picture is loaded on each opening because
// Command_start_Click clears it, and raise() puts the panel above the first view's controls.
void twkauslauf::open_planning() {
    guarded_statement([&] { load_picture(Picture_auslauf2, g_app_path + PANEL); });
    Picture_auslauf2->show();
    Picture_auslauf2->raise();
    Picbuf_speed->show();
    init_aus2();
}

// The engine's function has the same name and is hidden by this member, hence the leading :: in
// the call. It must come first: the lever's range, the label texts and the load ratio are read
// from `visit` after it.
void twkauslauf::init_aus2() {
    ::init_aus2(visit);
    // A lever without range stands at the top: the speed is fixed.
    Picbuf_speed->setEnabled(lever_has_range(visit.lever));
    Picbuf_speed->buffer().refresh();
    Picbuf_speed->update();
    show_labels();
    guarded_statement([&] {
        inner(Picbuf_auslauf, layout::Picbuf_auslauf);
        start_slide(*Picbuf_auslauf, ship_at(visit.screen.ship_idx).s_info_idx, visit.load_ratio);
        Picbuf_auslauf->show();
    });
    // Started last, when the slide and the lever that each tick works on have been set up.
    Timer_auslauf->start();
}

// Takes the panel down before the voyage begins. The timer stops before free_slide so that no
// later tick can advance a slide that is gone.
void twkauslauf::Command_start_Click() {
    Picture_auslauf2->hide();
    Picture_auslauf2->clear();
    Timer_auslauf->stop();
    Picbuf_auslauf->hide();
    free_slide();
    guarded_statement([&] { start_voyage(visit); });
    Command_manual->setEnabled(true);
}

// The button disappears only if wait_for_tugs reports that the ship waits; otherwise it stays for
// another try.
void twkauslauf::Command_wait_Click() {
    bool waits = false;
    guarded_statement([&] { waits = wait_for_tugs(visit); });
    if (waits)
        Command_wait->hide();
}

// Passes on the cell under the mouse, whatever it is; which clicks lead to a sort is left to
// sort_exit_cargo.
void twkauslauf::VSFlexGrid1_MouseDown() {
    guarded_statement([&] { sort_exit_cargo(visit, VSFlexGrid1->mouse_row(), VSFlexGrid1->mouse_col()); });
}

// The mouse position is converted separately for each axis, with that axis's twips per pixel,
// before the engine compares it with the lever.
void twkauslauf::check_s2dr_fahrt(int button, float x, float y) {
    ::check_s2dr_fahrt(visit, int16_t(button), logical_pixel(x, g_twips_per_pixel_x),
                       logical_pixel(y, g_twips_per_pixel_y));
}

void twkauslauf::Form_KeyDown(int key_code) {
    ::exit_key_down(visit, key_code);
    show_labels();
}

// The lever's tick comes before the repaint and the labels, so a change it makes shows in the same
// tick. With the 10 ms interval this runs at most about 100 times a second.
void twkauslauf::Timer_auslauf_Timer() {
    advance_slide(*Picbuf_auslauf, *Timer_auslauf, visit.slide_speed);
    exit_lever_tick(visit);
    Picbuf_speed->buffer().refresh();
    Picbuf_speed->update();
    show_labels();
}

void twkauslauf::show_labels() {
    Label_info2->setText(visit.Label_info2);
    Label_info2b->setText(visit.Label_info2b);
    Label_over->setText(visit.Label_over);
    // Without a warning its panel would stand empty on the screen.
    Label_over->setVisible(!visit.Label_over.isEmpty());
}

// Installed on the application, so it sees the events of other windows too and must let them
// through by returning false.
bool twkauslauf::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Qt delivers a key to the native window object before the widget; that object is no QWidget,
    // so the cast drops it and the key is not handled twice.
    if (!w || w->window() != this)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape stands for the wait button and works only in the first view; with the panel open it
    // passes on unchanged.
    if (key == Qt::Key_Escape && Command_wait->isVisible() && !visit.panel_open) {
        Command_wait_Click();
        return true;
    }
    if (!visit.panel_open)
        return false;
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    Form_KeyDown(key == Qt::Key_Up ? VB_KEY_UP : VB_KEY_DOWN);
    // Consuming the key keeps the focused control from also using it, for example to move the
    // focus or the grid's selection.
    return true;
}

void twkauslauf::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    lever_follows_showing(*event, visit.lever, *Picbuf_speed, *Picbuf_temp);
}

void twkauslauf::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lever_follows_showing(*event, visit.lever, *Picbuf_speed, *Picbuf_temp);
}

// A non-zero `cancel` means the game goes on: the event is ignored, the window stays open and the
// lever keeps its bitmaps.
void twkauslauf::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    release_lever_bitmaps(visit.lever, Picbuf_speed->buffer());
}

twkauslauf& auslauf_form() { return kept_form<twkauslauf>(); }
