// Records of the catalogues: goods kinds, ship types and harbours with their freight markets.
#pragma once

#include "core/game_list.h"

#include <QString>

#include <array>
#include <cstdint>
#include <limits>

// Field names are the catalogue files' keys (and, where saved, the save game's). A catalogue index is the
// record's position in reading order and stays valid for the whole run.

// Accepted values of a numeric catalogue field, in the file's units (before the reader divides tenths or
// per cents). A value outside is refused as an overflowing whole number is: the field keeps what its slot
// held (0 in a new slot) and the loading report names the record, the field and the range. Fields the
// reader clamps are checked before the clamp, so only the side without a clamp is bounded. The bounds are wide of
// any real ship or harbour; they keep a damaged or hostile file from turning money and fuel into infinities
// and the engine's sums from overflowing.
struct catalogue_range {
    const char* key;       // the field's key in the file (for a goods list: "fracht", the weight of an entry)
    double low;
    double high;
    bool zero_too = false; // 0, the value of a missing key, is accepted as well
};
constexpr double ANY_LONG_LOW = std::numeric_limits<int32_t>::min();  // an id or a stored-only Long: any Long
constexpr double ANY_LONG_HIGH = std::numeric_limits<int32_t>::max();
constexpr double CLAMPED = std::numeric_limits<double>::infinity(); // this side is clamped by the reader

// Unit classes of a goods kind (GoodsRecord::containertype).
constexpr int32_t CONTAINERTYPE_PASSENGERS = -1;
constexpr int32_t CONTAINERTYPE_CARS = 20;     // counted in a ship type's car places
constexpr int32_t CONTAINERTYPE_TRAILERS = 21; // counted in a ship type's trailer places

// One kind of freight, an element of g_goods. Index 0 is never offered and in no harbour's goods list.
struct GoodsRecord {
    QString warenname;                   ///< name of the goods kind
    int32_t frachtcode = 0;              ///< freight code of the file; stored, not used
    int32_t startjahr = 0;               ///< first year in which the kind is offered
    double tonperteu = 0;                ///< tonnes per unit of its class
    double ertragprotag = 0;             ///< pay base of an offer
    double auftrittwahrscheinlichkeit = 0; ///< probability of an offer, fraction (file: per cent)
    double teutyp = 0;                   ///< typical amount of an offer
    double terminwahrscheinlichkeit = 0; ///< probability of a tight deadline, fraction (file: per cent)
    double korrisionsfaktor = 0;         ///< wear on the carrying ship's condition; 0 harmless
    QString bildname;                    ///< picture of the goods kind
    int32_t containertype = 0;           ///< unit class: -1 passengers, 0..7 labelled classes, 20 cars, 21 trailers
    double brennbar = 0;                 ///< fire risk at sea, fraction (file: per cent)
    double explosiv = 0;                 ///< explosion risk at sea, fraction (file: per cent)
    double radioaktiv = 0;               ///< radioactivity, fraction; stored, not used
    double infektioes = 0;               ///< risk of infection, fraction; stored, not used
    double handelkrit = 0;               ///< trade criticality, fraction; stored, not used
    QString allgemeine_beschreibung;     ///< general description; stored, not used
    int16_t signature_ok = 0;            ///< 1 when the record's file passed the signature test
};

// Accepted ranges of the goods fields; the probabilities and risks are per cent in the file.
inline constexpr catalogue_range GOODS_RANGES[] = {
    {"frachtcode", ANY_LONG_LOW, ANY_LONG_HIGH},
    {"startjahr", 0, 9999},
    {"tonperteu", 0, 1e5},
    {"ertragprotag", 0, 1e6},
    {"auftrittwahrscheinlichkeit", 0, 100},
    {"teutyp", 0, 1e6},
    {"terminwahrscheinlichkeit", 0, 100},
    {"korrisionsfaktor", 0, 100},
    {"containertype", -1, 21},
    {"brennbar", 0, 100},
    {"explosiv", 0, 100},
    {"radioaktiv", 0, 100},
    {"infektioes", 0, 100},
    {"handelkrit", 0, 100},
};

// One ship type the broker can sell, an element of g_shiptypes. Read again for a new game into the same indices.
struct ShipTypeRecord {
    QString schiffsname;            ///< name of the type (saved with each ship as s_absname)
    int32_t index = 0;              ///< the type's id in the files (saved with each ship as s_absindex)
    QString kategorie_typ;          ///< category: "CARGO", "TANKER", "LINERS", "SPECIAL"
    QString sub_typ;                ///< kind: "CARGO", "TANKER", "FERRY", "PASSENGERS", "CONTAINER"
    QString bildinforeferenz;       ///< name of the type's pictures
    int32_t TEU = 0;                ///< container slots
    int32_t kuehlschiff_TEU = 0;    ///< refrigerated container slots
    double baujahr = 0;             ///< year from which the type exists (whole year)
    double build_month = 0;         ///< month of that year in which it is introduced
    double preis_max = 0;           ///< price of a new ship, thousands of USD; at least 400
    double max_geschw = 0;          ///< top speed, kn; at most 300
    double treibstoffverbrauch = 0; ///< specific fuel consumption: a day at top speed burns kw / 1000 x this x 24 / 1000 t
    double kw = 0;                  ///< engine power, kW (from ps / 1.36 when missing)
    double laenge = 0;              ///< length, m; at least 30
    double breite = 0;              ///< beam, m; at least 7
    double tiefgang = 0;            ///< draught, m
    double brt = 0;                 ///< gross tonnage
    double nrt = 0;                 ///< net tonnage
    double dwt = 0;                 ///< deadweight, t: the freight weight a ship of the type can take
    int32_t statusreq = 0;          ///< status points a company needs to buy the type
    int32_t delivertime = 0;        ///< delivery time of a new ship, days
    int32_t anzahl_passagiere = 0;  ///< passenger places
    int32_t firstclass = 0;         ///< first-class places
    int32_t crew = 0;               ///< crew
    int32_t bugstrahl = 0;          ///< bow thruster, 0 none
    int32_t heckstrahl = 0;         ///< stern thruster, 0 none
    double bunkerkap = 0;           ///< fuel capacity, t
    QString betriebskosten;         ///< daily running cost of a ship of the type, as number text
    double korrosionsfak = 0;       ///< corrosion base of the type
    int32_t umschlagzeit = 0;       ///< cargo handling days of a full load
    int32_t moegliche_optionen = 0; ///< possible options; stored, not used
    QString sonderschiff_frachtart; ///< special cargo ("liquified gas" for gas tankers)
    QString sonderinfos;            ///< special information; stored, not used
    QString flags;                  ///< ability tokens, plain substrings: "st1".."st6", "surface", "submarine", "icebreaking", "roro"
    int32_t comfort_class = 0;      ///< comfort class 0..6 from flags; 4..6 raise passenger pay
    int32_t cars = 0;               ///< car places (unit class 20)
    int32_t trailers = 0;           ///< trailer places (unit class 21)
    int32_t maxshipavailable = 0;   ///< ships of the type still on the ship market; saved per type
    int32_t waterline = 0;          ///< picture row of the water line of the loaded side view
    int32_t waterempty = 0;         ///< picture row of the water line when empty; 0 not given
    QString sndfile;                ///< engine sound of the 2D simulator
    double sndscale = 0;            ///< pitch factor of that sound
    double sndoffset = 0;           ///< pitch offset of that sound
    int16_t signature_ok = 0;       ///< 1 when the record's file passed the signature test
};

// Accepted ranges of the ship-type fields. preis_max, laenge and breite are raised to their least values and
// max_geschw lowered to 300 after the check; kw from ps / 1.36 is checked against kw's range (kW).
inline constexpr catalogue_range SHIP_TYPE_RANGES[] = {
    {"index", ANY_LONG_LOW, ANY_LONG_HIGH},
    {"TEU", 0, 1e5},
    {"kuehlschiff_TEU", 0, 1e5},
    {"baujahr", 0, 9999},
    {"preis_max", -CLAMPED, 1e9},
    {"max_geschw", 1, CLAMPED, true},
    {"treibstoffverbrauch", 0, 1e4},
    {"kw", 0, 1e7},
    {"laenge", -CLAMPED, 1e4},
    {"breite", -CLAMPED, 1e3},
    {"tiefgang", 0, 100},
    {"brt", 0, 1e7},
    {"nrt", 0, 1e7},
    {"dwt", 0, 1e7},
    {"statusreq", 0, 1e6},
    {"delivertime", 0, 3650},
    {"anzahl_passagiere", 0, 1e6},
    {"firstclass", 0, 1e6},
    {"crew", 0, 1e6},
    {"bugstrahl", 0, 1e6},
    {"heckstrahl", 0, 1e6},
    {"bunkerkap", 0, 1e7},
    {"betriebskosten", 0, 1e9},
    {"korrosionsfak", 0, 100},
    {"umschlagzeit", 0, 365},
    {"moegliche_optionen", ANY_LONG_LOW, ANY_LONG_HIGH},
    {"cars", 0, 1e6},
    {"trailers", 0, 1e6},
    {"maxshipavailable", 0, 1e5},
    {"waterline", 0, 1e4},
    {"waterempty", 0, 1e4},
    {"sndscale", 0, 100},
    {"sndoffset", -1e4, 1e4},
};

// Reservation marks of a freight offer (FreightOfferRecord::o_frachtreserve); 0..8 is the reserving company.
constexpr int16_t OFFER_OPEN = -9999;

// One offer of a harbour's freight market: item k of the harbour's nine offer lists. Position 1 of every
// market is a placeholder (goods kind 0, destination -1, amount -1, reservation OFFER_OPEN, all else 0).
struct FreightOfferRecord {
    int16_t o_frachtcodes = 0;         ///< goods kind, index into g_goods; 0 only in the placeholder
    int16_t o_frachtdest = 0;          ///< destination, index into g_harbours; -1 in the placeholder
    double o_frachtergtrag = 0;        ///< revenue paid on delivery
    double o_frachtteu = 0;            ///< amount: TEU, units or passengers (a remainder may hold a fraction); -1 in the placeholder
    double o_frachtweight = 0;         ///< weight, t
    double o_frachtmindays = 0;        ///< withdrawal threshold, days
    double o_frachtlimit = 0;          ///< days left; the offer leaves the market at 0 or below
    double o_frachtpen = 0;            ///< penalty per overdue day
    int16_t o_frachtreserve = OFFER_OPEN; ///< OFFER_OPEN, 0..8 reserving company, other negatives neither

    bool operator==(const FreightOfferRecord&) const = default;
};

// Anchorage slots of a harbour: 0..299 usable, slot 300 never used.
constexpr int BERTH_SLOTS = 301;
constexpr int BERTH_SLOTS_USABLE = 300;
constexpr int16_t BERTH_FREE = -1;
constexpr int16_t DEFAULT_BERTH_COUNT = 14;
constexpr double NO_BERTH_LIMIT = 999.99;

// A berth table with slots 0..299 free; slot 300 keeps 0, as the game leaves it.
constexpr std::array<int16_t, BERTH_SLOTS> free_berth_table() {
    std::array<int16_t, BERTH_SLOTS> t{};
    for (int i = 0; i < BERTH_SLOTS_USABLE; ++i)
        t[i] = BERTH_FREE;
    return t;
}

// One harbour of the world, an element of g_harbours.
struct HarbourRecord {
    QString name;                    ///< harbour name (find_harbour compares it exactly)
    QString bildinfostadtnummer;     ///< file name of the add-on harbour map; empty: pictures numbered by index
    QString land;                    ///< country
    QString einwohner;               ///< population, as text
    QString landwaehrung_name;       ///< name of the country's currency
    QString kurs_auf_dollar_bezogen; ///< exchange rate to the US dollar, as text; stored, not used
    double x = 0;                    ///< longitude (file: tenths of a degree)
    double y = 0;                    ///< latitude, positive toward the south (file: tenths)
    int32_t ortswartezeit = 0;       ///< waiting days in front of the harbour before entry
    double einkommensteuer = 0;      ///< income tax rate, fraction
    double prozwirksam = 0;          ///< factor on the running cost of ships of companies based here
    double treibstoffpreis = 0;      ///< base of the fuel price here
    game_list<int16_t> fracht_goods; ///< goods kinds shipped here, indices into g_goods
    game_list<double> fracht_weights; ///< weight of each goods-list entry (file number / 100)

    // The freight market: item k of every list belongs to offer k; position 1 is the placeholder.
    game_list<int16_t> o_frachtcodes;
    game_list<int16_t> o_frachtdest;
    game_list<double> o_frachtergtrag;
    game_list<double> o_frachtteu;
    game_list<double> o_frachtweight;
    game_list<double> o_frachtmindays;
    game_list<double> o_frachtlimit;
    game_list<double> o_frachtpen;
    game_list<int16_t> o_frachtreserve;

    double nebel = 0;                ///< fog, fraction
    double klippenrisiko = 0;        ///< risk of reefs and cliffs, fraction
    double kollisionsrisiko = 0;     ///< risk of collision, fraction
    double piratenrisiko = 0;        ///< risk of pirates, fraction
    double kriegsrisiko = 0;         ///< risk of war, fraction
    double seuchenrisiko = 0;        ///< risk of epidemics, fraction
    double schmuggelda = 0;          ///< chance of a smuggling offer, fraction
    int32_t schmuggelart = 0;        ///< kind of smuggling offered
    double zollgefahr = 0;           ///< risk of a customs check, fraction
    double HafenArbeiterStreik = 0;  ///< dock workers' strike; stored, not used
    double SchlepperStreik = 0;      ///< chance of a tug strike
    double schlepperkosten = 0;      ///< base of the tug cost
    double repda = 0;                ///< repair facilities, fraction; 0 none
    int16_t berth_count = DEFAULT_BERTH_COUNT; ///< anchorages: slots 0..berth_count - 1 of berth_table
    double berth_limit = NO_BERTH_LIMIT;       ///< largest berth value of the layout, m; NO_BERTH_LIMIT none
    int16_t anzfracht = 0;           ///< target number of offers of the market
    std::array<int32_t, 9> manual_entries_ok{}; ///< per company: successful entries steered by hand
    std::array<int32_t, 9> manual_entries{};    ///< per company: entries steered by hand, counted at the start
    std::array<int32_t, 9> port_entries{};      ///< per company: entries of any kind
    std::array<int16_t, BERTH_SLOTS> berth_table = free_berth_table(); ///< per slot the ship lying there, index into g_ships; BERTH_FREE
    QString kontinent;               ///< continent
    int16_t signature_ok = 0;        ///< 1 when the record's file passed the signature test
};

// Accepted ranges of the harbour fields: x and y in tenths of a degree, rates, factors and risks in per cent,
// a goods-list entry's number (its weight x 100; an entry outside is dropped).
inline constexpr catalogue_range HARBOUR_RANGES[] = {
    {"x", -1800, 1800},
    {"y", -900, 900},
    {"ortswartezeit", 0, 365},
    {"einkommensteuer", 0, 100},
    {"prozwirksam", 0, 1000},
    {"treibstoffpreis", 0, 1e6},
    {"fracht", 0, 1e5},
    {"nebel", 0, 100},
    {"klippenrisiko", 0, 100},
    {"kollisionsrisiko", 0, 100},
    {"piratenrisiko", 0, 100},
    {"kriegsrisiko", 0, 100},
    {"seuchenrisiko", 0, 100},
    {"schmuggelda", 0, 100},
    {"schmuggelart", 0, 100},
    {"zollgefahr", 0, 100},
    {"HafenArbeiterStreik", 0, 100},
    {"SchlepperStreik", 0, 100},
    {"schlepperkosten", 0, 1e7},
    {"repda", 0, 1000},
    {"anzfracht", 0, 1000},
};
