// What happens to ships at sea: the daily hazard roll, canal and strait passages, sea incidents, cargo damage.
#pragma once

#include <cstdint>

// Kinds of incident, kept in a ship's eventmerker for the rest of its voyage and passed to do_seaevent.
constexpr int32_t EVENT_NONE = 0;
constexpr int32_t EVENT_RADAR_NO_DAMAGE = 1; // a close encounter in the roads that ended well
constexpr int32_t EVENT_PIRATES = 2;
constexpr int32_t EVENT_WAR = 3;
constexpr int32_t EVENT_RATS = 4;
constexpr int32_t EVENT_EPIDEMIC = 5;
constexpr int32_t EVENT_ICE = 6;
constexpr int32_t EVENT_REEF = 7;
constexpr int32_t EVENT_SHOAL = 8;
constexpr int32_t EVENT_RESCUE = 9;
constexpr int32_t EVENT_BERMUDA = 10;
constexpr int32_t EVENT_OIL_SPILL = 11;
constexpr int32_t EVENT_FIRE = 12;        // raised in the roads
constexpr int32_t EVENT_FIRE_AT_SEA = 13; // raised by the hazard roll

// The loss text of a ship lost in the Bermuda area: no sinking screen follows.
inline constexpr const char* LOSS_BERMUDA = "bermuda";

// Storm flags of a ship's ergmerker, added together; all cleared when the weather at the ship is 4 or less.
constexpr int32_t STORM_MET = 1;           // a storm was met and the ship has not left bad weather
constexpr int32_t STORM_STRUCK_TWICE = 2;  // the storm struck a second time
constexpr int32_t STORM_PASSED_BADLY = 4;  // passed through and came out below condition 0.65

struct ShipRecord;

// Queries

// The largest fire risk plus the largest explosion risk of the goods on board, passengers included.
double cargo_fire_risk(const ShipRecord& ship);
// Whether (x, y) lies in the box of the corners (x1, y1) and (x2, y2), given in either order, edges included.
bool point_in_box(double x, double y, double x1, double y1, double x2, double y2);

// Steps the hour step and the day step call

// After the hour's move: the Panama and Suez tolls and the barrier reef pilotage, each once a voyage, and a
// company's first rounding of Cape Horn. An error (an owner outside the companies) ends the check and is
// raised to the hour step.
void check_canalpassage(int32_t& ship);
// Once a day for a ship sailing and not held: foundering when overloaded, ice, storms, rescue, reef, shoal,
// the Bermuda area and fire, in that order. A lost ship is left with condition 0 and its cause in
// g_loss_text for the day step; the roll never removes a ship. An error ends the roll, keeping what it did.
void do_seahazards(int32_t ship);
// Reports incident `kind` (2..13) of the ship: the blink, the text in the event popup for a person or in the
// log for a computer company, the rats, and for ice, reef, shoal and rescue the manoeuvre or the delay. Other
// kinds only blink and clear the event texts. Waits for the popup and the simulator.
void do_seaevent(int32_t ship, int32_t kind);
// Spoils part of the freight on board (passengers spared) and lowers the company's reputation by one point.
void do_cargodamage(int32_t company, int32_t ship);
