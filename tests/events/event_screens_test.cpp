// The storm dialog, the event popup and the sinking screen offscreen on the data set: what each shows from
// the globals, their buttons and the busy flag, the looping media, the animation, and screenshots after 3 s.
#include "screenkit/dialog_protocol.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/paths.h"
#include "screenkit/window_modes.h"
#include "events/sea_events.h"
#include "events/storm_report.h"
#include "screenkit/pictures.h"
#include "platform/util.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/events/event_hooks.h"
#include "screens/events/twkevent.h"
#include "screens/events/twksturm.h"
#include "screens/events/twkunter.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/text_fit.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "simulation/ship_event_support.h"
#include "simulation/log_texts.h"
#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString GAME = QStringLiteral(TWK_GAME_DIR);

class event_screens : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        saved_folder_ = data_folder();
        set_data_folder(GAME);
        g_app_path = GAME + QLatin1Char('/');
        g_game_title = QStringLiteral("Tidewick QZT");
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        set_window_geometry(768, 0);
        set_game_year(2010);
        ShipTypeRecord type;
        type.schiffsname = QStringLiteral("Aframax");
        type.bildinforeferenz = QStringLiteral("aframax_114000_lng_fuelled");
        type.kw = 14000;
        type.treibstoffverbrauch = 180;
        type.max_geschw = 15;
        type.dwt = 100000;
        add_ship_type(type);
        add_harbour(harbour(QStringLiteral("Hamburg")));
        add_harbour(harbour(QStringLiteral("Santos")));
        add_goods(GoodsRecord{});
        GoodsRecord coffee;
        coffee.warenname = QStringLiteral("Coffee");
        add_goods(coffee);
        noplayers = 1;
        g_companies[0].companyname = QStringLiteral("Blue Line");
        g_companies[0].namereeder = QStringLiteral("Ann Smith");
        g_companies[0].barvermoegen = 2500000;
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.name1 = QStringLiteral("Anna");
        s.schiffszustand = 0.62;
        s.zielortidx = 1;
        s.auf_see = 1;
        s.routenlenall = 5000;
        s.currentroutenpos = 2000;
        s.fahrtschub = 13;
        s.bunker = 800;
        CargoRecord c;
        c.c_frachtcodes = 1;
        c.c_frachtdest = 1;
        c.c_frachtteu = 120;
        c.c_frachtweight = 40000;
        c.c_frachtergtrag = 350000;
        c.c_frachtlimit = 14;
        add_cargo(s, c);
        c.c_frachtteu = 80;
        c.c_frachtweight = 65000;
        c.c_frachtergtrag = 90000;
        add_cargo(s, c);
        ship = append_ship(s);
        g_cur_ship = ship;
        install_event_screen_hooks();
    }
    void TearDown() override {
        for (QWidget* w : {static_cast<QWidget*>(&event_form()), static_cast<QWidget*>(&storm_form()),
                           static_cast<QWidget*>(&sinking_form())})
            w->hide();
        set_stopwatch_clock({});
        set_data_folder(saved_folder_);
        reset_text_table();
        clean_world::TearDown();
    }
    static HarbourRecord harbour(const QString& name) {
        HarbourRecord h;
        h.name = name;
        return h;
    }
    // Lets the event loop run for about `ms` milliseconds.
    static void run_for(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Lets the event loop run for at least `least` and at most `most` milliseconds, until `done` holds.
    template <typename Done> static void run_until(Done done, int least, int most) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < most && (clock.elapsed() < least || !done()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Lets the event loop run for at least `least` milliseconds and until the film has reached its end, at most
    // `most`; how often it ended.
    static int film_ends_within(mci_player& film, int least, int most) {
        int ends = 0;
        const QMetaObject::Connection count = QObject::connect(&film, &mci_player::done, &film, [&] { ++ends; });
        run_until([&] { return ends > 0; }, least, most);
        QObject::disconnect(count);
        return ends;
    }
    // A film at its end is sent back to the start and played; a busy backend may report the old end once more
    // before the new play takes, and the loop plays it again. True once it plays, within two seconds.
    static bool plays_again(mci_player& film) {
        run_until([&] { return film.is_playing(); }, 0, 2000);
        return film.is_playing();
    }
    // Saves the window's picture where TWK_SCREENSHOTS points, if it does.
    static void keep_screenshot(QWidget& form, const char* name) {
        const QString folder = qEnvironmentVariable("TWK_SCREENSHOTS");
        if (!folder.isEmpty())
            form.grab().save(QDir(folder).filePath(QLatin1String(name)));
    }

    int32_t ship = 0;

private:
    QString saved_folder_;
};

bool same_file(const QString& shown, const char* relative) {
    return QFileInfo(shown).canonicalFilePath() ==
           QFileInfo(game_path(g_app_path + QString::fromLatin1(relative))).canonicalFilePath();
}

} // namespace

TEST_F(event_screens, the_popup_shows_picture_text_and_film_and_ok_ends_the_wait) {
    g_event_picture = QStringLiteral("event");
    g_event_video = QStringLiteral("pirat1");
    g_event_text = QStringLiteral("?=company Blue Line\r\nSecond line");
    g_screen_busy = 1;
    g_skip_activate = 1; // a box closed over the main screen before: the popup still sets itself up
    g_hooks.events.show_twkevent();
    twkevent& form = event_form();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Label_event->text(), QStringLiteral("?=company Blue Line\nSecond line"));
    EXPECT_FALSE(form.Image_main->pixmap().isNull());
    EXPECT_TRUE(form.Picture1->isVisible());
    EXPECT_TRUE(same_file(form.MMControl1->file_name(), "anim2021\\pirat1.avi"));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("OK"));

    // A second incident while the film is open: the film is closed, then the next one opened.
    g_event_video = QStringLiteral("krieg1");
    form.Form_Activate();
    EXPECT_TRUE(same_file(form.MMControl1->file_name(), "anim2021\\krieg1.avi"));
    // No film: the display is hidden and the film stopped.
    g_event_video.clear();
    g_event_picture = QStringLiteral("ice1");
    form.Form_Activate();
    EXPECT_FALSE(form.Picture1->isVisible());
    EXPECT_FALSE(form.MMControl1->is_playing());

    // Right after a box closed over it the popup keeps what it shows.
    g_event_text = QStringLiteral("changed");
    g_skip_activate = 1;
    form.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_NE(form.Label_event->text(), QStringLiteral("changed"));

    form.Command1->click();
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(event_screens, the_storm_dialog_shows_report_fuel_cargo_film_and_sound_and_its_buttons_answer) {
    g_event_picture = QStringLiteral("event");
    g_event_video = QStringLiteral("wetter8");
    g_event_text = QStringLiteral("REPORT");
    for (int16_t answer : {1, 0}) {
        g_screen_busy = 1;
        g_storm_choice = 1 - answer;
        g_hooks.events.show_twksturm();
        twksturm& form = storm_form();
        EXPECT_EQ(form.sturm_ship, ship);
        EXPECT_TRUE(form.Label_event->text().startsWith(QStringLiteral("REPORT\n\nFuel on board: 800 t\n")));
        EXPECT_EQ(form.VSFlexGrid1->grid().rows(), 3);
        EXPECT_EQ(form.VSFlexGrid1->grid().text(1, 2), QStringLiteral("Coffee"));
        EXPECT_TRUE(same_file(form.MMControl1->file_name(), "anim2021\\wetter8.avi"));
        EXPECT_TRUE(same_file(form.MMControl2->file_name(), "anim2021\\wetter8b2.wav"));
        EXPECT_EQ(form.Command_durch->text(), QStringLiteral("Pass through"));
        (answer == 1 ? form.Command_durch : form.command_umfahren)->click();
        EXPECT_EQ(g_storm_choice, answer);
        EXPECT_EQ(g_screen_busy, 0);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.MMControl1->is_playing());
        EXPECT_FALSE(form.MMControl2->is_playing());
    }
}

TEST_F(event_screens, the_storm_dialogs_header_click_sorts_the_cargo) {
    g_event_text = QStringLiteral("REPORT");
    g_hooks.events.show_twksturm();
    twksturm& form = storm_form();
    grid_model& grid = form.VSFlexGrid1->grid();
    EXPECT_EQ(grid.text(1, 4), QStringLiteral("40,000"));
    sort_storm_cargo(grid, 4);
    EXPECT_EQ(grid.text(1, 4), QStringLiteral("65,000"));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("2"));
    form.Command_durch->click();
}

// The animation runs on the stopwatch: drifting in from the left, a pause of more than a second moving the
// ship by one pixel only; OK ends the wait and frees the pictures.
TEST_F(event_screens, the_sinking_screen_animates_the_loss_until_ok) {
    int64_t now = 0;
    set_stopwatch_clock([&] { return now; });
    g_screen_busy = 1;
    g_hooks.sinking.show_twkunter();
    twkunter& form = sinking_form();
    EXPECT_NE(form.scene.water, 0);
    EXPECT_NE(form.scene.ship, 0);
    EXPECT_NE(form.scene.back, 0);
    EXPECT_EQ(form.scene.w, 362);
    EXPECT_EQ(form.scene.x, -181);
    EXPECT_TRUE(form.Timer1->isActive());
    form.Timer1->stop();
    now += 30;
    form.Timer1_Timer();
    EXPECT_EQ(form.scene.x, -181 + 2);
    now += 1500;
    form.Timer1_Timer();
    EXPECT_EQ(form.scene.x, -181 + 3);
    EXPECT_TRUE(form.Picbuf_unter->buffer().has_picture());

    form.Command1->click();
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.scene.water, 0);
    EXPECT_EQ(form.scene.ship, 0);

    // The next loss starts again from the left with its pictures loaded afresh.
    g_screen_busy = 1;
    g_hooks.sinking.show_twkunter();
    EXPECT_EQ(form.scene.x, -181);
    EXPECT_NE(form.scene.water, 0);
    form.Command1->click();
}

// A box over the screen takes its activation away: the animation stops, and the activation after the box
// (skipped for everything else) starts it again with the pictures it kept.
TEST_F(event_screens, the_sinking_screen_comes_back_alive_after_a_box) {
    g_screen_busy = 1;
    g_hooks.sinking.show_twkunter();
    twkunter& form = sinking_form();
    form.Form_Deactivate();
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_NE(form.scene.water, 0);
    const int16_t x = form.scene.x;
    g_skip_activate = 1;
    form.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.scene.x, x);
    form.Command1->click();
    EXPECT_FALSE(form.Timer1->isActive());
}

// "Rats on board" and the sinking screen wait for the player as the day step waits for them. The player clicks into
// the screen beside its OK, then presses Return, the key that closes a message box: the screen closes and the day
// goes on. Enter on the keypad does the same.
TEST_F(event_screens, return_closes_an_event_screen_as_it_closes_a_message_box) {
    enum class which { rats, sinking };
    const struct {
        const char* name;
        which screen;
        Qt::Key key;
    } cases[] = {{"Rats on board, Return", which::rats, Qt::Key_Return},
                 {"Rats on board, Enter", which::rats, Qt::Key_Enter},
                 {"the sinking screen, Return", which::sinking, Qt::Key_Return}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* form = c.screen == which::rats ? static_cast<QWidget*>(&event_form())
                                                 : static_cast<QWidget*>(&sinking_form());
        QPushButton* ok = c.screen == which::rats ? event_form().Command1 : sinking_form().Command1;
        bool by_key = false;
        when([&] { return form->isVisible(); }, [&] {
            ASSERT_TRUE(wait_until_drawn(form));
            QWindow* window = form->windowHandle();
            queue_hand_click(window, QPoint(60, 480)); // on the screen, away from its OK
            do_events();
            queue_hand_key(window, c.key);
            ASSERT_TRUE(spin_until([&] { return !form->isVisible(); }, 3000)) << "the key left the screen up";
            by_key = true;
        });
        const QObject this_case; // the way out should the key fail, for this case alone
        QTimer::singleShot(8000, &this_case, [&] {
            if (form->isVisible())
                ok->click();
        });
        if (c.screen == which::rats) {
            g_companies[0].aiplayer = 0;
            do_seaevent(ship, EVENT_RATS);
            EXPECT_TRUE(g_event_text.contains(text_of("main_event_e2a2")));
        } else {
            wait_for_screen(g_hooks.sinking.show_twkunter, g_screen_busy);
        }
        EXPECT_TRUE(by_key);
        EXPECT_EQ(g_screen_busy, 0);
        EXPECT_FALSE(form->isVisible());
    }
}

// Each screen after some seconds of its own life, its texts whole (TWK_SCREENSHOTS=<folder> keeps the pictures). The popup's
// and the storm's films (3 s and 4 s) reach their end and play on from the start while the screen waits.
TEST_F(event_screens, three_seconds_of_each_screen) {
    g_event_picture = QStringLiteral("event");
    g_event_video = QStringLiteral("fireshp2");
    g_event_text = QStringLiteral("?=company Blue Line\r\n?=money2 2,500,000.00\r\n\r\nIncident on the ship Anna\r\n\r\n"
                                  "Fire on board at sea!");
    g_screen_busy = 1;
    g_hooks.events.show_twkevent();
    twkevent& popup = event_form();
    EXPECT_GE(film_ends_within(*popup.MMControl1, 3000, 8000), 1) << "the film reached its end";
    EXPECT_TRUE(plays_again(*popup.MMControl1)) << "and plays again";
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(g_screen_busy, 1) << "the popup waits for OK";
    EXPECT_TRUE(popup.Label_event->text().endsWith(QStringLiteral("Fire on board at sea!")));
    EXPECT_TRUE(crowded_texts(popup).isEmpty()) << crowded_report(QStringLiteral("twkevent"), crowded_texts(popup));
    keep_screenshot(popup, "twkevent.png");
    popup.Command1->click();
    EXPECT_EQ(g_screen_busy, 0);

    g_event_video = QStringLiteral("wetter8");
    g_event_text = QStringLiteral("Ship owner: Ann Smith\r\nShip: Anna\r\nCondition: 62.0%");
    g_screen_busy = 1;
    g_ships.at(std::size_t(ship)).c_frachtpen.item(1) = 250000; // the penalty column's widest text
    g_hooks.events.show_twksturm();
    twksturm& storm = storm_form();
    EXPECT_GE(film_ends_within(*storm.MMControl1, 3000, 9000), 1) << "the film reached its end";
    EXPECT_TRUE(plays_again(*storm.MMControl1)) << "and plays again";
    EXPECT_TRUE(storm.isVisible());
    EXPECT_EQ(g_screen_busy, 1) << "the dialog waits for the owner's choice";
    EXPECT_EQ(storm.VSFlexGrid1->grid().rows(), 3);
    EXPECT_TRUE(crowded_texts(storm).isEmpty()) << crowded_report(QStringLiteral("twksturm"), crowded_texts(storm));
    EXPECT_TRUE(cut_grid_columns(storm).isEmpty())
        << crowded_report(QStringLiteral("twksturm"), cut_grid_columns(storm));
    keep_screenshot(storm, "twksturm.png");
    storm.command_umfahren->click();
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(g_storm_choice, 0);

    g_screen_busy = 1;
    g_hooks.sinking.show_twkunter();
    run_for(3000);
    twkunter& form = sinking_form();
    EXPECT_GT(form.scene.x, -181) << "the ship has drifted in";
    const QImage frame = form.Picbuf_unter->grab().toImage();
    EXPECT_NE(frame.pixelColor(400, 150), QColor(0, 0, 255)) << "a composed frame, not the blank buffer";
    EXPECT_TRUE(crowded_texts(form).isEmpty()) << crowded_report(QStringLiteral("twkunter"), crowded_texts(form));
    keep_screenshot(form, "twkunter.png");
    form.Command1->click();
}

// Every picture, film and sound the sea events ask for by name is in the data set.
TEST_F(event_screens, every_file_the_sea_events_ask_for_is_in_the_data_set) {
    for (const char* picture : {"event", "rats", "epid1", "ice1", "reef1", "shoal1", "sturm", "unter"})
        EXPECT_FALSE(find_picture_file(g_app_path + QStringLiteral("\\images\\") + QLatin1String(picture)).isEmpty())
            << picture;
    for (const char* file : {"anim2021\\wetter8.avi", "anim2021\\wetter8b2.wav", "anim2021\\pirat1.avi",
                             "anim2021\\krieg1.avi", "anim2021\\emergency.avi", "anim2021\\bermuda1.avi",
                             "anim2021\\oilshp1.avi", "anim2021\\fireshp2.avi", "egi\\ratte2.flc",
                             "images\\uwasser\\wassermix1.png", "images\\uwasser\\frontmix1.png",
                             "images\\uwasser\\frontmix1_m.png", "images\\uwasser\\pflanzen1.png",
                             "images\\uwasser\\pflanzen1_m.png", "images\\uwasser\\blase1.png",
                             "images\\uwasser\\blase1_m.png"})
        EXPECT_TRUE(QFileInfo(game_path(g_app_path + QLatin1String(file))).isFile()) << file;
}
