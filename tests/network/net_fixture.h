// Computers of a network group inside one test: each has its own copy of the group's globals, its own member
// of the in-process bus and its own address; a datagram is handled with the receiving computer's copy in place.
#pragma once

#include "network/mcast_control.h"
#include "network/net_chat.h"
#include "network/net_dispatch.h"
#include "network/net_group.h"
#include "network/net_heal.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "platform/multicast.h"
#include "stock/stock_market.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/qt_print.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <deque>
#include <memory>

// What one computer holds of the game that the group's lines read or change.
struct computer_state {
    int16_t role = NET_NONE;
    QString own_address;
    bool provisional_master = false;
    net_learning learning;
    net_heal_state heal;
    std::array<NetUserRecord, NET_USER_SLOTS> users{};
    std::array<net_user_notes, NET_USER_SLOTS> notes{};
    int16_t user_count = 0;
    std::array<RemoteShipRecord, REMOTE_SHIP_SLOTS> ships{};
    int16_t ship_count = 0;
    QString chat;
    bool date_sent = false;
    int64_t joined_again_ms = 0;
    net_idle_rejoin idle_rejoin;
    QDateTime date = QDateTime(QDate(1985, 3, 7), QTime(0, 0));
    std::vector<int32_t> market; // maxshipavailable per ship type
};

struct computer {
    QString name;
    QHostAddress address;
    computer_state state;
    mcast_control mcast;
    QStringList log;       // list_group
    std::vector<QStringList> joined; // every List_joined shown, in order
    QString role_caption;  // the wizard's Label_net
    bool waiting_shown = false; // the main screen's Label_net
};

class net_group_test : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        g_net_learning = {};
        g_net_heal = {};
        g_net_user_notes = {};
        g_net_date_sent = false;
        g_net_joined_again_ms = 0;
        g_net_idle_rejoin = {};
        forget_member_shares();
        for (int t = 0; t < 5; ++t) {
            ShipTypeRecord type;
            type.maxshipavailable = 10 + t;
            add_ship_type(type);
        }
        net_messages_tests().send_netmsg = [this](QString& text) {
            if (current && (g_net_role == NET_MASTER || g_net_role == NET_SLAVE))
                current->mcast.DataToSend(text);
        };
        net_messages_tests().send_netmsg_master = [this](QString& text) {
            if (current && g_net_role == NET_MASTER)
                current->mcast.DataToSend(text);
        };
        g_hooks.wizard.add_group_log = [this](const QString& line) { if (current) current->log << line; };
        g_hooks.wizard.show_joined_list = [this](const QStringList& lines) { if (current) current->joined.push_back(lines); };
        g_hooks.wizard.show_role = [this](const QString& caption) { if (current) current->role_caption = caption; };
        g_hooks.main.show_network_wait = [this](bool on) { if (current) current->waiting_shown = on; };
    }
    void TearDown() override {
        for (auto& c : computers) {
            QString ignored;
            c->mcast.set_active(false, ignored);
        }
        current = nullptr;
        set_multicast_transport_maker({});
        clean_world::TearDown();
    }

    computer& add_computer(const QString& name, const QString& address) {
        computers.push_back(std::make_unique<computer>());
        computer& c = *computers.back();
        c.name = name;
        c.address = QHostAddress(address);
        for (int32_t t = 0; t < ship_info_cnt; ++t)
            c.state.market.push_back(g_shiptypes[std::size_t(t)].maxshipavailable);
        c.mcast.DataIn = [this, &c](const QString& text, const QString& source, int16_t port) {
            computer* before = current;
            on(c);
            dispatch_net_line(text, source, port, c.mcast.is_own_address(source));
            if (before)
                on(*before);
        };
        return c;
    }

    // The computer's copy of the group's globals put in place (the one before stored away).
    void on(computer& c) {
        if (current == &c)
            return;
        if (current)
            store(*current);
        current = &c;
        g_net_role = c.state.role;
        g_net_own_address = c.state.own_address;
        g_net_provisional_master = c.state.provisional_master;
        g_net_learning = c.state.learning;
        g_net_heal = c.state.heal;
        g_net_users = c.state.users;
        g_net_user_notes = c.state.notes;
        g_net_user_count = c.state.user_count;
        g_remote_ships = c.state.ships;
        g_remote_ship_count = c.state.ship_count;
        g_chat_history = c.state.chat;
        g_net_date_sent = c.state.date_sent;
        g_net_joined_again_ms = c.state.joined_again_ms;
        g_net_idle_rejoin = c.state.idle_rejoin;
        startedate = c.state.date;
        for (int32_t t = 0; t < ship_info_cnt; ++t)
            g_shiptypes[std::size_t(t)].maxshipavailable = c.state.market[std::size_t(t)];
    }
    static void store(computer& c) {
        c.state.role = g_net_role;
        c.state.own_address = g_net_own_address;
        c.state.provisional_master = g_net_provisional_master;
        c.state.learning = g_net_learning;
        c.state.heal = g_net_heal;
        c.state.users = g_net_users;
        c.state.notes = g_net_user_notes;
        c.state.user_count = g_net_user_count;
        c.state.ships = g_remote_ships;
        c.state.ship_count = g_remote_ship_count;
        c.state.chat = g_chat_history;
        c.state.date_sent = g_net_date_sent;
        c.state.joined_again_ms = g_net_joined_again_ms;
        c.state.idle_rejoin = g_net_idle_rejoin;
        c.state.date = startedate;
        for (int32_t t = 0; t < ship_info_cnt; ++t)
            c.state.market[std::size_t(t)] = g_shiptypes[std::size_t(t)].maxshipavailable;
    }

    // The wizard's join button on computer c.
    void join(computer& c) {
        on(c);
        set_multicast_transport_maker([this, &c] { return bus.make_member(c.address); });
        const QString refusal = join_network_game(c.mcast, QStringLiteral("231.31.31.31"), QStringLiteral("52122"), c.name);
        ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        on(c);
    }
    // The computers join one after the other, each once the group has answered the one before.
    void join_in_turn(std::initializer_list<computer*> joining) {
        for (computer* c : joining) {
            join(*c);
            pump();
        }
    }
    void leave(computer& c) {
        on(c);
        leave_network_game(c.mcast, c.name);
    }
    // Every datagram under way delivered, and the answers to them.
    static void pump() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    // A line from an outsider of the group (an address no computer here has).
    void inject(const QString& line, const QString& from = QStringLiteral("192.0.2.99")) {
        bus.inject(group, 52122, line.toLatin1(), QHostAddress(from));
    }
    // The texts sent on the bus since the mark.
    QStringList sent_since(std::size_t mark) const {
        QStringList out;
        for (std::size_t i = mark; i < bus.sent().size(); ++i)
            out << QString::fromLatin1(bus.sent()[i].data);
        return out;
    }
    // A field of computer c's state read with its globals in place.
    template <typename F> auto at(computer& c, F read) {
        on(c);
        return read();
    }

    multicast_bus bus;
    const QHostAddress group{QStringLiteral("231.31.31.31")};
    std::vector<std::unique_ptr<computer>> computers;
    computer* current = nullptr;
};
