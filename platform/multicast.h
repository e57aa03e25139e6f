// IP multicast datagrams behind a small transport: a UDP socket for play, an in-process bus for tests.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One member of a multicast group. Datagrams arrive through `received` from the event loop, never inside
// open() or send(), and only while the member is open, with the sender's address and port. A member hears
// its own datagrams (loopback).
class multicast_transport {
public:
    virtual ~multicast_transport() = default;

    // Joins `group` on `port` with the given time-to-live; false and the reason when that fails.
    virtual bool open(const QHostAddress& group, quint16 port, int time_to_live, QString& error) = 0;
    // Leaves the group; nothing arrives afterwards. Safe when not open.
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // One datagram to the group; false when it could not be sent (or the member is not open).
    virtual bool send(const QByteArray& datagram) = 0;
    // True when datagrams from `address` are this member's own: one of the addresses it sends from.
    virtual bool is_own_address(const QHostAddress& address) const = 0;
    // Drops what waits to be read, none of it to arrive: a computer that stood still empties its full receive queue
    // before it joins again, or its join would be lost there. A member that keeps no queue has nothing to drop.
    virtual void discard_pending() {}

    std::function<void(const QByteArray& datagram, const QHostAddress& source, quint16 source_port)> received;
};

// The real network: a UDP socket bound with address reuse to the group's address and port (so a datagram sent
// to the computer's own address on that port is not taken for one of the group), joined to the group,
// multicast loopback on. With an interface (tests give the loopback) the group is joined and sent to there
// only; without, the system's default. With a source address (tests give one of the loopback's) datagrams are
// sent from it, and it alone counts as the member's own address; without, every address of the computer does.
std::unique_ptr<multicast_transport> make_udp_transport(const QNetworkInterface& interface = {},
                                                        const QHostAddress& source = {});

// A stand-in network inside the process: members joined to the same group and port hear one another.
class multicast_bus {
public:
    multicast_bus();
    ~multicast_bus();
    multicast_bus(const multicast_bus&) = delete;
    multicast_bus& operator=(const multicast_bus&) = delete;

    // A member whose datagrams come from `address` and `port`, as a computer of the network would send them.
    std::unique_ptr<multicast_transport> make_member(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
                                                     quint16 port = 52122);
    // Every datagram sent on the bus so far, in order, with the group and port it went to.
    struct sent_datagram {
        QHostAddress group;
        quint16 port = 0;
        QByteArray data;
    };
    const std::vector<sent_datagram>& sent() const;
    // The network between members: a datagram from `from` reaches the member at `to` only while this says so (a
    // cable pulled, a link down); unset, every member hears every datagram. Its own datagrams reach a member always.
    void set_reachable(std::function<bool(const QHostAddress& from, const QHostAddress& to)> reachable);
    // A member's process stopped (held) or running again: while held, what reaches it waits in its receive queue,
    // and it all arrives in order once it runs, as a stopped process's socket keeps it.
    void hold(const QHostAddress& member, bool held);
    // Sends as an outside computer of the group would (from `source`, by default an address of no member).
    void inject(const QHostAddress& group, quint16 port, const QByteArray& data,
                const QHostAddress& source = QHostAddress(QStringLiteral("192.0.2.99")));

    struct state;

private:
    std::shared_ptr<state> state_;
};

// Where new transports come from: the UDP socket unless a test installed a maker (an empty one restores it).
using multicast_transport_maker = std::function<std::unique_ptr<multicast_transport>()>;
void set_multicast_transport_maker(multicast_transport_maker maker);
std::unique_ptr<multicast_transport> make_multicast_transport();
