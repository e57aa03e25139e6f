// The day sequence: its order on a running clock, the new-year greeting, the ship news, the autosave.
#include "clock_fixture.h"
#include "core/language.h"
#include "core/paths.h"
#include "newgame/saved_games.h"
#include "savegame/save_in_flight.h"
#include "savegame/savegame.h"
#include "tests/support/latch.h"
#include "tests/support/small_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>

namespace {

class day_sequence : public clock_world {
protected:
    void SetUp() override {
        clock_world::SetUp();
        ASSERT_TRUE(dir_.isValid());
        set_data_folder(dir_.path());
        set_user_data_folder(dir_.path());
    }
    void TearDown() override {
        set_data_folder(QString());
        set_user_data_folder(QString());
        clock_world::TearDown();
    }
    // The saves the autosave has written since the last call, taken out of the games folder.
    QStringList take_saves() const {
        wait_for_save_in_flight();
        QDir games(dir_.filePath(QStringLiteral("games")));
        const QStringList names = games.entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            games.remove(name);
        return names;
    }
    // One whole day sequence, from the 24th hour.
    static void next_day() {
        glob_hrs = 24;
        Timer_sim_Timer();
    }
    // The worker is done with the save on the disk; its outcome is not told yet.
    static void let_the_disk_finish() {
        QElapsedTimer waited;
        waited.start();
        while (save_being_written() && waited.elapsed() < 10000)
            QThread::msleep(1);
    }
    QTemporaryDir dir_;
};

// Every step of the sequence as it begins, from the witness, and every call into the main screen.
class order_log {
public:
    explicit order_log(clock_options options) {
        g_live_options = options;
        g_hooks.main.show_date_labels = [this](const QString&, const QString& hour) { add("show_date " + hour); };
        g_hooks.main.refresh_userinfo = [this] {
            add("refresh_userinfo");
            if (playcountdays >= stop_after_days)
                Timer_sim().stop();
        };
        g_hooks.main.draw_map = [this](int32_t flag) { add("draw_map " + QString::number(flag)); };
        // The games folder as the label goes off, once the save handed to the worker is written.
        g_hooks.main.show_autosave_wait = [this](bool shown) {
            if (!shown)
                wait_for_save_in_flight();
            const QStringList games = QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden);
            add(shown ? "autosave label" : "autosave label off: " + games.join(' '));
        };
        // The steps whose calls are not seen above; the other steps show themselves through the main screen.
        set_day_sequence_witness([this](const char* step) {
            static const QStringList on_screen = {"show_date", "refresh_userinfo", "slow_map", "new_year",
                                                  "new_ship_types", "autosave", "save_game"};
            if (!on_screen.contains(QLatin1String(step)))
                add(QLatin1String(step));
        });
    }
    void add(const QString& entry) { entries << entry; }
    QStringList entries;
    double stop_after_days = 1e9;
};

} // namespace

// The clock runs on its own timer with no screen for several game days; each day's calls come in the
// order of the day sequence, and the ticks between days only move ships, redraw and show the hour.
TEST_F(day_sequence, a_running_clock_calls_every_subsystem_in_the_day_order) {
    g_net_role = NET_MASTER;
    clock_options options;
    options.slow_refresh = true;
    options.autosave = true;
    options.autosave_name = QStringLiteral("voyage");
    order_log log(options);
    log.stop_after_days = 3;
    add_ship_at_sea({{0, 0, 0}, {10, 0, 10000}}, 1);

    Timer_sim().setInterval(1);
    Timer_sim().start();
    QElapsedTimer waited;
    waited.start();
    while (Timer_sim().isActive() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Timer_sim().stop();
    ASSERT_EQ(playcountdays, 3);

    const QStringList one_day = {"net_day_gate",          "date",
                                 "show_date 00:00",       "set_rnd_forkara",
                                 "new_rnd",               "step_weather",
                                 "do_stock_tick",         "playcountdays",
                                 "do_ai_buyships",        "day_step",
                                 "send_player_summaries", "send_ship_positions",
                                 "send_market_values",    "refresh_userinfo",
                                 "draw_map 1",            "autosave label",
                                 "autosave label off: voyage.tQs",
                                 "show_date 00:00"};
    QStringList hours;
    for (int h = 1; h <= 23; ++h)
        hours << QStringLiteral("show_date %1:00").arg(h, 2, 10, QLatin1Char('0'));
    QStringList expected = hours;
    for (int day = 0; day < 3; ++day)
        expected << one_day << (day < 2 ? hours : QStringList{});
    EXPECT_EQ(log.entries.mid(0, expected.size()), expected);
    EXPECT_EQ(g_ships[0].currentroutenpos, 72); // moved in every hour
    EXPECT_EQ(startedate.date(), QDate(1990, 1, 4));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("games/voyage.tQs"))));
    EXPECT_EQ(g_clock.tick_busy, 0);
}

TEST_F(day_sequence, outside_a_group_nothing_is_sent_and_the_map_follows_every_tick) {
    order_log log(clock_options{});
    next_day();
    EXPECT_FALSE(log.entries.contains("net_day_gate"));
    EXPECT_FALSE(log.entries.contains("send_ship_positions"));
    EXPECT_FALSE(log.entries.contains("send_market_values"));
    EXPECT_TRUE(log.entries.contains("send_player_summaries")); // it decides itself to send nothing
    EXPECT_EQ(log.entries.filter("autosave").size(), 0);
    EXPECT_EQ(log.entries.filter("draw_map").size(), 1);
    EXPECT_EQ(log.entries.last(), QStringLiteral("show_date 00:00"));
    EXPECT_EQ(log.entries.indexOf("draw_map 1"), log.entries.size() - 2);

    g_net_role = NET_SLAVE;
    log.entries.clear();
    next_day();
    EXPECT_TRUE(log.entries.contains("send_ship_positions"));
    EXPECT_FALSE(log.entries.contains("send_market_values"));
}

TEST_F(day_sequence, the_new_year_is_greeted_but_not_the_first_one) {
    QStringList log;
    g_hooks.kit.add_message = [&](const QString& text, int32_t company) { log << text + " / " + QString::number(company); };
    next_day(); // into January 2 of a new game
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(g_last_year, 1990);
    startedate = QDateTime(QDate(1990, 12, 31), QTime(0, 0));
    next_day();
    EXPECT_EQ(log, QStringList{"Happy New Year  1991 / -1"});
    next_day();
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(g_last_year, 1991);
}

TEST_F(day_sequence, a_new_month_brings_the_news_of_its_ship_types) {
    load_language_texts(QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt"),
                        QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt"));
    struct news {
        QString headline, log_text, paper;
    };
    std::vector<news> shown;
    g_hooks.kit.show_news = [&](const QString& h, const QString& l, const QString& p) { shown.push_back({h, l, p}); };
    // A type of each category, as the catalogue would describe it.
    auto set_ship_category = [](ShipTypeRecord& t, int32_t category) {
        static const struct {
            const char *cls, *kind, *flags, *special;
            double length;
        } kinds[] = {{"", "", "", "", 100},          {"CARGO", "CONTAINER", "", "", 100},
                     {"LINERS", "", "", "", 100},     {"CARGO", "BULK", "", "", 100},
                     {"SPECIAL", "TANKER", "", "", 320}, {"SPECIAL", "TANKER", "", "", 200},
                     {"SPECIAL", "TANKER", "", "liquified gas", 200}, {"CARGO", "BULK", "submarine", "", 100},
                     {"CARGO", "BULK", "surface", "", 100}};
        const auto& k = kinds[category];
        t.kategorie_typ = QString::fromLatin1(k.cls);
        t.sub_typ = QString::fromLatin1(k.kind);
        t.flags = QString::fromLatin1(k.flags);
        t.sonderschiff_frachtart = QString::fromLatin1(k.special);
        t.laenge = k.length;
    };
    auto type = [&](const char* name, double year, double month, int32_t category, int32_t stock) {
        ShipTypeRecord t;
        t.schiffsname = QString::fromLatin1(name);
        t.baujahr = year;
        t.build_month = month;
        set_ship_category(t, category);
        t.maxshipavailable = stock;
        t.brt = 12000.4;
        t.max_geschw = 20.5;
        t.preis_max = 35750;
        return add_ship_type(t);
    };
    type("Januar", 1990, 1, 1, 1);
    type("Sold out", 1990, 1, 1, 0);
    type("Next year", 1991, 1, 1, 3);
    const int32_t ferry = type("Ferry", 1990, 2, 2, 1);
    g_shiptypes[std::size_t(ferry)].sub_typ = QStringLiteral("FERRY");
    g_shiptypes[std::size_t(ferry)].brt = 37000;
    for (int32_t category : {2, 3, 4, 5, 6, 7, 8, 0})
        type("March", 1990, 3, category, 2);

    next_day(); // the first day sequence of a new game: January of the start year
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].headline, get_text(QStringLiteral("news_kara1")));
    EXPECT_EQ(shown[0].log_text.toStdString(), "\"Januar\" container vessel, 12,000 grt, 20 kn, 35.8 mio\r\n");
    EXPECT_EQ(shown[0].paper, get_text(QStringLiteral("news_kara2")) + "\r\n" + shown[0].log_text);
    EXPECT_EQ(g_last_month, 1);

    next_day(); // the same month: no news
    EXPECT_EQ(shown.size(), 1u);
    startedate = QDateTime(QDate(1990, 1, 31), QTime(0, 0));
    next_day();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].log_text.toStdString(), "\"Ferry\" ferry, 37,000 grt, 20 kn, 35.8 mio\r\n");

    startedate = QDateTime(QDate(1990, 2, 28), QTime(0, 0));
    next_day();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[2].paper.startsWith(get_text(QStringLiteral("news_kara3")) + "\r\n"));
    const QStringList kinds = {"liner", "cargo vessel", "tanker vessel", "tanker vessel", "gas tanker",
                               "submarine", "surface vessel", "cargo"};
    QStringList lines = shown[2].log_text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith("\"March\" " + kinds[i] + ", ")) << lines[i].toStdString();

    // Two or three lines take the middle intro; a month without types gives none.
    for (int i = 0; i < 6; ++i)
        g_shiptypes[std::size_t(ship_info_cnt - 1 - i)].maxshipavailable = 0;
    g_last_month = 0;
    startedate = QDateTime(QDate(1990, 2, 28), QTime(0, 0));
    next_day();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[3].paper.startsWith(get_text(QStringLiteral("news_kara4")) + "\r\n"));
    startedate = QDateTime(QDate(1990, 3, 31), QTime(0, 0));
    next_day();
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_NE(get_text(QStringLiteral("news_kara3")), QStringLiteral("?=news_kara3"));
    reset_text_table();
}

TEST_F(day_sequence, autosave_periods_and_names) {
    clock_options& options = g_live_options; // as the wizard writes it when a control changes
    options.autosave = true;
    options.autosave_name = QStringLiteral("  my game  ");
    options.append_date = true;
    options.autosave_period = 1;
    QStringList saved;
    for (int day = 1; day <= 22; ++day) {
        next_day();
        saved << take_saves();
    }
    // Weekly: the 8th day sequence after the start, then every 7th.
    EXPECT_EQ(saved, (QStringList{"my game_19900109.tQs", "my game_19900116.tQs", "my game_19900123.tQs"}));

    saved.clear();
    clear_hour_clock();
    options.autosave_period = 2;
    options.append_date = false;
    startedate = QDateTime(QDate(1990, 1, 20), QTime(0, 0));
    for (int day = 1; day <= 45; ++day) {
        next_day();
        saved << take_saves();
    }
    // Monthly: the first day sequence after the start, then the first of each month.
    EXPECT_EQ(saved, (QStringList{"my game.tQs", "my game.tQs", "my game.tQs"}));

    saved.clear();
    options.autosave_period = 0;
    options.autosave_name = QStringLiteral("../../outside");
    next_day();
    saved << take_saves();
    options.autosave_name = QStringLiteral("sub\\dir");
    next_day();
    saved << take_saves();
    options.autosave = false;
    next_day();
    saved << take_saves();
    EXPECT_EQ(saved, (QStringList{"untitled.tQs", "untitled.tQs"}));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("outside.tQs"))));
}

// The autosave name follows the save screen's rules: a name the save screen refuses (blank, nothing before its
// dot, a line separator) writes the default name, never a hidden ".tQs"; a dot cuts the name as it does there.
TEST_F(day_sequence, a_blank_or_dotted_autosave_name_writes_the_default_name) {
    clock_options& options = g_live_options;
    options.autosave = true;
    options.autosave_period = 0;
    const struct {
        QString typed;
        bool append_date;
        QStringList written;
    } cases[] = {
        {QString(), false, {"untitled.tQs"}},
        {QStringLiteral("   "), false, {"untitled.tQs"}},
        {QStringLiteral("   "), true, {"untitled_19900104.tQs"}},
        {QStringLiteral(".hidden"), false, {"untitled.tQs"}},
        {QStringLiteral(" .tQs"), false, {"untitled.tQs"}},
        {QStringLiteral("two") + QChar(0x2028) + QStringLiteral("lines"), false, {"untitled.tQs"}},
        {QStringLiteral("trip.v2"), true, {"trip_19900108.tQs"}},
        {QStringLiteral("Trip.XML"), false, {"Trip.tQs"}},
    };
    for (const auto& c : cases) {
        options.autosave_name = c.typed;
        options.append_date = c.append_date;
        next_day();
        EXPECT_EQ(take_saves(), c.written) << c.typed.toStdString();
    }
}

// The games folder cannot be made (a file holds its name): the player is told once, the wizard's box is
// unticked, and the next days try no more.
TEST_F(day_sequence, a_failed_autosave_is_reported_and_switches_autosave_off) {
    QFile blocker(dir_.filePath(QStringLiteral("games")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    g_live_options.autosave = true;
    int unticked = 0;
    g_hooks.wizard.untick_autosave = [&] { ++unticked; };
    QStringList messages;
    g_hooks.kit.show_message = [&](const QString& owner, const QString& text) { messages << owner + ": " + text; };
    next_day();
    let_the_disk_finish(); // told by the next day's autosave
    next_day();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("twkmain: Sorry, trying to save to untitled.tQs got error code:")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(" check permissions etc."));
    EXPECT_FALSE(g_live_options.autosave);
    EXPECT_EQ(unticked, 1) << "the wizard's box follows";
    EXPECT_EQ(playcountdays, 2) << "the day sequence goes on";
}

// The games folder replaced by a link to a file, by a loop of links or by a file read "the folder does not exist":
// the autosave names each as it is.
TEST_F(day_sequence, a_games_folder_that_is_a_link_to_a_file_or_a_loop_is_named_so) {
    const QString games = dir_.filePath(QStringLiteral("games"));
    const QString other = dir_.filePath(QStringLiteral("other"));
    const struct {
        std::function<bool()> make;
        const char* cause;
    } cases[] = {
        {[&] { return QFile(dir_.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly) &&
                      QFile::link(dir_.filePath(QStringLiteral("notes.txt")), games); },
         "the folder is a link to a file"},
        {[&] { return QFile::link(other, games) && QFile::link(games, other); }, "the folder is a loop of links"},
        {[&] { return QFile(games).open(QIODevice::WriteOnly); }, "there is a file in place of the folder"},
    };
    QStringList messages;
    g_hooks.kit.show_message = [&](const QString& owner, const QString& text) { messages << owner + ": " + text; };
    for (const auto& c : cases) {
        QFile::remove(games);
        QFile::remove(other);
        ASSERT_TRUE(c.make()) << c.cause;
        messages.clear();
        g_live_options.autosave = true;
        next_day();
        let_the_disk_finish();
        EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: Sorry, trying to save to untitled.tQs got error code:") +
                                        QString::fromLatin1(c.cause) + QStringLiteral(" (") + games +
                                        QStringLiteral(") check permissions etc.")});
    }
}

// The games folder's home cannot be written: on a read-only disk (honest for root too), and, for a user, without
// the permission. The first autosave names the folder and the cause, not a missing folder, and switches itself
// off, so the next days say nothing more.
TEST_F(day_sequence, a_home_folder_on_a_read_only_disk_is_named_once) {
    const QString home = dir_.filePath(QStringLiteral("home"));
    const unwritable_folder unwritable(home);
    if (unwritable.cause().isEmpty())
        GTEST_SKIP() << "root writes in any folder: only the read-only disk of test_simulation_small_disks stops it";
    set_user_data_folder(home + QStringLiteral("/Tidewick"));
    g_live_options.autosave = true;
    int unticked = 0;
    g_hooks.wizard.untick_autosave = [&] { ++unticked; };
    QStringList messages;
    g_hooks.kit.show_message = [&](const QString& owner, const QString& text) { messages << owner + ": " + text; };
    for (int day = 0; day < 3; ++day) {
        next_day();
        let_the_disk_finish();
    }
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: Sorry, trying to save to untitled.tQs got error code:") +
                                    unwritable.cause() + QStringLiteral(" (") + home + QStringLiteral("/Tidewick/games) check permissions etc.")});
    EXPECT_EQ(unticked, 1);
    EXPECT_FALSE(g_live_options.autosave);
}

// A slow disk: yesterday's autosave is still being written (its worker held back) when today's is due. The day
// sequence neither waits for it nor starts a second save beside it, and tells the player nothing; once it is
// written, the next day's autosave is taken as ever.
TEST_F(day_sequence, an_autosave_due_while_the_last_is_still_being_written_is_skipped_without_waiting) {
    g_live_options.autosave = true;
    QStringList messages;
    g_hooks.kit.show_message = [&](const QString& owner, const QString& text) { messages << owner + ": " + text; };
    latch disk, held;
    std::atomic<int> saves_begun = 0;
    std::atomic<bool> first_ended = false;
    savegame_tests().hold_writer = [&] {
        if (++saves_begun > 1)
            return;
        held.open();
        disk.wait_for(std::chrono::seconds(30));
        first_ended = true;
    };
    next_day();
    ASSERT_TRUE(held.wait_for(std::chrono::seconds(10)));
    next_day(); // one that waited would have seen the worker give up holding after 30 s
    EXPECT_FALSE(first_ended) << "the game thread did not wait for the held worker";
    EXPECT_TRUE(save_being_written());
    EXPECT_EQ(playcountdays, 2);

    disk.open();
    EXPECT_EQ(take_saves(), QStringList{"untitled.tQs"});
    EXPECT_EQ(saves_begun, 1) << "no second save beside the one being written";
    next_day();
    EXPECT_EQ(take_saves(), QStringList{"untitled.tQs"});
    EXPECT_EQ(saves_begun, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(g_live_options.autosave);
}
