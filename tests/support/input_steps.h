// What a player's hands send, as the platform delivers it: presses, releases, double clicks and keys through
// QTest, to the widget under the pointer or to the window that has the keys.
#pragma once

#include <QtGlobal>
#include <Qt>

#include <initializer_list>

class QAbstractItemView;
class QPoint;
class QString;
class QWidget;
class QWindow;

// A click (press, release) on a row of a list, or on a cell of a table view (0-based model row and column).
void click_item(QAbstractItemView* view, int row, int col = 0);
// A double click as a mouse sends it: press, release, double-click press, release, all on one item.
void double_click_item(QAbstractItemView* view, int row, int col = 0);
// The window system's clock, in milliseconds: it stamps every press, release, move and key the hands below put in
// the window system's queue, when the hand gives it, never ahead, so that the game reads from the stamps when each
// was given, however late a busy machine hands it over. QTest's own events keep the stamps QTest makes up.
ulong window_system_ms();
// A double click at a point of the window (its logical pixels), its presses and releases put in the window system's
// queue as it queues a hand's: a click, then after `pause_ms` of the program's time the second click, stamped
// `pause_ms` later so that it counts as a double click however late the program's wait ends; each handed over on
// the program's next turn.
void hand_double_click(QWindow* window, QPoint at, int pause_ms);
// The same double click given while the program is busy: the second click `pause_ms` after the first, both in the
// queue before the program's next turn, so that the second press is there while the first click's handlers run.
void queue_hand_double_click(QWindow* window, QPoint at, int pause_ms);
// The ways a player's double click reaches the program: as QTest gives it, a fast hand's (second press 80 ms after
// the first), a calm hand's (150 ms), and a fast hand's whose second press waits while the first click is handled.
enum class double_click_way { qtest, fast_hand, calm_hand, while_busy };
inline constexpr double_click_way DOUBLE_CLICK_WAYS[] = {double_click_way::qtest, double_click_way::fast_hand,
                                                         double_click_way::calm_hand, double_click_way::while_busy};
const char* way_name(double_click_way way);
// A double click at a point of the window in that way; returns once the program has handled both clicks and the
// time for a double click is over.
void double_click_as(double_click_way way, QWindow* window, QPoint at);
// A click at a point of the window as a hand gives it while the program is busy: press and release put in the window
// system's queue, handed over on the program's next turn.
void queue_hand_click(QWindow* window, QPoint at);
// The same click given at `given` on the window system's clock: no later than now, and no earlier than the program's
// last pass of the event loop began (it would have been handed over in that pass).
void queue_hand_click(QWindow* window, QPoint at, ulong given);
// A hand whose moves and clicks are stamped by the window system's clock, read from the hand's making on: what is
// queued is handed over on the program's next turn, however long after the hand gave it.
class stamping_hand {
public:
    explicit stamping_hand(QWindow* window);
    // Milliseconds on the hand's clock.
    qint64 now() const;
    // The hand comes to rest at `at` (the window's logical pixels), each move handled at once: the program reads
    // the hand's clock against its own.
    void come_to(QPoint at);
    // Press and release at `at`, given now, or at `given_ms` on the hand's clock.
    void queue_click(QPoint at);
    void queue_click(QPoint at, qint64 given_ms);
    // A move to `at` given at `given_ms` on the hand's clock, handed over on the program's next turn.
    void queue_move(QPoint at, qint64 given_ms);
    // The hand presses again at `given_ms` on its clock while the program sleeps (between its passes of the event
    // loop, or busy): the program wakes `late_ms` later and takes the press on its next turn.
    void press_while_asleep(QPoint at, qint64 given_ms, int late_ms);

private:
    QWindow* window_;
    unsigned long t0_; ///< the window system's clock at the hand's making
};
// The pointer moved to a point of the window, queued as the window system queues a hand's move.
void queue_hand_move(QWindow* window, QPoint at);
// A key pressed and released, put in the window system's queue for the window as it queues a hand's, handed over
// on the program's next turn.
void queue_hand_key(QWindow* window, Qt::Key key);
// A hand typing `text` (letters, digits, blanks) at the window, one letter every `gap_ms`, each key stamped with the
// moment the hand types it and queued as the window system queues a hand's: while the program is busy the letters
// typed meanwhile wait for its next pass of the event loop, whatever it is doing then. Returns once every letter has
// been given and handled.
void type_at_pace(QWindow* window, const char* text, int gap_ms);
// The same letters typed while the program was busy: one every `gap_ms`, all in the window system's queue before the
// program's next turn, handed over on its next turns.
void queue_hand_typing(QWindow* window, const char* text, int gap_ms);
// A letter's key pressed and let go at the window, stamped `stamp` by the window system, handled before this returns.
void send_stamped_letter(QWindow* window, char c, unsigned long stamp);
// Text typed by a hand (Latin-1): each character's key pressed and released at the window as the window system hands
// them over, reaching whatever widget the window gives its keys to.
void type_into_window(QWindow* window, const char* text);
// Turns of the mouse wheel (120 per notch; positive turns away from the player, up) at a point of `widget`, handed
// to its window as the window system hands a hand's turn: the widget under the pointer gets it, whatever lies there.
void turn_wheel(QWidget* widget, QPoint at, int notches);
// Press and release of each key in turn at the widget (arrows, Tab, digits...).
void press_keys(QWidget* to, std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The same keys sent to the window that has the keys now, reaching whatever widget it gives them to.
void press_keys_to_focus(std::initializer_list<Qt::Key> keys);
// Text typed into the widget that has the keys, after clearing it with select-all and delete.
void type_text(QWidget* to, const char* text);
// A key pressed and released at the widget as the keyboard sends it, with the text it types.
void send_key(QWidget* to, int qt_key, Qt::KeyboardModifiers modifiers, const QString& text = {});
// The text put on the clipboard and pasted into the widget with Ctrl+V.
void paste_text(QWidget* to, const QString& text);
