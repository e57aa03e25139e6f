// The invoice of a player's purchase: its text, the player's status, the checks of the name and the extra payment.
#pragma once

#include <QString>

#include <cstdint>

// Why the invoice refuses the purchase; each has its message key (invoice_refusal_key).
enum class invoice_refusal {
    none,
    empty_name,       // "kr_chr1"
    name_in_service,  // "k_info10": a ship in service of any company has exactly this name
    negative_payment, // "k_info11"
    above_full_price  // "k_info12": down share and extra payment above 100 % of the price
};

// Queries

// Whether the company has the status points the current offer needs (equal is enough).
bool meets_status_requirement(int32_t company);
// The message for a company without them: the points needed and what to do about it.
QString status_requirement_text();
// Whether the current offer leaves part of the price on the ship as a mortgage (a down share below 1).
bool invoice_has_mortgage();
// What is due at once and what stays on the ship as a mortgage, for the current offer.
QString invoice_text();
// The extra payment the player typed, as a share of the price: the leading number (a decimal comma counts
// as a point) divided by 100; a text that starts with no number is 0.
double extra_payment_share(const QString& typed);
// Whether a ship in service, of any company, is named exactly so (letter case counts).
bool ship_name_in_service(const QString& name);
// The checks of the invoice in their order, for the name (trimmed) and the extra share.
invoice_refusal check_invoice(const QString& name, double extra_share);
// The language key of a refusal; empty for none.
QString invoice_refusal_key(invoice_refusal refusal);

// Operations

// A purchase the cash could not cover: the company loses one status point and pays the broker's fee even
// beyond its cash. No ship is made.
void penalise_short_payment(int32_t company);
