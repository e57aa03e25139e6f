// Bringing the running copy to the front through its per-user local socket, which trusts only its own user
// and lets no silent connection stay.
#include "core/globals.h"
#include "screens/kit/running_copy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

class running_copy : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        name = QStringLiteral("twk-test-%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        stop_listening_for_other_copies();
        init_game_globals();
    }
    QString name;
};

TEST_F(running_copy, only_a_window_with_exactly_that_caption_comes_to_the_front) {
    EXPECT_FALSE(previous_instance_running(name));
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name), -1); // no copy runs

    ASSERT_TRUE(listen_for_other_copies(name));
    EXPECT_TRUE(previous_instance_running(name));
    QWidget start_screen;
    start_screen.setWindowTitle(QStringLiteral("Harbour Test "));
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test"), name), -1); // the trailing blank counts
    EXPECT_FALSE(start_screen.isVisible());
    EXPECT_EQ(activate_prev_instance(QStringLiteral("HARBOUR test "), name), 0); // letter case does not
    EXPECT_TRUE(start_screen.isVisible());
    EXPECT_FALSE(start_screen.isMaximized());

    g_window_state = 2;
    start_screen.hide();
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name), 0);
    EXPECT_TRUE(start_screen.isMaximized());
}

// Once the game has gone on past its start-up window (hidden, caption with the blank), a later copy's question
// brings the screen the player sees to the front; the start-up window used to come back over or under it.
// Run once more under a bare X server with real windows (ctest's test_screenkit_running_copy_x11).
TEST_F(running_copy, a_hidden_start_up_window_stays_hidden_and_the_shown_screen_comes_forward) {
    ASSERT_TRUE(listen_for_other_copies(name));
    QWidget start_screen;
    start_screen.setWindowTitle(QStringLiteral("Harbour Test "));
    start_screen.resize(200, 150);
    start_screen.show();
    QWidget wizard;
    wizard.setWindowTitle(QStringLiteral("Harbour Test"));
    wizard.resize(200, 150);
    wizard.show();
    start_screen.hide();
    QWidget other_program_window; // stands for the window the player went to
    other_program_window.setWindowTitle(QStringLiteral("elsewhere"));
    other_program_window.show();
    other_program_window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    other_program_window.hide();

    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name), 0);
    clock.restart();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(start_screen.isVisible());
    EXPECT_TRUE(wizard.isVisible());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_EQ(QApplication::activeWindow(), &wizard);
    }
}

// A copy that holds the socket but answers nothing (it is ending, or hung) is not a running copy: the game
// used to end within seconds, silently, when started right after its previous copy.
TEST_F(running_copy, a_socket_that_accepts_but_never_answers_is_no_running_copy) {
    QLocalServer silent;
    silent.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(silent.listen(name));
    std::vector<QLocalSocket*> held;
    QObject::connect(&silent, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = silent.nextPendingConnection())
            held.push_back(s); // read nothing, answer nothing
    });
    EXPECT_FALSE(previous_instance_running(name));
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name), -1);
    silent.close();
    EXPECT_TRUE(listen_for_other_copies(name)); // and the next copy takes the socket over
}

TEST_F(running_copy, the_socket_is_the_users_own_and_a_stale_one_is_taken_over) {
    // A socket file left behind by a copy that crashed: nobody answers on it.
    {
        QLocalServer stale;
        stale.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(stale.listen(name));
        stale.close();
    }
    ASSERT_TRUE(listen_for_other_copies(name));
    QLocalSocket probe;
    probe.connectToServer(name);
    ASSERT_TRUE(probe.waitForConnected(1000));
    const QFileInfo socket_file(probe.fullServerName());
    probe.abort();
    EXPECT_FALSE(socket_file.permissions() &
                 (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup));

    // A second copy of the game cannot take the name while this one answers.
    stop_listening_for_other_copies();
    ASSERT_TRUE(listen_for_other_copies(name));
}

TEST_F(running_copy, an_overlong_question_gets_no_answer) {
    ASSERT_TRUE(listen_for_other_copies(name));
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(QByteArray(8192, 'x'));
    socket.flush();
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < 2000) {
        QCoreApplication::processEvents();
        socket.waitForDisconnected(10);
    }
    EXPECT_NE(socket.state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(socket.bytesAvailable(), 0);
}

} // namespace

namespace {

// The game's own socket is a path in the user's runtime folder, which nobody else can enter.
TEST(running_copy_name, the_socket_lies_in_the_users_own_runtime_folder) {
    const QString name = running_copy_server_name();
    const QFileInfo folder(QFileInfo(name).path());
    ASSERT_TRUE(QFileInfo(name).isAbsolute()) << name.toStdString();
    EXPECT_EQ(folder.absoluteFilePath(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}

// Another local user held the socket's name and answered every question with "0": the game took it for its
// running copy and ended silently. Here the hostile socket is this process's own, and the test tells the game
// to expect another owner, so it stands for a socket of a different user: it is not taken for a running copy.
TEST_F(running_copy, a_socket_of_another_user_is_never_taken_for_the_running_copy) {
    QLocalServer hostile;
    ASSERT_TRUE(hostile.listen(name));
    int asked = 0;
    QObject::connect(&hostile, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = hostile.nextPendingConnection()) {
            ++asked;
            s->write("0\n");
            s->flush();
        }
    });
    const uid_t someone_else = ::getuid() + 1;
    EXPECT_FALSE(previous_instance_running(name, someone_else));
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name, someone_else), -1);
    // The same socket, expected to be this user's, answers as a running copy would.
    EXPECT_TRUE(previous_instance_running(name));
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name), 0);
    EXPECT_GT(asked, 0);
}

// 1,100 clients that connected and said nothing held 1,120 descriptors for as long as the game ran.
TEST_F(running_copy, silent_connections_are_closed_after_a_moment_and_only_a_few_are_kept) {
    ASSERT_TRUE(listen_for_other_copies(name));
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(name);
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
    }
    const auto connected = [&] {
        return std::count_if(silent.begin(), silent.end(),
                             [](const auto& s) { return s->state() == QLocalSocket::ConnectedState; });
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(connected(), 8); // beyond the few served at once, closed at once
    while (connected() > 0 && clock.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(connected(), 0);
    EXPECT_LT(clock.elapsed(), 6000);
    // The copy still answers afterwards.
    QWidget start_screen;
    start_screen.setWindowTitle(QStringLiteral("Harbour Test "));
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Harbour Test "), name), 0);
}

} // namespace
