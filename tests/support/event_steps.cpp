// Steps run from the event loop while the code under test waits in it.
#include "tests/support/event_steps.h"

#include <QObject>
#include <QTimer>

void later(int ms, std::function<void()> step) { QTimer::singleShot(ms, std::move(step)); }

void when(std::function<bool()> ready, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), step = std::move(step)] {
        if (!ready())
            return;
        const std::function<void()> run = step; // the timer goes while the step may still run
        timer->stop();
        timer->deleteLater();
        run();
    });
    timer->start();
}
