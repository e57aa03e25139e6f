// The harbour screen's repair and refuel panels, the route view and the escort box offscreen.
#include "screen_fixture.h"

#include "platform/widgets/grid_view.h"
#include "tests/support/input_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The repair panel in its places with the engine's offer; a repair of 10 % sends the ship into the yard.
TEST_F(harbour_screen, the_repair_panel_shows_the_offer_and_repairs) {
    g_shiptypes.at(0).preis_max = 1000;
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_REPAIR);
    ASSERT_TRUE(f.Picture_repair->isVisible());
    EXPECT_EQ(f.Text_repair->geometry(), QRect(65, 407, 60, 15));
    EXPECT_EQ(f.Label_rep_offer->geometry(), QRect(550, 302, 230, 400));
    // Clear of the offer's paper and text: "Complete Repair" once lay over the REPAIR OFFER.
    EXPECT_EQ(f.Command_repairall->geometry(), QRect(340, 540, 120, 35));
    EXPECT_FALSE(f.Command_repairall->geometry().intersects(QRect(546, 296, 247, 301)));
    EXPECT_FALSE(f.Command_repairall->geometry().intersects(f.Label_rep_offer->geometry()));
    EXPECT_EQ(f.Text_repair->text(), QStringLiteral("0"));
    EXPECT_EQ(f.label1_repair->text(), QStringLiteral("%"));
    EXPECT_EQ(f.Label_rep_offer->text(), f.logic.Label_rep_offer);
    EXPECT_TRUE(f.Label_rep1->text().contains(QStringLiteral("80.00%")));

    f.Text_repair->setText(QStringLiteral("10"));
    f.Command_repair->click();
    EXPECT_DOUBLE_EQ(ship().schiffszustand, 0.9);
    EXPECT_GE(ship().werftzeit, 6);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_FALSE(f.Picture_repair->isVisible());
    EXPECT_FALSE(f.Picbuf1->isVisible());
}

// The gauge shows the fuel aboard in its lower part; 100 % pumps in 60 ms steps to the full tank; OK goes back.
TEST_F(harbour_screen, the_refuel_panel_pumps_with_its_timer_and_gauge) {
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_REFUEL);
    ASSERT_TRUE(f.Picture_refuel->isVisible());
    EXPECT_GT(g_fuel_price, 0);
    EXPECT_EQ(f.Picbuf_fuel2->geometry(), QRect(543, 200, 223, 345));
    EXPECT_EQ(f.Command_fuel[3]->geometry(), QRect(455, 440, 60, 25));
    EXPECT_EQ(f.Command_fuel[1]->text(), QStringLiteral("75%"));
    EXPECT_EQ(f.Label_fuel_info->text(), f.logic.Label_fuel_info);
    // 250 t of 1000: the lowest quarter shows the full gauge, above it the empty one.
    const QImage full = f.Picbuf_fuel->buffer().picture();
    const QImage& shown = f.Picbuf_fuel2->buffer().picture();
    EXPECT_EQ(shown.pixel(100, 340), full.pixel(100, 340));
    EXPECT_EQ(shown.pixel(100, 345 - 80), full.pixel(100, 345 - 80));

    f.Command_fuel[0]->click();
    ASSERT_TRUE(f.Timer_fuel->isActive());
    ASSERT_TRUE(spin_until([&] { return !f.Timer_fuel->isActive(); }, 20000));
    EXPECT_EQ(f.Timer_fuel->interval(), 60);
    EXPECT_EQ(ship().bunker, 1000);
    EXPECT_EQ(shown.pixel(100, 10), full.pixel(100, 10));
    EXPECT_TRUE(f.Label_fuel_info->text().contains(text("fr_geninfo3") + QStringLiteral(" 1000.0 t")));
    f.Command_refuelback->click();
    EXPECT_FALSE(f.Picture_refuel->isVisible());
    EXPECT_TRUE(f.Picbuf1->isVisible());
    // A full tank keeps the panel closed.
    press_spot(f, SERVICE_REFUEL);
    EXPECT_FALSE(f.Picture_refuel->isVisible());
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkfreight: ") + text("fr_geninfo2")});
}

// The player starts the pump for a full tank and clicks BACK while it runs: the pump stops there, what was pumped
// stays aboard and paid, and no tick after BACK pumps or charges anything more.
TEST_F(harbour_screen, back_while_the_pump_runs_stops_it_and_no_later_tick_charges) {
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_REFUEL);
    ASSERT_TRUE(f.Picture_refuel->isVisible());
    const CompanyRecord& company = g_companies.at(std::size_t(f.logic.visit_uidx));
    const double cash_before = company.barvermoegen, bunker_before = ship().bunker;
    QTest::mouseClick(f.Command_fuel[0], Qt::LeftButton);
    ASSERT_TRUE(f.Timer_fuel->isActive());
    ASSERT_TRUE(spin_until([&] { return ship().bunker > bunker_before; }, 5000)) << "the pump runs";
    QTest::mouseClick(f.Command_refuelback, Qt::LeftButton);
    EXPECT_FALSE(f.Picture_refuel->isVisible());
    const double cash = company.barvermoegen, bunker = ship().bunker, fuel_cost = ship().ausshipfuel;
    EXPECT_LT(bunker, 1000) << "stopped before the tank was full";
    EXPECT_LT(cash, cash_before) << "what was pumped is paid";
    QTest::qWait(10 * 60); // ten of the pump's ticks
    EXPECT_FALSE(f.Timer_fuel->isActive());
    EXPECT_EQ(ship().bunker, bunker);
    EXPECT_EQ(company.barvermoegen, cash);
    EXPECT_EQ(ship().ausshipfuel, fuel_cost);
}

// 0.4 t in a tank of 350 t: the panel's fuel line and its text follow the pumping to the full tank, and the
// tonnes keep their leading zero. The line once stayed at "0.4t (0%)" and the text read ".4 t".
TEST_F(harbour_screen, the_refuel_panel_lines_follow_the_pumping) {
    g_shiptypes.at(std::size_t(ship().s_info_idx)).bunkerkap = 350;
    ship().bunker = 0.4;
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_REFUEL);
    ASSERT_TRUE(f.Picture_refuel->isVisible());
    EXPECT_EQ(f.Label_fuel3->text(), text("fr_screen3") + QStringLiteral(" 0.4t (0%)"));
    EXPECT_TRUE(f.Label_fuel_info->text().contains(text("fr_geninfo3") + QStringLiteral(" 0.4 t\r\n")));
    EXPECT_TRUE(f.Label_fuel_info->text().contains(text("fr_geninfo4") + QStringLiteral(" 350.0 t\r\n")));
    QTest::mouseClick(f.Command_fuel[0], Qt::LeftButton);
    ASSERT_TRUE(spin_until([&] { return !f.Timer_fuel->isActive(); }, 20000));
    EXPECT_EQ(ship().bunker, 350);
    EXPECT_EQ(f.Label_fuel3->text(), text("fr_screen3") + QStringLiteral(" 350.0t (100%)"));
    EXPECT_TRUE(f.Label_fuel_info->text().contains(text("fr_geninfo3") + QStringLiteral(" 350.0 t\r\n")));
}

// Choosing Singapore offers the escort; the route view draws the calculated route in orange and OK brings the
// freight panel back.
TEST_F(harbour_screen, the_destination_the_escort_box_and_the_route_view) {
    g_harbours.at(SINGAPORE).piratenrisiko = 0.05;
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_EQ(f.logic.VSFlexGrid_h.rows(), 2);
    f.Command_modify->click();
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkfreight: ") + text("fr_calc1")});
    EXPECT_FALSE(f.Picture_modmap->isVisible());

    f.logic.VSFlexGrid_h.set_current(1, 0);
    emit f.VSFlexGrid_h->mouse_up(1, 0, 0, 0);
    EXPECT_TRUE(f.Check_escorte->isVisible());
    EXPECT_FALSE(f.Check_escorte->isChecked());
    EXPECT_EQ(f.Label_escorte->text(), text("fr_esco3") + QStringLiteral(" 9,000.00 USD"));
    EXPECT_TRUE(f.Label_dist->text().startsWith(QStringLiteral("min air distance ")));
    f.Check_escorte->setChecked(true);
    EXPECT_EQ(f.logic.Check_escorte, 1);

    f.Command3->click();
    ASSERT_GT(g_route_count, 1);
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_TRUE(f.Command_doload->isEnabled());
    EXPECT_TRUE(f.Label_dist->text().startsWith(text("fr_calcinfo2")));
    f.Command_modify->click();
    ASSERT_TRUE(f.Picture_modmap->isVisible());
    EXPECT_FALSE(f.Picture_charter->isVisible());
    EXPECT_EQ(f.Picbuf_rdisp->geometry(), QRect(36, 89, 720, 360));
    // Halfway along the route the map shows orange.
    const int mid = g_route_count / 2;
    const QPoint p{int(g_route_x[std::size_t(mid)]), int(g_route_y[std::size_t(mid)])};
    EXPECT_EQ(f.Picbuf_rdisp->buffer().picture().pixel(p) & 0xFFFFFF, 0xFF7800u) << p.x() << "," << p.y();
    f.Command_modok->click();
    EXPECT_FALSE(f.Picture_modmap->isVisible());
    EXPECT_TRUE(f.Picture_charter->isVisible());
}

// The player's double clicks on the freight panel, as a mouse sends them: press, release, double-click press,
// release. Each acts once on the row clicked; the release that ends it changes nothing.
TEST_F(harbour_screen, a_double_clicked_destination_keeps_its_route_and_load_sails) {
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_EQ(f.logic.VSFlexGrid_h.rows(), 2);
    double_click_item(f.VSFlexGrid_h, 0);
    ASSERT_GT(g_route_count, 1);
    EXPECT_TRUE(f.Label_dist->text().startsWith(text("fr_calcinfo2"))) << f.Label_dist->text().toStdString();
    rec.calls.clear();
    QTest::mouseClick(f.Command_doload, Qt::LeftButton);
    EXPECT_EQ(rec.calls, QStringList()) << rec.calls.join(" | ").toStdString();
    EXPECT_EQ(ship().auf_see, 1);
    EXPECT_EQ(ship().zielortidx, SINGAPORE);
    EXPECT_GT(ship().routenlenall, 0);
}

// Coffee for Rotterdam double-clicked: it goes aboard for Rotterdam; its row stays, greyed and with no offer, and the
// offer for Singapore keeps its own; the voyage's destination stays as the player left it (none yet).
TEST_F(harbour_screen, a_double_clicked_offer_goes_aboard_and_keeps_its_destination) {
    const int16_t ROTTERDAM = add_rotterdam();
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, ROTTERDAM, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 90000, 10, 20, 0, 30, 100, OFFER_OPEN});
    twkfreight& f = visit_screen();
    harbour_logic& l = f.logic;
    press_spot(f, SERVICE_FREIGHT);
    const auto destination_in_row = [&](int r) {
        const int32_t k = l.VSFlexGrid2.row_data(r);
        return k > 0 ? g_harbours.at(HAMBURG).o_frachtdest.item(k) : int16_t(-1);
    };
    int row = 0;
    for (int r = 1; r < l.VSFlexGrid2.rows(); ++r)
        if (destination_in_row(r) == ROTTERDAM)
            row = r;
    ASSERT_GT(row, 0);
    const int32_t aboard = cargo_count(ship());
    double_click_item(f.VSFlexGrid2, row - 1, 1);
    ASSERT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
    EXPECT_EQ(ship().c_frachtdest.item(aboard + 1), ROTTERDAM);
    ASSERT_LT(row, l.VSFlexGrid2.rows());
    EXPECT_EQ(destination_in_row(row), -1) << "the row of the offer taken holds none";
    EXPECT_EQ(l.VSFlexGrid2.text(row, 1), QStringLiteral("Rotterdam"));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(l.dest_row, NO_GRID_ROW);
}
