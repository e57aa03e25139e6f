// The sinking screen twkunter.
#include "screens/events/twkunter.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screens/events/event_forms.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Plays the loss of the current ship as an underwater animation until OK is pressed. Activation
// loads the pictures for the ship's type into `scene`, starts the sinking and a timer; each tick
// moves the scene on by the time measured since the last one and shows the composed frame.
// `waiting_for_ok` decides what a deactivation does: while it is set only the timer stops and the
// scene is kept, and once OK has cleared it the pictures are freed.
constexpr control_rect IMAGE_MAIN{0, 0, 800, 600};
constexpr control_rect PICBUF_UNTER{0, 40, 800, 300};
constexpr control_rect COMMAND1{340, 540, 120, 35};
// Sets only how often a frame is tried; the ship's speed comes from the stopwatch, so late ticks
// do not slow it down.
constexpr int TIMER1_MS = 10;
constexpr int32_t STOPWATCH = 0;
const QString BACKGROUND = QStringLiteral("\\images\\unter");

} // namespace

twkunter::twkunter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkunter"));
    Image_main = make_picture_control(this, "Image_main");
    Picbuf_unter = make_control<picbuf_widget>(this, "Picbuf_unter");
    Command1 = make_control<QPushButton>(this, "Command1");
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Image_main->lower();
    connect(Command1, &QPushButton::clicked, this, &twkunter::Command1_Click);
    connect(Timer1, &QTimer::timeout, this, &twkunter::Timer1_Timer);
    Form_Load();
}

// Covers the case Form_Deactivate leaves out: while OK is still awaited it returns before freeing.
twkunter::~twkunter() { free_sinking_pictures(scene); }

void twkunter::Form_Load() {
    load_event_form(this, Command1);
    do_posunt();
}

void twkunter::Form_Activate() {
    // A skipped activation must not reach the loading below, which would begin the sinking again
    // from its start.
    if (skip_activation()) {
        // Back from a box: the animation goes on where it stopped.
        if (waiting_for_ok && scene.water != 0)
            Timer1->start(TIMER1_MS);
        return;
    }
    // Stays -1 when g_cur_ship is outside the fleet; with ship_cnt 5 only 0 to 4 are looked up.
    int32_t type = -1;
    if (g_cur_ship >= 0 && g_cur_ship < ship_cnt)
        type = g_ships.at(std::size_t(g_cur_ship)).s_info_idx;
    move_to_main_screen(this);
    Command1->setText(get_text(QStringLiteral("OK")));
    load_picture(Image_main, g_app_path + BACKGROUND);
    Image_main->show();
    load_sinking_pictures(scene, type);
    make_sinking_back_buffer(scene, Picbuf_unter->buffer());
    do_events();
    start_sinking(scene);
    waiting_for_ok = true;
    // Restarted after the loading, so that its duration is not counted into the first tick.
    restart_stopwatch(STOPWATCH);
    Timer1->start(TIMER1_MS);
}

void twkunter::Form_Deactivate() {
    Timer1->stop();
    if (waiting_for_ok)
        return;
    // The control was showing scene.back, so it is switched to bitmap 0 before the scene's
    // pictures go.
    Picbuf_unter->buffer().show_bitmap(0);
    free_sinking_pictures(scene);
}

void twkunter::do_posunt() {
    place_on_grid(Image_main, IMAGE_MAIN);
    place_on_grid(Picbuf_unter, PICBUF_UNTER);
    place_on_grid(Command1, COMMAND1);
}

// do_events below can deliver another timeout while this one is still running; `ticking_` makes
// that nested call return at once, so the scene never takes two steps inside each other.
void twkunter::Timer1_Timer() {
    if (scene.water == 0 || ticking_)
        return;
    ticking_ = true;
    do_events();
    int32_t elapsed = get_stopwatch_ms(STOPWATCH);
    restart_stopwatch(STOPWATCH);
    // A tick longer than the limit counts as no time at all, not as the limit: after a stall the
    // ship stands still for one tick instead of jumping ahead.
    if (elapsed > SINK_LONGEST_TICK_MS)
        elapsed = 0;
    step_sinking(scene, elapsed);
    if (scene.mode > SINK_NOT_STARTED)
        show_ship(scene.x, scene.y, scene.angle);
    ticking_ = false;
}

// Checks the bitmaps itself, because an OK click handled by the tick's do_events may have freed
// the scene before the frame is drawn.
void twkunter::show_ship(int16_t x, int16_t y, double angle) {
    if (scene.back == 0 || scene.water == 0)
        return;
    scene.x = x;
    scene.y = y;
    scene.angle = angle;
    compose_sinking_frame(scene);
    Picbuf_unter->buffer().show_bitmap(scene.back);
}

// The flag has to fall before hide(): the hide event runs Form_Deactivate, which frees the
// pictures only when nobody waits for OK.
void twkunter::Command1_Click() {
    waiting_for_ok = false;
    g_screen_busy = 0;
    Timer1->stop();
    hide();
}

void twkunter::closeEvent(QCloseEvent* event) { close_game_form(event); }

void twkunter::hideEvent(QHideEvent* event) {
    Form_Deactivate();
    QWidget::hideEvent(event);
}

twkunter& sinking_form() { return kept_form<twkunter>(); }

void open_sinking_form() { open_kept_form<twkunter>(); }
