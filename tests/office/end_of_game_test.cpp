// The end of the game in a running game: a company that goes bankrupt sees the bankruptcy screen while the
// others play on, and the end of a time-limited game brings up the winner screen before the program ends.
#include "tests/main/main_fixture.h"

#include "game/hour_tick.h"
#include "screens/kit/form_size.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkpleite.h"
#include "simulation/clock.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class end_of_game : public main_screen {
protected:
    void SetUp() override {
        main_screen::SetUp();
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        install_bankruptcy_hooks();
        install_winner_hooks();
        ShipTypeRecord coaster;
        coaster.kategorie_typ = QStringLiteral("CARGO");
        coaster.preis_max = 1000;
        add_ship_type(coaster);
    }
    void TearDown() override {
        delete kept_form_slot<twkpleite>().data();
        delete kept_form_slot<twk_winner>().data();
        main_screen::TearDown();
    }

    // A laid-up ship of the company: it stays where it is while the days pass.
    static int32_t laid_up_ship(int owner) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = owner;
        s.schiffszustand = 1;
        s.aufliegezeit = 1000;
        return append_ship(s);
    }

    // Plays the player's part: whenever `screen` is shown, `answer` runs once for that showing.
    void answer_when_shown(QWidget* (*screen)(), std::function<void(QWidget*)> answer) {
        auto* poll = new QTimer(form.get());
        QObject::connect(poll, &QTimer::timeout, [screen, answer, this] {
            QWidget* w = screen();
            if (w && w->isVisible() && !answering) {
                answering = true;
                answer(w);
                answering = false;
            }
        });
        poll->start(20);
    }
    // One more day: the hour past the 24th.
    static void next_day() {
        glob_hrs = 24;
        Timer_sim_Timer();
    }

    bool answering = false;
};

TEST_F(end_of_game, a_bankrupt_company_sees_its_screen_and_the_game_goes_on_for_the_others) {
    open();
    g_companies[0].aiplayer = 0;
    g_companies[0].barvermoegen = -2000000; // and nothing to set against it
    const int32_t annas = laid_up_ship(0);
    const int32_t bens = laid_up_ship(1);
    QStringList seen;
    answer_when_shown([]() -> QWidget* { return kept_form_slot<twkpleite>().data(); }, [&](QWidget* w) {
        auto* p = static_cast<twkpleite*>(w);
        seen << p->Label_pinfo->text();
        p->Command1->click();
    });

    next_day();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Anna,")));
    EXPECT_EQ(g_companies[0].pleite, 1);
    EXPECT_EQ(g_ships[std::size_t(annas)].valid, SHIP_REMOVED);
    EXPECT_EQ(g_ships[std::size_t(bens)].valid, SHIP_IN_SERVICE);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(pleite_form().isVisible());
    const int32_t bens_days = g_companies[1].tage;
    EXPECT_GE(bens_days, 1);

    next_day(); // Ben plays on; the bankrupt company is not shown again
    next_day();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(g_companies[1].tage, bens_days + 2);
    EXPECT_EQ(g_ships[std::size_t(bens)].valid, SHIP_IN_SERVICE);
}

TEST_F(end_of_game, the_end_of_a_time_limited_game_shows_the_winner_screen) {
    open();
    g_companies[1].statusreeder = 9;
    playduration = 1;
    g_session_start = QDateTime(QDate(2026, 12, 13), QTime(3, 0));
    set_real_time_source([] { return QDateTime(QDate(2026, 12, 13), QTime(4, 1)); });
    Timer_sim().start();
    Timer_sim_Timer();
    EXPECT_EQ(g_clock.playtime_over, 1);
    EXPECT_FALSE(Timer_sim().isActive());

    QString ranking;
    bool main_shown_behind = true;
    answer_when_shown([]() -> QWidget* { return kept_form_slot<twk_winner>().data(); }, [&](QWidget* w) {
        auto* winner = static_cast<twk_winner*>(w);
        ranking = winner->Label1->text();
        main_shown_behind = form->isVisible();
        rec.calls << QStringLiteral("winner OK");
        winner->Command1->click();
    });
    form->close(); // the player leaves the game
    EXPECT_TRUE(ranking.contains(QStringLiteral("1. Ben\r\n\r\n2. Anna")));
    EXPECT_FALSE(main_shown_behind) << "the winner screen takes the main screen's place";
    const int ok = int(rec.calls.indexOf(QStringLiteral("winner OK")));
    ASSERT_GE(ok, 0);
    EXPECT_EQ(rec.calls.indexOf(QStringLiteral("end")), rec.calls.size() - 1); // then the program ends
    EXPECT_GT(rec.calls.size() - 1, ok);
}

} // namespace
