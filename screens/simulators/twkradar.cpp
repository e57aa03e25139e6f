// The radar trainer twkradar.
#include "screens/simulators/twkradar.h"

#include "core/hooks.h"
#include "platform/widgets/input_codes.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/screen_layout.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"
#include "simulators/radar_drawing.h"
#include "simulators/radar_trainer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The picture fills the whole 800 x 600 grid, and the button's row below lies inside it: it ends
// at x 150 and y 580.
constexpr control_rect PICBUF_MAIN{0, 0, 800, 600};
constexpr control_rect COMMAND1{30, 560, 120, 20};
constexpr int TIMER1_DESIGN_MS = 50;

// A handler entered again while it runs (it lets the event loop run) returns at once.
class reentry_mark {
public:
    // The old value of the flag is read before the body sets it. The first entry finds false and
    // records entered_ as true; a nested entry finds true and records false.
    explicit reentry_mark(bool& mark) : mark_(mark), entered_(!mark) { mark_ = true; }
    ~reentry_mark() {
        // Only the entry that set the mark clears it. If a nested one cleared it on its way out,
        // the handler still running below could be entered again.
        if (entered_)
            mark_ = false;
    }
    bool entered() const { return entered_; }

private:
    bool& mark_;
    bool entered_;
};

} // namespace

twkradar::twkradar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkradar"));
    Picbuf_main = make_control<picbuf_widget>(this, "Picbuf_main");
    Command1 = make_control<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("OK GIVE UP"));
    // A click on the button must not take the keyboard focus from Picbuf_main, whose key_down
    // signal steers the run.
    Command1->setFocusPolicy(Qt::NoFocus);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TIMER1_DESIGN_MS);
    Picbuf_main->setFocusPolicy(Qt::StrongFocus);
    connect(Command1, &QPushButton::clicked, this, &twkradar::Command1_Click);
    connect(Timer1, &QTimer::timeout, this, &twkradar::Timer1_Timer);
    connect(Picbuf_main, &picbuf_widget::key_down, this, &twkradar::Form_KeyDown);
    for (auto signal : {&picbuf_widget::mouse_down, &picbuf_widget::mouse_move, &picbuf_widget::mouse_up})
        connect(Picbuf_main, signal, this, [this](int button, int, float x, float y) { mouse(button, x, y); });
    run_on_own_timer(*this);
    Form_Load();
}

twkradar::~twkradar() {
    Timer1->stop();
    // Child widgets are deleted by the base class destructor, after this body, so Picbuf_main and
    // its buffer still exist here.
    free_radar_pictures(Picbuf_main->buffer());
}

void twkradar::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posradar();
}

void twkradar::do_posradar() {
    place_on_grid(Picbuf_main, PICBUF_MAIN);
    place_on_grid(Command1, COMMAND1);
    // The button's place lies within the picture's, so it has to be stacked above it to be seen
    // and clicked.
    Command1->raise();
}

void twkradar::Form_Activate() {
    if (skip_activation())
        return;
    setup_radar_run();
    move_to_main_screen(this);
    Picbuf_main->setFocus();
    start_radar_run(Picbuf_main->buffer());
    // The timer starts last, so the first tick finds the run set up and started. The interval
    // given here replaces the one set in the constructor.
    Timer1->start(RADAR_TICK_MS);
}

void twkradar::Timer1_Timer() {
    reentry_mark mark(ticking_);
    if (!mark.entered())
        return;
    if (g_radar.timer_on)
        radar_tick(Picbuf_main->buffer());
    // Tested again rather than in an else: the tick itself can end the run, and the screen then
    // goes in the same pass.
    if (!g_radar.timer_on)
        end_of_run();
}

// The engine's callers cannot hide a window: the screen goes once the run has handed its damage back.
void twkradar::end_of_run() {
    Timer1->stop();
    hide();
}

void twkradar::Form_KeyDown(int key_code, int shift) {
    // Each handler has a mark of its own, so a key can still be handled while a tick is running;
    // only a key arriving within a key is dropped.
    reentry_mark mark(keying_);
    if (mark.entered())
        radar_key_down(key_code, shift);
}

void twkradar::mouse(int button, float x, float y) {
    reentry_mark mark(clicking_);
    if (mark.entered())
        check_s2dr(button, x, y);
}

void twkradar::Command1_Click() {
    // No tick may come in while the run is being given up, so the timer stops first. The second
    // stop in end_of_run does nothing.
    Timer1->stop();
    radar_give_up();
    end_of_run();
}

void twkradar::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(game_key_code(event->key()), game_shift_state(event->modifiers()));
}

void twkradar::closeEvent(QCloseEvent* event) {
    close_game_form(event);
    // A refused close leaves the timer and the pictures alone, so the run can go on.
    if (event->isAccepted()) {
        Timer1->stop();
        free_radar_pictures(Picbuf_main->buffer());
    }
}

twkradar& radar_form() { return kept_form<twkradar>(); }

void install_radar_hooks() { g_hooks.radar.show_twkradar = [] { open_kept_form<twkradar>(); }; }
