// Loading the catalogues: files and folders in order, missing files, growth, range rules, reloads, damage.
#include "catalogue_fixture.h"

#include "core/catalogues.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/ship_type_catalogue.h"

#include <QElapsedTimer>

namespace {

// Catalogue files are loaded into global tables, and the tests then compare names, counts,
// capacities, messages and reports. The load functions work on the data folder, and their argument
// switches the add-on files on or off. The read functions take one file, where 1 starts the list
// over and 0 appends to it. Slots outlive a restart of the list, so several tests load twice to
// see what is kept and what is replaced. Tests that change the world work on a temporary copy.
QStringList goods_names() {
    QStringList names;
    // The loop ends at the record count and not at the size of g_goods, because the table holds
    // spare slots: one record already comes with 101 of them.
    for (int i = 0; i < glob_fracht_cnt; ++i)
        names << g_goods[i].warenname;
    return names;
}

QStringList ship_type_names() {
    QStringList names;
    for (int i = 0; i < ship_info_cnt; ++i)
        names << g_shiptypes[i].schiffsname;
    return names;
}

// Record i is named G followed by i and starts in 1900 + i, so a test can tell from a slot's
// content whether it holds the right record.
QByteArray goods_file(int records, const QByteArray& extra_field = {}) {
    QByteArray text = "<goods>\n";
    for (int i = 0; i < records; ++i)
        text += "<good><warenname>G" + QByteArray::number(i) + "</warenname><startjahr>" + QByteArray::number(1900 + i) +
                "</startjahr>" + extra_field + "</good>\n";
    return text + "</goods>\n";
}

} // namespace

TEST_F(catalogue_test, base_file_then_add_on_files_in_name_order_ignoring_letter_case) {
    load_goods(1);
    // Names are kept as written: the blanks around Timber stay, an empty name still takes a slot,
    // and the second Steel from an add-on is a record of its own and does not replace the first.
    EXPECT_EQ(goods_names(), (QStringList{"Ballast", "Coal", "Grain", "Steel", " Timber ", "Passengers",
                                          "Caf\u00e9 beans", "", "Copper", "Steel"}));
    // Loading again replaces the list: the two add-on goods are gone and the count falls from 10
    // to 8.
    load_goods(0);
    EXPECT_EQ(glob_fracht_cnt, 8);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(glob_scenexml_modified, 0);
}

TEST_F(catalogue_test, edition_ship_files_come_whatever_the_add_ons_switch_says) {
    load_ship_types(1);
    EXPECT_EQ(ship_type_names(), (QStringList{"Coaster 1200", "Name only", "Clamped", "Ranges", "Addon Ferry"}));
    // With the edition switched on, its ship file loads even though the add-ons are off. When both
    // are on, the edition's types come before the add-ons', which fixes their indexes.
    g_edition_halvard = -1;
    load_ship_types(0);
    EXPECT_EQ(ship_type_names(), (QStringList{"Coaster 1200", "Name only", "Clamped", "Ranges", "Halvard Special"}));
    load_ship_types(1);
    EXPECT_EQ(ship_type_names().mid(4), (QStringList{"Halvard Special", "Addon Ferry"}));
}

TEST_F(catalogue_test, a_missing_base_file_is_shown_and_the_add_ons_start_at_index_0) {
    const QString world = use_world_copy();
    QFile::remove(world + "/harbors/good/good0.xml");
    QFile::remove(world + "/ships/ship/ship0.xml");
    g_game_title = QStringLiteral("Tidewick QZT");

    load_goods(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Tidewick QZT"));
    // The two loaders word the message differently: goods put the text before the path, while ship
    // types put it after the path with a trailing blank. Both are compared exactly.
    EXPECT_EQ(messages[0].text, QStringLiteral("Not found ") + world + "/harbors/good/good0.xml");
    EXPECT_EQ(goods_names(), (QStringList{"Copper", "Steel"}));

    load_ship_types(0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, world + "/ships/ship/ship0.xml" + QStringLiteral(" not found "));
    EXPECT_EQ(ship_info_cnt, 0);
    // A file that could not be opened still leaves a report, so the last report belongs to the
    // missing ship file.
    EXPECT_FALSE(catalogue_reports().back().opened);
}

TEST_F(catalogue_test, user_add_ons_need_all_three_folders_and_one_catalogue_file) {
    EXPECT_EQ(check_user_addons(), 1);
    const QString world = use_world_copy();
    for (const char* f : {"/user_addons/goods/A.xml", "/user_addons/goods/b.xml", "/user_addons/harbors/port.xml"})
        QFile::remove(world + f);
    EXPECT_EQ(check_user_addons(), 1); // the ships folder still holds one
    QFile::remove(world + "/user_addons/ships/extra.xml");
    EXPECT_EQ(check_user_addons(), 0);
    // The extension is matched whatever its letter case, so this one file is enough again.
    write_bytes(world + "/user_addons/ships/UPPER.XML", "<ships></ships>");
    EXPECT_EQ(check_user_addons(), 1);
    // UPPER.XML is still in the ships folder, so the result of 0 comes from the missing goods
    // folder alone.
    QDir(world + "/user_addons/goods").removeRecursively();
    EXPECT_EQ(check_user_addons(), 0);
    load_goods(1); // a missing add-on folder: no files, no message
    EXPECT_EQ(glob_fracht_cnt, 8);
    EXPECT_TRUE(messages.empty());
}

TEST_F(catalogue_test, the_101st_record_grows_the_capacity_to_200_keeping_every_record) {
    const QString path = temp.filePath("goods.xml");
    write_signed(path, goods_file(1));
    read_goods_file(path, 1);
    EXPECT_EQ(g_goods_capacity, 100);
    // The table has one slot more than its capacity, here 101 for 100 and further down 201 for
    // 200.
    EXPECT_EQ(g_goods.size(), 101u);

    write_signed(path, goods_file(101));
    read_goods_file(path, 1);
    EXPECT_EQ(glob_fracht_cnt, 101);
    EXPECT_EQ(g_goods_capacity, 200);
    EXPECT_EQ(g_goods.size(), 201u);
    for (int i = 0; i < 101; ++i) {
        EXPECT_EQ(g_goods[i].warenname, QStringLiteral("G%1").arg(i));
        EXPECT_EQ(g_goods[i].startjahr, 1900 + i);
    }
    // Appending more keeps the capacity steps: 100 more slots once the count reaches the capacity.
    read_goods_file(path, 0);
    EXPECT_EQ(glob_fracht_cnt, 202);
    EXPECT_EQ(g_goods_capacity, 300);
}

TEST_F(catalogue_test, a_number_outside_its_field_leaves_the_slot_as_it_was) {
    const QString path = temp.filePath("ships.xml");
    // These values fill slot 0 first, so that the second read shows whether a refused number
    // leaves them alone.
    write_signed(path, "<ship><schiffsname>A</schiffsname><TEU>5</TEU><index>7</index></ship>");
    read_ship_type_file(path, 1);
    // The first index is one below the 32-bit minimum and is refused, while the second is the
    // minimum itself and is taken. 2147483647.4 is rounded before it is stored, so it still fits
    // as 2147483647.
    write_signed(path, "<ship><schiffsname>B</schiffsname><TEU>99999999999</TEU><index>-2147483649</index></ship>"
                       "<ship><schiffsname>C</schiffsname><TEU>99999999999</TEU><index>-2147483648</index>"
                       "<moegliche_optionen>2147483647.4</moegliche_optionen></ship>");
    read_ship_type_file(path, 1);
    EXPECT_EQ(g_shiptypes[0].schiffsname, QStringLiteral("B"));
    // Starting the list over does not clear the slot: B takes over the name, but TEU and index
    // still hold the numbers of A.
    EXPECT_EQ(g_shiptypes[0].TEU, 5);  // the old slot's value
    EXPECT_EQ(g_shiptypes[0].index, 7);
    EXPECT_EQ(g_shiptypes[1].TEU, 0);  // a new slot
    EXPECT_EQ(g_shiptypes[1].index, -2147483648);
    EXPECT_EQ(g_shiptypes[1].moegliche_optionen, 2147483647);

    const QString towns = temp.filePath("towns.xml");
    // 32768 is one more than a 16-bit Integer holds.
    write_signed(towns, "<town><name>P</name><anzfracht>32768</anzfracht></town>");
    load_goods(0);
    read_harbour_file(towns, 1);
    EXPECT_EQ(g_harbours[0].anzfracht, 0);
    ASSERT_FALSE(catalogue_reports().back().problems.isEmpty());
    EXPECT_EQ(catalogue_reports().back().problems[0],
              QStringLiteral("record 1, field anzfracht: 32768 is outside the range of an Integer field"));
}

TEST_F(catalogue_test, a_new_game_gives_every_ship_type_its_market_stock_back_under_the_same_index) {
    load_ship_types(1);
    const QStringList before = ship_type_names();
    // A used-up stock, a changed one and a negative one must all give way to the values from the
    // files: 6, 3 and 0.
    g_shiptypes[0].maxshipavailable = 0;
    g_shiptypes[3].maxshipavailable = 1;
    g_shiptypes[4].maxshipavailable = -5;
    load_ship_types(1);
    EXPECT_EQ(ship_type_names(), before);
    EXPECT_EQ(g_shiptypes[0].maxshipavailable, 6);
    EXPECT_EQ(g_shiptypes[3].maxshipavailable, 3);
    EXPECT_EQ(g_shiptypes[4].maxshipavailable, 0);
}

TEST_F(catalogue_test, a_record_without_its_closing_tag_at_the_end_becomes_a_record_of_defaults) {
    const QString path = temp.filePath("goods.xml");
    write_signed(path, "<good><warenname>A</warenname><startjahr>1990</startjahr></good>\n"
                       "<good><warenname>B</warenname><startjahr>1991</startjahr>");
    read_goods_file(path, 1);
    ASSERT_EQ(glob_fracht_cnt, 2);
    // The fields of B stand in the file, but without the closing tag none of them is taken. The
    // record still counts and, as the file is signed, has signature_ok set.
    EXPECT_EQ(g_goods[1].warenname, QString());
    EXPECT_EQ(g_goods[1].startjahr, 0);
    EXPECT_EQ(g_goods[1].signature_ok, 1);
}

TEST_F(catalogue_test, records_nested_without_bound_are_refused_quickly_and_mark_the_game) {
    // 20000 records nested in one another would be 20000 copies of up to 200 000 characters each.
    const QString path = temp.filePath("goods.xml");
    write_bytes(path, QByteArray("<good>").repeated(20000) + QByteArray("</good>").repeated(20000));
    QElapsedTimer clock;
    clock.start();
    read_goods_file(path, 1);
    // The bound is five seconds in milliseconds, wide enough for a slow machine but not for
    // copying the text once per nested record.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(glob_fracht_cnt, 0);
    EXPECT_EQ(glob_scenexml_modified, 1);
    EXPECT_TRUE(catalogue_reports().back().problems.contains(QStringLiteral("<good> records are nested too deeply to be read")));

    // A few nested records are read as the game reads them: every opening tag starts one.
    write_signed(path, "<good><warenname>outer</warenname><good><warenname>inner</warenname></good></good>");
    read_goods_file(path, 1);
    // The inner record is also part of the outer one's text, yet the outer keeps its own name.
    // Slots follow the order of the opening tags.
    ASSERT_EQ(glob_fracht_cnt, 2);
    EXPECT_EQ(g_goods[0].warenname, QStringLiteral("outer"));
    EXPECT_EQ(g_goods[1].warenname, QStringLiteral("inner"));
}

TEST_F(catalogue_test, damaged_files_load_what_they_can_and_mark_the_game) {
    // Every cut of the harbour file and of the ship file: what stands before the cut loads, nothing breaks.
    const QString world = use_world_copy();
    load_goods(0);
    // The full text is taken from the fixture folder, because the file in the copy is overwritten
    // in every round.
    const QByteArray towns = read_bytes(fixture_world() + "/harbors/town/town0.xml");
    const QByteArray ships = read_bytes(fixture_world() + "/ships/ship/ship0.xml");
    for (qsizetype cut = 0; cut < towns.size(); cut += 97) {
        // The tail adds an invalid byte, a zero byte, a number too large for a double and a goods
        // list of commas only. The length 2 is given because the zero byte would otherwise end the
        // text.
        write_bytes(world + "/harbors/town/town0.xml", towns.left(cut) + QByteArray("\x81\0", 2) + "<town><x>1e999</x><fracht>,,,</fracht>");
        // The mark is cleared before each load, so that a 1 afterwards comes from this cut and not
        // from the one before.
        glob_scenexml_modified = 0;
        load_harbours(0);
        EXPECT_EQ(glob_scenexml_modified, 1);
        // Even the cut at 0 gives one harbour, because the unclosed town in the tail becomes a
        // record itself.
        EXPECT_GE(glob_hafen_cnt, 1);
    }
    for (qsizetype cut = 0; cut < ships.size(); cut += 89) {
        write_bytes(world + "/ships/ship/ship0.xml", ships.left(cut) + "<ship><baujahr>-1e308</baujahr><kw>x</kw>");
        glob_scenexml_modified = 0;
        load_ship_types(0);
        EXPECT_EQ(glob_scenexml_modified, 1);
        EXPECT_GE(ship_info_cnt, 1);
    }
}
