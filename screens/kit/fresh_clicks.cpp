// A screen that has just appeared takes no click for a moment.
#include "screens/kit/fresh_clicks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int GAME_FRESH_CLICK_MS = 400; // longer than a hand takes to click, shorter than a look at a new screen
const char* const GUARDED = "twk_fresh_clicks";
const char* const SHOWN_AT = "twk_shown_at";

int& window_ms() {
    static int ms = GAME_FRESH_CLICK_MS;
    return ms;
}

qint64 now_ms() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// One filter for the whole program: a click goes to the control under the pointer, not to its form.
class fresh_click_filter : public QObject {
public:
    static fresh_click_filter& instance() {
        static QPointer<fresh_click_filter> filter;
        if (!filter) {
            filter = new fresh_click_filter(qApp);
            qApp->installEventFilter(filter);
        }
        return *filter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && watched->property(GUARDED).toBool())
                watched->setProperty(SHOWN_AT, now_ms());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (!too_fresh(watched))
                return false;
            swallowed_ |= static_cast<QMouseEvent*>(event)->button();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
            if (!swallowed_.testFlag(b))
                return false;
            swallowed_ &= ~Qt::MouseButtons(b);
            return true;
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    static bool too_fresh(QObject* watched) {
        if (window_ms() <= 0 || !watched->isWidgetType())
            return false;
        const QWidget* form = static_cast<QWidget*>(watched)->window();
        if (!form->property(GUARDED).toBool())
            return false;
        const QVariant at = form->property(SHOWN_AT);
        return at.isValid() && now_ms() - at.toLongLong() < window_ms();
    }

    Qt::MouseButtons swallowed_; ///< buttons whose press was dropped: their release goes with it
};

} // namespace

int fresh_click_ms() { return window_ms(); }

void set_fresh_click_ms(int ms) { window_ms() = ms; }

void guard_fresh_clicks(QWidget* form) {
    if (!form || form->property(GUARDED).toBool())
        return;
    fresh_click_filter::instance();
    form->setProperty(GUARDED, true);
    if (form->isVisible())
        note_form_appeared(form);
}

void note_form_appeared(QWidget* form) {
    if (form && form->property(GUARDED).toBool())
        form->setProperty(SHOWN_AT, now_ms());
}
