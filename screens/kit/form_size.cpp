// Every game form's size from the window mode.
#include "screens/kit/form_size.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "game/quit.h"
#include "platform/event_loop.h"
#include "platform/widgets/screen_scale.h"
#include "screenkit/window_modes.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/front_keys.h"

#include <QApplication>
#include <QWindow>
#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

#include <algorithm>

namespace {

bool& full_screen() {
    static bool on = false;
    return on;
}

// Tells the event loop while its form is shown; goes with the form.
class own_timer_mark : public QObject {
public:
    explicit own_timer_mark(QWidget& form) : QObject(&form), form_(&form) {
        form.installEventFilter(this);
        set_timed_window_up(form_, form.isVisible());
    }
    ~own_timer_mark() override { set_timed_window_up(form_, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            set_timed_window_up(form_, event->type() == QEvent::Show);
        return false;
    }

private:
    const QWidget* form_;
};

int pixels(int32_t units) { return int(round_half_even(double(units) / TWIPS_PER_PIXEL)); }

const char* const GAME_FORM = "twk_game_form";

// Set once the window manager framed a full-screen game form all the same: it keeps no full-screen state (a
// window in that state is held at the screen's size, under the frame), so the forms ask for it no more.
bool g_frame_kept_in_full_screen = false;

// Full screen where the window manager keeps a frame round the game (no full-screen state, a frameless window
// framed all the same, as twm does): once a game form's frame is known and the form with it runs off the screen,
// the play area is scaled anew to what the frame leaves, and every game form is sized and placed again inside the
// screen.
void fit_full_screen_into_frame(QWidget* form) {
    if (!full_screen() || !form || !form->isVisible())
        return;
    QScreen* screen = form->screen();
    const QRect frame = form->frameGeometry(), inner = form->geometry(), area = screen ? screen->geometry() : QRect();
    // A pixel of rounding in the frame's size is no control off the screen.
    const QRect room = area.adjusted(-1, -1, 1, 1);
    // A frame the window system does not tell of, and the game itself pushed off the screen (twm puts a
    // full-screen window's title bar above the screen, and the window with it): the game goes back to the screen's
    // corner, its title bar above the screen. A few tries at most: a window manager may keep moving it.
    if (screen && frame == inner && !room.contains(inner) && form->windowHandle()) {
        const int tries = form->property("twk_fit_tries").toInt();
        if (tries < 3) {
            form->setProperty("twk_fit_tries", tries + 1);
            form->windowHandle()->setPosition(area.topLeft());
        }
        return;
    }
    if (!screen || frame == inner || room.contains(frame))
        return;
    const double scale = screen->devicePixelRatio();
    const int left_over_w = int(std::floor((area.width() - (frame.width() - inner.width())) * scale));
    const int left_over_h = int(std::floor((area.height() - (frame.height() - inner.height())) * scale));
    if (left_over_w <= 0 || left_over_h <= 0)
        return;
    g_frame_kept_in_full_screen = true;
    set_screen_scale(*screen, 1);
    const double fit = play_area_scale(left_over_w, left_over_h);
    set_screen_scale(*screen, fit);
    set_fullscreen_geometry(int(left_over_w / fit), int(left_over_h / fit));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->property(GAME_FORM).toBool()) {
            if (w->windowState().testFlag(Qt::WindowFullScreen))
                w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
            size_game_form(w);
            w->move(screen->geometry().topLeft());
        }
}

// Looks at the frame whenever a game form is shown or moved in full screen: the window manager gives the frame
// only after the showing. Keeps the form at its smallest size at least.
class full_screen_frame_watch : public QObject {
public:
    explicit full_screen_frame_watch(QWidget& form) : QObject(&form), form_(&form) { form.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        // The window manager frames a window after it is shown, and tells of it by the exposure that follows.
        if (watched == form_ && t == QEvent::Show && form_->windowHandle() && !window_watched_) {
            form_->windowHandle()->installEventFilter(this);
            window_watched_ = true;
        }
        // A window manager that resizes the window on request (not by its frame's handles) passes over the
        // smallest size it was told: the form takes it back.
        if (watched == form_ && t == QEvent::Resize && !restore_pending_ &&
            (form_->width() < form_->minimumWidth() || form_->height() < form_->minimumHeight())) {
            restore_pending_ = true;
            QTimer::singleShot(0, this, [this] {
                restore_pending_ = false;
                if (form_)
                    form_->resize(form_->size().expandedTo(form_->minimumSize()));
            });
        }
        const bool from_form = watched == form_ && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize);
        const bool exposed = form_ && watched == form_->windowHandle() && t == QEvent::Expose;
        if ((from_form || exposed) && full_screen() && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                fit_full_screen_into_frame(form_);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> form_;
    bool pending_ = false;
    bool restore_pending_ = false;
    bool window_watched_ = false;
};

} // namespace

int frame_height_px(const QWidget* form) {
    return form ? std::max(0, form->frameGeometry().height() - form->geometry().height()) : 0;
}

bool full_screen_forms() { return full_screen(); }

void set_full_screen_forms(bool on) { full_screen() = on; }

void move_to_main_screen(QWidget* form) {
    if (const QWidget* main = find_form(QStringLiteral("twkmain")); main && form)
        form->move(main->pos());
}

void load_screen_form(QWidget* form, const QColor& back) {
    QPalette p = form->palette();
    p.setColor(QPalette::Window, back);
    form->setPalette(p);
    form->setAutoFillBackground(true);
    form->setWindowTitle(g_game_title);
    size_game_form(form);
    move_to_main_screen(form);
}

void size_game_form(QWidget* form) {
    if (!form)
        return;
    guard_fresh_clicks(form);
    keep_keys_with_front_window();
    if (!form->property(GAME_FORM).toBool()) {
        form->setProperty(GAME_FORM, true);
        new full_screen_frame_watch(*form);
    }
    // The window system's full-screen state: desktops with a panel or a title bar then give the game the whole
    // screen; where the window manager has no such state, the frame watch fits the game into what it leaves.
    if (full_screen() && !form->windowFlags().testFlag(Qt::FramelessWindowHint))
        form->setWindowFlag(Qt::FramelessWindowHint, true);
    if (full_screen() && !g_frame_kept_in_full_screen && !form->windowState().testFlag(Qt::WindowFullScreen))
        form->setWindowState(form->windowState() | Qt::WindowFullScreen);
    // Qt sizes a window's inner area; the game's height counts the frame in. A window not shown yet has no
    // frame to measure: it gets the frame the last shown game form had, which is the one it will get.
    static int shown_frame = 0;
    int frame = 0;
    if (!full_screen()) {
        frame = frame_height_px(form);
        if (form->isVisible() && frame > 0)
            shown_frame = frame;
        else if (!form->isVisible())
            frame = shown_frame;
    }
    // The controls lie at fixed places on the play area: a form dragged smaller would cut off buttons the game
    // needs (START, QUIT, EXIT), so its game size is also its smallest.
    const QSize size(pixels(g_form_width), std::max(1, pixels(g_form_height) - frame));
    form->setMinimumSize(size);
    form->resize(size);
}

void present_form(QWidget& form) {
    form.show();
    form.raise();
    note_form_appeared(&form);
    note_front_window(&form);
    // Raised is not enough under a window manager: keys go to the active window.
    take_keys_for(form);
    g_skip_activate = 0;
}

void run_on_own_timer(QWidget& form) { new own_timer_mark(form); }

void close_game_form(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    if (cancel != 0)
        event->ignore();
}
