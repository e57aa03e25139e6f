// The player entry screen offscreen: the counter, validation, pages and back, companies written, the globe.
#include "screen_fixture.h"

#include "platform/event_loop.h"
#include "screens/kit/fresh_clicks.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"

#include "screens/main/twkmain.h"

#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dib_loading.h"
#include "screenkit/globe_drawing.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QWindow>

namespace {

class player_entry : public screen_test {
protected:
    void SetUp() override {
        screen_test::SetUp();
        e = &userentry_form();
        intro_form().Combo1->setEditText(QStringLiteral("1985"));
    }
    void start(int companies, int level = 0) {
        noplayers = companies;
        playlevel = level;
        e->fill_harbour_list();
        show_user_entry();
    }
    void contract(const QString& owner, const QString& company, bool computer = false) {
        e->Text1[0]->setText(owner);
        e->Text1[1]->setText(company);
        e->Option_comp[computer ? 1 : 0]->setChecked(true);
        e->teg3dp1_Click();
    }
    void choose(const QString& harbour) {
        const QList<QListWidgetItem*> found = e->List1->findItems(harbour, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        e->List1->setCurrentItem(found.first());
    }
    // Two companies; the first founded by typed names, clicks on continue and Aden clicked in the list.
    void found_anna_at_aden() {
        start(2);
        ASSERT_TRUE(wait_until_drawn(e));
        type_text(e->Text1[0], "Anna");
        type_text(e->Text1[1], "A Line");
        QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
        pick("Aden");
        QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
    }
    // The harbour clicked in the list, as the player picks it.
    void pick(const char* harbour) {
        const QList<QListWidgetItem*> found = e->List1->findItems(QString::fromLatin1(harbour), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        click_item(e->List1, e->List1->row(found.first()));
    }
    void mouse(void (twkuserentry::*handler)(int, int, float, float), int button, int shift, int x, int y) {
        (e->*handler)(button, shift, float(x * 15), float(y * 15));
    }

    twkuserentry* e = nullptr;
};

} // namespace

TEST_F(player_entry, one_company_counts_1_of_1_and_its_home_port_leads_to_the_main_screen) {
    start(1);
    EXPECT_EQ(e->Label_player->text(), QStringLiteral("Player 1 of 1"));
    EXPECT_EQ(e->Frame1[0]->title(), QStringLiteral("Shipowners Business Contract:"));
    EXPECT_FALSE(e->teg3dp2->isEnabled());
    contract(QStringLiteral("Anna"), QStringLiteral("Blue Line"));
    EXPECT_EQ(e->entry_page, 1);
    EXPECT_TRUE(e->teg3dp2->isEnabled());
    EXPECT_EQ(e->globe.globe_radius, 100);
    choose(QStringLiteral("Rotterdam"));
    const QDateTime before = QDateTime::currentDateTime();
    e->teg3dp1_Click();
    const CompanyRecord& c = g_companies[0];
    EXPECT_EQ(c.namereeder, QStringLiteral("Anna"));
    EXPECT_EQ(c.companyname, QStringLiteral("Blue Line"));
    EXPECT_EQ(c.hometown, 0);
    EXPECT_EQ(c.aiplayer, 0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 5000000.0 - 17 * 1800000.0 / 27);
    EXPECT_EQ(startedate, QDateTime(QDate(1985, 1, 1), QTime(0, 0)));
    EXPECT_GE(g_session_start, before) << "play time counts from the last confirmation";
    EXPECT_TRUE(e->Label_player->text().isEmpty());
    EXPECT_TRUE(e->isHidden());
    twkmain& main = main_form();
    EXPECT_TRUE(main.isVisible()) << "the main screen takes over";
    ASSERT_EQ(main.List1->count(), 1);
    EXPECT_EQ(main.List1->item(0)->text(), QStringLiteral("Anna"));
    main.hide();
}

TEST_F(player_entry, missing_names_and_harbour_give_their_messages_and_change_nothing) {
    start(2);
    e->show();
    contract(QString(), QStringLiteral("Line"));
    EXPECT_EQ(messages.last(), QStringLiteral("twkuserentry: ") + get_text(QStringLiteral("entry0")));
    EXPECT_EQ(e->focusWidget(), e->Text1[0]);
    contract(QStringLiteral("Anna"), QString());
    EXPECT_EQ(messages.last(), QStringLiteral("twkuserentry: ") + get_text(QStringLiteral("entry1")));
    EXPECT_EQ(e->focusWidget(), e->Text1[1]);
    EXPECT_EQ(e->entry_page, 0);
    EXPECT_EQ(e->Text1[0]->text(), QStringLiteral("Anna")) << "the entries stay";
    contract(QStringLiteral("Anna"), QStringLiteral("   "));
    EXPECT_EQ(e->entry_page, 1) << "a name of blanks is accepted";
    e->teg3dp1_Click();
    EXPECT_EQ(messages.last(), QStringLiteral("twkuserentry: ") + get_text(QStringLiteral("entry3")));
    EXPECT_EQ(e->entry_page, 1);
    EXPECT_EQ(e->cur_player, 0);
    EXPECT_EQ(messages.size(), 3);
}

TEST_F(player_entry, enter_on_the_contract_page_is_continue) {
    start(1);
    e->Text1[0]->setText(QStringLiteral("Anna"));
    e->Text1[1]->setText(QStringLiteral("Line"));
    e->Text1[1]->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e->Text1[1], &press);
    pump();
    EXPECT_EQ(e->entry_page, 1);
}

TEST_F(player_entry, the_computer_choice_stays_for_the_next_company_and_back_returns_to_the_previous_home_port) {
    start(3);
    contract(QStringLiteral("Anna"), QStringLiteral("A Line"), true);
    choose(QStringLiteral("Aden"));
    e->teg3dp1_Click();
    EXPECT_EQ(e->Label_player->text(), QStringLiteral("Player 2 of 3"));
    EXPECT_TRUE(e->Option_comp[1]->isChecked()) << "computer plays, still";
    EXPECT_TRUE(e->Text1[0]->text().isEmpty());
    EXPECT_TRUE(e->List1->selectedItems().isEmpty());
    EXPECT_EQ(g_companies[0].aiplayer, 1);

    contract(QStringLiteral("Ben"), QStringLiteral("B Line"), false);
    EXPECT_EQ(e->Label_info->text(), QStringLiteral("-")) << "no harbour chosen yet for company 2";
    choose(QStringLiteral("Santos"));
    const int32_t santos_heading = e->globe.globe_heading, santos_pitch = e->globe.globe_pitch;
    const QString santos = e->Label_info->text();
    e->teg3dp1_Click();
    EXPECT_EQ(e->cur_player, 2);
    e->Text1[0]->setText(QStringLiteral("Cleo"));
    e->teg3dp2_Click(); // company 3's contract page: back to company 2's home port
    EXPECT_EQ(e->cur_player, 1);
    EXPECT_EQ(e->entry_page, 1);
    EXPECT_EQ(e->Label_player->text(), QStringLiteral("Player 2 of 3"));
    // Its home port chosen again, the globe turned to it as a click on it turns it.
    EXPECT_EQ(e->globe.globe_heading, santos_heading);
    EXPECT_EQ(e->globe.globe_pitch, santos_pitch);
    EXPECT_EQ(e->globe.globe_radius, 1000);
    ASSERT_EQ(e->List1->selectedItems().size(), 1);
    EXPECT_EQ(e->List1->selectedItems().first()->text(), QStringLiteral("Santos"));
    EXPECT_EQ(e->Label_info->text(), santos);
    EXPECT_EQ(e->Text1[0]->text(), QStringLiteral("Ben")) << "company 2's own names, not what was typed for 3";
    EXPECT_EQ(e->Text1[1]->text(), QStringLiteral("B Line"));
    EXPECT_TRUE(e->Option_comp[0]->isChecked()) << "and its own player";
    e->teg3dp2_Click();
    EXPECT_EQ(e->entry_page, 0);
    EXPECT_TRUE(e->teg3dp2->isEnabled()) << "company 2 can go back further";
    EXPECT_EQ(e->Text1[0]->text(), QStringLiteral("Ben")) << "back to the contract keeps the boxes";

    // Confirming company 2 again writes it anew from the boxes, with a new robbery counter.
    e->Text1[0]->setText(QStringLiteral("Cleo"));
    e->Text1[1]->setText(QStringLiteral("C Line"));
    e->teg3dp1_Click();
    choose(QStringLiteral("bremen"));
    script_random({0.75f});
    e->teg3dp1_Click();
    EXPECT_EQ(g_companies[1].namereeder, QStringLiteral("Cleo"));
    EXPECT_EQ(g_companies[1].hometown, 2);
    EXPECT_EQ(g_companies[1].buerozeit, 8);
    EXPECT_EQ(e->cur_player, 2);
}

// The player founds company 1, looks at company 2's contract, goes back and confirms company 1's home port again:
// company 1 keeps its names and player (the boxes had been emptied for company 2).
TEST_F(player_entry, back_to_a_founded_company_and_continue_keeps_its_names) {
    found_anna_at_aden();
    ASSERT_EQ(e->cur_player, 1);
    type_text(e->Text1[0], "Ben"); // company 2's owner typed, then the player goes back
    QTest::mouseClick(e->teg3dp2, Qt::LeftButton);
    ASSERT_EQ(e->cur_player, 0);
    ASSERT_EQ(e->entry_page, 1);
    pick("Santos");
    QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(g_companies.at(0).namereeder, QStringLiteral("Anna"));
    EXPECT_EQ(g_companies.at(0).companyname, QStringLiteral("A Line"));
    EXPECT_EQ(g_companies.at(0).aiplayer, 0);
    EXPECT_EQ(e->cur_player, 1);
    EXPECT_TRUE(e->Text1[0]->text().isEmpty()) << "company 2's page starts empty again";
}

// Back to a founded company's home-port page, from the next company's contract page or from its home-port page:
// the founded company's home port is chosen again in the list, the description beside names it, and continue
// confirms it without asking for a home port.
TEST_F(player_entry, back_to_a_founded_company_shows_its_home_port_chosen_and_continue_keeps_it) {
    for (const int backs : {1, 2}) {
        SCOPED_TRACE(testing::Message() << backs << " clicks on back");
        e->clear_user();
        found_anna_at_aden();
        ASSERT_EQ(e->cur_player, 1);
        ASSERT_EQ(g_companies.at(0).hometown, 1);
        if (backs == 2) { // on to company 2's home-port page, where Santos is chosen, then back twice
            type_text(e->Text1[0], "Ben");
            type_text(e->Text1[1], "B Line");
            QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
            pick("Santos");
        }
        for (int i = 0; i < backs; ++i)
            QTest::mouseClick(e->teg3dp2, Qt::LeftButton);
        ASSERT_EQ(e->cur_player, 0);
        ASSERT_EQ(e->entry_page, 1);
        const QList<QListWidgetItem*> chosen = e->List1->selectedItems();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen.first()->text(), QStringLiteral("Aden"));
        EXPECT_EQ(e->List1->currentItem(), chosen.first());
        EXPECT_EQ(e->Label_info->text(), QStringLiteral("Country: Yemen\r\nPopulation: 800,000\r\nCurrency: Rial"));

        QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(e->cur_player, 1);
        EXPECT_EQ(e->entry_page, 0);
        EXPECT_EQ(g_companies.at(0).hometown, 1) << "Aden";
        EXPECT_EQ(g_companies.at(0).namereeder, QStringLiteral("Anna"));
        EXPECT_TRUE(e->List1->selectedItems().isEmpty()) << "company 2's home port is not chosen for it";
        messages.clear();
    }
}

TEST_F(player_entry, back_on_the_first_contract_page_does_nothing) {
    start(2);
    e->teg3dp2_Click();
    EXPECT_EQ(e->cur_player, 0);
    EXPECT_EQ(e->entry_page, 0);
    EXPECT_FALSE(e->teg3dp2->isEnabled());
}

TEST_F(player_entry, an_expert_computer_is_told_of_its_cheaper_home_port) {
    g_harbours.at(3).prozwirksam = 0.01; // Santos is the cheapest
    start(1, 2);
    contract(QStringLiteral("HAL"), QStringLiteral("AI Line"), true);
    choose(QStringLiteral("Aden"));
    e->teg3dp1_Click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkuserentry: ") + get_text(QStringLiteral("user_e_ai1")) +
                                    QStringLiteral(" Santos")});
    EXPECT_EQ(g_companies[0].hometown, 3);
    EXPECT_DOUBLE_EQ(g_companies[0].barvermoegen, 3000000.0 - 17 * 1700000.0 / 27);
}

TEST_F(player_entry, a_harbour_turns_the_globe_and_describes_the_harbour) {
    start(1);
    contract(QStringLiteral("Anna"), QStringLiteral("Line"));
    choose(QStringLiteral("Aden"));
    EXPECT_EQ(e->Label_info->text(), QStringLiteral("Country: Yemen\r\nPopulation: 800,000\r\nCurrency: Rial"));
    EXPECT_EQ(e->globe.globe_heading, 450);
    EXPECT_EQ(e->globe.globe_pitch, 128);
    EXPECT_EQ(e->globe.globe_radius, 1000);

    // Drags in twips on the 281-pixel picture.
    mouse(&twkuserentry::Picbuf_erde1_MouseDown, 1, 0, 100, 100);
    mouse(&twkuserentry::Picbuf_erde1_MouseMove, 1, 0, 110, 100);
    EXPECT_EQ(e->globe.globe_heading, 450 - 6) << "5.62 tenths at radius 1000";
    mouse(&twkuserentry::Picbuf_erde1_MouseMove, 1, 2, 200, 100);
    EXPECT_EQ(e->globe.globe_radius, 2000);
    mouse(&twkuserentry::Picbuf_erde1_MouseMove, 2, 0, 300, 300);
    EXPECT_EQ(e->globe.globe_radius, 2000) << "the right button does nothing";
    EXPECT_EQ(e->globe.mouse_last_x, 200);
}

// With the world texture loaded the marker sits in the centre while the harbour is there.
TEST_F(player_entry, the_marker_shows_while_the_harbour_is_at_the_centre) {
    int16_t w = 0, h = 0;
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    g_map_texture = load_dib(QStringLiteral("images\\map3.jpg"), w, h);
    g_app_path = temp.path() + QLatin1Char('/');
    ASSERT_NE(g_map_texture, 0) << "the world texture of the data set";
    start(1);
    contract(QStringLiteral("Anna"), QStringLiteral("Line"));
    const picbuf& b = e->Picbuf_erde1->buffer();
    ASSERT_EQ(b.width(), 281);
    const QPoint centre(b.width() / 2, b.height() / 2);
    EXPECT_NE(b.picture().pixelColor(centre), QColor(255, 0, 0));
    choose(QStringLiteral("Rotterdam"));
    EXPECT_EQ(b.picture().pixelColor(centre), QColor(255, 0, 0));
    mouse(&twkuserentry::Picbuf_erde1_MouseDown, 1, 0, 100, 100);
    mouse(&twkuserentry::Picbuf_erde1_MouseMove, 1, 2, 130, 100);
    mouse(&twkuserentry::Picbuf_erde1_MouseUp, 1, 2, 130, 100);
    EXPECT_EQ(b.picture().pixelColor(centre), QColor(255, 0, 0)) << "zooming keeps the marker";
    mouse(&twkuserentry::Picbuf_erde1_MouseMove, 1, 0, 140, 100);
    mouse(&twkuserentry::Picbuf_erde1_MouseUp, 1, 0, 140, 100);
    EXPECT_NE(b.picture().pixelColor(centre), QColor(255, 0, 0)) << "turning removes it";
    free_dib(g_map_texture);
}

// A double click on continue in each way a player gives one, for two companies: from the contract page it shows
// the home-port page with no box ("Please choose a home port"), from the home-port page the next company's contract
// page with no box ("Please enter your name.").
TEST_F(player_entry, a_double_click_on_continue_shows_the_next_page_and_no_box) {
    for (const double_click_way way : DOUBLE_CLICK_WAYS) {
        SCOPED_TRACE(way_name(way));
        set_fresh_click_ms(0);
        g_companies.at(0) = CompanyRecord{};
        start(2);
        ASSERT_TRUE(wait_until_drawn(e));
        set_fresh_click_ms(game_fresh_click_ms());
        QTest::qWait(game_fresh_click_ms() + 100); // the player reads the page
        const QPoint at = e->teg3dp1->mapTo(e, e->teg3dp1->rect().center());
        e->Text1[0]->setText(QStringLiteral("Anna"));
        e->Text1[1]->setText(QStringLiteral("Blue Line"));
        double_click_as(way, e->windowHandle(), at);
        EXPECT_EQ(e->entry_page, 1);
        EXPECT_TRUE(e->Frame1[1]->isVisible());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();

        choose(QStringLiteral("Rotterdam"));
        QTest::qWait(game_fresh_click_ms() + 100);
        double_click_as(way, e->windowHandle(), at);
        EXPECT_EQ(e->cur_player, 1);
        EXPECT_EQ(e->entry_page, 0);
        EXPECT_TRUE(e->Frame1[0]->isVisible());
        EXPECT_EQ(g_companies.at(0).namereeder, QStringLiteral("Anna"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
        messages.clear();
        e->hide();
    }
    set_fresh_click_ms(0);
}

// A player types at once as each contract page opens, into the window that has the keys: the names go into the
// name boxes, and the blank in "Otto Owner" presses nothing (continue, clicked on the home-port page before, once
// took it and said "Please enter your name."; the first page took no key at all). Space on the home-port page,
// once the player has seen it, presses the continue that opened it no more.
TEST_F(player_entry, names_typed_at_once_go_into_the_name_boxes_and_a_blank_presses_nothing) {
    set_fresh_click_ms(game_fresh_click_ms());
    start(2);
    QWindow* window = e->windowHandle();
    ASSERT_NE(window, nullptr);
    type_into_window(window, "Nora Newcomer");
    EXPECT_EQ(e->Text1[0]->text(), QStringLiteral("Nora Newcomer"));
    queue_hand_key(window, Qt::Key_Tab);
    do_events();
    type_into_window(window, "Blue Line");
    EXPECT_EQ(e->Text1[1]->text(), QStringLiteral("Blue Line"));
    EXPECT_EQ(e->entry_page, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();

    QTest::qWait(game_fresh_click_ms() + 100); // the player reads the page
    QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
    ASSERT_EQ(e->entry_page, 1);
    QTest::qWait(game_fresh_click_ms() + 100);
    queue_hand_key(window, Qt::Key_Space);
    do_events();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();

    pick("Aden");
    QTest::qWait(game_fresh_click_ms() + 100);
    QTest::mouseClick(e->teg3dp1, Qt::LeftButton);
    ASSERT_EQ(e->cur_player, 1);
    ASSERT_EQ(e->entry_page, 0);
    type_into_window(window, "Otto Owner");
    EXPECT_EQ(e->Text1[0]->text(), QStringLiteral("Otto Owner"));
    EXPECT_EQ(e->entry_page, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(g_companies.at(0).namereeder, QStringLiteral("Nora Newcomer"));
    EXPECT_EQ(g_companies.at(0).companyname, QStringLiteral("Blue Line"));
    set_fresh_click_ms(0);
}

// On a machine slow enough that each harbour chosen keeps the game busy past the type-ahead moment (the globe
// turns), a home port's name typed in one go is still that harbour, not one of its later letters.
TEST_F(player_entry, a_home_port_typed_while_each_pick_takes_longer_than_the_moment_is_that_harbour) {
    // Harbours of the later letters of "Alex", each of which a letter typed anew would pick.
    add_harbour_at(QStringLiteral("Alexandria"), 29.9, -31.2, QStringLiteral("Egypt"), QStringLiteral("1"),
                   QStringLiteral("Pound"));
    add_harbour_at(QStringLiteral("Lisbon"), -9.1, -38.7, QStringLiteral("Portugal"), QStringLiteral("1"),
                   QStringLiteral("Euro"));
    add_harbour_at(QStringLiteral("Eilat"), 34.9, -29.6, QStringLiteral("Israel"), QStringLiteral("1"),
                   QStringLiteral("Shekel"));
    start(1);
    contract(QStringLiteral("Anna"), QStringLiteral("Line"));
    const int moment = QGuiApplication::styleHints()->keyboardInputInterval();
    const QMetaObject::Connection slow = QObject::connect(e->List1, &QListWidget::itemSelectionChanged,
                                                          [moment] { QThread::msleep(ulong(moment + 150)); });
    e->List1->setFocus();
    QTest::qWait(moment + 100);
    QTest::keyClicks(e->List1, QStringLiteral("Alex"));
    QObject::disconnect(slow);
    ASSERT_EQ(e->List1->selectedItems().size(), 1);
    EXPECT_EQ(e->List1->selectedItems().first()->text(), QStringLiteral("Alexandria"));
}
