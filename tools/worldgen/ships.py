"""The ship types, in catalogue order, with the values derived from them and their side-view geometry.

Figures are those of real ships of each class and year; prices are thousands of US dollars of
the year the type came out. The side view's scale and water lines are worked out here, so that
the catalogue's `waterline` and `waterempty` are the rows the pictures are drawn with.
"""
import math
import re

# name | year | class | kind | drawing | TEU | reefer TEU | dwt | GT | length | beam | draught |
# knots | kW | passengers | cars | trailers | price | flags | special cargo
SHIPS = """
Box Pioneer 400|1966.4|CARGO|CONTAINER|container|400|0|9800|7500|140|20|8.2|16|6600|0|0|0|6000||
Feeder 300|1969.6|CARGO|CONTAINER|container|300|20|4500|3900|105|17.5|6.3|14|2300|0|0|0|2000||
Atlantic Box 1800|1972.3|CARGO|CONTAINER|container|1800|100|29000|26000|227|30.5|10.7|20|14400|0|0|0|20000||
Feeder 600|1977.5|CARGO|CONTAINER|container|600|40|8500|6800|125|21|7.6|15|4000|0|0|0|4900||
Panamax Box 3000|1980.2|CARGO|CONTAINER|container|3000|200|40000|37000|270|32.2|11.7|23|30000|0|0|0|42000||
Econ Box 4400|1985.1|CARGO|CONTAINER|container|4400|250|58000|57000|290|32.2|11.6|18|17000|0|0|0|48000||
Post-Panamax 4300|1988.5|CARGO|CONTAINER|container|4300|400|54000|60000|275|39.4|12|24|43000|0|0|0|65000||
Feeder 1000|1991.4|CARGO|CONTAINER|container|1000|100|13000|10000|150|23|8.6|18|8500|0|0|0|14000||
Post-Panamax 6600|1996.3|CARGO|CONTAINER|container|6600|700|78000|81000|318|42.8|14|25|55000|0|0|0|80000||
Sub-Panamax 2500|1998.7|CARGO|CONTAINER|container|2500|300|34000|28000|200|32.2|11.5|21|20000|0|0|0|30000||
Post-Panamax 8200|2003.2|CARGO|CONTAINER|container|8200|700|100000|93000|334|42.8|14.5|25|68000|0|0|0|85000||
ULCV 15000|2006.8|CARGO|CONTAINER|container|15000|1000|157000|170000|397|56.4|15.5|25.5|80000|0|0|0|150000||
Feeder 1700|2008.4|CARGO|CONTAINER|container|1700|200|22000|17000|170|27|9.5|19|12000|0|0|0|26000||
New Panamax 12000|2011.5|CARGO|CONTAINER|container|12000|1000|140000|141000|366|48.2|15.2|23|53000|0|0|0|110000||
ULCV 18000|2013.6|CARGO|CONTAINER|container|18000|1000|194000|195000|400|59|16|23|64000|0|0|0|185000||
Feeder 2500 Eco|2015.3|CARGO|CONTAINER|container|2500|400|33000|26000|190|32|10.5|19|13000|0|0|0|30000||
ULCV 21000|2017.5|CARGO|CONTAINER|container|21000|1000|197000|210000|400|58.8|16|22.5|60000|0|0|0|150000||
ULCV 23000|2019.8|CARGO|CONTAINER|container|23000|1500|229000|232000|400|61.5|16.5|22|60000|0|0|0|145000||
Feeder 1400|2020.4|CARGO|CONTAINER|container|1400|200|18000|14000|150|25|9|18|9000|0|0|0|21000||
Liberty Tramp 10800|1960.1|CARGO|CARGO|general|0|0|10800|7200|135|17.3|8.5|11|1860|0|0|0|1500||
Coaster 1200|1962.5|CARGO|CARGO|coaster|0|0|1200|900|70|11|4.5|11|750|0|0|0|900||
General Cargo 9000|1965.3|CARGO|CARGO|general|0|0|9000|6000|140|20|8.5|16|5500|0|0|0|3500||
Handysize Bulker 25000|1967.8|CARGO|CARGO|bulk|0|0|25000|15000|170|24|10|14|7000|0|0|0|5000||
Panamax Bulker 60000|1970.4|CARGO|CARGO|bulk|0|0|60000|33000|225|32.2|13|14.5|11000|0|0|0|12000||
Reefer Ship 10000|1973.6|CARGO|CARGO|reefer|0|0|10000|9000|150|21|9|21|13000|0|0|0|15000||
Multipurpose 12000|1976.2|CARGO|CARGO|general|350|0|12000|9000|145|22|9|15.5|7000|0|0|0|9000||
Coaster 2500|1978.9|CARGO|CARGO|coaster|0|0|2500|1900|85|13|5.5|12|1300|0|0|0|2500||
Capesize 150000|1980.6|CARGO|CARGO|bulk|0|0|150000|80000|280|45|17|14|16000|0|0|0|35000||
Handymax Bulker 42000|1984.3|CARGO|CARGO|bulk|0|0|42000|25000|185|30.5|11|14|8000|0|0|0|14000||
Multipurpose 15000|1987.7|CARGO|CARGO|general|800|0|15000|11000|155|23.5|9.5|14|8000|0|0|0|15000||
Panamax Bulker 73000|1990.5|CARGO|CARGO|bulk|0|0|73000|39000|225|32.2|14|14.5|10000|0|0|0|28000||
Coaster 4000|1993.2|CARGO|CARGO|coaster|0|0|4000|2900|95|14|6|12.5|2000|0|0|0|5000||
Supramax 52000|1997.6|CARGO|CARGO|bulk|0|0|52000|30000|190|32.2|12|14.5|9000|0|0|0|22000||
Capesize 172000|2000.3|CARGO|CARGO|bulk|0|0|172000|88000|289|45|17.8|14.5|16500|0|0|0|40000||
Multipurpose 8000|2004.5|CARGO|CARGO|general|500|0|8000|6500|120|20|7.5|14|4000|0|0|0|12000||
Kamsarmax 82000|2007.4|CARGO|CARGO|bulk|0|0|82000|44000|229|32.2|14.4|14.3|10000|0|0|0|40000||
VLOC 400000|2011.2|CARGO|CARGO|bulk|0|0|400000|200000|362|65|23|14.8|29000|0|0|0|110000||
Ultramax 64000|2014.7|CARGO|CARGO|bulk|0|0|64000|36000|200|32.2|13.3|14|8500|0|0|0|27000||
Coaster 5000 Eco|2016.3|CARGO|CARGO|coaster|0|0|5000|3500|100|15|6.5|12|1800|0|0|0|7000||
Newcastlemax 208000|2019.5|CARGO|CARGO|bulk|0|0|208000|107000|300|50|18.4|14|15000|0|0|0|52000||
Ocean Liner 1960|1960.2|LINERS|PASSENGERS|liner|0|0|10000|40000|240|30|9.5|27|55000|1500|0|0|45000|st5|
Island Ferry 300|1962.4|LINERS|FERRY|ferry|0|0|400|1500|65|13|3.5|14|1500|300|40|0|1200|roro st2|
Cruise Ship 700|1966.5|LINERS|PASSENGERS|cruise|0|0|3500|18000|170|24|7|21|15000|700|0|0|20000|st4|
Hovercraft SR-4|1968.7|LINERS|FERRY|hovercraft|0|0|60|200|40|23.8|0.5|65|10400|254|30|0|4500|roro st2|
Ro-Pax Ferry 1000|1970.5|LINERS|FERRY|ferry|0|0|2500|8000|130|21|5.5|20|12000|1000|250|20|15000|roro st3|
Cruise Ship 1000|1972.8|LINERS|PASSENGERS|cruise|0|0|4500|22000|195|26|7.5|21|18000|1000|0|0|35000|st4|
Coastal Ferry 600|1977.3|LINERS|FERRY|ferry|0|0|1500|5000|100|18|4.5|17|6000|600|120|15|8000|roro st2|
Cruise Ship 1400|1979.5|LINERS|PASSENGERS|cruise|0|0|5000|37000|215|28|7.5|21|21000|1400|0|0|90000|st5|
Night Ferry 2000|1984.2|LINERS|FERRY|ferry|0|0|4000|33000|165|28|6.5|21|24000|2000|500|60|60000|roro st3|
Cruise Ship 1800|1985.6|LINERS|PASSENGERS|cruise|0|0|6000|46000|240|29|7.5|21|25000|1800|0|0|150000|st5|
Cruise Ship 2600|1988.9|LINERS|PASSENGERS|cruise|0|0|7500|74000|268|32.2|7.6|22|32000|2600|0|0|200000|st5|
Fast Catamaran 450|1991.3|LINERS|FERRY|fastcat|0|0|400|3000|74|26|3|35|20000|450|80|0|15000|roro st3|
Cruise Ship 2700|1996.4|LINERS|PASSENGERS|cruise|0|0|9000|101000|290|36|8.2|22|46000|2700|0|0|350000|st5|
Ro-Pax Ferry 1500|1998.2|LINERS|FERRY|ferry|0|0|6000|36000|180|28|6.5|23|40000|1500|600|100|90000|roro st4|
Cruise Ship 3100|2003.5|LINERS|PASSENGERS|cruise|0|0|10000|116000|294|36|8.5|22|60000|3100|0|0|450000|st5|
Ocean Liner 2004|2004.1|LINERS|PASSENGERS|liner|0|0|19000|149000|345|41|10|30|86000|2620|0|0|800000|st6|
Fast Ferry 1000|2006.6|LINERS|FERRY|fastcat|0|0|1000|10000|112|27|4|38|36000|1000|250|0|60000|roro st3|
Mega Cruise Ship 5400|2010.1|LINERS|PASSENGERS|cruise|0|0|15000|225000|360|47|9.3|22|97000|5400|0|0|1200000|st5|
Island Ferry 400|2012.7|LINERS|FERRY|ferry|0|0|800|4000|75|16|3.5|15|3000|400|80|10|12000|roro st2|
Cruise Ship 4200|2016.4|LINERS|PASSENGERS|cruise|0|0|12000|168000|348|41|8.8|22|62000|4200|0|0|900000|st5|
LNG Ro-Pax 2800|2018.6|LINERS|FERRY|ferry|0|0|8000|60000|220|31|7|22|45000|2800|800|150|180000|roro st4|
Expedition Cruise 260|2020.2|LINERS|PASSENGERS|cruise|0|0|1500|10000|128|21|5.3|15|10000|260|0|0|80000|icebreaking st6|
T2 Tanker 16000|1960.5|SPECIAL|TANKER|tanker|0|0|16600|10400|160|20.7|9.2|15|5000|0|0|0|2500||crude oil
Coastal Tanker 3000|1961.7|SPECIAL|TANKER|tanker|0|0|3000|2000|90|13.5|6|12|1200|0|0|0|1000||oil products
VLCC 210000|1968.3|SPECIAL|TANKER|tanker|0|0|210000|105000|325|49|19.5|16|22000|0|0|0|18000||crude oil
LPG Carrier 20000 m3|1970.5|SPECIAL|TANKER|lpg|0|0|16000|14000|160|25|9.5|16|8000|0|0|0|20000||liquified gas
Product Tanker 30000|1972.6|SPECIAL|TANKER|tanker|0|0|30000|18000|180|27|10.5|15|9000|0|0|0|9000||oil products
LNG Carrier 125000 m3|1975.4|SPECIAL|TANKER|lng_moss|0|0|70000|95000|285|46|11.5|19.5|30000|0|0|0|100000||liquified gas
ULCC 550000|1976.8|SPECIAL|TANKER|tanker|0|0|550000|275000|414|63|28.5|16|48000|0|0|0|90000||crude oil
Aframax 85000|1979.3|SPECIAL|TANKER|tanker|0|0|85000|45000|240|41|13.5|14.5|13000|0|0|0|25000||crude oil
LPG Carrier 12000 m3|1980.5|SPECIAL|TANKER|lpg|0|0|9000|8000|130|20|8|15|5000|0|0|0|12000||liquified gas
Coastal Tanker 5000|1982.5|SPECIAL|TANKER|tanker|0|0|5000|3300|100|16|6.5|12.5|2200|0|0|0|6000||oil products
LNG Carrier 130000 m3|1984.6|SPECIAL|TANKER|lng_moss|0|0|72000|100000|290|47|11.5|19|29000|0|0|0|150000||liquified gas
Suezmax 140000|1986.2|SPECIAL|TANKER|tanker|0|0|140000|78000|274|48|16.5|14.5|16000|0|0|0|40000||crude oil
LPG Carrier 35000 m3|1989.4|SPECIAL|TANKER|lpg|0|0|28000|23000|180|29|10.5|16|9500|0|0|0|35000||liquified gas
Chemical Tanker 20000|1990.7|SPECIAL|TANKER|chemical|0|0|20000|13000|160|24|10|14.5|7000|0|0|0|30000||chemicals
VLCC 300000|1993.3|SPECIAL|TANKER|tanker|0|0|300000|156000|330|58|21|15.5|25000|0|0|0|95000||crude oil
VLGC 80000 m3|1996.5|SPECIAL|TANKER|lpg|0|0|55000|47000|225|36.6|11.5|16.5|13000|0|0|0|70000||liquified gas
MR Product Tanker 47000|2000.2|SPECIAL|TANKER|tanker|0|0|47000|28000|183|32.2|12.2|14.5|9500|0|0|0|33000||oil products
LNG Carrier 138000 m3|2002.3|SPECIAL|TANKER|lng_moss|0|0|75000|100000|280|46|11.5|19.5|28000|0|0|0|160000||liquified gas
Aframax 115000|2003.6|SPECIAL|TANKER|tanker|0|0|115000|62000|250|44|15|15|14000|0|0|0|50000||crude oil
LNG Carrier 155000 m3|2007.3|SPECIAL|TANKER|lng_membrane|0|0|80000|105000|290|44|11.5|19.5|30000|0|0|0|210000||liquified gas
Q-Max LNG 266000 m3|2008.8|SPECIAL|TANKER|lng_membrane|0|0|128000|164000|345|55|12|19.5|37000|0|0|0|300000||liquified gas
Chemical Tanker 8000|2010.5|SPECIAL|TANKER|chemical|0|0|8000|5500|115|18|7.5|13.5|3500|0|0|0|14000||chemicals
VLCC 320000 Eco|2013.4|SPECIAL|TANKER|tanker|0|0|320000|160000|333|60|22.5|15|25000|0|0|0|95000||crude oil
VLGC 84000 m3 Eco|2014.5|SPECIAL|TANKER|lpg|0|0|57000|48000|230|36.6|11.6|17|12500|0|0|0|75000||liquified gas
Product Tanker 50000 Eco|2016.6|SPECIAL|TANKER|tanker|0|0|50000|29000|183|32.2|13|14.5|8500|0|0|0|35000||oil products
Arctic LNG 172000 m3|2018.1|SPECIAL|TANKER|lng_membrane|0|0|96000|128000|299|50|12|19.5|45000|0|0|0|320000|icebreaking|liquified gas
Aframax 114000 LNG-fuelled|2020.6|SPECIAL|TANKER|tanker|0|0|114000|62000|250|44|15|14.5|13000|0|0|0|60000||crude oil
Coastal Tanker 6500|2021.2|SPECIAL|TANKER|tanker|0|0|6500|4300|110|17|7|12.5|2600|0|0|0|14000||oil products
Icebreaking Cargo 6000|1962.8|SPECIAL|CARGO|icecargo|0|0|6000|4500|122|18|7|14|4400|0|0|0|6000|icebreaking|
Orlyonok|1972.9|SPECIAL|PASSENGERS|ekranoplan|0|0|28|140|58|31.5|1.5|215|30000|150|0|0|30000|surface st1|
Car Carrier 4000|1975.7|SPECIAL|FERRY|carcarrier|0|0|13000|40000|180|32.2|9|18|11000|0|4000|50|25000|roro|cars
Ro-Ro Cargo 150 Trailers|1980.3|SPECIAL|FERRY|roro|0|0|9000|14000|150|23|7|17|9000|0|300|150|18000|roro|trailers
Heavy-Lift Semi-Submersible 32000|1983.6|SPECIAL|CARGO|semisub|0|0|32000|23000|180|32.2|9.5|14|9000|0|0|0|35000||project cargo
Livestock Carrier 10000|1987.4|SPECIAL|CARGO|livestock|0|0|10000|9000|140|22|7.5|16|7000|0|0|0|20000||livestock
Cargo Submarine 10000|1994.8|SPECIAL|CARGO|submarine|0|0|10000|15000|150|16|11|17|30000|0|0|0|120000|submarine|
PCTC 6000|1997.2|SPECIAL|FERRY|carcarrier|0|0|18000|57000|200|32.2|10|20|14000|0|6000|200|50000|roro|cars
Heavy-Lift Multipurpose 17000|2002.5|SPECIAL|CARGO|heavylift|0|0|17000|12000|160|25|9.5|15.5|9000|0|0|0|40000||project cargo
Ro-Ro Cargo 250 Trailers|2008.7|SPECIAL|FERRY|roro|0|0|12000|33000|200|26.5|7|20|19000|0|500|250|55000|roro|trailers
Icebreaking Multipurpose 18000|2012.3|SPECIAL|CARGO|icecargo|0|0|18000|13000|169|23|10|15|13000|0|0|0|50000|icebreaking|
PCTC 8500|2016.5|SPECIAL|FERRY|carcarrier|0|0|21000|75000|200|36.5|11|20|15000|0|8500|400|75000|roro|cars
Livestock Carrier 20000|2019.6|SPECIAL|CARGO|livestock|0|0|20000|23000|190|32|9.5|18|13000|0|0|0|60000||livestock
Heavy-Lift Semi-Submersible 50000|2021.1|SPECIAL|CARGO|semisub|0|0|50000|35000|216|43|10.5|14|12000|0|0|0|90000||project cargo
"""

FIELDS = ("name", "year", "cat", "sub", "draw", "teu", "reefer", "dwt", "gt", "length", "beam",
          "draught", "knots", "kw", "pax", "cars", "trailers", "price", "flags", "special")
NUMBERS = ("year", "teu", "reefer", "dwt", "gt", "length", "beam", "draught", "knots", "kw", "pax",
           "cars", "trailers", "price")


def slug(name):
    if name == "Orlyonok":
        return name
    return re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")


def _engine(s):
    """Specific fuel use (g/kWh) and engine sound of the type's machinery."""
    year, draw = s["year"], s["draw"]
    if draw in ("hovercraft", "ekranoplan"):
        return 290, "turbine"
    if draw == "submarine":
        return 200, "electric"
    if draw == "fastcat":
        return 215, "turbine"
    steam = (draw in ("lng_moss", "lng_membrane") and year < 2005) or \
        (s["kw"] >= 20000 and year < 1980) or draw == "liner" and year < 1970
    if steam:
        return 285, "steam"
    sfc = 215 if year < 1975 else 195 if year < 1990 else 178 if year < 2010 else 165
    return sfc, "diesel_slow" if s["length"] >= 150 else "diesel_medium"


ENDURANCE = {"container": 45, "bulk": 60, "tanker": 55, "lpg": 45, "lng_moss": 35,
             "lng_membrane": 35, "chemical": 45, "general": 50, "coaster": 40, "reefer": 40,
             "liner": 12, "cruise": 14, "ferry": 6, "fastcat": 2, "hovercraft": 0.4,
             "ekranoplan": 0.35, "icecargo": 35, "carcarrier": 30, "roro": 15, "semisub": 40,
             "heavylift": 40, "livestock": 25, "submarine": 30}
HANDLING = {"container": 2, "bulk": 5, "tanker": 2, "lpg": 2, "lng_moss": 2, "lng_membrane": 2,
            "chemical": 3, "general": 6, "coaster": 3, "reefer": 4, "liner": 1, "cruise": 1,
            "ferry": 1, "fastcat": 1, "hovercraft": 1, "ekranoplan": 1, "icecargo": 5,
            "carcarrier": 2, "roro": 1, "semisub": 8, "heavylift": 6, "livestock": 3,
            "submarine": 4}
CORROSION = {"tanker": 1.3, "chemical": 1.6, "bulk": 1.2, "lpg": 1.1, "lng_moss": 1.0,
             "lng_membrane": 1.0, "cruise": 0.8, "liner": 0.8, "ferry": 0.9, "fastcat": 0.9,
             "hovercraft": 1.4, "ekranoplan": 1.5, "submarine": 1.1, "livestock": 1.3}


# A computer company's ship leaves port only with this much fuel to spare at arrival, and crawls at a
# quarter of its top speed when its tanks cannot promise it: cargo ships carry it on top of their endurance.
DEPARTURE_RESERVE = 200


def short_sea(s):
    """Coasters and the feeders below 1,000 TEU: small crews whatever their year, and a small owner's overhead."""
    return s["draw"] == "coaster" or (s["name"].startswith("Feeder") and s["teu"] < 1000)


# Cargo types from 1980 on sell at this multiple of their year's newbuilding price (the table's figure). A computer
# ship sails laden on nearly every leg and pays no port dues, so it earns two to three times a real ship's margin;
# at the real price its payback was a third of a real one and the computer fleets grew without bound. The multiple
# keeps within a factor of 2 of the real price (data/README.md, the economy's calibration runs).
LATER_CARGO_PRICE = 2.0
LATER_CARGO_YEAR = 1980
# Their delivery time in days: the first ships of a type come three years after the order, as a yard's order book
# of the 1990s to 2010s had it (two to four years); the game shortens it by the days since the type's year.
LATER_CARGO_DELIVERY = 1100


# Cargo types from before 1975 leave this many ships (before the wizard's scaling by companies) on the second-hand
# market: by the 2000s most ships of the 1960s were scrapped (bulkers go at 25 to 30 years); a few dozen of them at a
# quarter of their new price, earning what a new ship earns, carried whole computer fleets.
OLD_CARGO_STOCK = 4
OLD_CARGO_YEAR = 1975


def later_cargo(s):
    return s["cat"] == "CARGO" and s["year"] >= LATER_CARGO_YEAR


def price_of(s):
    """The catalogue's price (`preis_max`, thousands of USD) of a type of the table."""
    if later_cargo(s):
        return round(s["price"] * LATER_CARGO_PRICE)
    return s["price"]


def derived(s):
    """Catalogue values worked out from the figures of the table."""
    sfc, sound = _engine(s)
    per_day = s["kw"] * sfc * 24 / 1e6
    bunker = max(5, int(round(per_day * ENDURANCE[s["draw"]] / 10.0)) * 10)
    if s["cat"] == "CARGO":
        bunker += DEPARTURE_RESERVE
    passenger = s["cat"] == "LINERS" or s["pax"] > 0
    old = s["year"] < 1975
    if passenger:
        crew = int(round(s["pax"] * (0.4 if s["draw"] in ("cruise", "liner") else 0.08))) + 12
    else:
        # Coasters sail with about half an ocean-going ship's crew, small feeders with ten.
        base = 7 if s["draw"] == "coaster" else 10 if short_sea(s) else 12
        crew = int(round((base + s["gt"] / 20000.0) * (1.6 if old and not short_sea(s) else 1.0)))
    running = (600 if short_sea(s) else 1200) + s["gt"] * 0.07 + crew * 140 + s["pax"] * 8
    price = price_of(s)
    status = 0 if price < 5000 else 1 if price < 15000 else 2 if price < 40000 else \
        4 if price < 100000 else 6 if price < 300000 else 10
    stock = 12 if price < 10000 else 8 if price < 40000 else 5 if price < 150000 else 3
    if s["cat"] == "CARGO" and s["year"] < OLD_CARGO_YEAR:
        stock = OLD_CARGO_STOCK
    thrusters = (1, 1) if s["draw"] in ("cruise", "ferry", "fastcat", "roro", "carcarrier",
                                        "liner") and s["year"] >= 1970 else \
        (1, 0) if s["year"] >= 1985 and s["draw"] in ("container", "general", "heavylift",
                                                       "icecargo", "chemical") else (0, 0)
    firstclass = int(round(s["pax"] * (0.15 if s["draw"] in ("cruise", "liner") else 0.05)))
    return dict(
        nrt=int(round(s["gt"] * (0.35 if passenger else 0.45))), crew=crew, bunkerkap=bunker,
        treibstoffverbrauch=sfc, betriebskosten=int(round(running / 10.0)) * 10,
        korrosionsfak=CORROSION.get(s["draw"], 1.0), umschlagzeit=HANDLING[s["draw"]],
        statusreq=status, delivertime=LATER_CARGO_DELIVERY if later_cargo(s) else min(720, 120 + int(price / 400)), maxshipavailable=stock,
        bugstrahl=thrusters[0], heckstrahl=thrusters[1], firstclass=firstclass, sndfile=sound,
        sndscale=round(max(0.7, min(1.4, 1.6 - s["length"] / 350.0)), 2), sndoffset=0)


# Side view: metres of hull depth per metre of draught, and how deep an empty ship floats.
DEPTH = {"container": 1.6, "bulk": 1.38, "tanker": 1.35, "lpg": 1.7, "lng_moss": 2.3,
         "lng_membrane": 2.3, "chemical": 1.45, "general": 1.5, "coaster": 1.55, "reefer": 1.6,
         "liner": 2.4, "cruise": 2.0, "ferry": 2.5, "fastcat": 2.8, "hovercraft": 6.0,
         "ekranoplan": 4.0, "icecargo": 1.55, "carcarrier": 3.6, "roro": 2.6, "semisub": 1.4,
         "heavylift": 1.5, "livestock": 1.6, "submarine": 1.3}
BALLAST = {"container": 0.65, "bulk": 0.45, "tanker": 0.45, "lpg": 0.6, "lng_moss": 0.85,
           "lng_membrane": 0.85, "chemical": 0.5, "general": 0.55, "coaster": 0.5, "reefer": 0.6,
           "liner": 0.9, "cruise": 0.92, "ferry": 0.85, "fastcat": 0.85, "hovercraft": 1.0,
           "ekranoplan": 1.0, "icecargo": 0.55, "carcarrier": 0.8, "roro": 0.75, "semisub": 0.5,
           "heavylift": 0.55, "livestock": 0.7, "submarine": 1.0}


def superstructure(s):
    """Height above the main deck (m) of the tallest part: stacks, decks, bridge, mast or tail."""
    d, L = s["draw"], s["length"]
    if d == "container":
        tiers = 3 + min(8, int(math.log(max(s["teu"], 200) / 150.0, 1.6)))
        return max(tiers * 2.6, 14 + L / 40.0)
    if d in ("cruise", "liner"):
        decks = 6 if s["pax"] < 1000 else 8 if s["pax"] < 2000 else 11 if s["pax"] < 3500 else 14
        return decks * 2.9 + (6 if d == "liner" else 3)
    if d in ("ferry", "fastcat"):
        return 12 + s["pax"] / 300.0
    if d == "carcarrier":
        return 4
    if d == "hovercraft":
        return 4
    if d == "ekranoplan":
        return 9
    if d == "submarine":
        return 7
    if d in ("lng_moss",):
        return 14
    return 12 + L / 40.0


def sideview(s):
    """Picture size, metres-to-pixel scale, rows of the loaded and empty water lines, and heights."""
    L, T = s["length"], s["draught"]
    depth = T * DEPTH[s["draw"]]
    above = depth - T + superstructure(s)
    width = min(500, int(round(150 + L * 0.85)))
    scale = (width - 12) / float(L)
    scale = min(scale, 86.0 / above, 52.0 / max(T, 0.5))
    width = int(round(L * scale)) + 12
    waterline = int(math.ceil(above * scale)) + 3
    height = waterline + int(math.ceil(T * scale)) + 3
    empty = waterline + int(round(T * (1 - BALLAST[s["draw"]]) * scale))
    return dict(width=width, height=height, scale=scale, waterline=waterline,
                waterempty=min(empty, height), depth=depth, above=above)


def ships():
    rows = []
    for line in SHIPS.strip().splitlines():
        s = dict(zip(FIELDS, line.split("|")))
        for k in NUMBERS:
            s[k] = float(s[k])
        s["picture"] = slug(s["name"])
        rows.append(s)
    return rows
