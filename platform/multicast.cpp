// The UDP multicast socket and the in-process bus behind the multicast transport.
#include "platform/multicast.h"

#include <QNetworkDatagram>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>

namespace {

class udp_transport final : public QObject, public multicast_transport {
public:
    explicit udp_transport(QNetworkInterface interface) : interface_(std::move(interface)) {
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
            error = socket_.errorString();
            socket_.close();
            return false;
        }
        if (interface_.isValid())
            socket_.setMulticastInterface(interface_);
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

private:
    void read_pending() {
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket_.receiveDatagram();
            if (is_open() && received)
                received(datagram.data());
        }
    }

    QNetworkInterface interface_;
    QUdpSocket socket_;
    QHostAddress group_;
    quint16 port_ = 0;
};

class bus_member;

} // namespace

struct multicast_bus::state {
    std::vector<bus_member*> members;
    std::vector<sent_datagram> sent;
    void deliver(const QHostAddress& group, quint16 port, const QByteArray& data);
};

namespace {

class bus_member final : public QObject, public multicast_transport {
public:
    explicit bus_member(std::weak_ptr<multicast_bus::state> bus) : bus_(std::move(bus)) {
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
        s->deliver(group_, port_, datagram);
        return true;
    }

    // Arrives from the event loop, as a socket's datagram does.
    void post(const QByteArray& data) {
        QTimer::singleShot(0, this, [this, data] {
            if (open_ && received)
                received(data);
        });
    }
    bool listens_to(const QHostAddress& group, quint16 port) const { return open_ && group_ == group && port_ == port; }

private:
    std::weak_ptr<multicast_bus::state> bus_;
    QHostAddress group_;
    quint16 port_ = 0;
    bool open_ = false;
};

multicast_transport_maker& installed_maker() {
    static multicast_transport_maker maker;
    return maker;
}

} // namespace

void multicast_bus::state::deliver(const QHostAddress& group, quint16 port, const QByteArray& data) {
    for (bus_member* m : members)
        if (m->listens_to(group, port))
            m->post(data);
}

std::unique_ptr<multicast_transport> make_udp_transport(const QNetworkInterface& interface) {
    return std::make_unique<udp_transport>(interface);
}

multicast_bus::multicast_bus() : state_(std::make_shared<state>()) {}
multicast_bus::~multicast_bus() = default;

std::unique_ptr<multicast_transport> multicast_bus::make_member() { return std::make_unique<bus_member>(state_); }

const std::vector<multicast_bus::sent_datagram>& multicast_bus::sent() const { return state_->sent; }

void multicast_bus::inject(const QHostAddress& group, quint16 port, const QByteArray& data) {
    state_->deliver(group, port, data);
}

void set_multicast_transport_maker(multicast_transport_maker maker) { installed_maker() = std::move(maker); }

std::unique_ptr<multicast_transport> make_multicast_transport() {
    return installed_maker() ? installed_maker()() : make_udp_transport();
}
