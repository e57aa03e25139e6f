// The start-up screen offscreen: its sequence on the data set and on small folders, the running copy, the
// repair start, the language choice and both start buttons.
#include "core/catalogues.h"
#include "core/language.h"
#include "game/quit.h"
#include "newgame/language_list.h"
#include "newgame/startup_checks.h"
#include "newgame/version_line.h"
#include "platform/library_binding.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "platform/widgets/screen_scale.h"
#include "screenkit/desktop.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/kit/running_copy.h"
#include "screens/startup/twkstart1.h"
#include "tests/startup/startup_fixture.h"

#include "screens/navigation.h"
#include "stock/stock_market.h"
#include "tests/support/qt_print.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

// What the start-up told the player and asked of the program, in order.
struct start_record {
    // One entry for each box shown through the kit's show_warning hook. The title isn't kept here,
    // as the hook itself checks it.
    QStringList plain;          // plain message boxes
    // Two entries for each box, so two boxes give four strings.
    QStringList messages;       // the game's message boxes: owner, then the text
    // Hooks and the program's end share one list, so a single comparison checks their order as
    // well as their presence.
    QStringList calls;          // hooks and ends, by name
    // g_form_width as it stood when init_langs1 was called, the last moment before the wizard at
    // which the geometry can be checked.
    int32_t form_width_at_wizard = 0;
};

// Replaces the ways out of the start-up screen (boxes, wizard, update screen, program end) with
// lambdas that write to record. A test prepares its folder and settings, calls start() and then
// compares record, the widgets and the globals. The lambdas capture this, so they must not be
// called once the fixture is gone.
class start_screen_test : public startup_world {
protected:
    void SetUp() override {
        startup_world::SetUp();
        // The process id keeps test programs that run at the same time from taking each other for
        // a running copy of the game.
        server = QStringLiteral("twk-start-test-%1").arg(QCoreApplication::applicationPid());
        g_hooks.kit.show_warning = [this](const QString& title, const QString& text) {
            EXPECT_EQ(title, g_game_title);
            record.plain << text;
        };
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            record.messages << owner << text;
            g_skip_activate = 1; // as the real box does
        };
        // The width is taken here and not in the wizard hook, because init_langs1 comes first. A
        // start that sets the geometry too late then shows the old width in the record.
        g_navigation.init_langs1 = [this] {
            record.calls << QStringLiteral("init_langs1");
            record.form_width_at_wizard = g_form_width;
        };
        g_navigation.show_twkIntro1 = [this] { record.calls << QStringLiteral("wizard"); };
        // Adds one entry per registered program, so a request with two programs would show up as
        // two entries.
        g_hooks.update.run_update_screen = [this](const update_request& r) {
            for (const update_registration& program : r.programs)
                record.calls << QStringLiteral("update screen ") + program.program_id;
        };
        // Recording the end instead of quitting lets the test run on, so it can also check that
        // the sequence stopped by itself after asking for the end.
        desktop().end_program = [this] { record.calls << QStringLiteral("end"); };
    }
    // Undoes what a start leaves in the process: the listening socket, the full-screen mode, the
    // scale of the shared primary screen and the map bitmaps. Without this a full-screen test
    // would change the sizes seen by the tests after it. The base class is torn down last, in
    // reverse of SetUp.
    void TearDown() override {
        stop_listening_for_other_copies();
        set_full_screen_forms(false);
        set_screen_scale(*QGuiApplication::primaryScreen(), 1);
        reset_desktop_actions();
        free_map_bitmaps();
        startup_world::TearDown();
    }

    // The start-up screen on the committed data set, or on this test's own folder.
    void use_game_data() { set_data_folder(QStringLiteral(TWK_GAME_DIR)); }

    // The command line and the socket name must be set before Form_Load, which reads them. The
    // sequence has run by the time Form_Load returns, so tests check its results straight after
    // this call.
    void start(twkstart1& screen, QStringList command_line = {}) {
        screen.command_line = std::move(command_line);
        screen.copy_server_name = server;
        screen.Form_Load();
    }

    // The handles are malloc pointers kept as integers. Setting each to 0 after the free prevents
    // a second free by the next TearDown, and a handle that is still 0 does no harm, since free
    // accepts null.
    static void free_map_bitmaps() {
        for (intptr_t* handle : {&g_map_texture, &g_map_overlay, &g_map_overlay_mask}) {
            std::free(reinterpret_cast<void*>(*handle));
            *handle = 0;
        }
    }

    // Writes language/lcodeN.txt for each pair, with the title shown in the list and one text,
    // "greeting", that reads "hello N". A test can tell from that text which file was loaded last.
    void write_languages(std::initializer_list<std::pair<int, const char*>> files) {
        for (const auto& [number, title] : files)
            write(QStringLiteral("language/lcode%1.txt").arg(number),
                  language_file_text(QString::fromLatin1(title), QStringLiteral("greeting"),
                                     QStringLiteral("hello %1").arg(number)));
    }

    QString server;
    start_record record;
};

// The line expected in Label1 for a library number. The number appears in hexadecimal: 274 is
// 0x112 and gives "dll:112", while 0 gives "dll:0".
QString os_line(int32_t library) { return version_line(os_name(), library); }

} // namespace

// Covers the whole sequence on the complete data set: no box and no hook call, then the globals,
// the window's layout, the language list and the map pictures.
TEST_F(start_screen_test, the_sequence_on_the_data_set_ends_with_both_buttons_ready) {
    use_game_data();
    twkstart1 screen;
    start(screen);
    EXPECT_TRUE(record.plain.isEmpty()) << record.plain.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(record.calls.isEmpty()) << record.calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(glob_sharecnt, 20); // the stock market is set up at the end of the sequence
    EXPECT_EQ(g_app_path, QStringLiteral(TWK_GAME_DIR "/"));
    EXPECT_EQ(g_game_title, QStringLiteral("Tidewick QZT"));
    // The blank at the end of the title matters: a later copy looks for the first one's window by
    // this exact title.
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Tidewick QZT "));
    EXPECT_EQ(screen.Label1->text(), os_line(274));
    EXPECT_TRUE(screen.Label1->text().endsWith(QLatin1String(" dll:112")));
    EXPECT_TRUE(screen.teg3dp1->isEnabled());
    EXPECT_TRUE(screen.teg3dp2->isEnabled());
    EXPECT_EQ(xatxt, 337);
    EXPECT_EQ(infoxa.size(), 32);
    // The window: the play area of 800 x 600 pixels, the film in the middle.
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.size(), QSize(800, 600 + 0));
    // Form sizes are held at 15 units per pixel: 800 x 15 = 12000.
    EXPECT_EQ(g_form_width, 12000);
    // Centred in the play area: (800 - 320) / 2 = 240 and (600 - 240) / 2 = 180.
    EXPECT_EQ(screen.Picture1->geometry(), QRect(240, 180, 320, 240));
    EXPECT_EQ(screen.Label1->geometry(), QRect(220, 548, 360, 56));
    // The buttons stand against both sides of the label: 100 + 120 = 220 is the label's left edge,
    // and 220 + 360 = 580 is where the second button begins.
    EXPECT_EQ(screen.teg3dp1->geometry(), QRect(100, 543, 120, 26));
    EXPECT_EQ(screen.teg3dp2->geometry(), QRect(580, 543, 120, 26));
    EXPECT_EQ(screen.palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(screen.MMControl1->is_open());
    // The English file is listed and chosen; no add-ons lie in the data set, so the box is hidden.
    ASSERT_GE(screen.lstLanguages->count(), 1);
    // Reading item 0 relies on the ASSERT before it, as item() returns null for a row that doesn't
    // exist.
    EXPECT_EQ(screen.lstLanguages->item(0)->text(), QStringLiteral("English"));
    EXPECT_EQ(screen.lstLanguages->currentRow(), 0);
    // The choice made by the sequence itself is stored too, not just one made by the player.
    EXPECT_EQ(get_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    EXPECT_TRUE(screen.Check_addons->isHidden());
    // The map's three pictures.
    EXPECT_NE(g_map_texture, 0);
    EXPECT_EQ(g_map_texture_width, 2880);
    EXPECT_EQ(g_map_texture_height, 1440);
    EXPECT_NE(g_map_overlay, 0);
    EXPECT_NE(g_map_overlay_mask, 0);
    const intptr_t texture = g_map_texture;
    screen.init_texturen(); // a second call changes nothing
    EXPECT_EQ(g_map_texture, texture);
}

// click() runs the button's handler before it returns, so the loaded catalogues and the hand-over
// to the wizard can be checked on the next line.
TEST_F(start_screen_test, the_window_start_loads_texts_and_catalogues_and_hands_over) {
    use_game_data();
    twkstart1 screen;
    start(screen);
    record.calls.clear();
    screen.teg3dp1->click();
    EXPECT_EQ(record.calls, (QStringList{QStringLiteral("init_langs1"), QStringLiteral("wizard")}));
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(screen.teg3dp1->isEnabled());
    EXPECT_FALSE(screen.teg3dp2->isEnabled());
    EXPECT_FALSE(screen.Check_addons->isEnabled());
    // The label keeps the last progress text, which shows that no later step wrote a status over
    // it.
    EXPECT_EQ(screen.Label1->text(), QStringLiteral("2.1.2 built:31.03.2021\r\nload ships..."));
    // The counts are lower bounds, so the catalogues in the data set can grow without breaking the
    // test.
    EXPECT_GT(glob_fracht_cnt, 1);
    EXPECT_GT(glob_hafen_cnt, 100);
    EXPECT_GT(ship_info_cnt, 50);
    EXPECT_EQ(g_load_addons, 0);
    EXPECT_EQ(g_lang_image_dir, QString());
    EXPECT_EQ(get_text(QStringLiteral("quit_msg")), QStringLiteral("Do you really want to quit the game?"));
    EXPECT_EQ(g_area_offset_x, 0); // the window keeps the window geometry
    EXPECT_EQ(record.form_width_at_wizard, 12000);
}

// The same hand-over as from the window button, but the recorded width must already be that of the
// full screen when init_langs1 is called.
TEST_F(start_screen_test, the_full_screen_start_sets_the_geometry_before_the_wizard) {
    use_game_data();
    twkstart1 screen;
    start(screen);
    record.calls.clear();
    screen.teg3dp2->click();
    EXPECT_EQ(record.calls, (QStringList{QStringLiteral("init_langs1"), QStringLiteral("wizard")}));
    // Read after the click on purpose: the full-screen start may change the screen's scale, and
    // with it the logical size. A size taken before the click could be the wrong one.
    const QSize area = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(record.form_width_at_wizard, area.width() * 15);
    EXPECT_EQ(g_form_height, area.height() * 15);
    // Half the spare width, in form units. For a screen 1067 logical pixels wide this is 267 * 15
    // / 2 = 2002 in whole numbers; on a screen narrower than 800 it is 0 and not negative.
    EXPECT_EQ(g_area_offset_x, std::max(0, (area.width() - 800) * 15 / 2));
    EXPECT_TRUE(full_screen_forms());
    EXPECT_FALSE(screen.isVisible());
}

// A language file is written so that the empty list at the end proves the sequence stopped at the
// film, and not that there was nothing to list.
TEST_F(start_screen_test, a_missing_intro_film_ends_the_program_with_its_message) {
    write_languages({{0, "English"}});
    twkstart1 screen;
    start(screen);
    EXPECT_EQ(record.plain, QStringList{QStringLiteral("Cannot find twkqzt-d2021-cs5.avi in ") + dir.path() +
                                        QStringLiteral("/anim2021 - check your installation.")});
    EXPECT_EQ(record.calls, QStringList{QStringLiteral("end")});
    EXPECT_FALSE(screen.teg3dp1->isEnabled());
    EXPECT_EQ(screen.lstLanguages->count(), 0); // the sequence stopped before the languages
}

// The presence of the swf file is enough to switch the edition: it is written without content, the
// avi is left out, and the start still succeeds under another title.
TEST_F(start_screen_test, the_halvard_edition_needs_no_intro_film) {
    write_languages({{0, "English"}});
    write(QStringLiteral("halvard_adds/flash/twkintro.swf"));
    twkstart1 screen;
    start(screen);
    EXPECT_TRUE(record.plain.isEmpty()) << record.plain.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(record.calls.isEmpty()) << record.calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(glob_sharecnt, 20);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Tidewick QZT - Halvard Edition "));
    EXPECT_TRUE(screen.teg3dp1->isEnabled());
    EXPECT_EQ(g_map_texture, 0); // no map pictures here: the start goes on without them
}

TEST_F(start_screen_test, without_the_routing_library_the_start_warns_and_shows_dll_0) {
    write_languages({{0, "English"}});
    // The film is written without content, which is enough for the sequence to get past its check.
    // Other tests on small folders do the same.
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    QTemporaryDir empty;
    // The library has to be unloaded before the folder changes, so that its next use binds again
    // and finds nothing in the empty folder.
    velrout2_library().unload();
    bound_library::set_folder(empty.path().toStdString());
    twkstart1 screen;
    start(screen);
    // The binding and its folder are shared by the whole process. Both are put back here, before
    // the checks, so that later tests find the real library again.
    velrout2_library().unload();
    bound_library::set_folder(TWK_BIN_DIR);
    EXPECT_EQ(record.plain, QStringList{ROUTING_LIBRARY_TOO_OLD});
    EXPECT_EQ(screen.Label1->text(), os_line(0));
    EXPECT_TRUE(screen.Label1->text().endsWith(QLatin1String(" dll:0")));
    EXPECT_TRUE(screen.teg3dp1->isEnabled());
}

// The test process plays the first copy by listening on the socket, and the screen plays the
// second. No film is written, yet no box appears, so the check for a running copy must come before
// the one for the film.
TEST_F(start_screen_test, a_second_copy_brings_the_first_forward_and_ends_silently) {
    ASSERT_TRUE(listen_for_other_copies(server));
    // Not shown by the test, so if it is visible at the end, the second copy brought it up.
    QWidget first_copy;
    first_copy.setWindowTitle(QStringLiteral("Tidewick QZT ")); // the first copy's start-up window
    twkstart1 screen;
    start(screen);
    EXPECT_TRUE(record.plain.isEmpty());
    EXPECT_EQ(record.calls, QStringList{QStringLiteral("end")});
    EXPECT_TRUE(first_copy.isVisible());
    EXPECT_FALSE(screen.isVisible());
}

// Here the socket answers, so a first copy is known to run, but no window has the title looked
// for. The player gets a box before the end instead of a silent exit.
TEST_F(start_screen_test, a_second_copy_that_finds_no_window_says_the_game_is_started) {
    ASSERT_TRUE(listen_for_other_copies(server));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Tidewick QZT")); // without the blank: still starting, not found
    twkstart1 screen;
    start(screen);
    EXPECT_EQ(record.plain, QStringList{QStringLiteral(
                                "Tidewick QZT is already started, please change to TWK using the program manager.")});
    EXPECT_EQ(record.calls, QStringList{QStringLiteral("end")});
}

// Started right after the previous copy ended, whose socket still accepted connections but answered nothing,
// the game ended within seconds with no window and no message. A copy that does not answer is none: it starts.
TEST_F(start_screen_test, a_copy_that_holds_the_socket_but_never_answers_does_not_stop_the_start) {
    write_languages({{0, "English"}});
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    QLocalServer ending_copy;
    ending_copy.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(ending_copy.listen(server));
    // The accepted connections are kept open and unanswered, which is what the starting copy must
    // give up on. The sockets belong to the server as its children, so nothing deletes them
    // through this list.
    std::vector<QLocalSocket*> held;
    QObject::connect(&ending_copy, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = ending_copy.nextPendingConnection())
            held.push_back(s);
    });
    twkstart1 screen;
    start(screen);
    EXPECT_FALSE(record.calls.contains(QStringLiteral("end")));
    EXPECT_TRUE(record.plain.isEmpty());
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(previous_instance_running(server)); // the socket's name is this copy's now
    ending_copy.close();
}

// Both roles run in one process: the screen's own start opens the socket, and the calls below act
// as the later copy.
TEST_F(start_screen_test, the_first_copy_answers_later_ones) {
    write_languages({{0, "English"}});
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    twkstart1 screen;
    start(screen);
    ASSERT_TRUE(record.plain.isEmpty());
    EXPECT_TRUE(previous_instance_running(server));
    // Hidden first, so that being visible again proves the activation reached this window. The
    // result 0 goes with a window that was found.
    screen.hide();
    EXPECT_EQ(activate_prev_instance(QStringLiteral("Tidewick QZT "), server), 0);
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(start_screen_test, recov_anywhere_opens_the_update_screen_and_ends) {
    write_languages({{0, "English"}});
    twkstart1 screen;
    // The word is found inside an argument, in any position on the command line and whatever its
    // case: here it is in the second argument, in mixed capitals.
    start(screen, {QStringLiteral("/x"), QStringLiteral("autoRECOVery")});
    EXPECT_EQ(record.calls, (QStringList{QStringLiteral("update screen Twk QZT"), QStringLiteral("end")}));
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(start_screen_test, recov_without_the_update_screen_says_so_and_starts_as_usual) {
    write_languages({{0, "English"}});
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    // Empties the hook, which the start must test before calling it. The repair request then costs
    // one box, and the normal sequence goes on.
    g_hooks.update.run_update_screen = nullptr;
    twkstart1 screen;
    start(screen, {QStringLiteral("/x"), QStringLiteral("recov")});
    EXPECT_EQ(record.plain, QStringList{QString::fromLatin1(UPDATE_NOT_AVAILABLE)});
    EXPECT_FALSE(record.calls.contains(QStringLiteral("end"))) << record.calls.join(", ").toStdString();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.teg3dp1->isEnabled());
}

// An empty language list doesn't disable the start buttons; the check is made at the click.
// Clicking both shows that the first refusal leaves the other button working, and the freight
// count of 0 shows that no catalogue was loaded.
TEST_F(start_screen_test, without_languages_a_start_button_only_asks_for_one) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    twkstart1 screen;
    start(screen);
    ASSERT_TRUE(screen.teg3dp1->isEnabled());
    record.calls.clear();
    screen.teg3dp2->click();
    screen.teg3dp1->click();
    EXPECT_EQ(record.messages, (QStringList{QStringLiteral("twkstart1"), QStringLiteral("Please choose a language from the list."),
                                            QStringLiteral("twkstart1"), QStringLiteral("Please choose a language from the list.")}));
    EXPECT_TRUE(record.calls.isEmpty());
    EXPECT_TRUE(screen.teg3dp1->isEnabled());
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(glob_fracht_cnt, 0);
}

// Files 0, 1 and 2 with "Deutsch" stored: entry 2 is chosen, and starting loads file 2 over file 0.
TEST_F(start_screen_test, the_stored_language_is_chosen_and_loaded_with_its_picture_folder) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    // The numbers must follow each other without a gap. File 3 is missing, so listing ends after
    // file 2: "Svenska" in file 4 is left out and the count is 3.
    write_languages({{0, "English"}, {1, "Nederlands"}, {2, "Deutsch"}, {4, "Svenska"}});
    save_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
    save_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("TwkSim3d Path"), QStringLiteral("/opt/sim3d"));
    twkstart1 screen;
    start(screen);
    ASSERT_EQ(screen.lstLanguages->count(), 3);
    EXPECT_EQ(screen.lstLanguages->currentRow(), 2);
    // Each entry carries the number of its file, which tells the start button what to load.
    EXPECT_EQ(screen.lstLanguages->item(2)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(g_sim3d_path, QStringLiteral("/opt/sim3d"));
    EXPECT_EQ(g_sim3d2_path, QString());
    screen.teg3dp1->click();
    EXPECT_EQ(get_text(QStringLiteral("greeting")), QStringLiteral("hello 2"));
    // The picture folder follows from the title "Deutsch", not from the file's number.
    EXPECT_EQ(g_lang_image_dir, QStringLiteral("images_de"));
    EXPECT_EQ(record.calls.last(), QStringLiteral("wizard"));
}

// Titles are compared with regard to case, so the stored "Deutsch" doesn't match "deutsch". Row 0
// is chosen instead, and its title replaces the stored one.
TEST_F(start_screen_test, a_stored_language_no_longer_listed_gives_way_to_the_first) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    write_languages({{0, "English"}, {1, "deutsch"}});
    save_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
    twkstart1 screen;
    start(screen);
    EXPECT_EQ(screen.lstLanguages->currentRow(), 0);
    EXPECT_EQ(get_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    // Changing the row stores the new title at once, before any start button is pressed.
    screen.lstLanguages->setCurrentRow(1);
    EXPECT_EQ(get_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("Language"), {}), QStringLiteral("deutsch"));
    screen.teg3dp1->click();
    EXPECT_EQ(g_lang_image_dir, QString()); // "deutsch" in lower case has no picture folder
}

// The stored setting is applied even when the box can't be seen, and the start keeps it:
// g_load_addons stays 1 through the click.
TEST_F(start_screen_test, load_addons_stored_without_addon_files_ticks_the_hidden_box) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    write_languages({{0, "English"}});
    save_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("LoadAddons"), QStringLiteral("1"));
    twkstart1 screen;
    start(screen);
    EXPECT_TRUE(screen.Check_addons->isChecked());
    EXPECT_TRUE(screen.Check_addons->isHidden());
    EXPECT_EQ(g_load_addons, 1) << "the box writes the global as it changes";
    screen.teg3dp1->click();
    EXPECT_EQ(g_load_addons, 1);
}

TEST_F(start_screen_test, addon_catalogues_show_the_box_and_clicking_it_is_stored) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    write_languages({{0, "English"}});
    // The goods and harbors folders stay empty: one file in the ships folder is enough to bring up
    // the box.
    QDir(dir.path()).mkpath(QStringLiteral("user_addons/goods"));
    QDir(dir.path()).mkpath(QStringLiteral("user_addons/harbors"));
    write(QStringLiteral("user_addons/ships/extra.xml"), QByteArray("<ship></ship>"));
    twkstart1 screen;
    start(screen);
    EXPECT_FALSE(screen.Check_addons->isHidden());
    EXPECT_FALSE(screen.Check_addons->isChecked());
    screen.Check_addons->click();
    EXPECT_EQ(get_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("LoadAddons"), {}), QStringLiteral("1"));
    EXPECT_EQ(g_load_addons, 1);
    screen.Check_addons->click();
    EXPECT_EQ(get_setting(SETTINGS_APP, SETTINGS_SECTION, QStringLiteral("LoadAddons"), {}), QStringLiteral("0"));
    EXPECT_EQ(g_load_addons, 0);
}

TEST_F(start_screen_test, closing_the_start_up_screen_ends_the_program_without_a_question) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    twkstart1 screen;
    start(screen);
    int questions = 0;
    // Counts any question asked on the way out, so that an unwanted one fails the test instead of
    // waiting for an answer.
    g_hooks.kit.ask_yes_no = [&](const QString&) {
        ++questions;
        return int16_t(0);
    };
    record.calls.clear();
    screen.close();
    EXPECT_EQ(record.calls, QStringList{QStringLiteral("end")});
    EXPECT_EQ(questions, 0);
}

// Without a usable sea mask no voyage finds a route: the start says so once, in its status and one box.
TEST_F(start_screen_test, a_sea_mask_that_cannot_serve_is_reported_once_at_the_start) {
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    write_languages({{0, "English"}});
    // This first mask has the expected 720 x 360 size and is readable, so the report must leave it
    // out. The next one is ten times too large each way, and the third starts like a PNG but can't
    // be decoded.
    QImage mask(720, 360, QImage::Format_Mono);
    mask.fill(0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("images")));
    ASSERT_TRUE(mask.save(dir.filePath(QStringLiteral("images/map3mask.png")), "PNG"));
    ASSERT_TRUE(mask.scaled(7200, 3600).save(dir.filePath(QStringLiteral("images/map4mask.png")), "PNG"));
    write(QStringLiteral("images/map5mask.png"), QByteArray("\x89PNG damaged"));
    twkstart1 screen;
    start(screen);
    // Nothing is reported while the screen loads; the masks are examined after the start button is
    // pressed.
    EXPECT_TRUE(record.plain.isEmpty()) << record.plain.join(QLatin1Char('|')).toStdString();
    screen.teg3dp1->click();
    const QString expected = QStringLiteral("The sea mask %1/images/map4mask.png is 7200 x 3600 pixels, not 720 x 360: "
                                            "no sea routes can be found with it.\nThe sea mask %1/images/map5mask.png "
                                            "cannot be read as a picture: no sea routes can be found with it.")
                                 .arg(dir.path());
    EXPECT_EQ(screen.Label1->text(), expected);
    const QStringList boxes = record.plain.filter(QStringLiteral("sea mask")); // besides the missing catalogues
    ASSERT_EQ(boxes.size(), 1);
    // The box shows the label's text with its line breaks changed to CR LF. The copy is needed
    // because replace() alters the string it is called on.
    EXPECT_EQ(boxes[0], QString(expected).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    EXPECT_EQ(record.calls.last(), QStringLiteral("wizard"));
}

namespace {

// A press and release at a point of the window in the screen's own pixels, as the window system delivers them.
void click_at_screen_pixel(QWindow* window, QPointF native) {
    using wsi = QWindowSystemInterface;
    // Sends the event in at the platform level, where Qt itself converts device pixels to logical
    // ones, so the scaling of the pointer is really tested. The same point serves as local and
    // global position, which holds for a window at the screen's origin. Delivery is synchronous,
    // so the click has been handled on return.
    wsi::handleMouseEvent<wsi::SynchronousDelivery>(window, native, native, Qt::LeftButton, Qt::LeftButton,
                                                    QEvent::MouseButtonPress);
    // The button state describes the moment after the event, hence NoButton at the release, while
    // the button that caused it is still the left one.
    wsi::handleMouseEvent<wsi::SynchronousDelivery>(window, native, native, Qt::NoButton, Qt::LeftButton,
                                                    QEvent::MouseButtonRelease);
}

// Where the picture shows the colour: the bounding box of its pixels.
QRect shown_in(const QImage& picture, QRgb colour) {
    // Starts as a null rectangle, which a union ignores. If the colour is nowhere in the picture,
    // the result stays null.
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Start FULLSCREEN on a 1920 x 1080 screen: everything is scaled by 1.8, the play area fills the screen's height
// between bars at the sides, and a click where the scaled picture shows a control lands on that control. Runs
// on such a screen (test_startup_full_hd, which sets TWK_FULL_HD_SCREEN), skipped in the plain run.
TEST_F(start_screen_test, the_full_screen_start_scales_the_play_area_and_the_pointer_with_it) {
    QScreen* display = QGuiApplication::primaryScreen();
    if (!qEnvironmentVariableIsSet("TWK_FULL_HD_SCREEN"))
        GTEST_SKIP() << "needs a screen of 1920 x 1080";
    ASSERT_EQ(display->geometry().size(), QSize(1920, 1080));
    use_game_data();
    twkstart1 screen;
    start(screen);
    QTest::mouseClick(screen.teg3dp2, Qt::LeftButton);
    // 1080 / 600 = 1.8: the height decides the scale, and the screen is then 600 logical pixels
    // high.
    EXPECT_DOUBLE_EQ(display->devicePixelRatio(), 1.8);
    EXPECT_EQ(display->geometry().height(), 600);
    EXPECT_EQ(g_form_height, 600 * 15);
    // Width of one side bar in logical pixels. 1920 / 1.8 is about 1067, so (1067 - 800) / 2 = 133
    // in whole numbers; the rounding is why the next check allows a difference of 1.
    const int offset_px = (display->geometry().width() - 800) / 2;
    EXPECT_NEAR(g_area_offset_x / 15.0, offset_px, 1);
    EXPECT_EQ(g_area_offset_y, 0);

    // A game form with a control near each corner of the play area.
    QWidget form;
    size_game_form(&form);
    // Declared after the form so that they are destroyed before it; a child on the stack must not
    // outlive its parent.
    QPushButton near_top(&form), near_bottom(&form);
    place_control(&near_top, 100, 100, 80, 30);
    place_control(&near_bottom, 620, 540, 80, 30);
    // Plain colours without a border make the whole button one colour, so the box found by
    // shown_in is the button's full area.
    near_top.setStyleSheet(QStringLiteral("background: #ff00ff; border: none"));
    near_bottom.setStyleSheet(QStringLiteral("background: #00ffff; border: none"));
    int top_clicks = 0, bottom_clicks = 0;
    QObject::connect(&near_top, &QPushButton::clicked, [&] { ++top_clicks; });
    QObject::connect(&near_bottom, &QPushButton::clicked, [&] { ++bottom_clicks; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const QImage shown = form.grab().toImage();
    EXPECT_NEAR(shown.width(), 1920, 1) << "the form covers the screen";
    EXPECT_EQ(shown.height(), 1080);
    const QRect top = shown_in(shown, qRgb(255, 0, 255)), bottom = shown_in(shown, qRgb(0, 255, 255));
    // Positions given to place_control count from the play area, so the side bar is added before
    // scaling: (133 + 100) * 1.8 = 419.4 device pixels.
    EXPECT_NEAR(top.left(), (offset_px + 100) * 1.8, 2);
    EXPECT_NEAR(top.top(), 100 * 1.8, 2);
    EXPECT_NEAR(top.width(), 80 * 1.8, 2);
    // The lower edge lies at 540 + 30 = 570, which is 1026 in device pixels.
    EXPECT_NEAR(bottom.bottom(), 570 * 1.8, 2);

    click_at_screen_pixel(form.windowHandle(), top.center());
    EXPECT_EQ(top_clicks, 1);
    click_at_screen_pixel(form.windowHandle(), bottom.center());
    EXPECT_EQ(bottom_clicks, 1);
    // Just beside the picture of a control, at its unscaled place: nothing.
    click_at_screen_pixel(form.windowHandle(), QPointF(top.left() - 4, top.center().y()));
    // The button's centre before scaling: 100 + 40 across and 100 + 15 down. With a bar of 133
    // that is pixel (273, 115), well outside the picture that begins near (419, 180). An unscaled
    // pointer would hit the button here.
    click_at_screen_pixel(form.windowHandle(), QPointF((offset_px + 140), 115));
    EXPECT_EQ(top_clicks, 1);
    // QTest's click at the window's logical point of the picture's control.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, (QPointF(bottom.center()) / 1.8).toPoint());
    // The same button is reached by the other route: the device position divided by 1.8 is the
    // logical point QTest expects.
    EXPECT_EQ(bottom_clicks, 2);

    // A picture buffer as tall as the map, repainted in part as the map is every hour: no row of device pixels
    // inside it is left unpainted.
    picbuf_widget map(&form);
    // The top edge falls inside a device pixel: 158 * 1.8 = 284.4. Such broken edges are where
    // rounding could leave a gap.
    place_control(&map, 17, 158, 720, 360);
    map.buffer().create_blank(720, 360, game_rgb(0, 200, 0));
    map.show();
    map.repaint();
    // The partial area also ends inside device pixels, at 168 * 1.8 = 302.4 and 468 * 1.8 = 842.4,
    // so a seam between the two paintings would show as a row of another colour.
    map.repaint(QRect(0, 10, 720, 300));
    const QImage painted = form.grab().toImage();
    const int left = int(std::ceil((offset_px + 17) * 1.8)) + 1, right = int((offset_px + 17 + 720) * 1.8) - 2;
    // Checks one column down the middle. The outermost rows are left out because the map covers
    // them only in part: the loop runs from 286 to 930. The ASSERT stops at the first bad row
    // instead of reporting hundreds.
    for (int y = int(std::ceil(158 * 1.8)) + 1; y < int((158 + 360) * 1.8) - 1; ++y)
        ASSERT_EQ(painted.pixel((left + right) / 2, y) & 0xFFFFFF, qRgb(0, 200, 0) & 0xFFFFFF) << "row " << y;
}
