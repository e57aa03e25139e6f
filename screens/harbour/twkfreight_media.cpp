// The harbour screen's media (the harbour's sound, its film or photograph in the wall's window) and the freight
// panel's globe under the mouse.
#include "screens/harbour/twkfreight.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/paths.h"
#include "harbour/harbour_logic.h"
#include "harbour/harbour_media.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/screen_layout.h"
#include "screens/kit/films.h"
#include "screens/kit/placement.h"
#include "simulation/ship_event_support.h"

#include <QEvent>
#include <QLabel>

namespace {

namespace media_layout {
// Plays the harbour's sound, fills the wall's window with a film or a photograph, and links the
// freight panel's globe to the mouse. setup_hafenwindows stops what was running, chooses the media
// and starts them in separate steps, so a film that fails does not take the sound with it. The
// players report their end through `done`, upon which the sound is rewound and the film looped.
// The globe belongs to the engine half and only borrows the screen's control.
constexpr control_rect Picture1{0, 0, 10, 10};
constexpr control_rect WINDOW{417, 43, 320, 240}; // the film's and the photograph's window on the wall
} // namespace media_layout

constexpr int STOP_YIELDS = 4;

template <typename Step> void step(const char* name, Step&& s) {
    failure_record ignored;
    guarded(ignored, name, std::forward<Step>(s));
}

} // namespace

void twkfreight::build_media() {
    MMControl1 = new mci_player(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    MMControl2 = new mci_player(this);
    MMControl2->setObjectName(QStringLiteral("MMControl2"));
    connect(MMControl1, &mci_player::done, this, &twkfreight::MMControl1_Done);
    connect(MMControl2, &mci_player::done, this, &twkfreight::MMControl2_Done);
}

// Runs after build_controls, since it hands over Picbuf_erde1 and uses Label_hb. The lambdas may
// hold `g` by reference because the engine half outlives the screen, and `this` as context ends
// the connections with it. A QLabel has no click signal, so Label_hb is watched through an event
// filter.
void twkfreight::connect_globe() {
    logic.globe.Picbuf_erde1 = Picbuf_erde1;
    route_globe& g = logic.globe;
    connect(Picbuf_erde1, &picbuf_widget::mouse_down, this, [&g](int b, int s, float x, float y) { g.mouse_down(b, s, x, y); });
    connect(Picbuf_erde1, &picbuf_widget::mouse_move, this, [&g](int b, int s, float x, float y) { g.mouse_move(b, s, x, y); });
    connect(Picbuf_erde1, &picbuf_widget::mouse_up, this, [&g](int b, int s, float x, float y) { g.mouse_up(b, s, x, y); });
    Label_hb->installEventFilter(this);
    Label_hb->setCursor(Qt::PointingHandCursor);
}

// The comparison leaves the globe alone if it has meanwhile been given another control.
twkfreight::~twkfreight() {
    // The engine half outlives the screen: its globe must not draw into a control that is gone.
    if (logic.globe.Picbuf_erde1 == Picbuf_erde1)
        logic.globe.Picbuf_erde1 = nullptr;
}

// Release of any mouse button counts as a click; the event is passed on, not swallowed.
bool twkfreight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label_hb && event->type() == QEvent::MouseButtonRelease)
        Label_hb_Click();
    return QWidget::eventFilter(watched, event);
}

void twkfreight::Label_hb_Click() {
    step("globe", [&] { logic.globe.do_showposerde(logic.visit_hidx, true); });
}

// ---- the harbour's media ----

void twkfreight::setup_hafenwindows() {
    step("stop", [&] { stopvideos(); });
    Picbuf1->show();
    Picbuf2->show();
    // Declared outside the steps: if the choice fails, it stays as constructed, with no names, and
    // the steps below start nothing.
    harbour_media m;
    step("choice", [&] {
        m = choose_harbour_media(logic.visit_hidx, harbour_at(logic.visit_hidx).bildinfostadtnummer,
                                 logic.harbour_rnd[7], logic.harbour_rnd[9]);
    });
    step("sound", [&] {
        if (m.sound.isEmpty())
            return;
        place_on_grid(Picture1, media_layout::Picture1);
        playharbors(m.sound);
    });
    // Hidden before the choice between film and photograph, so an earlier harbour's photograph
    // does not stay. A film takes precedence, and a photograph that cannot be loaded leaves the
    // window hidden and the wall visible.
    Picbuf_window->hide();
    step("window", [&] {
        if (!m.film.isEmpty()) {
            place_on_grid(Picture2, media_layout::WINDOW);
            playharborf(m.film);
        } else if (!m.photo.isEmpty()) {
            place_on_grid(Picbuf_window, media_layout::WINDOW);
            if (Picbuf_window->buffer().load(game_path(m.photo))) {
                Picbuf_window->show();
                Picbuf_window->raise();
            }
        }
    });
    keep_panel_on_top();
}

void twkfreight::playharbors(const QString& fnameall) {
    Picture1->hide();
    play_media_file(*MMControl1, Picture1, QStringLiteral("WaveAudio"), fnameall);
}

// Raising the film window could lay it over an open panel, so the panel is put back on top before
// the film starts.
void twkfreight::playharborf(const QString& fnameall) {
    Picture2->show();
    Picture2->raise();
    keep_panel_on_top();
    play_media_file(*MMControl2, Picture2, QStringLiteral("AVIVideo"), fnameall);
}

// Any other code, such as that of a playback broken off, leaves the player where it is.
void twkfreight::MMControl1_Done(int16_t notify_code) {
    if (notify_code != MCI_NOTIFY_SUCCESSFUL)
        return;
    MMControl1->command(QStringLiteral("Prev"));
    do_events();
}

void twkfreight::MMControl2_Done(int16_t notify_code) { loop_film(*MMControl2, notify_code); }

// Both players stop before their windows go, and the events waiting are then handled before a
// caller such as setup_hafenwindows starts the next media.
void twkfreight::stopvideos() {
    MMControl1->command(QStringLiteral("Stop"));
    MMControl2->command(QStringLiteral("Stop"));
    Picture1->hide();
    Picture2->hide();
    do_events(STOP_YIELDS);
}
