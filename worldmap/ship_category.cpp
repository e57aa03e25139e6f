// Ship categories: the nine classes of ship types that pick a ship's map symbol and word the news of new types.
#include "worldmap/ship_category.h"

#include "core/globals.h"

#include <stdexcept>

namespace {

bool has_token(const ShipTypeRecord& type, const char* token) {
    return type.flags.contains(QLatin1String(token), Qt::CaseSensitive);
}

} // namespace

// The first rule that matches decides: "surface" outranks the class, and a tanker is told apart by its
// special cargo before its length.
int16_t ship_category_of(const ShipTypeRecord& type) {
    const QString& cls = type.kategorie_typ;
    const QString& kind = type.sub_typ;
    if (has_token(type, "surface"))
        return SHIP_CATEGORY_SURFACE;
    if (cls == QLatin1String("CARGO") && kind == QLatin1String("CONTAINER"))
        return SHIP_CATEGORY_CONTAINER;
    if ((cls == QLatin1String("CARGO") && kind != QLatin1String("CONTAINER")) ||
        (cls == QLatin1String("SPECIAL") && kind != QLatin1String("TANKER")))
        return has_token(type, "submarine") ? SHIP_CATEGORY_SUBMARINE : SHIP_CATEGORY_CARGO;
    if (cls == QLatin1String("SPECIAL")) {
        if (type.sonderschiff_frachtart == QLatin1String("liquified gas"))
            return SHIP_CATEGORY_GAS_TANKER;
        return type.laenge < 300 ? SHIP_CATEGORY_TANKER : SHIP_CATEGORY_LARGE_TANKER;
    }
    if (cls == QLatin1String("LINERS"))
        return SHIP_CATEGORY_LINER;
    return SHIP_CATEGORY_OTHER;
}

int16_t get_shipinfoart(int32_t sinf) {
    if (sinf < 0)
        throw std::out_of_range("ship type index");
    return ship_category_of(g_shiptypes.at(std::size_t(sinf)));
}

int16_t get_shipartdraw(int32_t sidx) {
    if (sidx >= 0)
        return get_shipinfoart(g_ships.at(std::size_t(sidx)).s_info_idx);
    return get_shipinfoart(int32_t(-int64_t(sidx) - 1));
}
