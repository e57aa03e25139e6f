// A screen, a panel or a box that has just appeared takes no click or key for a moment, and a button no key the
// player did not aim at it.
#include "screens/kit/fresh_clicks.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <set>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const GUARDED = "twk_fresh_clicks";
const char* const HOT_SPOT_PICTURE = "twk_hot_spot_picture";
const char* const CAPTION_SEEN = "twk_fresh_caption";
const char* const CLICKS_FOLLOWED = "twk_fresh_clicks_followed";
const char* const TYPING_BOX = "twk_typing_box";
const char* const WEIGHTY = "twk_fresh_weighty";

// A change counts from the moment it is on the screen: a handler that ran long, or a paint that came late (a slow
// machine), leaves the clicks the player made meanwhile queued, and they must not land on what the player never
// saw. A change that is never drawn (a window covered whole) counts as fresh this long at most.
constexpr qint64 UNDRAWN_MS = 2000;

// A press or key waits in the window system's queue while the game sleeps between its passes of the event loop or
// works: it is weighed by when the hand gave it, read from the window system's stamp.
// A turn of the event loop is its passes from one rest (a sleep, a wait for events) to the next: an event given
// before that turn began would have been handed over in the turn before. Wakings this close together belong to one
// turn whatever came between. The two clocks read whole milliseconds: they may disagree by as much.
constexpr qint64 PASS_APART_MS = 5;

// How often the game's thread has given up the processor of its own accord: each rest counts.
long rests_so_far() {
    rusage use{};
    return getrusage(RUSAGE_THREAD, &use) == 0 ? use.ru_nvcsw : 0;
}

// The offsets between the game's clock and the window system's stamps that the events seen so far allow: each was
// given before it was handled, and after the turn of the event loop before the one handling it began.
struct offset_range {
    qint64 least = 0;
    qint64 most = 0;

    // The two clocks read whole milliseconds: ranges this close still agree.
    bool agrees_with(const offset_range& o) const {
        return least <= o.most + PASS_APART_MS && o.least <= most + PASS_APART_MS;
    }
    offset_range narrowed_by(const offset_range& o) const {
        const qint64 high = std::min(most, o.most);
        return {std::min(std::max(least, o.least), high), high};
    }
};

// A window's own showing covers all of it.
const QRect WHOLE_WINDOW(-100000, -100000, 200000, 200000);

constexpr int GAME_MOMENT = -1;

// GAME_MOMENT: the desktop's, asked each time, since the desktop's setting may change while the game runs.
int& window_ms() {
    static int ms = GAME_MOMENT;
    return ms;
}

qint64 now_ms() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// A part of a window whose content changed a moment ago: the window shown, a panel or button shown there, or one
// hidden that showed what lay under it.
struct fresh_area {
    QPointer<QWidget> window;
    QRect rect; ///< in the window's pixels
    qint64 at = 0; ///< when it changed, then when it was drawn
    bool drawn = false;
    QPointF pointer; ///< where the pointer stood on the screen when it changed
    bool after_press = false; ///< it changed where a button the player had just pressed stood, the pointer still
    bool left = false; ///< the pointer went from where it stood since: a press there is aimed at what is seen

    bool fresh(qint64 now, int ms) const { return window && now - at < (drawn ? ms : UNDRAWN_MS); }
    // A press that waited in the queue is weighed by when it was given: the area is kept for it that much longer.
    bool kept(qint64 now, int ms) const { return window && now - at < (drawn ? ms : 0) + UNDRAWN_MS; }
};

// A press on a button or a picture with hot spots: what a click on one brings up under the pointer is what a
// slow hand's second press of a double click lands on.
bool a_button(const QWidget& w) {
    for (const QWidget* p = &w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractButton*>(p) || p->property(HOT_SPOT_PICTURE).toBool() ||
            p->property(WEIGHTY).toBool())
            return true;
    return false;
}

// What a form shows changes under the pointer only where a panel of controls or a button shows or hides: a
// picture lit under the pointer (a hover highlight) changes nothing the click would do.
bool changes_what_a_click_does(const QWidget& w) {
    if (qobject_cast<const QAbstractButton*>(&w))
        return true;
    return std::any_of(w.children().cbegin(), w.children().cend(), [](const QObject* c) { return c->isWidgetType(); });
}

// Boxes and forms are windows of their own; menus and tips come and go with the pointer.
bool guarded_window(const QWidget& w) {
    if (!w.isWindow())
        return false;
    const Qt::WindowType type = w.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// One filter for the whole program: a click goes to the control under the pointer and a key to the control with
// the focus, never to their form.
class fresh_click_filter : public QObject {
public:
    static fresh_click_filter& instance() {
        static QPointer<fresh_click_filter> filter;
        if (!filter) {
            filter = new fresh_click_filter(qApp);
            qApp->installEventFilter(filter);
            if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
                connect(loop, &QAbstractEventDispatcher::awake, filter, [f = filter.data()] { f->note_pass(); });
        }
        return *filter;
    }

    QWidget* front() const { return front_ && front_->isVisible() ? front_.data() : nullptr; }

    // The event loop woke: to a pass of its own (the passes of one wait come together), or to an event.
    // A pass that only works after the one before does not begin a turn: the first pass after a sleep may spend its
    // time on a moving picture, whose step runs the event loop again before the presses given during the sleep are
    // handed over.
    void note_pass() {
        const qint64 now = now_ms();
        const long rests = rests_so_far();
        const bool rested = rests != rests_;
        rests_ = rests;
        if (rested && now - pass_ > PASS_APART_MS)
            pass_before_ = pass_;
        pass_ = now;
    }

    void note_window(QWidget& window) {
        front_ = &window;
        if (fresh_click_ms() <= 0)
            return;
        note_area(window, WHOLE_WINDOW);
        window.update(); // its paint starts the moment
    }

    // A place inside a game form changed what it shows, and with it what a click there does.
    void note_place(QWidget& place) {
        QWidget* window = place.window();
        if (fresh_click_ms() <= 0 || !place.isVisible() || !window->property(GUARDED).toBool())
            return;
        note_area(*window, area_of(place), &place);
        place.update();
    }

    void begin_click(QWidget& place) {
        forget_click(&place);
        clicking_.emplace_back(&place);
    }

    void end_click(QWidget* place) {
        forget_click(place);
        clicked_ = place;
        clicked_at_ = now_ms();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType()) {
                auto* w = static_cast<QWidget*>(watched);
                if (event->type() == QEvent::Show && w->isWindow()) {
                    take_keys_back(*w);
                    if (w->property(GUARDED).toBool())
                        front_ = w;
                }
                if (!w->isWindow())
                    page_turned(*w);
                note_change(*w, event->type() == QEvent::Show);
            }
            return false;
        case QEvent::Paint:
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                note_caption(*button);
            [[fallthrough]];
        case QEvent::UpdateRequest:
            if (watched->isWidgetType())
                note_painting(static_cast<QWidget*>(watched)->window());
            return false;
        case QEvent::MouseMove:
        case QEvent::Enter:
            if (event->isPointerEvent()) {
                pointer_seen(*event, static_cast<QSinglePointEvent*>(event)->globalPosition());
                // The hand's moves come before its presses: the window system's clock is known from a move handled
                // at once, not only from a first press that waited behind a busy pass.
                if (event->type() == QEvent::MouseMove)
                    made_at(*static_cast<QInputEvent*>(event));
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            pointer_seen(*event, mouse->globalPosition());
            const qint64 made = made_at(*mouse);
            if (!watched->isWidgetType())
                return false;
            if (!too_fresh(*static_cast<QWidget*>(watched), mouse->position().toPoint(), mouse->globalPosition(),
                           made)) {
                note_press(*mouse);
                return false;
            }
            swallowed_ |= mouse->button();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            pointer_seen(*event, mouse->globalPosition());
            made_at(*mouse);
            const Qt::MouseButton b = mouse->button();
            if (!swallowed_.testFlag(b)) {
                if (auto* button = qobject_cast<QAbstractButton*>(watched))
                    follow_click(*button, *mouse);
                return false;
            }
            swallowed_ &= ~Qt::MouseButtons(b);
            return true;
        }
        case QEvent::FocusIn:
            return watched->isWidgetType() &&
                   keep_keys_off(*static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyPress)
                note_tab(*key);
            const qint64 made = made_at(*key);
            if (!watched->isWidgetType() || !key_too_fresh(*static_cast<QWidget*>(watched), made))
                return false;
            // Taken by the control with the focus: no shortcut of the form acts on it either.
            key->accept();
            if (event->type() == QEvent::KeyPress)
                swallowed_keys_.insert(key->key());
            return true;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            made_at(*key);
            if (key->isAutoRepeat())
                return swallowed_keys_.count(key->key()) > 0;
            return swallowed_keys_.erase(key->key()) > 0;
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    void note_change(QWidget& w, bool shown) {
        if (fresh_click_ms() <= 0)
            return;
        if (w.isWindow()) {
            if (shown && guarded_window(w))
                note_area(w, WHOLE_WINDOW);
            return;
        }
        QWidget* window = w.window();
        if (!window->isVisible() || !window->property(GUARDED).toBool() || !changes_what_a_click_does(w))
            return;
        note_area(*window, area_of(w));
    }

    static QRect area_of(const QWidget& w) { return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size()); }

    // Whatever changes in a form while a click on one of its places is handled changes that place too.
    // A place that changed by itself (a caption drawn anew) names itself: its own click may have changed it.
    void note_area(QWidget& window, const QRect& rect, const QWidget* place = nullptr) {
        const qint64 now = now_ms();
        forget_old(now);
        const QPointF pointer = pointer_now();
        const bool by_click = !clicking_.empty() || (place && place == clicked_ && now - clicked_at_ < UNDRAWN_MS);
        areas_.push_back(fresh_area{&window, rect, now, false, pointer, by_click && where_pressed(window, rect, pointer)});
        for (const QPointer<QWidget>& place : clicking_)
            if (place && place->window() == &window)
                areas_.push_back(fresh_area{&window, area_of(*place), now, false, pointer,
                                            where_pressed(window, area_of(*place), pointer)});
    }

    // Where the player's last left press that counted landed: the click on a button or hot spot it began may
    // bring up something in its place, where the second press of a slow double click lands.
    void note_press(const QMouseEvent& press) {
        if (!press.spontaneous() || press.button() != Qt::LeftButton)
            return;
        pressed_ = press.globalPosition();
        pressed_known_ = true;
    }

    // The change, made by the click on a button or hot spot, lies where its press landed, the pointer resting there.
    bool where_pressed(const QWidget& window, const QRect& rect, QPointF pointer) const {
        if (!pressed_known_ || pointer_moved(pressed_, pointer))
            return false;
        return rect.intersected(window.rect()).contains(window.mapFromGlobal(pressed_.toPoint()));
    }

    // The last place the window system told of; before it told of any, where the platform says it is.
    QPointF pointer_now() const { return pointer_known_ ? pointer_ : QPointF(QCursor::pos()); }

    // Only the window system's own word counts: the enter events Qt makes up as windows come and go carry where
    // the platform last put the pointer, which need not be where the hand left it.
    void pointer_seen(const QEvent& event, QPointF global) {
        if (!event.spontaneous())
            return;
        pointer_ = global;
        pointer_known_ = true;
        for (fresh_area& a : areas_)
            if (pointer_moved(a.pointer, global))
                a.left = true;
    }

    // Farther than a double click's two presses lie apart: the hand went somewhere else.
    static bool pointer_moved(QPointF from, QPointF to) {
        return (to - from).manhattanLength() > QGuiApplication::styleHints()->mouseDoubleClickDistance();
    }

    // Qt moves the focus on with the reason of a Tab when the control that had it is hidden or turned off; a
    // Tab the player pressed is seen here first, and counts until the event loop turns.
    void note_tab(const QKeyEvent& key) {
        if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
            return;
        tab_pressed_ = true;
        QTimer::singleShot(0, this, [this] { tab_pressed_ = false; });
    }

    // A window shown again keeps the control that had the keys when it went: a button clicked last time must not
    // take the keys of this showing, which the game made by itself.
    static void take_keys_back(QWidget& window) {
        if (qobject_cast<QAbstractButton*>(window.focusWidget()))
            window.setFocus(Qt::OtherFocusReason);
    }

    // A panel or button shown or hidden in a game form turns its page: a button clicked on the page before (the
    // continue that turned it) would take a blank the player types for the new page. The form keeps the keys
    // until the player chooses a control of this page, or the page gives them to its text box.
    static void page_turned(QWidget& w) {
        QWidget* window = w.window();
        if (!window->isVisible() || !window->property(GUARDED).toBool() || !changes_what_a_click_does(w))
            return;
        if (qobject_cast<QAbstractButton*>(window->focusWidget()))
            window->setFocus(Qt::OtherFocusReason);
    }

    // A button given the focus by its window's coming to the front, or by the focus moving on from a control
    // that went, would take the next Space the player meant for something else: the window keeps the keys.
    bool keep_keys_off(QWidget& w, Qt::FocusReason reason) {
        if (!qobject_cast<QAbstractButton*>(&w))
            return false;
        const bool by_qt = reason == Qt::ActiveWindowFocusReason ||
                           ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !tab_pressed_);
        if (!by_qt)
            return false;
        w.window()->setFocus(Qt::OtherFocusReason);
        return true;
    }

    // A caption seen before and now drawn anew as another: the button now does something else.
    void note_caption(QAbstractButton& button) {
        const QVariant seen = button.property(CAPTION_SEEN);
        if (seen.isValid() && seen.toString() == button.text())
            return;
        button.setProperty(CAPTION_SEEN, button.text());
        if (seen.isValid())
            note_place(button);
    }

    // The button's click handlers run within this release: what they change, the button's own meaning changes
    // with. The followed click ends after the last of them, with the button's clicked signal.
    void follow_click(QAbstractButton& button, const QMouseEvent& release) {
        if (release.button() != Qt::LeftButton || !button.isDown() ||
            !button.rect().contains(release.position().toPoint()) || !button.window()->property(GUARDED).toBool())
            return;
        if (!button.property(CLICKS_FOLLOWED).toBool()) {
            button.setProperty(CLICKS_FOLLOWED, true);
            QPointer<QAbstractButton> b(&button);
            connect(&button, &QAbstractButton::clicked, this, [this, b] { end_click(b); });
        }
        begin_click(button);
    }

    void forget_click(const QWidget* place) {
        std::erase_if(clicking_, [&](const QPointer<QWidget>& p) { return !p || p == place; });
    }

    // The window is being drawn: what changed in it before is on the screen once this turn of the event loop is
    // over, whatever the turn still has to do.
    void note_painting(QWidget* window) {
        const bool waiting = std::any_of(areas_.cbegin(), areas_.cend(),
                                         [&](const fresh_area& a) { return !a.drawn && a.window == window; });
        if (!waiting || std::find(painted_.cbegin(), painted_.cend(), window) != painted_.cend())
            return;
        painted_.emplace_back(window);
        if (painted_.size() == 1)
            QTimer::singleShot(0, this, [this] { note_drawn(); });
    }

    void note_drawn() {
        const qint64 now = now_ms();
        for (fresh_area& a : areas_)
            if (!a.drawn && std::find(painted_.cbegin(), painted_.cend(), a.window) != painted_.cend()) {
                a.at = now;
                a.drawn = true;
            }
        painted_.clear();
    }

    void forget_old(qint64 now) {
        const int ms = weighty_ms();
        std::erase_if(areas_, [&](const fresh_area& a) { return !a.kept(now, ms); });
    }

    // When the hand gave the press or key, on the game's clock. The window system stamps each with its own clock:
    // an event was given no later than it is handled, and no earlier than the turn of the event loop before the one
    // handling it began (it would have been handed over then). Each event thus allows a range of offsets between the
    // two clocks, and the events seen narrow it; the smallest difference seen is the one of an event handled at once,
    // and a later event's stamp read with it tells how long that one waited. An event whose stamp no offset of the
    // range fits (an event the program made up, a stamp of another source, one stamped ahead) is weighed by when it is
    // handled and moves nothing: one odd stamp must not turn the weighing off for the rest of the run. Only when the
    // next event's stamp agrees with it does the range start anew from the two (the window system's clock changed).
    qint64 made_at(const QInputEvent& event) {
        const qint64 now = now_ms();
        if (!event.spontaneous() || event.timestamp() == 0)
            return now;
        const qint64 stamp = qint64(event.timestamp());
        const offset_range allowed{pass_before_ - PASS_APART_MS - stamp, now - stamp};
        if (!offset_known_) {
            offset_ = allowed;
            offset_known_ = true;
        } else if (offset_.agrees_with(allowed)) {
            offset_ = offset_.narrowed_by(allowed);
        } else if (odd_known_ && odd_.agrees_with(allowed)) {
            offset_ = odd_.narrowed_by(allowed);
        } else {
            odd_ = allowed;
            odd_known_ = true;
            return now;
        }
        odd_known_ = false;
        return std::min(stamp + offset_.most, now);
    }

    // A fresh area of the window that `rect` meets and `counts` for.
    // `made`: when the press or key was given.
    template <typename Counts>
    bool area_fresh(const QWidget* window, const QRect& rect, int ms, qint64 made, Counts&& counts) {
        if (fresh_click_ms() <= 0)
            return false;
        forget_old(now_ms());
        return std::any_of(areas_.cbegin(), areas_.cend(), [&](const fresh_area& a) {
            return a.fresh(made, ms) && a.window == window && a.rect.intersects(rect) && counts(a);
        });
    }

    static int weighty_ms() {
        const int ms = fresh_click_ms();
        return ms <= 0 ? 0 : std::max(ms, GAME_FRESH_WEIGHTY_CLICK_MS);
    }

    // The press lands on a place that costs money or turns a page, or inside one.
    static bool weighty(const QWidget& w) {
        for (const QWidget* p = &w; p && !p->isWindow(); p = p->parentWidget())
            if (p->property(WEIGHTY).toBool())
                return true;
        return false;
    }

    // A press on what the player has not seen yet, or one where the pointer still stands where it stood when the
    // place changed: the second half of a double click whose first press was for what lay there before. A button
    // that came up where the player had just pressed one (a page turned, a ship sent, money spent), or one marked
    // as costing money or turning a page, waits out a slow hand's double click.
    // The moment counts from when the change was drawn to when the hand gave the press, however long the press
    // then waited to be handled; one given before the change was drawn was aimed at what lay there before.
    bool too_fresh(QWidget& w, QPoint at, QPointF global, qint64 made) {
        const QWidget* window = w.window();
        const bool long_guard = weighty(w);
        const bool button = a_button(w);
        return area_fresh(window, QRect(w.mapTo(window, at), QSize(1, 1)), weighty_ms(), made,
                          [&](const fresh_area& a) {
                              const int ms = long_guard || (button && a.after_press) ? weighty_ms() : fresh_click_ms();
                              return a.fresh(made, ms) &&
                                     (!a.drawn || made < a.at || (!a.left && !pointer_moved(a.pointer, global)));
                          });
    }

    // A page opened for typing takes the player's first letters however soon they come: typed into its box they
    // press nothing. A key the box leaves to its form (Enter) is weighed again there.
    static bool takes_typing(const QWidget& w) {
        const auto* box = qobject_cast<const QLineEdit*>(&w);
        return box && box->property(TYPING_BOX).toBool() && box->isEnabled() && !box->isReadOnly();
    }

    bool key_too_fresh(QWidget& w, qint64 made) {
        if (takes_typing(w))
            return false;
        const QWidget* window = w.window();
        return area_fresh(window, QRect(w.mapTo(window, QPoint(0, 0)), w.size()), fresh_click_ms(), made,
                          [](const fresh_area&) { return true; });
    }

    Qt::MouseButtons swallowed_; ///< buttons whose press was dropped: their release goes with it
    std::set<int> swallowed_keys_; ///< keys whose press was dropped: their release goes with it
    std::vector<fresh_area> areas_;
    std::vector<QPointer<QWidget>> painted_; ///< windows drawn in this turn of the event loop
    std::vector<QPointer<QWidget>> clicking_; ///< places whose click is being handled, the latest last
    QPointF pressed_;            ///< where the player's last left press that counted landed, on the screen
    bool pressed_known_ = false;
    QPointer<QWidget> clicked_;  ///< the place whose click was handled last
    qint64 clicked_at_ = 0;      ///< when that click's handling ended
    QPointF pointer_;            ///< where the window system last saw the pointer, on the screen
    bool pointer_known_ = false;
    bool tab_pressed_ = false;   ///< a Tab key is being handled in this turn of the event loop
    QPointer<QWidget> front_;    ///< the game form that came to the front last
    offset_range offset_;        ///< the game's clock less the window system's stamp, as the events seen allow it
    bool offset_known_ = false;
    offset_range odd_;           ///< what the last event allowed, when it did not agree with offset_
    bool odd_known_ = false;
    qint64 pass_ = 0;            ///< when the event loop last woke
    qint64 pass_before_ = 0;     ///< when it last woke before its latest turn
    long rests_ = 0;             ///< rests_so_far() at the last waking
};

} // namespace

int game_fresh_click_ms() {
    return std::max(GAME_FRESH_CLICK_MIN_MS,
                    QGuiApplication::styleHints()->mouseDoubleClickInterval() + GAME_FRESH_CLICK_MARGIN_MS);
}

int fresh_click_ms() { return window_ms() == GAME_MOMENT ? game_fresh_click_ms() : window_ms(); }

void set_fresh_click_ms(int ms) { window_ms() = ms; }

void guard_fresh_clicks(QWidget* form) {
    fresh_click_filter::instance();
    if (!form || form->property(GUARDED).toBool())
        return;
    form->setProperty(GUARDED, true);
    if (form->isVisible())
        note_form_appeared(form);
}

void note_form_appeared(QWidget* form) {
    // As for a showing: while clicks count at once nothing is noted, so a guard turned on later finds nothing fresh.
    if (form)
        fresh_click_filter::instance().note_window(*form);
}

QWidget* front_form() { return fresh_click_filter::instance().front(); }

void give_typing_focus(QLineEdit* box) {
    if (!box)
        return;
    take_typing_at_once(box);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void take_typing_at_once(QLineEdit* box) {
    fresh_click_filter::instance();
    if (box)
        box->setProperty(TYPING_BOX, true);
}

void guard_longer(QWidget* place) {
    if (place)
        place->setProperty(WEIGHTY, true);
}

void mark_hot_spot_picture(QWidget* picture) {
    if (picture)
        picture->setProperty(HOT_SPOT_PICTURE, true);
}

void note_picture_loaded(QWidget* control) {
    if (control && control->property(HOT_SPOT_PICTURE).toBool())
        fresh_click_filter::instance().note_place(*control);
}

fresh_click_place::fresh_click_place(QWidget* place) : place_(place) {
    if (place)
        fresh_click_filter::instance().begin_click(*place);
}

fresh_click_place::~fresh_click_place() { fresh_click_filter::instance().end_click(place_); }
