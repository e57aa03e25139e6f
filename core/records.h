// The records a game creates: companies and ships, with the freights on board and the route points of a ship.
#pragma once

#include "core/game_list.h"
#include "core/group_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Field names are the save game's keys: never rename them. Money in USD, positions in degrees (latitude
// positive toward the south), distances in nautical miles, speeds in knots, fuel in tonnes, counters in
// game days unless a note says otherwise.

constexpr int32_t NO_HARBOUR = -1;
constexpr int32_t NO_BERTH = -1;

// One company (player), an element of g_companies.
struct CompanyRecord {
    QString namereeder;         ///< owner's (player's) name
    QString companyname;        ///< company name
    int32_t hometown = 0;       ///< home harbour, index into g_harbours
    int32_t statusreeder = 0;   ///< status points; a ship type needs at least its statusreq
    int32_t kaphorner = 0;      ///< 1 once a ship of the company has rounded Cape Horn (one status point, once)
    int32_t signed_ = 0;        ///< saved as "signed"; 1 after the reset; no rule reads it
    double barvermoegen = 0;    ///< cash
    double einrede = 0;         ///< freight income accumulator
    double einverk = 0;         ///< other income accumulator (ship and share sales)
    double ausgaben = 0;        ///< expense accumulator
    double ausgzins = 0;        ///< interest paid accumulator
    double bankkredit = 0;      ///< bank loan
    double zinsschuld = 0;      ///< interest rate of the bank loan per loan period (fraction)
    int32_t buerozeit = 0;      ///< days since the office screen was last opened (robbery rule)
    int32_t zeitkredit = 0;     ///< days counted in the current loan period
    int32_t zeitperkredit = 0;  ///< loan period, days
    int32_t verlaufptr = 0;     ///< newest entry of both histories, 0..364
    std::array<double, HISTORY_SLOTS> verlauf_networth{}; ///< net worth per day, ring 0..364 (saved with verlauf_cash as "verlauf")
    std::array<double, HISTORY_SLOTS> verlauf_cash{};     ///< cash per day, same ring and index
    int32_t tage = 0;           ///< days in business
    int32_t marketing = 0;      ///< campaign chosen: 0 none, 1 or 2
    int32_t lastmarketing = 0;  ///< campaign of the previous day
    double popularity = 0;      ///< popularity, never below 0
    int32_t mperiod = 0;        ///< days until the campaign is paid again (30 after a payment)
    int32_t maintainance = 0;   ///< maintenance level given to newly bought ships
    int32_t pleite = 0;         ///< 1 bankrupt, else 0
    int32_t anzahlaktien = 0;   ///< entries of user_aktien in use
    std::vector<PortfolioRecord> user_aktien; ///< share holdings, entries 0..anzahlaktien - 1
    int32_t aiplayer = 0;       ///< 1 computer player, 0 human
};

// Slot states of a ship (ShipRecord::valid); only ships in service take part in the game.
constexpr int32_t SHIP_IN_SERVICE = 1;
constexpr int32_t SHIP_REMOVED = 0; // sold, or its company went bankrupt
constexpr int32_t SHIP_LOST = -1;

// One freight on board: item k of a ship's eight cargo lists.
struct CargoRecord {
    int16_t c_frachtcodes = 0;   ///< goods kind, index into g_goods
    int16_t c_frachtdest = 0;    ///< destination harbour, index into g_harbours
    double c_frachtergtrag = 0;  ///< revenue paid on delivery
    int32_t c_frachtteu = 0;     ///< amount: containers (TEU) or units
    double c_frachtweight = 0;   ///< weight, t; the ship's sum is held against the type's dwt
    int32_t c_frachtlimit = 0;   ///< days left: > 0 running, 0 no deadline, -1 on the day it ran out, then lower
    double c_frachtpen = 0;      ///< penalty per overdue day; 0 without deadline
    int16_t c_frachtreserve = 0; ///< reservation mark of the offer the freight came from

    bool operator==(const CargoRecord&) const = default;
};

// One route point: item k of a ship's three route lists (degrees, distance as a Double), or entry k of the
// global route buffer (route-grid units, distance in whole miles).
struct RoutePointRecord {
    double c_routenposx = 0; ///< ship: longitude -180..180; buffer: (longitude + 180) x 2
    double c_routenposy = 0; ///< ship: latitude, positive south; buffer: (latitude + 90) x 2, row 0 north
    double c_routenposl = 0; ///< distance from the start of the route to this point

    bool operator==(const RoutePointRecord&) const = default;
};

// One ship of any company, an element of g_ships; its index is valid for the whole game.
struct ShipRecord {
    int32_t valid = SHIP_REMOVED;  ///< SHIP_IN_SERVICE, SHIP_REMOVED or SHIP_LOST
    int32_t s_info_idx = 0;        ///< ship type, index into g_shiptypes (saved with s_absindex, s_absname)
    QString name1;                 ///< ship name
    int32_t ownerindex = 0;        ///< owning company, index into g_companies
    double posx = 0;               ///< longitude
    double posy = 0;               ///< latitude, positive toward the south
    double phiship = 0;            ///< heading, degrees
    double schiffszustand = 0;     ///< condition 0..1, 1 as new
    double hypowert = 0;           ///< outstanding mortgage
    double hypozinsatz = 0;        ///< mortgage interest rate per period (0.02 when set up)
    int32_t zeithypo = 0;          ///< days counted in the current mortgage period
    int32_t zeitperhypo = 0;       ///< mortgage period, days (90 when set up)

    // The freights on board: item k of every list belongs to freight k (see add_cargo, remove_cargo).
    game_list<int16_t> c_frachtcodes;
    game_list<int16_t> c_frachtdest;
    game_list<double> c_frachtergtrag;
    game_list<int32_t> c_frachtteu;
    game_list<double> c_frachtweight;
    game_list<int32_t> c_frachtlimit;
    game_list<double> c_frachtpen;
    game_list<int16_t> c_frachtreserve;

    int32_t fahrzeit = 0;          ///< voyage-time counter; saved, read by no rule
    double bunker = 0;             ///< fuel on board, t
    double currentroutenpos = 0;   ///< distance sailed along the current route
    double routenlenall = 0;       ///< length of the current route

    // The current route, one item per point, in degrees (see copy_route_buffer).
    game_list<double> c_routenposx;
    game_list<double> c_routenposy;
    game_list<double> c_routenposl;

    int32_t auf_see = 0;           ///< 1 from the voyage set-up until the arrival, 0 in port
    int32_t ausgangsortidx = 0;    ///< harbour the ship lies in, or the last one at sea; index into g_harbours
    int32_t zielortidx = 0;        ///< destination harbour, index into g_harbours
    int32_t quellortidx = 0;       ///< harbour the current voyage started from, index into g_harbours
    int32_t aufliegezeit = 0;      ///< lay-up days
    int32_t wartezeit = 0;         ///< days of waiting before the harbour entry
    int32_t seezeit = 0;           ///< days lying still at sea after an incident
    int32_t werftzeit = 0;         ///< shipyard days
    int32_t loeschzeit = 0;        ///< unloading days
    int32_t ladezeit = 0;          ///< loading days
    int32_t neukauft = 0;          ///< 1 from purchase until the first port stay: no running cost, wear, maintenance
    double fahrtschub = 0;         ///< chosen speed
    double verbrauchtreibstoff = 0; ///< fuel use per day at that speed, t
    double betriebskosten = 0;     ///< daily running cost
    int32_t ergmerker = 0;         ///< hazard warnings given on this voyage, bit set of 1, 2, 4
    double schmuggelwert = 0;      ///< value of smuggled goods on board
    int32_t schmuggelziel = 0;     ///< harbour the smuggled goods are bound for, index into g_harbours; -1 none
    int32_t schmuggelart = 0;      ///< kind of smuggled goods, 0 none
    double kaufpreis = 0;          ///< price paid for the ship
    int32_t eventpanama = 0;       ///< 1 once the Panama passage was charged on this voyage
    int32_t eventbarrier = 0;      ///< 1 once the Great Barrier Reef passage was charged on this voyage
    int32_t eventsuez = 0;         ///< 1 once the Suez passage was charged on this voyage
    int32_t eventmerker = 0;       ///< kind of the sea incident met on this voyage, 0 none (at most one)
    int32_t eventschiffbr = 0;     ///< 1 once the shipwreck event was met on this voyage
    int32_t liegeplatz = NO_BERTH; ///< anchorage slot in berth_table of liegehafen; NO_BERTH none
    int32_t liegehafen = NO_HARBOUR; ///< harbour whose berth_table holds the ship, index into g_harbours; NO_HARBOUR none
    int32_t maintlevel = 0;        ///< maintenance level 0..3
    double maintcost = 0;          ///< daily maintenance cost
    int32_t escorteship = 0;       ///< 1 when an escort is booked for this voyage
    int32_t antipirateshield = 0;  ///< equipment package: 0 none, 1 or 2
    double einshiptotal = 0;       ///< income earned by this ship
    double ausshiptotal = 0;       ///< all expenses of this ship
    double ausshiprep = 0;         ///< of which repairs
    double ausshipmaint = 0;       ///< of which maintenance
    double ausshipstra = 0;        ///< of which fines and penalties
    double ausshipfuel = 0;        ///< of which fuel
    double ausshiplauf = 0;        ///< of which running costs
    double ausshiphypo = 0;        ///< of which mortgage interest
    double ausshipkanal = 0;       ///< of which canal tolls
    double ausshipschlepper = 0;   ///< of which tugs
    double ausshipsonst = 0;       ///< of which other costs
};

// Queries

// Freights on board; the eight lists always hold this many items.
int32_t cargo_count(const ShipRecord& ship);
// Freight k (1-based) gathered from the eight lists.
CargoRecord cargo_at(const ShipRecord& ship, int32_t k);
// Points of the ship's current route.
int32_t route_count(const ShipRecord& ship);
RoutePointRecord route_point_at(const ShipRecord& ship, int32_t k);

// Operations

// Adds one item to each cargo list.
void add_cargo(ShipRecord& ship, const CargoRecord& cargo);
// Replaces freight k in place in each list.
void set_cargo(ShipRecord& ship, int32_t k, const CargoRecord& cargo);
// Removes item k from each cargo list; a position outside 1..count raises a subscript error and changes nothing.
void remove_cargo(ShipRecord& ship, int32_t k);
// Empties the group the way the game does: as many first-item removals as the first list holds.
void clear_cargo(ShipRecord& ship);

void add_route_point(ShipRecord& ship, const RoutePointRecord& point);
void clear_route(ShipRecord& ship);
// A point of the global route buffer in degrees: longitude x / 2 - 180 brought into -180..180,
// latitude y / 2 - 90, the distance as a Double.
RoutePointRecord route_point_from_grid(double x, double y, int32_t dist);
// Empties the ship's route lists and fills them from the global route buffer, converted to degrees.
void copy_route_buffer(ShipRecord& ship);

// The per-ship income and expense totals back to 0 (purchase, reset, the performance screen's clear button).
void clear_ship_totals(ShipRecord& ship);
// The reset values of a company for a new game; draws one random number (buerozeit = r x 20, rounded).
// Names, cash, loan period, cash history, days in business, maintenance and the holdings stay.
void reset_company(CompanyRecord& company);
