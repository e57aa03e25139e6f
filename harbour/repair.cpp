// The repair panel: the dock's checks, the offer with its price and yard days, the repair paid and the ship
// sent into the yard.
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/player_text.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

#include <algorithm>

namespace {

// Condition is a fraction, 1 being full, so a ship above 99 % gets no offer.
constexpr double NO_REPAIR_ABOVE = 0.99;
constexpr double MOST_CONDITION_REACHED = 1.01; ///< a repair may overshoot full condition by this much
constexpr double DAYS_PER_PERCENT = 0.5;

// Half a day per percent, stretched by dayfactor, plus one fixed day: a fraction of 0.2 at factor
// 1.1 takes 0.2 * 1.1 * 100 * 0.5 + 1 = 12 days.
double yard_days(double fraction, double dayfactor) { return fraction * dayfactor * 100 * DAYS_PER_PERCENT + 1; }
QString days_text(double days) { return count_words(days, QStringLiteral("k_super2c")); }

} // namespace

// Refuses or fills the panel, and on the way sets repair_dayfactor and repair_fullprice, which
// Command_repair_Click charges by. It must therefore have run for this ship before a repair is
// ordered. The first refusal that fits wins, so a harbour with repda 0 is turned down before the
// ship's width is looked at.
bool harbour_logic::open_repair() {
    const ShipRecord& s = ship_at(visit_sidx);
    const HarbourRecord& h = harbour_at(visit_hidx);
    const char* refusal = h.repda == 0                                                 ? "fr_geninfo8"
                          : dock_too_narrow(h.repda, ship_type_at(s.s_info_idx).breite) ? "fr_geninfo9"
                          : s.schiffszustand > NO_REPAIR_ABOVE                        ? "fr_geninfo10"
                                                                                      : nullptr;
    if (refusal) {
        message_box(TWKFREIGHT, text_of(refusal));
        return false;
    }
    failure_record ignored;
    const double condition = s.schiffszustand;
    guarded(ignored, "question", [&] {
        Label_rep1 = join_lines({text_of("fr_genrep1"), QString(),
                                 text_line("k2_shcond", format_value(condition * 100, QStringLiteral("#0.00")) +
                                                            QStringLiteral("%")),
                                 text_line("fr_geninfo7", usd(company_at(visit_uidx).barvermoegen))});
    });
    double market_price = 0;
    guarded(ignored, "market price", [&] { market_price = get_ship_market_price(s.s_info_idx); });
    // Drawn once here and kept, so that the days offered and the days later spent use the same
    // factor; a harbour_rnd[6] of 0.5 gives 1.1.
    repair_dayfactor = 1 + 0.2 * harbour_rnd[6];
    // The price of going from 0 to 100 %. A market price of 1,000,000 and repda 2 give 2,000,000,
    // shown as 20,000 per percent; a ship at 0.8 is then offered a full repair for 400,000.
    repair_fullprice = market_price * h.repda;
    guarded(ignored, "offer", [&] {
        Label_rep_offer = join_lines({
            text_of("fr_docked1"), QString(), text_line("ship1", s.name1),
            text_line("company", company_at(visit_uidx).companyname), text_of("fr_harb1") + QStringLiteral(": ") + h.name,
            QString(), text_line("fr_repinfo1", format_money(repair_fullprice / 100) + QStringLiteral(" USD per %")),
            text_line("fr_repinfo2", usd((1 - condition) * repair_fullprice)),
            text_line("fr_repinfo3", days_text(yard_days(1 - condition, repair_dayfactor))),
        });
    });
    // A zero is refused by Command_repair_Click, so the player has to enter an amount or use the
    // repair-all button.
    Text_repair = QStringLiteral("0");
    return true;
}

// The text is in percent, f a fraction. Nothing is changed until the payment has gone through;
// then the ship is updated, the player told and the visit ended.
void harbour_logic::Command_repair_Click() {
    const double f = parse_decimal(Text_repair) / 100;
    const double condition = ship_at(visit_sidx).schiffszustand;
    // For a ship at 0.8, a typed 22 makes 1.02 and is refused, while 20.5 makes 1.005 and is
    // accepted but charged as 20.
    const char* refusal = f < 0                                   ? "fr_refu1"
                          : f == 0                                ? "fr_refu2"
                          : f + condition > MOST_CONDITION_REACHED ? "fr_refu3"
                                                                  : nullptr;
    if (refusal) {
        message_box(TWKFREIGHT, text_of(refusal));
        return;
    }
    // Up to 1.01 is accepted so that a typed "all" survives its rounding, but nothing beyond full condition is
    // repaired, charged or spent in the yard.
    const double repaired = std::min(f, 1 - condition);
    const double days = yard_days(repaired, repair_dayfactor);
    const double price = repaired * repair_fullprice;
    // Paying comes first: a refusal leaves condition, yard time and the ship's expenses as they
    // were, and the visit goes on.
    if (pay_amount(visit_uidx, price, 0) == PAYMENT_REFUSED) {
        message_box(TWKFREIGHT, text_of("fr_refu4"));
        return;
    }
    failure_record ignored;
    guarded(ignored, "ship", [&] {
        ShipRecord& s = ship_at(visit_sidx);
        s.ausshiptotal += price;
        s.ausshiprep += price;
        s.werftzeit = to_long(days);
        // Adds the typed f, not repaired; the cap at 1.0 brings both to the same condition.
        s.schiffszustand = std::min(s.schiffszustand + f, 1.0);
    });
    message_box(TWKFREIGHT, text_line("fr_dry1", days_text(days)));
    end_visit(VISIT_END_YARD);
}

// Writes the missing percentage into the field and takes the ordinary path, so all its checks
// apply. At condition 0.87654 the field reads 12.35, slightly more than the 12.346 missing; the
// sum of 1.00004 passes the 1.01 limit and only the missing part is charged.
void harbour_logic::Command_repairall_Click() {
    Text_repair = format_value((1 - ship_at(visit_sidx).schiffszustand) * 100, QStringLiteral("#0.00"));
    Command_repair_Click();
}
