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
    // Drops the datagrams that wait to be read (multicast_transport::discard_pending).
    void DiscardPending();
    // True when the address (dotted IPv4) is one this computer sends the group's datagrams from.
    bool is_own_address(const QString& address) const;
    // One datagram of the group, decoded, with the sender's address (dotted IPv4) and port.
    std::function<void(const QString& text, const QString& source_address, int16_t source_port)> DataIn;

private:
    std::unique_ptr<multicast_transport> transport_;
};

// The game's one multicast control, made on first use and kept for the whole run: the engine owns the group,
// the wizard's network button only joins and leaves it. Its datagrams go to the dispatcher MCast1_DataIn.
mcast_control& MCast1();

constexpr int MCAST_TIME_TO_LIVE = 20;
// The setting that holds the time-to-live of the group's datagrams (MCAST_TIME_TO_LIVE unless set; 1..255).
const QString MCAST_TTL_KEY = QStringLiteral("Network TTL");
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

// A whole-number setting of the network game; `fallback` when it is missing, unreadable or not low..high.
int network_setting(const QString& key, int fallback, int low, int high);
// The time-to-live of the setting MCAST_TTL_KEY; MCAST_TIME_TO_LIVE when it is missing or not 1..255.
int mcast_time_to_live();

// Joins the network game: opens the group with the time-to-live setting, starts the group's watch (heartbeat,
// silent members), takes the master role when the computer had none, forgets its own address until its JN
// comes back and announces `name` ("JN name;2.1.2", then, after one pass of the event loop, "UU " while no
// other computer is known). A group address or port that is not valid, or a group that cannot be opened, leaves
// everything as it was; the text for the player is returned then (empty on success).
QString join_network_game(mcast_control& mcast, const QString& group_text, const QString& port_text,
                          const QString& name);
// Leaves it: "LV name", the group closed, the watch stopped, no role and no other computers, Label_net hidden;
// works while a day gate waits.
void leave_network_game(mcast_control& mcast, const QString& name);

// This computer's name as the system reports it, at most 15 characters; empty when it cannot be read.
QString get_computer_name();
