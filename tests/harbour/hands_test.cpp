// The freight panel under a player's own presses, releases and double clicks: the panel on top of the wall, the
// offer under the first press, the visit's own ship, CHARTER only for a pick, a new screen deaf for a moment.
#include "screen_fixture.h"

#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "screens/kit/fresh_clicks.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "tests/support/text_fit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QThread>

#include <initializer_list>

#include <algorithm>
#include <chrono>
#include <thread>

class hands : public harbour_screen {
protected:
    // Harbours added as destinations, each with an offer, at their longitude and latitude.
    struct destination {
        const char* name;
        double x, y;
    };
    static void add_destinations(std::initializer_list<destination> added) {
        for (const destination& a : added) {
            HarbourRecord h;
            h.name = QString::fromLatin1(a.name);
            h.x = a.x;
            h.y = -a.y;
            append_offer(int16_t(add_harbour(h)), PLACEHOLDER_OFFER);
        }
    }
    // The row of the destination list that holds the harbour.
    static int dest_list_row(const twkfreight& f, int16_t harbour) {
        for (int r = 1; r < f.logic.VSFlexGrid_h.rows(); ++r)
            if (f.logic.VSFlexGrid_h.row_data(r) == harbour)
                return r;
        return 0;
    }
    // The freight panel open with Singapore chosen and its route and arrival time calculated.
    twkfreight& panel_with_route() {
        twkfreight& f = visit_screen();
        press_spot(f, SERVICE_FREIGHT);
        click_item(f.VSFlexGrid_h, dest_list_row(f, SINGAPORE) - 1);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        return f;
    }
    // The middle of a wall hot spot, in the form's pixels.
    static QPoint spot_centre(const twkfreight& f, int16_t spot) {
        const control_rect r = wall_spot_of(spot).rect;
        return f.Image_main->mapTo(&f, QPoint(r.x + r.w / 2, r.y + r.h / 2));
    }
    // A press and release where the window system delivers them: to the control on top at that point.
    static void click_on_top(QWidget& form, QPoint at) {
        QWidget* top = form.childAt(at);
        ASSERT_NE(top, nullptr);
        QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, top->mapFrom(&form, at));
    }
    // The revenues of Hamburg's offers, sorted: which offers the market still holds.
    static std::vector<double> market_revenues(int16_t harbour = HAMBURG) {
        std::vector<double> r;
        const HarbourRecord& h = g_harbours.at(std::size_t(harbour));
        for (int32_t k = 1; k <= h.o_frachtcodes.count(); ++k)
            r.push_back(h.o_frachtergtrag.item(k));
        std::sort(r.begin(), r.end());
        return r;
    }
    enum class pause_between_clicks { none, longer_than_a_double_click };
    // A double click on a grid's cell, its second press 140 ms after the first, its presses and releases queued as
    // the window system queues them: all four before the program gets a turn (the first click's handlers see the
    // second press come in while they yield), or the program kept busy between the two clicks.
    static void queue_double_click(const twkfreight& f, grid_view* g, int row, int col, pause_between_clicks pause) {
        QWindow* window = f.window()->windowHandle();
        ASSERT_NE(window, nullptr);
        g->scrollTo(g->model()->index(row - 1, col));
        const QPoint at = g->viewport()->mapTo(f.window(), g->visualRect(g->model()->index(row - 1, col)).center());
        constexpr int SECOND_PRESS_MS = 140;
        if (pause == pause_between_clicks::none) {
            queue_hand_double_click(window, at, SECOND_PRESS_MS);
        } else {
            const ulong t0 = window_system_ms();
            queue_hand_click(window, at, t0);
            do_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(QApplication::doubleClickInterval() + 200));
            queue_hand_click(window, at, t0 + SECOND_PRESS_MS);
            do_events();
        }
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    }
    // The freight panel with Singapore's route set, and an offer for the harbour double-clicked: the offer goes
    // aboard, Singapore stays the destination with its route.
    twkfreight& double_click_offer_with_route_set(int16_t harbour, pause_between_clicks pause) {
        append_offer(HAMBURG, FreightOfferRecord{COFFEE, harbour, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
        twkfreight& f = panel_with_route();
        const harbour_logic& l = f.logic;
        const int32_t route_points = g_route_count;
        const int32_t aboard = cargo_count(ship());
        const int row = offer_row_to(f, harbour);
        EXPECT_GT(row, 0);
        if (row > 0)
            queue_double_click(f, f.VSFlexGrid2, row, 1, pause);
        EXPECT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
        EXPECT_GE(l.dest_row, 1);
        if (l.dest_row >= 1) {
            EXPECT_EQ(l.VSFlexGrid_h.row_data(l.dest_row), SINGAPORE);
        }
        EXPECT_EQ(g_route_count, route_points);
        return f;
    }
    // In Rotterdam (a harbour whose number is not the first's, as most are), a market that overfills the offer
    // grid, on the freight panel.
    twkfreight& overfull_offer_grid(int16_t& here) {
        here = add_rotterdam();
        ship().ausgangsortidx = here;
        ship().zielortidx = here;
        for (int i = 0; i < 24; ++i)
            append_offer(here, FreightOfferRecord{COFFEE, i % 2 ? SINGAPORE : HAMBURG, 20000 + 100.0 * i, 10, 20, 0,
                                                  30, 100, OFFER_OPEN});
        twkfreight& f = visit_screen();
        press_spot(f, SERVICE_FREIGHT);
        do_events(); // the grid shows its scroll bar once its range settles
        return f;
    }
    // The freight at `position` aboard clicked in the cargo grid, then put back.
    void put_back(twkfreight& f, int32_t position) {
        const grid_model& cargo = f.logic.VSFlexGrid1;
        int row = 0;
        for (int r = 1; r < cargo.rows(); ++r)
            if (cargo.row_data(r) == position)
                row = r;
        ASSERT_GT(row, 0);
        f.VSFlexGrid1->scrollTo(f.VSFlexGrid1->model()->index(row - 1, 1));
        QTest::mouseClick(f.VSFlexGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.VSFlexGrid1->visualRect(f.VSFlexGrid1->model()->index(row - 1, 1)).center());
        QTest::mouseClick(f.Command_doremove, Qt::LeftButton);
        do_events();
    }
    int32_t offer_row_to(const twkfreight& f, int16_t harbour) const {
        for (int r = 1; r < f.logic.VSFlexGrid2.rows(); ++r)
            if (f.logic.VSFlexGrid2.row_data(r) > 0 &&
                g_harbours.at(HAMBURG).o_frachtdest.item(f.logic.VSFlexGrid2.row_data(r)) == harbour)
                return r;
        return 0;
    }
};

// Route and ETA, show route, OK with the pointer resting where OK lies, over the wall's LOAD & SAIL: the freight
// panel is back on top, the wall told of the pointer lights nothing through it, and a click or a drag there
// (on the globe) sails nothing.
TEST_F(hands, after_the_route_view_the_freight_panel_covers_load_and_sail) {
    twkfreight& f = panel_with_route();
    ASSERT_GT(g_route_count, 1);
    QTest::mouseClick(f.Command_modify, Qt::LeftButton);
    ASSERT_TRUE(f.Picture_modmap->isVisible());
    const QPoint load = spot_centre(f, SERVICE_LOAD);
    ASSERT_TRUE(f.Command_modok->rect().contains(f.Command_modok->mapFrom(&f, load))) << "OK lies over LOAD & SAIL";
    QTest::mouseMove(&f, load);
    QTest::mouseClick(f.Command_modok, Qt::LeftButton);
    // What the window system sends the wall when nothing covers it under the pointer for a moment.
    QEnterEvent enter(f.Image_main->mapFrom(&f, load), load, f.mapToGlobal(load));
    QCoreApplication::sendEvent(f.Image_main, &enter);
    keep_photo(f, QStringLiteral("after_route_view_ok"));
    EXPECT_TRUE(f.Picture_charter->isVisible());
    EXPECT_FALSE(f.Picture_modmap->isVisible());
    EXPECT_FALSE(f.Image_high->isVisible());
    QWidget* top = f.childAt(load);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == f.Picture_charter || f.Picture_charter->isAncestorOf(top)) << top->objectName().toStdString();
    click_on_top(f, load);
    QTest::mousePress(top, Qt::LeftButton, Qt::NoModifier, top->mapFrom(&f, load));
    QTest::mouseMove(top, top->mapFrom(&f, load + QPoint(40, -10)));
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, top->mapFrom(&f, load + QPoint(40, -10)));
    EXPECT_EQ(ship().auf_see, 0);
    EXPECT_EQ(g_screen_busy, 1);
    EXPECT_TRUE(f.Picture_charter->isVisible());
}

// A double-clicked offer goes aboard, and Singapore stays the destination with its route; a single click picks
// its offer's destination once no second click followed.
TEST_F(hands, a_double_clicked_offer_keeps_the_destination_and_its_route) {
    const int16_t ROTTERDAM = add_rotterdam();
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, ROTTERDAM, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, ROTTERDAM, 26000, 10, 20, 0, 30, 100, OFFER_OPEN});
    twkfreight& f = panel_with_route();
    harbour_logic& l = f.logic;
    ASSERT_GT(g_route_count, 1);
    const int32_t route_points = g_route_count;
    const QString route_text = f.Label_dist->text();
    const int32_t aboard = cargo_count(ship());
    const int row = offer_row_to(f, ROTTERDAM);
    ASSERT_GT(row, 0);
    double_click_item(f.VSFlexGrid2, row - 1, 1);
    ASSERT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
    EXPECT_EQ(ship().c_frachtdest.item(aboard + 1), ROTTERDAM);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_GE(l.dest_row, 1);
    EXPECT_EQ(l.VSFlexGrid_h.row_data(l.dest_row), SINGAPORE);
    EXPECT_EQ(g_route_count, route_points);
    EXPECT_EQ(f.Label_dist->text(), route_text);
    keep_photo(f, QStringLiteral("double_clicked_offer_keeps_route"));

    const int other = offer_row_to(f, ROTTERDAM);
    ASSERT_GT(other, 0);
    click_item(f.VSFlexGrid2, other - 1, 1);
    EXPECT_TRUE(spin_until([&] { return l.dest_row >= 1 && l.VSFlexGrid_h.row_data(l.dest_row) == ROTTERDAM; }, 3000));
    EXPECT_EQ(g_route_count, 0) << "a new destination needs its route";
    EXPECT_EQ(cargo_count(ship()), aboard + 1);
}

// A machine too busy to take the second press in time: the first click is handled, then the program gets no
// turn for longer than the double-click interval, and the second press and release wait in the window system's
// queue while the first click's wait for a double click runs out. The double click still loads the offer and
// keeps the destination and its route.
TEST_F(hands, a_double_click_on_a_busy_machine_keeps_the_destination_and_its_route) {
    const int16_t ROTTERDAM = add_rotterdam();
    double_click_offer_with_route_set(ROTTERDAM, pause_between_clicks::longer_than_a_double_click);
}

// The first click's handlers yield to the window system, and the second press of a double click already in its
// queue comes in while the grid is still busy with the first click: the double click acts all the same, once the
// first click is handled. On the offer grid it loads the offer and keeps the destination and its route; on the
// destination list it shows the route.
TEST_F(hands, a_double_click_that_comes_in_while_its_first_click_is_handled_still_acts) {
    const int16_t ROTTERDAM = add_rotterdam();
    twkfreight& f = double_click_offer_with_route_set(ROTTERDAM, pause_between_clicks::none);
    harbour_logic& l = f.logic;
    const int32_t aboard = cargo_count(ship());
    queue_double_click(f, f.VSFlexGrid_h, dest_list_row(f, ROTTERDAM), 0, pause_between_clicks::none);
    ASSERT_GE(l.dest_row, 1);
    EXPECT_EQ(l.VSFlexGrid_h.row_data(l.dest_row), ROTTERDAM);
    EXPECT_GT(g_route_count, 1) << "the double-clicked destination shows its route";
    EXPECT_EQ(cargo_count(ship()), aboard);
}

// The bottom offer row shows only its upper part; the double click's first press scrolls it into view and puts
// the next offer under the pointer. Only the offer under the first press is taken, with its own amount.
TEST_F(hands, a_double_click_on_the_partly_shown_bottom_row_takes_that_offer_only) {
    for (int i = 1; i <= 12; ++i)
        append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 1000.0 * i, double(i), 10.0 * i, 0, 30, 100, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    grid_view* g = f.VSFlexGrid2;
    const int viewport_h = g->viewport()->height();
    int row = 0;
    QRect cell;
    for (int r = 1; r < g->grid().rows() && row == 0; ++r) {
        const QRect rect = g->visualRect(g->model()->index(r - 1, 1));
        if (rect.top() < viewport_h && rect.bottom() >= viewport_h) {
            row = r;
            cell = rect;
        }
    }
    ASSERT_GT(row, 0) << "no offer row is cut by the grid's lower edge";
    const double taken = g_harbours.at(HAMBURG).o_frachtergtrag.item(g->grid().row_data(row));
    std::vector<double> expected = market_revenues();
    expected.erase(std::find(expected.begin(), expected.end(), taken));
    const QPoint at(cell.center().x(), cell.top() + 2);
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(market_revenues(), expected) << rec.calls.join(" | ").toStdString();
    EXPECT_EQ(ship().c_frachtergtrag.item(cargo_count(ship())), taken);
}

// Mira sailed by the wall's load action with the freight panel still up; Beta's visit opens on the wall, and
// its freight panel shows Beta's load, no destination and no route text of Mira's.
TEST_F(hands, a_second_ships_visit_shows_its_own_ship) {
    const int16_t b = append_ship_in_hamburg("Beta");
    add_cargo(g_ships.at(std::size_t(b)), CargoRecord{COFFEE, SINGAPORE, 1234, 3, 7, 6, 100, OFFER_OPEN});
    ASSERT_EQ(cargo_count(g_ships.at(std::size_t(b))), 1);
    twkfreight& f = panel_with_route();
    f.do_service(SERVICE_LOAD);
    ASSERT_EQ(ship().auf_see, 1);
    ASSERT_EQ(g_screen_busy, 0);

    s = b;
    visit_screen();
    keep_photo(f, QStringLiteral("second_visit_wall"));
    EXPECT_FALSE(f.Picture_charter->isVisible());
    EXPECT_FALSE(f.Picture_modmap->isVisible());
    EXPECT_FALSE(f.Image_high->isVisible());
    EXPECT_EQ(f.logic.dest_row, -1);
    EXPECT_EQ(f.Label_dist->text(), QString());
    press_spot(f, SERVICE_FREIGHT);
    EXPECT_TRUE(f.Label1->text().contains(QStringLiteral("Beta"))) << f.Label1->text().toStdString();
    EXPECT_FALSE(f.Label1->text().contains(QStringLiteral("Mira")));
    EXPECT_EQ(f.logic.VSFlexGrid1.rows(), 2);
    keep_photo(f, QStringLiteral("second_visit_freight_panel"));
}

// CHARTER takes the picked offer; the row it stood in now holds another offer, which the player never chose: a
// second CHARTER without a new pick takes nothing and says that no freight is picked.
TEST_F(hands, a_second_charter_without_a_new_pick_takes_nothing) {
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 26000, 12, 24, 0, 30, 100, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const int row = offer_row_to(f, SINGAPORE);
    ASSERT_GT(row, 0);
    click_item(f.VSFlexGrid2, row - 1, 1);
    const int32_t aboard = cargo_count(ship());
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    ASSERT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
    const std::vector<double> left = market_revenues();
    for (int r = 1; r < f.logic.VSFlexGrid2.rows(); ++r)
        EXPECT_FALSE(f.logic.VSFlexGrid2.is_selected(r, 2)) << "row " << r << " looks picked";
    rec.calls.clear();
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    EXPECT_EQ(cargo_count(ship()), aboard + 1);
    EXPECT_EQ(market_revenues(), left);
    keep_photo(f, QStringLiteral("second_charter_no_pick"));
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkfreight: ") + text("fr_frml1")});
}

// After each CHARTER the offers the player saw stay in their rows with their numbers: a part taken leaves its
// remainder in its row, an offer taken whole leaves its row greyed with no offer behind it, and a click where an
// offer stood never takes another one (the list once gained rows and renumbered under a pointer that had not moved).
TEST_F(hands, the_offer_rows_keep_their_places_after_charter) {
    // In Rotterdam: a harbour whose number is not the first's, as most are. The visit's market may withdraw some
    // of these offers; the test takes the ones shown.
    const int16_t here = add_rotterdam();
    ship().ausgangsortidx = here;
    ship().zielortidx = here;
    for (const int revenue : {11000, 25000, 12000, 26000, 13000, 27000, 14000, 28000})
        append_offer(here, FreightOfferRecord{COFFEE, revenue % 2000 == 0 ? HAMBURG : SINGAPORE, double(revenue), 10,
                                              20, 0, 30, 100, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const grid_model& g = f.logic.VSFlexGrid2;
    const HarbourRecord& market = g_harbours.at(std::size_t(here));
    auto revenue_in = [&g, &market](int r) { return market.o_frachtergtrag.item(g.row_data(r)); };
    // Each row as the player reads it: its number, destination and the revenue of the offer behind it.
    auto rows_read = [&] {
        QStringList rows;
        for (int r = 1; r < g.rows(); ++r)
            rows << g.text(r, 0) + QLatin1Char(' ') + g.text(r, 1) + QLatin1Char(' ') +
                        (g.row_data(r) > 0 ? QString::number(revenue_in(r)) : QStringLiteral("-"));
        return rows;
    };
    QStringList seen = rows_read();
    std::vector<int> offer_rows;
    for (int r = 1; r < g.rows(); ++r)
        if (g.row_data(r) > 0 && revenue_in(r) > 0)
            offer_rows.push_back(r);
    ASSERT_GE(offer_rows.size(), 3u) << seen.join(QStringLiteral(" | ")).toStdString();
    // A part of the offer in `row`: its remainder's revenue stays in that row, the other rows as they were.
    const int32_t aboard = cargo_count(ship());
    auto take_part = [&](int row, const char* units, double left_share, int32_t now_aboard) {
        const double revenue = revenue_in(row);
        click_item(f.VSFlexGrid2, row - 1, 1);
        type_text(f.Text1, units);
        QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
        ASSERT_EQ(cargo_count(ship()), now_aboard) << rec.calls.join(" | ").toStdString();
        seen[row - 1].replace(QLatin1Char(' ') + QString::number(revenue),
                              QLatin1Char(' ') + QString::number(revenue * left_share));
        EXPECT_EQ(rows_read(), seen);
    };

    // Four of the first offer's ten containers: the other six stay in its row.
    take_part(offer_rows[0], "4", 0.6, aboard + 1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("100")) << "the amount of the offer taken is gone with its pick";
    EXPECT_EQ(f.Frame_charter->title(), QStringLiteral("Charter"));

    // The second offer whole: its row stays, greyed, and holds no offer.
    const int whole = offer_rows[1];
    const QString whole_revenue = QString::number(revenue_in(whole));
    click_item(f.VSFlexGrid2, whole - 1, 1);
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    ASSERT_EQ(cargo_count(ship()), aboard + 2) << rec.calls.join(" | ").toStdString();
    seen[whole - 1].replace(QLatin1Char(' ') + whole_revenue, QStringLiteral(" -"));
    EXPECT_EQ(rows_read(), seen);
    EXPECT_EQ(g.cell(whole, 1).fore, game_rgb(128, 128, 128));
    keep_photo(f, QStringLiteral("offer_rows_after_charter"));

    // A click where that offer stood, then CHARTER: nothing goes aboard and the market keeps its offers.
    const std::vector<double> left = market_revenues(here);
    click_item(f.VSFlexGrid2, whole - 1, 1);
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    EXPECT_EQ(cargo_count(ship()), aboard + 2);
    EXPECT_EQ(market_revenues(here), left);
    EXPECT_EQ(rows_read(), seen);

    // Half of the third offer after that: the greyed row and every other row stay where they were.
    take_part(offer_rows[2], "5", 0.5, aboard + 3);
    EXPECT_EQ(g.cell(whole, 1).fore, game_rgb(128, 128, 128));
}

// The harbour screen comes up over the main screen as a ship arrives: a click in that moment, meant for the
// main screen, presses nothing of the harbour's wall; a moment later the wall's buttons work.
TEST_F(hands, a_screen_just_shown_takes_no_click) {
    // The pointer rests where the harbour screen's CHARTER comes up, on the main screen at the same place.
    twkmain& m = open();
    const control_rect spot = wall_spot_of(SERVICE_FREIGHT).rect;
    const QPoint rest = m.Image_main->mapTo(&m, QPoint(spot.x + spot.w / 2, spot.y + spot.h / 2));
    queue_hand_move(m.windowHandle(), rest);
    do_events();
    // Long enough for the visit's set-up on a busy machine; then short enough for the wait that follows.
    set_fresh_click_ms(5000);
    twkfreight& f = visit_screen();
    const QPoint freight = spot_centre(f, SERVICE_FREIGHT);
    ASSERT_EQ(f.mapToGlobal(freight), m.mapToGlobal(rest));
    click_on_top(f, freight);
    EXPECT_FALSE(f.Picture_charter->isVisible());
    ASSERT_TRUE(wait_until_drawn(&f));
    set_fresh_click_ms(200);
    QTest::qWait(250);
    click_on_top(f, freight);
    EXPECT_TRUE(f.Picture_charter->isVisible());
    set_fresh_click_ms(0);
}

// The player's pointer rests on the main screen's STOP as a ship's stay in port begins: the harbour office comes up
// under it, LOAD & SAIL where STOP was. The player's click there without a move, at once and 450 ms after the office
// came up, was meant for STOP: it presses nothing. With the pointer moved onto CHARTER, a click 250 ms after the
// office came up opens the freight panel. The office has come up when it is first drawn.
TEST_F(hands, a_click_on_stop_as_the_harbour_office_comes_up_under_it_loads_nothing) {
    twkmain& m = open();
    QWindow* main_window = m.windowHandle();
    ASSERT_NE(main_window, nullptr);
    const QPoint stop = m.Image_main->mapTo(&m, QPoint(60, 550));
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "the pointer moved onto CHARTER" : "the pointer still on STOP");
        set_fresh_click_ms(game_fresh_click_ms());
        queue_hand_move(main_window, stop); // the pointer rests on STOP
        do_events();
        const int calls = int(rec.calls.size());
        first_drawing drawn([](const QWidget& window) { return qobject_cast<const twkfreight*>(&window) != nullptr; });
        twkfreight& f = visit_screen();
        QWindow* window = f.windowHandle();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin_until([&] { return drawn.seen(); }, 5000));
        std::vector<QString> seen; // what each click did
        // The hand clicks `ms` after the drawing (at once when that moment is past), however late the program's
        // wait for that moment ends.
        const auto click_at = [&](int ms, QPoint at) {
            const ulong given = std::max(drawn.stamp() + ulong(ms), window_system_ms());
            drawn.wait_until(ms);
            queue_hand_click(window, at, given);
            do_events();
            QStringList did = rec.calls.mid(calls);
            if (g_screen_busy != 1)
                did << QStringLiteral("the visit ended");
            if (f.Picture_charter->isVisible())
                did << QStringLiteral("the freight panel opened");
            seen.push_back(did.join(QStringLiteral(" | ")));
        };
        if (moved) {
            const QPoint charter = spot_centre(f, SERVICE_FREIGHT);
            queue_hand_move(window, charter);
            click_at(250, charter);
            EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("the freight panel opened")});
        } else {
            const QPoint at = f.mapFromGlobal(m.mapToGlobal(stop));
            const control_rect load = wall_spot_of(SERVICE_LOAD).rect;
            ASSERT_TRUE(QRect(load.x, load.y, load.w, load.h).contains(f.Image_main->mapFrom(&f, at)))
                << "LOAD & SAIL lies where STOP was";
            click_at(0, at);
            click_at(450, at);
            EXPECT_EQ(seen, std::vector<QString>(2)) << "a click at once and 450 ms after the office came up";
        }
        delete &freight_form();
    }
    set_fresh_click_ms(0);
}

// The freight panel's grids show every heading and every text of their columns whole, the right-hand ones too,
// as the panel opens: the player reads them without scrolling.
TEST_F(hands, the_freight_panels_grid_columns_read_whole) {
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 1234567.5, 1500, 21000, 0, 30, 250000, 0});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 25000, 10, 20, 0, 0, 0, OFFER_OPEN});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 98000, 40, 800, 0, 45, 9000, -1});
    add_cargo(ship(), CargoRecord{COFFEE, SINGAPORE, 1234567.5, 95, 1900, 30, 250000, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_TRUE(f.Picture_charter->isVisible());
    keep_photo(f, QStringLiteral("freight_panel_columns"));
    const QStringList cut = cut_grid_columns(f);
    EXPECT_TRUE(cut.isEmpty()) << crowded_report(QStringLiteral("freight panel"), cut);
}

// A real market: many offers and the world's harbours fill both grids past their height, and the vertical scroll
// bar each then shows takes its width from the columns' room; every column still reads whole beside it.
TEST_F(hands, the_freight_panels_grid_columns_read_whole_beside_their_scroll_bars) {
    const char* const harbours[] = {"Rotterdam",  "Antwerp",        "Bremerhaven",   "Le Havre",
                                    "Felixstowe", "Southampton",    "Liverpool",     "Alexandria",
                                    "Antofagasta", "Cape Town",     "Dakar",         "Dar es Salaam",
                                    "San Francisco", "Prince Rupert", "Santo Domingo", "Port of Spain",
                                    "St. Petersburg", "Rio de Janeiro", "Ho Chi Minh City", "Gioia Tauro"};
    const char* const goods[] = {"Furniture", "Textiles", "Paper", "Trucks and buses", "Fruit and vegetables",
                                 "Construction machinery"};
    std::vector<int16_t> destinations;
    for (const char* name : harbours) {
        HarbourRecord h = harbour_named(QString::fromLatin1(name));
        h.x = 4.3;
        h.y = -51.9;
        destinations.push_back(int16_t(add_harbour(h)));
        append_offer(destinations.back(), PLACEHOLDER_OFFER);
    }
    std::vector<int16_t> kinds;
    for (const char* name : goods)
        kinds.push_back(int16_t(add_goods(goods_named(name))));
    for (std::size_t i = 0; i < 24; ++i)
        append_offer(HAMBURG, FreightOfferRecord{kinds[i % kinds.size()], destinations[i % destinations.size()],
                                                 933961.27 - double(i) * 1000, 0, 3924 + double(i), 0,
                                                 double(12 + i), 39642.61, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_TRUE(f.Picture_charter->isVisible());
    do_events(); // the grids show or hide their scroll bars once their ranges settle
    ASSERT_TRUE(f.VSFlexGrid2->verticalScrollBar()->isVisibleTo(f.VSFlexGrid2));
    ASSERT_TRUE(f.VSFlexGrid_h->verticalScrollBar()->isVisibleTo(f.VSFlexGrid_h));
    keep_photo(f, QStringLiteral("freight_panel_columns_full_market"));
    const QStringList cut = cut_grid_columns(f);
    EXPECT_TRUE(cut.isEmpty()) << crowded_report(QStringLiteral("freight panel, full market"), cut);
}

// A tanker's offers carry the remarks of their tanks, the longest of them "heated tanks": the remark column
// shows it whole as the panel opens.
TEST_F(hands, a_tankers_offer_remarks_read_whole) {
    const auto goods_of_class = [](const char* name, int32_t kind) {
        GoodsRecord g = goods_named(name);
        g.containertype = kind;
        return int16_t(add_goods(g));
    };
    const int16_t crude = goods_of_class("Crude oil", 5), gas = goods_of_class("Liquefied gas", 6),
                  bitumen = goods_of_class("Bitumen", 7);
    ShipTypeRecord t;
    t.sub_typ = QStringLiteral("TANKER");
    t.dwt = 50000;
    t.bunkerkap = 1000;
    ship().s_info_idx = int32_t(add_ship_type(t));
    for (int16_t goods : {crude, gas, bitumen})
        append_offer(HAMBURG, FreightOfferRecord{goods, SINGAPORE, 1234567.5, 0, 21000, 0, 30, 250000, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_TRUE(f.Picture_charter->isVisible());
    QStringList remarks;
    for (int r = 1; r < f.logic.VSFlexGrid2.rows(); ++r)
        for (int c = 0; c < f.logic.VSFlexGrid2.cols(); ++c)
            if (f.logic.VSFlexGrid2.text(r, c) == text("fr_tab5"))
                remarks << f.logic.VSFlexGrid2.text(r, c);
    ASSERT_EQ(remarks, QStringList{QStringLiteral("heated tanks")});
    keep_photo(f, QStringLiteral("freight_panel_tanker_remarks"));
    const QStringList cut = cut_grid_columns(f);
    EXPECT_TRUE(cut.isEmpty()) << crowded_report(QStringLiteral("freight panel"), cut);
}

// With Singapore's route set, the dry dock, the bunker station or the lay-up opened from the wall and left by a
// double click on its BACK, which lies over the wall's LOAD & SAIL: the first click goes back to the wall, and the
// second, aimed at BACK a moment earlier, presses nothing there. The double click as QTest gives it, with its second
// click a hand's 150 ms later, and queued as the window system queues a fast hand's (80 ms).
TEST_F(hands, a_double_click_on_a_panels_back_button_sails_nothing) {
    struct panel_case {
        const char* name;
        int16_t spot;
        QPushButton* twkfreight::*back;
        QLabel* twkfreight::*panel;
    };
    for (const panel_case& c :
         {panel_case{"dry dock", SERVICE_REPAIR, &twkfreight::Command_repairback, &twkfreight::Picture_repair},
          {"bunker station", SERVICE_REFUEL, &twkfreight::Command_refuelback, &twkfreight::Picture_refuel},
          {"lay-up", SERVICE_LAYUP, &twkfreight::Command_layupback, &twkfreight::Picture_layup}}) {
        // 0: QTest's double click; else a hand's, its second press this many milliseconds after the first.
        for (const int pause_ms : {0, 80, 150}) {
            SCOPED_TRACE(testing::Message() << c.name << ", second press after " << pause_ms << " ms");
            set_fresh_click_ms(0);
            twkfreight& f = panel_with_route();
            ASSERT_GT(g_route_count, 1);
            QTest::mouseClick(f.Command_charterback, Qt::LeftButton);
            ASSERT_FALSE(f.Picture_charter->isVisible());
            press_spot(f, c.spot);
            QLabel* panel = f.*c.panel;
            QPushButton* back = f.*c.back;
            ASSERT_TRUE(panel->isVisible());
            const QPoint at = back->mapTo(&f, back->rect().center());
            const control_rect load = wall_spot_of(SERVICE_LOAD).rect;
            ASSERT_TRUE(QRect(load.x, load.y, load.w, load.h).contains(f.Image_main->mapFrom(&f, at)))
                << "BACK lies over LOAD & SAIL";
            set_fresh_click_ms(game_fresh_click_ms());
            QWindow* window = f.windowHandle();
            ASSERT_NE(window, nullptr);
            if (pause_ms == 0)
                QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
            else
                hand_double_click(window, at, pause_ms);
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            EXPECT_FALSE(panel->isVisible()) << "the first click goes back";
            EXPECT_EQ(ship().auf_see, 0);
            EXPECT_EQ(g_screen_busy, 1);
            EXPECT_TRUE(f.isVisible());
            EXPECT_GT(g_route_count, 1);
            delete &freight_form();
        }
    }
    set_fresh_click_ms(0);
}

// While a new screen takes no click for a moment, a double click on an offer in each way a player gives one still
// loads the offer and keeps the destination and its route; on the destination list it still shows the route.
TEST_F(hands, a_double_click_in_the_grids_still_acts_while_new_screens_take_no_click) {
    const int16_t ROTTERDAM = add_rotterdam();
    for (const double_click_way way : DOUBLE_CLICK_WAYS) {
        SCOPED_TRACE(way_name(way));
        set_fresh_click_ms(0);
        append_offer(HAMBURG, FreightOfferRecord{COFFEE, ROTTERDAM, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
        twkfreight& f = panel_with_route();
        const harbour_logic& l = f.logic;
        const int32_t route_points = g_route_count;
        ASSERT_GT(route_points, 1);
        const int32_t aboard = cargo_count(ship());
        const auto cell_centre = [&](grid_view* g, int row, int col) {
            g->scrollTo(g->model()->index(row - 1, col));
            return g->viewport()->mapTo(&f, g->visualRect(g->model()->index(row - 1, col)).center());
        };
        const int row = offer_row_to(f, ROTTERDAM);
        ASSERT_GT(row, 0);
        ASSERT_TRUE(wait_until_drawn(&f));
        set_fresh_click_ms(game_fresh_click_ms());
        QTest::qWait(game_fresh_click_ms() + 100); // the player reads the panel
        double_click_as(way, f.windowHandle(), cell_centre(f.VSFlexGrid2, row, 1));
        EXPECT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
        ASSERT_GE(l.dest_row, 1);
        EXPECT_EQ(l.VSFlexGrid_h.row_data(l.dest_row), SINGAPORE);
        EXPECT_EQ(g_route_count, route_points);

        QTest::qWait(game_fresh_click_ms() + 100);
        double_click_as(way, f.windowHandle(), cell_centre(f.VSFlexGrid_h, dest_list_row(f, ROTTERDAM), 0));
        ASSERT_GE(l.dest_row, 1);
        EXPECT_EQ(l.VSFlexGrid_h.row_data(l.dest_row), ROTTERDAM);
        EXPECT_GT(g_route_count, 1) << "the double-clicked destination shows its route";
        set_fresh_click_ms(0);
        delete &freight_form();
    }
}

// A market that overfills the offer grid, an offer taken by CHARTER from the lowest row in view, the grid scrolled
// to its top, further down or to its end: the grid keeps its scroll position, so every row the player sees stays
// under the pointer.
TEST_F(hands, charter_from_the_lowest_row_in_view_keeps_the_offer_grid_where_it_was) {
    int16_t here = 0;
    twkfreight& f = overfull_offer_grid(here);
    grid_view* g = f.VSFlexGrid2;
    ASSERT_TRUE(g->verticalScrollBar()->isVisibleTo(g));
    const int height = g->viewport()->height();
    const auto in_view = [&] {
        QStringList rows;
        for (int r = g->rowAt(0); r >= 0 && r <= g->rowAt(height - 1); ++r)
            rows << QString::number(g->rowViewportPosition(r)) + QLatin1Char(' ') + f.logic.VSFlexGrid2.text(r + 1, 0);
        return rows;
    };
    // The last position too, where the bar's range is the grid's length.
    for (const int top : {0, 3, 6, g->verticalScrollBar()->maximum()}) {
        SCOPED_TRACE(top);
        g->verticalScrollBar()->setValue(top);
        int lowest = g->rowAt(height - 1);
        if (g->rowViewportPosition(lowest) + g->rowHeight(lowest) > height)
            --lowest;
        ASSERT_GT(lowest, top);
        const QStringList before = in_view();
        const int scrolled = g->verticalScrollBar()->value();
        const int32_t aboard = cargo_count(ship());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                          g->visualRect(g->model()->index(lowest, 1)).center());
        ASSERT_EQ(g->verticalScrollBar()->value(), scrolled) << "the click itself scrolled";
        QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
        do_events();
        ASSERT_EQ(cargo_count(ship()), aboard + 1);
        EXPECT_EQ(g->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(in_view(), before);
    }
}

// The player takes an offer, scrolls the overfull offer grid to its top, further down or to its end, changes their
// mind and puts the freight back: the grid keeps its scroll position and every row its offer and number (the offer
// taken whole comes back into its own row), so a click where an offer was seen, then CHARTER, takes that offer.
// TEU of an offer taken in part and put back beside its remainder come last, under the next number.
TEST_F(hands, put_back_keeps_the_offer_grids_rows_numbers_and_scroll_position) {
    int16_t here = 0;
    twkfreight& f = overfull_offer_grid(here);
    grid_view* g = f.VSFlexGrid2;
    const grid_model& offers = f.logic.VSFlexGrid2;
    ASSERT_TRUE(g->verticalScrollBar()->isVisibleTo(g));
    const int height = g->viewport()->height();
    const auto in_view = [&] {
        QStringList rows;
        for (int r = g->rowAt(0); r >= 0 && r <= g->rowAt(height - 1); ++r)
            rows << QString::number(g->rowViewportPosition(r)) + QLatin1Char(' ') + offers.text(r + 1, 0);
        return rows;
    };
    const auto labels = [&] {
        QStringList all;
        for (int r = 1; r < offers.rows(); ++r)
            all << offers.text(r, 0);
        return all;
    };
    const auto click_offer_row = [&](int view_row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                          g->visualRect(g->model()->index(view_row, 1)).center());
    };
    const auto revenue_of_row = [&](int view_row) {
        return offers.row_data(view_row + 1) > 0
                   ? g_harbours.at(std::size_t(here)).o_frachtergtrag.item(offers.row_data(view_row + 1))
                   : 0.0;
    };
    const auto first_open_row = [&] {
        int r = 0;
        while (offers.row_data(r + 1) == 0 ||
               g_harbours.at(std::size_t(here)).o_frachtcodes.item(offers.row_data(r + 1)) == 0)
            ++r; // past the market's placeholder and the rows of offers taken before
        return r;
    };
    const auto put_back_last_freight = [&] {
        const int32_t aboard = cargo_count(ship());
        int cargo_row = 0;
        for (int r = 1; r < f.logic.VSFlexGrid1.rows(); ++r)
            if (f.logic.VSFlexGrid1.row_data(r) == aboard)
                cargo_row = r;
        ASSERT_GT(cargo_row, 0);
        f.VSFlexGrid1->scrollTo(f.VSFlexGrid1->model()->index(cargo_row - 1, 1));
        QTest::mouseClick(f.VSFlexGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.VSFlexGrid1->visualRect(f.VSFlexGrid1->model()->index(cargo_row - 1, 1)).center());
        QTest::mouseClick(f.Command_doremove, Qt::LeftButton);
        do_events();
        ASSERT_EQ(cargo_count(ship()), aboard - 1) << rec.calls.join(" | ").toStdString();
    };
    for (const int top : {0, 5, -1}) {
        SCOPED_TRACE(top);
        // An offer near the top taken whole, then the grid scrolled to where the player reads on.
        g->verticalScrollBar()->setValue(0);
        const int taken = first_open_row();
        const double taken_revenue = revenue_of_row(taken);
        const QString taken_number = offers.text(taken + 1, 0);
        click_offer_row(taken);
        QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
        do_events();
        ASSERT_EQ(offers.row_data(taken + 1), 0) << "taken whole: a greyed row";
        const int32_t aboard = cargo_count(ship());
        g->verticalScrollBar()->setValue(top < 0 ? g->verticalScrollBar()->maximum() : top);
        const int scrolled = g->verticalScrollBar()->value();
        const QStringList seen = in_view(), numbers = labels();
        // The row the pointer will come back to: the lowest in view that still holds an offer.
        int aimed = g->rowAt(height - 1);
        if (g->rowViewportPosition(aimed) + g->rowHeight(aimed) > height)
            --aimed;
        while (aimed > g->rowAt(0) && offers.row_data(aimed + 1) == 0)
            --aimed;
        ASSERT_GT(offers.row_data(aimed + 1), 0);
        const double aimed_revenue = revenue_of_row(aimed);

        put_back_last_freight();
        EXPECT_EQ(g->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(in_view(), seen) << "every row in view where it was, with its number";
        EXPECT_EQ(labels(), numbers);
        EXPECT_EQ(offers.text(taken + 1, 0), taken_number);
        EXPECT_DOUBLE_EQ(revenue_of_row(taken), taken_revenue) << "the offer back in its own row";

        click_offer_row(aimed);
        QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
        do_events();
        ASSERT_EQ(cargo_count(ship()), aboard);
        EXPECT_DOUBLE_EQ(cargo_at(ship(), aboard).c_frachtergtrag, aimed_revenue) << "the offer the player aimed at";
        EXPECT_EQ(g->verticalScrollBar()->value(), scrolled);
    }

    // 4 of an offer's 10 TEU taken: its remainder stays in its row; put back, the 4 TEU come last.
    g->verticalScrollBar()->setValue(0);
    const int part = first_open_row();
    click_offer_row(part);
    f.Text1->selectAll();
    QTest::keyClicks(f.Text1, QStringLiteral("4"));
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    do_events();
    ASSERT_GT(offers.row_data(part + 1), 0) << "the remainder in the row";
    const QStringList seen = in_view(), numbers = labels();
    int highest = 0;
    for (const QString& n : numbers)
        highest = std::max(highest, n.chopped(1).toInt());
    put_back_last_freight();
    EXPECT_EQ(g->verticalScrollBar()->value(), 0);
    EXPECT_EQ(in_view(), seen);
    ASSERT_EQ(offers.rows() - 1, numbers.size() + 1);
    EXPECT_EQ(labels().mid(0, numbers.size()), numbers);
    EXPECT_EQ(offers.text(offers.rows() - 1, 0), QString::number(highest + 1) + QLatin1Char('.'))
        << "the TEU put back under the next number";
}

// An offer of 19.9972 t taken whole goes aboard as 20 t, so the offer its freight makes again when put back reads
// 926.57 USD/t where its row read 926.70: it comes back into its own row all the same, reading as the row did,
// and leaves no greyed empty row, twice in a row; a later CHARTER of another offer leaves it as it reads (it once
// came back as a new last row and left its own greyed and empty).
TEST_F(hands, put_back_returns_an_offer_taken_whole_to_its_own_row_though_its_price_reads_otherwise) {
    const int16_t here = add_rotterdam();
    ship().ausgangsortidx = here;
    ship().zielortidx = here;
    // 18,531.41 USD for the one of 19.9972 t among others of 20 t.
    for (const double tonnes : {20.0, 20.0, 19.9972, 20.0, 20.0})
        append_offer(here, FreightOfferRecord{COFFEE, SINGAPORE, tonnes == 20 ? 13000.0 : 18531.41, 10, tonnes, 0, 30,
                                              100, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const grid_model& g = f.logic.VSFlexGrid2;
    const HarbourRecord& market = g_harbours.at(std::size_t(here));
    // Each row as the player reads it, and whether an offer stands behind it.
    const auto rows_read = [&g] {
        QStringList rows;
        for (int r = 1; r < g.rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < g.cols(); ++col)
                cells << g.text(r, col);
            rows << cells.join(QLatin1Char('|')) + (g.row_data(r) > 0 ? QString() : QStringLiteral(" (no offer)"));
        }
        return rows;
    };
    const auto row_reading = [&g](const QString& price) {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, 7) == price)
                return r;
        return 0;
    };
    const int row = row_reading(QStringLiteral("926.70 USD/t"));
    ASSERT_GT(row, 0) << rows_read().join(QStringLiteral(" / ")).toStdString();
    const QStringList seen = rows_read();
    const int32_t aboard = cargo_count(ship());
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        click_item(f.VSFlexGrid2, row - 1, 1);
        QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
        do_events();
        ASSERT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
        ASSERT_EQ(g.row_data(row), 0) << "taken whole: a greyed row";
        EXPECT_DOUBLE_EQ(cargo_at(ship(), aboard + 1).c_frachtweight, 20.0);

        put_back(f, aboard + 1);
        ASSERT_EQ(cargo_count(ship()), aboard) << rec.calls.join(" | ").toStdString();
        EXPECT_EQ(rows_read(), seen) << "every row as it was, the offer back in its own";
        ASSERT_GT(g.row_data(row), 0);
        EXPECT_DOUBLE_EQ(market.o_frachtweight.item(g.row_data(row)), 20.0) << "the market's offer as the freight made it";
        EXPECT_DOUBLE_EQ(market.o_frachtergtrag.item(g.row_data(row)), 18531.41);
    }

    // Another offer taken whole (the visit's market keeps some of the others): the row put back still reads as it
    // did.
    int other = 0;
    for (int r = 1; r < g.rows() && other == 0; ++r)
        if (r != row && g.row_data(r) > 0 && g.text(r, 7).endsWith(QStringLiteral(" USD/t")))
            other = r;
    ASSERT_GT(other, 0) << rows_read().join(QStringLiteral(" / ")).toStdString();
    click_item(f.VSFlexGrid2, other - 1, 1);
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    do_events();
    ASSERT_EQ(cargo_count(ship()), aboard + 1);
    EXPECT_EQ(g.text(row, 7), QStringLiteral("926.70 USD/t"));
    EXPECT_EQ(g.text(row, 0), seen.at(row - 1).section(QLatin1Char('|'), 0, 0));
}

// A ship with more freights aboard than the cargo grid shows at once: beside its vertical scroll bar every column,
// the penalty's too, still reads whole.
TEST_F(hands, the_cargo_grid_columns_read_whole_beside_its_scroll_bar) {
    for (int i = 0; i < 16; ++i)
        add_cargo(ship(), CargoRecord{COFFEE, SINGAPORE, 1234567.5 - i, 95, 1900, 30, 250000, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_TRUE(f.Picture_charter->isVisible());
    do_events(); // the grid shows its scroll bar once its range settles
    ASSERT_TRUE(f.VSFlexGrid1->verticalScrollBar()->isVisibleTo(f.VSFlexGrid1));
    keep_photo(f, QStringLiteral("freight_panel_cargo_grid_full"));
    const QStringList cut = cut_grid_columns(f);
    EXPECT_TRUE(cut.isEmpty()) << crowded_report(QStringLiteral("freight panel, full cargo grid"), cut);
}

// The player types a harbour's name into the destination list: the harbour whose name begins with the letters typed
// within the type-ahead moment is the destination and the highlighted row, as in the office's home-port list
// ("Alex" is Alexandria, not the first harbour of its last letter); letters typed after the moment start anew, and
// letters no harbour begins with leave the choice.
TEST_F(hands, a_name_typed_in_the_destination_list_picks_the_harbour_it_begins) {
    add_destinations({{"Aden", 45.0, 12.8}, {"Alexandria", 29.9, 31.2}, {"Lisbon", -9.1, 38.7}, {"Eilat", 34.9, 29.6},
                     {"Xiamen", 118.1, 24.5}});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const harbour_logic& l = f.logic;
    const int moment = QGuiApplication::styleHints()->keyboardInputInterval();
    const struct {
        const char* typed;
        const char* chosen;
    } typings[] = {{"Alex", "Alexandria"}, {"Li", "Lisbon"}, {"Ale", "Alexandria"}, {"Xi", "Xiamen"},
                   {"Qu", "Xiamen"}, {"e", "Eilat"}};
    for (const auto& t : typings) {
        SCOPED_TRACE(t.typed);
        QTest::qWait(moment + 100); // the player stops a while before the next name
        for (const char* c = t.typed; *c; ++c)
            QTest::keyClick(f.VSFlexGrid_h, *c);
        ASSERT_GE(l.dest_row, 1);
        EXPECT_EQ(g_harbours.at(std::size_t(l.VSFlexGrid_h.row_data(l.dest_row))).name, QString::fromLatin1(t.chosen));
        EXPECT_EQ(l.VSFlexGrid_h.current_row(), l.dest_row) << "the highlighted row is the destination";
        keep_photo(f, QStringLiteral("typed_destination_") + QString::fromLatin1(t.typed));
    }
}

// On a machine slow enough that each pick of a destination takes longer than the type-ahead moment, the letters
// the player typed in one go still make one name: the moment is the player's typing, not the game's handling.
TEST_F(hands, a_name_typed_while_each_pick_takes_longer_than_the_moment_picks_the_harbour_it_begins) {
    add_destinations({{"Aden", 45.0, 12.8}, {"Alexandria", 29.9, 31.2}, {"Lisbon", -9.1, 38.7}, {"Eilat", 34.9, 29.6}});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const harbour_logic& l = f.logic;
    const int moment = QGuiApplication::styleHints()->keyboardInputInterval();
    // The slow machine: every change of the chosen row keeps the game busy past the moment.
    const QMetaObject::Connection slow = QObject::connect(f.VSFlexGrid_h, &grid_view::row_col_changed,
                                                          [moment] { QThread::msleep(ulong(moment + 150)); });
    QTest::qWait(moment + 100);
    for (const char* c = "Alex"; *c; ++c)
        QTest::keyClick(f.VSFlexGrid_h, *c);
    QObject::disconnect(slow);
    ASSERT_GE(l.dest_row, 1);
    EXPECT_EQ(g_harbours.at(std::size_t(l.VSFlexGrid_h.row_data(l.dest_row))).name, QStringLiteral("Alexandria"));
    EXPECT_EQ(l.VSFlexGrid_h.current_row(), l.dest_row) << "the highlighted row is the destination";
}

// Neighbours share a beginning: "Ha" is Halifax, Hamilton and Havana (Hamburg, where the ship lies, is no
// destination). Typed anew, it picks the first of them after
// the highlighted row, and each "Ha" typed after a pause the next in turn, round to the first again.
TEST_F(hands, a_beginning_typed_again_in_the_destination_list_goes_on_to_the_next_harbour_with_it) {
    add_destinations({{"Aden", 45.0, 12.8}, {"Halifax", -63.6, 44.6}, {"Hamilton", -79.8, 43.3},
                     {"Havana", -82.4, 23.1}});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const harbour_logic& l = f.logic;
    const auto name_at = [&](int row) { return g_harbours.at(std::size_t(l.VSFlexGrid_h.row_data(row))).name; };
    const int moment = QGuiApplication::styleHints()->keyboardInputInterval();
    const auto type = [&](const char* typed) {
        QTest::qWait(moment + 100);
        for (const char* c = typed; *c; ++c)
            QTest::keyClick(f.VSFlexGrid_h, *c);
    };
    type("Ad");
    ASSERT_EQ(name_at(l.dest_row), QStringLiteral("Aden"));
    // The "Ha" rows in the list's order, from the one after Aden's round to the one before it.
    QStringList expected;
    const int rows = l.VSFlexGrid_h.rows() - 1;
    for (int i = 1; i <= rows; ++i) {
        const QString name = name_at((l.dest_row - 1 + i) % rows + 1);
        if (name.startsWith(QStringLiteral("Ha")))
            expected << name;
    }
    ASSERT_EQ(expected.size(), 3) << expected.join(QStringLiteral(", ")).toStdString();
    expected << expected.first();
    QStringList chosen;
    for (int i = 0; i < 4; ++i) {
        type("Ha");
        ASSERT_GE(l.dest_row, 1);
        chosen << name_at(l.dest_row);
        EXPECT_EQ(l.VSFlexGrid_h.current_row(), l.dest_row) << "the highlighted row is the destination";
    }
    EXPECT_EQ(chosen, expected);
}

// The player clicks an offer, then presses Down, End, Up and Home in the offer grid: the offer chosen, its
// highlight and its amount stay on the row clicked, and CHARTER takes that offer.
TEST_F(hands, keys_in_the_offer_grid_leave_the_chosen_offer_which_charter_takes) {
    const int16_t ROTTERDAM = add_rotterdam();
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 25000, 10, 20, 0, 30, 100, OFFER_OPEN});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, ROTTERDAM, 31000, 14, 28, 0, 30, 100, OFFER_OPEN});
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 27000, 11, 22, 0, 30, 100, OFFER_OPEN});
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    const harbour_logic& l = f.logic;
    const int row = offer_row_to(f, ROTTERDAM);
    ASSERT_GT(row, 0);
    click_item(f.VSFlexGrid2, row - 1, 1);
    const QString amount = f.Text1->text();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home, Qt::Key_Right}) {
        SCOPED_TRACE(key);
        QTest::keyClick(f.VSFlexGrid2, key);
        EXPECT_EQ(l.VSFlexGrid2.current_row(), row);
        EXPECT_EQ(l.VSFlexGrid2.selection().first_row, row);
        EXPECT_EQ(l.VSFlexGrid2.selection().last_row, row);
        EXPECT_EQ(f.Text1->text(), amount);
    }
    keep_photo(f, QStringLiteral("offer_grid_after_keys"));
    const int32_t aboard = cargo_count(ship());
    QTest::mouseClick(f.Command_docharter, Qt::LeftButton);
    ASSERT_EQ(cargo_count(ship()), aboard + 1) << rec.calls.join(" | ").toStdString();
    EXPECT_EQ(ship().c_frachtdest.item(aboard + 1), ROTTERDAM);
}
