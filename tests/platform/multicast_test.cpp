// The UDP multicast transport on the loopback interface only, with a test group of its own (never the game's):
// bound to the group, it hears the group's datagrams and not one sent to the computer's own address.
#include "platform/multicast.h"

#include "tests/support/event_steps.h"

#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// An administratively scoped group for this test, joined on the loopback interface alone.
const QHostAddress TEST_GROUP(QStringLiteral("239.255.52.122"));

QNetworkInterface loopback() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack) && i.flags().testFlag(QNetworkInterface::IsUp))
            return i;
    return {};
}

// A port no one uses now.
quint16 free_port() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

void wait_a_moment(int ms) {
    spin_until([] { return false; }, ms);
}

} // namespace

// A plain datagram to the member's port arrived as if from the group: bound to the group address, it does not.
TEST(udp_multicast, the_member_hears_the_group_but_not_a_datagram_to_its_own_address) {
    const QNetworkInterface lo = loopback();
    if (!lo.isValid())
        GTEST_SKIP() << "no loopback interface";
    const quint16 port = free_port();
    std::unique_ptr<multicast_transport> member = make_udp_transport(lo);
    QList<QByteArray> heard;
    member->received = [&](const QByteArray& d, const QHostAddress&, quint16) { heard << d; };
    QString error;
    if (!member->open(TEST_GROUP, port, 1, error))
        GTEST_SKIP() << "the loopback interface takes no multicast here: " << error.toStdString();

    ASSERT_TRUE(member->send("TM  2000; 1; 2"));
    QUdpSocket outsider;
    outsider.writeDatagram("LV unicast", QHostAddress::LocalHost, port);
    wait_a_moment(300);
    EXPECT_EQ(heard, QList<QByteArray>{"TM  2000; 1; 2"}) << "its own datagram loops back; the unicast one never arrives";

    member->close();
    EXPECT_FALSE(member->is_open());
    EXPECT_FALSE(member->send("late"));
}

// Lines that keep coming faster than they are handled (each one heard here sends the next) must not hold the
// event loop: a timer due at once, started by the tenth, still fires while the flood goes on.
TEST(udp_multicast, a_flood_of_datagrams_leaves_the_event_loop_its_turns) {
    const QNetworkInterface lo = loopback();
    if (!lo.isValid())
        GTEST_SKIP() << "no loopback interface";
    std::unique_ptr<multicast_transport> member = make_udp_transport(lo);
    constexpr int FLOOD = 5000;
    int heard = 0;
    int heard_when_the_timer_fired = -1;
    member->received = [&](const QByteArray&, const QHostAddress&, quint16) {
        if (++heard == 10)
            QTimer::singleShot(0, [&] { heard_when_the_timer_fired = heard; });
        if (heard < FLOOD)
            member->send("TM  2000; 1; 2");
    };
    QString error;
    if (!member->open(TEST_GROUP, free_port(), 1, error))
        GTEST_SKIP() << "the loopback interface takes no multicast here: " << error.toStdString();
    // Enough on the way that the queue never runs dry while the flood lasts.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(member->send("TM  2000; 1; 2"));
    spin_until([&] { return heard_when_the_timer_fired >= 0; }, 30000);
    EXPECT_GE(heard_when_the_timer_fired, 0);
    EXPECT_LT(heard_when_the_timer_fired, FLOOD) << "the timer waited for the flood to end";
}

// A computer that stood still drops what waited in its receive queue; what comes afterwards arrives. The bus, the
// tests' stand-in, drops a stopped member's queue alike once it runs again.
TEST(udp_multicast, what_waited_in_the_queue_is_dropped_and_what_comes_after_arrives) {
    const QNetworkInterface lo = loopback();
    if (!lo.isValid())
        GTEST_SKIP() << "no loopback interface";
    std::unique_ptr<multicast_transport> member = make_udp_transport(lo);
    QList<QByteArray> heard;
    member->received = [&](const QByteArray& d, const QHostAddress&, quint16) { heard << d; };
    QString error;
    if (!member->open(TEST_GROUP, free_port(), 1, error))
        GTEST_SKIP() << "the loopback interface takes no multicast here: " << error.toStdString();
    // The loop does not run meanwhile: the datagrams wait in the socket, as in a stopped process's.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(member->send("TM  2000; 1; 2"));
    member->discard_pending();
    ASSERT_TRUE(member->send("JN after"));
    spin_until([&] { return !heard.isEmpty(); }, 5000);
    wait_a_moment(200);
    EXPECT_EQ(heard, QList<QByteArray>{"JN after"});
}

TEST(multicast_bus, a_held_members_queue_dropped_as_it_runs_again_never_arrives) {
    multicast_bus bus;
    const QHostAddress group(QStringLiteral("231.31.31.31"));
    std::unique_ptr<multicast_transport> sender = bus.make_member(QHostAddress(QStringLiteral("10.0.0.1")));
    std::unique_ptr<multicast_transport> stopped = bus.make_member(QHostAddress(QStringLiteral("10.0.0.2")));
    QList<QByteArray> heard;
    stopped->received = [&](const QByteArray& d, const QHostAddress&, quint16) { heard << d; };
    QString error;
    ASSERT_TRUE(sender->open(group, 52122, 1, error));
    ASSERT_TRUE(stopped->open(group, 52122, 1, error));
    bus.hold(QHostAddress(QStringLiteral("10.0.0.2")), true);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(sender->send("TM  2000; 1; 2"));
    bus.hold(QHostAddress(QStringLiteral("10.0.0.2")), false);
    stopped->discard_pending();
    ASSERT_TRUE(sender->send("JN after"));
    wait_a_moment(50);
    EXPECT_EQ(heard, QList<QByteArray>{"JN after"});
}

// With no network at all (ctest runs this once more in a network namespace of its own, where no interface is
// up) the group cannot be joined: the refusal names a reason the player can read, and nothing stays open.
TEST(udp_multicast, without_any_network_the_group_is_refused_with_a_reason) {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.flags().testFlag(QNetworkInterface::IsUp))
            GTEST_SKIP() << "a network interface is up: " << i.name().toStdString();
    std::unique_ptr<multicast_transport> member = make_udp_transport();
    QString error;
    EXPECT_FALSE(member->open(TEST_GROUP, free_port(), 1, error));
    EXPECT_EQ(error, QStringLiteral("no network connection reaches the group"));
    EXPECT_FALSE(member->is_open());
}
