// The ships' calls at a harbour: the entry from the roads and the stay in port, where a human company's
// ship opens the game screens and a computer company decides for its own.
#include "game/port_calls.h"

#include "computer/ai_players.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/harbour_entry.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

namespace {

const QString ENTRY_SCREEN = QStringLiteral("twkeinlauf");
// A newly bought ship and the computer's message both promise another try after this many days.
constexpr int32_t NEW_SHIP_RETRY_DAYS = 4;

// The index names no harbour of the loaded catalogue (a negative one included): the ship goes to its
// owner's home port.
int32_t harbour_or_home_port(int32_t ship) {
    ShipRecord& s = ship_at(ship);
    if (s.ausgangsortidx >= 0 && s.ausgangsortidx < glob_hafen_cnt)
        return s.ausgangsortidx;
    const int32_t home = owner_of(ship).hometown;
    s.ausgangsortidx = home;
    message_box(ENTRY_SCREEN, QStringLiteral("Attention, the ship: ") + s.name1 +
                                  QStringLiteral(" has an undefined harbour, we reset to the homeport. Please send "
                                                 "the game file to ") +
                                  SUPPORT_ADDRESS);
    return home;
}

void enter_from_voyage(int32_t ship, int32_t harbour) {
    const HarbourRecord& h = harbour_at(harbour);
    ShipRecord& s = ship_at(ship);
    s.posx = h.x;
    s.posy = h.y;
    const int32_t owner = s.ownerindex;
    blink_ship(ship);
    if (company_at(owner).aiplayer == 1)
        get_berth(owner, ship);
    else {
        wait_for_screen(g_hooks.entry.show_twkeinlauf, g_screen_busy);
        call_hook(g_hooks.entry.hide_twkeinlauf); // the screen never hides itself
    }
    int32_t unload_days = 0, load_days = 0;
    calc_handling_days(ship, unload_days, load_days);
    ship_at(ship).loeschzeit = unload_days;
}

// A newly bought ship: no screen, no blink, no new position, and the message whoever owns it.
void enter_delivery_harbour(int32_t ship, int32_t harbour) {
    ShipRecord& s = ship_at(ship);
    s.liegehafen = NO_HARBOUR;
    s.liegeplatz = NO_BERTH;
    take_delivery_berth(ship, harbour);
    if (s.liegeplatz == NO_BERTH) {
        const HarbourRecord& h = harbour_at(harbour);
        message_box(ENTRY_SCREEN, QStringLiteral("Sorry, currently all anchorages (") + QString::number(h.berth_count) +
                                      QStringLiteral(" maximum) of ") + h.name +
                                      QStringLiteral(" are occupied, the ship ") + s.name1 +
                                      QStringLiteral(" will try again in 4 days."));
        ship_at(ship).wartezeit = NEW_SHIP_RETRY_DAYS;
    }
    ship_at(ship).loeschzeit = 0;
}

} // namespace

void do_arrival(int32_t ship) {
    const int32_t harbour = harbour_or_home_port(ship);
    ShipRecord& s = ship_at(ship);
    s.auf_see = 0;
    s.escorteship = 0; // an escort is booked for one voyage only
    g_cur_ship = ship;
    if (s.neukauft == 0)
        enter_from_voyage(ship, harbour);
    else
        enter_delivery_harbour(ship, harbour);
}

void get_berth(int32_t company, int32_t ship) {
    const int32_t harbour = ship_at(ship).ausgangsortidx;
    HarbourRecord& h = harbour_at(harbour);
    if (allocate_berth(ship, harbour) == NO_BERTH) {
        message_box(ENTRY_SCREEN, full_harbour_message(ship, harbour));
        ship_at(ship).wartezeit = to_long(4 + 4 * double(rnd())); // the message says 4 days whatever is drawn
    } else {
        h.port_entries.at(std::size_t(company)) += 1;
    }
}

void do_portstay(int32_t ship) {
    failure_record ignored; // each step goes on after a failure; nothing is reported
    guarded(ignored, "blink", [&] { blink_ship(ship); });
    int32_t owner = 0;
    guarded(ignored, "owner", [&] { owner = ship_at(ship).ownerindex; });
    guarded(ignored, "ordinary ship", [&] { ship_at(ship).neukauft = 0; });
    g_fuel_price = 0; // the refuelling of this visit is priced afresh
    g_route_count = 0;
    guarded(ignored, "port decisions", [&] {
        if (company_at(owner).aiplayer == 1) {
            do_ai_inport(owner, ship);
        } else {
            g_cur_ship = ship;
            g_harbour_visit_ready = 0;
            wait_for_screen(g_hooks.harbour.show_twkfreight, g_screen_busy);
            // The harbour screen never hides itself: it stays over the main screen until that is back.
            call_hook(g_hooks.harbour.hide_twkfreight);
        }
    });
}
