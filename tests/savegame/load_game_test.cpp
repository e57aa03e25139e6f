// load_game: a saved game comes back field for field; damaged, foreign and hostile files are refused without
// harm; older revisions with their defaults; the catalogues' names translate the file's indices.
#include "savegame/savegame.h"

#include "core/codec.h"
#include "core/random.h"
#include "platform/util.h"
#include "savegame/save_data.h"
#include "savegame/save_format.h"
#include "savegame_fixture.h"
#include "stock/stock_market.h"

#include <QRegularExpression>

#include <random>

namespace {

const QString NOT_OK = QStringLiteral("twkmain: Sorry, the game file is not ok.");

} // namespace

class load_game_test : public savegame_test {
protected:
    void SetUp() override {
        savegame_test::SetUp();
        ASSERT_TRUE(QDir().mkpath(games()));
    }

    // The small world with a stock exchange as a new game has it, a berthed ship and a second market.
    static void playing_world() {
        small_world();
        init_stock_market();
        g_shares[3].shares_value = 77.125;
        g_shares[3].shares_history[12] = 12.5;
        g_ships[2].s_info_idx = 0;          // every ship's type in the catalogue
        g_harbours[0].berth_table[5] = 1;   // the sold ship's berth, as the game left it
        append_offer(2, PLACEHOLDER_OFFER);
        append_offer(2, {0, 1, 4000, 12, 180.5, 3, 9, 100, OFFER_OPEN});
        g_companies[1].verlauf_cash[364] = -17.5;
    }

    QString path(const QString& name) const { return QDir(games()).filePath(name); }
    QString save(const QString& name) {
        QString file = path(name), shown = name;
        int16_t autosave = -1;
        EXPECT_TRUE(save_game(file, shown, autosave));
        return file;
    }
    // A plain layer of our own, sealed with the check value and enciphered as the writer does.
    QString write_data(const QString& name, const QString& data) {
        return write_plain(name, make_plain_layer(data, save_game_salt()));
    }
    QString write_plain(const QString& name, const QString& plain) { return write_bytes(name, encode_1252(plain)); }
    QString write_bytes(const QString& name, const QByteArray& bytes) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(cipher_save_file(file), 0);
        return file;
    }
    static QString plain_of(const QString& file) {
        QString plain, error;
        EXPECT_TRUE(read_plain_layer(file, plain, error)) << error.toStdString();
        return plain;
    }
    bool load(const QString& file) {
        labels.clear();
        return load_game(file, [this](const QString& t) { labels << t; });
    }

    QStringList labels;
};

TEST_F(load_game_test, a_saved_game_comes_back_field_for_field_and_saves_to_the_same_bytes) {
    playing_world();
    const QString before = build_save_data();
    const QString file = save(QStringLiteral("trip.tQs"));
    const QByteArray stored = read_bytes(file);

    reset_gamedata(); // another game in between
    g_companies[0].namereeder = QStringLiteral("someone else");
    ASSERT_TRUE(load(file));
    EXPECT_EQ(build_save_data(), before);
    EXPECT_EQ(read_bytes(file), stored) << "the file is never changed by reading it";
    EXPECT_EQ(labels.first(), QStringLiteral("Start loading ") + file);
    EXPECT_TRUE(labels.contains(QStringLiteral("ship  1"))) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("harbour  3")));
    EXPECT_EQ(labels.last(), QStringLiteral("load ok "));
    EXPECT_EQ(g_harbours[0].berth_table[5], 1) << "the berth rebuilt from the ship";
    EXPECT_EQ(g_harbours[0].berth_table[4], BERTH_FREE);
    EXPECT_EQ(g_companies[1].verlauf_cash[364], -17.5);
    EXPECT_EQ(g_scratch.loading_guard, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(QDir(get_temp_folder(-3)).filePath(SAVE_TEMP_COPY)));

    const QString again = save(QStringLiteral("again.tQs"));
    EXPECT_EQ(read_bytes(again), stored);
}

// Ballast goes aboard as goods 0 with no destination: a ship sailing in ballast saves and loads like any other.
TEST_F(load_game_test, a_ship_in_ballast_comes_back) {
    playing_world();
    add_cargo(g_ships[0], {0, -1, 0, -1, 0, 0, 0, -9999});
    const QString before = build_save_data();
    const QString file = save(QStringLiteral("ballast.tQs"));
    reset_gamedata();
    ASSERT_TRUE(load(file)) << messages.join('|').toStdString();
    EXPECT_EQ(build_save_data(), before);
    ASSERT_FALSE(g_ships[0].c_frachtdest.empty());
    EXPECT_EQ(g_ships[0].c_frachtdest.item(g_ships[0].c_frachtdest.count()), -1);
}

TEST_F(load_game_test, options_the_file_may_not_change) {
    playing_world();
    use3dforkara = 1;
    glob_scenexml_modified = 0;
    const QString file = save(QStringLiteral("a.tQs"));
    glob_scenexml_modified = 1;
    ASSERT_TRUE(load(file));
    EXPECT_EQ(use3dforkara, 0);
    EXPECT_EQ(glob_scenexml_modified, 1) << "a load never clears the flag";
}

// A damaged or foreign file is judged before the running game is touched.
TEST_F(load_game_test, a_file_that_fails_is_refused_and_the_running_game_stays) {
    playing_world();
    const QString file = save(QStringLiteral("good.tQs"));
    const QString plain = plain_of(file);
    const QString running = build_save_data();

    QString edited = plain;
    edited.replace(QStringLiteral("<namereeder0>Anna<"), QStringLiteral("<namereeder0>Anne<"));
    ASSERT_NE(edited, plain);
    QString blank = plain;
    blank.replace(QStringLiteral("</noplayers><"), QStringLiteral("</noplayers> <"));
    QByteArray noise(4000, '\0');
    std::mt19937 bytes(7);
    for (char& c : noise)
        c = char(bytes());

    struct refused {
        QString file;
        QString message;
    };
    const refused cases[] = {
        {write_plain(QStringLiteral("edited.tQs"), edited), QStringLiteral("twkmain: ") + get_text(QStringLiteral("cry2_m1"))},
        {write_plain(QStringLiteral("blank.tQs"), blank), QStringLiteral("twkmain: ") + get_text(QStringLiteral("cry2_m1"))},
        {write_bytes(QStringLiteral("noise.tQs"), noise), NOT_OK},
        {write_data(QStringLiteral("norev.tQs"), QStringLiteral("<noplayers>1</noplayers>")), NOT_OK},
        {write_data(QStringLiteral("rev100.tQs"), QStringLiteral("<rev>100</rev>")), NOT_OK},
    };
    for (const refused& r : cases) {
        messages.clear();
        EXPECT_FALSE(load(r.file)) << r.file.toStdString();
        EXPECT_EQ(messages, QStringList{r.message}) << r.file.toStdString();
        EXPECT_EQ(labels.last(), QStringLiteral("load failed. "));
        EXPECT_EQ(build_save_data(), running) << "the running game is kept: " << r.file.toStdString();
        EXPECT_EQ(g_scratch.loading_guard, 0);
    }
    // Outside the check value: the file still loads.
    QString tail = plain;
    tail.chop(2);
    EXPECT_TRUE(load(write_plain(QStringLiteral("tail.tQs"), tail)));
}

// Contents no game can hold stop the load and leave the game reset, never a half-read game.
TEST_F(load_game_test, indices_outside_their_tables_make_the_file_not_ok) {
    playing_world();
    const QString data = game_data_of(plain_of(save(QStringLiteral("good.tQs"))));
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"owner", "<ownerindex0>0<", "<ownerindex0>9<"},
        {"ship type", "<s_absname0>Feeder <1100></s_absname0><s_info_idx0>1</s_info_idx0>",
         "<s_absname0>nothing</s_absname0><s_info_idx0>1</s_info_idx0>"},
        {"harbour", "<zielortidx0>2<", "<zielortidx0>3<"},
        {"cargo goods", "<fracht0>1;", "<fracht0>5;"},
        {"companies", "<noplayers>2<", "<noplayers>9<"},
        {"berth", "<liegeplatz1>5<", "<liegeplatz1>301<"},
    };
    for (const auto& c : cases) {
        QString bad = data;
        // The ship type needs its absolute id changed too, or the id finds the type.
        bad.replace(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        if (QLatin1String(c.name) == QLatin1String("ship type"))
            bad.replace(QStringLiteral("<s_absindex0>1002<"), QStringLiteral("<s_absindex0>77<"));
        ASSERT_NE(bad, data) << c.name;
        messages.clear();
        EXPECT_FALSE(load(write_data(QStringLiteral("bad.tQs"), bad))) << c.name;
        EXPECT_EQ(messages, QStringList{NOT_OK}) << c.name;
        EXPECT_EQ(noplayers, 0) << c.name << ": the game is reset";
        EXPECT_EQ(ship_cnt, 0) << c.name;
    }
}

// Counts larger than the items present take only what is there; a cargo entry is all or nothing.
TEST_F(load_game_test, counts_beyond_the_items_present_stop_at_the_last_item) {
    playing_world();
    QString data = game_data_of(plain_of(save(QStringLiteral("good.tQs"))));
    data.replace(QStringLiteral("<frachtcnt0>1<"), QStringLiteral("<frachtcnt0>2000000000<"));
    data.replace(QStringLiteral("<routencnt0>2<"), QStringLiteral("<routencnt0>7<"));
    data.replace(QStringLiteral("<ship_cnt2>3<"), QStringLiteral("<ship_cnt2>100000000<"));
    // A second cargo entry cut short after five values: none of it is appended.
    data.replace(QStringLiteral("30;1500;1;</fracht0>"), QStringLiteral("30;1500;1;1;2;3;4;5;</fracht0>"));
    ASSERT_TRUE(load(write_data(QStringLiteral("counts.tQs"), data)));
    EXPECT_EQ(ship_cnt, 3);
    EXPECT_EQ(cargo_count(g_ships[0]), 1);
    EXPECT_EQ(route_count(g_ships[0]), 2);
}

TEST_F(load_game_test, a_second_load_while_one_runs_is_refused) {
    playing_world();
    const QString file = save(QStringLiteral("a.tQs"));
    g_scratch.loading_guard = 1;
    EXPECT_FALSE(load(file));
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: ") + get_text(QStringLiteral("main_msg3"))});
    EXPECT_EQ(g_scratch.loading_guard, 1) << "the running load is not disturbed";
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(load_game_test, a_missing_file_leaves_the_game_untouched) {
    playing_world();
    const QString running = build_save_data();
    EXPECT_FALSE(load(path(QStringLiteral("none.tQs"))));
    EXPECT_EQ(labels.last(), QStringLiteral("load failed "));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("twkmain: Sorry, trying to load from \r\n") + path(QStringLiteral("none.tQs")) +
                                       QStringLiteral("\r\n got error code:")));
    EXPECT_EQ(build_save_data(), running);
}

TEST_F(load_game_test, the_ship_array_grows_by_hundreds_to_hold_every_ship) {
    playing_world();
    while (ship_cnt < 250)
        append_ship(g_ships[0]);
    const QString file = save(QStringLiteral("fleet.tQs"));
    g_ships.clear();
    g_ships_capacity = 0;
    ship_cnt = 0;
    ASSERT_TRUE(load(file));
    EXPECT_EQ(ship_cnt, 250);
    EXPECT_EQ(g_ships_capacity, 300);
    EXPECT_EQ(g_ships.size(), 301u);
    EXPECT_EQ(g_ships[249].name1, QStringLiteral("Anna Maersk"));
}

// Names, not positions, tie the file to the catalogues.
TEST_F(load_game_test, a_harbour_renamed_since_saving_maps_to_harbour_0) {
    playing_world();
    g_companies[1].hometown = 2;
    const QString file = save(QStringLiteral("a.tQs"));
    g_harbours[2].name = QStringLiteral("Saint John");
    g_goods.push_back(g_goods[1]); // "Passengers & crew" twice: the later one wins
    glob_fracht_cnt = 3;
    ASSERT_TRUE(load(file));
    const ShipRecord& s = g_ships[0];
    EXPECT_EQ(s.zielortidx, 0);
    EXPECT_EQ(g_companies[1].hometown, 0);
    EXPECT_EQ(cargo_at(s, 1).c_frachtdest, 0);
    EXPECT_EQ(cargo_at(s, 1).c_frachtcodes, 2);
    EXPECT_EQ(market_count(2), 0) << "the renamed harbour's market is not the file's";
    ASSERT_EQ(market_count(0), 2) << "its saved offers land on harbour 0";
    EXPECT_EQ(offer_at(0, 2).o_frachtergtrag, 4000);
}

// Files of earlier program revisions: built here from today's data, reshaped as those revisions wrote them.
class old_revision_test : public load_game_test {
protected:
    void SetUp() override {
        load_game_test::SetUp();
        playing_world();
        g_goods.push_back({});
        g_goods[2].warenname = QStringLiteral("Coffee");
        g_goods[2].tonperteu = 1.5;
        glob_fracht_cnt = 3;
        clear_cargo(g_ships[0]);
        add_cargo(g_ships[0], {2, 2, 900, 10, 15, 30, 10, 0});
        add_cargo(g_ships[0], {0, 2, 100, 10, 5, 30, 10, 0});
        data = game_data_of(plain_of(save(QStringLiteral("now.tQs"))));
    }
    QString data;
};

TEST_F(old_revision_test, a_revision_200_file_lacks_maintenance_equipment_totals_and_entry_counters) {
    data.replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>200</rev>"));
    ASSERT_TRUE(load(write_data(QStringLiteral("r200.tQs"), data)));
    EXPECT_EQ(g_companies[0].maintainance, 0);
    EXPECT_EQ(g_ships[0].escorteship, 0);
    EXPECT_EQ(g_ships[0].antipirateshield, 0);
    EXPECT_EQ(g_ships[0].einshiptotal, 0);
    EXPECT_EQ(g_ships[0].ausshipfuel, 0);
    EXPECT_EQ(g_ships[0].maintlevel, 2) << "maintenance levels exist since 127";
    EXPECT_EQ(g_harbours[1].port_entries[0], 0);
    EXPECT_EQ(g_harbours[1].port_entries[8], 99) << "the ninth counter is not touched";
    ASSERT_EQ(market_count(1), 2) << "the markets come from the file";
    EXPECT_EQ(offer_at(1, 2).o_frachtergtrag, 125000.5);
    EXPECT_EQ(glob_sharecnt, 20) << "shares from 253 on: the reset's exchange stays";
    EXPECT_EQ(g_companies[0].anzahlaktien, 0);
}

TEST_F(old_revision_test, a_revision_106_file_computes_the_cargo_weight) {
    data.replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>106</rev>"));
    // The cargo list as 106 wrote it: no weight, no reservation mark.
    data.replace(QRegularExpression(QStringLiteral("<fracht0>.*</fracht0>")),
                 QStringLiteral("<fracht0>2;2;900;10;30;10;0;2;100;10;30;10;</fracht0>"));
    ASSERT_TRUE(load(write_data(QStringLiteral("r106.tQs"), data)));
    const ShipRecord& s = g_ships[0];
    ASSERT_EQ(cargo_count(s), 2);
    EXPECT_GE(cargo_at(s, 1).c_frachtweight, 15.0);
    EXPECT_LT(cargo_at(s, 1).c_frachtweight, 16.5);
    EXPECT_EQ(cargo_at(s, 2).c_frachtweight, 0) << "goods kind 0 weighs nothing";
    EXPECT_EQ(cargo_at(s, 1).c_frachtreserve, -9999);
    EXPECT_EQ(cargo_at(s, 1).c_frachtpen, 10);
    EXPECT_EQ(s.liegeplatz, NO_BERTH);
    EXPECT_EQ(g_ships[1].liegeplatz, 5) << "berths are stored since 105";
    EXPECT_EQ(s.s_info_idx, 1) << "the type by its name";
    EXPECT_EQ(s.eventbarrier, 0);
    EXPECT_EQ(g_companies[0].aiplayer, 0);
    EXPECT_EQ(xatxt, 337);
}

// The earliest layout: one key per cargo, route and history value, the type by absolute id, no berths.
QString revision_101(const QString& built, int32_t stored_type) {
    QString d = make_xml_text(QStringLiteral("rev"), QStringLiteral("101")) + make_xml_text(QStringLiteral("builtcode"), built);
    d += make_xml_long(QStringLiteral("noplayers"), 1) + make_xml_long(QStringLiteral("timeused"), 30);
    d += make_xml_text_indexed(QStringLiteral("namereeder"), 0, QStringLiteral("Old Salt"));
    d += make_xml_real_indexed(QStringLiteral("barvermoegen"), 0, 5000);
    d += make_xml_real(QStringLiteral("verm3x0"), 7000) + make_xml_real(QStringLiteral("barm3x0"), 6000);
    d += make_xml_long_indexed(QStringLiteral("ship_cnt"), 1, 1);
    d += make_xml_long_indexed(QStringLiteral("valid"), 0, 1);
    d += make_xml_long_indexed(QStringLiteral("s_info_idx"), 0, stored_type);
    d += make_xml_long_indexed(QStringLiteral("liegeplatz"), 0, 3);
    d += make_xml_long_indexed(QStringLiteral("liegehafen"), 0, 1);
    d += make_xml_long_indexed(QStringLiteral("frachtcnt"), 0, 1);
    for (const auto& [key, value] : {std::pair{"c_frachtcodes", 1.0}, {"c_frachtdest", 2.0}, {"c_frachtergtrag", 800.0},
                                     {"c_frachtteu", 4.0}, {"c_frachtlimit", 12.0}, {"c_frachtpen", 9.0}})
        d += make_xml_real(QString::fromLatin1(key) + QStringLiteral("1x0"), value);
    d += make_xml_long_indexed(QStringLiteral("routencnt"), 0, 2);
    for (int j = 1; j <= 2; ++j)
        for (const char* key : {"c_routenposx", "c_routenposy", "c_routenposl"})
            d += make_xml_real(QString::fromLatin1(key) + QString::number(j) + QStringLiteral("x0"), 10 * j);
    return d;
}

TEST_F(old_revision_test, a_revision_101_file_reads_its_per_value_keys) {
    g_goods[1].tonperteu = 2;
    // s_info_idx: an absolute type id, or for the betas the type index itself.
    const struct {
        const char* built;
        int32_t stored;
        int32_t type;
    } cases[] = {{"1.0", 1002, 1}, {"1.0", 1, 1}, {"Beta 0.75", 1, 1}, {"Beta 0.76", 0, 0}, {"1.0", 1001, 0}};
    for (const auto& c : cases) {
        const QDate today = QDate::currentDate();
        ASSERT_TRUE(load(write_data(QStringLiteral("r101.tQs"), revision_101(QString::fromLatin1(c.built), c.stored)))) << c.built;
        EXPECT_EQ(noplayers, 1);
        EXPECT_EQ(g_companies[0].namereeder, QStringLiteral("Old Salt"));
        EXPECT_EQ(g_companies[0].verlauf_networth[3], 7000);
        EXPECT_EQ(g_companies[0].verlauf_cash[3], 6000);
        EXPECT_GE(startedate.date(), today);
        EXPECT_EQ(glob_hrs, 1);
        EXPECT_EQ(glob_konjunktur_mul, 1.0);
        EXPECT_EQ(playcountdays, 1.0);
        ASSERT_EQ(ship_cnt, 1);
        const ShipRecord& s = g_ships[0];
        EXPECT_EQ(s.s_info_idx, c.type);
        EXPECT_EQ(s.liegeplatz, NO_BERTH) << "every berth free";
        EXPECT_EQ(g_harbours[1].berth_table[3], BERTH_FREE);
        ASSERT_EQ(cargo_count(s), 1);
        const CargoRecord cargo = cargo_at(s, 1);
        EXPECT_EQ(cargo.c_frachtdest, 2);
        EXPECT_EQ(cargo.c_frachtteu, 4);
        EXPECT_GE(cargo.c_frachtweight, 8.0);
        EXPECT_LT(cargo.c_frachtweight, 8.8);
        EXPECT_EQ(cargo.c_frachtreserve, -9999);
        ASSERT_EQ(route_count(s), 2);
        EXPECT_EQ(route_point_at(s, 2).c_routenposy, 20);
    }
}

TEST_F(old_revision_test, identity_tables_before_315_and_names_from_315_on) {
    g_companies[1].hometown = 2;
    const QString with_names = data;
    data.replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>314</rev>"));
    const QString file314 = write_data(QStringLiteral("r314.tQs"), data);
    const QString file315 = write_data(QStringLiteral("r315.tQs"), QString(with_names).replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>315</rev>")));
    g_harbours[2].name = QStringLiteral("Saint John");
    ASSERT_TRUE(load(file314));
    EXPECT_EQ(g_ships[0].zielortidx, 2) << "by position";
    ASSERT_TRUE(load(file315));
    EXPECT_EQ(g_ships[0].zielortidx, 0) << "by name";
}

TEST(save_names, typed_names_become_file_names_in_the_chosen_folder) {
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {
        {"  MyGame  ", "mygame.tQs"}, {"save.xml", "save.tQs"}, {"a.b.xml", "a.b.tQs"}, {"a.b.c", "a.tQs"},
        {"Game.TQS", "game.tQs"},     {"a.tQs", "a.tQs"},       {"   ", ""},             {"", ""},
        {"../up", ""},                {"a/b", ""},              {"a\\b", ""},           {"..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(save_file_name(QString::fromLatin1(c.typed)), QString::fromLatin1(c.file)) << c.typed;
}

TEST_F(load_game_test, the_reset_empties_the_game_but_keeps_names_and_cash) {
    playing_world();
    noplayers = 3;
    g_companies[3].statusreeder = 44;
    reset_gamedata();
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_EQ(xatxt, 337);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g_companies[std::size_t(c)].signed_, 1);
        EXPECT_GE(g_companies[std::size_t(c)].buerozeit, 0);
        EXPECT_LE(g_companies[std::size_t(c)].buerozeit, 20);
    }
    EXPECT_EQ(g_companies[0].namereeder, QStringLiteral("Anna"));
    EXPECT_EQ(g_companies[0].barvermoegen, 1234567.5);
    EXPECT_EQ(g_companies[3].statusreeder, 44) << "companies beyond the game are left alone";
    EXPECT_EQ(g_ships[1].liegehafen, NO_HARBOUR);
    EXPECT_EQ(g_ships[1].valid, SHIP_REMOVED);
    EXPECT_EQ(cargo_count(g_ships[0]), 0);
    EXPECT_EQ(g_harbours[1].port_entries[0], 0);
    EXPECT_EQ(g_harbours[1].port_entries[8], 99);
    EXPECT_EQ(glob_sharecnt, 20);
}
