// The full screen's display change through Qt's own high-DPI scaling.
#include "platform/widgets/screen_scale.h"

#include <QScreen>

// Qt scales a screen by a factor of its own only through its private interface (the public one is read once,
// from the environment, when the application starts); the full-screen start is chosen later, on the start-up
// screen.
#include <QtGui/private/qhighdpiscaling_p.h>

void set_screen_scale(QScreen& screen, double factor) {
    if (factor > 0)
        QHighDpiScaling::setScreenFactor(&screen, factor);
}
