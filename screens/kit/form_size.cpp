// Every game form's size from the window mode.
#include "screens/kit/form_size.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "game/quit.h"
#include "platform/event_loop.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/fresh_clicks.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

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
    if (full_screen() && !form->windowFlags().testFlag(Qt::FramelessWindowHint))
        form->setWindowFlag(Qt::FramelessWindowHint, true);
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
    form->resize(pixels(g_form_width), std::max(1, pixels(g_form_height) - frame));
}

void present_form(QWidget& form) {
    form.show();
    form.raise();
    note_form_appeared(&form);
    // Raised is not enough under a window manager: keys go to the active window.
    form.activateWindow();
    g_skip_activate = 0;
}

void run_on_own_timer(QWidget& form) { new own_timer_mark(form); }

void close_game_form(QCloseEvent* event) {
    int16_t cancel = 0;
    quit_game(cancel);
    if (cancel != 0)
        event->ignore();
}
