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

#include <algorithm>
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
    // Slots of the tables above ever written: entries are appended, so those are the first ones.
    int32_t users_used = 0;
    int32_t ships_used = 0;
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
        net_messages_tests().discard_waiting_lines = [this] {
            if (current)
                current->mcast.DiscardPending();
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

    // The computer's copy of the group's globals put in place (the one before stored away). The tables are swapped,
    // and only as far as either side ever wrote them: a simulated hour switches computers at every line heard, and
    // copying thousands of empty slots each time was nearly all of a simulation's time. While a computer is in place
    // its own copy holds nothing of use.
    void on(computer& c) {
        if (current == &c)
            return;
        if (current)
            exchange(*current);
        current = &c;
        exchange(c);
    }
    // How far a table's slots were ever written: an entry is appended at the count, and a slot once written keeps
    // its key, so written slots are the first ones.
    template <typename Slots, typename Key>
    static int32_t written(const Slots& table, int32_t known, int32_t count, Key key) {
        int32_t n = std::max(known, count);
        while (n < int32_t(table.size()) && !key(table[std::size_t(n)]).isEmpty())
            ++n;
        return n;
    }
    // The computer's copy and the globals change places.
    void exchange(computer& c) {
        computer_state& s = c.state;
        const auto address = [](const NetUserRecord& u) -> const QString& { return u.net_address; };
        const auto sender = [](const RemoteShipRecord& r) -> const QString& { return r.sender; };
        const int32_t users = std::max(written(s.users, s.users_used, s.user_count, address),
                                       written(g_net_users, globals_users_used, g_net_user_count, address));
        const int32_t ships = std::max(written(s.ships, s.ships_used, s.ship_count, sender),
                                       written(g_remote_ships, globals_ships_used, g_remote_ship_count, sender));
        std::swap_ranges(s.users.begin(), s.users.begin() + users, g_net_users.begin());
        std::swap_ranges(s.notes.begin(), s.notes.begin() + users, g_net_user_notes.begin());
        std::swap_ranges(s.ships.begin(), s.ships.begin() + ships, g_remote_ships.begin());
        s.users_used = globals_users_used = users;
        s.ships_used = globals_ships_used = ships;
        std::swap(s.role, g_net_role);
        std::swap(s.own_address, g_net_own_address);
        std::swap(s.provisional_master, g_net_provisional_master);
        std::swap(s.learning, g_net_learning);
        std::swap(s.heal, g_net_heal);
        std::swap(s.user_count, g_net_user_count);
        std::swap(s.ship_count, g_remote_ship_count);
        std::swap(s.chat, g_chat_history);
        std::swap(s.date_sent, g_net_date_sent);
        std::swap(s.joined_again_ms, g_net_joined_again_ms);
        std::swap(s.idle_rejoin, g_net_idle_rejoin);
        std::swap(s.date, startedate);
        for (int32_t t = 0; t < ship_info_cnt; ++t)
            std::swap(s.market[std::size_t(t)], g_shiptypes[std::size_t(t)].maxshipavailable);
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
    // How far the globals' tables were ever written (see written).
    int32_t globals_users_used = 0;
    int32_t globals_ships_used = 0;
};
