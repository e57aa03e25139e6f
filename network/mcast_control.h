// The multicast control MCast1 of the network game, joining and leaving the group, and this computer's name.
#pragma once

#include "platform/multicast.h"

#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The game's multicast control: its properties, a text sent as one Windows-1252 datagram, datagrams in as
// text. The group is open only between set_active(true) and set_active(false): before that nothing arrives.
// A datagram longer than MCAST_MAX_DATAGRAM_BYTES, or one that is not a line of the game's protocol, is
// dropped before DataIn.
class mcast_control {
public:
    mcast_control();
    ~mcast_control();

    quint16 LocalPort = 0;
    QHostAddress MulticastGroup;
    int TimeToLive = 1;

    // Opens (or, with false, closes) the group; false and the reason when it cannot be opened.
    bool set_active(bool on, QString& error);
    bool active() const;
    // Sends the text at once when the group is open; errors are ignored.
    void DataToSend(const QString& text);
    // One datagram of the group, decoded.
    std::function<void(const QString& text)> DataIn;

private:
    std::unique_ptr<multicast_transport> transport_;
};

// The game's one multicast control, made on first use and kept for the whole run: the engine owns the group,
// the wizard's network button only joins and leaves it.
mcast_control& MCast1();

constexpr int MCAST_TIME_TO_LIVE = 20;
const QString NETWORK_VERSION = QStringLiteral("2.1.2");
// The longest datagram taken: the longest line of the game (the master's "SI" of every ship type) is a few
// thousand characters; anyone on the network may send 64 KB ones.
constexpr qsizetype MCAST_MAX_DATAGRAM_BYTES = 8192;
// Lines the wizard's protocol list keeps, the newest; older ones go.
constexpr int MCAST_PROTOCOL_LIST_LINES = 200;

// Queries

// True when the line begins with one of the game's network commands (JN, UU, CH, JU, TM, UD, NW, US, SI, RN,
// ST, CM, CN, SH, AS, KS, LV); the receivers look at these two letters only.
bool is_protocol_line(const QString& text);

// The group address of txtGroup: an IPv4 multicast address (224.0.0.0 to 239.255.255.255); false otherwise.
bool read_group_address(const QString& text, QHostAddress& group);
// The port of Text_port: a whole number 1..65535 and nothing else; false otherwise.
bool read_group_port(const QString& text, quint16& port);

// Operations

// Joins the network game: opens the group with time-to-live 20, takes the master role when the computer
// had none and announces `name` ("JN name;2.1.2", then "UU " while no other computer is known). A group
// address or port that is not valid, or a group that cannot be opened, leaves everything as it was; the
// text for the player is returned then (empty on success).
QString join_network_game(mcast_control& mcast, const QString& group_text, const QString& port_text,
                          const QString& name);
// Leaves it: "LV name", the group closed, no role and no other computers.
void leave_network_game(mcast_control& mcast, const QString& name);

// This computer's name as the system reports it, at most 15 characters; empty when it cannot be read.
QString get_computer_name();
