// The keyboard goes with the game's window in front.
#include "screens/kit/front_keys.h"

#include "platform/event_loop.h"
#include "platform/widgets/window_keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The window manager may take the keys more than once while it deals with a window that went; two copies of the
// game changing their windows at one moment must not take them from each other back and forth for long.
constexpr int HAND_BACKS = 3;
constexpr int LOOK_AGAIN_MS = 150;
// A window hidden this soon after the player's press or key in the game went at the player's word (the manoeuvre
// simulator closes a second after GIVE UP).
constexpr int OWN_PRESS_MS = 2000;

// Forms and boxes; menus, tips and the film's frameless window come and go without the keys.
bool game_window(const QWidget& w) {
    const Qt::WindowType type = w.windowType();
    return w.isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
           !w.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && !w.testAttribute(Qt::WA_ShowWithoutActivating);
}

// Window managers differ in what they do with the keys of a window that goes: some give them to the window
// below, twm to nobody, so that no key reached the game until the player clicked a window. The game hands them on
// itself, at the one place that sees every form and box come and go.
class front_keys : public QObject {
public:
    static front_keys& instance() {
        static QPointer<front_keys> watch;
        if (!watch) {
            watch = new front_keys(qApp);
            qApp->installEventFilter(watch);
            connect(qApp, &QGuiApplication::focusWindowChanged, watch.data(),
                    [w = watch.data()](QWindow* now) { w->focus_moved(now); });
        }
        return *watch;
    }

    // Qt keeps a request for the keys of a window not yet on the screen and makes it once the window manager has
    // mapped the window, whoever has the keys by then: the player may have turned to another program meanwhile.
    // The request waits here instead, and is made only if no other program has the keys when the window is there.
    // Where the window system tells of no other program, the request is made at once, as before.
    void take_keys(QWidget& window) {
        if (const QWindow* handle = window.windowHandle();
            handle && !handle->isExposed() && keys_holder_now() != keys_holder::unknown) {
            waiting_ = &window;
            return;
        }
        if (waiting_ == &window)
            waiting_ = nullptr;
        if (!keys_elsewhere())
            window.activateWindow();
    }

    void to_front(QWidget& window) {
        std::erase_if(order_, [&](const QPointer<QWidget>& w) { return !w || w == &window; });
        order_.emplace_back(&window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::KeyPress ||
             t == QEvent::KeyRelease) &&
            event->spontaneous()) {
            pressed_.start();
            return false;
        }
        if (t == QEvent::Expose && waiting_ && watched == waiting_->windowHandle() && waiting_->windowHandle()->isExposed()) {
            const QPointer<QWidget> window = std::exchange(waiting_, nullptr);
            QTimer::singleShot(0, this, [this, window] {
                if (window && window->isVisible())
                    take_keys(*window);
            });
            return false;
        }
        if ((t != QEvent::Show && t != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!game_window(*w))
            return false;
        if (t == QEvent::Hide)
            note_hidden_at_players_word(*w);
        if (t == QEvent::Show)
            leave_keys_where_they_are(*w);
        // Read before the change: on X11 the window system tells of the keys' move only later.
        const bool ours = keys_ours();
        if (t == QEvent::Show)
            to_front(*w);
        else
            std::erase_if(order_, [&](const QPointer<QWidget>& p) { return !p || p == w; });
        if (!ours)
            return false;
        changed_.start();
        handed_back_ = 0;
        // The showing's own activation waits for the window to be mapped; what the window system does with the
        // keys of a window that went comes after it.
        QTimer::singleShot(0, this, [this] { hand_keys_on(); });
        if (!look_again_.isActive())
            look_again_.start();
        return false;
    }

private:
    explicit front_keys(QObject* parent) : QObject(parent) {
        look_again_.setInterval(LOOK_AGAIN_MS);
        connect(&look_again_, &QTimer::timeout, this, [this] { look_again(); });
    }

    // A window the game shows while another program has the keys came by itself (a day step's screen or box, an
    // arrival): the player's own click or key in the game would have given the game the keys first. The window
    // manager is told it answers no act of the player's (a user time of 0), so that it does not hand it the keys
    // as a window the player asked for; the player gives them by clicking it or coming back to the game. The show
    // event comes before the window is mapped, where Qt reads this.
    static void leave_keys_where_they_are(QWidget& window) {
        if (QWindow* handle = window.windowHandle())
            handle->setProperty("_q_showWithoutActivating", keys_with_another_program());
    }

    // The player's press or key in the game closed the window that had the keys, and no window of the game's is
    // left showing: whatever the window manager hands them to as it goes (the only other window left, under
    // openbox) has them by the game's doing, not the player's, until one of the game's windows has them again.
    void note_hidden_at_players_word(const QWidget& w) {
        const QWindow* handle = w.windowHandle();
        if (!handle || QGuiApplication::focusWindow() != handle || !pressed_.isValid() ||
            pressed_.elapsed() >= OWN_PRESS_MS)
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.cbegin(), windows.cend(),
                         [&](const QWidget* o) { return o != &w && o->isVisible() && game_window(*o); }))
            lost_by_hiding_.start();
    }

public:
    bool keys_lost_by_hiding() const {
        return lost_by_hiding_.isValid() && lost_by_hiding_.elapsed() < FRONT_KEYS_CHANGE_MS;
    }

private:
    // A window manager that set the keys aside after the game asked for them (twm, with an older time than its
    // own) tells Qt nothing more: while the change is fresh the game looks whether any of its windows has them.
    void look_again() {
        if (!fresh()) {
            look_again_.stop();
            return;
        }
        if (!QGuiApplication::focusWindow() && handed_back_ < HAND_BACKS && !keys_elsewhere()) {
            ++handed_back_;
            hand_keys_on();
        }
    }

    bool fresh() const { return changed_.isValid() && changed_.elapsed() < FRONT_KEYS_CHANGE_MS; }

    // Another program's window has the keys: the player gave them to it (a click, or the pointer where the focus
    // follows it), however soon after a change of the game's. Where the window system tells of no other program
    // (offscreen), Qt's word that none of the game's windows has them is all there is.
    static bool keys_elsewhere() { return keys_with_another_program(); }

    // The game has the keys, or had them until one of its own windows came or went a moment ago and no other
    // program has taken them since.
    bool keys_ours() const {
        return QGuiApplication::focusWindow() != nullptr || (fresh() && !keys_elsewhere());
    }

    QWidget* front() const {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            return modal;
        for (auto it = order_.crbegin(); it != order_.crend(); ++it)
            if (*it && (*it)->isVisible() && !(*it)->isMinimized())
                return it->data();
        return nullptr;
    }

    void hand_keys_on() {
        QWidget* window = front();
        if (!window || window->isActiveWindow() || keys_elsewhere())
            return;
        window->raise();
        take_keys(*window);
    }

    // The keys left every window of the game: taken by the window manager from a window the game changed a moment
    // ago, they come back; given by the player to another program, they stay there.
    void focus_moved(QWindow* now) {
        if (now)
            lost_by_hiding_.invalidate();
        if (now || handed_back_ >= HAND_BACKS || !fresh())
            return;
        QTimer::singleShot(0, this, [this] {
            if (QGuiApplication::focusWindow() || handed_back_ >= HAND_BACKS || keys_elsewhere())
                return;
            ++handed_back_;
            hand_keys_on();
        });
    }

    std::vector<QPointer<QWidget>> order_; ///< shown game windows, the one in front last
    QElapsedTimer changed_;                ///< since the game last showed or hid a window while it had the keys
    int handed_back_ = 0;                  ///< how often the keys came back since that change
    QTimer look_again_;                    ///< whether the keys arrived, while the change is fresh
    QPointer<QWidget> waiting_;            ///< a window to take the keys once it is on the screen
    QElapsedTimer pressed_;                ///< since the player's last press or key in the game
    QElapsedTimer lost_by_hiding_;         ///< since the player's press closed the window that had the keys
};

} // namespace

void keep_keys_with_front_window() { front_keys::instance(); }

bool keys_with_another_program() {
    return keys_holder_now() == keys_holder::other && !front_keys::instance().keys_lost_by_hiding();
}

void take_keys_for(QWidget& window) { front_keys::instance().take_keys(window); }

void wait_for_keys(QWidget& window, int most_ms) {
    // The wait lets the game's handlers run, which may close the window.
    const QPointer<QWidget> waiting(&window);
    QElapsedTimer waited;
    waited.start();
    while (waiting && QGuiApplication::focusWindow() && !waiting->isActiveWindow() && waiting->isVisible() &&
           waited.elapsed() < most_ms && !keys_with_another_program())
        wait_for_events(10);
}

void note_front_window(QWidget* window) {
    if (window)
        front_keys::instance().to_front(*window);
}
