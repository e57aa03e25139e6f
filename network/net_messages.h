// The network group's messages: the day gate, sending to the group, the reports of companies, ships and market.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Operations

// At a day boundary in a group: sends TM with the day that is ending, lets the event loop store what has
// arrived, shows or hides Label_net; 1 = this computer waits, because the member with the earliest announced
// date is another computer and that date lies before this computer's.
int16_t net_day_gate();
// One datagram to the group when this computer is in one (g_net_role above NET_NONE); nothing otherwise.
// A failed send is ignored, as the group's messages are repeated daily.
void send_netmsg(QString& text);
// The same, only when g_net_role is NET_MASTER.
void send_netmsg_master(QString& text);
// The group's datagrams that wait to be read are dropped (mcast_control::DiscardPending).
void discard_waiting_lines();
// "SI 1;<type>;<count>" with the numbers trimmed: one ship type's market count after a purchase or a sale.
void send_market_value(int32_t ship_type, int32_t count);
// A ship type's market count, from another computer's SI line; a type outside the catalogue changes nothing.
void set_market_count(int32_t ship_type, int32_t count);
// Forgets every company and ship other computers reported (the group table's company slots, the remote ships).
void clear_remote_players();
// One UD line per local company (0..noplayers - 1) when in a group.
void send_player_summaries();
// One SH line per ship in service when in a group, one pass of the event loop after every ship slot.
void send_ship_positions();
// The SH line of one ship.
void send_ship_position(int32_t ship);
// One SI line with the market count of every ship type, in catalogue order.
void send_market_values();

// While one lives, the lines send_netmsg and send_netmsg_master would send are held back: a step that may yet
// be undone (a load that may be refused) tells the group nothing until it is sure. release() sends those held
// so far in their order; lines still held when it goes are dropped. One at a time.
class held_group_lines {
public:
    held_group_lines();
    ~held_group_lines();
    held_group_lines(const held_group_lines&) = delete;
    held_group_lines& operator=(const held_group_lines&) = delete;
    void release();
};

// This computer's game has sent its date since it joined the group from the wizard or the main screen: a game is
// on, and it says its date again while it stands (network/net_watch.h), a join again after standing still included.
extern bool g_net_date_sent;
// When this computer joined its group again after playing in it (net_clock_ms); 0 otherwise. Its table starts anew
// without the others' dates: its day gate holds until it learns them (must_wait).
extern int64_t g_net_joined_again_ms;

// Queries

// "TM  year; month; day" of the current game date.
QString day_gate_line();
// The member the day gate waits for: of those that announced a date, the smallest date, the earlier entry on equal
// dates (this computer's own among them); -1 when none did.
int32_t slowest_member();
// "SH " and the ship's position, heading, speed (0 in port), type, name and owner.
QString ship_position_line(int32_t ship);

// Tests: bodies of their own for these calls (unset: the calls above).
struct net_messages_test_bodies {
    std::function<int16_t()> net_day_gate;
    std::function<void(QString& text)> send_netmsg;
    std::function<void(QString& text)> send_netmsg_master;
    std::function<void()> discard_waiting_lines;
    std::function<void()> clear_remote_players;
    std::function<int64_t()> now_ms; // the steady clock of net_clock_ms (network/net_watch.h)
    std::function<int64_t()> silence_limit_ms; // net_silence_limit_ms of the computer in place; 0: the setting's
};
net_messages_test_bodies& net_messages_tests();
