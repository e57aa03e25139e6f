"""The world's harbours: true positions, countries, continents, freight lists and port values.

One row per harbour, in catalogue order (a harbour's index is its row; its map is map<index + 1>.png).
Positions are degrees, east and north positive, at the port itself; the catalogue stores tenths with
the latitude's sign turned. Sizes run from 1 (small port) to 5 (world hub) and scale the port values.
"""

# name | country | continent | lon | lat | population | size | freight tags | risks (key=percent ...)
HARBOURS = """
Rotterdam|Netherlands|Europe|4.3|51.9|651,000|5|box chem refinery cars project ferry|
Hamburg|Germany|Europe|9.95|53.55|1,841,000|5|box cars machinery project grain|
Antwerp|Belgium|Europe|4.3|51.3|530,000|5|box chem steel cars project|
Bremerhaven|Germany|Europe|8.55|53.55|113,000|4|box cars reefer_meat project|
Le Havre|France|Europe|0.1|49.5|170,000|4|box refinery wine cars|
Felixstowe|United Kingdom|Europe|1.35|51.95|24,000|4|box|
Southampton|United Kingdom|Europe|-1.4|50.9|253,000|4|cars cruise box refinery|
London|United Kingdom|Europe|0.35|51.45|8,900,000|4|box cars steel project|
Liverpool|United Kingdom|Europe|-3.0|53.45|498,000|3|box grain scrap ferry|
Dublin|Ireland|Europe|-6.2|53.35|1,173,000|3|ferry box livestock|
Glasgow|United Kingdom|Europe|-4.75|55.95|633,000|2|wine box scrap|
Bilbao|Spain|Europe|-3.05|43.35|346,000|3|steel refinery box|
Lisbon|Portugal|Europe|-9.15|38.7|545,000|3|box wine cruise|
Algeciras|Spain|Europe|-5.45|36.15|122,000|4|box refinery ferry|
Barcelona|Spain|Europe|2.15|41.35|1,620,000|4|box cars cruise ferry|
Valencia|Spain|Europe|-0.3|39.45|792,000|4|box fruit cars|
Marseille|France|Europe|5.35|43.3|861,000|4|refinery box cruise ferry|
Genoa|Italy|Europe|8.9|44.4|580,000|4|box ferry steel|
Naples|Italy|Europe|14.25|40.85|959,000|3|ferry cruise box|
Gioia Tauro|Italy|Europe|15.9|38.45|20,000|3|box|
Trieste|Italy|Europe|13.75|45.65|204,000|3|crude box steel|
Piraeus|Greece|Europe|23.6|37.95|164,000|4|box ferry cruise|
Thessaloniki|Greece|Europe|22.95|40.6|315,000|2|box grain fert|
Istanbul|Turkey|Europe|28.95|41.0|15,460,000|4|box steel textile ferry|
Constanta|Romania|Europe|28.65|44.15|283,000|3|grain box steel|
Odessa|Ukraine|Europe|30.75|46.5|1,015,000|3|grain steel fert|
Novorossiysk|Russia|Europe|37.8|44.7|275,000|3|crude grain steel|war=1
St. Petersburg|Russia|Europe|30.2|59.9|5,384,000|4|box fert steel timber refinery|
Gdansk|Poland|Europe|18.65|54.4|470,000|3|box coal refinery|
Riga|Latvia|Europe|24.1|56.95|614,000|2|timber fert coal|
Helsinki|Finland|Europe|24.95|60.15|656,000|3|paper timber ferry|
Stockholm|Sweden|Europe|18.1|59.3|975,000|3|ferry paper cars|
Gothenburg|Sweden|Europe|11.9|57.7|583,000|4|cars box refinery paper|
Oslo|Norway|Europe|10.75|59.9|697,000|3|ferry fish box|
Bergen|Norway|Europe|5.3|60.4|285,000|2|fish crude lng|
Copenhagen|Denmark|Europe|12.6|55.7|794,000|3|ferry cruise box|
Reykjavik|Iceland|Europe|-21.9|64.15|131,000|1|fish|
Valletta|Malta|Europe|14.5|35.9|6,000|2|box ferry|
Dubai|United Arab Emirates|Middle East|55.05|25.0|3,331,000|5|box refinery cars cruise|
Abu Dhabi|United Arab Emirates|Middle East|54.4|24.5|1,483,000|3|crude refinery lpg|
Dammam|Saudi Arabia|Middle East|50.2|26.5|903,000|3|box lpg fert|
Ras Tanura|Saudi Arabia|Middle East|50.15|26.65|74,000|4|crude refinery lpg|war=2
Kuwait|Kuwait|Middle East|47.95|29.35|2,989,000|3|crude refinery|war=2
Bandar Abbas|Iran|Middle East|56.2|27.15|526,000|3|crude box steel|war=4
Ras Laffan|Qatar|Middle East|51.55|25.9|10,000|3|lng lpg|
Jeddah|Saudi Arabia|Middle East|39.15|21.5|3,976,000|4|box ferry refinery|
Aqaba|Jordan|Middle East|35.0|29.5|188,000|2|fert box|
Haifa|Israel|Middle East|35.0|32.8|285,000|3|box chem fert|war=2
Beirut|Lebanon|Middle East|35.5|33.9|2,400,000|2|box|war=3
Salalah|Oman|Middle East|54.0|16.95|331,000|3|box|pirates=8
Muscat|Oman|Middle East|58.55|23.6|1,421,000|2|crude lng box|
Aden|Yemen|Middle East|44.95|12.8|863,000|2|refinery box|pirates=20 war=5
Umm Qasr|Iraq|Middle East|47.95|30.05|45,000|2|crude grain|war=8
Shanghai|China|Asia|121.5|31.25|24,870,000|5|box textile steel electronics cars|
Ningbo|China|Asia|121.85|29.9|9,400,000|5|box textile steel crude|
Shenzhen|China|Asia|114.25|22.55|17,490,000|5|box electronics|
Hong Kong|Hong Kong|Asia|114.15|22.3|7,480,000|5|box electronics textile cruise ferry|
Guangzhou|China|Asia|113.6|22.75|18,680,000|4|box cars electronics|
Qingdao|China|Asia|120.3|36.05|10,070,000|4|box steel textile|
Tianjin|China|Asia|117.75|38.95|13,870,000|4|box steel coal cars|
Dalian|China|Asia|121.65|38.95|7,450,000|3|box crude grain steel|
Xiamen|China|Asia|118.05|24.45|5,160,000|3|box textile|
Kaohsiung|Taiwan|Asia|120.3|22.6|2,770,000|4|box electronics steel|
Busan|South Korea|Asia|129.05|35.1|3,400,000|5|box cars steel electronics|
Incheon|South Korea|Asia|126.6|37.45|2,950,000|3|cars box ferry|
Tokyo|Japan|Asia|139.8|35.6|13,960,000|4|box electronics machinery|
Yokohama|Japan|Asia|139.65|35.45|3,750,000|4|cars box machinery|
Nagoya|Japan|Asia|136.85|35.05|2,330,000|4|cars machinery steel|
Kobe|Japan|Asia|135.2|34.65|1,520,000|3|box machinery cruise|
Vladivostok|Russia|Asia|131.9|43.1|600,000|2|timber fish coal|
Manila|Philippines|Asia|120.95|14.6|1,780,000|3|box fruit ferry|pirates=4 epidemic=8
Ho Chi Minh City|Vietnam|Asia|106.75|10.75|8,990,000|3|box textile rice coffee|epidemic=6
Haiphong|Vietnam|Asia|106.7|20.85|2,030,000|2|box coal textile|epidemic=5
Laem Chabang|Thailand|Asia|100.9|13.05|88,000|3|box cars rice sugar|
Singapore|Singapore|Asia|103.85|1.25|5,690,000|5|box refinery chem electronics cruise|pirates=4
Port Klang|Malaysia|Asia|101.35|3.0|1,100,000|4|box palm electronics|pirates=4
Penang|Malaysia|Asia|100.35|5.4|1,770,000|2|electronics rubber box|pirates=3
Jakarta|Indonesia|Asia|106.9|-6.1|10,560,000|4|box palm coal textile|pirates=6 epidemic=8
Surabaya|Indonesia|Asia|112.7|-7.2|2,870,000|3|box coal sugar|pirates=5 epidemic=8
Colombo|Sri Lanka|Asia|79.85|6.95|753,000|4|box textile tea|
Chennai|India|Asia|80.3|13.1|7,090,000|3|cars box ore|epidemic=8
Mumbai|India|Asia|72.95|18.95|12,440,000|4|box textile chem refinery|epidemic=8
Kolkata|India|Asia|88.3|22.55|4,500,000|2|box tea steel coal|epidemic=10
Kochi|India|Asia|76.25|9.95|677,000|2|box spice|epidemic=6
Karachi|Pakistan|Asia|66.95|24.85|14,910,000|3|textile rice box|epidemic=10
Chittagong|Bangladesh|Asia|91.8|22.3|2,580,000|3|textile box|pirates=5 epidemic=12
Yangon|Myanmar|Asia|96.2|16.75|5,160,000|2|rice timber|epidemic=12
Alexandria|Egypt|Africa|29.85|31.2|5,200,000|3|cotton box fert|
Port Said|Egypt|Africa|32.3|31.25|750,000|3|box|
Tangier|Morocco|Africa|-5.5|35.9|948,000|4|box cars ferry|
Casablanca|Morocco|Africa|-7.6|33.6|3,360,000|3|fert box fish|
Algiers|Algeria|Africa|3.05|36.8|2,990,000|2|lng crude box|
Tunis|Tunisia|Africa|10.3|36.8|638,000|2|fert ferry|
Tripoli|Libya|Africa|13.2|32.9|1,160,000|2|crude|war=5
Dakar|Senegal|Africa|-17.45|14.7|1,146,000|2|fish fert box|epidemic=10
Abidjan|Ivory Coast|Africa|-4.0|5.3|4,710,000|3|cocoa box fruit timber|epidemic=12 pirates=3
Tema|Ghana|Africa|0.0|5.6|161,000|2|cocoa box|epidemic=10 pirates=4
Lagos|Nigeria|Africa|3.35|6.45|14,370,000|3|crude box|pirates=15 epidemic=14
Lome|Togo|Africa|1.25|6.13|837,000|2|box fert|pirates=8 epidemic=10
Pointe-Noire|Congo|Africa|11.85|-4.8|1,158,000|2|crude timber|pirates=4 epidemic=12
Luanda|Angola|Africa|13.25|-8.8|2,571,000|2|crude box|epidemic=12
Walvis Bay|Namibia|Africa|14.5|-22.95|62,000|2|fish minerals|
Cape Town|South Africa|Africa|18.45|-33.9|4,618,000|3|fruit wine box fish|
Durban|South Africa|Africa|31.05|-29.85|3,720,000|4|box cars coal sugar|
Maputo|Mozambique|Africa|32.55|-25.95|1,100,000|2|coal sugar|epidemic=10
Dar es Salaam|Tanzania|Africa|39.3|-6.8|4,360,000|2|coffee cotton box|epidemic=12
Mombasa|Kenya|Africa|39.65|-4.05|1,208,000|3|tea coffee box|pirates=10 epidemic=10
Djibouti|Djibouti|Africa|43.15|11.6|604,000|2|livestock box|pirates=20
Port Sudan|Sudan|Africa|37.2|19.6|490,000|2|livestock cotton|war=3
Port Louis|Mauritius|Africa|57.5|-20.15|149,000|2|sugar textile box|
Toamasina|Madagascar|Africa|49.4|-18.15|325,000|1|spice minerals|epidemic=12
New York|United States|North America|-74.05|40.65|8,800,000|5|box refinery cars cruise scrap|
Boston|United States|North America|-71.05|42.35|675,000|3|box lng fish|
Philadelphia|United States|North America|-75.15|39.9|1,600,000|3|refinery fruit box|
Baltimore|United States|North America|-76.55|39.25|585,000|3|cars coal box|
Norfolk|United States|North America|-76.3|36.9|238,000|4|coal box project|
Charleston|United States|North America|-79.9|32.8|150,000|3|box cars|
Savannah|United States|North America|-81.1|32.1|147,000|4|box timber paper|
Miami|United States|North America|-80.15|25.77|442,000|3|cruise box fruit|
Houston|United States|North America|-95.1|29.7|2,300,000|5|crude refinery chem lpg box grain|
New Orleans|United States|North America|-90.05|29.95|383,000|4|grain chem refinery coffee|
Los Angeles|United States|North America|-118.25|33.73|3,900,000|5|box cars refinery scrap|
San Francisco|United States|North America|-122.3|37.8|815,000|4|box wine machinery|
Seattle|United States|North America|-122.35|47.6|737,000|4|box grain timber fish|
Vancouver|Canada|North America|-123.1|49.3|675,000|4|grain coal box timber|
Prince Rupert|Canada|North America|-130.35|54.3|12,000|2|grain coal box|
Anchorage|United States|North America|-149.9|61.25|291,000|1|fish refinery|
Honolulu|United States|North America|-157.87|21.3|345,000|2|cruise sugar box|
Halifax|Canada|North America|-63.55|44.65|439,000|3|box fish|
Montreal|Canada|North America|-73.55|45.5|1,762,000|3|grain box steel paper|
Chicago|United States|North America|-87.6|41.9|2,700,000|2|grain steel|
Toronto|Canada|North America|-79.35|43.63|2,930,000|2|steel grain machinery|
Duluth|United States|North America|-92.1|46.75|86,000|1|ore grain coal|
Veracruz|Mexico|North America|-96.13|19.2|610,000|3|cars box coffee|
Manzanillo|Mexico|North America|-104.3|19.05|185,000|3|box cars minerals|
Colon|Panama|North America|-79.9|9.35|206,000|3|box refinery|
Balboa|Panama|North America|-79.57|8.95|880,000|3|box fruit|
Kingston|Jamaica|North America|-76.8|17.97|670,000|3|box minerals sugar|
Havana|Cuba|North America|-82.35|23.13|2,130,000|2|sugar tobacco cruise|
San Juan|Puerto Rico|North America|-66.1|18.45|342,000|2|cruise box chem|
Freeport|Bahamas|North America|-78.75|26.52|26,000|2|box cruise|
Santo Domingo|Dominican Republic|North America|-69.9|18.47|2,908,000|2|sugar fruit box|
Santos|Brazil|South America|-46.3|-23.95|433,000|5|box coffee sugar soy cars|
Rio de Janeiro|Brazil|South America|-43.2|-22.9|6,748,000|4|crude steel box cruise|
Paranagua|Brazil|South America|-48.5|-25.5|157,000|3|soy grain fert|
Salvador|Brazil|South America|-38.5|-12.97|2,886,000|2|chem cocoa|
Recife|Brazil|South America|-34.87|-8.05|1,653,000|2|sugar fruit refinery|
Belem|Brazil|South America|-48.5|-1.45|1,499,000|2|minerals timber soy|epidemic=8
Rio Grande|Brazil|South America|-52.1|-32.05|211,000|2|soy grain timber|
Buenos Aires|Argentina|South America|-58.37|-34.6|3,075,000|4|grain reefer_meat box wine|
Montevideo|Uruguay|South America|-56.2|-34.9|1,319,000|3|reefer_meat timber box|
Punta Arenas|Chile|South America|-70.9|-53.15|131,000|1|fish lng|
Valparaiso|Chile|South America|-71.63|-33.03|296,000|3|fruit wine box copper|
Antofagasta|Chile|South America|-70.4|-23.65|361,000|2|copper fert|
Callao|Peru|South America|-77.15|-12.05|1,010,000|3|copper fish box|
Guayaquil|Ecuador|South America|-79.9|-2.25|2,723,000|3|fruit fish box|epidemic=8
Cartagena|Colombia|South America|-75.55|10.4|914,000|3|box coffee coal|
La Guaira|Venezuela|South America|-66.93|10.6|25,000|2|crude box|pirates=3
Port of Spain|Trinidad and Tobago|South America|-61.52|10.65|37,000|2|lng chem crude|
Sydney|Australia|Australia|151.2|-33.85|5,312,000|4|box cruise cars|
Melbourne|Australia|Australia|144.92|-37.83|5,078,000|4|box cars grain wine|
Brisbane|Australia|Australia|153.15|-27.4|2,514,000|3|coal box reefer_meat|
Fremantle|Australia|Australia|115.75|-32.05|2,085,000|3|grain livestock box minerals|
Adelaide|Australia|Australia|138.5|-34.8|1,376,000|2|grain wine|
Darwin|Australia|Australia|130.85|-12.47|147,000|2|livestock lng|
Port Hedland|Australia|Australia|118.6|-20.3|15,000|3|ore|
Townsville|Australia|Australia|146.83|-19.25|180,000|2|minerals sugar|
Hobart|Australia|Australia|147.33|-42.88|238,000|1|timber fish|
Newcastle|Australia|Australia|151.78|-32.92|322,000|3|coal grain|
Auckland|New Zealand|Australia|174.78|-36.84|1,657,000|3|reefer_meat box timber|
Wellington|New Zealand|Australia|174.78|-41.28|215,000|2|ferry reefer_meat timber|
Noumea|New Caledonia|Australia|166.43|-22.27|94,000|1|minerals|
Suva|Fiji|Australia|178.43|-18.13|93,000|1|sugar cruise|
Papeete|French Polynesia|Australia|-149.57|-17.53|26,000|1|cruise|
Port Moresby|Papua New Guinea|Australia|147.15|-9.47|364,000|1|lng minerals timber|epidemic=12 pirates=2
"""

# Currency and its units per US dollar (March 2021), by country.
CURRENCIES = {
    "Netherlands": ("Euro", "0.84"), "Germany": ("Euro", "0.84"), "Belgium": ("Euro", "0.84"),
    "France": ("Euro", "0.84"), "Ireland": ("Euro", "0.84"), "Spain": ("Euro", "0.84"),
    "Portugal": ("Euro", "0.84"), "Italy": ("Euro", "0.84"), "Greece": ("Euro", "0.84"),
    "Finland": ("Euro", "0.84"), "Latvia": ("Euro", "0.84"), "Malta": ("Euro", "0.84"),
    "United Kingdom": ("Pound sterling", "0.72"), "Turkey": ("Turkish lira", "8.03"),
    "Romania": ("Romanian leu", "4.12"), "Ukraine": ("Hryvnia", "27.8"),
    "Russia": ("Russian rouble", "75.4"), "Poland": ("Zloty", "3.87"),
    "Sweden": ("Swedish krona", "8.64"), "Norway": ("Norwegian krone", "8.54"),
    "Denmark": ("Danish krone", "6.29"), "Iceland": ("Icelandic krona", "127.3"),
    "United Arab Emirates": ("Dirham", "3.67"), "Saudi Arabia": ("Saudi riyal", "3.75"),
    "Kuwait": ("Kuwaiti dinar", "0.30"), "Iran": ("Iranian rial", "42000"),
    "Qatar": ("Qatari riyal", "3.64"), "Jordan": ("Jordanian dinar", "0.71"),
    "Israel": ("New shekel", "3.33"), "Lebanon": ("Lebanese pound", "1507"),
    "Oman": ("Omani rial", "0.38"), "Yemen": ("Yemeni rial", "250"), "Iraq": ("Iraqi dinar", "1460"),
    "China": ("Renminbi", "6.52"), "Hong Kong": ("Hong Kong dollar", "7.76"),
    "Taiwan": ("New Taiwan dollar", "28.4"), "South Korea": ("Won", "1131"),
    "Japan": ("Yen", "109.0"), "Philippines": ("Philippine peso", "48.5"),
    "Vietnam": ("Dong", "23050"), "Thailand": ("Baht", "30.8"),
    "Singapore": ("Singapore dollar", "1.34"), "Malaysia": ("Ringgit", "4.12"),
    "Indonesia": ("Rupiah", "14400"), "Sri Lanka": ("Sri Lankan rupee", "199"),
    "India": ("Indian rupee", "72.7"), "Pakistan": ("Pakistani rupee", "155"),
    "Bangladesh": ("Taka", "84.8"), "Myanmar": ("Kyat", "1410"),
    "Egypt": ("Egyptian pound", "15.7"), "Morocco": ("Dirham", "9.0"),
    "Algeria": ("Algerian dinar", "133"), "Tunisia": ("Tunisian dinar", "2.75"),
    "Libya": ("Libyan dinar", "4.48"), "Senegal": ("CFA franc", "550"),
    "Ivory Coast": ("CFA franc", "550"), "Ghana": ("Cedi", "5.73"), "Nigeria": ("Naira", "380"),
    "Togo": ("CFA franc", "550"), "Congo": ("CFA franc", "550"), "Angola": ("Kwanza", "620"),
    "Namibia": ("Namibian dollar", "14.9"), "South Africa": ("Rand", "14.9"),
    "Mozambique": ("Metical", "74.0"), "Tanzania": ("Tanzanian shilling", "2318"),
    "Kenya": ("Kenyan shilling", "109"), "Djibouti": ("Djiboutian franc", "178"),
    "Sudan": ("Sudanese pound", "380"), "Mauritius": ("Mauritian rupee", "40.0"),
    "Madagascar": ("Ariary", "3770"), "United States": ("US dollar", "1.00"),
    "Canada": ("Canadian dollar", "1.25"), "Mexico": ("Mexican peso", "20.5"),
    "Panama": ("Balboa", "1.00"), "Jamaica": ("Jamaican dollar", "150"),
    "Cuba": ("Cuban peso", "24.0"), "Puerto Rico": ("US dollar", "1.00"),
    "Bahamas": ("Bahamian dollar", "1.00"), "Dominican Republic": ("Dominican peso", "57.0"),
    "Brazil": ("Real", "5.60"), "Argentina": ("Argentine peso", "92.0"),
    "Uruguay": ("Uruguayan peso", "44.5"), "Chile": ("Chilean peso", "720"),
    "Peru": ("Sol", "3.70"), "Ecuador": ("US dollar", "1.00"), "Colombia": ("Colombian peso", "3650"),
    "Venezuela": ("Bolivar", "1900000"), "Trinidad and Tobago": ("Trinidad and Tobago dollar", "6.78"),
    "Australia": ("Australian dollar", "1.30"), "New Zealand": ("New Zealand dollar", "1.40"),
    "New Caledonia": ("CFP franc", "100"), "Fiji": ("Fijian dollar", "2.04"),
    "French Polynesia": ("CFP franc", "100"), "Papua New Guinea": ("Kina", "3.51"),
}

# Income tax rates (percent) by country; a home port's rate sets a company's daily overhead.
TAX = {
    "Netherlands": 25, "Germany": 30, "Belgium": 25, "France": 28, "Ireland": 12.5,
    "United Kingdom": 19, "Spain": 25, "Portugal": 21, "Italy": 24, "Greece": 24, "Turkey": 22,
    "Romania": 16, "Ukraine": 18, "Russia": 20, "Poland": 19, "Latvia": 20, "Finland": 20,
    "Sweden": 21, "Norway": 22, "Denmark": 22, "Iceland": 20, "Malta": 35, "United States": 21,
    "Canada": 26, "Japan": 30, "China": 25, "South Korea": 25, "Singapore": 17, "Hong Kong": 16.5,
    "Taiwan": 20, "India": 25, "Australia": 30, "New Zealand": 28, "Brazil": 34, "Argentina": 30,
    "Chile": 27, "Mexico": 30, "Panama": 25, "Bahamas": 0, "United Arab Emirates": 0,
    "Qatar": 10, "Saudi Arabia": 20, "Kuwait": 15, "Oman": 15, "South Africa": 28,
    "Mauritius": 15,
}

# Goods lists by freight tag: goods name and weight (percent, 100 = a typical export).
TAGS = {
    "box": [("Consumer goods", 120), ("Electronics", 60), ("Textiles", 50), ("Machinery", 70),
            ("Furniture", 40), ("Auto parts", 60), ("Chemicals liquid", 30), ("Paper", 20),
            ("Pharmaceuticals", 20), ("Chemicals gases", 15)],
    "electronics": [("Electronics", 150), ("Consumer goods", 60)],
    "textile": [("Textiles", 150), ("Cotton", 40)],
    "machinery": [("Machinery", 120), ("Construction machinery", 50), ("Project cargo", 30)],
    "project": [("Project cargo", 80), ("Construction machinery", 60), ("Wind turbines", 40),
                ("Yachts", 20)],
    "cars": [("Cars", 150), ("Trucks and buses", 50), ("Trailers", 40)],
    "ferry": [("Passengers", 120), ("Trailers", 100), ("Cars", 40)],
    "cruise": [("Passengers", 160)],
    "chem": [("Chemicals liquid", 120), ("Chemicals gases", 80), ("Pharmaceuticals", 30)],
    "crude": [("Crude oil", 200)],
    "refinery": [("Refined products", 150), ("Heavy fuel oil", 60), ("Bitumen", 30)],
    "lng": [("LNG", 180)],
    "lpg": [("LPG", 120), ("Ammonia", 50)],
    "coal": [("Coal", 200)],
    "ore": [("Iron ore", 250)],
    "grain": [("Grain", 180), ("Soybeans", 60)],
    "soy": [("Soybeans", 180), ("Grain", 60)],
    "steel": [("Steel products", 140), ("Scrap metal", 40)],
    "scrap": [("Scrap metal", 120)],
    "timber": [("Timber", 150), ("Paper", 60)],
    "paper": [("Paper", 150), ("Timber", 50)],
    "fruit": [("Fruit and vegetables", 150), ("Bananas", 80)],
    "reefer_meat": [("Frozen meat", 160)],
    "fish": [("Fish", 150)],
    "livestock": [("Livestock", 150)],
    "fert": [("Fertiliser", 150), ("Cement", 40)],
    "minerals": [("Copper ore", 80), ("Bauxite", 100)],
    "copper": [("Copper ore", 200)],
    "wine": [("Wine and spirits", 120)],
    "rice": [("Rice", 160)],
    "sugar": [("Sugar", 160)],
    "coffee": [("Coffee", 150)],
    "cocoa": [("Cocoa", 170)],
    "tea": [("Tea", 140)],
    "spice": [("Spices", 130)],
    "tobacco": [("Tobacco", 120)],
    "rubber": [("Rubber", 150)],
    "palm": [("Palm oil", 170), ("Vegetable oil", 60)],
    "cotton": [("Cotton", 150)],
}

SIZE_VALUES = {
    # size: anzfracht, waiting days, tug cost, repair dock value (0 none, <=100 narrow, >100 all)
    1: (14, 1, 2500, 0),
    2: (20, 1, 4000, 85),
    3: (28, 2, 6000, 95),
    4: (38, 2, 8500, 104),
    5: (50, 3, 11000, 112),
}


def _tenths(v):
    """Nearest tenth as an integer, halves to even (positions are given to a tenth already)."""
    return int(round(v * 10))


def harbours():
    rows = []
    for line in HARBOURS.strip().splitlines():
        name, land, continent, lon, lat, pop, size, tags, risks = line.split("|")
        risk = dict((k, float(v)) for k, v in (r.split("=") for r in risks.split()))
        rows.append(dict(name=name, land=land, continent=continent, lon=float(lon),
                         lat=float(lat), pop=pop, size=int(size), tags=tags.split(), risk=risk))
    return rows


def grid_cell(h):
    """The route-grid cell the game rounds a harbour to (x from longitude, y from turned latitude)."""
    x = (_tenths(h["lon"]) / 10.0 + 180) * 2
    y = (-_tenths(h["lat"]) / 10.0 + 90) * 2
    return int(round(x)), int(round(y))


def freight_list(h):
    """The harbour's goods list: goods of its tags, weights summed, plus passengers everywhere."""
    weights = {}
    for tag in h["tags"]:
        for goods, w in TAGS[tag]:
            weights[goods] = weights.get(goods, 0) + w
    weights.setdefault("Passengers", 20 + 10 * h["size"])
    return sorted(weights.items(), key=lambda kv: (-kv[1], kv[0]))
