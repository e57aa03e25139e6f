// What an offer floor shows of a picked ship type: its data in two columns, the price with its terms, the remarks.
#pragma once

#include <QString>

#include <cstdint>

// Two texts shown side by side, line for line: the labels and their values. Every line but the last ends with
// CR LF in both, so the columns stay aligned.
struct text_columns {
    QString labels;
    QString values;

    bool operator==(const text_columns&) const = default;
};

// Queries

// Built, capacities (length, beam, draught, tonnage, containers, deadweight) and propulsion of a type.
text_columns offer_data_columns(int32_t ship_type);
// The current offer's terms: the payment, the status points needed and, when there are any, the delivery days.
QString offer_terms_text();
// The current offer's price in USD followed by its terms.
QString offer_price_text();
// Accommodation, running costs, corrosion, the offer's condition, abilities and the canals the type fits.
QString offer_remarks(int32_t ship_type);
// A number kept as text (the catalogue's running cost) in a number pattern; a text that is no number as it is.
QString format_number_text(const QString& text, const QString& pattern);

// Operations

// The player picks a type on an offer floor: it becomes the current offer's type, priced in the floor's
// category (g_kara.kara_category) on the floor's terms.
void pick_offer_type(int32_t ship_type);
