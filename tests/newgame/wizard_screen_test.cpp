// The wizard offscreen: pages and navigation, the year list, activation and settings, the network button, hand-over.
#include "screen_fixture.h"

#include "screens/kit/fresh_clicks.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"

#include "core/settings.h"
#include "platform/event_loop.h"
#include "game/quit.h"
#include "network/mcast_control.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "newgame/wizard_settings.h"
#include "screens/navigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QRadioButton>

#include <algorithm>

namespace {

class wizard : public wizard_form_test {
protected:
    // The page frame shown; 0 for none.
    int shown_page() const {
        int shown = 0;
        for (int i = 1; i <= 4; ++i)
            if (!w->Frame1[std::size_t(i)]->isHidden())
                shown = shown ? -1 : i;
        return shown;
    }
    void go_to_page(int page) {
        while (w->wizard_page < page)
            w->advance();
    }
    // A new wizard on the screen at the page, drawn, and read as long as a player takes before clicking it;
    // false when it was never drawn.
    bool present_read_page(int page) {
        set_fresh_click_ms(0);
        w = std::make_unique<twkIntro1>();
        w->init_langs1();
        present_form(*w);
        go_to_page(page);
        if (!wait_until_drawn(w.get()))
            return false;
        set_fresh_click_ms(game_fresh_click_ms());
        QTest::qWait(game_fresh_click_ms() + 100);
        return true;
    }
    QString setting(const char* key) {
        return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // The group's lines from one address, each as many times, and the page's answers to them.
    void hear(const char* from, std::initializer_list<const char*> lines, int times = 1) {
        const QHostAddress group(QStringLiteral("231.31.31.31"));
        for (int k = 0; k < times; ++k)
            for (const char* line : lines)
                bus.inject(group, 52122, line, QHostAddress(QString::fromLatin1(from)));
        for (int i = 0; i < 5; ++i)
            pump();
    }
    void release_on_update_button(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), w->Command1->mapToGlobal(QPointF(5, 5)), button,
                      Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(w->Command1, &e);
    }
};

} // namespace

TEST_F(wizard, opens_on_the_notice_page_and_back_there_does_nothing) {
    EXPECT_EQ(w->wizard_page, 0);
    EXPECT_EQ(shown_page(), 0);
    EXPECT_FALSE(w->Frame3->isHidden()) << "the notice panel";
    EXPECT_FALSE(w->teg3dp2->isEnabled());
    EXPECT_EQ(w->teg3dp1->text(), QStringLiteral("continue->"));
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("join network"));
    EXPECT_EQ(w->Frame1[1]->title(), get_text(QStringLiteral("introf2")));
    EXPECT_EQ(w->Label7->text(), QStringLiteral("Start Year (will affect available ships:)"));
    w->back();
    EXPECT_EQ(w->wizard_page, 0);
    EXPECT_EQ(shown_page(), 0);
}

TEST_F(wizard, continue_and_back_walk_the_four_pages) {
    for (int page = 1; page <= 4; ++page) {
        w->advance();
        EXPECT_EQ(w->wizard_page, page);
        EXPECT_EQ(shown_page(), page);
        EXPECT_TRUE(w->teg3dp2->isEnabled());
    }
    EXPECT_TRUE(w->Frame3->isHidden());
    for (int page = 3; page >= 1; --page) {
        w->back();
        EXPECT_EQ(shown_page(), page);
    }
    w->back();
    EXPECT_EQ(w->wizard_page, 0);
    EXPECT_EQ(shown_page(), 0);
    EXPECT_FALSE(w->teg3dp2->isEnabled());
    EXPECT_FALSE(w->Frame3->isHidden()) << "the opening page with its notice";
}

// The player clicks continue-> and then <-back: the opening page comes back as it was first drawn, notice and
// all, instead of an empty frame; continue-> from there turns to the first page again.
TEST_F(wizard, back_to_the_opening_page_by_clicks_shows_it_whole) {
    present_form(*w);
    w->Form_Activate(); // as the start-up screen shows it: the notice written
    ASSERT_TRUE(wait_until_drawn(w.get()));
    const QRect notice = w->Frame3->geometry();
    const QImage first = w->grab(notice).toImage();
    const QString text = w->Label_info->text();
    ASSERT_FALSE(text.isEmpty());

    QTest::mouseClick(w->teg3dp1, Qt::LeftButton);
    ASSERT_EQ(w->wizard_page, 1);
    EXPECT_FALSE(w->Frame3->isVisible());
    QTest::mouseClick(w->teg3dp2, Qt::LeftButton);
    ASSERT_EQ(w->wizard_page, 0);
    EXPECT_EQ(shown_page(), 0);
    EXPECT_TRUE(w->Frame3->isVisible());
    EXPECT_TRUE(w->Label_info->isVisible());
    EXPECT_EQ(w->Label_info->text(), text);
    EXPECT_EQ(w->Frame3->geometry(), notice);
    EXPECT_EQ(w->grab(notice).toImage(), first) << "the notice drawn as on the first showing";
    EXPECT_FALSE(w->teg3dp2->isEnabled());

    QTest::mouseClick(w->teg3dp1, Qt::LeftButton);
    EXPECT_EQ(w->wizard_page, 1);
    EXPECT_EQ(shown_page(), 1);
    EXPECT_FALSE(w->Frame3->isVisible());
}

TEST_F(wizard, going_back_to_the_opening_page_and_on_again_selects_2d_and_no_time_limit_again) {
    w->advance();
    EXPECT_TRUE(w->Option3[1]->isChecked());
    EXPECT_TRUE(w->Option1[4]->isChecked());
    w->Option1[2]->setChecked(true);
    w->Option3[0]->setChecked(true);
    w->back();
    w->advance();
    EXPECT_TRUE(w->Option3[1]->isChecked());
    EXPECT_TRUE(w->Option1[4]->isChecked());
}

TEST_F(wizard, continue_on_page_one_with_one_saved_game_asks_to_load_it) {
    w->advance();
    saved_games({"voyage.tQs", "qzt_b.xml"});
    ASSERT_EQ(w->File1->count(), 2);
    w->File1->setCurrentRow(0);
    answer = 0;
    w->advance();
    EXPECT_EQ(questions, QStringList{get_text(QStringLiteral("intro2"))});
    EXPECT_EQ(w->wizard_page, 2);
    EXPECT_EQ(w->File1->currentRow(), -1) << "no current entry";

    w->back();
    w->File1->setCurrentRow(1);
    answer = 1;
    w->advance();
    EXPECT_EQ(w->wizard_page, 1) << "a load was tried instead of moving on";
    // An empty file holds no revision: the reader refuses it before touching the game, and it is not the running
    // game's file, to be saved over without a question.
    EXPECT_EQ(w->label_load->text(), QStringLiteral("load failed. "));
    EXPECT_TRUE(g_save_name.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("twkmain: Sorry, the game file is not ok.\r\n"))) << messages[0].toStdString();
}

TEST_F(wizard, continue_on_page_one_with_two_saved_games_selected_asks_nothing) {
    w->advance();
    saved_games({"a.tQs", "b.tQs"});
    w->File1->selectAll();
    w->advance();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(w->wizard_page, 2);
}

TEST_F(wizard, the_year_list_follows_the_edition) {
    EXPECT_EQ(w->Combo1->count(), 2021 - 1975 + 1);
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("1975"));
    EXPECT_EQ(w->Combo1->itemText(w->Combo1->count() - 1), QStringLiteral("2021"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("1980"));
    g_edition_halvard = -1;
    twkIntro1 halvard;
    EXPECT_EQ(halvard.Combo1->itemText(0), QStringLiteral("1981"));
    EXPECT_EQ(halvard.Combo1->currentText(), QStringLiteral("1985"));
    halvard.Combo1->setEditText(QStringLiteral("1976"));
    halvard.set_timebox();
    EXPECT_EQ(startedate.date(), QDate(1976, 1, 1)) << "1975 to 2021 holds in every edition";
}

// The exchange opens in every game: the box shows it open and cannot be unticked.
TEST_F(wizard, the_stock_market_box_stays_ticked_and_cannot_be_changed) {
    go_to_page(3);
    EXPECT_FALSE(w->Check1[0]->isEnabled());
    EXPECT_TRUE(w->Check1[0]->isChecked());
    EXPECT_TRUE(w->Check1[1]->isEnabled());
}

TEST_F(wizard, with_no_settings_stored_activation_shows_the_first_state) {
    w->Form_Activate();
    EXPECT_TRUE(w->Check_autosave->isChecked());
    EXPECT_EQ(w->Text_auto->text(), QStringLiteral("untitled"));
    EXPECT_FALSE(w->Check_append->isChecked());
    EXPECT_TRUE(w->Option_everyday[0]->isChecked());
    EXPECT_FALSE(w->Check_slow->isChecked());
    EXPECT_TRUE(w->Option3[3]->isHidden()) << "no second 3D simulator installed";
    EXPECT_EQ(w->txtname->text(), get_computer_name());
    EXPECT_TRUE(w->Label_info->text().startsWith(QStringLiteral("The commercial data of the game")));
}

TEST_F(wizard, activation_applies_the_stored_settings_language_and_simulator) {
    const auto store = [](const char* key, const QString& value) {
        save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QString::fromLatin1(key), value);
    };
    store("AutoSave", QStringLiteral("false"));
    store("AutoSaveName", QStringLiteral("voyage"));
    store("AutoAppend", QStringLiteral("true"));
    store("AutoSaveOption", QStringLiteral("1"));
    store("MapSlowModus", QStringLiteral("true"));
    store("Language", QStringLiteral("Deutsch"));
    g_sim3d2_path = QStringLiteral("/opt/sim3d2");
    w->txtname->setText(QStringLiteral("typed"));
    w->Form_Activate();
    EXPECT_FALSE(w->Check_autosave->isChecked());
    EXPECT_EQ(w->Text_auto->text(), QStringLiteral("voyage"));
    EXPECT_TRUE(w->Check_append->isChecked());
    EXPECT_TRUE(w->Option_everyday[1]->isChecked());
    EXPECT_TRUE(w->Check_slow->isChecked());
    EXPECT_FALSE(w->Option3[3]->isHidden());
    EXPECT_EQ(w->Label_info->text(), wizard_notice(QStringLiteral("Deutsch")));
    EXPECT_EQ(w->txtname->text(), get_computer_name()) << "a typed name is replaced";

    store("AutoSaveOption", QStringLiteral("7"));
    store("MapSlowModus", QStringLiteral("maybe"));
    w->Option_everyday[2]->setChecked(true);
    w->Form_Activate();
    EXPECT_TRUE(w->Option_everyday[2]->isChecked()) << "an unknown interval leaves the choice";
    EXPECT_TRUE(w->Check_slow->isChecked()) << "an unknown refresh value leaves the box";
}

TEST_F(wizard, right_after_a_dialog_the_activation_only_clears_the_flag) {
    w->Check_append->setChecked(true);
    g_skip_activate = 1;
    w->Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_TRUE(w->Check_append->isChecked());
}

TEST_F(wizard, leaving_writes_the_settings_and_the_next_start_shows_them) {
    w->show();
    w->Form_Activate();
    w->Check_append->setChecked(true);
    w->Option_everyday[2]->setChecked(true);
    w->Text_auto->clear();
    w->Check_slow->setChecked(true);
    w->Command1_Click(); // the update screen takes the activation and gives it back
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(updates[0].programs.size(), 2u);
    EXPECT_EQ(updates[0].programs[0].program_id, QStringLiteral("Twk QZT"));
    EXPECT_EQ(updates[0].programs[0].repair, 0);
    EXPECT_EQ(setting("AutoAppend"), QStringLiteral("true"));
    EXPECT_TRUE(w->Check_append->isChecked());
    w->hide();
    EXPECT_EQ(setting("AutoSave"), QStringLiteral("true"));
    EXPECT_EQ(setting("AutoSaveName"), QString());
    EXPECT_EQ(setting("AutoSaveOption"), QStringLiteral("2"));
    EXPECT_EQ(setting("MapSlowModus"), QStringLiteral("true"));

    twkIntro1 next;
    next.Form_Activate();
    EXPECT_TRUE(next.Check_append->isChecked());
    EXPECT_TRUE(next.Option_everyday[2]->isChecked());
    EXPECT_EQ(next.Text_auto->text(), QStringLiteral("untitled")) << "an empty stored name leaves the text";
}

// A name of a megabyte stored as AutoSaveName: the wizard's box cut it to 32,767 letters and leaving wrote that
// back, and the first autosave of every new game failed with it. No disk holds a file of a name longer than 255
// bytes: such a name is set back to the default at the start and the player told once, so leaving writes the default,
// never a cut name (told once a run, as every setting set back). A name a disk holds is kept whole.
TEST_F(wizard, an_autosave_name_longer_than_any_file_name_is_set_back_and_told_once) {
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    const QString set_back = QStringLiteral("The setting AutoSaveName in the settings file ") + settings_file() +
                             QStringLiteral(" held a value the game cannot use. It was set back to its default.");
    const struct {
        int letters;
        bool kept;
    } cases[] = {{1 << 20, false}, {252, false}, {251, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        const QString name(c.letters, QLatin1Char('a'));
        save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QStringLiteral("AutoSaveName"), name);
        w->show();
        w->Form_Activate();
        EXPECT_EQ(w->Text_auto->text(), c.kept ? name : QStringLiteral("untitled"));
        w->hide();
        EXPECT_EQ(setting("AutoSaveName"), c.kept ? name : QStringLiteral("untitled")) << "no cut name written back";
        twkIntro1 next;
        next.Form_Activate();
        EXPECT_EQ(next.Text_auto->text(), c.kept ? name : QStringLiteral("untitled"));
    }
    EXPECT_EQ(told.filter(settings_file()), QStringList{set_back}) << "told once a run";
}

// The weekly check (or the style question) may show the update screen at every activation; it is asked
// for the game and for the external 3D simulator beside the game's folder.
TEST_F(wizard, activation_offers_the_update_screen_for_the_game_and_the_simulator) {
    g_app_path = QStringLiteral("/opt/tidewick/game/");
    w->show();
    w->Form_Activate();
    EXPECT_TRUE(updates.empty());
    ASSERT_EQ(automatic_updates.size(), 1u);
    const update_request& r = automatic_updates[0];
    EXPECT_TRUE(r.only_when_due);
    ASSERT_EQ(r.programs.size(), 2u);
    EXPECT_EQ(r.programs[0].program_id, QStringLiteral("Twk QZT"));
    EXPECT_EQ(r.programs[0].program_folder, QStringLiteral("/opt/tidewick/game/"));
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(r.programs[0].major).arg(r.programs[0].minor).arg(r.programs[0].revision),
              QStringLiteral("2.1.2"));
    EXPECT_EQ(r.programs[0].repair, 0);
    EXPECT_TRUE(r.programs[0].executable.isEmpty());
    EXPECT_EQ(r.programs[1].program_id, QStringLiteral("Twk Sim3d"));
    EXPECT_EQ(r.programs[1].program_folder, QStringLiteral("/opt/tidewick/twksim3d/"));
    EXPECT_EQ(r.programs[1].executable, QStringLiteral("twksim3d.exe"));
    EXPECT_EQ(r.programs[1].repair, 0);

    g_skip_activate = 1;
    w->Form_Activate();
    EXPECT_EQ(automatic_updates.size(), 1u) << "not right after a dialog";
    w->Command1_Click();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FALSE(updates[0].only_when_due);
    EXPECT_EQ(updates[0].programs.size(), 2u);
}

TEST_F(wizard, shift_right_click_on_the_update_button_starts_the_repair_update) {
    release_on_update_button(Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
    release_on_update_button(Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(updates.empty());
    EXPECT_FALSE(ended);
    release_on_update_button(Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(updates[0].programs.size(), 1u);
    EXPECT_EQ(updates[0].programs[0].repair, 1);
    EXPECT_TRUE(ended) << "the program ends when the update screen closes";
}

TEST_F(wizard, without_the_update_screen_the_repair_click_says_so_and_the_wizard_stays) {
    g_hooks.update.run_update_screen = nullptr;
    QStringList warnings;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { warnings << text; };
    w->show();
    release_on_update_button(Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(warnings, QStringList{QString::fromLatin1(UPDATE_NOT_AVAILABLE)});
    EXPECT_FALSE(ended);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(wizard, the_group_is_opened_only_by_joining_and_closed_by_leaving) {
    w->show();
    w->Form_Activate();
    go_to_page(4);
    g_hooks.wizard.add_group_log = [this](const QString& line) { w->add_group_log(line); };
    const QHostAddress group(QStringLiteral("231.31.31.31"));
    bus.inject(group, 52122, "LV early");
    pump();
    EXPECT_FALSE(MCast1().active());
    EXPECT_EQ(w->list_group->count(), 0) << "nothing from the network before joining";

    w->Teg3dp5_Click();
    EXPECT_TRUE(MCast1().active());
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("leave network"));
    EXPECT_EQ(g_net_role, NET_MASTER);
    ASSERT_FALSE(bus.sent().empty());
    EXPECT_EQ(bus.sent()[0].data, (QStringLiteral("JN ") + w->txtname->text() + QStringLiteral(";2.1.2")).toLatin1());
    bus.inject(group, 52122, "LV other");
    pump();
    EXPECT_EQ(w->list_group->item(w->list_group->count() - 1)->text(), QStringLiteral("[192.0.2.99] LV other dropped (not a member)"));

    w->Teg3dp5_Click();
    EXPECT_FALSE(MCast1().active());
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("join network"));
    EXPECT_EQ(g_net_role, NET_NONE);
    EXPECT_EQ(bus.sent().back().data, (QStringLiteral("LV ") + w->txtname->text()).toLatin1());

    w->Form_Activate();
    EXPECT_FALSE(MCast1().active()) << "activation never reopens the group";
}

// Two computers of one name ("vm" both): the group's master answers the second's join with its table, in which
// the second finds its name at another address; the page leaves the group and says why in a box and in the log,
// and the name's label says that the name is this computer's own.
TEST_F(wizard, a_name_another_member_has_is_told_and_the_group_left) {
    g_hooks.wizard.add_group_log = [this](const QString& line) { w->add_group_log(line); };
    // As the program's hook: after the line's handling.
    g_hooks.wizard.name_taken = [this](const QString& name) {
        QTimer::singleShot(0, w.get(), [this, name] { w->refuse_taken_name(name); });
    };
    go_to_page(4);
    EXPECT_EQ(w->Label2->text(), get_text(QStringLiteral("intro_jn_name")));
    w->txtname->setText(QStringLiteral("vm"));
    w->Teg3dp5_Click();
    pump();
    // The other "vm" answers with its table, and its heartbeat follows within a second.
    hear("192.0.2.7", {"JU  1:192.0.2.7: 52122:vm", "JU  2:192.0.2.8: 52122:other", "CN"});
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("join network"));
    EXPECT_FALSE(MCast1().active());
    EXPECT_EQ(g_net_role, NET_NONE);
    const QString told = get_text(QStringLiteral("intro_jn_taken"), QStringLiteral("vm"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkIntro1: ") + told});
    ASSERT_GT(w->list_group->count(), 0);
    EXPECT_EQ(w->list_group->item(w->list_group->count() - 1)->text(), told);
    g_hooks.wizard.name_taken = {};
}

// An outsider answers this computer's join as the recording showed: a table of its own, from its own
// address, that gives this computer's name to a made-up computer. That is no other computer of the name: the page
// stays in the group, with no box.
TEST_F(wizard, an_outsiders_table_giving_this_name_to_a_made_up_computer_keeps_the_page_in_the_group) {
    g_hooks.wizard.add_group_log = [this](const QString& line) { w->add_group_log(line); };
    g_hooks.wizard.name_taken = [this](const QString& name) {
        QTimer::singleShot(0, w.get(), [this, name] { w->refuse_taken_name(name); });
    };
    go_to_page(4);
    w->txtname->setText(QStringLiteral("vm"));
    QTest::mouseClick(w->teg3dp5, Qt::LeftButton);
    pump();
    hear("192.0.2.60", {"JU  1:192.0.2.60: 52122:evil", "JU  2:192.0.2.61: 52122:vm", "CN"}, 3);
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("leave network"));
    EXPECT_TRUE(MCast1().active());
    EXPECT_NE(g_net_role, NET_NONE);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < w->list_group->count(); ++i)
        EXPECT_FALSE(w->list_group->item(i)->text().contains(QStringLiteral("name of another member")))
            << w->list_group->item(i)->text().toStdString();
    QTest::mouseClick(w->teg3dp5, Qt::LeftButton);
    g_hooks.wizard.name_taken = {};
}

// A player joins and sits in the wizard. The others drop a computer heard by nothing but its heartbeat after the
// pause limit, so it joins again by itself, and the player is told: once, however long the player sits (it joined
// again every five minutes, one box on the other, three after thirteen minutes). When its game says its date,
// it joins again, so the others take its game's lines, and tells nothing more.
TEST_F(wizard, a_computer_idle_in_the_wizard_joins_again_by_itself_once_and_tells_the_player_once) {
    int64_t now = 1000;
    net_messages_tests().now_ms = [&now] { return now; };
    QStringList told;
    g_hooks.kit.add_message = [&told](const QString& text, int32_t) { told << text; };
    auto joins = [this] {
        int n = 0;
        for (const auto& d : bus.sent())
            n += d.data.startsWith("JN vm;");
        return n;
    };
    go_to_page(4);
    w->txtname->setText(QStringLiteral("vm"));
    QTest::mouseClick(w->teg3dp5, Qt::LeftButton);
    pump();
    ASSERT_EQ(joins(), 1);
    auto sit = [&](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            now += 1000;
            network_watch_tick();
            pump();
        }
    };
    sit(25 * 60);
    EXPECT_EQ(joins(), 2) << "joined again once in 25 minutes";
    EXPECT_EQ(told, QStringList{get_text(QStringLiteral("net_rejoin"))});
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("leave network"));
    // The game begins: the main screen says its date.
    QString date = day_gate_line();
    send_netmsg(date);
    sit(1);
    EXPECT_EQ(joins(), 3) << "joined again as its game said its date";
    sit(60);
    EXPECT_EQ(joins(), 3);
    EXPECT_EQ(told.size(), 1) << "told once";
    QTest::mouseClick(w->teg3dp5, Qt::LeftButton);
    net_messages_tests().now_ms = {};
}

// 60,000-character datagrams filled the protocol list with 11 million characters in seconds: long datagrams
// and lines of no command never reach it, and it keeps the newest lines only.
TEST_F(wizard, the_protocol_list_keeps_the_newest_lines_of_the_game_only) {
    g_hooks.wizard.add_group_log = [this](const QString& line) { w->add_group_log(line); };
    go_to_page(4);
    w->Teg3dp5_Click();
    ASSERT_TRUE(MCast1().active());
    const QHostAddress group(QStringLiteral("231.31.31.31"));
    bus.inject(group, 52122, "LV " + QByteArray(60000, 'x'));
    bus.inject(group, 52122, "hello there");
    pump();
    // In bursts a receive queue holds.
    for (int i = 0; i < 300; ++i) {
        bus.inject(group, 52122, "LV line " + QByteArray::number(i));
        if (i % 100 == 99)
            pump();
    }
    ASSERT_EQ(w->list_group->count(), MCAST_PROTOCOL_LIST_LINES);
    EXPECT_EQ(w->list_group->item(MCAST_PROTOCOL_LIST_LINES - 1)->text(), QStringLiteral("[192.0.2.99] LV line 299 dropped (not a member)"));
    EXPECT_EQ(w->list_group->item(0)->text(), QStringLiteral("[192.0.2.99] LV line 100 dropped (not a member)"));
    w->Teg3dp5_Click();
}

TEST_F(wizard, a_bad_group_address_or_port_gives_a_message_and_the_wizard_goes_on_without_network) {
    go_to_page(4);
    w->txtGroup->setText(QStringLiteral("192.168.1.1"));
    w->Teg3dp5_Click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkIntro1: ") + get_text(QStringLiteral("intro_jn_group"), QStringLiteral("192.168.1.1"))});
    EXPECT_EQ(w->teg3dp5->text(), QStringLiteral("join network"));
    w->txtGroup->setText(QStringLiteral("231.31.31.31"));
    w->Text_port->setText(QStringLiteral("99999"));
    w->Teg3dp5_Click();
    EXPECT_EQ(messages.last(), QStringLiteral("twkIntro1: ") + get_text(QStringLiteral("intro_jn_port"), QStringLiteral("99999")));
    EXPECT_FALSE(MCast1().active());
    EXPECT_EQ(g_net_role, NET_NONE);
    w->advance();
    EXPECT_EQ(noplayers, 1) << "the hand-over still runs";
}

TEST_F(wizard, continue_on_the_last_page_hands_the_choices_over_and_opens_the_player_entry) {
    add_ship_type(QStringLiteral("feeder"), 5);
    w->show();
    go_to_page(1);
    w->Option1[3]->setChecked(true);
    go_to_page(2);
    w->Option2[2]->setChecked(true);
    go_to_page(3);
    w->Check1[1]->setChecked(true);
    go_to_page(4);
    w->Option4[1]->setChecked(true);
    w->advance();
    EXPECT_EQ(w->wizard_page, 4);
    EXPECT_EQ(noplayers, 2);
    EXPECT_EQ(playduration, 5);
    EXPECT_EQ(playlevel, 2);
    EXPECT_EQ(useshipsim, 2) << "2D with real ship behaviour";
    EXPECT_EQ(usestockmarket, 1) << "the exchange is open, as the box shows";
    EXPECT_EQ(g_shiptypes.at(0).maxshipavailable, 8);
    EXPECT_TRUE(w->isHidden());
    twkuserentry& entry = userentry_form();
    EXPECT_TRUE(entry.isVisible());
    QStringList names;
    for (int i = 0; i < entry.List1->count(); ++i)
        names << entry.List1->item(i)->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Aden"), QStringLiteral("bremen"), QStringLiteral("Rotterdam"),
                                  QStringLiteral("Santos")}));
    EXPECT_EQ(entry.List1->item(2)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(entry.Label_player->text(), QStringLiteral("Player 1 of 2"));
}

TEST_F(wizard, a_new_game_puts_the_wizard_back_on_its_opening_page) {
    go_to_page(3);
    g_last_year = 1990;
    const QDateTime before = QDateTime::currentDateTime();
    w->clear_state();
    EXPECT_EQ(w->wizard_page, 0);
    EXPECT_EQ(shown_page(), 0);
    EXPECT_FALSE(w->Frame3->isHidden()) << "the opening page with its notice";
    EXPECT_TRUE(w->teg3dp2->isEnabled()) << "back keeps its state and does nothing";
    EXPECT_GE(startedate, before);
    EXPECT_EQ(g_last_year, 0);
    w->Option3[0]->setChecked(true);
    w->advance();
    EXPECT_EQ(w->wizard_page, 1);
    EXPECT_TRUE(w->Option3[1]->isChecked());
    EXPECT_TRUE(w->Option1[4]->isChecked());
}

TEST_F(wizard, the_hooks_reach_the_one_wizard_and_its_live_options) {
    install_new_game_hooks();
    twkIntro1& one = intro_form();
    one.Check_slow->setChecked(true);
    one.Check_autosave->setChecked(false);
    one.Text_auto->setText(QStringLiteral("voyage"));
    one.Check_append->setChecked(true);
    one.Option_everyday[1]->setChecked(true);
    const clock_options o = g_live_options; // written by the controls as they change
    EXPECT_TRUE(o.slow_refresh);
    EXPECT_FALSE(o.autosave);
    EXPECT_EQ(o.autosave_name, QStringLiteral("voyage"));
    EXPECT_TRUE(o.append_date);
    EXPECT_EQ(o.autosave_period, 1);
    one.Check_autosave->setChecked(true);
    call_hook(g_hooks.wizard.untick_autosave); // a failed autosave
    EXPECT_FALSE(one.Check_autosave->isChecked());
    one.txtname->setText(QStringLiteral("anna"));
    EXPECT_EQ(g_net_name, QStringLiteral("anna"));
    call_hook(g_hooks.wizard.set_join_caption, QStringLiteral("join network"));
    EXPECT_EQ(one.teg3dp5->text(), QStringLiteral("join network"));
    MCast1().DataToSend(QStringLiteral("nobody hears this"));
    EXPECT_TRUE(bus.sent().empty()) << "nothing goes out while the group is closed";

    EXPECT_EQ(call_hook(g_navigation.join_caption), QStringLiteral("join network"));
    EXPECT_FALSE(call_hook(g_navigation.chat_ticked));
    int chats = 0;
    g_navigation.show_frm_chat = [&] { ++chats; };
    call_hook(g_navigation.start_chat, QStringLiteral("skipper"));
    EXPECT_EQ(one.Text_alias->text(), QStringLiteral("skipper"));
    EXPECT_TRUE(call_hook(g_navigation.chat_ticked));
    EXPECT_EQ(chats, 1);
    one.Check_chat->setChecked(false);

    // The main screen's new game: the wizard shown, then back on its opening page.
    call_hook(g_navigation.show_twkIntro1);
    EXPECT_TRUE(one.isVisible());
    one.advance();
    call_hook(g_navigation.clear_intro_state);
    EXPECT_EQ(one.wizard_page, 0);
    one.hide();
}

// A double click on continue-> in each way a player gives one, from the notice page and from the first page: one
// page turns, so the player sees the page after it (play time, saved games, autosave) before its continue.
TEST_F(wizard, a_double_click_on_continue_turns_one_page) {
    for (const double_click_way way : DOUBLE_CLICK_WAYS)
        for (const int from : {0, 1}) {
            SCOPED_TRACE(testing::Message() << way_name(way) << ", from page " << from);
            ASSERT_TRUE(present_read_page(from));
            double_click_as(way, w->windowHandle(), w->teg3dp1->mapTo(w.get(), w->teg3dp1->rect().center()));
            EXPECT_EQ(w->wizard_page, from + 1);
            EXPECT_EQ(shown_page(), from + 1);
            EXPECT_TRUE(questions.isEmpty());
        }
    set_fresh_click_ms(0);
}

// A slow hand's double click on continue->, 650 or 900 ms between its presses, from the first page: one page turns,
// the second press lands on the next page's continue-> under the resting pointer and turns none.
TEST_F(wizard, a_slow_double_click_on_continue_turns_one_page) {
    for (const int pause_ms : {650, 900}) {
        SCOPED_TRACE(testing::Message() << pause_ms << " ms between the presses");
        ASSERT_TRUE(present_read_page(1));
        hand_double_click(w->windowHandle(), w->teg3dp1->mapTo(w.get(), w->teg3dp1->rect().center()), pause_ms);
        QTest::qWait(100);
        EXPECT_EQ(w->wizard_page, 2);
        EXPECT_EQ(shown_page(), 2);
        EXPECT_TRUE(questions.isEmpty());
    }
    set_fresh_click_ms(0);
}

// continue-> pressed on the first page, the next page comes up with its continue-> under the resting pointer. A
// second press the hand gives 950 ms after that page was drawn turns no page, though the game handles it 300 ms later
// (asleep between its passes of the event loop, or busy); one given at 1100 ms turns the next.
TEST_F(wizard, a_second_press_on_continue_counts_from_when_the_hand_gave_it) {
    for (const auto& [after_ms, acts] : {std::pair{950, false}, std::pair{1100, true}}) {
        SCOPED_TRACE(testing::Message() << "second press " << after_ms << " ms after the page was drawn");
        ASSERT_TRUE(present_read_page(1));
        const QPoint next = w->teg3dp1->mapTo(w.get(), w->teg3dp1->rect().center());
        stamping_hand hand(w->windowHandle());
        hand.come_to(next);
        first_drawing turned([&](const QWidget& form) { return &form == w.get() && w->wizard_page == 2; });
        hand.queue_click(next);
        ASSERT_TRUE(spin_until([&] { return turned.seen(); }, 5000));
        do_events(); // the turn that drew it is over
        hand.press_while_asleep(next, hand.now() - turned.elapsed() + after_ms, 300);
        QTest::qWait(100);
        EXPECT_EQ(w->wizard_page, acts ? 3 : 2);
        EXPECT_EQ(shown_page(), acts ? 3 : 2);
        EXPECT_TRUE(questions.isEmpty());
    }
    set_fresh_click_ms(0);
}

// The page turned by a click on continue->, the player moves the pointer onto one of the next page's choices and
// clicks it a moment later, 250 ms after the page is drawn: the choice is taken.
TEST_F(wizard, a_choice_clicked_a_moment_after_the_page_turned_is_taken) {
    ASSERT_TRUE(present_read_page(1));
    QWindow* window = w->windowHandle();
    const QPoint next = w->teg3dp1->mapTo(w.get(), w->teg3dp1->rect().center());
    queue_hand_move(window, next);
    queue_hand_click(window, next);
    ASSERT_TRUE(spin_until([&] { return w->wizard_page == 2; }, 5000));
    ASSERT_TRUE(wait_until_drawn(w.get()));
    QElapsedTimer turned;
    turned.start();
    const auto unticked = std::find_if(w->Option2.begin(), w->Option2.end(), [](QRadioButton* o) { return !o->isChecked(); });
    ASSERT_NE(unticked, w->Option2.end());
    QRadioButton* choice = *unticked;
    const QPoint at = choice->mapTo(w.get(), QPoint(8, choice->height() / 2));
    queue_hand_move(window, at);
    QTest::qWait(int(std::max<qint64>(0, 250 - turned.elapsed())));
    queue_hand_click(window, at);
    do_events();
    EXPECT_TRUE(choice->isChecked()) << "the click on the choice was eaten";
    set_fresh_click_ms(0);
}
