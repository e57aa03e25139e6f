// Animation windows: frameless, on top, never taking the focus from the game; frames pulled on a timer.
#include "platform/widgets/flic_window.h"

#include "platform/flic_player.h"

#include <QPainter>
#include <QPointer>

#include <map>

namespace {

// Often enough that a frame is never more than this late; frames of the game's animations last 50 ms or more.
constexpr int FRAME_CHECK_MS = 10;

// Guarded pointers: the application deletes windows still open when it ends.
std::map<intptr_t, QPointer<flic_window>>& windows() {
    static std::map<intptr_t, QPointer<flic_window>> all;
    return all;
}

intptr_t create_window(int32_t x, int32_t y, int32_t width, int32_t height) {
    static intptr_t last = 0;
    // Ids start at 1 and go back to 1 after INTPTR_MAX, so 0 is never given out and the addition
    // cannot overflow. An id still in the map is skipped: with 1 taken after a wrap, the next
    // window gets 2.
    do
        last = last == INTPTR_MAX ? 1 : last + 1;
    while (windows().count(last));
    auto* w = new flic_window;
    w->setGeometry(x, y, width, height);
    w->show();
    windows()[last] = w;
    return last;
}

void place_topmost(intptr_t window, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (flic_window* w = find_flic_window(window)) {
        w->setGeometry(x, y, width, height);
        w->raise();
    }
}

void show(intptr_t window, int32_t handle) {
    if (flic_window* w = find_flic_window(window))
        w->play(handle);
}

void destroy(intptr_t window) {
    const auto it = windows().find(window);
    if (it == windows().end())
        return;
    // The pointer is null if the window is already gone; deleting null does nothing, and the entry
    // is still erased so that its id becomes free.
    delete it->second.data();
    windows().erase(it);
}

} // namespace

flic_window::flic_window()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("flic_window"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    ticks_.setInterval(FRAME_CHECK_MS);
    connect(&ticks_, &QTimer::timeout, this, &flic_window::show_due_frame);
}

void flic_window::play(int32_t handle) {
    handle_ = handle;
    // Shows the first frame at once rather than after the first 10 ms tick.
    show_due_frame();
    ticks_.start();
}

void flic_window::show_due_frame() {
    const QImage frame = flic_current_frame(handle_);
    if (frame.isNull()) {
        // Without a frame the polling ends, but shown_ is kept, so the last picture stays up until
        // play is called again.
        ticks_.stop();
        return;
    }
    // Copies that share one image have the same cache key, so a frame handed out again causes no
    // repaint: one lasting 50 ms is polled about five times but drawn once.
    if (frame.cacheKey() != shown_.cacheKey()) {
        shown_ = frame;
        update();
    }
}

void flic_window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, shown_);
}

void install_flic_window_hooks() {
    // Must be a reference: filling a copy would leave the table itself unchanged.
    flic_window_hooks& hooks = flic_window_hooks_table();
    hooks.create = create_window;
    hooks.place_topmost = place_topmost;
    hooks.show = show;
    hooks.destroy = destroy;
}

flic_window* find_flic_window(intptr_t window) {
    const auto it = windows().find(window);
    // Null means either an unknown id or a window deleted elsewhere whose entry remains;
    // place_topmost and show then do nothing.
    return it == windows().end() ? nullptr : it->second.data();
}
