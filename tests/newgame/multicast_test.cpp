// The multicast control on the in-process bus: nothing arrives before joining, the join checks, join and leave,
// long datagrams and lines of no command dropped.
#include "network/mcast_control.h"

#include "newgame_fixture.h"

#include <QCoreApplication>

namespace {

// Connects a control to an in-process bus: bus.sent() shows what the control sent, and heard
// collects what it passed on to the game.
class multicast : public newgame_test {
protected:
    void SetUp() override {
        newgame_test::SetUp();
        // The control is constructed before SetUp runs, so it has to ask the maker for its
        // transport when it joins and not earlier.
        set_multicast_transport_maker([this] { return bus.make_member(); });
        mcast.DataIn = [this](const QString& text, const QString&, int16_t) { heard << text; };
    }
    void TearDown() override {
        // The maker is global and its lambda holds this fixture, so it must be gone before the
        // fixture is.
        set_multicast_transport_maker({});
        newgame_test::TearDown();
    }
    // Datagrams arrive through the event loop; without this call nothing injected or looped back
    // shows up in heard.
    static void pump() { QCoreApplication::processEvents(); }
    QStringList sent_texts() const {
        QStringList out;
        for (const auto& d : bus.sent())
            out << QString::fromLatin1(d.data);
        return out;
    }

    // Declared before mcast and therefore destroyed after it, since the control's transport is a
    // member of this bus.
    multicast_bus bus;
    mcast_control mcast;
    QStringList heard;
    const QHostAddress group{QStringLiteral("231.31.31.31")};
};

} // namespace

TEST_F(multicast, nothing_arrives_before_the_player_joins_nor_after_leaving) {
    bus.inject(group, 52122, "NW");
    pump();
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_FALSE(mcast.active());

    EXPECT_TRUE(join_network_game(mcast, QStringLiteral("231.31.31.31"), QStringLiteral("52122"), QStringLiteral("anna")).isEmpty());
    EXPECT_TRUE(mcast.active());
    pump();
    // The control hears its own two messages: JN with the name and the version, then UU.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("JN anna;2.1.2"), QStringLiteral("UU ")})) << "the group loops back";
    bus.inject(group, 52122, "US");
    // Port and group both have to match: this datagram and the next differ in one of them and are
    // not heard.
    bus.inject(group, 52123, "other port");
    bus.inject(QHostAddress(QStringLiteral("231.31.31.32")), 52122, "other group");
    pump();
    EXPECT_EQ(heard.last(), QStringLiteral("US"));
    // JN, UU and US.
    EXPECT_EQ(heard.size(), 3);

    // Sends LV and then closes, so unlike JN the control's own LV does not come back.
    leave_network_game(mcast, QStringLiteral("anna"));
    EXPECT_FALSE(mcast.active());
    bus.inject(group, 52122, "late");
    pump();
    EXPECT_EQ(heard.size(), 3) << "the leave message was sent after the last datagram heard";
    EXPECT_EQ(sent_texts().last(), QStringLiteral("LV anna"));
}

// Anyone on the network may send a datagram to the group: one longer than the game's longest line, or one
// that is no line of its protocol, is dropped before the game sees it.
TEST_F(multicast, long_datagrams_and_lines_of_no_command_are_dropped) {
    join_network_game(mcast, QStringLiteral("231.31.31.31"), QStringLiteral("52122"), QStringLiteral("anna"));
    pump();
    // Removes the player's own JN and UU, which the group looped back.
    heard.clear();
    // The three characters of "SI " and the rest make exactly the permitted length. This one
    // passes, while the same line with one more byte is dropped.
    const QByteArray longest = "SI " + QByteArray(MCAST_MAX_DATAGRAM_BYTES - 3, '1');
    // The first two letters decide: "UU" without a blank and "LVanna" pass, while lower case, an
    // unknown pair, a single letter and an empty datagram do not. The CH line names a known
    // command and is dropped for its length.
    for (const QByteArray& d : {QByteArray("CH ") + QByteArray(60000, 'x'), longest + "1", QByteArray("hello"),
                                QByteArray("jn lower case"), QByteArray("X"), QByteArray(), QByteArray("ZZ top"),
                                QByteArray("UU"), QByteArray("TM  2000; 1; 2"), longest, QByteArray("LVanna")})
        bus.inject(group, 52122, d);
    pump();
    EXPECT_EQ(heard, (QStringList{QStringLiteral("UU"), QStringLiteral("TM  2000; 1; 2"), QString::fromLatin1(longest),
                                  QStringLiteral("LVanna")}));
    for (const char* line : {"JN", "UU", "CH", "JU", "TM", "UD", "NW", "US", "SI", "RN", "ST", "CM", "CN", "SH", "AS",
                             "KS", "LV"})
        EXPECT_TRUE(is_protocol_line(QString::fromLatin1(line) + QStringLiteral(" x"))) << line;
    EXPECT_FALSE(is_protocol_line(QStringLiteral("U")));
}

TEST_F(multicast, joining_takes_the_master_role_and_leaving_gives_it_up) {
    // With no other users known the player becomes master and sends UU after JN, which makes two
    // datagrams.
    g_net_user_count = 0;
    join_network_game(mcast, QStringLiteral("231.31.31.31"), QStringLiteral("52122"), QStringLiteral("anna"));
    EXPECT_EQ(g_net_role, NET_MASTER);
    EXPECT_EQ(mcast.LocalPort, 52122);
    EXPECT_EQ(mcast.MulticastGroup, group);
    EXPECT_EQ(mcast.TimeToLive, 20);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(bus.sent().size(), 2u);
    EXPECT_EQ(bus.sent()[0].group, group);
    EXPECT_EQ(bus.sent()[0].port, 52122);
    leave_network_game(mcast, QStringLiteral("anna"));
    EXPECT_EQ(g_net_role, NET_NONE);
    EXPECT_EQ(g_net_user_count, 0);

    // Sets up a player who already has a role and knows of others. The last datagram sent is then
    // JN itself, so no UU followed it.
    g_net_role = NET_SLAVE;
    g_net_user_count = 2;
    join_network_game(mcast, QStringLiteral("231.31.31.31"), QStringLiteral("52122"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(g_net_role, NET_SLAVE) << "a role already held stays";
    EXPECT_EQ(bus.sent().back().data, QByteArray("JN J\xFCrgen;2.1.2")) << "Windows-1252 on the wire; no UU with others known";
}

TEST_F(multicast, a_group_address_or_port_that_is_not_valid_is_refused_with_a_message_and_nothing_opened) {
    struct row {
        const char* group;
        const char* port;
        const char* key;
    };
    const row rows[] = {
        {"10.0.0.1", "52122", "intro_jn_group"},       {"300.1.1.1", "52122", "intro_jn_group"},
        {"ff02::1", "52122", "intro_jn_group"},        {"", "52122", "intro_jn_group"},
        {"231.31.31", "52122", "intro_jn_group"},      {"231.31.31.31", "0", "intro_jn_port"},
        {"231.31.31.31", "65536", "intro_jn_port"},    {"231.31.31.31", "52122x", "intro_jn_port"},
        {"231.31.31.31", "", "intro_jn_port"},         {"231.31.31.31", "-5", "intro_jn_port"},
    };
    for (const row& r : rows) {
        const QString message = join_network_game(mcast, QString::fromLatin1(r.group), QString::fromLatin1(r.port),
                                                   QStringLiteral("anna"));
        const bool group_refused = QByteArray(r.key) == "intro_jn_group";
        // The message quotes the entry as the player typed it, so the expected text needs the
        // refused one of the two.
        const QString bad = QString::fromLatin1(group_refused ? r.group : r.port);
        EXPECT_EQ(message, get_text(QString::fromLatin1(r.key), bad)) << r.group << " " << r.port;
        EXPECT_FALSE(mcast.active());
        EXPECT_EQ(g_net_role, NET_NONE);
    }
    EXPECT_TRUE(bus.sent().empty());
    quint16 port = 0;
    EXPECT_TRUE(read_group_port(QStringLiteral("65535"), port));
    EXPECT_EQ(port, 65535);
    EXPECT_TRUE(read_group_port(QStringLiteral("1"), port));
    QHostAddress a;
    EXPECT_TRUE(read_group_address(QStringLiteral("239.255.255.255"), a));
    EXPECT_TRUE(read_group_address(QStringLiteral("224.0.0.0"), a));
    EXPECT_FALSE(read_group_address(QStringLiteral("240.0.0.1"), a));
}

TEST_F(multicast, a_group_that_cannot_be_opened_leaves_the_game_without_network) {
    // Replaces the maker set in SetUp with one whose transport fails to open and gives a reason.
    // That reason has to reach the player inside the message.
    set_multicast_transport_maker([] {
        struct refusing : multicast_transport {
            bool open(const QHostAddress&, quint16, int, QString& error) override {
                error = QStringLiteral("Address in use");
                return false;
            }
            void close() override {}
            bool is_open() const override { return false; }
            bool send(const QByteArray&) override { return false; }
            bool is_own_address(const QHostAddress&) const override { return false; }
        };
        return std::unique_ptr<multicast_transport>(std::make_unique<refusing>());
    });
    const QString message = join_network_game(mcast, QStringLiteral("231.31.31.31"), QStringLiteral("52122"), QStringLiteral("a"));
    EXPECT_EQ(message, get_text(QStringLiteral("intro_jn_open"), QStringLiteral("Address in use")));
    EXPECT_FALSE(mcast.active());
    // The master role is not taken when opening fails, so the game does not act as a network game
    // without a connection.
    EXPECT_EQ(g_net_role, NET_NONE);
}
