// play_flic, poll_flic and close_flic on the animation player of platform/.
#include "screenkit/flic.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/paths.h"
#include "platform/event_loop.h"
#include "platform/flic_player.h"
#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// Plays one animation at a time: play_flic opens the file, fits the window to the screen and
// starts a timer whose ticks run poll_flic. Once the player reports the end, poll_flic calls
// close_flic, which play_flic also uses to remove an animation still open. They share
// g_flic_handle and g_flic_window, and a handle of 0 means that nothing is open.
constexpr int TIMER_EGI_MS = 100;

bool can_be_read(const QString& path) {
    QFile f;
    return open_regular_file(f, path, PICTURE_FILE_LIMIT);
}

// The screen's size in twips over twips per pixel is its size in pixels, which is what Qt gives.
QSize screen_pixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

// The timer belongs to the application object and is deleted with it; the QPointer then turns
// null, so a later call builds a new timer instead of using a dead one.
QTimer& timer_egi() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setObjectName(QStringLiteral("Timer_egi"));
        timer->setInterval(TIMER_EGI_MS);
        QObject::connect(timer, &QTimer::timeout, poll_flic);
    }
    return *timer;
}

// On a screen 1024 wide, an animation 320 wide asked for at x = 900 would end at 1220, so it moves
// to 704. One 1280 wide lands at -256, its right edge still on the screen's edge.
QPoint flic_position(int32_t x, int32_t y, int32_t width, int32_t height, QSize screen) {
    QPoint at(std::max(x, 0), std::max(y, 0));
    if (at.x() + width > screen.width())
        at.setX(screen.width() - width);
    if (at.y() + height > screen.height())
        at.setY(screen.height() - height);
    return at;
}

void play_flic(int32_t x, int32_t y, const QString& file) {
    failure_record ignored; // a failing step is skipped, nothing is reported
    do_events(2);
    const QString path = game_path(file);
    if (!guarded_test(ignored, "open file", [&] { return can_be_read(path); }))
        return;
    const QSize screen = screen_pixels();
    if (g_flic_handle > 0)
        close_flic();
    guarded(ignored, "open animation", [&] { g_flic_handle = flic_open(path); });
    if (g_flic_handle == 0)
        return;
    // Both stay 0 if the size query fails, so the placement below still has defined values.
    int32_t width = 0;
    int32_t height = 0;
    guarded(ignored, "size", [&] {
        width = flic_get_param(g_flic_handle, FLIC_PARAM_WIDTH);
        height = flic_get_param(g_flic_handle, FLIC_PARAM_HEIGHT);
    });
    const QPoint at = flic_position(x, y, width, height, screen);
    guarded(ignored, "window", [&] {
        g_flic_window = flic_create_window(at.x(), at.y(), width, height);
        flic_place_topmost(g_flic_window, at.x(), at.y(), width, height);
        flic_play(g_flic_handle, g_flic_window);
    });
    guarded(ignored, "timer", [] { timer_egi().start(); });
}

void poll_flic() {
    if (g_flic_handle <= 0)
        return;
    flic_get_param(g_flic_handle, FLIC_PARAM_FRAME); // asked as the player expects; the value is not used
    if (flic_get_param(g_flic_handle, FLIC_PARAM_FINISHED) == 1)
        close_flic();
}

void close_flic() {
    if (g_flic_handle == 0)
        return;
    // The timer stops and the handle becomes 0 before do_events, so a close_flic call arriving
    // from an event there returns at once.
    timer_egi().stop();
    flic_close(g_flic_handle);
    g_flic_handle = 0;
    flic_destroy_window(g_flic_window);
    do_events(2);
}
