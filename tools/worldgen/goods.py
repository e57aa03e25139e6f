"""The kinds of freight, in catalogue order: index 0 is the placeholder, index 21 the passengers.

Classes (containertype): -1 passengers, 0 standard containers (dry bulk too, counted in units of
`tonperteu` tonnes), 1 refrigerated, 2 vehicles in container slots, 3 special cargo, 4 living cargo,
5 tank cargo, 6 gas, 7 heated cargo, 20 car places, 21 trailer places.
Pay (`ertragprotag`) is US dollars per unit and day at sea; probabilities and risks are percent.
"""

# name | class | from year | t per unit | pay | occurs % | typical amount | tight deadline % |
# corrosion | fire % | explosion % | infection % | trade criticality % | description
GOODS = """
Ballast|0|1900|0|0|0|0|0|0|0|0|0|0|No freight: the ship sails empty to its destination.
Consumer goods|0|1950|9|40|60|500|30|0|2|0|0|10|Household wares, toys and clothing in standard containers.
Electronics|0|1965|7|58|50|300|45|0|2|0|0|20|Computers, phones and appliances; valuable and urgent.
Textiles|0|1950|8|35|55|400|30|0|3|0|0|10|Cloth, garments and shoes.
Machinery|0|1950|14|48|45|250|35|0|1|0|0|15|Machine tools, pumps and engines, crated in containers.
Furniture|0|1950|8|32|40|300|20|0|3|0|0|5|Flat-packed and upholstered furniture.
Auto parts|0|1960|12|45|45|300|50|0|1|0|0|15|Components for car assembly plants, delivered just in time.
Chemicals liquid|0|1950|20|48|40|225|25|2|5|2|0|25|Liquid chemicals in tank containers; corrosive.
Chemicals gases|0|1950|18|55|30|150|25|1|4|6|0|25|Compressed industrial gases in pressure containers.
Pharmaceuticals|1|1960|6|85|35|120|80|0|1|0|0|30|Medicines kept cool in refrigerated containers.
Frozen meat|1|1950|22|65|50|225|70|0|0|0|1|10|Beef and lamb, deep frozen.
Bananas|1|1950|18|60|55|300|90|0|0|0|0|5|Green bananas ripening under controlled cooling.
Fruit and vegetables|1|1950|19|62|50|250|80|0|0|0|0|5|Citrus, apples, grapes and fresh vegetables.
Fish|1|1950|20|65|45|225|80|0|0|0|1|5|Frozen fish and seafood.
Cars|20|1950|1.4|55|55|150|30|0|2|0|0|15|New cars driven on board over the ramp.
Trucks and buses|2|1950|10|60|35|75|25|0|2|0|0|10|Heavy vehicles stowed in container slots.
Construction machinery|2|1950|20|75|30|50|25|0|1|0|0|10|Excavators, cranes and loaders.
Project cargo|3|1950|40|300|30|24|40|0|1|0|0|20|Turbines, transformers and plant modules.
Livestock|4|1950|12|200|35|150|60|0|0|0|3|5|Cattle and sheep in pens, fed and watered on the voyage.
Crude oil|5|1900|1000|700|45|150|10|1|8|3|0|40|Crude oil for the refineries.
Refined products|5|1900|1000|1700|45|40|20|1|10|6|0|30|Gasoline, diesel and jet fuel.
Passengers|-1|1900|0|70|35|100|60|0|0|0|0|0|Travellers and their luggage.
Vegetable oil|5|1950|500|1400|35|20|20|0|3|0|0|10|Sunflower, rapeseed and soybean oil.
LNG|6|1964|1000|3800|35|30|15|0|5|8|0|35|Liquefied natural gas at minus 162 degrees.
LPG|6|1950|800|2800|35|25|15|0|6|9|0|20|Propane and butane under pressure.
Ammonia|6|1950|800|3700|30|20|20|2|2|4|0|15|Refrigerated ammonia for fertiliser plants.
Heavy fuel oil|7|1900|1000|2500|40|40|10|1|5|1|0|15|Residual fuel oil, kept heated to flow.
Bitumen|7|1900|500|2300|30|15|10|0|3|0|0|5|Road asphalt carried hot.
Palm oil|7|1960|500|800|40|25|20|0|3|0|0|10|Crude palm oil, heated in the tanks.
Coal|0|1900|28|20|55|14000|5|0|4|1|0|20|Steam and coking coal in bulk.
Iron ore|0|1900|30|17|55|15000|5|0|0|0|0|20|Iron ore fines and pellets in bulk.
Grain|0|1900|26|29|55|12500|10|0|2|1|0|20|Wheat, maize and barley in bulk.
Soybeans|0|1960|26|46|50|12500|10|0|2|0|0|15|Soybeans in bulk.
Fertiliser|0|1900|27|38|45|7500|10|2|2|3|0|10|Urea, potash and phosphate.
Cement|0|1900|28|56|40|6000|10|1|0|0|0|5|Cement and clinker in bulk.
Steel products|3|1900|25|45|45|600|15|0|0|0|0|15|Coils, plates, beams and pipes.
Scrap metal|0|1900|22|42|40|6000|5|1|1|0|0|5|Steel scrap for the furnaces.
Timber|3|1900|20|32|45|500|10|0|4|0|0|5|Logs and sawn wood.
Paper|0|1900|16|35|40|400|15|0|4|0|0|5|Newsprint, pulp and paper rolls.
Copper ore|0|1900|30|36|40|6000|10|1|0|0|0|15|Copper concentrate in bulk.
Bauxite|0|1900|30|28|40|9000|5|0|0|0|0|10|Aluminium ore in bulk.
Sugar|0|1900|26|31|45|7500|10|0|2|1|0|10|Raw sugar in bulk.
Rice|0|1900|25|35|45|5000|15|0|1|0|0|10|Milled rice in bags.
Cotton|0|1900|18|30|40|500|15|0|6|0|0|10|Baled raw cotton.
Rubber|0|1900|20|22|40|360|15|0|4|0|0|10|Natural rubber bales.
Coffee|0|1900|18|22|45|500|30|0|1|0|0|10|Green coffee beans in bags.
Cocoa|0|1900|18|22|45|500|30|0|1|0|0|10|Cocoa beans in bags.
Tea|0|1900|14|25|40|300|30|0|1|0|0|5|Tea chests.
Spices|0|1900|12|30|35|200|30|0|1|0|0|5|Pepper, cloves, vanilla and cinnamon.
Tobacco|0|1900|14|28|35|250|25|0|4|0|0|5|Leaf tobacco in bales.
Wine and spirits|0|1900|16|35|40|450|30|0|2|0|0|5|Wine, whisky and spirits.
Trailers|21|1960|25|90|45|60|40|0|2|0|0|10|Road trailers rolled on board.
Yachts|3|1960|15|400|20|12|40|0|2|0|0|5|Motor and sailing yachts in cradles.
Wind turbines|3|1995|60|350|25|18|35|0|1|0|0|15|Blades, towers and nacelles.
"""

FIELDS = ("name", "cls", "year", "tons", "pay", "occurs", "amount", "tight", "corrosion", "fire",
          "explosion", "infection", "critical", "text")


# Offers of goods carried in boxes (standard, reefer and vehicle slots, bagged and baled goods too) are this many
# times their `amount` figure: a port pair offers about 40 % of the largest container ship's load (data/README.md).
BOX_LOT = 1.25


def carried_in_boxes(g):
    """Container, reefer and slot cargo and the bagged goods: every unit class 0 to 2 kind below 22 t a unit."""
    return g["cls"] in ("0", "1", "2") and float(g["tons"]) < 22


def amount_of(g):
    """The catalogue's typical amount (`teutyp`) of a goods kind of the table."""
    if carried_in_boxes(g):
        return float(g["amount"]) * BOX_LOT
    return g["amount"]


def goods():
    rows = []
    for line in GOODS.strip().splitlines():
        rows.append(dict(zip(FIELDS, line.split("|"))))
    assert rows[0]["name"] == "Ballast" and rows[21]["name"] == "Passengers"
    return rows
