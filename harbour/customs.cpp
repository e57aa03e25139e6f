// Customs at a harbour visit: zoll_check with its inspection, second hearing and release fee.
#include "harbour/harbour_logic.h"

#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

namespace {

constexpr double CUSTOMS_FINE = 200000;
constexpr double RELEASE_FEE = 100000;
constexpr int16_t YES = 1;
constexpr int16_t OFFER_HIGH = 1;  // "5,000,000 USD" at an inspection, 100,000 at a second hearing
constexpr int16_t OFFER_MIDDLE = 2; // "1,500,000 USD", 50,000 at a second hearing: taken half of the time
constexpr double INSPECTION_OFFERS[] = {0, 5000000, 1500000};
constexpr double HEARING_OFFERS[] = {0, 100000, 50000};

// A sum paid by the company of the visit and booked as a fine of the ship; the cash may go below 0.
void pay_customs(int16_t company, int16_t ship, double amount) {
    CompanyRecord& c = company_at(company);
    c.barvermoegen -= amount;
    c.ausgaben += amount;
    ShipRecord& s = ship_at(ship);
    s.ausshiptotal += amount;
    s.ausshipstra += amount;
}

void say(const char* key) { message_box(TWKFREIGHT, text_of(key)); }

void clear_smuggling(int16_t ship) {
    ShipRecord& s = ship_at(ship);
    s.schmuggelwert = 0;
    s.schmuggelart = 0;
}

// An offer the customs officer takes: the ship is cleared against the offer's sum.
bool offer_taken(int16_t offer, double rnd_middle) {
    return offer == OFFER_HIGH || (offer == OFFER_MIDDLE && rnd_middle < 0.5);
}

} // namespace

void harbour_logic::zoll_check() {
    failure_record ignored; // an error ends the check; what it changed stays changed
    guarded(ignored, "customs", [&] {
        const int32_t detention = customs_case();
        if (detention > 0) {
            ship_at(visit_sidx).aufliegezeit = detention;
            end_visit(VISIT_END_DETENTION);
        }
    });
}

int32_t harbour_logic::customs_case() {
    const double value = ship_at(visit_sidx).schmuggelwert;
    const int32_t kind = ship_at(visit_sidx).schmuggelart;
    if (value > 0)
        return customs_inspection(harbour_at(visit_hidx).zollgefahr, value);
    if (kind < 0)
        return second_hearing();
    if (kind >= 1) {
        pay_customs(visit_uidx, visit_sidx, RELEASE_FEE);
        say("fr_cust_rel2");
        ship_at(visit_sidx).schmuggelart = 0;
    }
    return 0;
}

// Goods bound elsewhere than the voyage that brought them are always inspected where customs keep watch.
int32_t harbour_logic::customs_inspection(double risk, double value) {
    const double roll = ship_at(visit_sidx).schmuggelziel != ship_at(visit_sidx).zielortidx ? 0 : harbour_rnd[10];
    if (!(risk * 0.8 > roll)) {
        CompanyRecord& c = company_at(visit_uidx);
        c.barvermoegen += value;
        c.einrede += value;
        visit_income += value;
        ship_at(visit_sidx).einshiptotal += value;
        clear_smuggling(visit_sidx);
        return 0;
    }
    const bool lenient = ((1 - risk) - 0.5) * 0.5 > harbour_rnd[11];
    if (harbour_rnd[12] < 0.33 && !lenient) {
        say("fr_cust1");
        ship_at(visit_sidx).schmuggelwert = 0; // the kind stays: the release fee is due at the next visit
        return CUSTOMS_DETENTION_DAYS;
    }
    if (harbour_rnd[12] >= 0.92 || lenient) {
        const bool bargain = call_hook(g_hooks.kit.ask_yes_no, text_of("fr_cust3")) == YES;
        const int16_t offer = bargain ? call_hook(g_hooks.kit.ask_smuggling_offer) : 0;
        if (bargain && offer_taken(offer, harbour_rnd[13])) {
            say("fr_cust_rel1");
            clear_smuggling(visit_sidx);
            pay_customs(visit_uidx, visit_sidx, INSPECTION_OFFERS[offer]);
            return 0;
        }
        ShipRecord& caught = ship_at(visit_sidx);
        caught.schmuggelwert = 0;
        caught.schmuggelart = -caught.schmuggelart; // the second hearing at the next visit
        return CUSTOMS_DETENTION_DAYS;
    }
    say("fr_cust2");
    pay_customs(visit_uidx, visit_sidx, CUSTOMS_FINE);
    clear_smuggling(visit_sidx);
    return 0;
}

int32_t harbour_logic::second_hearing() {
    const int32_t long_detention = to_long(harbour_rnd[15] * 4 + 38);
    const bool bargain = call_hook(g_hooks.kit.ask_yes_no, text_of("fr_cust3")) == YES;
    const int16_t offer = bargain ? call_hook(g_hooks.kit.ask_smuggling_offer) : 0;
    if (bargain && offer_taken(offer, harbour_rnd[14])) {
        say("fr_cust_rel1");
        clear_smuggling(visit_sidx);
        pay_customs(visit_uidx, visit_sidx, HEARING_OFFERS[offer]);
        return 0;
    }
    clear_smuggling(visit_sidx);
    return long_detention;
}
