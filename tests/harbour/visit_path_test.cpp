// A whole visit with the clock running: a human company's ship arrives at Hamburg, the harbour screen opens over
// the main screen and pays the freight due there, the player lays the ship up, and the days go on.
#include "screen_fixture.h"

#include "simulation/clock.h"
#include "tests/support/event_steps.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

TEST_F(harbour_screen, a_ship_arrives_is_paid_laid_up_and_the_clock_runs_on) {
    open();
    show_boxes_as_the_real_ones();
    form->move(25, 15);
    // Under way to Hamburg with the last mile sailed; the coffee for Hamburg is due there.
    ShipRecord& sh = ship();
    sh.auf_see = 1;
    sh.ausgangsortidx = SINGAPORE;
    sh.zielortidx = HAMBURG;
    add_route_point(sh, RoutePointRecord{12, -54, 0});
    add_route_point(sh, RoutePointRecord{10, -53.5, 100});
    sh.routenlenall = sh.currentroutenpos = 100;
    sh.fahrtschub = 12;
    const QDate first_day = startedate.date();

    struct seen_at_visit {
        bool opened = false;
        QPoint at, main_at;
        bool main_hidden = false;
        double freight_income = -1;
        int32_t aboard = -1;
        QString income_line;
    } seen;
    // The player acts once the day step waits, the main screen hidden under the harbour screen.
    when([this] { return freight_form_exists() && freight_form().isVisible() && g_harbour_visit_ready == 1 && !form->isVisible(); },
         [&] {
             twkfreight& f = freight_form();
             seen.opened = true;
             seen.at = f.pos();
             seen.main_at = form->pos();
             seen.main_hidden = !form->isVisible();
             seen.freight_income = g_companies.at(0).einrede;
             seen.aboard = cargo_count(ship());
             seen.income_line = f.Label_info1[11]->text();
             press_spot(f, SERVICE_LAYUP);
             f.Text_layup->setText(QStringLiteral("5"));
             f.Command_layup->click();
         });
    Timer_sim().setInterval(8);
    Timer_sim().start();
    ASSERT_TRUE(spin_until([&] { return seen.opened && g_screen_busy == 0 && form->isVisible(); }, 60000));
    const QDate laid_up_on = startedate.date();
    ASSERT_TRUE(spin_until([&] { return startedate.date() >= laid_up_on.addDays(3); }, 60000));
    const bool clock_running = Timer_sim().isActive();
    Timer_sim().stop();

    EXPECT_EQ(seen.at, seen.main_at);
    EXPECT_EQ(seen.at, QPoint(25, 15));
    EXPECT_TRUE(seen.main_hidden);
    EXPECT_EQ(seen.freight_income, 40000);
    EXPECT_EQ(seen.aboard, 1);
    EXPECT_EQ(seen.income_line, QStringLiteral("40,000.00 USD"));
    EXPECT_GT(laid_up_on, first_day);
    EXPECT_TRUE(clock_running);
    EXPECT_FALSE(freight_form().isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ship().ausgangsortidx, HAMBURG);
    EXPECT_EQ(ship().auf_see, 0);
    EXPECT_LE(ship().aufliegezeit, 5 - 2); // counted down day by day since
    EXPECT_GE(ship().aufliegezeit, 1);
    const QStringList boxes = rec.calls.filter(QRegularExpression(QStringLiteral("^(message|ask) ")));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
}
