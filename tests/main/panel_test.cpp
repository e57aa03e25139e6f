// The player list and panel, and what every activation of the main screen does.
#include "main_fixture.h"

#include "platform/widgets/picbuf_widget.h"
#include "core/guard.h"
#include "simulation/net_worth.h"
#include "core/formats.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/twkmessage.h"
#include "simulation/clock.h"
#include "tests/support/event_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString panel(const QString& cash, const QString& harbour, const QString& status) {
    return get_text(QStringLiteral("money")) + QStringLiteral("\r\n") + cash + QStringLiteral(" USD\r\n") +
           get_text(QStringLiteral("homeport")) + QStringLiteral("  ") + harbour + QStringLiteral("\r\n") +
           get_text(QStringLiteral("status")) + QStringLiteral("  ") + status;
}

QColor patch_colour(const twkmain& m) { return m.Picture_color->palette().color(QPalette::Window); }

// A left click on the list's row as the mouse gives it: press, then release.
void click_row(twkmain& m, int row) {
    QWidget* rows = m.List1->viewport();
    const QPoint at = m.List1->visualItemRect(m.List1->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(rows, &release);
}

} // namespace

TEST_F(main_screen, the_panel_shows_cash_home_port_and_status_of_the_selected_company) {
    twkmain& m = open();
    g_companies[0].barvermoegen = 1234567.5;
    g_companies[0].statusreeder = 0;
    select(0);
    m.refresh_userinfo();
    EXPECT_EQ(m.Label_player->text(), panel(QStringLiteral("1,234,567.50"), QStringLiteral("Hamburg"), QStringLiteral("0")));
    EXPECT_TRUE(m.Picture_color->isVisible());
    EXPECT_EQ(patch_colour(m), QColor(255, 0, 0));

    // A computer company: the "AI: " is the list's only; its panel looks like a human company's.
    g_companies[1].barvermoegen = -250.125;
    g_companies[1].statusreeder = -3;
    select(1);
    EXPECT_EQ(m.List1->item(1)->text(), QStringLiteral("AI: Ben"));
    EXPECT_EQ(m.Label_player->text(), panel(QStringLiteral("-250.12"), QStringLiteral("Singapore"), QStringLiteral("-3")));
    EXPECT_EQ(patch_colour(m), QColor(0, 255, 0));
}

TEST_F(main_screen, a_bankrupt_company_shows_only_the_bankrupt_text_in_its_colour) {
    twkmain& m = open();
    g_companies[1].pleite = 1;
    select(1);
    EXPECT_EQ(m.Label_player->text(), text("bankrupt"));
    EXPECT_EQ(patch_colour(m), QColor(0, 255, 0));
}

// Another computer's company: the participant's first slot with the entry's owner name, in use or not; none
// gives an empty panel; "-" as company name is a bankrupt company.
TEST_F(main_screen, a_remote_company_shows_the_slot_that_carries_its_owner) {
    twkmain& m = open();
    NetUserRecord& user = g_net_users[2];
    user.companies[3] = RemoteCompanyRecord{0, QStringLiteral("Carla"), QStringLiteral("Carla Shipping"), 42.0, 7, 1};
    user.companies[5] = RemoteCompanyRecord{1, QStringLiteral("Dora"), QStringLiteral("-"), 1.0, 1, 0};
    auto add_remote = [&](const QString& owner) {
        auto* item = new QListWidgetItem(QStringLiteral("* ") + owner, m.List1);
        item->setData(Qt::UserRole, -3); // participant 2
        return item;
    };
    QListWidgetItem* carla = add_remote(QStringLiteral("Carla"));
    QListWidgetItem* dora = add_remote(QStringLiteral("Dora"));
    QListWidgetItem* gone = add_remote(QStringLiteral("Emil"));
    m.List1->setCurrentItem(carla);
    EXPECT_EQ(m.Label_player->text(), panel(QStringLiteral("42.00"), QStringLiteral("Singapore"), QStringLiteral("7")));
    EXPECT_EQ(patch_colour(m), QColor(255, 255, 255));
    m.List1->setCurrentItem(dora);
    EXPECT_EQ(m.Label_player->text(), text("bankrupt"));
    m.List1->setCurrentItem(gone);
    EXPECT_EQ(m.Label_player->text(), QString());
}

TEST_F(main_screen, choosing_an_entry_redraws_the_panel_and_the_map_at_once) {
    twkmain& m = open();
    int drawn = 0;
    g_hooks.main.draw_map = [&](int32_t) { ++drawn; };
    m.Picbuf_main->buffer().release();
    select(1);
    EXPECT_TRUE(m.Picbuf_main->buffer().has_picture());
    EXPECT_TRUE(m.Label_player->text().contains(QStringLiteral("Singapore")));
    m.List1->setCurrentRow(-1);
    const QString kept = m.Label_player->text();
    m.refresh_userinfo();
    EXPECT_EQ(m.Label_player->text(), kept); // nothing selected: nothing changes
}

// The mouse makes a row current before it selects it; the panel follows a click as it follows the arrow keys.
TEST_F(main_screen, a_mouse_click_on_a_company_shows_it_in_the_panel_as_the_keys_do) {
    twkmain& m = open();
    select(0);
    ASSERT_TRUE(m.Label_player->text().contains(QStringLiteral("Hamburg")));
    click_row(m, 1);
    EXPECT_EQ(m.List1->currentRow(), 1);
    EXPECT_TRUE(m.Label_player->text().contains(QStringLiteral("Singapore"))) << m.Label_player->text().toStdString();
    EXPECT_EQ(patch_colour(m), QColor(0, 255, 0));

    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(m.List1, &up);
    EXPECT_EQ(m.List1->currentRow(), 0);
    EXPECT_TRUE(m.Label_player->text().contains(QStringLiteral("Hamburg")));
}

// One company goes bankrupt in the day's books while it is selected; the screen comes back, and each company
// clicked after shows its own state: the bankrupt mark only for the bankrupt one, in either order.
TEST_F(main_screen, after_a_bankruptcy_each_company_clicked_shows_its_own_state) {
    add_company(2, QStringLiteral("Cleo"), 0, 1);
    g_companies[2].barvermoegen = 777;
    noplayers = 3;
    twkmain& m = open();
    ASSERT_EQ(m.List1->count(), 3);
    click_row(m, 1);
    g_companies[1].barvermoegen = -5e6;
    failure_record log;
    book_company_standing(1, log);
    ASSERT_EQ(g_companies[1].pleite, 1);
    m.refresh_userinfo();
    m.Form_Activate();
    const struct {
        int row;
        const char* shows;
    } clicks[] = {{1, "bankrupt"}, {0, "Hamburg"}, {2, "777.00"}, {1, "bankrupt"}, {2, "777.00"}, {0, "Hamburg"}};
    for (const auto& c : clicks) {
        click_row(m, c.row);
        ASSERT_EQ(m.List1->currentRow(), c.row);
        const QString shown = m.Label_player->text();
        const bool bankrupt = shown == text("bankrupt");
        EXPECT_EQ(bankrupt, c.row == 1) << c.row << ": " << shown.toStdString();
        if (!bankrupt) {
            EXPECT_TRUE(shown.contains(QString::fromLatin1(c.shows))) << c.row << ": " << shown.toStdString();
        }
    }
}

TEST_F(main_screen, colours_by_index_and_white_outside_the_table) {
    EXPECT_EQ(twkmain::get_coloruser(1), 255);
    EXPECT_EQ(twkmain::get_coloruser(9), 16777215);
    EXPECT_EQ(twkmain::get_coloruser(12), 16777215);
    EXPECT_EQ(twkmain::get_coloruser(-1), 16777215);
    EXPECT_EQ(twkmain::get_coloruser(0), 192 + 192 * 256 + 192 * 65536);
    int32_t r = 0, g = 0, b = 0;
    twkmain::get_rgbuser(7, r, g, b);
    EXPECT_EQ(QColor(r, g, b), QColor(255, 165, 0));
}

// The activation fills the list; with a single company the all-ships box is ticked and cannot be changed.
TEST_F(main_screen, every_activation_rebuilds_the_list_and_a_single_company_ticks_all_ships) {
    twkmain& m = open();
    EXPECT_TRUE(m.List1->isVisible());
    EXPECT_EQ(m.List1->count(), 2);
    EXPECT_TRUE(m.Check_ships->isEnabled());
    noplayers = 1;
    m.Form_Activate();
    EXPECT_EQ(m.List1->count(), 1);
    EXPECT_FALSE(m.Check_ships->isEnabled());
    EXPECT_TRUE(m.Check_ships->isChecked());
    m.Check_ships->setChecked(false);
    m.Form_Activate();
    EXPECT_TRUE(m.Check_ships->isChecked());
}

// Right after a message box the activation only clears the flag: nothing is sent, the list is not rebuilt.
TEST_F(main_screen, activation_after_a_dialog_does_nothing_but_clear_the_flag) {
    twkmain& m = open();
    startedate = QDateTime(QDate(1990, 1, 2), QTime(0, 0));
    rec.calls.clear();
    noplayers = 1;
    g_skip_activate = 1;
    m.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_TRUE(rec.calls.isEmpty());
    EXPECT_EQ(m.List1->count(), 2);
    m.Form_Activate();
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("send US"), QStringLiteral("send TM  1990; 1; 2")}));
    EXPECT_EQ(m.List1->count(), 1);
}

TEST_F(main_screen, the_date_is_shown_at_every_activation) {
    twkmain& m = open();
    startedate = QDateTime(QDate(1990, 1, 2), QTime(0, 0));
    glob_hrs = 6;
    m.Form_Activate();
    EXPECT_EQ(m.Label_time->text(), QStringLiteral("Tue, Jan 02, 1990"));
    EXPECT_EQ(m.Label_time2->text(), QStringLiteral("05:00"));
}

// The clock runs; Anna's ship waiting in Hamburg's roads pays its day's running cost, then another ship comes close:
// the radar box tells Anna's cash now, and the panel behind it shows that cash too, not the one of the day before.
TEST_F(main_screen, the_radar_box_and_the_panel_behind_it_show_one_cash) {
    ShipTypeRecord type;
    type.schiffsname = QStringLiteral("Feeder");
    add_ship_type(type);
    g_harbours.at(0).prozwirksam = 1;
    g_harbours.at(0).kollisionsrisiko = 3; // another ship comes close every day
    useshipsim = 0;                        // the dice, not the radar trainer
    ShipRecord ship;
    ship.valid = SHIP_IN_SERVICE;
    ship.name1 = QStringLiteral("Mira");
    ship.ownerindex = 0;
    ship.ausgangsortidx = 0;
    ship.zielortidx = 0;
    ship.wartezeit = 3;
    ship.betriebskosten = 1804;
    ship.schiffszustand = 1;
    append_ship(ship);
    twkmain& m = open();
    select(0);
    ASSERT_TRUE(m.Label_player->text().contains(QStringLiteral("1,000,000.00 USD")));
    install_screen_kit_hooks();

    // The first box is the radar box; on a narrow window the log's further entries come in boxes of their own.
    QString box_text, panel_text, cash_now;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        twkmessage& box = message_form();
        if (!box.isVisible() || !wait_until_drawn(&box))
            return;
        if (box_text.isEmpty()) {
            Timer_sim().stop();
            box_text = box.Label1->text();
            panel_text = m.Label_player->text();
            cash_now = format_money(g_companies[0].barvermoegen);
        }
        QTest::mouseClick(box.teg3dp2, Qt::LeftButton);
    });
    reader.start(50);
    press(60, 550); // START
    ASSERT_TRUE(spin_until([&] { return !box_text.isEmpty() && !g_screen_busy && !message_form().isVisible(); }, 30000))
        << "no radar box";
    call_hook(g_hooks.main.show_clock_stopped);
    ASSERT_NE(cash_now, QStringLiteral("1,000,000.00")) << "the day's costs were booked before the box";
    EXPECT_TRUE(box_text.contains(get_text(QStringLiteral("money2")) + QLatin1Char(' ') + cash_now))
        << box_text.toStdString();
    EXPECT_TRUE(panel_text.contains(cash_now + QStringLiteral(" USD"))) << panel_text.toStdString();
}
