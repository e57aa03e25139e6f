// load_game: a saved game comes back field for field; damaged, foreign and hostile files are refused without
// harm; older revisions with their defaults; the catalogues' names translate the file's indices.
#include "savegame/savegame.h"

#include "core/codec.h"
#include "core/random.h"
#include "computer/ai_players.h"
#include "game/hour_tick.h"
#include "network/net_messages.h"
#include "simulation/clock.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"
#include "platform/util.h"
#include "savegame/save_data.h"
#include "savegame/save_format.h"
#include "savegame_fixture.h"
#include "stock/stock_market.h"
#include "tests/support/small_disk.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <sys/stat.h>

#include <random>

namespace {

// Only the start of the message. A refusal puts its reason after this text, so the tests compare
// with startsWith and look for the reason separately.
const QString NOT_OK = QStringLiteral("twkmain: Sorry, the game file is not ok.");

} // namespace

// The tests build a world in the global records, save it, change the records or the file, and load
// again. The helpers enter the file at different depths: save goes through the game's own writer,
// write_data seals and enciphers a given text, write_plain leaves the check value as it stands,
// and write_bytes takes raw bytes. So a test can choose the stage at which a load has to fail.
class load_game_test : public savegame_test {
protected:
    // The folder is made here because write_bytes and several tests open files in it directly, and
    // QFile creates no missing folders.
    void SetUp() override {
        savegame_test::SetUp();
        ASSERT_TRUE(QDir().mkpath(games()));
    }

    // The small world with a stock exchange as a new game has it, a berthed ship and a second market.
    static void playing_world() {
        // World and exchange come first, and the single edits follow, so that set-up cannot
        // overwrite them. The edited values are unusual on purpose: a field lost on the way
        // through the file then differs in the comparison.
        small_world();
        init_stock_market();
        g_shares[3].shares_value = 77.125;
        g_shares[3].shares_history[12] = 12.5;
        g_ships[2].s_info_idx = 0;          // every ship's type in the catalogue
        g_harbours[0].berth_table[5] = 1;   // the sold ship's berth, as the game left it
        // Market lists count from 1. The placeholder takes entry 1, so the open offer below is
        // entry 2, which the tests read as offer_at(2, 2) with goods 0 and 12 teu.
        append_offer(2, PLACEHOLDER_OFFER);
        append_offer(2, {0, 1, 4000, 12, 180.5, 3, 9, 100, OFFER_OPEN});
        // This is the last value of company 1's list in the file. The history case of the refusal
        // test relies on it when it cuts "-17.5;" from just before the closing tag.
        g_companies[1].verlauf_cash[364] = -17.5;
    }

    // Every record a load may touch, and the generator and the weather beside them.
    static QString full_state_dump() {
        // Starts from the text a save would hold and adds state from beside it, so that two equal
        // dumps mean more than two equal save files. The refusal tests take one dump before a load
        // and compare it afterwards.
        QString dump = build_save_data();
        // Goes through every company slot, not just the noplayers in play, so that a change to a
        // company beyond the game shows too.
        for (const CompanyRecord& c : g_companies)
            dump += QStringLiteral("|%1 %2 %3 %4").arg(c.namereeder).arg(c.barvermoegen).arg(c.buerozeit).arg(c.signed_);
        for (const auto& band : current_weather())
            for (int16_t cell : band)
                dump += QStringLiteral(" %1").arg(cell);
        dump += QStringLiteral("|%1 %2 %3 %4 %5 %6 %7 ").arg(g_last_year).arg(g_last_month).arg(g_ships_capacity)
                    .arg(g_ships.size()).arg(g_clock.playtime_over).arg(ai_last_fuel_price()).arg(glob_scenexml_modified);
        // The generator's state belongs in the dump because reset_gamedata draws a random number
        // for each company in play. A refused load that had run the reset and not put the
        // generator back would differ here.
        dump += g_session_start.toString(Qt::ISODateWithMs) + QString::fromStdString(random_state());
        for (const ShareRecord& r : g_shares)
            dump += QStringLiteral(" %1").arg(r.shares_value);
        return dump;
    }

    QString path(const QString& name) const { return QDir(games()).filePath(name); }
    // With -1 as the last argument the save gives no message, which lets the tests expect an empty
    // message list afterwards. The read-only disk test passes 0 instead and does get the message.
    QString save(const QString& name) {
        QString file = path(name), shown = name;
        int16_t autosave = -1;
        EXPECT_TRUE(save_game(file, shown, autosave));
        return file;
    }
    // A plain layer of our own, sealed with the check value and enciphered as the writer does.
    QString write_data(const QString& name, const QString& data) {
        // The check value is computed for exactly this data, so even an edited text passes the
        // check and the load goes on to judge the contents.
        return write_plain(name, make_plain_layer(data, save_game_salt()));
    }
    // Adds no check value of its own. A text that was sealed first and edited later keeps its old
    // value and so fails the check.
    QString write_plain(const QString& name, const QString& plain) { return write_bytes(name, encode_1252(plain)); }
    // Opening with WriteOnly truncates, so a test can use one name for many cases. The file must
    // be closed before cipher_save_file, which works on it by name and needs the buffered bytes on
    // disk.
    QString write_bytes(const QString& name, const QByteArray& bytes) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(cipher_save_file(file), 0);
        return file;
    }
    // Gives the deciphered text with its check value still in it. Tests that want to edit and
    // reseal pass it through game_data_of first to get the bare data.
    static QString plain_of(const QString& file) {
        QString plain, error;
        EXPECT_TRUE(read_plain_layer(file, plain, error)) << error.toStdString();
        return plain;
    }
    // The labels are cleared first, so labels.first() and labels.last() speak of this load and not
    // of an earlier one in the same test.
    bool load(const QString& file) {
        labels.clear();
        return load_game(file, [this](const QString& t) { labels << t; });
    }

    // The progress texts of the latest load, in the order they were reported. It stays empty when
    // the load is refused before it reports anything, and then first() and last() may not be
    // called.
    QStringList labels;
};

// Two comparisons support each other: the save text rebuilt from the records must equal the one
// from before, and a second save must give the same bytes as the first.
TEST_F(load_game_test, a_saved_game_comes_back_field_for_field_and_saves_to_the_same_bytes) {
    playing_world();
    const QString before = build_save_data();
    const QString file = save(QStringLiteral("trip.tQs"));
    const QByteArray stored = read_bytes(file);

    reset_gamedata(); // another game in between
    // The reset keeps names and cash, so without this change a load that forgot the owner's name
    // would go unnoticed.
    g_companies[0].namereeder = QStringLiteral("someone else");
    ASSERT_TRUE(load(file));
    EXPECT_EQ(build_save_data(), before);
    EXPECT_EQ(read_bytes(file), stored) << "the file is never changed by reading it";
    EXPECT_EQ(labels.first(), QStringLiteral("Start loading ") + file);
    // The labels number ships and harbours from 1, while the records count from 0: "harbour  3"
    // belongs to g_harbours[2].
    EXPECT_TRUE(labels.contains(QStringLiteral("ship  1"))) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("harbour  3")));
    EXPECT_EQ(labels.last(), QStringLiteral("load ok "));
    // The reset in between freed berth 5, so the 1 here cannot be left over from the old game.
    EXPECT_EQ(g_harbours[0].berth_table[5], 1) << "the berth rebuilt from the ship";
    EXPECT_EQ(g_harbours[0].berth_table[4], BERTH_FREE);
    EXPECT_EQ(g_companies[1].verlauf_cash[364], -17.5);
    // The guard has to be back at 0 after every outcome, because a load that finds it at 1 is
    // turned away as a second one.
    EXPECT_EQ(g_scratch.loading_guard, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(QDir(get_temp_folder(-3)).filePath(SAVE_TEMP_COPY)));

    // Saved under another name and still equal byte for byte, so the file's own name does not
    // enter its contents.
    const QString again = save(QStringLiteral("again.tQs"));
    EXPECT_EQ(read_bytes(again), stored);
}

// With the settings' folder read-only (a read-only ~/.config, the games folder writable), the first settings
// write that failed made every later save and load fail with "Could not open registry section". Now a new game
// saves and its save loads after such a write, with the installation's own pass phrase and salt still read.
TEST_F(load_game_test, a_game_saves_and_loads_after_a_failed_settings_write_on_a_read_only_disk) {
    small_disk config(temp.filePath(QStringLiteral("config")), 64 * 1024, false);
    if (!config.mounted())
        GTEST_SKIP() << "a settings folder made read-only needs test_savegame_small_disks";
    // Only the settings move to the small disk. The games folder stays where it was, so making the
    // disk read-only stops settings writes but not saves.
    set_settings_file(temp.filePath(QStringLiteral("config/Tidewick/Tidewick.ini")));
    const QString pass_phrase = QStringLiteral("this installation's own pass phrase");
    const QString salt = QStringLiteral("OWNSALT123");
    // Both keys must be stored before the disk becomes read-only. They differ from what another
    // installation would use, so the check further down can tell whether the save took them from
    // the settings.
    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), SAVE_PASS_PHRASE_KEY, pass_phrase);
    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), SAVE_SALT_KEY, salt);
    ASSERT_TRUE(config.make_read_only());
    // This failed write is the condition under test: saving and loading below have to work after
    // it, in the same process.
    EXPECT_THROW(save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QStringLiteral("AutoSaveName"),
                              QStringLiteral("cfgtest")),
                 settings_error);

    playing_world();
    const QString before = build_save_data();
    QString file = path(QStringLiteral("cfgtest.tQs")), shown = QStringLiteral("cfgtest.tQs");
    // With 0 the save reports itself, unlike the -1 in the save helper, so the message with the
    // shown name is expected below.
    int16_t manual = 0;
    ASSERT_TRUE(save_game(file, shown, manual));
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: ") + get_text(QStringLiteral("main_msg4")) +
                                    QStringLiteral(" cfgtest.tQs")});
    // Undoes the save by hand: the same cipher run again with the stored pass phrase gives the
    // plain text, whose check value must then fit the stored salt. Had the save used other keys,
    // this would fail even if the load succeeded.
    QByteArray bytes = read_bytes(file);
    cipher_bytes(bytes, encode_1252(pass_phrase));
    EXPECT_TRUE(check_value_matches(decode_1252(bytes), salt)) << "enciphered and sealed with the stored keys";

    reset_gamedata();
    g_companies[0].namereeder = QStringLiteral("someone else");
    ASSERT_TRUE(load(file)) << messages.join('|').toStdString();
    EXPECT_EQ(build_save_data(), before);
    EXPECT_EQ(labels.last(), QStringLiteral("load ok "));
    // Moves the settings off the small disk before config goes out of scope at the end of the
    // test.
    set_settings_file(temp.filePath(QStringLiteral("settings.ini")));
}

// A share's turnover compounds a thousandfold a year: after decades of play it lies far beyond any sum of money,
// and the game saved then loads again.
TEST_F(load_game_test, a_turnover_grown_over_decades_saves_and_loads) {
    playing_world();
    g_shares[3].shares_turnover = 3.8e78;
    // The limit itself must still load, so the bound is inclusive. The refusal test shows the
    // other side with 1E+301.
    g_shares[4].shares_turnover = SHARES_TURNOVER_LIMIT;
    const QString before = build_save_data();
    const QString file = save(QStringLiteral("decades.tQs"));
    reset_gamedata();
    ASSERT_TRUE(load(file)) << messages.join('|').toStdString();
    EXPECT_EQ(build_save_data(), before);
    // Compared for equality, not within a tolerance: the number's text in the file has to give
    // back the very same double.
    EXPECT_EQ(g_shares[3].shares_turnover, 3.8e78);
    EXPECT_EQ(g_shares[4].shares_turnover, SHARES_TURNOVER_LIMIT);
}

// Ballast goes aboard as goods 0 with no destination: a ship sailing in ballast saves and loads like any other.
TEST_F(load_game_test, a_ship_in_ballast_comes_back) {
    playing_world();
    // The fields are goods, destination, yield, teu, weight, limit, penalty and reservation. The
    // -1 as destination must pass the harbour index check that refuses an index such as 3, and
    // -9999 is also what files without a reservation mark load as.
    add_cargo(g_ships[0], {0, -1, 0, -1, 0, 0, 0, -9999});
    const QString before = build_save_data();
    const QString file = save(QStringLiteral("ballast.tQs"));
    reset_gamedata();
    ASSERT_TRUE(load(file)) << messages.join('|').toStdString();
    EXPECT_EQ(build_save_data(), before);
    // Lists count from 1, so count() is the index of the last entry and is valid only when the
    // list is not empty. Hence the assertion before the read.
    ASSERT_FALSE(g_ships[0].c_frachtdest.empty());
    EXPECT_EQ(g_ships[0].c_frachtdest.item(g_ships[0].c_frachtdest.count()), -1);
}

// The two flags behave differently: use3dforkara is 1 when the game is saved and 0 after the load,
// while glob_scenexml_modified is saved as 0 and keeps the 1 it had when the load began.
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

    // One letter of a name changes while the check value stays, so the text is still well formed
    // and only the check can notice.
    QString edited = plain;
    edited.replace(QStringLiteral("<namereeder0>Anna<"), QStringLiteral("<namereeder0>Anne<"));
    // Makes sure the replacement found its text. Otherwise the file would be a good one and the
    // case would test nothing.
    ASSERT_NE(edited, plain);
    QString blank = plain;
    // The blank stands between two tags and changes no value, yet the file must be refused: the
    // check covers the text itself and not just the values read from it.
    blank.replace(QStringLiteral("</noplayers><"), QStringLiteral("</noplayers> <"));
    QByteArray noise(4000, '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 bytes(7);
    for (char& c : noise)
        c = char(bytes());

    struct refused {
        QString file;
        QString message;
    };
    // The first two cases fail the check value and get its message. The noise is refused as not
    // ok, and so are the last two, which are sealed correctly but hold no revision or revision
    // 100, one below the oldest layout tested here.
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
        // Exactly one message: a refusal must neither pass silently nor be reported twice.
        ASSERT_EQ(messages.size(), 1) << r.file.toStdString();
        EXPECT_TRUE(messages[0].startsWith(r.message)) << messages[0].toStdString();
        EXPECT_EQ(labels.last(), QStringLiteral("load failed. "));
        EXPECT_EQ(build_save_data(), running) << "the running game is kept: " << r.file.toStdString();
        EXPECT_EQ(g_scratch.loading_guard, 0);
    }
    // Outside the check value: the file still loads.
    QString tail = plain;
    tail.chop(2);
    EXPECT_TRUE(load(write_plain(QStringLiteral("tail.tQs"), tail)));
}

// A file that passed its check value but holds what this game cannot take is refused as a whole: every
// record, the generator and the weather stay as they were, and the message says why.
TEST_F(load_game_test, a_refused_file_leaves_every_record_of_the_running_game_as_it_was) {
    playing_world();
    const QString data = game_data_of(plain_of(save(QStringLiteral("good.tQs"))));
    // Each case turns the good file into one that breaks a single rule, starting from the values
    // of playing_world. With 2 companies the valid owners are 0 and 1, so owner 2 is refused; with
    // 3 harbours the indices end at 2, so 3 is refused. A change to playing_world can therefore
    // make an edit here miss its text.
    const struct {
        const char* name;
        // Several edits are needed where one would leave another way in. A ship type is stored by
        // name and by id, so both change. The key of the ship count carries the number of
        // companies, so lowering noplayers to 1 also renames ship_cnt2 to ship_cnt1; the count is
        // then still found and the refusal comes from the owner index. An edit that names only an
        // opening tag, such as "1E+308x", leaves the old value standing after the x.
        std::vector<std::pair<const char*, const char*>> edits;
        const char* reason; // part of the message
    } cases[] = {
        {"owner outside the game", {{"<ownerindex0>0<", "<ownerindex0>2<"}}, "ownerindex0: 2"},
        {"removed ship type",
         {{"<s_absname0>Feeder &lt;1100&gt;</s_absname0>", "<s_absname0>Tanker 9</s_absname0>"},
          {"<s_absindex0>1002<", "<s_absindex0>77<"}},
         "ship type this game does not have: Tanker 9"},
        {"harbour index", {{"<zielortidx0>2<", "<zielortidx0>3<"}}, "harbour index: 3"},
        {"cargo goods", {{"<fracht0>1;", "<fracht0>5;"}}, "goods index: 5"},
        {"unknown harbour", {{"<hafenname2>St. John's<", "<hafenname2>Atlantis<"}}, "harbour this game does not have: Atlantis"},
        {"unknown goods", {{"<warenname0>Steel<", "<warenname0>Gold<"}}, "goods this game does not have: Gold"},
        {"companies beyond the slots", {{"<noplayers>2<", "<noplayers>9<"}}, "noplayers: 9"},
        {"no company count", {{"<noplayers>2</noplayers>", ""}}, "noplayers: 0"},
        {"company count lowered", {{"<noplayers>2<", "<noplayers>1<"}, {"<ship_cnt2>", "<ship_cnt1>"}, {"</ship_cnt2>", "</ship_cnt1>"}},
         "ownerindex"},
        {"berth", {{"<liegeplatz1>5<", "<liegeplatz1>301<"}}, "liegeplatz1"},
        {"economy factor", {{"<glob_konjunktur_mul>1.0625<", "<glob_konjunktur_mul>1E+308<"}}, "glob_konjunktur_mul"},
        {"ship speed", {{"<fahrtschub0>", "<fahrtschub0>1E+308x"}}, "fahrtschub0"},
        {"turnover beyond any game", {{"<shares_turnover0>", "<shares_turnover0>1E+301x"}}, "shares_turnover0"},
        {"hour", {{"<glob_hrs>7<", "<glob_hrs>31<"}}, "glob_hrs"},
        {"maintenance level", {{"<maintlevel0>2<", "<maintlevel0>9<"}}, "maintlevel0"},
        {"play level", {{"<playlevel>2<", "<playlevel>-4<"}}, "playlevel"},
        {"days in business", {{"<tage0>63<", "<tage0>2147483000<"}}, "tage0"},
        {"loan days", {{"<zeitkredit0>0<", "<zeitkredit0>99999999999<"}}, "zeitkredit0"},
        {"year far beyond", {{"<startedate>05 03 1999<", "<startedate>05 03 1E30<"}}, "year of the game date"},
        {"cash beyond any game", {{"<barvermoegen0>1234567.5<", "<barvermoegen0>-1E+300<"}}, "barvermoegen0"},
        {"ship cut out", {{"<shipdatax2><valid2>", "<shipdatax2><valix2>"}}, "ship 3 is missing"},
        {"cargo list cut short", {{"30;1500;1;</fracht0>", "30;</fracht0>"}}, "fracht0"},
        {"more freights than listed", {{"<frachtcnt0>1<", "<frachtcnt0>2<"}}, "fracht0"},
        {"more route points than listed", {{"<routencnt0>2<", "<routencnt0>7<"}}, "routen0"},
        {"more ships than saved", {{"<ship_cnt2>3<", "<ship_cnt2>4<"}}, "ship 4 is missing"},
        {"absurd ship count", {{"<ship_cnt2>3<", "<ship_cnt2>100000000<"}}, "ship_cnt2"},
        {"history cut short", {{"-17.5;</verlauf1>", "</verlauf1>"}}, "verlauf1"},
        {"harbour market missing", {{"<hafendatax2>", "<hafendataz2>"}, {"<hafenfrcnt2>", "<hafenfrcnz2>"}}, "harbour 3 is missing"},
        {"newer version", {{"<rev>337<", "<rev>338<"}}, "newer version"},
    };
    // The extra draw moves the generator past its seeded start, so the dump would also reveal a
    // load that merely reseeded it.
    reseed_random(99);
    rnd();
    const QString running = full_state_dump();
    for (const auto& c : cases) {
        QString bad = data;
        for (const auto& [from, to] : c.edits) {
            // An edit whose text is not in the file would leave it good, and the load would then
            // succeed for no visible reason. This names the edit instead.
            ASSERT_TRUE(bad.contains(QString::fromLatin1(from))) << c.name << ": " << from;
            bad.replace(QString::fromLatin1(from), QString::fromLatin1(to));
        }
        messages.clear();
        // Sealed anew through write_data, so the check value fits and the refusal has to come from
        // the contents.
        EXPECT_FALSE(load(write_data(QStringLiteral("bad.tQs"), bad))) << c.name;
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages[0].startsWith(NOT_OK)) << c.name << ": " << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.reason))) << c.name << ": " << messages[0].toStdString();
        EXPECT_EQ(labels.last(), QStringLiteral("load failed. ")) << c.name;
        EXPECT_EQ(full_state_dump(), running) << c.name;
        // A guard left at 1 would make the next case fail as a second load, with the wrong
        // message.
        EXPECT_EQ(g_scratch.loading_guard, 0) << c.name;
    }
    // Shows that the unedited data loads after the same unpacking and resealing, so the refusals
    // above come from the edits alone.
    ASSERT_TRUE(load(write_data(QStringLiteral("good again.tQs"), data))) << "the reference file itself loads";
}

// The group's master loads a file that is refused: its reset's new stock market is not announced, so the
// other computers keep the listings of the game that goes on. A file that loads announces them as before.
TEST_F(load_game_test, a_refused_load_on_the_master_sends_nothing_to_the_group) {
    playing_world();
    const QString data = game_data_of(plain_of(save(QStringLiteral("good.tQs"))));
    // The role is set after the reference file is saved, so the list of sent lines covers the two
    // loads only.
    g_net_role = NET_MASTER;
    QStringList sent;
    // Catches outgoing lines in a local list. The hook refers to that list, so it must not be
    // called after the test has ended.
    net_messages_tests().send_netmsg = [&](QString& line) { sent << line; };
    const QString running = full_state_dump();
    QString bad = data;
    // The same edit as the harbour index case above: 3 harbours, so index 3 does not exist.
    bad.replace(QStringLiteral("<zielortidx0>2<"), QStringLiteral("<zielortidx0>3<"));
    EXPECT_FALSE(load(write_data(QStringLiteral("bad.tQs"), bad)));
    EXPECT_EQ(sent, QStringList());
    EXPECT_EQ(full_state_dump(), running);

    ASSERT_TRUE(load(write_data(QStringLiteral("good again.tQs"), data)));
    // The new exchange has 20 companies and 20 lines go out. value(0) gives an empty string on an
    // empty list, so the check below fails cleanly instead of stopping the program.
    EXPECT_EQ(sent.size(), 20);
    EXPECT_TRUE(sent.value(0).startsWith(QStringLiteral("AS "))) << sent.value(0).toStdString();
}

// A name that looks like markup or holds letters the file's code page lacks comes back as typed, and sets
// nothing but itself.
TEST_F(load_game_test, typed_names_come_back_as_typed) {
    playing_world();
    // Written unescaped, this name would close its own tag and bring in a second barvermoegen0
    // with 999999999. The cash must still be 1234567.5 after the load.
    const QString evil = QStringLiteral("Evil</companyname0><barvermoegen0>999999999</barvermoegen0>");
    // The literal is split before the "d" because a hex escape takes in every hex digit that
    // follows, and "d" is one.
    const QString far = QString::fromUtf8("\xc5\x81\xc3\xb3" "d\xc5\xba \xe6\x9d\xb1\xe4\xba\xac \xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5");
    g_companies[0].companyname = evil;
    g_companies[1].namereeder = far;
    g_ships[0].name1 = QStringLiteral("A & B <C>");
    const QString before = build_save_data();
    const QString file = save(QStringLiteral("names.tQs"));
    reset_gamedata();
    ASSERT_TRUE(load(file)) << messages.join('|').toStdString();
    EXPECT_EQ(g_companies[0].companyname, evil);
    EXPECT_EQ(g_companies[0].barvermoegen, 1234567.5);
    EXPECT_EQ(g_companies[1].namereeder, far);
    EXPECT_EQ(g_ships[0].name1, QStringLiteral("A & B <C>"));
    EXPECT_EQ(build_save_data(), before);
}

// Files written before texts were escaped hold them as typed, and read as they always did.
TEST_F(load_game_test, an_older_file_reads_its_names_as_typed) {
    playing_world();
    // A name that itself looks escaped. Today's file holds it as "R&amp;amp;D"; the replacement
    // below turns that into "R&amp;D", which an older file would hold for the same typed name. A
    // load that unescaped it again would give "R&D".
    g_companies[1].companyname = QStringLiteral("R&amp;D");
    QString data = game_data_of(plain_of(save(QStringLiteral("now.tQs"))));
    ASSERT_TRUE(data.contains(QStringLiteral("<escapedtexts>1</escapedtexts>")));
    // This mark tells the load that the texts are escaped. Without it they are taken as they
    // stand, so the mark and the escapes have to be removed together.
    data.remove(QStringLiteral("<escapedtexts>1</escapedtexts>"));
    data.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    data.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    ASSERT_TRUE(data.contains(QStringLiteral("<companyname0>Anna & Sons <Shipping></companyname0>")));
    reset_gamedata();
    ASSERT_TRUE(load(write_data(QStringLiteral("older.tQs"), data))) << messages.join('|').toStdString();
    EXPECT_EQ(g_companies[0].companyname, QStringLiteral("Anna & Sons <Shipping>"));
    EXPECT_EQ(g_companies[1].companyname, QStringLiteral("R&amp;D")) << "as it stood in the file";
    // The type's name contains angle brackets itself, so reading it must go on to the closing tag
    // of its own key and not stop at the first bracket.
    EXPECT_EQ(g_ships[0].s_info_idx, 1) << "the type found by its name \"Feeder <1100>\"";
    EXPECT_EQ(cargo_at(g_ships[0], 1).c_frachtcodes, 1) << "\"Passengers & crew\" by name";
}

// The play time belongs to one game: a new game and a loaded one run, where the clock used to stop at
// once until the program was started again.
TEST_F(load_game_test, a_game_begun_or_loaded_after_the_play_time_ran_out_runs) {
    playing_world();
    const QString file = save(QStringLiteral("a.tQs"));
    // The two ways to begin a game under one signature; the reset has no result to report, so its
    // entry returns true.
    const std::function<bool()> begin_again[] = {[] { reset_gamedata(); return true; }, [&] { return load(file); }};
    for (const auto& begin : begin_again) {
        g_clock.playtime_over = 1;
        ASSERT_TRUE(begin());
        EXPECT_EQ(g_clock.playtime_over, 0);
        // The timer has to be running before the tick, as the check below is whether the tick
        // stopped it.
        Timer_sim().start();
        g_clock.tick_busy = 1; // the tick ends right after the play-time account, before any hour is simulated
        // Calls the tick directly, so the test needs no event loop and does not wait for the
        // interval.
        Timer_sim_Timer();
        EXPECT_TRUE(Timer_sim().isActive()) << "the clock runs on";
        clear_hour_clock();
    }
}

// Only a regular file of a save game's size is read: a pipe (or a link to one, which the browsers list)
// is refused at once instead of blocking the game, and a huge file is not read whole. A loop of links was said not
// to exist: the player reads what it is.
TEST_F(load_game_test, only_regular_files_of_a_save_games_size_are_read) {
    playing_world();
    const QString running = full_state_dump();
    // No one opens this pipe for writing, so an ordinary blocking open for reading would wait for
    // ever. The load has to judge the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.tQs"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("pipe.tQs")), path(QStringLiteral("link.tQs"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.tQs"))));
    // A link may be made before its target exists, which is how the two can point at each other:
    // this one leads nowhere until the next line creates loop.tQs.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("loop.tQs")), path(QStringLiteral("round.tQs"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("round.tQs")), path(QStringLiteral("loop.tQs"))));
    {
        // One byte over the limit, the smallest size to be refused. resize sets the length without
        // the test writing the contents, and the inner block closes the file before the loads
        // begin.
        QFile big(path(QStringLiteral("big.tQs")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(SAVE_FILE_LIMIT + 1));
    }
    const QString not_a_file = QStringLiteral("it is not a saved game but a folder, a device or a pipe");
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"pipe.tQs", not_a_file},
        {"link.tQs", not_a_file},
        {"folder.tQs", not_a_file},
        {"big.tQs", QStringLiteral("the file is too large to be a saved game")},
        {"none.tQs", QStringLiteral("the file does not exist")},
        {"loop.tQs", QStringLiteral("it is a loop of links that leads to no file")},
    };
    QElapsedTimer took;
    took.start();
    for (const auto& c : cases) {
        messages.clear();
        const QString file = path(QString::fromLatin1(c.name));
        EXPECT_FALSE(load(file)) << c.name;
        // The whole message is compared, so each kind of file must give its own reason and no
        // second message may follow.
        EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: Sorry, trying to load from \r\n") + file +
                                        QStringLiteral("\r\n got error code:") + c.reason}) << c.name;
        EXPECT_EQ(full_state_dump(), running) << c.name;
    }
    EXPECT_LT(took.elapsed(), 10000) << "nothing waited for a writer";
}

// What the later days depend on comes back exactly: the weather, the day's random table, the generator, the
// computer players' last fuel price, the clock's last year and month, the offers' fractions. A file without
// them (an older one) leaves weather, table, generator and price as they are and the year and month at 0.
TEST_F(load_game_test, a_loaded_game_plays_on_exactly) {
    playing_world();
    // Two cells of an otherwise empty grid, in different bands and columns, so that swapped or
    // shifted indices show in the comparison.
    weather_grid grid{};
    grid[2][5] = 9;
    grid[4][11] = 3;
    set_current_weather(grid);
    // Has 17 significant digits, as many as a double can need. Writing it with fewer would fail
    // the exact comparison below.
    ai_last_fuel_price() = 512.12345678901234;
    g_last_year = 2001;
    g_last_month = 7;
    // Entry 2 is the open offer; entry 1 is the placeholder. 12.375 replaces the whole 12, and 2.1
    // and 1/3 have no exact finite binary form, so rounding on the way through the file would
    // show.
    HarbourRecord& h = g_harbours[2];
    h.o_frachtteu.item(2) = 12.375;
    h.o_frachtlimit.item(2) = 2.1;
    h.o_frachtmindays.item(2) = 1.0 / 3;
    daily_random_table table;
    table.start = 37;
    for (std::size_t i = 0; i < table.values.size(); ++i)
        table.values[i] = double(float(i) / 199.0f);
    set_daily_random(table);
    // Seeded and advanced by one draw, so the saved state is not simply that of a fresh seed.
    reseed_random(5);
    rnd();
    const QString file = save(QStringLiteral("exact.tQs"));
    // Drawn after the save, so the file holds the state from before it. The loaded generator must
    // give this same number next.
    const float next = rnd();

    // Everything the file should bring back is overwritten with other values first, so a match
    // afterwards can only come from the load.
    set_current_weather({});
    set_daily_random({});
    ai_last_fuel_price() = 1;
    g_last_year = g_last_month = 0;
    reseed_random(77);
    ASSERT_TRUE(load(file)) << messages.join('|').toStdString();
    EXPECT_EQ(current_weather(), grid);
    EXPECT_EQ(current_daily_random().start, 37);
    EXPECT_EQ(current_daily_random().values, table.values) << "the storm markers' scatter";
    EXPECT_EQ(ai_last_fuel_price(), 512.12345678901234);
    EXPECT_EQ(g_last_year, 2001);
    EXPECT_EQ(g_last_month, 7);
    EXPECT_EQ(offer_at(2, 2).o_frachtteu, 12.375);
    EXPECT_EQ(offer_at(2, 2).o_frachtlimit, 2.1);
    EXPECT_EQ(offer_at(2, 2).o_frachtmindays, 1.0 / 3);
    EXPECT_EQ(rnd(), next) << "the generator goes on where it stood";

    QString older = game_data_of(plain_of(file));
    // The escape mark and all that follows it in the data are cut off, and with them the exact
    // values checked above. As the mark is gone, the texts must be turned back into their typed
    // form as well.
    older.truncate(older.indexOf(QStringLiteral("<escapedtexts>")));
    older.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    older.replace(QStringLiteral("&gt;"), QStringLiteral(">")); // its texts as typed
    set_current_weather({});
    set_daily_random({});
    ai_last_fuel_price() = 1;
    ASSERT_TRUE(load(write_data(QStringLiteral("older.tQs"), older))) << messages.join('|').toStdString();
    EXPECT_EQ(current_weather(), weather_grid{});
    EXPECT_EQ(current_daily_random().start, 0);
    EXPECT_EQ(ai_last_fuel_price(), 1);
    // The load before this one left 2001 here, so the 0 shows that a file without the year sets it
    // back instead of keeping the old one.
    EXPECT_EQ(g_last_year, 0);
    // 12.375 was saved, but the market list itself holds the whole 12; the fraction stood in the
    // part that was cut off.
    EXPECT_EQ(offer_at(2, 2).o_frachtteu, 12) << "the market's own whole value";
}

TEST_F(load_game_test, a_second_load_while_one_runs_is_refused) {
    playing_world();
    const QString file = save(QStringLiteral("a.tQs"));
    // Set by hand to stand for a load in progress, such as one entered again while its progress
    // texts are being shown.
    g_scratch.loading_guard = 1;
    EXPECT_FALSE(load(file));
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: ") + get_text(QStringLiteral("main_msg3"))});
    EXPECT_EQ(g_scratch.loading_guard, 1) << "the running load is not disturbed";
    // Not even "Start loading" is reported, so the refusal comes before the first progress text.
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(load_game_test, a_missing_file_leaves_the_game_untouched) {
    playing_world();
    const QString running = build_save_data();
    EXPECT_FALSE(load(path(QStringLiteral("none.tQs"))));
    // This text has no full stop, unlike the "load failed. " of a file that was read and then
    // refused.
    EXPECT_EQ(labels.last(), QStringLiteral("load failed "));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("twkmain: Sorry, trying to load from \r\n") + path(QStringLiteral("none.tQs")) +
                                       QStringLiteral("\r\n got error code:")));
    EXPECT_EQ(build_save_data(), running);
}

TEST_F(load_game_test, the_ship_array_grows_by_hundreds_to_hold_every_ship) {
    playing_world();
    // Fills up with copies of ship 0 until 250 are held. The loop ends because append_ship raises
    // ship_cnt.
    while (ship_cnt < 250)
        append_ship(g_ships[0]);
    const QString file = save(QStringLiteral("fleet.tQs"));
    // Array, capacity and count are cleared together, so the load cannot make use of room left
    // over from the fleet just saved.
    g_ships.clear();
    g_ships_capacity = 0;
    ship_cnt = 0;
    ASSERT_TRUE(load(file));
    EXPECT_EQ(ship_cnt, 250);
    // 250 ships round up to the next full hundred, 300, and the array holds one slot more than the
    // capacity: 301. The last ship is in slot 249, as ships count from 0.
    EXPECT_EQ(g_ships_capacity, 300);
    EXPECT_EQ(g_ships.size(), 301u);
    EXPECT_EQ(g_ships[249].name1, QStringLiteral("Anna Maersk"));
}

// Names, not positions, tie the file to the catalogues.
// Names, not positions, tie the file to the catalogues: a goods name twice takes the later entry.
TEST_F(load_game_test, a_goods_name_held_twice_maps_to_the_later_entry) {
    playing_world();
    const QString file = save(QStringLiteral("a.tQs"));
    // Added after the save, so the file knows each name once. The cargo was saved as goods 1 and
    // comes back as 2, the later entry of that name, while the offer of goods 0 keeps its index.
    g_goods.push_back(g_goods[1]); // "Passengers & crew" twice: the later one wins
    glob_fracht_cnt = 3;
    ASSERT_TRUE(load(file));
    EXPECT_EQ(cargo_at(g_ships[0], 1).c_frachtcodes, 2);
    EXPECT_EQ(offer_at(2, 2).o_frachtcodes, 0);
}

// Files of earlier program revisions: built here from today's data, reshaped as those revisions wrote them.
class old_revision_test : public load_game_test {
protected:
    // Adds a third kind of goods and two cargoes whose weights the revision 106 test can work out,
    // then keeps today's save text in data for each test to reshape.
    void SetUp() override {
        load_game_test::SetUp();
        playing_world();
        g_goods.push_back({});
        g_goods[2].warenname = QStringLiteral("Coffee");
        g_goods[2].tonperteu = 1.5;
        // The count has to follow the vector by hand after the push_back, or the goods just added
        // would lie beyond the catalogue.
        glob_fracht_cnt = 3;
        clear_cargo(g_ships[0]);
        add_cargo(g_ships[0], {2, 2, 900, 10, 15, 30, 10, 0});
        add_cargo(g_ships[0], {0, 2, 100, 10, 5, 30, 10, 0});
        data = game_data_of(plain_of(save(QStringLiteral("now.tQs"))));
    }
    // The data of a revision 337 file without its check value. Tests edit it freely, and
    // write_data seals the result.
    QString data;
};

TEST_F(old_revision_test, a_revision_200_file_lacks_maintenance_equipment_totals_and_entry_counters) {
    // Only the number changes and the newer keys stay in the text. The zeros below therefore show
    // that the load goes by the revision and not by which keys it finds.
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
    // The count is asserted first because the next line reads entry 2.
    ASSERT_EQ(market_count(1), 2) << "the markets come from the file";
    EXPECT_EQ(offer_at(1, 2).o_frachtergtrag, 125000.5);
    EXPECT_EQ(glob_sharecnt, 20) << "shares from 253 on: the reset's exchange stays";
    EXPECT_EQ(g_companies[0].anzahlaktien, 0);
}

TEST_F(old_revision_test, a_revision_106_file_computes_the_cargo_weight) {
    // The number alone is not enough here, because the cargo list has no keys inside it: its
    // values are told apart by position, so the list below must have the six columns of that
    // revision.
    data.replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>106</rev>"));
    // The cargo list as 106 wrote it: no weight, no reservation mark.
    data.replace(QRegularExpression(QStringLiteral("<fracht0>.*</fracht0>")),
                 QStringLiteral("<fracht0>2;2;900;10;30;10;0;2;100;10;30;10;</fracht0>"));
    ASSERT_TRUE(load(write_data(QStringLiteral("r106.tQs"), data)));
    const ShipRecord& s = g_ships[0];
    ASSERT_EQ(cargo_count(s), 2);
    // The weight is worked out from the goods: 10 teu at 1.5 tons give 15, and the load may add up
    // to a tenth, so the result lies from 15 to below 16.5.
    EXPECT_GE(cargo_at(s, 1).c_frachtweight, 15.0);
    EXPECT_LT(cargo_at(s, 1).c_frachtweight, 16.5);
    EXPECT_EQ(cargo_at(s, 2).c_frachtweight, 0) << "goods kind 0 weighs nothing";
    // The old list has no reservation column, so the load fills in this value. The 0 given in
    // SetUp was lost with the replaced list.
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
    // Holds no catalogue names, so harbours and goods in it are plain positions in today's
    // catalogues. The caller must still have the text sealed by write_data.
    QString d = make_xml_text(QStringLiteral("rev"), QStringLiteral("101")) + make_xml_text(QStringLiteral("builtcode"), built);
    d += make_xml_long(QStringLiteral("noplayers"), 1) + make_xml_long(QStringLiteral("timeused"), 30);
    d += make_xml_text_indexed(QStringLiteral("namereeder"), 0, QStringLiteral("Old Salt"));
    d += make_xml_real_indexed(QStringLiteral("barvermoegen"), 0, 5000);
    // One key per history value, with the day before the x and the company after it: verm3x0
    // becomes verlauf_networth[3] of company 0, and barm3x0 its verlauf_cash[3].
    d += make_xml_real(QStringLiteral("verm3x0"), 7000) + make_xml_real(QStringLiteral("barm3x0"), 6000);
    // The index in this key is the number of companies and not a ship or company index, so it has
    // to agree with the noplayers of 1 above.
    d += make_xml_long_indexed(QStringLiteral("ship_cnt"), 1, 1);
    d += make_xml_long_indexed(QStringLiteral("valid"), 0, 1);
    d += make_xml_long_indexed(QStringLiteral("s_info_idx"), 0, stored_type);
    // A berth is written on purpose although this revision does not count as storing any. The test
    // expects the load to ignore it and leave berth 3 of harbour 1 free.
    d += make_xml_long_indexed(QStringLiteral("liegeplatz"), 0, 3);
    d += make_xml_long_indexed(QStringLiteral("liegehafen"), 0, 1);
    d += make_xml_long_indexed(QStringLiteral("frachtcnt"), 0, 1);
    // The keys end in the cargo number, from 1, and the ship, from 0, as in c_frachtteu1x0. Weight
    // and reservation are left out, so the load has to supply them. Only the first pair names its
    // type; the others take theirs from it.
    for (const auto& [key, value] : {std::pair{"c_frachtcodes", 1.0}, {"c_frachtdest", 2.0}, {"c_frachtergtrag", 800.0},
                                     {"c_frachtteu", 4.0}, {"c_frachtlimit", 12.0}, {"c_frachtpen", 9.0}})
        d += make_xml_real(QString::fromLatin1(key) + QStringLiteral("1x0"), value);
    d += make_xml_long_indexed(QStringLiteral("routencnt"), 0, 2);
    // Points count from 1 and all three values of a point are ten times its number, so point 2
    // must come back with 20.
    for (int j = 1; j <= 2; ++j)
        for (const char* key : {"c_routenposx", "c_routenposy", "c_routenposl"})
            d += make_xml_real(QString::fromLatin1(key) + QString::number(j) + QStringLiteral("x0"), 10 * j);
    return d;
}

TEST_F(old_revision_test, a_revision_101_file_reads_its_per_value_keys) {
    // Makes the computed weight easy to follow: 4 teu at 2 tons give 8, with up to a tenth on top,
    // hence the bounds 8 and 8.8 below.
    g_goods[1].tonperteu = 2;
    // s_info_idx: an absolute type id, or for the betas the type index itself.
    const struct {
        const char* built;
        int32_t stored;
        int32_t type;
    } cases[] = {{"1.0", 1002, 1}, {"1.0", 1, 1}, {"Beta 0.75", 1, 1}, {"Beta 0.76", 0, 0}, {"1.0", 1001, 0}};
    // The cases run one after another on the same world, so each load also has to replace the game
    // the previous one left.
    for (const auto& c : cases) {
        // Taken before the load, and the start date is compared with "not earlier", so a run that
        // passes midnight in between still succeeds.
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
    // Copied before the next line changes data in place, as the revision 315 file is built from
    // the untouched text.
    const QString with_names = data;
    data.replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>314</rev>"));
    const QString file314 = write_data(QStringLiteral("r314.tQs"), data);
    const QString file315 = write_data(QStringLiteral("r315.tQs"), QString(with_names).replace(QStringLiteral("<rev>337</rev>"), QStringLiteral("<rev>315</rev>")));
    // Renamed only after both files are written. Position 2 still exists, so the 314 file loads,
    // while the 315 file looks for the saved name and no longer finds it.
    g_harbours[2].name = QStringLiteral("Saint John");
    ASSERT_TRUE(load(file314));
    EXPECT_EQ(g_ships[0].zielortidx, 2) << "by position";
    EXPECT_FALSE(load(file315)) << "by name: this game has no harbour of the saved name";
    // Still the destination from the 314 file, which stays in play because the refused load
    // changes nothing.
    EXPECT_EQ(g_ships[0].zielortidx, 2);
}

TEST(save_names, typed_names_become_file_names_in_the_chosen_folder) {
    // An empty result means the name is refused. Otherwise blanks at the ends go, and a final .xml
    // or .tqs in any case becomes .tQs: "a.b.xml" gives "a.b.tQs". With another ending the name is
    // cut at its first dot, so "a.b.c" gives "a.tQs".
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {
        {"  MyGame  ", "MyGame.tQs"}, {"save.xml", "save.tQs"}, {"a.b.xml", "a.b.tQs"}, {"a.b.c", "a.tQs"},
        {"Game.TQS", "Game.tQs"},     {"a.tQs", "a.tQs"},       {"   ", ""},             {"", ""},
        {"Auto_Trip.XML", "Auto_Trip.tQs"},
        {"../up", ""},                {"a/b", ""},              {"a\\b", ""},           {"..", ""},
        {".hidden", ""},              {".tQs", ""},             {".xml", ""},           {"a\nb", ""},
        {"a..b", ""},                 {"a.b..", ""},
        {"tab\there", ""},            {"a.b", "a.tQs"},         {"a.c", "a.tQs"},
        // The extension only ends a name: held anywhere else it stays part of the name before it.
        {"my.tqsx", "my.tqsx.tQs"},   {"notes.tqs.old", "notes.tqs.old.tQs"}, {"a.TQS.b", "a.TQS.b.tQs"},
        {"a.tqs.tQs", "a.tqs.tQs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(save_file_name(QString::fromLatin1(c.typed)), QString::fromLatin1(c.file)) << c.typed;
    // Line and paragraph separators break a name over lines as a line break does.
    for (const char16_t separator : {u'\u2028', u'\u2029', u'\u0085'})
        EXPECT_EQ(save_file_name(QStringLiteral("two") + QChar(separator) + QStringLiteral("lines")), QString())
            << int(separator);
}

// The save screen tells the player why a name gives no file, by the one rule that refuses it.
TEST(save_names, every_refused_name_has_its_reason) {
    using r = save_name_refusal;
    const struct {
        const char* typed;
        save_name_refusal refusal;
    } cases[] = {
        {"  ", r::empty},           {"a/b", r::separator},      {"..\\up", r::separator},  {"a\tb", r::control_character},
        {" . ", r::dots_alone},     {"...", r::dots_alone},     {"a..b", r::two_dots},     {"..up", r::two_dots},
        {".hidden", r::leading_dot}, {" .xml", r::leading_dot}, {"a.b.c", r::none},        {" trip ", r::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal_of_save_name(QString::fromLatin1(c.typed)), c.refusal) << c.typed;
        // Ties the two functions together: a name gives no file exactly when there is a reason for
        // it, so the player is not refused without an explanation.
        EXPECT_EQ(save_file_name(QString::fromLatin1(c.typed)).isEmpty(), c.refusal != r::none) << c.typed;
    }
}

TEST_F(load_game_test, the_reset_empties_the_game_but_keeps_names_and_cash) {
    playing_world();
    // Takes slot 2 into the game, which makes slot 3 the first one beyond it. The 44 set there has
    // to survive the reset.
    noplayers = 3;
    g_companies[3].statusreeder = 44;
    reset_gamedata();
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_EQ(xatxt, 337);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g_companies[std::size_t(c)].signed_, 1);
        // The generator is not scripted here, so only the range can be checked. The draw is scaled
        // by 20 and rounded, so both 0 and 20 can occur.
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
