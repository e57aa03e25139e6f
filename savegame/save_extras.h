// What a loaded game needs to play on exactly as it would have: elements that older files lack and this
// reader takes when present.
#pragma once

#include <QString>

class save_text;
struct HarbourRecord;
struct save_state;

// The elements, written after the harbours: the texts' escaping mark, the weather cells, the generator's
// state, the computer players' last fuel price, today's random table (the storm markers' scatter), the last
// year and month the clock saw, and per harbour
// with offers the exact amounts and day counts of its offers (the market's list holds them whole).
QString build_save_extras(const save_state& state);

// The exact values of saved harbour `saved_index`'s offers, put over the `count` offers just appended to
// `harbour` from the market's list. Nothing when the file lacks them; a list that does not fit is refused.
void read_exact_offers(const save_text& all, int32_t saved_index, HarbourRecord& harbour, int32_t count);
// The rest, read last so that nothing drawn while the file was read moves the generator on. Elements the
// file lacks leave their values as they are; a value out of range refuses the file (bad_save_file).
void read_save_extras(const save_text& all);
