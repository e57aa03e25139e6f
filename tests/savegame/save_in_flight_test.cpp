// Saves written off the game thread: the same file as a waited save, one save at a time, a failure told once
// on the game thread, and a load that waits for the save it would read.
#include "savegame/save_in_flight.h"
#include "platform/event_loop.h"

#include "savegame/savegame.h"
#include "savegame_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "tests/support/latch.h"

#include <chrono>
#include <mutex>

class save_in_flight_test : public savegame_test {
protected:
    void SetUp() override {
        savegame_test::SetUp();
        ASSERT_TRUE(QDir().mkpath(games()));
        g_live_options.autosave = true;
    }
    QString path(const char* name) const { return QDir(games()).filePath(QString::fromLatin1(name)); }
    // The event loop runs until the save in flight has been told by its queued call (10 s at most).
    static void run_events_until_told() {
        QElapsedTimer waited;
        waited.start();
        while (save_in_flight() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

// The work runs on another thread and start_save is back before it ends: the work waits for the game thread
// to open a latch after start_save returned (a save run in place would time out there instead).
TEST_F(save_in_flight_test, the_work_runs_on_a_worker_while_the_game_thread_goes_on) {
    latch returned;
    QThread* worker = nullptr;
    bool waited_for_game_thread = false;
    start_save(
        [&] {
            worker = QThread::currentThread();
            waited_for_game_thread = returned.wait_for(std::chrono::seconds(10));
            return save_file_outcome{};
        },
        QStringLiteral("g.tQs"), -1);
    EXPECT_TRUE(save_in_flight());
    returned.open();
    EXPECT_TRUE(wait_for_save_in_flight());
    EXPECT_TRUE(waited_for_game_thread);
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_FALSE(save_in_flight());
    EXPECT_TRUE(messages.isEmpty());
}

// The autosave written in the background deciphers to the same bytes as the save the player waits for,
// leaves no temporary file, and tells nothing when it went well.
TEST_F(save_in_flight_test, a_background_save_writes_the_file_a_waited_save_writes) {
    small_world();
    QString waited_file = path("waited.tQs"), name = QStringLiteral("waited.tQs");
    int16_t autosave = -1;
    ASSERT_TRUE(save_game(waited_file, name, autosave));
    save_game_in_background(path("background.tQs"), QStringLiteral("background.tQs"));
    EXPECT_TRUE(save_in_flight());
    EXPECT_TRUE(wait_for_save_in_flight());
    const QByteArray written = read_bytes(path("background.tQs"));
    EXPECT_GT(written.size(), 1000);
    EXPECT_EQ(written, read_bytes(waited_file));
    EXPECT_EQ(QDir(games()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("background.tQs"), QStringLiteral("waited.tQs")}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(autosave_ticked);
}

// The first save's work holds on until a second one begins (or 300 ms pass): started together, the second
// must still begin only after the first has ended.
TEST_F(save_in_flight_test, two_saves_started_at_once_never_run_together) {
    std::mutex log_mutex;
    QStringList log;
    const auto note = [&](const char* entry) {
        const std::lock_guard lock(log_mutex);
        log << QString::fromLatin1(entry);
    };
    latch second_began;
    bool first_saw_the_second = false;
    start_save(
        [&] {
            note("first begins");
            first_saw_the_second = second_began.wait_for(std::chrono::milliseconds(300));
            note("first ends");
            return save_file_outcome{};
        },
        QStringLiteral("a.tQs"), -1);
    start_save(
        [&] {
            second_began.open();
            note("second begins");
            note("second ends");
            return save_file_outcome{};
        },
        QStringLiteral("b.tQs"), -1);
    EXPECT_TRUE(wait_for_save_in_flight());
    EXPECT_FALSE(first_saw_the_second);
    EXPECT_EQ(log, (QStringList{"first begins", "first ends", "second begins", "second ends"}));
}

// An autosave into a folder that does not exist fails on the worker: the player is told on the game thread,
// through the event loop, once; the autosave is switched off and the wizard's box unticked.
TEST_F(save_in_flight_test, a_failure_on_the_worker_is_told_once_on_the_game_thread) {
    small_world();
    QList<QThread*> told_on;
    g_hooks.kit.show_message = [&](const QString& owner, const QString& text) {
        messages << owner + QStringLiteral(": ") + text;
        told_on << QThread::currentThread();
    };
    save_game_in_background(temp.filePath(QStringLiteral("missing/lost.tQs")), QStringLiteral("lost.tQs"));
    EXPECT_TRUE(messages.isEmpty()) << "nothing is told before the event loop runs";
    run_events_until_told();
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: Sorry, trying to save to lost.tQs got error code:"
                                                   "the folder does not exist check permissions etc.")});
    EXPECT_EQ(told_on, QList<QThread*>{QThread::currentThread()});
    EXPECT_FALSE(g_live_options.autosave);
    EXPECT_FALSE(autosave_ticked);

    EXPECT_TRUE(wait_for_save_in_flight());
    do_events();
    EXPECT_EQ(messages.size(), 1) << "told once";
}

// A save of the richer company is on its way to the file when the player loads that file: the load reads
// the new save, not the one before it. The save stays in flight until it is told, which only a wait or the
// event loop does, so a load that did not wait would find it still in flight.
TEST_F(save_in_flight_test, a_load_waits_for_the_save_in_flight) {
    small_world();
    QString file = path("trip.tQs"), name = QStringLiteral("trip.tQs");
    int16_t autosave = -1;
    g_companies[0].barvermoegen = 1000;
    ASSERT_TRUE(save_game(file, name, autosave));
    g_companies[0].barvermoegen = 2000;
    save_game_in_background(file, name);
    const std::function<bool(const QString&, const std::function<void(const QString&)>&)> real_load = read_game_file;
    savegame_tests().load_game = [&](const QString& f, const std::function<void(const QString&)>& progress) {
        EXPECT_FALSE(save_in_flight()) << "the load begins only once the save is written";
        return real_load(f, progress);
    };
    g_companies[0].barvermoegen = 3000;
    ASSERT_TRUE(load_game(file, {}));
    EXPECT_EQ(g_companies[0].barvermoegen, 2000);
}
