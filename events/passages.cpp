// Canal and strait passages: the Panama and Suez tolls, the barrier reef pilotage and the Cape Horn point.
#include "events/sea_events.h"

#include "core/numbers.h"
#include "events/event_support.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

namespace {

struct area {
    double x1, y1, x2, y2;
    bool holds(const ShipRecord& s) const { return point_in_box(s.posx, s.posy, x1, y1, x2, y2); }
};
// Stored degrees: longitude east positive, latitude south positive.
constexpr area CARIBBEAN_FIRST{-81, -10.5, -78, -9};
constexpr area CARIBBEAN_SECOND{-83, -11.75, -76, -10.5};
constexpr area PACIFIC{-80.2, -8.9, -78.25, -7.5};
constexpr area GULF_OF_SUEZ{31.5, -29.75, 34.25, -28.25};
constexpr area BARRIER_REEF{145.6, 16.7, 150.1, 20.7};
constexpr area CAPE_HORN{-71.25, 54.75, -61.5, 68.25};

// eventpanama: the side of the isthmus last seen on this voyage, or passed.
[[maybe_unused]] constexpr int32_t PANAMA_NONE = 0;
constexpr int32_t PANAMA_CARIBBEAN = 1;
constexpr int32_t PANAMA_PACIFIC = 2;
constexpr int32_t PANAMA_PASSED = 3;

// Which passages a ship pays, by the limits by which the route search chooses its sea mask.
struct passage_size {
    bool panama = false;
    bool suez = false;
    bool reef = false;
};
passage_size size_of(const ShipTypeRecord& type) {
    if (type.tiefgang > 18.9 || type.breite > 50)
        return {};
    if (type.breite > 32.6)
        return {false, true, false};
    return {true, true, true};
}

// The three figures of a fee: a per ship size, b per passage, c per cargo on board.
struct fee_rate {
    double a, b, c;
};
constexpr fee_rate CANAL_TOLL{30000, 53000, 50000};
constexpr fee_rate REEF_PILOTAGE{4500, 5000, 1500};
// Container ships pay by slots and boxes on board, all others by deadweight and tonnes on board.
constexpr double TEU_UNIT = 6000;
constexpr double DWT_UNIT = 120000;

double passage_fee(const ShipRecord& s, const ShipTypeRecord& type, const fee_rate& rate) {
    double amounts = 0, weights = 0;
    for (int32_t i = 1; i <= cargo_count(s); ++i) {
        amounts += s.c_frachtteu.item(i);
        weights += s.c_frachtweight.item(i);
    }
    if (type.TEU != 0)
        return round_half_even(type.TEU / TEU_UNIT * rate.a + rate.b + amounts / TEU_UNIT * rate.c);
    return round_half_even(type.dwt / DWT_UNIT * rate.a + rate.b + weights / DWT_UNIT * rate.c);
}

// The head of the passage texts: company, cash before the charge, ship, and the owner addressed.
QString passage_head(int32_t owner, const ShipRecord& s) {
    const CompanyRecord& c = company_at(owner);
    return join_lines(company_cash_lines(owner, c.barvermoegen)
                      << text_line("ship1", s.name1) << QString()
                      << text_line("main_event4a", c.namereeder + QLatin1Char(',')));
}

// Logs the charge and takes it from the company and the ship, whatever the cash.
void charge_fee(int32_t ship, const char* key, double fee) {
    const int32_t owner = ship_at(ship).ownerindex;
    const QString text = passage_head(owner, ship_at(ship)) + CRLF + CRLF + text_line(key, usd(fee)) + CRLF;
    blink_ship(ship);
    log_message(text, owner);
    CompanyRecord& c = company_at(owner);
    c.barvermoegen -= fee;
    c.ausgaben += fee;
    ShipRecord& s = ship_at(ship);
    s.ausshiptotal += fee;
    s.ausshipkanal += fee;
}

void check_panama(int32_t ship, const ShipTypeRecord& type) {
    ShipRecord& s = ship_at(ship);
    int32_t& side = s.eventpanama;
    if (CARIBBEAN_FIRST.holds(s) || CARIBBEAN_SECOND.holds(s))
        side = side == PANAMA_PACIFIC ? PANAMA_PASSED : PANAMA_CARIBBEAN;
    else if (PACIFIC.holds(s))
        side = side == PANAMA_CARIBBEAN ? PANAMA_PASSED : PANAMA_PACIFIC;
    if (side == PANAMA_PASSED)
        charge_fee(ship, "main_event5a", passage_fee(s, type, CANAL_TOLL));
}

void round_cape_horn(int32_t ship) {
    const int32_t owner = ship_at(ship).ownerindex;
    const QString text = passage_head(owner, ship_at(ship)) + CRLF + text_of("main_event4b");
    blink_ship(ship);
    log_message(text, owner);
    CompanyRecord& c = company_at(owner);
    c.statusreeder += 1;
    c.kaphorner = 1;
}

} // namespace

void check_canalpassage(int32_t& ship) {
    const ShipRecord& s = ship_at(ship);
    const int32_t owner = s.ownerindex;
    // The type is read only in an area that charges, where its size decides.
    const bool near_panama = CARIBBEAN_FIRST.holds(s) || CARIBBEAN_SECOND.holds(s) || PACIFIC.holds(s);
    const bool charging_area = near_panama || GULF_OF_SUEZ.holds(s) || BARRIER_REEF.holds(s);
    const ShipTypeRecord type = charging_area ? ship_type_at(s.s_info_idx) : ShipTypeRecord{};
    const passage_size size = size_of(type);
    const bool canal_checked = s.currentroutenpos < s.routenlenall * 0.995;

    if (near_panama && size.panama && canal_checked && s.eventpanama != PANAMA_PASSED)
        check_panama(ship, type);
    if (size.suez && canal_checked && ship_at(ship).eventsuez == 0 && GULF_OF_SUEZ.holds(ship_at(ship))) {
        charge_fee(ship, "main_event5a", passage_fee(ship_at(ship), type, CANAL_TOLL));
        ship_at(ship).eventsuez = 1;
    }
    if (size.reef && ship_at(ship).eventbarrier == 0 && BARRIER_REEF.holds(ship_at(ship))) {
        charge_fee(ship, "main_event5gba", passage_fee(ship_at(ship), type, REEF_PILOTAGE));
        ship_at(ship).eventbarrier = 1;
    }
    if (company_at(owner).kaphorner == 0 && ship_at(ship).eventmerker == EVENT_NONE && CAPE_HORN.holds(ship_at(ship)))
        round_cape_horn(ship);
}
