// The tug of the entry and exit screens: its fee, the strike draw, the screens' first text and the payment.
#include "harbour/tug_service.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/random.h"
#include "simulation/economy.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"
#include "simulation/ship_event_support.h"

namespace {

// Works out a tug visit for the entry and exit screens and settles it when the tug is ordered.
// start_tug_visit stores ship, owner, harbour, fee and strike result in the screen, and pay_tug
// later reads them back without recalculating, so it must run first.
constexpr float STRIKE_SCALE = 200; ///< SchlepperStreik at this or above always strikes

// A screen without show_message gets no text; pay_tug's return value still reports the refusal.
void tell(const manual_steering_screen& screen, const char* key) {
    if (screen.show_message)
        screen.show_message(text_of(key));
}

} // namespace

double tug_fee_of(int32_t harbour) { return get_price_index() * harbour_at(harbour).schlepperkosten; }

QString tug_info_text(const manual_steering_screen& screen, const char* where_key) {
    const QString blank(QLatin1Char(' '));
    return text_of("en_shm1a") + blank + ship_at(screen.ship_idx).name1 + blank + text_of(where_key) + blank +
           harbour_at(screen.harbour_idx).name + QStringLiteral("\r\n") + text_of("en_shm1c") + blank +
           usd(screen.tug_fee);
}

QString start_tug_visit(manual_steering_screen& screen, const char* where_key) {
    screen.ship_idx = g_cur_ship;
    const ShipRecord& ship = ship_at(screen.ship_idx);
    screen.company_idx = ship.ownerindex;
    screen.harbour_idx = ship.ausgangsortidx;
    screen.tug_fee = tug_fee_of(screen.harbour_idx);
    // Built only now because tug_info_text reads the ship, harbour and fee just stored in the
    // screen.
    const QString text = tug_info_text(screen, where_key);
    screen.tug_strike = draw_tug_strike(screen.harbour_idx);
    return text;
}

int16_t draw_tug_strike(int32_t harbour) {
    const double chance = harbour_at(harbour).SchlepperStreik;
    // The negated test also turns away a NaN. With a chance of 50, a draw r of 49 strikes and one
    // of 50 does not.
    if (!(chance > 0))
        return 0;
    const float r = STRIKE_SCALE * rnd();
    return float(chance) > r ? 1 : 0;
}

bool pay_tug(manual_steering_screen& screen) {
    if (screen.tug_strike == 1) {
        tell(screen, "en_strk1");
        return false;
    }
    if (pay_amount(screen.company_idx, screen.tug_fee, 0) == PAYMENT_REFUSED) {
        tell(screen, "en_strk2");
        return false;
    }
    // Reached only after the payment went through, so a refused fee never enters the ship's costs.
    ShipRecord& s = ship_at(screen.ship_idx);
    s.ausshiptotal += screen.tug_fee;
    s.ausshipschlepper += screen.tug_fee;
    return true;
}
