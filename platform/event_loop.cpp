// The hourglass pointer through the application's override cursor.
#include "platform/event_loop.h"

#include <QCursor>
#include <QGuiApplication>

void set_hourglass(bool on) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
