// The core loop with the clock running: in Hamburg the player charters coffee for Rotterdam, picks Rotterdam,
// calculates the route, refuels and loads; the ship sails on the map and arrives when the arrival time said,
// where the coffee is paid.
#include "screen_fixture.h"

#include "platform/widgets/grid_view.h"
#include "simulation/clock.h"
#include "tests/support/event_steps.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The number after `key`'s text in the arrival-time line that starts with it.
double eta_part(const QString& eta, const QString& prefix) {
    for (const QString& line : eta.split(QStringLiteral("\r\n")))
        if (line.startsWith(prefix)) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("(-?[0-9]+(\\.[0-9]+)?) ")).match(line, prefix.size());
            return m.hasMatch() ? m.captured(1).toDouble() : -1;
        }
    return -1;
}

} // namespace

TEST_F(harbour_screen, charter_plan_refuel_load_sail_and_be_paid_at_the_destination) {
    open();
    show_boxes_as_the_real_ones();
    const int16_t ROTTERDAM = add_rotterdam(1);
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, ROTTERDAM, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
    g_shiptypes.at(0).max_geschw = 15;
    clear_cargo(ship());
    const double cash_before = g_companies.at(0).barvermoegen;

    struct seen_in_port {
        bool loaded = false;
        QDate loaded_on;
        QString eta;
        double fuel = 0;
        QStringList buttons_off;
    } hamburg;
    struct seen_at_arrival {
        bool paid = false;
        QDate on;
        double income = 0;
        int32_t aboard = -1;
    } arrival;
    QList<QPointF> positions;
    QDate entered_on; // in port at Rotterdam, the waiting in the roads over

    // First visit, in Hamburg: charter, choose, route, refuel, LOAD.
    when([this] { return freight_form_exists() && freight_form().isVisible() && g_harbour_visit_ready == 1 &&
                         ship().ausgangsortidx == HAMBURG; },
         [&, ROTTERDAM] {
             twkfreight& f = freight_form();
             harbour_logic& l = f.logic;
             press_spot(f, SERVICE_FREIGHT);
             for (int r = 1; r < l.VSFlexGrid2.rows(); ++r)
                 if (l.VSFlexGrid2.row_data(r) == 2) // the coffee, after the market's placeholder
                     l.sel_offer_row = int16_t(r);
             f.Text1->setText(QStringLiteral("10"));
             emit f.Text1->textEdited(QStringLiteral("10"));
             f.Command_docharter->click();
             int row = 0;
             for (int r = 1; r < l.VSFlexGrid_h.rows(); ++r)
                 if (l.VSFlexGrid_h.row_data(r) == ROTTERDAM)
                     row = r;
             l.VSFlexGrid_h.set_current(row, 0);
             emit f.VSFlexGrid_h->mouse_up(1, 0, 0, 0);
             // The route search yields to the event loop: a step queued now sees the buttons meanwhile.
             QTimer::singleShot(0, &f, [&f, &hamburg] {
                 if (!f.Command_doload->isEnabled() && !f.Command3->isEnabled() && !f.Command_charterback->isEnabled())
                     hamburg.buttons_off << QStringLiteral("off");
             });
             f.Command3->click();
             hamburg.eta = f.Label_dist->text();
             f.Command1->click();
             f.Command_fuel[0]->click();
             spin_until([&] { return !f.Timer_fuel->isActive(); }, 20000);
             hamburg.fuel = ship().bunker;
             f.Command_refuelback->click();
             hamburg.loaded_on = startedate.date();
             f.Command_doload->click();
             hamburg.loaded = g_screen_busy == 0;
         });
    // Second visit, in Rotterdam: the coffee has been paid; the ship is laid up to end the visit.
    when([&, ROTTERDAM] { return hamburg.loaded && freight_form().isVisible() && g_harbour_visit_ready == 1 &&
                                 ship().ausgangsortidx == ROTTERDAM; },
         [&] {
             arrival.paid = true;
             arrival.on = startedate.date();
             arrival.income = g_companies.at(0).einrede;
             arrival.aboard = cargo_count(ship());
             twkfreight& f = freight_form();
             press_spot(f, SERVICE_LAYUP);
             f.Text_layup->setText(QStringLiteral("5"));
             f.Command_layup->click();
         });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&, ROTTERDAM] {
        if (ship().auf_see == 1 && ship().ladezeit == 0)
            positions << QPointF(ship().posx, ship().posy);
        if (hamburg.loaded && entered_on.isNull() && ship().auf_see == 0 && ship().ausgangsortidx == ROTTERDAM &&
            ship().wartezeit == 0)
            entered_on = startedate.date();
    });
    watch.start(5);
    Timer_sim().setInterval(8);
    Timer_sim().start();
    ASSERT_TRUE(spin_until([&] { return arrival.paid && g_screen_busy == 0; }, 120000))
        << rec.calls.join(" | ").toStdString() << " eta: " << hamburg.eta.toStdString();
    Timer_sim().stop();
    watch.stop();

    ASSERT_TRUE(hamburg.loaded) << rec.calls.join(" | ").toStdString();
    EXPECT_FALSE(hamburg.buttons_off.isEmpty());
    EXPECT_EQ(hamburg.fuel, 1000);
    const double sea = eta_part(hamburg.eta, text("fr_calcinfo3") + " ");
    const double handling = eta_part(hamburg.eta, text("fr_calcinfo4") + " ");
    const double waiting = eta_part(hamburg.eta, text("fr_calcinfo5") + " Rotterdam: ");
    ASSERT_GT(sea, 0) << hamburg.eta.toStdString();
    ASSERT_GE(handling, 1);
    EXPECT_EQ(waiting, 1);
    ASSERT_TRUE(entered_on.isValid());
    EXPECT_NEAR(hamburg.loaded_on.daysTo(entered_on), sea + handling + waiting, 1.0) << hamburg.eta.toStdString();
    EXPECT_LE(entered_on, arrival.on);
    EXPECT_EQ(arrival.income, 25000);
    EXPECT_EQ(arrival.aboard, 0);
    EXPECT_LT(g_companies.at(0).barvermoegen, cash_before + 25000); // the fuel was paid
    // Under way it moved from Hamburg towards Rotterdam.
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](const QPointF& p) { return p.x() < 9 && p.x() > 4.5; }));
}
