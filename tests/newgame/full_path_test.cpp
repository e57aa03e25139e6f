// The whole way into a game, offscreen: the start-up screen's start button, the wizard's four pages, the player
// entry for two companies, and the main screen running its clock on the data set's world.
#include "screen_fixture.h"

#include "game/hour_tick.h"
#include "screens/kit/form_size.h"
#include "screens/kit/running_copy.h"
#include "screens/main/twkmain.h"
#include "screens/startup/twkstart1.h"
#include "simulation/clock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

class full_path : public whole_way_test {
protected:
    // Fills in one player. The form must be on the names page of that player: the first click goes
    // on to the ports, the second confirms and leads to the next player or into the game. A failed
    // ASSERT in here ends this helper but not the calling test.
    void sign(twkuserentry& entry, const QString& owner, const QString& company, bool computer, const QString& port) {
        entry.Text1[0]->setText(owner);
        entry.Text1[1]->setText(company);
        entry.Option_comp[computer ? 1 : 0]->setChecked(true);
        entry.teg3dp1->click();
        const QList<QListWidgetItem*> found = entry.List1->findItems(port, Qt::MatchExactly);
        // Guards the first() below, which must not be called on an empty list. The exact match
        // also rules out a port whose name merely contains the text.
        ASSERT_EQ(found.size(), 1) << port.toStdString();
        entry.List1->setCurrentItem(found.first());
        entry.teg3dp1->click();
    }
};

} // namespace

TEST_F(full_path, from_the_start_up_screen_to_a_running_main_screen_with_two_companies) {
    twkstart1 start;
    // The process id keeps the names of two test programs running at the same time apart.
    start.copy_server_name = QStringLiteral("twk-newgame-test-%1").arg(QCoreApplication::applicationPid());
    start.Form_Load();
    start.teg3dp1->click(); // the window start: English texts, the catalogues, then the wizard
    // The harbours come from the data set; without them the ports signed for below could not be
    // found.
    ASSERT_GT(glob_hafen_cnt, 100);

    twkIntro1& wizard = intro_form();
    ASSERT_TRUE(wizard.isVisible());
    EXPECT_FALSE(start.isVisible());
    EXPECT_EQ(wizard.wizard_page, 0);
    EXPECT_EQ(wizard.size(), QSize(800, 600));
    wizard.teg3dp1->click(); // play time, autosave, saved games
    wizard.teg3dp1->click(); // difficulty and start year
    // Option2 counts from 0, so this is level 1, checked as playlevel further down.
    wizard.Option2[1]->setChecked(true);
    wizard.Combo1->setEditText(QStringLiteral("1990"));
    wizard.teg3dp1->click(); // manoeuvres
    wizard.teg3dp1->click(); // companies and network
    // Option4 counts from 0 as well: index 1 stands for two companies.
    wizard.Option4[1]->setChecked(true);
    wizard.teg3dp1->click();
    EXPECT_FALSE(wizard.isVisible());

    twkuserentry& entry = userentry_form();
    ASSERT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.List1->count(), glob_hafen_cnt);
    EXPECT_EQ(entry.Label_player->text(), QStringLiteral("Player 1 of 2"));
    sign(entry, QStringLiteral("Anna"), QStringLiteral("Blue Star Line"), false, QStringLiteral("Rotterdam"));
    EXPECT_EQ(entry.Label_player->text(), QStringLiteral("Player 2 of 2"));
    sign(entry, QStringLiteral("HAL"), QStringLiteral("Grey Funnel"), true, QStringLiteral("Singapore"));
    EXPECT_FALSE(entry.isVisible());

    twkmain& main = main_form();
    ASSERT_TRUE(main.isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(noplayers, 2);
    EXPECT_EQ(playlevel, 1);
    EXPECT_EQ(startedate, QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
    ASSERT_EQ(main.List1->count(), 2);
    EXPECT_EQ(main.List1->item(0)->text(), QStringLiteral("Anna"));
    EXPECT_EQ(main.List1->item(1)->text(), QStringLiteral("AI: HAL"));
    EXPECT_EQ(g_companies[0].companyname, QStringLiteral("Blue Star Line"));
    // Below the expert level a computer keeps the port chosen for it, so Singapore stays.
    EXPECT_EQ(g_harbours.at(std::size_t(g_companies[1].hometown)).name, QStringLiteral("Singapore"));
    // Level 1 starts from 4,000,000 in 2002, and 1990 lies 12 years earlier: 12 x 1,800,000 / 27 =
    // 800,000 less, which leaves 3,200,000.
    EXPECT_DOUBLE_EQ(g_companies[0].barvermoegen, 4000000.0 - 12 * 1800000.0 / 27);
    EXPECT_FALSE(Timer_sim().isActive()) << "the game opens with the clock stopped";

    // One game day on the clock.
    for (int hour = 0; hour < 24; ++hour)
        Timer_sim_Timer();
    // The timer is stopped, so the test calls its handler by hand. One call is one hour: 24 of
    // them lead from midnight on 1 January to 2 January.
    EXPECT_EQ(startedate.date(), QDate(1990, 1, 2));
    EXPECT_FALSE(g_clock.failures.any()) << g_clock.failures.first_step.toStdString() << ": "
                                         << g_clock.failures.first_reason.toStdString();
}

// A validation message on the way in, a few days played, then a new game from the main screen: every screen of
// the second game sets itself up afresh and the game starts clean.
TEST_F(full_path, a_new_game_from_the_main_screen_after_a_message_and_some_days_starts_clean) {
    twkstart1 start;
    start.copy_server_name = QStringLiteral("twk-newgame-again-%1").arg(QCoreApplication::applicationPid());
    start.Form_Load();
    start.teg3dp1->click();
    twkIntro1& wizard = intro_form();
    // Four clicks lead from page 0 to the page with the number of companies; the fifth, after the
    // choice, leaves the wizard.
    for (int page = 0; page < 4; ++page)
        wizard.teg3dp1->click();
    wizard.Option4[1]->setChecked(true);
    wizard.teg3dp1->click();

    twkuserentry& entry = userentry_form();
    sign(entry, QStringLiteral("Anna"), QStringLiteral("Blue Star Line"), false, QStringLiteral("Rotterdam"));
    // The refused click leaves the form on player 2, so the sign() for HAL below can carry on from
    // the same page.
    entry.teg3dp1->click(); // player 2 without an owner name
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkuserentry: ") + get_text(QStringLiteral("entry0"))});
    // The flag is still set when the main screen opens. The filled player list checked below shows
    // that it did not keep that screen from setting itself up.
    EXPECT_EQ(g_skip_activate, 1) << "the stand-in box leaves the flag as the real one does";
    sign(entry, QStringLiteral("HAL"), QStringLiteral("Grey Funnel"), true, QStringLiteral("Singapore"));

    twkmain& main = main_form();
    main.install_hooks(); // the form outlives the tests; another test's end cleared its hooks
    ASSERT_TRUE(main.isVisible());
    ASSERT_EQ(main.List1->count(), 2) << "the main screen set itself up after the box";
    EXPECT_FALSE(main.Label_time->text().isEmpty());
    // 3 x 24 + 15 = 87 hours from midnight, so the clock stops at 15:00. The second game must not
    // take over that hour.
    for (int hour = 0; hour < 3 * 24 + 15; ++hour)
        Timer_sim_Timer();
    EXPECT_EQ(main.Label_time2->text(), QStringLiteral("15:00"));
    // Marks left in company 0, the record Bea gets in the second game, where both fields have to
    // be back at 0.
    g_companies[0].pleite = 1; // the first game ends badly for Anna
    g_companies[0].verlauf_cash[1] = 123456;

    // New game, from the main screen's side bar.
    messages.clear();
    answer = 1;
    // Tells the main screen where the pointer is. The press and release that follow carry 0, 0 as
    // their place, so the button they hit depends on this call coming first.
    main.check_mn(760 * 15, 100 * 15);
    main.Image_high_MouseDown(1, 0, 0, 0);
    main.Image_high_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(questions.last(), get_text(QStringLiteral("new_msg")));
    EXPECT_FALSE(main.isVisible());
    // The same form object as in the first game, so whatever it remembers has to be reset when it
    // is shown again.
    ASSERT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.wizard_page, 0);
    EXPECT_FALSE(wizard.Label_info->text().isEmpty()) << "the wizard's activation ran";
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(ship_cnt, 0);

    for (int page = 0; page < 4; ++page)
        wizard.teg3dp1->click();
    wizard.Option4[0]->setChecked(true);
    wizard.teg3dp1->click();
    ASSERT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.Label_player->text(), QStringLiteral("Player 1 of 1"));
    // The first game left this form on the ports of its last player. It has to open on the names
    // page again, with empty fields.
    EXPECT_FALSE(entry.Frame1[0]->isHidden());
    EXPECT_TRUE(entry.Frame1[1]->isHidden());
    EXPECT_FALSE(entry.teg3dp2->isEnabled());
    EXPECT_TRUE(entry.Text1[0]->text().isEmpty());
    sign(entry, QStringLiteral("Bea"), QStringLiteral("Red Sea Lines"), false, QStringLiteral("Santos"));

    ASSERT_TRUE(main.isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(main.List1->count(), 1);
    EXPECT_EQ(main.List1->item(0)->text(), QStringLiteral("Bea"));
    EXPECT_EQ(main.Label_time2->text(), QStringLiteral("00:00")) << "the first day starts at its first hour";
    const CompanyRecord& bea = g_companies[0];
    EXPECT_EQ(bea.companyname, QStringLiteral("Red Sea Lines"));
    EXPECT_EQ(bea.pleite, 0);
    EXPECT_EQ(bea.aiplayer, 0);
    EXPECT_EQ(bea.verlaufptr, 0);
    for (std::size_t d = 0; d < HISTORY_SLOTS; ++d) {
        ASSERT_EQ(bea.verlauf_cash[d], 0) << "the chart shows no curve of the old game, day " << d;
        ASSERT_EQ(bea.verlauf_networth[d], 0) << d;
    }
    // Company 0 is the one player of the new game, so a ship with another owner would be left
    // over. With no ships the loop checks nothing.
    for (int32_t s = 0; s < ship_cnt; ++s)
        EXPECT_EQ(g_ships[std::size_t(s)].ownerindex, 0) << "no ship of the old game";
    // Plays one day, so that something left of the old game which shows up in the hourly steps is
    // noticed too.
    for (int hour = 0; hour < 24; ++hour)
        Timer_sim_Timer();
    EXPECT_EQ(g_companies[0].pleite, 0);
    EXPECT_FALSE(g_clock.failures.any()) << g_clock.failures.first_step.toStdString();
}
