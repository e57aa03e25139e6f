// The whole way offscreen on the data set: into a new game, from the main screen into the broker, a ship bought
// on a floor, delivered at the home port and seen on the main screen's map and panel, then sold again.
#include "game/hour_tick.h"
#include "tests/newgame/screen_fixture.h"
#include "tests/support/broker_steps.h"

#include "broker/invoice.h"
#include "broker/ship_market.h"
#include "core/formats.h"
#include "platform/widgets/mci_player.h"
#include "screenkit/slide.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/kit/form_size.h"
#include "screens/kit/running_copy.h"
#include "screens/main/map_pointer.h"
#include "screens/main/twkmain.h"
#include "screens/startup/twkstart1.h"
#include "simulation/clock.h"
#include "worldmap/map_view.h"
#include "worldmap/world_map.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class broker_path : public screen_test {
protected:
    void SetUp() override {
        screen_test::SetUp();
        clear_hour_clock();
        clear_ship_market();
        glob_hafen_cnt = 0;
        set_data_folder(QStringLiteral(TWK_GAME_DIR));
        g_app_path = QStringLiteral(TWK_GAME_DIR "/");
        install_new_game_hooks();
        install_broker_hooks();
        // The real box sets the skip flag: the activation after it changes nothing.
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            g_skip_activate = 1;
            messages << owner + QStringLiteral(": ") + text;
        };
    }
    void TearDown() override {
        stop_listening_for_other_copies();
        set_full_screen_forms(false);
        clear_hour_clock();
        broker_form().hide();
        free_slide();
        for (intptr_t* handle : {&g_map_texture, &g_map_overlay, &g_map_overlay_mask}) {
            std::free(reinterpret_cast<void*>(*handle));
            *handle = 0;
        }
        if (main_form_exists())
            main_form().hide();
        clear_ship_market();
        screen_test::TearDown();
    }

    // Start-up, the wizard's pages with the start year 1990, one company of our own at Rotterdam.
    twkmain& new_game() {
        twkstart1 start;
        start.copy_server_name = QStringLiteral("twk-broker-test-%1").arg(QCoreApplication::applicationPid());
        start.Form_Load();
        start.teg3dp1->click();
        twkIntro1& wizard = intro_form();
        wizard.teg3dp1->click();
        wizard.teg3dp1->click();
        wizard.Combo1->setEditText(QStringLiteral("1990"));
        wizard.teg3dp1->click();
        wizard.teg3dp1->click();
        wizard.teg3dp1->click();
        twkuserentry& entry = userentry_form();
        entry.Text1[0]->setText(QStringLiteral("Anna"));
        entry.Text1[1]->setText(QStringLiteral("Blue Star Line"));
        entry.teg3dp1->click();
        entry.List1->setCurrentItem(entry.List1->findItems(QStringLiteral("Rotterdam"), Qt::MatchExactly).first());
        entry.teg3dp1->click();
        return main_form();
    }
    // The main screen's broker button, pressed and released.
    static twkshipbroker& press_broker_button(twkmain& main) {
        main.check_mn(280 * 15, 130 * 15);
        main.Image_high_MouseDown(1, 0, 0, 0);
        main.Image_high_MouseUp(1, 0, 0, 0);
        return broker_form();
    }
    static void press(twkshipbroker& broker, int x, int y) { broker_steps::press(broker, x, y); }
    static void ride_to(twkshipbroker& broker, int16_t floor) { broker_steps::ride_to(broker, floor); }
    // The first type on the open floor the company can buy now: its status points and cash suffice.
    static bool pick_affordable(twkshipbroker& broker) {
        for (int row = 0; row < broker.List1->count(); ++row) {
            broker.List1->setCurrentRow(row);
            if (meets_status_requirement(g_cur_company) &&
                g_kara.kara_price * g_kara.kara_down_share <= g_companies.at(0).barvermoegen)
                return true;
        }
        return false;
    }
    static void run_days(int days) {
        for (int hour = 0; hour < 24 * days; ++hour)
            Timer_sim_Timer();
    }
};

} // namespace

TEST_F(broker_path, from_the_main_screen_a_ship_is_bought_delivered_seen_on_the_map_and_sold) {
    twkmain& main = new_game();
    ASSERT_TRUE(main.isVisible());
    ASSERT_EQ(startedate.date(), QDate(1990, 1, 1));
    const int32_t home = g_companies.at(0).hometown;

    twkshipbroker& broker = press_broker_button(main);
    ASSERT_TRUE(broker.isVisible());
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_EQ(broker.kara_mode, KARA_ELEVATOR);

    // The elevator to every offer floor: each shows its list and plays its film.
    const char* films[] = {"liners", "hightech", "hightech", "special", "preowned", "lowcost"};
    for (int16_t floor = 201; floor <= 206; ++floor) {
        ride_to(broker, floor);
        EXPECT_EQ(broker.kara_mode, KARA_OFFER) << floor;
        EXPECT_TRUE(broker.MMControl1->file_name().endsWith(QLatin1String(films[floor - 201]) + QStringLiteral(".avi")));
        if (floor < 206)
            press(broker, 80, 550); // back to the elevator
    }
    ASSERT_GT(broker.List1->count(), 0);
    ASSERT_TRUE(pick_affordable(broker));
    const double price = g_kara.kara_price;
    const int32_t days = g_kara.kara_delivery_days;
    const double cash = g_companies.at(0).barvermoegen;

    press(broker, 300, 530); // buy
    ASSERT_EQ(broker.kara_mode, KARA_INVOICE);
    broker.Text_sname->setText(QStringLiteral("Anna Maru"));
    messages.clear();
    press(broker, 300, 490); // yes, buy the ship
    ASSERT_EQ(ship_cnt, 1);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(broker.kara_mode, KARA_ELEVATOR);
    const ShipRecord& bought = g_ships.at(0);
    EXPECT_EQ(bought.name1, QStringLiteral("Anna Maru"));
    EXPECT_EQ(bought.ownerindex, 0);
    EXPECT_DOUBLE_EQ(bought.kaufpreis, price); // low-cost ships are paid in full
    EXPECT_DOUBLE_EQ(bought.hypowert, 0);
    EXPECT_DOUBLE_EQ(g_companies.at(0).barvermoegen, cash - price);
    EXPECT_EQ(bought.posx, g_harbours.at(std::size_t(home)).x);
    EXPECT_EQ(bought.posy, g_harbours.at(std::size_t(home)).y);

    // Back to the main screen through the elevator's exit: the clock stays stopped.
    ride_to(broker, 210);
    EXPECT_FALSE(broker.isVisible());
    ASSERT_TRUE(main.isVisible());
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_TRUE(main.Label_player->text().contains(format_money(cash - price)));

    // The days of delivery pass; the ship lies at its home port, and the map names it there.
    run_days(days + 1);
    EXPECT_EQ(g_ships.at(0).valid, SHIP_IN_SERVICE);
    EXPECT_EQ(g_ships.at(0).auf_see, 0);
    EXPECT_EQ(g_ships.at(0).wartezeit, 0);
    main.Check_harbour->setChecked(false);
    const HarbourRecord& port = g_harbours.at(std::size_t(home));
    const QPoint at = view_point(main.map->view, map_column(port.x), map_row(port.y));
    EXPECT_EQ(get_infomainlabel(*main.map, int16_t(at.x()), int16_t(at.y())), QStringLiteral("ship: Anna Maru"));

    // Sold again on floor 9.
    const double before_sale = g_companies.at(0).barvermoegen;
    press_broker_button(main);
    ASSERT_TRUE(broker.isVisible());
    ride_to(broker, 209);
    ASSERT_EQ(broker.List_shipsell->count(), 1);
    broker.List_shipsell->setCurrentRow(0);
    const double offer = g_kara.kara_price;
    EXPECT_GT(offer, 0);
    broker.teg3dp6->click();
    EXPECT_EQ(g_ships.at(0).valid, SHIP_REMOVED);
    EXPECT_NEAR(g_companies.at(0).barvermoegen, before_sale + offer, 1e-6);
    EXPECT_EQ(broker.kara_mode, KARA_ELEVATOR);

    // Leaving from an offer floor with the exit button stops the film and the slide and redraws the map.
    ride_to(broker, 206);
    broker.List1->setCurrentRow(0);
    EXPECT_TRUE(broker.Timer_slide->isActive());
    broker.teg3dp1_Click();
    EXPECT_FALSE(broker.isVisible());
    EXPECT_FALSE(broker.Timer_slide->isActive());
    EXPECT_FALSE(broker.MMControl1->is_playing());
    EXPECT_EQ(g_slide_ready, 0);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(Timer_sim().isActive());
}
