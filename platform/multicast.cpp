// The UDP multicast socket and the in-process bus behind the multicast transport.
#include "platform/multicast.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

class udp_transport final : public QObject, public multicast_transport {
public:
    udp_transport(QNetworkInterface interface, QHostAddress source)
        : interface_(std::move(interface)), source_(std::move(source)) {
        connect(&socket_, &QUdpSocket::readyRead, this, &udp_transport::read_pending);
    }

    bool open(const QHostAddress& group, quint16 port, int time_to_live, QString& error) override {
        close();
        if (!socket_.bind(group, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
            error = socket_.errorString();
            return false;
        }
        const bool joined =
            interface_.isValid() ? socket_.joinMulticastGroup(group, interface_) : socket_.joinMulticastGroup(group);
        if (!joined) {
            // The system gives no reason when no network interface reaches the group (no network at all).
            error = socket_.error() == QAbstractSocket::UnknownSocketError
                        ? QStringLiteral("no network connection reaches the group")
                        : socket_.errorString();
            socket_.close();
            return false;
        }
        if (interface_.isValid())
            socket_.setMulticastInterface(interface_);
        if (!source_.isNull())
            send_from_source();
        socket_.setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(time_to_live));
        socket_.setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
        group_ = group;
        port_ = port;
        return true;
    }

    void close() override {
        if (socket_.state() == QAbstractSocket::BoundState) {
            if (interface_.isValid())
                socket_.leaveMulticastGroup(group_, interface_);
            else
                socket_.leaveMulticastGroup(group_);
        }
        socket_.close();
    }

    bool is_open() const override { return socket_.state() == QAbstractSocket::BoundState; }

    bool send(const QByteArray& datagram) override {
        return is_open() && socket_.writeDatagram(datagram, group_, port_) == datagram.size();
    }

    void discard_pending() override {
        // A socket buffer's worth at most: a flood goes on arriving meanwhile, and must not hold the loop.
        for (int n = 0; n < DISCARDED_AT_MOST && socket_.hasPendingDatagrams(); ++n)
            socket_.readDatagram(nullptr, 0);
    }

    bool is_own_address(const QHostAddress& address) const override {
        if (!source_.isNull())
            return address.isEqual(source_, QHostAddress::ConvertV4MappedToIPv4);
        for (const QHostAddress& own : QNetworkInterface::allAddresses())
            if (address.isEqual(own, QHostAddress::ConvertV4MappedToIPv4))
                return true;
        return false;
    }

private:
    // A batch at a time: lines that come faster than they are handled (a flood from a hostile sender, a loaded
    // computer) must not hold the event loop, the clock and every other socket still. A read re-arms the
    // socket's notifier, so what is left comes in the next pass.
    static constexpr int READ_BATCH = 64;
    static constexpr int DISCARDED_AT_MOST = 4096;
    void read_pending() {
        for (int n = 0; n < READ_BATCH && socket_.hasPendingDatagrams(); ++n) {
            const QNetworkDatagram datagram = socket_.receiveDatagram(65536);
            if (is_open() && received)
                received(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
        }
    }

    // The multicast interface chosen by address also makes that address the datagrams' source.
    void send_from_source() {
        const in_addr from{htonl(source_.toIPv4Address())};
        setsockopt(int(socket_.socketDescriptor()), IPPROTO_IP, IP_MULTICAST_IF, &from, sizeof from);
    }

    QNetworkInterface interface_;
    QHostAddress source_;
    QUdpSocket socket_;
    QHostAddress group_;
    quint16 port_ = 0;
};

class bus_member;

} // namespace

// What a stopped member's receive queue keeps: a default socket buffer holds a few hundred small datagrams, and
// those that come after are lost.
constexpr std::size_t HELD_DATAGRAMS = 256;

struct multicast_bus::state {
    struct waiting_datagram {
        QHostAddress group;
        quint16 port = 0;
        QByteArray data;
        QHostAddress source;
        quint16 source_port = 0;
    };
    std::vector<bus_member*> members;
    std::vector<sent_datagram> sent;
    std::function<bool(const QHostAddress& from, const QHostAddress& to)> reachable;
    std::map<QString, std::vector<waiting_datagram>> held; // by the held member's address
    void deliver(const QHostAddress& group, quint16 port, const QByteArray& data, const QHostAddress& source,
                 quint16 source_port);
};

namespace {

class bus_member final : public QObject, public multicast_transport {
public:
    bus_member(std::weak_ptr<multicast_bus::state> bus, QHostAddress address, quint16 port)
        : bus_(std::move(bus)), address_(std::move(address)), source_port_(port) {
        if (auto s = bus_.lock())
            s->members.push_back(this);
    }
    ~bus_member() override {
        if (auto s = bus_.lock())
            s->members.erase(std::remove(s->members.begin(), s->members.end(), this), s->members.end());
    }

    bool open(const QHostAddress& group, quint16 port, int, QString&) override {
        group_ = group;
        port_ = port;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool is_open() const override { return open_; }
    bool send(const QByteArray& datagram) override {
        auto s = bus_.lock();
        if (!open_ || !s)
            return false;
        s->sent.push_back({group_, port_, datagram});
        s->deliver(group_, port_, datagram, address_, source_port_);
        return true;
    }
    bool is_own_address(const QHostAddress& address) const override { return address == address_; }
    // What was posted before never arrives.
    void discard_pending() override {
        ++posted_round_;
        waiting_ = 0;
    }

    // Arrives from the event loop, as a socket's datagram does; lost while the receive queue is full, as it is when
    // a stopped member runs again, until the member reads it.
    void post(const QByteArray& data, const QHostAddress& source, quint16 source_port) {
        if (waiting_ >= HELD_DATAGRAMS)
            return;
        ++waiting_;
        QTimer::singleShot(0, this, [this, data, source, source_port, round = posted_round_] {
            if (round != posted_round_)
                return;
            --waiting_;
            if (open_ && received)
                received(data, source, source_port);
        });
    }
    bool listens_to(const QHostAddress& group, quint16 port) const { return open_ && group_ == group && port_ == port; }
    const QHostAddress& address() const { return address_; }

private:
    std::weak_ptr<multicast_bus::state> bus_;
    QHostAddress address_;
    quint16 source_port_ = 0;
    QHostAddress group_;
    quint16 port_ = 0;
    bool open_ = false;
    uint64_t posted_round_ = 0; // counts the member's discards
    std::size_t waiting_ = 0;   // posted in this round and not yet arrived
};

multicast_transport_maker& installed_maker() {
    static multicast_transport_maker maker;
    return maker;
}

} // namespace

void multicast_bus::state::deliver(const QHostAddress& group, quint16 port, const QByteArray& data,
                                   const QHostAddress& source, quint16 source_port) {
    for (bus_member* m : members)
        if (m->listens_to(group, port) && (!reachable || source == m->address() || reachable(source, m->address()))) {
            if (const auto h = held.find(m->address().toString()); h != held.end()) {
                if (h->second.size() < HELD_DATAGRAMS)
                    h->second.push_back({group, port, data, source, source_port});
            } else {
                m->post(data, source, source_port);
            }
        }
}

std::unique_ptr<multicast_transport> make_udp_transport(const QNetworkInterface& interface, const QHostAddress& source) {
    return std::make_unique<udp_transport>(interface, source);
}

multicast_bus::multicast_bus() : state_(std::make_shared<state>()) {}
multicast_bus::~multicast_bus() = default;

std::unique_ptr<multicast_transport> multicast_bus::make_member(const QHostAddress& address, quint16 port) {
    return std::make_unique<bus_member>(state_, address, port);
}

const std::vector<multicast_bus::sent_datagram>& multicast_bus::sent() const { return state_->sent; }

void multicast_bus::set_reachable(std::function<bool(const QHostAddress& from, const QHostAddress& to)> reachable) {
    state_->reachable = std::move(reachable);
}

void multicast_bus::hold(const QHostAddress& member, bool held) {
    if (held) {
        state_->held[member.toString()];
        return;
    }
    const auto h = state_->held.find(member.toString());
    if (h == state_->held.end())
        return;
    const std::vector<state::waiting_datagram> waiting = std::move(h->second);
    state_->held.erase(h);
    for (const state::waiting_datagram& w : waiting)
        for (bus_member* m : state_->members)
            if (m->address() == member && m->listens_to(w.group, w.port))
                m->post(w.data, w.source, w.source_port);
}

void multicast_bus::inject(const QHostAddress& group, quint16 port, const QByteArray& data, const QHostAddress& source) {
    state_->deliver(group, port, data, source, port);
}

void set_multicast_transport_maker(multicast_transport_maker maker) { installed_maker() = std::move(maker); }

std::unique_ptr<multicast_transport> make_multicast_transport() {
    return installed_maker() ? installed_maker()() : make_udp_transport();
}
