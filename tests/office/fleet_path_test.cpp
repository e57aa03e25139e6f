// The whole path offscreen: a reservation in the office market, a ship at sea sent there on a new route, and the
// reserved offer chartered on arrival; then the scheduler shows what is left.
#include "tests/main/main_fixture.h"

#include "harbour/harbour_logic.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/navigation.h"
#include "screens/office/market_panel.h"
#include "screens/office/route_frame.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkscheduler.h"
#include "simulation/freight_market.h"
#include "tests/support/input_steps.h"
#include "tests/support/text_fit.h"
#include "platform/event_loop.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

constexpr int16_t HAMBURG = 0, SINGAPORE = 1;
constexpr int16_t ANNA = 0, BEN = 1;
constexpr int16_t COFFEE = 1;

class fleet_path : public main_screen {
protected:
    void SetUp() override {
        main_screen::SetUp();
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        g_harbours.at(HAMBURG).x = 10;
        g_harbours.at(HAMBURG).y = -53.5;
        g_harbours.at(SINGAPORE).x = 103.8;
        g_harbours.at(SINGAPORE).y = -1.3;
        for (const char* name : {"Ballast", "Coffee"}) {
            GoodsRecord g;
            g.warenname = QString::fromLatin1(name);
            g.bildname = QString::fromLatin1(name).toLower();
            add_goods(g);
        }
        ShipTypeRecord t;
        t.sub_typ = QStringLiteral("CONTAINER");
        t.TEU = 500;
        t.dwt = 8000;
        t.kw = 20000;
        t.treibstoffverbrauch = 180;
        t.max_geschw = 20;
        add_ship_type(t);
        install_office_hooks();
    }
    void TearDown() override {
        buero_form().hide();
        delete &buero_form();
        delete &scheduler_form();
        if (main_form_exists())
            delete &main_form();
        main_screen::TearDown();
    }
    static int16_t ship_of(int16_t company, const QString& name) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = company;
        s.name1 = name;
        s.bunker = 900;
        s.fahrtschub = 12;
        return int16_t(append_ship(s));
    }
    static void select_data(QListWidget* list, int data) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == data)
                list->item(i)->setSelected(true);
    }
};

TEST_F(fleet_path, reserve_in_the_office_send_a_ship_at_sea_and_charter_on_arrival) {
    // Anna's ship in the North Sea, bound for Singapore; Ben's ship lies in Hamburg.
    const int16_t mira = ship_of(ANNA, QStringLiteral("Mira"));
    ShipRecord& m = g_ships.at(std::size_t(mira));
    m.auf_see = 1;
    m.posx = 3.3;
    m.posy = -55.1;
    m.zielortidx = SINGAPORE;
    m.routenlenall = 8000;
    m.currentroutenpos = 100;
    const int16_t ben_ship = ship_of(BEN, QStringLiteral("Bruno"));
    g_ships.at(std::size_t(ben_ship)).ausgangsortidx = HAMBURG;

    open();
    select(0);
    press(60, 130); // the office button
    twkbuero& office = buero_form();
    ASSERT_TRUE(office.isVisible());
    clear_offer_lists(g_harbours.at(HAMBURG));
    append_offer(HAMBURG, PLACEHOLDER_OFFER);
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 40000, 200, 1600, 0, 20, 100, OFFER_OPEN});

    // The market: worldwide, the coffee row, reserved whole.
    office.Command_frachtboerse->click();
    market_panel& market = *office.market;
    ASSERT_TRUE(office.Picture_res->isVisible());
    market.Command30->click();
    ASSERT_EQ(market.engine.VSFlexGrid2.rows(), 2);
    market.engine.VSFlexGrid2.set_current_row(1);
    market.VSFlexGrid2_MouseUp();
    EXPECT_EQ(market.Text_use->text(), QStringLiteral("200"));
    EXPECT_FALSE(market.Image1->pixmap().isNull()); // the goods picture of the data set
    market.Command23->click();
    EXPECT_EQ(offer_at(HAMBURG, 2).o_frachtreserve, ANNA);
    EXPECT_DOUBLE_EQ(g_companies[ANNA].barvermoegen, 1000000 + 4000);
    EXPECT_TRUE(office.Label_binfo->text().contains(QStringLiteral("1,004,000")));
    market.Command_resret->click();
    EXPECT_FALSE(office.Picture_res->isVisible());

    // The route page: the one ship at sea is chosen at once; Hamburg, calculate, use.
    office.Command11->click();
    route_frame& route = *office.modmap;
    ASSERT_TRUE(office.Picture_modmap->isVisible());
    EXPECT_EQ(route.engine.route_ship, mira);
    EXPECT_TRUE(route.Label_info2->text().startsWith(text("as_using1a")));
    EXPECT_TRUE(route.Picbuf_rdisp->isVisible()) << "the page opens on the map";
    EXPECT_FALSE(route.VSFlexGrid1->isVisible()) << "the cargo grid waits for its button";
    keep_photo(office, QStringLiteral("route_page_opened"));
    select_data(route.List_h, HAMBURG);
    route.Command13->click();
    EXPECT_TRUE(route.Command14->isEnabled());
    ASSERT_GT(g_route_count, 2);
    route.Command14->click();
    EXPECT_FALSE(office.Picture_modmap->isVisible());
    EXPECT_EQ(m.zielortidx, HAMBURG);
    EXPECT_DOUBLE_EQ(m.currentroutenpos, 0);
    EXPECT_NEAR(m.c_routenposx.item(1), 3.3, 1e-9);
    EXPECT_TRUE(rec.calls.last().endsWith(text("bu_travel4b")));

    // The scheduler lists the reservation; the hidden office keeps no offers of the closed market.
    EXPECT_EQ(market.engine.VSFlexGrid2.rows(), 2);
    office.Command_timer->click();
    EXPECT_EQ(market.engine.VSFlexGrid2.rows(), 1);
    EXPECT_EQ(scheduler_form().lists.VSFlexGrid1.rows(), 2);
    scheduler_form().Command1->click();
    EXPECT_TRUE(office.isVisible());

    // Arrival in Hamburg: Ben may not load Anna's reservation, Anna's ship takes it.
    harbour_logic& desk = twkfreight_logic();
    auto try_charter = [&](int16_t ship, int16_t company) {
        desk.visit_sidx = ship;
        desk.visit_uidx = company;
        desk.visit_hidx = HAMBURG;
        desk.show_returnfreight();
        for (int r = 1; r < desk.VSFlexGrid2.rows(); ++r)
            if (desk.VSFlexGrid2.row_data(r) == 2)
                desk.sel_offer_row = int16_t(r);
        desk.Text1 = QStringLiteral("200");
        desk.Command_docharter_Click();
    };
    try_charter(ben_ship, BEN);
    EXPECT_EQ(cargo_count(g_ships.at(std::size_t(ben_ship))), 0);
    EXPECT_TRUE(rec.calls.last().contains(text("fr_frfor1b")));
    m.auf_see = 0;
    m.ausgangsortidx = HAMBURG;
    try_charter(mira, ANNA);
    ASSERT_EQ(cargo_count(m), 1);
    EXPECT_EQ(cargo_at(m, 1).c_frachtreserve, ANNA);
    EXPECT_EQ(cargo_at(m, 1).c_frachtdest, SINGAPORE);
    EXPECT_EQ(market_count(HAMBURG), 1); // only the placeholder is left
}

// The player chooses Houston in the freight market and an offer, looks at the cargo of one of "Your ships" (the
// grid shows it), and chooses Houston again: no harbour stays highlighted while the grid shows the ship, Houston's
// offers come back, and "reserve the freight" reserves the offer then chosen.
TEST_F(fleet_path, a_harbour_chosen_again_after_a_ships_cargo_brings_its_offers_back) {
    const int16_t mira = ship_of(ANNA, QStringLiteral("Mira"));
    g_ships.at(std::size_t(mira)).ausgangsortidx = HAMBURG;
    const int16_t houston = int16_t(add_harbour(harbour_named(QStringLiteral("Houston"))));
    open();
    select(0);
    press(60, 130); // the office button
    twkbuero& office = buero_form();
    ASSERT_TRUE(office.isVisible());
    clear_offer_lists(g_harbours.at(std::size_t(houston)));
    append_offer(houston, PLACEHOLDER_OFFER);
    append_offer(houston, FreightOfferRecord{COFFEE, SINGAPORE, 40000, 200, 1600, 0, 20, 100, OFFER_OPEN});
    QTest::mouseClick(office.Command_frachtboerse, Qt::LeftButton);
    market_panel& market = *office.market;
    ASSERT_TRUE(office.Picture_res->isVisible());
    const auto row_of = [](QListWidget* list, int data) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == data)
                return i;
        return -1;
    };
    const int houston_row = row_of(market.List_h2, houston);
    ASSERT_GE(houston_row, 0);
    ASSERT_GE(row_of(market.List_s2, mira), 0);

    click_item(market.List_h2, houston_row);
    ASSERT_EQ(market.engine.VSFlexGrid2.rows(), 2);
    click_item(market.VSFlexGrid2, 0, 1); // the offer's row, below the heading
    ASSERT_EQ(market.Text_use->text(), QStringLiteral("200"));
    click_item(market.List_s2, row_of(market.List_s2, mira));
    EXPECT_EQ(market.engine.market_ship, mira) << "the grid shows the ship's cargo";
    EXPECT_TRUE(market.List_h2->selectedItems().isEmpty()) << "Houston stays highlighted";

    click_item(market.List_h2, houston_row);
    ASSERT_EQ(market.engine.market_harbour, houston);
    ASSERT_EQ(market.engine.VSFlexGrid2.rows(), 2) << "Houston's offers";
    EXPECT_TRUE(market.List_s2->selectedItems().isEmpty());
    click_item(market.VSFlexGrid2, 0, 1);
    ASSERT_EQ(market.Text_use->text(), QStringLiteral("200"));
    rec.calls.clear();
    QTest::mouseClick(market.Command23, Qt::LeftButton);
    EXPECT_TRUE(rec.calls.isEmpty()) << rec.calls.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(offer_at(houston, 2).o_frachtreserve, ANNA);
    EXPECT_DOUBLE_EQ(g_companies[ANNA].barvermoegen, 1000000 + 4000);
}

} // namespace

namespace {

// The player clicks Havana in the freight market's harbour list and types "Hou", a letter every 100 ms, on a machine
// where each fill of the offer grid takes longer than that: the letters come in while the grid is still being filled
// for the one before. Houston is highlighted, the grid holds Houston's offers alone, a click on a row fills Freight
// Info with that row's offer, and "reserve the freight" reserves it.
TEST_F(fleet_path, a_harbour_typed_while_each_fill_takes_longer_than_a_letter_shows_and_books_its_own_offers) {
    const auto harbour = [](const char* name) { return int16_t(add_harbour(harbour_named(QString::fromLatin1(name)))); };
    const int16_t havana = harbour("Havana"), saigon = harbour("Ho Chi Minh City"), houston = harbour("Houston");
    open();
    select(0);
    press(60, 130); // the office button
    twkbuero& office = buero_form();
    ASSERT_TRUE(office.isVisible());
    // Rows of one number in each harbour, each harbour's its own: the amount tells whose offer a row is.
    for (const int16_t h : {havana, saigon, houston}) {
        clear_offer_lists(g_harbours.at(std::size_t(h)));
        append_offer(h, PLACEHOLDER_OFFER);
        for (const int16_t to : {HAMBURG, SINGAPORE})
            append_offer(h, FreightOfferRecord{COFFEE, to, 40000.0 + 1000 * h, 100.0 + h * 10 + to, 1600, 0, 20, 100,
                                               OFFER_OPEN});
    }
    QTest::mouseClick(office.Command_frachtboerse, Qt::LeftButton);
    market_panel& market = *office.market;
    const grid_model& grid = market.engine.VSFlexGrid2;
    const auto row_of = [](QListWidget* list, int data) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == data)
                return i;
        return -1;
    };
    click_item(market.List_h2, row_of(market.List_h2, havana));
    ASSERT_EQ(market.engine.market_harbour, havana);
    QTest::qWait(game_fresh_click_ms() + 100); // the player reads the market before typing
    int fills = 0;
    const QMetaObject::Connection slow = QObject::connect(&grid, &grid_model::modelAboutToBeReset, [&] {
        ++fills;
        QThread::msleep(150);
    });
    type_at_pace(office.windowHandle(), "Hou", 100);
    QObject::disconnect(slow);
    EXPECT_GE(fills, 3);
    ASSERT_EQ(market.List_h2->selectedItems().size(), 1);
    ASSERT_EQ(market.List_h2->selectedItems()[0]->data(Qt::UserRole).toInt(), houston) << "the list highlights Houston";
    EXPECT_EQ(market.List_h2->currentItem(), market.List_h2->selectedItems()[0]);
    ASSERT_EQ(grid.rows(), 3) << "Houston's two offers";
    for (int r = 1; r < grid.rows(); ++r)
        EXPECT_EQ(grid.row_tag(r), houston) << "row " << r << " is another harbour's offer";

    click_item(market.VSFlexGrid2, 0, 1); // the first row below the heading
    const int32_t k = grid.row_data(1);
    const FreightOfferRecord chosen = offer_at(houston, k);
    EXPECT_EQ(market.Text_use->text(), QString::number(chosen.o_frachtteu));
    EXPECT_TRUE(market.Label_resinfo->text().contains(text("bu_frresx2") + QStringLiteral(" Houston")))
        << market.Label_resinfo->text().toStdString();
    QTest::mouseClick(market.Command23, Qt::LeftButton);
    EXPECT_EQ(offer_at(houston, k).o_frachtreserve, ANNA);
    for (const int16_t h : {havana, saigon})
        for (int32_t i = 2; i <= 3; ++i)
            EXPECT_EQ(offer_at(h, i).o_frachtreserve, OFFER_OPEN) << g_harbours.at(std::size_t(h)).name.toStdString();
}

} // namespace

namespace {

// A point of a list's row or a grid's cell in the coordinates of the window that shows it.
QPoint in_window(QAbstractItemView* view, const QModelIndex& index) {
    return view->viewport()->mapTo(view->window(), view->visualRect(index).center());
}

// The player picks an offer of Houston: Freight Info shows its goods, amount and text. Then Havana, whose offers
// take long to list: the player clicks Havana's first row while the grid is still being filled, which chooses
// nothing. Freight Info is empty (no picture, amount, unit or text of Houston's offer), no cell of the grid is
// highlighted, and "reserve the freight" asks for an offer. Opened again after an offer was picked, the market shows
// no amount of it either.
TEST_F(fleet_path, a_grid_click_while_the_offers_are_listed_leaves_freight_info_and_the_grid_without_a_pick) {
    const auto harbour = [](const char* name) { return int16_t(add_harbour(harbour_named(QString::fromLatin1(name)))); };
    const int16_t havana = harbour("Havana"), houston = harbour("Houston");
    open();
    select(0);
    press(60, 130); // the office button
    twkbuero& office = buero_form();
    ASSERT_TRUE(office.isVisible());
    for (const int16_t h : {havana, houston}) {
        clear_offer_lists(g_harbours.at(std::size_t(h)));
        append_offer(h, PLACEHOLDER_OFFER);
        append_offer(h, FreightOfferRecord{COFFEE, SINGAPORE, 40000, 200.0 + h, 1600, 0, 20, 100, OFFER_OPEN});
        append_offer(h, FreightOfferRecord{COFFEE, HAMBURG, 30000, 300.0 + h, 1600, 0, 20, 100, OFFER_OPEN});
    }
    QTest::mouseClick(office.Command_frachtboerse, Qt::LeftButton);
    market_panel& market = *office.market;
    const grid_model& grid = market.engine.VSFlexGrid2;
    const auto list_row = [&](int16_t h) {
        for (int i = 0; i < market.List_h2->count(); ++i)
            if (market.List_h2->item(i)->data(Qt::UserRole).toInt() == h)
                return i;
        return -1;
    };
    const auto highlighted = [&] {
        QStringList cells;
        for (int r = 1; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c)
                if (grid.is_selected(r, c))
                    cells << QStringLiteral("%1,%2").arg(r).arg(c);
        return cells.join(QLatin1Char(' ')).toStdString();
    };
    const auto freight_info = [&] {
        return (market.Label_resinfo->text() + QLatin1Char('|') + market.Text_use->text() + QLatin1Char('|') +
                market.Label_use->text() + (market.Image1->isVisible() ? QStringLiteral("|picture") : QString()))
            .toStdString();
    };
    const std::string empty_info = "||";

    click_item(market.List_h2, list_row(houston));
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(highlighted(), "") << "nothing is picked yet";
    click_item(market.VSFlexGrid2, 0, 1);
    ASSERT_EQ(market.Text_use->text(), QString::number(offer_at(houston, grid.row_data(1)).o_frachtteu));
    ASSERT_TRUE(market.Image1->isVisible());
    ASSERT_NE(highlighted(), "");

    // The hand clicks Havana, then Havana's first row as soon as it is listed; the game is busy listing them.
    QWindow* window = office.windowHandle();
    const QMetaObject::Connection first_row =
        QObject::connect(&grid, &QAbstractItemModel::rowsInserted, [&] {
            QObject::disconnect(first_row);
            queue_hand_click(window, in_window(market.VSFlexGrid2, grid.index(0, 3)));
        });
    queue_hand_click(window, in_window(market.List_h2, market.List_h2->model()->index(list_row(havana), 0)));
    do_events();
    QTest::qWait(50);
    QObject::disconnect(first_row);
    ASSERT_EQ(market.engine.market_harbour, havana);
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(freight_info(), empty_info);
    EXPECT_EQ(highlighted(), "");
    rec.calls.clear();
    QTest::mouseClick(market.Command23, Qt::LeftButton);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkbuero: ") + text("bu_resf1")});

    // Picked, left and opened again: nothing of the pick is shown.
    click_item(market.VSFlexGrid2, 0, 1);
    ASSERT_NE(freight_info(), empty_info);
    QTest::mouseClick(market.Command_resret, Qt::LeftButton);
    QTest::mouseClick(office.Command_frachtboerse, Qt::LeftButton);
    EXPECT_EQ(freight_info(), empty_info);
}

} // namespace
