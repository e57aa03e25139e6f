// The ship-type catalogue: one ShipTypeRecord per <ship> element.
#include "core/ship_type_catalogue.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"

#include <cmath>

namespace {

// baujahr holds a year and a month in tenths: 1985.3 is March 1985, a whole year is January.
void read_year_and_month(ShipTypeRecord& s, record_reader& r) {
    r.step(QStringLiteral("baujahr"), [&] {
        const double v = r.accepted_number(QStringLiteral("baujahr"));
        const double year = std::floor(v);
        const double fraction = v - year;
        s.baujahr = year;
        // 1985.3 is stored slightly low in binary, so fraction * 10 comes to about
        // 2.9999999999995; rounding gives month 3 where cutting off the decimals would give 2.
        s.build_month = fraction > 0 ? round_half_even(fraction * 10) : 1;
    });
}

// The kilowatt figure wins: ps counts only where kw is still 0 after its own read, so kw must be
// read first. With kw 0 and ps 1360 the slot gets 1360 / 1.36 = 1000 kW.
void read_engine(ShipTypeRecord& s, record_reader& r) {
    r.read(s.treibstoffverbrauch, QStringLiteral("treibstoffverbrauch"));
    r.read(s.kw, QStringLiteral("kw"));
    r.step(QStringLiteral("ps"), [&] {
        if (s.kw == 0)
            s.kw = r.accepted(r.number(QStringLiteral("ps")) / PS_PER_KW, QStringLiteral("kw"));
    });
}

void read_dimensions(ShipTypeRecord& s, record_reader& r) {
    r.read(s.laenge, QStringLiteral("laenge"));
    // The floor applies to whatever the slot holds after the read: a length of 12 becomes 30, one
    // of 180 stays.
    r.step(QStringLiteral("laenge"), [&] { s.laenge = std::max(s.laenge, SHIP_TYPE_MIN_LENGTH); });
    r.read(s.breite, QStringLiteral("breite"));
    r.read(s.tiefgang, QStringLiteral("tiefgang"));
    r.step(QStringLiteral("breite"), [&] { s.breite = std::max(s.breite, SHIP_TYPE_MIN_BEAM); });
    r.read(s.brt, QStringLiteral("brt"));
    r.read(s.nrt, QStringLiteral("nrt"));
    r.read(s.dwt, QStringLiteral("dwt"));
}

// Writes one record straight into the slot at index, which must exist already because at() does
// not add one. Clamped and derived values come after the fields they are worked out from.
void fill_ship_type_record(int32_t index, record_reader& r, int16_t signature_ok) {
    ShipTypeRecord& s = g_shiptypes.at(std::size_t(index));
    r.read(s.schiffsname, QStringLiteral("schiffsname"));
    s.signature_ok = signature_ok;
    r.read(s.index, QStringLiteral("index"));
    r.read(s.kategorie_typ, QStringLiteral("kategorie_typ"));
    r.read(s.sub_typ, QStringLiteral("sub_typ"));
    r.read(s.bildinforeferenz, QStringLiteral("bildinforeferenz"));
    r.read(s.TEU, QStringLiteral("TEU"));
    r.read(s.kuehlschiff_TEU, QStringLiteral("kuehlschiff_TEU"));
    read_year_and_month(s, r);
    // A refused value leaves the slot as it was; the clamps then still hold.
    r.read(s.preis_max, QStringLiteral("preis_max"));
    r.step(QStringLiteral("preis_max"), [&] { s.preis_max = std::max(s.preis_max, SHIP_TYPE_MIN_PRICE); });
    r.read(s.max_geschw, QStringLiteral("max_geschw"));
    // A cap, unlike the price's floor above: 450 becomes 300, and a low speed is left alone.
    r.step(QStringLiteral("max_geschw"), [&] { s.max_geschw = std::min(s.max_geschw, SHIP_TYPE_MAX_SPEED); });
    read_engine(s, r);
    read_dimensions(s, r);
    r.read(s.statusreq, QStringLiteral("statusreq"));
    r.read(s.delivertime, QStringLiteral("delivertime"));
    r.read(s.anzahl_passagiere, QStringLiteral("anzahl_passagiere"));
    r.read(s.firstclass, QStringLiteral("firstclass"));
    r.read(s.crew, QStringLiteral("crew"));
    r.read(s.bugstrahl, QStringLiteral("bugstrahl"));
    r.read(s.heckstrahl, QStringLiteral("heckstrahl"));
    r.read(s.bunkerkap, QStringLiteral("bunkerkap"));
    // The field is text, but the value goes through a number first, so the record holds
    // double_text's form of it and not the file's own spelling.
    r.step(QStringLiteral("betriebskosten"), [&] { s.betriebskosten = double_text(r.accepted_number(QStringLiteral("betriebskosten"))); });
    r.read(s.korrosionsfak, QStringLiteral("korrosionsfak"));
    r.read(s.umschlagzeit, QStringLiteral("umschlagzeit"));
    r.read(s.moegliche_optionen, QStringLiteral("moegliche_optionen"));
    r.read(s.sonderschiff_frachtart, QStringLiteral("sonderschiff_frachtart"));
    r.read(s.sonderinfos, QStringLiteral("sonderinfos"));
    r.read(s.flags, QStringLiteral("flags"));
    // Worked out from the flags text in the slot, so it must follow the read of flags; before it,
    // the class would come from the slot's earlier text.
    r.step(QStringLiteral("comfort_class"), [&] { s.comfort_class = comfort_class_of(s.flags); });
    r.read(s.cars, QStringLiteral("cars"));
    r.read(s.trailers, QStringLiteral("trailers"));
    r.read(s.maxshipavailable, QStringLiteral("maxshipavailable"));
    r.read(s.waterline, QStringLiteral("waterline"));
    r.read(s.waterempty, QStringLiteral("waterempty"));
    r.read(s.sndfile, QStringLiteral("sndfile"));
    r.read(s.sndscale, QStringLiteral("sndscale"));
    r.read(s.sndoffset, QStringLiteral("sndoffset"));
}

} // namespace

// The numbers are tried from 1 upwards, so the lowest one wins wherever it stands: "st5 st2" gives
// 2. The search is case-sensitive and matches inside longer words too.
int32_t comfort_class_of(const QString& flags) {
    for (int32_t n = 1; n <= 6; ++n)
        if (flags.contains(QStringLiteral("st") + QString::number(n)))
            return n;
    return 0;
}

void read_ship_type_file(const QString& path, int16_t reset) {
    read_catalogue_records(path, reset, SHIP_TYPE_TAG, path + QStringLiteral(" not found "), g_shiptypes, ship_info_cnt,
                           g_shiptypes_capacity, fill_ship_type_record);
}

void load_ship_types(int16_t use_addons) {
    QStringList extra;
    if (g_edition_halvard != 0)
        extra << QStringLiteral("halvard_adds\\user_addons\\ships");
    // Any value but 1 leaves this folder out. It stays last because files are read onto the end of
    // the catalogue: a folder put after it would not shift its types' indices, one put before it
    // would.
    if (use_addons == 1)
        extra << QStringLiteral("user_addons\\ships");
    load_catalogue(SHIP_TYPE_TAG, QStringLiteral("ships\\ship\\ship0.xml"), extra, read_ship_type_file);
}
