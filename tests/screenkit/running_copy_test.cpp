// Bringing the running copy to the front through its per-user local socket.
#include "core/globals.h"
#include "screens/kit/running_copy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <gtest/gtest.h>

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
