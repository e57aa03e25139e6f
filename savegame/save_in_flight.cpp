// The save in flight: a worker thread of its own per save, joined before the next one starts.
#include "savegame/save_in_flight.h"

#include "screenkit/desktop.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>

namespace {

struct flight {
    save_work work;
    QString display_name;
    int16_t autosave = 0;
    save_file_outcome outcome;      ///< written by the worker before `done`
    std::atomic<bool> done = false; ///< the worker has finished `work`
    std::unique_ptr<QThread> worker;
};

// Game thread only. Never destroyed at exit: quitting waits for the save first.
flight* g_flight = nullptr;

// Takes the finished flight off the game and tells its outcome: a message box shown meanwhile may run a
// clock tick that starts the next save.
bool tell(flight* finished) {
    g_flight = nullptr;
    finished->worker->wait();
    const std::unique_ptr<flight> owned(finished);
    return report_save_outcome(owned->outcome, owned->display_name, owned->autosave);
}

void tell_if_finished() { tell_written_save(); }

} // namespace

bool save_in_flight() { return g_flight != nullptr; }

bool save_being_written() { return g_flight && !g_flight->done.load(std::memory_order_acquire); }

bool tell_written_save() {
    if (!g_flight || !g_flight->done.load(std::memory_order_acquire))
        return true;
    return tell(g_flight);
}

void start_save(save_work work, const QString& display_name, int16_t autosave) {
    wait_for_save_in_flight();
    auto* f = new flight;
    f->work = std::move(work);
    f->display_name = display_name;
    f->autosave = autosave;
    f->worker.reset(QThread::create([f] {
        try {
            f->outcome = f->work();
        } catch (const std::exception& e) {
            f->outcome = {save_file_result::write_failed, QString::fromLocal8Bit(e.what())};
        }
        // The work holds the game's copy: it goes here, not on the game thread when the outcome is told.
        f->work = nullptr;
        f->done.store(true, std::memory_order_release);
        // Told on the game thread, where the hooks and widgets live.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &tell_if_finished, Qt::QueuedConnection);
    }));
    g_flight = f;
    f->worker->start();
}

bool wait_for_save_in_flight() {
    if (!g_flight)
        return true;
    g_flight->worker->wait();
    return tell(g_flight);
}

void end_program_after_save() {
    // An autosave still being written is finished, not cut off midway.
    wait_for_save_in_flight();
    desktop().end_program();
}
