// The harbours' anchorages: taking one, and the full harbour's message.
#include "simulation/harbour_entry.h"

#include "core/numbers.h"
#include "core/random.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

namespace {

bool is_free(const HarbourRecord& h, int32_t slot) { return h.berth_table.at(std::size_t(slot)) == BERTH_FREE; }

// The random anchorage: slot (berth_count - 1) x r rounded, when it is free; else NO_BERTH. One draw.
int32_t drawn_free_berth(const HarbourRecord& h) {
    const int32_t slot = to_long((h.berth_count - 1) * double(rnd()));
    return slot >= 0 && slot < h.berth_count && is_free(h, slot) ? slot : NO_BERTH;
}

void take_berth(int32_t ship, int32_t harbour, int32_t slot) {
    harbour_at(harbour).berth_table.at(std::size_t(slot)) = to_integer(ship);
    ShipRecord& s = ship_at(ship);
    s.liegeplatz = slot;
    s.liegehafen = harbour;
}

QString full_harbour_text(const HarbourRecord& h, const ShipRecord& s) {
    return text_of("en_sberth1a") + QStringLiteral(" (") +
           QStringList{QString::number(h.berth_count), text_of("en_sberth1b"), h.name, text_of("en_sberth1c"), s.name1,
                       text_of("en_sberth1d")}
               .join(QLatin1Char(' ')) +
           QStringLiteral(" 4 ") + text_of("en_sberth1e");
}

} // namespace

int32_t allocate_berth(int32_t ship, int32_t harbour) {
    {
        ShipRecord& s = ship_at(ship);
        s.liegehafen = NO_HARBOUR;
        s.liegeplatz = NO_BERTH;
    }
    HarbourRecord& h = harbour_at(harbour);
    const int32_t drawn = drawn_free_berth(h);
    if (drawn != NO_BERTH) {
        take_berth(ship, harbour, drawn);
        return drawn;
    }
    // A slot still naming a ship that was sold or lost is free; stale slots are cleared on the way.
    for (int32_t i = 0; i < h.berth_count; ++i) {
        int16_t& slot = h.berth_table.at(std::size_t(i));
        if (slot != BERTH_FREE && ship_at(slot).valid != SHIP_IN_SERVICE)
            slot = BERTH_FREE;
        if (slot == BERTH_FREE) {
            take_berth(ship, harbour, i);
            return i;
        }
    }
    return NO_BERTH;
}

QString full_harbour_message(int32_t ship, int32_t harbour) {
    return full_harbour_text(harbour_at(harbour), ship_at(ship));
}

int32_t take_delivery_berth(int32_t ship, int32_t harbour) {
    const HarbourRecord& h = harbour_at(harbour);
    int32_t slot = drawn_free_berth(h);
    for (int32_t i = 0; slot == NO_BERTH && i < h.berth_count; ++i)
        if (is_free(h, i))
            slot = i;
    if (slot != NO_BERTH)
        take_berth(ship, harbour, slot);
    return slot;
}
