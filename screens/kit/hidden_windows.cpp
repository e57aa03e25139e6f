// Hidden game windows give back their native window and drawing buffer.
#include "screens/kit/hidden_windows.h"

#include "core/guard.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/speed_lever.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVideoWidget>
#include <QWidget>

#include <malloc.h>

namespace {

// A screen is kept for the whole game once made, and on X11 its hidden window keeps a drawing buffer of the
// window's size: an hour's game held one for every screen the player had visited. QWidget::destroy gives both
// back; showing the widget again makes them anew with the same place, size and contents.
struct native_window_release : QWidget {
    static void release(QWidget& window) { (window.*(&native_window_release::destroy))(true, true); }
};

// Never shown: it makes no drawing buffer for the video widgets it holds.
QPointer<QWidget>& video_park_slot() {
    static QPointer<QWidget> park;
    return park;
}
QWidget& video_park() {
    if (!video_park_slot())
        video_park_slot() = new QWidget;
    return *video_park_slot();
}

bool is_game_window(const QWidget& w) {
    const Qt::WindowType type = w.windowType();
    return w.isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// Every time the game hides or shows a window, all hidden windows are looked at a moment later: one that kept
// its window then (a film still on, or shown again at once) gives it back at the next change of screens.
class hidden_window_watch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window the user minimises (a hide from the system) comes back as it was: only the game's hides count.
        const bool change = (event->type() == QEvent::Hide || event->type() == QEvent::Show) && !event->spontaneous();
        if (change && watched->isWidgetType() && is_game_window(*static_cast<QWidget*>(watched)) && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (is_game_window(*window))
                        release_native_window(*window);
            });
        }
        return false;
    }

private:
    bool pending_ = false;
};

} // namespace

bool holds_native_window(const QWidget& window) { return window.testAttribute(Qt::WA_WState_Created); }

void release_native_window(QWidget& window) {
    if (window.isVisible() || !holds_native_window(window) || &window == video_park_slot().data())
        return;
    // A video widget's own window is a child of the screen's native window and would go with it behind the
    // widget's back: a hidden one waits outside the screen, and its player takes it back for the next film.
    const QList<QVideoWidget*> videos = window.findChildren<QVideoWidget*>();
    for (const QVideoWidget* video : videos)
        if (video->isVisibleTo(&window))
            return;
    for (QVideoWidget* video : videos)
        video->setParent(&video_park());
    native_window_release::release(window);
    malloc_trim(0); // the allocator keeps a freed buffer for itself until asked
}

void release_hidden_windows() {
    static QPointer<hidden_window_watch> watch;
    if (watch)
        return;
    watch = new hidden_window_watch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

void lever_follows_showing(const QEvent& event, speed_lever& lever, picbuf_widget& speed, picbuf_widget& temp) {
    if (event.type() == QEvent::Hide && !event.spontaneous()) {
        park_lever_sheet(lever);
    } else if (event.type() == QEvent::Show) {
        bool restored = false;
        guarded_statement([&] { restored = restore_lever_sheet(lever, speed.buffer(), temp.buffer()); });
        if (restored) {
            speed.buffer().refresh();
            speed.update();
        }
    }
}
