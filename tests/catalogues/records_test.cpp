// The record layouts: every key, reading, default, clamp and derived value of goods, ship types and harbours.
#include "catalogue_fixture.h"

#include "core/catalogues.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/ship_type_catalogue.h"

// The values are picked to tell one rounding rule from another. For the start years 1985.5 and
// 1984.5, cutting off gives 1985 and 1984 and rounding halves up gives 1986 and 1985; only halves
// to even gives the expected 1986 and 1984.
TEST_F(catalogue_test, goods_fields_from_their_keys) {
    load_goods(0);
    // Indexes up to 7 are read below, so a short catalogue has to stop the test here instead of
    // letting it compare slots that were not loaded.
    ASSERT_EQ(glob_fracht_cnt, 8);
    const GoodsRecord& coal = g_goods[1];
    EXPECT_EQ(coal.warenname, QStringLiteral("Coal"));
    EXPECT_EQ(coal.frachtcode, 1);
    EXPECT_EQ(coal.startjahr, 1986); // 1985.5, halves to even
    EXPECT_EQ(g_goods[2].startjahr, 1984); // 1984.5
    EXPECT_EQ(coal.tonperteu, 20);
    // Exact comparison works here because 55.5 has an exact binary form. Values such as 0.10 or
    // 0.025 have none, so they use EXPECT_DOUBLE_EQ, which allows a difference of four units in
    // the last place.
    EXPECT_EQ(coal.ertragprotag, 55.5);
    EXPECT_DOUBLE_EQ(coal.auftrittwahrscheinlichkeit, 0.25);
    EXPECT_EQ(coal.teutyp, 40);
    EXPECT_DOUBLE_EQ(coal.terminwahrscheinlichkeit, 0.10);
    EXPECT_EQ(coal.korrisionsfaktor, 0.5);
    EXPECT_EQ(coal.bildname, QStringLiteral("coal"));
    EXPECT_EQ(coal.containertype, 3);
    EXPECT_DOUBLE_EQ(coal.brennbar, 0.025);
    EXPECT_DOUBLE_EQ(coal.explosiv, 0.01);
    EXPECT_DOUBLE_EQ(coal.handelkrit, 0.05);
    EXPECT_EQ(coal.allgemeine_beschreibung, QStringLiteral("Hard coal in bulk."));
    EXPECT_EQ(coal.signature_ok, 1);
    EXPECT_EQ(g_goods[4].warenname, QStringLiteral(" Timber ")); // kept with its blanks
    EXPECT_EQ(g_goods[5].containertype, CONTAINERTYPE_PASSENGERS);
    EXPECT_EQ(g_goods[6].warenname, QStringLiteral("Caf\u00e9 beans")); // Windows-1252 in the file
    const GoodsRecord& empty = g_goods[7];
    EXPECT_EQ(empty.warenname, QString());
    EXPECT_EQ(empty.containertype, 0);
    EXPECT_EQ(empty.startjahr, 0);
    EXPECT_EQ(empty.tonperteu, 0);
}

TEST_F(catalogue_test, ship_type_fields_from_their_keys) {
    load_ship_types(0);
    ASSERT_EQ(ship_info_cnt, 4);
    const ShipTypeRecord& s = g_shiptypes[0];
    EXPECT_EQ(s.schiffsname, QStringLiteral("Coaster 1200"));
    // This is the id from the file, not the position in the array: the record stands in slot 0 and
    // carries 101.
    EXPECT_EQ(s.index, 101);
    EXPECT_EQ(s.kategorie_typ, QStringLiteral("CARGO"));
    EXPECT_EQ(s.sub_typ, QStringLiteral("CARGO"));
    EXPECT_EQ(s.bildinforeferenz, QStringLiteral("coaster_1200"));
    EXPECT_EQ(s.TEU, 80);
    EXPECT_EQ(s.kuehlschiff_TEU, 10);
    EXPECT_EQ(s.baujahr, 1985);
    EXPECT_EQ(s.build_month, 3);
    EXPECT_EQ(s.preis_max, 5200);
    EXPECT_EQ(s.max_geschw, 12.5);
    EXPECT_EQ(s.treibstoffverbrauch, 190);
    EXPECT_EQ(s.kw, 900);
    EXPECT_EQ(s.laenge, 70);
    EXPECT_EQ(s.breite, 11);
    EXPECT_EQ(s.tiefgang, 4.2);
    EXPECT_EQ(s.brt, 999);
    EXPECT_EQ(s.nrt, 500);
    EXPECT_EQ(s.dwt, 1200);
    EXPECT_EQ(s.delivertime, 90);
    EXPECT_EQ(s.crew, 8);
    EXPECT_EQ(s.bugstrahl, 1);
    EXPECT_EQ(s.bunkerkap, 60);
    // This field stays text, so the digits are compared as written. The record without the key is
    // expected to hold the text "0", not an empty string.
    EXPECT_EQ(s.betriebskosten, QStringLiteral("1234.5"));
    EXPECT_EQ(s.korrosionsfak, 1.2);
    EXPECT_EQ(s.umschlagzeit, 3);
    EXPECT_EQ(s.moegliche_optionen, 5);
    EXPECT_EQ(s.sonderinfos, QStringLiteral("small"));
    EXPECT_EQ(s.flags, QStringLiteral("surface"));
    EXPECT_EQ(s.comfort_class, 0);
    EXPECT_EQ(s.maxshipavailable, 6);
    EXPECT_EQ(s.waterline, 40);
    EXPECT_EQ(s.waterempty, 35);
    EXPECT_EQ(s.sndfile, QStringLiteral("diesel1"));
    EXPECT_EQ(s.sndscale, 1.5);
    EXPECT_EQ(s.sndoffset, -0.25);
}

TEST_F(catalogue_test, ship_type_defaults_clamps_and_derived_values) {
    load_ship_types(0);
    const ShipTypeRecord& bare = g_shiptypes[1]; // only a schiffsname
    // A missing price, length and width do not stay at 0. They get 400, 30 and 7, the same values
    // the clamped record below ends with, whereas speed, year and power do stay at 0.
    EXPECT_EQ(bare.preis_max, 400);
    EXPECT_EQ(bare.max_geschw, 0);
    EXPECT_EQ(bare.laenge, 30);
    EXPECT_EQ(bare.breite, 7);
    EXPECT_EQ(bare.baujahr, 0);
    EXPECT_EQ(bare.build_month, 1);
    EXPECT_EQ(bare.kw, 0);
    EXPECT_EQ(bare.comfort_class, 0);
    EXPECT_EQ(bare.betriebskosten, QStringLiteral("0"));

    const ShipTypeRecord& clamped = g_shiptypes[2];
    EXPECT_EQ(clamped.max_geschw, 300);
    EXPECT_EQ(clamped.laenge, 30);
    EXPECT_EQ(clamped.breite, 7);
    EXPECT_EQ(clamped.preis_max, 400);
    // 408 to 300 is a ratio of exactly 1.36. A factor of 0.7355 would give 300.084 and fail,
    // because the comparison allows only rounding noise.
    EXPECT_DOUBLE_EQ(clamped.kw, 300); // 408 ps
    EXPECT_EQ(clamped.baujahr, 1998);
    EXPECT_EQ(clamped.build_month, 7);
    EXPECT_EQ(clamped.comfort_class, 2); // st2 is tested before st4

    const ShipTypeRecord& ranges = g_shiptypes[3];
    EXPECT_EQ(ranges.kw, 250);
    EXPECT_EQ(ranges.build_month, 0); // 1985.04: below a twentieth gives 0 tenths
    EXPECT_EQ(ranges.comfort_class, 1); // "st12" holds "st1"
    EXPECT_EQ(ranges.TEU, 0);           // 99999999999 is no Long: the new slot keeps 0
    EXPECT_EQ(ranges.index, -2);        // -2.5, halves to even (an id may be any Long)
    EXPECT_EQ(ranges.crew, 0);          // -2 is no crew: refused, the new slot keeps 0
}

TEST_F(catalogue_test, ship_years_with_tenths_give_months) {
    // The part before the point is the year and ten times the rest is the month, with halves going
    // to the even number: .25 gives 2.5 and so 2, .75 gives 7.5 and so 8. Without a fraction the
    // month is 1. The empty text and "-0.5" both end with year 0, but only the empty one gets
    // month 1, since a refused value sets neither field.
    const struct { const char* baujahr; double year, month; } cases[] = {
        {"1985.3", 1985, 3}, {"1985", 1985, 1}, {"1984.25", 1984, 2}, {"1984.75", 1984, 8}, {"", 0, 1},
        {"-0.5", 0, 0}}; // no year before 0: refused, the new slot keeps 0
    // One record is written for each case, in table order, so that slot i can be checked against
    // cases[i].
    QByteArray text;
    for (const auto& c : cases)
        text += QByteArray("<ship><baujahr>") + c.baujahr + "</baujahr></ship>\n";
    write_signed(temp.filePath("ships.xml"), text);
    read_ship_type_file(temp.filePath("ships.xml"), 1);
    // The loop below runs to the loaded count and indexes the table with it, so the two sizes must
    // agree before it starts.
    ASSERT_EQ(ship_info_cnt, int(std::size(cases)));
    for (int i = 0; i < ship_info_cnt; ++i) {
        EXPECT_EQ(g_shiptypes[i].baujahr, cases[i].year) << cases[i].baujahr;
        EXPECT_EQ(g_shiptypes[i].build_month, cases[i].month) << cases[i].baujahr;
    }
    // The place in the text does not decide: st6 stands first, yet the result is 5. The next line
    // shows that upper-case letters are not matched and give class 0.
    EXPECT_EQ(comfort_class_of(QStringLiteral("roro st6 st5")), 5);
    EXPECT_EQ(comfort_class_of(QStringLiteral("ST3")), 0);
}

TEST_F(catalogue_test, harbour_fields_from_their_keys) {
    // Goods come first because the harbour loader looks up the names in each goods list among the
    // goods already loaded. In the other order every numbered entry would be reported as not
    // found.
    load_goods(0);
    load_harbours(0);
    ASSERT_EQ(glob_hafen_cnt, 5);
    const HarbourRecord& h = g_harbours[0];
    EXPECT_EQ(h.name, QStringLiteral("Rotterdam"));
    EXPECT_EQ(h.land, QStringLiteral("Netherlands"));
    EXPECT_EQ(h.einwohner, QStringLiteral("651,000"));
    EXPECT_EQ(h.landwaehrung_name, QStringLiteral("Euro"));
    EXPECT_EQ(h.kurs_auf_dollar_bezogen, QStringLiteral("0.84"));
    EXPECT_DOUBLE_EQ(h.x, 123.4);
    EXPECT_DOUBLE_EQ(h.y, -33.5);
    EXPECT_EQ(h.ortswartezeit, 2); // 2.5
    EXPECT_DOUBLE_EQ(h.einkommensteuer, 0.25);
    EXPECT_DOUBLE_EQ(h.prozwirksam, 1.10);
    EXPECT_EQ(h.treibstoffpreis, 168.5);
    EXPECT_DOUBLE_EQ(h.nebel, 0.25);
    EXPECT_DOUBLE_EQ(h.klippenrisiko, 0.06);
    EXPECT_DOUBLE_EQ(h.kollisionsrisiko, 0.20);
    EXPECT_DOUBLE_EQ(h.piratenrisiko, 0.01);
    EXPECT_DOUBLE_EQ(h.kriegsrisiko, 0.02);
    EXPECT_DOUBLE_EQ(h.seuchenrisiko, 0.03);
    EXPECT_DOUBLE_EQ(h.schmuggelda, 0.04);
    EXPECT_EQ(h.schmuggelart, 3);
    EXPECT_DOUBLE_EQ(h.zollgefahr, 0.5);
    EXPECT_EQ(h.HafenArbeiterStreik, 1);
    EXPECT_EQ(h.SchlepperStreik, 7); // not divided
    EXPECT_EQ(h.schlepperkosten, 11000);
    EXPECT_DOUBLE_EQ(h.repda, 1.12);
    EXPECT_EQ(h.anzfracht, 50);
    EXPECT_EQ(h.kontinent, QStringLiteral("Europe"));          // trimmed
    EXPECT_EQ(g_harbours[1].bildinfostadtnummer, QStringLiteral("Hamburg.png")); // trimmed
    EXPECT_TRUE(h.o_frachtcodes.empty());
    EXPECT_EQ(h.berth_table[0], BERTH_FREE);
    EXPECT_EQ(h.berth_table[299], BERTH_FREE);
    EXPECT_EQ(h.port_entries[8], 0);
}

TEST_F(catalogue_test, goods_lists_match_names_ignoring_case_and_blanks_and_warn_for_the_rest) {
    load_goods(0);
    load_harbours(0);
    // Goods indexes and weights are two parallel lists counted from 1, so the same i must be used
    // for both and the loop includes count().
    const auto list = [](int h) {
        std::vector<std::pair<int, double>> entries;
        for (int i = 1; i <= g_harbours[h].fracht_goods.count(); ++i)
            entries.push_back({g_harbours[h].fracht_goods.item(i), g_harbours[h].fracht_weights.item(i)});
        return entries;
    };
    using entries = std::vector<std::pair<int, double>>;
    // The list is read as pairs of name and number, and the weight is the number divided by 100,
    // so 150 becomes 1.5.
    EXPECT_EQ(list(0), (entries{{1, 1.5}, {2, 2.0}}));           // Coal,150,Grain,200
    // The last name, Oil, has no number after it. It gives neither an entry nor a line in the
    // warning checked below.
    EXPECT_EQ(list(1), (entries{{1, 1.5}, {2, 2.0}}));           // coal ,150, GRAIN,200,Oil
    // Entries keep the order of the list, not of the goods indexes, so 4 stands before 3. A name
    // that matches only kind 0 counts as not found, and an empty number gives weight 0 but keeps
    // the entry.
    EXPECT_EQ(list(2), (entries{{4, 0.5}, {3, 0.0}}));           // Ballast (kind 0), Timber, Steel with no number, Chalk
    EXPECT_TRUE(list(3).empty());
    ASSERT_EQ(messages.size(), 1u); // one box for the whole catalogue
    EXPECT_EQ(messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Problem: freight:Ballast not found, used in Santos please check user_addons for goods\r\n"
                                               "Problem: freight:Chalk not found, used in Santos please check user_addons for goods"));
    // The report of the catalogue loaded last is the harbours' one. It is filtered because it may
    // hold problems of another sort.
    EXPECT_EQ(catalogue_reports().back().problems.filter(QStringLiteral("Problem: freight:")).size(), 2);
}

// The name search goes on after its first match. Both kinds called Steel get an entry, and each
// has the full weight 100 / 100 = 1.0; it is not shared between them.
TEST_F(catalogue_test, two_goods_kinds_of_one_name_give_two_entries) {
    load_goods(1);      // b.xml brings a second Steel at index 9
    load_harbours(1);   // the add-on harbour ships Steel,100
    // The five harbours of the base file fill slots 0 to 4, so the add-on harbour is found at 5.
    const HarbourRecord& port = g_harbours[5];
    ASSERT_EQ(port.name, QStringLiteral("Addon Port"));
    ASSERT_EQ(port.fracht_goods.count(), 2);
    EXPECT_EQ(port.fracht_goods.item(1), 3);
    EXPECT_EQ(port.fracht_goods.item(2), 9);
    EXPECT_EQ(port.fracht_weights.item(1), 1.0);
    EXPECT_EQ(port.fracht_weights.item(2), 1.0);
}

TEST_F(catalogue_test, without_goods_every_goods_list_entry_is_a_warning) {
    load_harbours(0);
    ASSERT_EQ(messages.size(), 1u);
    // Eight lines are below the limit of ten, so the box shows each of them and needs no closing
    // count.
    EXPECT_EQ(messages[0].text.split(QStringLiteral("\r\n")).size(), 8); // 2 + 2 + 4 + 0 + 0 entries with a number
    EXPECT_EQ(g_harbours[0].fracht_goods.count(), 0);
}

// A missing goods file made one modal box for every entry of every harbour (over two thousand with the data
// set): they come in one box, the first ten and a count; the loading report keeps each.
TEST_F(catalogue_test, many_unmatched_goods_come_in_one_box_and_the_report_keeps_them_all) {
    // Thirty ports with two unknown goods each make 60 entries. No goods are loaded here, so none
    // of them can match.
    QByteArray towns;
    for (int h = 0; h < 30; ++h)
        towns += "<town><name>Port " + QByteArray::number(h) + "</name><fracht>Tea,10,Rum,20</fracht></town>\n";
    write_signed(temp.filePath("towns.xml"), towns);
    read_harbour_file(temp.filePath("towns.xml"), 1);
    ASSERT_EQ(messages.size(), 1u);
    const QStringList lines = messages[0].text.split(QStringLiteral("\r\n"));
    // Ten entries and the closing line make 11. With two entries a port, the tenth is the second
    // one of Port 4, and 60 - 10 leaves the 50 that are only counted.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("Problem: freight:Tea not found, used in Port 0 please check user_addons for goods"));
    EXPECT_EQ(lines[9], QStringLiteral("Problem: freight:Rum not found, used in Port 4 please check user_addons for goods"));
    EXPECT_EQ(lines[10], QStringLiteral("... and 50 more goods-list entries not found."));
    EXPECT_EQ(catalogue_reports().back().problems.size(), 60);
    // An unmatched goods entry costs the harbour only that entry; the record itself is still
    // loaded.
    EXPECT_EQ(glob_hafen_cnt, 30);
}

TEST_F(catalogue_test, find_harbour_compares_names_exactly) {
    EXPECT_EQ(find_harbour(QStringLiteral("Rotterdam")), NO_HARBOUR); // empty catalogue
    load_goods(0);
    load_harbours(0);
    EXPECT_EQ(find_harbour(QStringLiteral("Santos")), 2);
    EXPECT_EQ(find_harbour(QStringLiteral("santos")), NO_HARBOUR);
    EXPECT_EQ(find_harbour(QStringLiteral("Santos ")), NO_HARBOUR);
    // Only the count changes. The Santos record is still in slot 2, so finding it would mean that
    // the search runs past glob_hafen_cnt. This comes last because later lookups would see the
    // shortened catalogue.
    glob_hafen_cnt = 2; // records past the count are not the catalogue
    EXPECT_EQ(find_harbour(QStringLiteral("Santos")), NO_HARBOUR);
}
