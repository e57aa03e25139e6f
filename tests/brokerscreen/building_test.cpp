// The broker's building offscreen: entering, the hot spots and their edges, the floors and their lists, the
// films, the captions, the owner line, the skip after a message box.
#include "broker_screen_fixture.h"

#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/pictures.h"
#include "screens/navigation.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using building = broker_screen;

} // namespace

TEST_F(building, every_picture_and_film_the_building_asks_for_is_in_the_data_set) {
    QStringList names = {QStringLiteral("images\\elevator"), QStringLiteral("images\\broker1"),
                         QStringLiteral("images\\broker2"), QStringLiteral("images\\shipbroker1"),
                         QStringLiteral("images\\shipbroker2")};
    for (int i = 1; i <= 10; ++i)
        for (const char* suffix : {"OVR.bmp", "DWN.bmp", "UP.bmp"})
            names << QStringLiteral("images\\btn_elev\\BTN-%1-%2").arg(i).arg(QLatin1String(suffix));
    for (const char* stem : {"btn_kara1\\BTN-ELEVATOR-", "btn_kara1\\BTN-buyship-", "btn_kara2\\BTN-yes-buy-",
                             "btn_kara2\\BTN-cancel-"})
        for (const char* suffix : {"OVR.bmp", "DWN.bmp"})
            names << QStringLiteral("images\\") + QLatin1String(stem) + QLatin1String(suffix);
    for (const QString& name : names) {
        const QString file = find_picture_file(g_app_path + name);
        EXPECT_TRUE(QFileInfo(file).isFile()) << name.toStdString();
        EXPECT_FALSE(file.endsWith(QLatin1String(".bmp"))) << name.toStdString();
    }
    for (const char* film : {"liners", "hightech", "special", "preowned", "lowcost"})
        EXPECT_TRUE(QFileInfo(game_path(g_app_path + QStringLiteral("anim2021\\") + QLatin1String(film) +
                                        QStringLiteral(".avi")))
                        .isFile())
            << film;
}

// Entering shows the elevator with its buttons armed, the owner lines hidden and the captions set.
TEST_F(building, entering_shows_the_armed_elevator_and_sets_the_captions) {
    enter();
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
    EXPECT_EQ(form->elevator_armed, 1);
    EXPECT_FALSE(form->teg3dp1->isVisible());
    EXPECT_EQ(form->teg3dp1->text(), QStringLiteral("EXIT shipbroker"));
    EXPECT_FALSE(form->label_reeder[0]->isVisible());
    EXPECT_FALSE(form->Picture_fr2->isVisible());
    EXPECT_FALSE(form->Image_main->pixmap().isNull());
    EXPECT_EQ(form->geometry().size(), QSize(800, 600));
    EXPECT_EQ(form->Frame4->title(), get_text(QStringLiteral("kara_ada4a1")));
    EXPECT_EQ(form->Command2->text(), get_text(QStringLiteral("kara_ada3a2")));
    EXPECT_EQ(form->Command1->text(), get_text(QStringLiteral("kara_ada3a2")));
    EXPECT_EQ(form->Command3->text(), get_text(QStringLiteral("kara_ada3a2")));
    EXPECT_EQ(form->teg3dp6->text(), get_text(QStringLiteral("kara_ada4a4")));
    EXPECT_EQ(form->Label_fr2c->text(), get_text(QStringLiteral("kara_ada1a3")));
    EXPECT_EQ(form->Frame_equip->title(), get_text(QStringLiteral("kara_ada5a1")));
}

// The shared edge of two buttons (y 112 at x 100) belongs to the upper one; x 20 and 491 lie on a button,
// 19 and 492 do not.
TEST_F(building, the_elevators_hot_spots_and_their_edges) {
    enter();
    const struct {
        int x, y;
        int16_t code;
    } table[] = {{100, 112, 201}, {100, 116, 202}, {20, 90, 201}, {491, 90, 201}, {19, 90, 0},
                 {492, 90, 0},   {100, 509, 210}, {100, 510, 0},  {100, 66, 0},  {300, 460, 209}};
    for (const auto& row : table) {
        point(row.x, row.y);
        EXPECT_EQ(form->hot_code, row.code) << row.x << "," << row.y;
    }
    point(100, 112);
    EXPECT_TRUE(form->Image_high->isVisible());
    EXPECT_EQ(form->Image_high->geometry(), QRect(20, 67, 471, 48));
    EXPECT_EQ(form->hot_picture, g_app_path + QStringLiteral("images\\btn_elev\\BTN-1-"));
    // The pointer now lies on the highlight itself, which keeps it.
    QMouseEvent over_highlight(QEvent::MouseMove, QPointF(50, 20), QPointF(50, 20), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
    QCoreApplication::sendEvent(form->Image_high, &over_highlight);
    EXPECT_TRUE(form->Image_high->isVisible());
    EXPECT_EQ(form->hot_code, 201);
    point(600, 300);
    EXPECT_FALSE(form->Image_high->isVisible());
    EXPECT_EQ(form->shown_hot_code, 0);
}

// A pointer on the shared edge opens the upper floor.
TEST_F(building, the_shared_edge_opens_the_upper_floor) {
    add_floor_type(QStringLiteral("Cruise 2000"), QStringLiteral("LINERS"), QStringLiteral("PASSENGERS"), 2028);
    enter();
    press(100, 112);
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_EQ(g_kara.kara_category, QStringLiteral("liners"));
    EXPECT_TRUE(form->Picture_fr2->isVisible());
    EXPECT_EQ(form->List1->count(), 1);
    EXPECT_TRUE(form->MMControl1->file_name().endsWith(QStringLiteral("/anim2021/liners.avi")));
}

// A click with no move before it (the building or a floor shown under a still pointer) comes to the picture
// beneath the buttons and still works the button there: the elevator, the floor's elevator button.
TEST_F(building, a_click_with_no_move_before_it_works_the_button_under_the_pointer) {
    add_floor_type(QStringLiteral("Cruise 2000"), QStringLiteral("LINERS"), QStringLiteral("PASSENGERS"), 2028);
    enter();
    const auto click_still = [](QWidget* background, QPoint at) {
        send_mouse(background, QEvent::MouseButtonPress, at);
        send_mouse(background, QEvent::MouseButtonRelease, at);
    };
    click_still(form->Image_main, QPoint(100, 112));
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_TRUE(form->Picture_fr2->isVisible());
    form->Image_high2->hide();
    click_still(form->Picture_fr2, QPoint(80, 550));
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
    EXPECT_FALSE(form->Picture_fr2->isVisible());
}

// The offer floor's hot spots, and the labels: the data labels pass the point beneath them, the others lie
// in no hot spot.
TEST_F(building, an_offer_floors_buttons_and_its_labels) {
    enter();
    ride_to(203);
    EXPECT_FALSE(form->Image_high->isVisible());
    point(80, 550);
    EXPECT_EQ(form->hot_code, KARA_HOT_ELEVATOR);
    EXPECT_TRUE(form->Image_high2->isVisible());
    EXPECT_EQ(form->Image_high2->geometry(), QRect(12, 526, 149, 51));
    point(193, 516);
    EXPECT_EQ(form->hot_code, KARA_HOT_BUY);
    point(100, 90); // an elevator button's place does nothing on a floor
    EXPECT_EQ(form->hot_code, KARA_HOT_NONE);
    EXPECT_FALSE(form->Image_high2->isVisible());

    form->Picture_fr2->show();
    QMouseEvent over_info(QEvent::MouseMove, QPointF(100, 255), QPointF(100, 255), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(form->Label_info1, &over_info); // 208 + 100, 272 + 255: the buy button
    EXPECT_EQ(form->hot_code, KARA_HOT_BUY);
    QMouseEvent over_price(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Label_price, &over_price);
    EXPECT_EQ(form->hot_code, KARA_HOT_NONE);
    EXPECT_FALSE(form->Image_high2->isVisible());
}

// In 2030 the new cargo floor lists this year's type alone and one of 2026 with its stock; the tanker floor
// plays the new cargo ships' film while its offers are tankers.
TEST_F(building, the_floors_lists_and_films) {
    add_floor_type(QStringLiteral("Old Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2022);
    add_floor_type(QStringLiteral("New Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2030);
    add_floor_type(QStringLiteral("Mid Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2026, 20000, 3);
    add_floor_type(QStringLiteral("Gas Carrier"), QStringLiteral("SPECIAL"), QStringLiteral("TANKER"), 2029);
    enter();
    ride_to(203);
    ASSERT_EQ(form->List1->count(), 2);
    EXPECT_EQ(form->List1->item(0)->text(), QStringLiteral("New Box"));
    EXPECT_EQ(form->List1->item(1)->text(), QStringLiteral("3x Mid Box"));
    EXPECT_EQ(form->List1->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_TRUE(form->List1->isEnabled());
    EXPECT_EQ(form->Label_info1->text(), QStringLiteral("-select a ship-"));
    EXPECT_TRUE(form->label_reeder[1]->isVisible());
    EXPECT_FALSE(form->Picbuf_shipbuy->isVisible());

    press_elevator_button();
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
    EXPECT_FALSE(form->Picture_fr2->isVisible());
    EXPECT_FALSE(form->label_reeder[0]->isVisible());
    ride_to(202);
    EXPECT_EQ(g_kara.kara_category, QStringLiteral("tanker"));
    EXPECT_TRUE(form->MMControl1->file_name().endsWith(QStringLiteral("/anim2021/hightech.avi")));
    ASSERT_EQ(form->List1->count(), 1);
    EXPECT_EQ(form->List1->item(0)->text(), QStringLiteral("Gas Carrier"));
    press_elevator_button();
    ride_to(205);
    EXPECT_TRUE(form->MMControl1->file_name().endsWith(QStringLiteral("/anim2021/preowned.avi")));
    ASSERT_EQ(form->List1->count(), 1);
    EXPECT_EQ(form->List1->item(0)->text(), QStringLiteral("4x Old Box"));
}

// Floor 209 without ships: the message, and the elevator stays on screen and keeps working.
TEST_F(building, the_sale_floor_without_ships_keeps_the_player_at_the_elevator) {
    add_floor_type(QStringLiteral("New Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2030);
    enter();
    ride_to(209);
    EXPECT_EQ(boxes, QStringList{box("karainfo2")});
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
    EXPECT_EQ(form->elevator_armed, 1);
    EXPECT_FALSE(form->Frame4->isVisible());
    EXPECT_FALSE(form->label_reeder[0]->isVisible());
    // The box closing re-activated the broker, which only cleared the flag.
    EXPECT_EQ(g_skip_activate, 0);
    ride_to(203);
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_EQ(form->List1->count(), 1);
}

// A company with 0 status points and 1,500 USD: "S=0" on both owner lines.
TEST_F(building, the_owner_line_on_every_floor) {
    CompanyRecord& c = g_companies.at(0);
    c.statusreeder = 0;
    c.barvermoegen = 1500;
    enter();
    const QString line = get_text(QStringLiteral("shipowner1")) + QStringLiteral(" Anna\nS=0, ") +
                         get_text(QStringLiteral("money2")) + QStringLiteral(" 1,500.00 USD");
    EXPECT_EQ(form->label_reeder[0]->text(), line);
    EXPECT_EQ(form->label_reeder[1]->text(), line);
    ride_to(207);
    EXPECT_TRUE(form->label_reeder[0]->isVisible());
    EXPECT_TRUE(form->Frame5->isVisible());
    EXPECT_EQ(form->kara_mode, 1207);
    EXPECT_EQ(form->Label_consult->text(), shown(get_text(QStringLiteral("karainfo_x1"))));
    form->Command2->click();
    EXPECT_FALSE(form->Frame5->isVisible());
    EXPECT_FALSE(form->label_reeder[0]->isVisible());
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
}

// A message box over the broker sets the skip flag: the activation that follows changes nothing.
TEST_F(building, the_activation_after_a_message_box_changes_nothing) {
    add_floor_type(QStringLiteral("New Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2030);
    enter();
    ride_to(203);
    g_skip_activate = 1;
    form->Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_TRUE(form->Picture_fr2->isVisible());
}

// The slide: a pick starts it at the type's speed; a slide whose picture buffer is hidden stops its timer.
TEST_F(building, the_offer_slide_runs_until_its_picture_is_hidden) {
    add_floor_type(QStringLiteral("New Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2030);
    enter();
    ride_to(203);
    form->List1->setCurrentRow(0);
    EXPECT_TRUE(form->Picbuf_shipbuy->isVisible());
    EXPECT_EQ(form->Picbuf_shipbuy->geometry(), QRect(196, 72, 477, 150));
    EXPECT_TRUE(form->Timer_slide->isActive());
    EXPECT_EQ(form->kara_slide_speed, 15);
    EXPECT_EQ(g_slide_ready, 1);
    form->Picbuf_shipbuy->hide();
    form->Timer_slide_Timer();
    EXPECT_FALSE(form->Timer_slide->isActive());
    press_elevator_button();
    EXPECT_EQ(g_slide_ready, 0);
}

// The main screen's broker button is a real entry: a box closed earlier over the main screen leaves its flag,
// which must not cost the building its set-up.
TEST_F(building, the_broker_button_enters_even_after_a_box_over_the_main_screen) {
    install_broker_hooks();
    g_skip_activate = 1;
    call_hook(g_navigation.show_twkshipbroker);
    twkshipbroker& b = broker_form();
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_EQ(b.elevator_armed, 1);
    EXPECT_EQ(b.kara_mode, KARA_ELEVATOR);
    EXPECT_FALSE(b.Image_main->pixmap().isNull());
    b.hide();
}

// The way out is there on the floors from the first visit, before any invoice, above each floor's panel, inside
// the play area and clear of the offer panel's ELEVATOR and BUY buttons; a click on it leaves the building.
TEST_F(building, the_exit_shows_on_every_floor_clear_of_the_panels_buttons) {
    add_own_ship(QStringLiteral("Gull"),
                 add_floor_type(QStringLiteral("New Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2030));
    const QRect play_area(0, 0, 800, 600), elevator(12, 526, 149, 51), buy(193, 516, 357, 41);
    enter();
    EXPECT_FALSE(form->teg3dp1->isVisible());
    for (const int16_t floor : {203, 208, 209}) {
        SCOPED_TRACE(floor);
        ride_to(floor);
        ASSERT_TRUE(form->teg3dp1->isVisible());
        const QRect exit = form->teg3dp1->geometry();
        EXPECT_TRUE(play_area.contains(exit));
        EXPECT_FALSE(exit.intersects(elevator));
        EXPECT_FALSE(exit.intersects(buy));
        EXPECT_EQ(form->childAt(exit.center()), form->teg3dp1);
        if (floor == 203)
            press_elevator_button();
        else if (floor == 208)
            QTest::mouseClick(form->Command1, Qt::LeftButton);
    }
    QTest::mouseClick(form->teg3dp1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

// A floor with more types than its list shows: the wheel over the list scrolls it, down and back up, and picks
// nothing, as on every other list of the game.
TEST_F(building, the_wheel_over_a_floors_list_scrolls_it) {
    for (int i = 0; i < 30; ++i)
        add_floor_type(QStringLiteral("Heavy-Lift Multipurpose %1").arg(i), QStringLiteral("CARGO"),
                       QStringLiteral("CONTAINER"), 2030);
    enter();
    ride_to(203);
    ASSERT_EQ(form->List1->count(), 30);
    QScrollBar* bar = form->List1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);
    const QPoint middle = form->List1->rect().center();
    turn_wheel(form->List1, middle, -3);
    const int scrolled = bar->value();
    EXPECT_GT(scrolled, 0);
    turn_wheel(form->List1, middle, -3);
    EXPECT_GT(bar->value(), scrolled);
    for (int notch = 0; notch < 12; ++notch)
        turn_wheel(form->List1, middle, 1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(form->List1->currentRow(), -1);
    EXPECT_EQ(form->Label_info1->text(), QStringLiteral("-select a ship-"));
}
