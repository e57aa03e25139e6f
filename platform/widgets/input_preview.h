// The window system's input seen before Qt hands it on: a press on a window a modal box blocks, which Qt drops
// without a word, and a key before any window's filters.
#pragma once

#include <QPointF>

#include <functional>

class QWindow;

struct previewed_input {
    enum class kind { press, release, key_press, key_release };
    kind what = kind::press;
    QWindow* window = nullptr; ///< the window the window system gives it to
    QPointF at;                ///< a press or release: where, in the window's logical pixels
    int key = 0;               ///< a key: Qt's key code
    bool repeat = false;       ///< a key held down that repeats
    bool blocked = false;      ///< the window is blocked by a modal window: Qt drops the input
};

// `taker` sees each press, release and key the window system queues, before Qt delivers it; true takes it, and
// Qt never sees it. One taker at a time; an empty function removes it.
void set_input_preview(std::function<bool(const previewed_input&)> taker);
// From now on, a key the window system gives a window that a modal box blocks (the window manager handed that window
// the keys after the box came up) goes to the box, after the taker has seen it as given: Qt would drop it.
void send_blocked_keys_to_the_box();
// A press the program held back from `window` (at `at`, the window's logical pixels) shown to the taker as a press
// on a window a modal box blocks, as the window system's next press there would be; true if the taker took it.
bool preview_blocked_press(QWindow* window, QPointF at);
