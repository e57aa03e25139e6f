// Ship loss.
#include "simulation/ship_loss.h"

#include "core/hooks.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

namespace {

constexpr int32_t LOSS_REPUTATION_POINTS = 2;

QString generic_cause_text(const CompanyRecord& c, const ShipRecord& s) {
    return join_lines(company_and_cash(c) << QString()
                                          << text_of("main_unter2a") + QLatin1Char(' ') + s.name1 + QLatin1Char(' ') +
                                                 text_of("main_unter2b")
                                          << text_of("main_unter2c"));
}

QString loss_text(const CompanyRecord& c, const ShipRecord& s) {
    return join_lines(company_and_cash(c) << QString() << text_of("main_unter1a") << s.name1 << text_of("main_unter1b"));
}

} // namespace

void do_shiploss(int32_t ship) {
    const int32_t owner = ship_at(ship).ownerindex;
    company_at(owner); // an owner outside the companies ends the loss before any screen opens
    g_cur_ship = ship;
    blink_ship(ship);
    // Every company's loss is shown and waited for, so the player sees the computer's losses too.
    wait_for_screen(g_hooks.sinking.show_twkunter, g_screen_busy, 2);
    blink_ship(ship);
    const QString cause = g_loss_text.isEmpty() ? generic_cause_text(company_at(owner), ship_at(ship)) : g_loss_text;
    log_message(cause, owner);
    blink_ship(ship);
    log_message(loss_text(company_at(owner), ship_at(ship)), owner);
    blink_ship(ship);
    lower_reputation(owner, LOSS_REPUTATION_POINTS);
}
