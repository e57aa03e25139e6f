// What the ship day events share: checked record access, the screen hand-over wait and the log-text lines.
#pragma once

#include "core/globals.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Queries: records by index. An index outside the array, or a catalogue index beyond the records read,
// raises std::out_of_range, which ends the event that asked (the day step records it).

ShipRecord& ship_at(int32_t ship);
CompanyRecord& company_at(int32_t company);
HarbourRecord& harbour_at(int32_t harbour);
const GoodsRecord& goods_at(int32_t goods);
const ShipTypeRecord& ship_type_at(int32_t type);
// The owner of a ship.
CompanyRecord& owner_of(int32_t ship);

// The head of the event texts: the company's name and its cash in USD ("company", "money2"), for join_lines.
QStringList company_and_cash(const CompanyRecord& company);

// Operations

// The busy-flag wait by which a ship day event hands a human company's moment to a game screen: busy := 1,
// the screen opened, the event loop `passes_after_show` times, the main screen hidden, wait_moment while busy
// is 1 (with an extra event-loop pass before each when `pass_in_wait`), the main screen shown again, the
// event loop once. The screen hides itself when it clears the flag; a missing screen clears it at once.
void wait_for_screen(const std::function<void()>& show, int16_t& busy, int passes_after_show = 1,
                     bool pass_in_wait = false);
// The player has answered the screen wait_for_screen waits on (its busy flag dropped) and the main screen is on
// its way back: from the answer until the main screen is shown again and the event loop has passed once.
bool awaited_screen_answered();
// The main screen's blink of a ship (it does nothing for computer companies).
void blink_ship(int32_t ship);
// A log entry for the company (add_message), and one that also opens a message box (add_message_popup).
void log_message(const QString& text, int32_t company);
void log_message_popup(const QString& text, int32_t company);
// A message box owned by the named form.
void message_box(const QString& owner_form, const QString& text);
