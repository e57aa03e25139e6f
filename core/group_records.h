// Records of the stock exchange and of the network group: listed companies, holdings, computers, their companies and ships.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Days in a 365-day history ring; the arrays hold one slot more (index 365), which is never written.
constexpr int HISTORY_RING_DAYS = 365;
constexpr int HISTORY_SLOTS = HISTORY_RING_DAYS + 1;

// Stock exchange

// The turnover compounds on every moving day (a thousandfold a year); it stops here so that it stays a finite
// number that saves and quote lines can carry.
constexpr double SHARES_TURNOVER_LIMIT = 1e300;

// One listed company, an element of g_shares. The save game keeps every field under its own name.
struct ShareRecord {
    double shares_value = 0;        ///< current price of one share, USD; never below 1 after a day step
    double shares_lastvalue = 0;    ///< price before the latest own day step, add_stock or split, USD
    int32_t shares_noshares = 0;    ///< shares available to buy; never negative when stored
    double shares_turnover = 0;     ///< turnover figure; a whole number after each day step
    double shares_min1 = 0;         ///< lowest of the day's price and the 365 prices of the ring, USD
    double shares_max1 = 0;         ///< highest of the day's price and the 365 prices of the ring, USD
    double shares_trend1 = 0;       ///< days left in the current trend; a new one starts at 0 or less
    double shares_trend2 = 0;       ///< direction of the current trend: 1 up, 0 down
    double shares_trend3 = 0;       ///< the day's jump draw 1..7: 1 is +10 USD, 7 is -10 USD
    QString shares_aname;           ///< company name; the key between computers (exact, case-sensitive)
    QString shares_abranchname;     ///< sector text
    int32_t shares_abranchidx = 0;  ///< sector number 1..5
    std::array<double, HISTORY_SLOTS> shares_history{}; ///< ring of the last 365 prices; index 365 never written
    int32_t shares_histcnt = 0;     ///< next ring slot to write, 0..364; also the slot of the oldest price
    int32_t shares_valid = 0;       ///< 1 = record in use
    int32_t shares_konkurs = 0;     ///< 1 = company bankrupt (no trading), 0 = trading
};

// One holding of a player company, an entry of CompanyRecord::user_aktien.
struct PortfolioRecord {
    int32_t share_index = 0;   ///< listed company, index into g_shares (0..1000)
    int32_t shares_held = 0;   ///< shares of it the company owns
    double purchase_total = 0; ///< total paid for the shares held, USD; 0 when the holding reaches 0
    int32_t extra_value = 0;   ///< 0 when the entry is created; read by nothing, carried by the save game
};

// Network group

// Network roles of a computer (g_net_role, NetUserRecord::role).
constexpr int16_t NET_NONE = 0;   // not in a group; in the group table: the computer has left
constexpr int16_t NET_MASTER = 1;
constexpr int16_t NET_SLAVE = 2;

// One company of another computer, as its last UD line gave it.
struct RemoteCompanyRecord {
    int16_t in_use = 0;       ///< 1 slot holds a company, 0 free
    QString owner;            ///< owner (player) name; the key of the slot within its computer's entry
    QString company;          ///< company name; "-" when the company is bankrupt
    double cash = 0;          ///< cash, USD
    int32_t status = 0;       ///< status points
    int32_t home_harbour = 0; ///< home harbour, index into g_harbours
    double net_worth = 0;     ///< net worth, USD
    int32_t ships = 0;        ///< its ships in service
};

// Company slots of a computer; only slots 0..7 are used, so at most eight companies per computer.
constexpr int REMOTE_COMPANY_SLOTS = 9;
constexpr int REMOTE_COMPANIES_USED = 8;

// One computer of the group, an element of g_net_users; entries are never removed.
struct NetUserRecord {
    int16_t role = NET_NONE; ///< NET_NONE gone, NET_MASTER, NET_SLAVE; present when 1 or 2
    QString net_address;     ///< source address of its datagrams (dotted IPv4); the key of the entry
    int16_t port = 0;        ///< source port of its JN datagram, or the port of a JU line (its 16 bits: 52122 is
                             ///< stored as -13414 and written as 52122); only passed on
    QString net_name;        ///< its network name
    int32_t tm_year = 0;     ///< date of its last TM line (its own looped-back one included); 0 until then
    int32_t tm_month = 0;    ///< as tm_year
    int32_t tm_day = 0;      ///< as tm_year
    std::array<RemoteCompanyRecord, REMOTE_COMPANY_SLOTS> companies{}; ///< the companies it reports
    // Kept by this computer alone, never sent:
    int64_t heard_at = 0;                 ///< wall-clock milliseconds (net_clock_ms) of its last datagram
    std::array<int64_t, 3> answered_at{}; ///< when its last JN, UU and US were answered, net_clock_ms; 0 never
};

// One ship of another computer, as its last SH line gave it, an element of g_remote_ships.
struct RemoteShipRecord {
    int16_t in_use = 0;    ///< 1 when the entry holds a ship (set last, after all other fields)
    QString ship_name;     ///< the ship's name
    double longitude = 0;  ///< position, degrees
    double latitude = 0;   ///< position, degrees
    double heading = 0;    ///< heading, degrees
    double speed = 0;      ///< speed, kn; 0 when not at sea
    int16_t ship_type = 0; ///< index into g_shiptypes
    QString sender;        ///< address the line came from
    QString owner;         ///< owner (player) name of its company
};
