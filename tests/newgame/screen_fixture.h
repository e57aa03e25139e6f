// The new-game screens offscreen: the forms' size, harbours to choose from, a bus instead of the network.
#pragma once

#include "newgame_fixture.h"

#include "broker/ship_market.h"
#include "harbour/wall_spots.h"
#include "network/mcast_control.h"
#include "platform/multicast.h"
#include "screenkit/desktop.h"
#include "screenkit/slide.h"
#include "simulation/clock.h"
#include "screens/kit/form_size.h"
#include "screens/kit/hidden_windows.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/entry/entry_screens.h"
#include "screens/events/event_hooks.h"
#include "screens/harbour/twkfreight.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkpleite.h"
#include "screens/savegame/twksaveload.h"
#include "screens/stock/twkboerse.h"
#include "screens/kit/running_copy.h"
#include "screens/main/twkmain.h"
#include "screens/startup/twkintro1.h"
#include "screens/startup/twkstart1.h"
#include "screens/startup/twkuserentry.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>

#include <memory>
#include <vector>

class screen_test : public newgame_test {
protected:
    void SetUp() override {
        newgame_test::SetUp();
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        set_multicast_transport_maker([this] { return bus.make_member(); });
        desktop().end_program = [this] { ended = true; };
        g_hooks.update.run_update_screen = [this](const update_request& r) {
            (r.only_when_due ? automatic_updates : updates).push_back(r);
        };
        // A world of four harbours, listed out of alphabetical order.
        add_harbour_at(QStringLiteral("Rotterdam"), 4.3, -51.9, QStringLiteral("Netherlands"), QStringLiteral("620,000"),
                       QStringLiteral("Euro"));
        add_harbour_at(QStringLiteral("Aden"), 45.0, -12.8, QStringLiteral("Yemen"), QStringLiteral("800,000"),
                       QStringLiteral("Rial"));
        add_harbour_at(QStringLiteral("bremen"), 8.8, -53.1, QStringLiteral("Germany"), QStringLiteral("550,000"),
                       QStringLiteral("Euro"));
        add_harbour_at(QStringLiteral("Santos"), -46.3, 23.9, QStringLiteral("Brazil"), QStringLiteral("430,000"),
                       QStringLiteral("Real"));
    }
    void TearDown() override {
        intro_form().hide();
        userentry_form().hide();
        QString ignored;
        MCast1().set_active(false, ignored); // the engine's one group outlives every test
        set_multicast_transport_maker({});
        reset_desktop_actions();
        newgame_test::TearDown();
    }

    static int32_t add_harbour_at(const QString& name, double x, double y, const QString& land, const QString& people,
                                  const QString& currency) {
        const int32_t h = add_harbour(name, 0.1, 0.1, x, y);
        HarbourRecord& r = g_harbours.at(std::size_t(h));
        r.land = land;
        r.einwohner = people;
        r.landwaehrung_name = currency;
        return h;
    }
    static void pump() { QCoreApplication::processEvents(); }

    multicast_bus bus;
    bool ended = false;
    std::vector<update_request> updates;           ///< update screens always shown
    std::vector<update_request> automatic_updates; ///< those shown only when the check is due
};

// A wizard of its own for each test, with its texts and layout, and saved games put in its browser's folder.
class wizard_form_test : public screen_test {
protected:
    void SetUp() override {
        screen_test::SetUp();
        w = std::make_unique<twkIntro1>();
        w->init_langs1();
    }
    void TearDown() override {
        w.reset();
        screen_test::TearDown();
    }
    void saved_games(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            QFile f(w->browser_folder() + QLatin1Char('/') + QString::fromLatin1(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        w->Dir1_Change();
    }

    std::unique_ptr<twkIntro1> w;
};

// The whole way from the start-up screen on the game folder's data set: the wizard's hooks installed; afterwards
// no copy listening, the window mode back, the clock and the map's pictures freed and the main screen hidden.
// The steps a player takes on that way are shared by the tests that play it.
class whole_way_test : public screen_test {
protected:
    // The screens of a game in play installed, as the program installs them, on an empty ship market; the
    // warnings the game shows are recorded among the messages.
    void install_game_screens() {
        clear_ship_market();
        release_hidden_windows();
        install_event_screen_hooks();
        install_broker_hooks();
        install_stock_hooks();
        install_harbour_hooks();
        install_entry_exit_hooks();
        install_office_hooks();
        install_bankruptcy_hooks();
        install_winner_hooks();
        install_saveload_hooks();
        g_hooks.kit.show_warning = [this](const QString& title, const QString& text) {
            messages << title + QStringLiteral(": ") + text;
        };
    }
    // The kept form of a class when it exists and is shown; nullptr otherwise (asking never makes one).
    template <typename Form> static Form* shown() {
        Form* f = kept_form_slot<Form>().data();
        return f && f->isVisible() ? f : nullptr;
    }
    // The harbour screen of a person's ship, shown and waiting for the player.
    static bool harbour_waits() {
        return g_screen_busy == 1 && freight_form_exists() && freight_form().isVisible() && g_harbour_visit_ready == 1;
    }
    // One company signed in the player entry: owner, name, person or computer, and its home port (the list's
    // first when the port is not in it).
    static void sign(twkuserentry& entry, const QString& owner, const QString& company, bool computer,
                     const QString& port) {
        entry.Text1[0]->setText(owner);
        entry.Text1[1]->setText(company);
        entry.Option_comp[computer ? 1 : 0]->setChecked(true);
        entry.teg3dp1->click();
        const QList<QListWidgetItem*> ports = entry.List1->findItems(port, Qt::MatchExactly);
        entry.List1->setCurrentItem(ports.isEmpty() ? entry.List1->item(0) : ports.first());
        entry.teg3dp1->click();
    }
    struct signed_company {
        QString owner, company;
        bool computer;
        QString port;
    };
    // Start-up, then the wizard's pages as a player clicks through them (the play time of one hour when
    // `one_hour`, the start year, as many companies as signed), the companies signed in order; the main screen
    // with its hooks. `server` names this test's copy apart from others running at the same time.
    twkmain& walk_new_game(const QString& server, bool one_hour, const QString& year,
                           const std::vector<signed_company>& companies) {
        twkstart1 start;
        start.copy_server_name = QStringLiteral("%1-%2").arg(server).arg(QCoreApplication::applicationPid());
        start.Form_Load();
        start.teg3dp1->click();
        twkIntro1& wizard = intro_form();
        wizard.teg3dp1->click();
        if (one_hour)
            wizard.Option1[0]->setChecked(true);
        wizard.teg3dp1->click();
        wizard.Combo1->setEditText(year);
        wizard.teg3dp1->click();
        wizard.teg3dp1->click();
        wizard.Option4[companies.size() - 1]->setChecked(true);
        wizard.teg3dp1->click();
        twkuserentry& entry = userentry_form();
        for (const signed_company& c : companies)
            sign(entry, c.owner, c.company, c.computer, c.port);
        twkmain& main = main_form();
        main.install_hooks();
        return main;
    }
    // A game in play left for the next test: the clock stopped, every shown window hidden, the slide and the
    // ship market freed, then the way's own tear-down.
    void leave_game_in_play() {
        Timer_sim().stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
        free_slide();
        clear_ship_market();
        whole_way_test::TearDown();
    }
    // A service of the harbour screen's wall pressed.
    static void press_wall(twkfreight& f, int16_t spot) {
        const control_rect r = wall_spot_of(spot).rect;
        f.check_fr(float((r.x + 100) * 15), float((r.y + 20) * 15));
        f.Image_high_MouseDown(1, 0, 0, 0);
        f.Image_high_MouseUp(1, 0, 0, 0);
    }
    // The ship of the harbour screen laid up for `days`: the visit ends.
    static void lay_up(twkfreight& f, int days) {
        press_wall(f, SERVICE_LAYUP);
        f.Text_layup->setText(QString::number(days));
        f.Command_layup->click();
    }

    void SetUp() override {
        screen_test::SetUp();
        clear_hour_clock();
        glob_hafen_cnt = 0;
        set_data_folder(QStringLiteral(TWK_GAME_DIR));
        g_app_path = QStringLiteral(TWK_GAME_DIR "/");
        install_new_game_hooks();
    }
    void TearDown() override {
        stop_listening_for_other_copies();
        set_full_screen_forms(false);
        clear_hour_clock();
        for (intptr_t* handle : {&g_map_texture, &g_map_overlay, &g_map_overlay_mask}) {
            std::free(reinterpret_cast<void*>(*handle));
            *handle = 0;
        }
        if (main_form_exists())
            main_form().hide();
        screen_test::TearDown();
    }
};
