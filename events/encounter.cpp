// The encounter check.
#include "events/encounter.h"

#include "core/hooks.h"
#include "core/random.h"
#include "events/sea_events.h"
#include "platform/event_loop.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <algorithm>

namespace {

constexpr double INCIDENT_COST = 10000;
constexpr double OIL_SPILL_COST = 10000000;
constexpr int32_t INCIDENT_LAY_UP_DAYS = 5;
// With dice instead of the radar trainer, this share of the encounters ends without damage.
constexpr double DICE_NO_DAMAGE = 0.7;
// Radar damage from this value on is a collision rather than a touch.
constexpr double LARGE_RADAR_DAMAGE = 0.06;

double r() { return double(rnd()); }

bool is_submarine(const ShipTypeRecord& t) { return t.flags.contains(QStringLiteral("submarine")); }
bool is_tanker(const ShipTypeRecord& t) { return t.sub_typ == QStringLiteral("TANKER"); }

void lower_condition(int32_t ship, double by) {
    ShipRecord& s = ship_at(ship);
    s.schiffszustand = std::max(s.schiffszustand - by, 0.0);
}

// Money of an incident, taken straight from the cash (it may become negative), not from the ship's totals.
void charge(int32_t company, double amount) {
    CompanyRecord& c = company_at(company);
    c.barvermoegen -= amount;
    c.ausgaben += amount;
}

QString radar_text(int32_t ship, const QString& closing) {
    const ShipRecord& s = ship_at(ship);
    return join_lines(QStringList{text_of("main_radar6a")} << company_and_cash(company_at(s.ownerindex))
                                                             << text_line("ship1", s.name1) << QString() << closing);
}

QString protection_text(int32_t ship, const QString& closing) {
    const ShipRecord& s = ship_at(ship);
    return join_lines({text_line("company", company_at(s.ownerindex).companyname), text_line("ship1", s.name1), QString(),
                       owner_line(s.ownerindex), closing});
}

// The damage of the encounter: dice when the manoeuvre simulators are off, else the radar trainer's run.
double radar_damage() {
    if (useshipsim <= 0) {
        g_radar_damage = r() < DICE_NO_DAMAGE ? 0 : r();
    } else {
        wait_for_screen(g_hooks.radar.show_twkradar, g_radar_busy, 1, true);
        do_events();
    }
    return g_radar_damage;
}

// Another ship comes close in the roads. True when the check ends here (no damage).
bool radar_encounter(int32_t ship, int32_t owner) {
    blink_ship(ship);
    log_message_popup(radar_text(ship, text_of("main_radar6b")), owner);
    g_cur_ship = ship;
    const double d0 = radar_damage();
    // The cause, should the ship be lost later this day.
    if (g_loss_text.isEmpty())
        g_loss_text = radar_text(ship, text_of("main_radar5"));
    const double d = d0 != 0 ? d0 * 0.5 * r() + d0 / 10 : 0;
    if (d == 0) {
        log_message(radar_text(ship, text_of("main_radar4")), owner);
        g_loss_text.clear();
        ship_at(ship).eventmerker = EVENT_RADAR_NO_DAMAGE;
        return true;
    }
    QString closing;
    if (d0 < LARGE_RADAR_DAMAGE)
        closing = text_of("main_radar3");
    else if (r() < 0.2)
        closing = text_of("main_radar2");
    else
        closing = text_of("main_radar1");
    log_message(radar_text(ship, closing), owner);
    lower_condition(ship, d); // a damaged ship may still meet an incident, so no mark
    return false;
}

// Pirates; true when they struck.
bool pirates(int32_t ship, int32_t owner, double risk) {
    double base = 2.1;
    if (playlevel == 0)
        base = 7.0;
    else if (playlevel == 1)
        base = 5.1;
    else if (playlevel == 2)
        base = 3.5;
    const double r0 = r();
    const ShipRecord& s = ship_at(ship);
    double guard = base;
    if (s.antipirateshield == 1)
        guard = base * 4.5;
    else if (s.antipirateshield >= 2)
        guard = base * 10;
    if (s.escorteship > 0)
        guard = 100;
    const int32_t n = cargo_count(s);
    const int32_t shield = s.antipirateshield;
    const bool escorted = s.escorteship > 0;
    if (n > 1) {
        const bool would_strike = base * r0 < risk;
        const bool held_off = guard * r0 >= risk && would_strike;
        QString closing;
        if (would_strike && escorted)
            closing = text_of("equip_event1");
        else if (shield == 1 && held_off)
            closing = text_of("equip_event2");
        else if (shield == 2 && held_off)
            closing = text_of("equip_event3");
        if (!closing.isEmpty()) {
            log_message(protection_text(ship, closing), owner);
            blink_ship(ship);
        }
    }
    // A ship with an escort, or with one freight or none, is never robbed.
    if (!(guard * r0 < risk && guard != 100 && n > 1))
        return false;
    do_seaevent(ship, EVENT_PIRATES);
    ShipRecord& robbed = ship_at(ship);
    clear_cargo(robbed);
    robbed.antipirateshield = 0; // the equipment is lost
    robbed.eventmerker = EVENT_PIRATES;
    return true;
}

bool war(int32_t ship, double risk) {
    const double s = is_submarine(ship_type_at(ship_at(ship).s_info_idx)) ? r() * 25 : r() * 6;
    if (!(risk > s))
        return false;
    lower_condition(ship, r() * 0.2 + 0.05);
    do_seaevent(ship, EVENT_WAR);
    ship_at(ship).eventmerker = EVENT_WAR;
    return true;
}

// Rats and epidemics hold the ship five more days and cost the company.
void hold_ship(int32_t ship, int32_t owner, int32_t kind) {
    do_seaevent(ship, kind);
    charge(owner, INCIDENT_COST);
    ShipRecord& s = ship_at(ship);
    s.aufliegezeit += INCIDENT_LAY_UP_DAYS;
    s.eventmerker = kind;
}

// A fire or oil spill: the incident, the cargo damaged, the condition a little lower.
void cargo_incident(int32_t ship, int32_t owner, int32_t kind) {
    do_seaevent(ship, kind);
    if (kind == EVENT_OIL_SPILL)
        charge(owner, OIL_SPILL_COST);
    do_cargodamage(owner, ship);
    lower_condition(ship, r() * 0.03);
    ship_at(ship).eventmerker = kind;
}

} // namespace

void do_encounters(int32_t ship, int32_t mode) {
    const int32_t owner = ship_at(ship).ownerindex;
    if (company_at(owner).aiplayer == 1 || ship_at(ship).eventmerker != EVENT_NONE)
        return;
    const int32_t h = ship_at(ship).ausgangsortidx;

    const double collision = harbour_at(h).kollisionsrisiko;
    if (mode == ENCOUNTER_IN_THE_ROADS && collision > 0 && r() * 2.5 < collision && radar_encounter(ship, owner))
        return;

    const double pirate_risk = harbour_at(h).piratenrisiko;
    if (!is_submarine(ship_type_at(ship_at(ship).s_info_idx)) && pirate_risk > 0 && pirates(ship, owner, pirate_risk))
        return;

    const double war_risk = harbour_at(h).kriegsrisiko;
    if (war_risk > 0 && war(ship, war_risk))
        return;

    const bool tanker = is_tanker(ship_type_at(ship_at(ship).s_info_idx));
    if (r() * 1.2 < 0.1 && ship_at(ship).schiffszustand < 0.65 && !tanker) {
        hold_ship(ship, owner, EVENT_RATS);
        return;
    }

    if (r() * 1.2 < 0.1 && ship_at(ship).schiffszustand < 0.6 && tanker) {
        if (r() * 10 < 5) {
            cargo_incident(ship, owner, EVENT_OIL_SPILL); // a cargo fire or an epidemic may still follow
        } else {
            cargo_incident(ship, owner, EVENT_FIRE);
            return;
        }
    }

    if (r() * 1.2 < 0.1 && ship_at(ship).schiffszustand < 0.46) {
        const double risk = cargo_fire_risk(ship_at(ship));
        const double spark = 2 * r(); // drawn whether or not the cargo can burn
        if (risk > 0 && risk > spark) {
            cargo_incident(ship, owner, EVENT_FIRE);
            return;
        }
    }

    const double epidemic = harbour_at(h).seuchenrisiko;
    if (r() * 1.2 < 0.23 && ship_at(ship).schiffszustand < 0.6 && epidemic > 0 && r() * 1.2 < epidemic)
        hold_ship(ship, owner, EVENT_EPIDEMIC);
}
