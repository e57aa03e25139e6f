"""Writes the catalogues data/harbors/good/good0.xml, data/harbors/town/town0.xml, data/ships/ship/ship0.xml.

Remake with:  tools/worldgen/make.sh catalogues

Windows-1252 text with CR LF line ends, one element per record field. The files carry an empty
<signature> for the signing tool (catsign) to fill; the timestamp is fixed, so a remake without
a change to the tables gives the same bytes.
"""
import os
import sys

import goods
import harbours
import ships

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
TIMESTAMP = "2021-03-31 12:00:00"
START_YEARS = range(1975, 2022)


def fmt(v):
    if isinstance(v, float):
        if v == int(v):
            return str(int(v))
        return ("%.3f" % v).rstrip("0").rstrip(".")
    return str(v)


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write(path, root, tag, records):
    lines = ['<?xml version="1.0" encoding="windows-1252"?>', "<%s>" % root,
             "<timestamp>%s</timestamp>" % TIMESTAMP, "<signature></signature>"]
    for rec in records:
        lines.append("<%s>" % tag)
        for key, value in rec:
            lines.append("  <%s>%s</%s>" % (key, escape(fmt(value)), key))
        lines.append("</%s>" % tag)
    lines.append("</%s>" % root)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def goods_records():
    out = []
    for i, g in enumerate(goods.goods()):
        out.append([
            ("warenname", g["name"]), ("frachtcode", i), ("startjahr", g["year"]),
            ("tonperteu", g["tons"]), ("ertragprotag", g["pay"]),
            ("auftrittwahrscheinlichkeit", g["occurs"]), ("teutyp", goods.amount_of(g)),
            ("terminwahrscheinlichkeit", g["tight"]), ("korrisionsfaktor", g["corrosion"]),
            ("bildname", ships.slug(g["name"])), ("containertype", g["cls"]),
            ("brennbar", g["fire"]), ("explosiv", g["explosion"]), ("radioaktiv", 0),
            ("infektioes", g["infection"]), ("handelkrit", g["critical"]),
            ("allgemeine_beschreibung", g["text"])])
    return out


COST_LEVEL = {"Europe": 110, "North America": 110, "Australia": 108, "Asia": 95,
              "Middle East": 95, "Africa": 90, "South America": 95}
COST_COUNTRY = {"Japan": 118, "Norway": 122, "Switzerland": 120, "Singapore": 104, "Hong Kong": 106,
                "Iceland": 118, "Denmark": 115, "India": 85, "Bangladesh": 82, "Vietnam": 85}
CHEAP_FUEL = {"Rotterdam": 168, "Singapore": 165, "Houston": 170, "Dubai": 168, "Antwerp": 170,
              "Busan": 175, "Hong Kong": 175, "Panama": 172, "Gibraltar": 170, "Algeciras": 170}
STRICT_CUSTOMS = {"Singapore", "Japan", "Norway", "Australia", "New Zealand", "Iceland",
                  "Saudi Arabia", "United Arab Emirates", "Kuwait", "Qatar"}
FOGGY = {"Halifax": 45, "Boston": 25, "San Francisco": 40, "Prince Rupert": 35, "Anchorage": 25,
         "London": 30, "Felixstowe": 30, "Rotterdam": 25, "Antwerp": 25, "Hamburg": 25,
         "Bremerhaven": 25, "Le Havre": 20, "Southampton": 20, "Dublin": 20, "Glasgow": 25,
         "Liverpool": 20, "Gothenburg": 20, "St. Petersburg": 20, "Reykjavik": 30, "Bergen": 25,
         "Vladivostok": 30, "Busan": 15, "Incheon": 25, "Shanghai": 20, "Qingdao": 25,
         "Dalian": 25, "Tianjin": 20, "Montevideo": 15, "Buenos Aires": 15, "Punta Arenas": 20,
         "Seattle": 25, "Vancouver": 25, "Hobart": 15, "Wellington": 15}


def town_records():
    goods_names = set(g["name"] for g in goods.goods()[1:])
    out = []
    for h in harbours.harbours():
        size, land, cont, risk = h["size"], h["land"], h["continent"], h["risk"]
        anz, wait, tug, dock = harbours.SIZE_VALUES[size]
        currency, rate = harbours.CURRENCIES[land]
        cost = COST_COUNTRY.get(land, COST_LEVEL[cont])
        fuel = CHEAP_FUEL.get(h["name"], 185 + (5 - size) * 8 + (15 if cont in (
            "Africa", "Australia") else 0))
        freight = harbours.freight_list(h)
        for name, _ in freight:
            assert name in goods_names, (h["name"], name)
        strict = land in STRICT_CUSTOMS
        smuggle_kind = 0 if strict else 1 if cont == "South America" else \
            2 if cont in ("Asia", "Africa") else 3
        busy = 4 + 2 * size + (6 if h["name"] in ("Singapore", "Rotterdam", "Felixstowe",
                                                   "Shanghai", "Hong Kong", "Dover") else 0)
        strike = {"France": 9, "Italy": 6, "Greece": 6, "Spain": 5, "Belgium": 5,
                  "United Kingdom": 4, "Argentina": 7, "Brazil": 5, "Nigeria": 5}.get(land, 1)
        out.append([
            ("name", h["name"]), ("bildinfostadtnummer", ""), ("land", land),
            # Plain digits: the harbour board reads the leading number.
            ("einwohner", h["pop"].replace(",", "")), ("landwaehrung_name", currency),
            ("kurs_auf_dollar_bezogen", rate),
            ("x", harbours._tenths(h["lon"])), ("y", -harbours._tenths(h["lat"])),
            ("ortswartezeit", wait), ("einkommensteuer", harbours.TAX.get(land, 20)),
            ("prozwirksam", cost), ("treibstoffpreis", fuel),
            ("fracht", ",".join("%s,%d" % (n, w) for n, w in freight)),
            ("nebel", FOGGY.get(h["name"], 5 if abs(h["lat"]) < 30 else 10)),
            ("klippenrisiko", 4 + (6 - size) * 2), ("kollisionsrisiko", busy),
            ("piratenrisiko", risk.get("pirates", 0)), ("kriegsrisiko", risk.get("war", 0)),
            ("seuchenrisiko", risk.get("epidemic", 1)),
            ("schmuggelda", 0 if strict else 4 + (3 if smuggle_kind < 3 else 0)),
            ("schmuggelart", smuggle_kind), ("zollgefahr", 60 if strict else 25 + 5 * size),
            ("HafenArbeiterStreik", strike), ("SchlepperStreik", strike),
            ("schlepperkosten", tug), ("repda", dock), ("anzfracht", anz), ("kontinent", cont)])
    return out


def ship_records():
    out = []
    for i, s in enumerate(ships.ships()):
        d = ships.derived(s)
        v = ships.sideview(s)
        out.append([
            ("schiffsname", s["name"]), ("index", 1001 + i), ("kategorie_typ", s["cat"]),
            ("sub_typ", s["sub"]), ("bildinforeferenz", s["picture"]), ("TEU", s["teu"]),
            ("kuehlschiff_TEU", s["reefer"]), ("baujahr", s["year"]), ("preis_max", ships.price_of(s)),
            ("max_geschw", s["knots"]), ("treibstoffverbrauch", d["treibstoffverbrauch"]),
            ("kw", s["kw"]), ("laenge", s["length"]), ("breite", s["beam"]),
            ("tiefgang", s["draught"]), ("brt", s["gt"]), ("nrt", d["nrt"]), ("dwt", s["dwt"]),
            ("statusreq", d["statusreq"]), ("delivertime", d["delivertime"]),
            ("anzahl_passagiere", s["pax"]), ("firstclass", d["firstclass"]),
            ("crew", d["crew"]), ("bugstrahl", d["bugstrahl"]), ("heckstrahl", d["heckstrahl"]),
            ("bunkerkap", d["bunkerkap"]), ("betriebskosten", d["betriebskosten"]),
            ("korrosionsfak", d["korrosionsfak"]), ("umschlagzeit", d["umschlagzeit"]),
            ("moegliche_optionen", 0), ("sonderschiff_frachtart", s["special"]),
            ("sonderinfos", "steam turbine" if d["sndfile"] == "steam" else ""),
            ("flags", s["flags"]), ("cars", s["cars"]), ("trailers", s["trailers"]),
            ("maxshipavailable", d["maxshipavailable"]), ("waterline", v["waterline"]),
            ("waterempty", v["waterempty"]), ("sndfile", d["sndfile"]),
            ("sndscale", d["sndscale"]), ("sndoffset", d["sndoffset"])])
    return out


def mask_of(s):
    if s["draught"] > 18.9 or s["beam"] > 50:
        return "map5"
    return "map4" if s["beam"] > 32.6 else "map3"


def coverage():
    """Every start year offers a new type (under 8 years old) of each class and kind."""
    groups = {"container ships": lambda s: s["cat"] == "CARGO" and s["sub"] == "CONTAINER",
              "cargo ships": lambda s: s["cat"] == "CARGO" and s["sub"] == "CARGO",
              "cruise and liners": lambda s: s["cat"] == "LINERS" and s["sub"] == "PASSENGERS",
              "ferries": lambda s: s["cat"] == "LINERS" and s["sub"] == "FERRY",
              "oil tankers": lambda s: s["sub"] == "TANKER" and s["special"] != "liquified gas",
              "gas tankers": lambda s: s["sub"] == "TANKER" and s["special"] == "liquified gas",
              "special ships": lambda s: s["cat"] == "SPECIAL" and s["sub"] != "TANKER"}
    gaps = []
    for name, test in groups.items():
        years = [int(s["year"]) for s in ships.ships() if test(s)]
        for y in START_YEARS:
            limit = 35 if name == "special ships" else 8
            if not any(0 <= y - b < limit for b in years):
                gaps.append("%s: none new in %d" % (name, y))
    return gaps


def main():
    write(os.path.join(DATA, "harbors", "good", "good0.xml"), "goods", "good", goods_records())
    write(os.path.join(DATA, "harbors", "town", "town0.xml"), "towns", "town", town_records())
    write(os.path.join(DATA, "ships", "ship", "ship0.xml"), "ships", "ship", ship_records())
    gaps = coverage()
    for g in gaps:
        print("gap:", g)
    counts = {}
    for s in ships.ships():
        counts[mask_of(s)] = counts.get(mask_of(s), 0) + 1
    print("%d goods, %d harbours, %d ship types %s" % (
        len(goods.goods()), len(harbours.harbours()), len(ships.ships()), sorted(counts.items())))
    return 1 if gaps else 0


if __name__ == "__main__":
    sys.exit(main())
