// The office offscreen, opened with the main screen's office button: layout, activation, pages and leaving.
#include "tests/office/office_screen_fixture.h"

#include "tests/support/text_fit.h"

#include "core/formats.h"
#include "office/office_accounts.h"
#include "office/office_visit.h"
#include "platform/dib_image.h"
#include "platform/widgets/picbuf_widget.h"
#include "platform/widgets/grid_view.h"
#include "screens/office/market_panel.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkscheduler.h"
#include "screens/navigation.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

TEST_F(office_screen, the_office_button_opens_the_office_of_the_chosen_company) {
    twkbuero& b = open_office_of_first({0.25f}); // the visit counter: 0.25 x 10 + 1 = 3.5 -> 4
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(b.office_company, 0);
    EXPECT_EQ(g_world_from_main, 0);
    EXPECT_EQ(g_companies[0].buerozeit, 4);
    EXPECT_EQ(b.Label_binfo->text(), business_outlook(0));
    EXPECT_EQ(b.Label_binfo2->text(), business_outlook(0));
    EXPECT_TRUE(b.Label_binfo->text().contains(text("bu_ginfo5") + QStringLiteral("  0\r\n")));
    EXPECT_FALSE(b.Image_main->pixmap().isNull());
    EXPECT_FALSE(b.Frame1->isHidden());
    EXPECT_FALSE(b.Frame2->isHidden());
    for (QGroupBox* p : {b.Frame_pla, b.Frame_account, b.Frame_credit, b.Frame_repay, b.Frame_homeport})
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
    // The route page's lever is ready: its canvas shown, the sheet holding the clean copy.
    EXPECT_NE(b.lever.dib_lever_bg, 0);
    EXPECT_EQ(b.Picbuf_speed->buffer().shown_bitmap(), b.lever.dib_lever_bg);
    EXPECT_TRUE(b.Picbuf_strip->buffer().has_picture());
}

TEST_F(office_screen, a_computer_company_gets_no_office) {
    open();
    install_office_hooks();
    select(1);
    press(60, 130);
    EXPECT_TRUE(rec.calls.contains(QStringLiteral("message twkmain: ") + text("main_ai1a")));
    EXPECT_TRUE(buero_form().isHidden());
}

TEST_F(office_screen, panels_and_pages_stand_in_one_row) {
    twkbuero& b = open_office_of_first();
    EXPECT_EQ(place(b.Frame1), QRect(15, 240, 153, 281));
    EXPECT_EQ(place(b.Frame2), QRect(188, 240, 265, 281));
    EXPECT_EQ(place(b.Frame_homeport), QRect(188, 240, 585, 281));
    for (QGroupBox* p : {b.Frame_credit, b.Frame_repay, b.Frame_paym, b.Frame_rm, b.frame_shipname, b.Frame_account,
                         b.Frame_pla, b.Frame_ranking, b.Frame_marke, b.Frame_maint, b.Frame_training, b.Frame_ships})
        EXPECT_EQ(place(p), QRect(473, 240, 289, 281)) << p->objectName().toStdString();
    // Every panel and page stays inside the background's page panel, off the globe at its lower right.
    const QRect page_panel(11, 237, 755, 288), globe(744, 544, 32, 32);
    for (QGroupBox* p : {b.Frame1, b.Frame2, b.Frame_ships, b.Frame_boerse, b.Frame_stat, b.Frame_ranking}) {
        EXPECT_TRUE(page_panel.contains(place(p))) << p->objectName().toStdString();
        EXPECT_FALSE(place(p).intersects(globe)) << p->objectName().toStdString();
    }
    EXPECT_EQ(place(b.Frame_boerse), QRect(188, 240, 554, 281));
    EXPECT_EQ(place(b.Frame_stat), QRect(188, 240, 574, 281));
    EXPECT_EQ(place(b.Command_ret), QRect(50, 540, 120, 35));
    EXPECT_EQ(place(b.Label_binfo), QRect(494, 27, 287, 180));
    EXPECT_EQ(place(b.Picbuf_speed), QRect(620, 344, 207, 349));
    EXPECT_EQ(place(b.Picbuf_strip), QRect(109, 7, 462, 249));
    EXPECT_EQ(place(b.Command1), QRect(16, 24, 113, 25));
    EXPECT_EQ(place(b.Command11), QRect(8, 240, 249, 25));
    EXPECT_EQ(place(b.Command25), QRect(160, 208, 97, 25));
    EXPECT_EQ(b.Command1->text(), text("bu_command1"));
    EXPECT_EQ(b.Frame_pla->title(), text("officef_guv"));
    EXPECT_EQ(b.Command_pla->text(), text("bu_commandreturn"));
}

TEST_F(office_screen, profit_and_loss_shows_its_page_and_clear_starts_a_new_period) {
    CompanyRecord& c = g_companies[0];
    c.einrede = 80000;
    c.ausgaben = 30000;
    twkbuero& b = open_office_of_first();
    b.Command4->click();
    EXPECT_FALSE(b.Frame_account->isHidden());
    b.Command1->click();
    EXPECT_TRUE(b.Frame_account->isHidden()); // one page at a time
    EXPECT_FALSE(b.Frame_pla->isHidden());
    EXPECT_EQ(b.Label_pla[0]->text(), profit_and_loss_page(0).titles);
    EXPECT_TRUE(b.Label_pla[1]->text().startsWith(QStringLiteral("80,000.00 USD\r\n0.00 USD\r\n30,000.00 USD")));
    b.Command_Clear->click();
    EXPECT_EQ(c.einrede, 0);
    EXPECT_EQ(c.ausgaben, 0);
    EXPECT_EQ(c.barvermoegen, 1000000);
    EXPECT_FALSE(b.Frame_pla->isHidden());
    EXPECT_TRUE(b.Label_pla[1]->text().startsWith(QStringLiteral("0.00 USD\r\n0.00 USD\r\n0.00 USD\r\n0.00 USD\r\n0.00 USD")));
    b.Command_pla->click();
    EXPECT_TRUE(b.Frame_pla->isHidden());
}

TEST_F(office_screen, credit_is_refused_or_borrowed_through_the_request_page) {
    twkbuero& b = open_office_of_first();
    g_companies[0].statusreeder = 2;
    b.Command8->click();
    EXPECT_EQ(rec.calls.last(), message("bu_credacc1"));
    EXPECT_TRUE(b.Frame_credit->isHidden());

    g_companies[0].statusreeder = 3;
    b.Command8->click();
    EXPECT_FALSE(b.Frame_credit->isHidden());
    EXPECT_EQ(b.credit_limit, 100000);
    EXPECT_EQ(b.Frame_credit->title(), text("bu_credacc4"));
    b.Text1->setText(QStringLiteral("1,5"));
    b.Command_okcredit->click();
    EXPECT_EQ(rec.calls.last(), message("bu_okcred3"));
    EXPECT_EQ(g_companies[0].bankkredit, 1.5);
    EXPECT_TRUE(b.Frame_credit->isHidden());
    EXPECT_TRUE(b.Label_binfo->text().contains(QStringLiteral("1,000,001.50 USD")));

    b.Command8->click();
    b.Text1->setText(QStringLiteral("100000"));
    b.Command_okcredit->click(); // above the line that is left: refused, and the page closes
    EXPECT_EQ(rec.calls.last(), message("bu_okcred2"));
    EXPECT_TRUE(b.Frame_credit->isHidden());
}

TEST_F(office_screen, repaying_offers_the_whole_loan_first) {
    twkbuero& b = open_office_of_first();
    b.Command7->click();
    EXPECT_EQ(rec.calls.last(), message("bu_credrep1"));
    EXPECT_TRUE(b.Frame_repay->isHidden());

    g_companies[0].bankkredit = 50000;
    b.Command7->click();
    EXPECT_FALSE(b.Frame_repay->isHidden());
    EXPECT_EQ(b.Text_repay->text(), QStringLiteral("50000"));
    b.Text_repay->setText(QStringLiteral("60000"));
    b.Command_okrepay->click();
    EXPECT_EQ(rec.calls.last(), message("bu_repay4"));
    EXPECT_FALSE(b.Frame_repay->isHidden());
    b.Text_repay->setText(QStringLiteral("50000"));
    b.Command_okrepay->click();
    EXPECT_EQ(rec.calls.last(), message("bu_repay2"));
    EXPECT_TRUE(b.Frame_repay->isHidden());
    EXPECT_EQ(g_companies[0].bankkredit, 0);
    EXPECT_DOUBLE_EQ(g_companies[0].barvermoegen, 1000000 - 56000);
}

TEST_F(office_screen, an_activation_right_after_a_box_changes_nothing) {
    twkbuero& b = open_office_of_first();
    b.Command1->click();
    const int32_t visits = g_companies[0].buerozeit;
    g_companies[0].barvermoegen = 5;
    g_skip_activate = 1;
    b.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_FALSE(b.Frame_pla->isHidden());
    EXPECT_EQ(g_companies[0].buerozeit, visits);
    EXPECT_FALSE(b.Label_binfo->text().contains(QStringLiteral(" 5.00 USD")));
    b.Form_Activate(); // the next one refreshes and closes the page
    EXPECT_TRUE(b.Frame_pla->isHidden());
    EXPECT_TRUE(b.Label_binfo->text().contains(QStringLiteral(" 5.00 USD")));
}

TEST_F(office_screen, return_and_the_information_screens_bring_the_action_panel_back) {
    QStringList opened;
    g_navigation.show_twkgallery = [&] { opened << QStringLiteral("gallery"); };
    g_navigation.show_twkworld = [&] { opened << QStringLiteral("world ") + QString::number(g_world_performance); };
    twkbuero& b = open_office_of_first();
    g_navigation.show_twkgallery = [&] { opened << QStringLiteral("gallery"); };
    g_navigation.show_twkworld = [&] { opened << QStringLiteral("world ") + QString::number(g_world_performance); };

    // The home-port page in the place of the action panel, as its button leaves it.
    auto open_homeport = [&] {
        b.show();
        b.Frame_homeport->show();
        b.Frame2->hide();
    };
    open_homeport();
    b.Command25->click();
    EXPECT_FALSE(b.Frame2->isHidden());
    EXPECT_TRUE(b.Frame_homeport->isHidden());
    EXPECT_TRUE(b.isHidden());

    open_homeport();
    b.Command3->click();
    EXPECT_TRUE(b.Frame2->isHidden()); // the next activation shows it again
    EXPECT_TRUE(b.Frame_homeport->isHidden());
    b.Command16_perf->click();
    EXPECT_EQ(opened, QStringList({"gallery", "world 0", "world 1"}));

    // A screen that does not exist yet: the pages close and the office stays.
    g_navigation.show_twkscheduler = nullptr;
    b.show();
    b.Command1->click();
    b.Command_timer->click();
    EXPECT_TRUE(b.Frame_pla->isHidden());
    EXPECT_TRUE(b.isVisible());

    b.Command1->click();
    open_homeport();
    b.Command_ret->click();
    EXPECT_FALSE(b.Frame2->isHidden());
    EXPECT_FALSE(b.Frame_pla->isHidden()); // an open page stays open until the next activation
    EXPECT_TRUE(b.isHidden());
    EXPECT_TRUE(main_form().isVisible());
}

TEST_F(office_screen, the_route_pages_lever_draws_into_its_canvas) {
    twkbuero& b = open_office_of_first();
    b.lever.speed_max = 24;
    b.lever.speed_min = 6;
    b.lever.lever_pos = -10;
    b.redraw2_arrows();
    EXPECT_EQ(b.lever.lever_pos, 0);
    EXPECT_EQ(b.lever.speed_set, 24);
    // A second activation reloads the canvas but not the sheet.
    const vel_bitmap sheet = b.lever.dib_sprites;
    b.Form_Activate();
    EXPECT_EQ(b.lever.dib_sprites, sheet);
    EXPECT_EQ(b.Picbuf_speed->buffer().shown_bitmap(), b.lever.dib_lever_bg);
}

// With TWK_SCREENSHOTS naming a folder, the office with its profit-and-loss page is kept there as office_pla.png.
TEST_F(office_screen, the_profit_and_loss_page_can_be_photographed) {
    g_companies[0].einrede = 1250000;
    g_companies[0].einverk = 40000;
    g_companies[0].ausgaben = 830500.25;
    g_companies[0].ausgzins = 12000;
    g_companies[0].bankkredit = 150000;
    twkbuero& b = open_office_of_first();
    b.Command1->click();
    const QImage shot = b.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(800, 600));
    const QByteArray folder = qgetenv("TWK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/office_pla.png")));
    }

    // The photograph holds the page: where it stands the office without it looks different, elsewhere alike.
    b.Command_pla->click();
    const QImage without = b.grab().toImage();
    const QRect page = place(b.Frame_pla);
    EXPECT_TRUE(shot.copy(page) != without.copy(page)) << "the page is missing from the photograph";
    EXPECT_TRUE(shot.copy(place(b.Frame1)) == without.copy(place(b.Frame1))) << "the action panel changed";
}

// The hidden office keeps no lever sheet; back from the scheduler (shown without an activation) the lever is drawn
// where it stood.
TEST_F(office_screen, the_lever_sheet_goes_while_the_office_is_hidden_and_the_lever_comes_back_as_it_stood) {
    install_office_hooks();
    twkbuero& b = open_office_of_first();
    b.lever.speed_max = 24;
    b.lever.speed_min = 6;
    b.lever.lever_pos = 80;
    b.lever.lever_shown = 60;
    b.redraw2_arrows();
    const double speed = b.lever.speed_set;
    const QImage canvas = image_from_dib(b.lever.dib_lever_bg);

    QTest::mouseClick(b.Command_timer, Qt::LeftButton);
    ASSERT_TRUE(scheduler_form().isVisible());
    EXPECT_TRUE(b.isHidden());
    EXPECT_EQ(b.lever.dib_sprites, 0);
    EXPECT_EQ(b.lever.dib_sprite_mask, 0);

    QTest::mouseClick(scheduler_form().Command1, Qt::LeftButton);
    ASSERT_TRUE(b.isVisible());
    ASSERT_NE(b.lever.dib_sprites, 0);
    EXPECT_EQ(b.Picbuf_speed->buffer().shown_bitmap(), b.lever.dib_lever_bg);
    EXPECT_EQ(image_from_dib(b.lever.dib_lever_bg), canvas);
    EXPECT_DOUBLE_EQ(b.lever.speed_set, speed);
    keep_photo(b, QStringLiteral("office_lever_after_scheduler"));
    // The lever still moves and draws.
    b.lever.lever_pos = 0;
    b.redraw2_arrows();
    EXPECT_NE(image_from_dib(b.lever.dib_lever_bg), canvas);
    delete &scheduler_form();
}

} // namespace

// The freight market opened by its button: its frames and lists lie apart inside the play area (the freight type
// frame once covered the destination frame's last option, "South America"), each option row shows whole inside
// its frame, and no picture of another screen stands behind them.
TEST_F(office_screen, the_freight_markets_frames_lie_apart_and_show_every_option) {
    twkbuero& b = open_office_of_first();
    QTest::mouseClick(b.Command_frachtboerse, Qt::LeftButton);
    market_panel& m = *b.market;
    ASSERT_TRUE(b.Picture_res->isVisible());
    EXPECT_TRUE(m.Image_back->pixmap().isNull());
    const QWidget* parts[] = {m.VSFlexGrid2, m.Frame_continents, m.Frame_continent, m.Frame_frinfo, m.Frame_sel,
                              m.Command30, m.List_h2, m.Label_yships, m.List_s2, m.Frame_com, m.Command_resret};
    for (const QWidget* a : parts) {
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(a->geometry())) << a->objectName().toStdString();
        for (const QWidget* other : parts) {
            if (a != other) {
                EXPECT_FALSE(a->geometry().intersects(other->geometry()))
                    << a->objectName().toStdString() << " and " << other->objectName().toStdString();
            }
        }
    }
    for (const auto* options : {&m.Option_continents, &m.Option_continent})
        for (const QRadioButton* o : *options)
            EXPECT_TRUE(o->parentWidget()->rect().contains(o->geometry())) << o->text().toStdString();
    EXPECT_EQ(m.Option_continent[7]->text(), QStringLiteral("South America"));
}

// The ships' figures together fall short of the expenses by the company's overhead (Singapore at 25 % income
// tax: 1,500 USD a day, 91,500 USD over 61 days). The profit-and-loss page names it in a line under its eleven,
// whole and clear of them, and follows a new home harbour.
TEST_F(office_screen, the_profit_and_loss_page_names_the_overhead_no_ship_carries) {
    g_companies[0].hometown = 1;
    g_harbours.at(1).einkommensteuer = 0.25;
    g_companies[0].ausgaben = 1122332.87;
    twkbuero& b = open_office_of_first();
    b.Command1->click();
    ASSERT_FALSE(b.Frame_pla->isHidden());
    EXPECT_EQ(b.Label_pla[0]->text(), profit_and_loss_page(0).titles);
    EXPECT_TRUE(b.Label_pla_overhead[0]->isVisible());
    EXPECT_EQ(b.Label_pla_overhead[0]->text(), QStringLiteral("Daily overhead, no ship:"));
    EXPECT_EQ(b.Label_pla_overhead[1]->text(), QStringLiteral("1,500.00 USD"));
    for (const QLabel* column : b.Label_pla)
        EXPECT_LE(column->y() + column->fontMetrics().lineSpacing() * 11, b.Label_pla_overhead[0]->y())
            << column->objectName().toStdString();
    EXPECT_LE(b.Label_pla_overhead[0]->geometry().bottom(), b.Command_stat->y());
    const QStringList crowded = crowded_texts(*b.Frame_pla);
    EXPECT_TRUE(crowded.isEmpty()) << crowded_report(QStringLiteral("profit and loss"), crowded);
    keep_photo(b, QStringLiteral("office_pla_overhead"));

    b.Command_pla->click();
    g_companies[0].hometown = 0;
    g_harbours.at(0).einkommensteuer = 0; // Hamburg, without income tax
    b.Command1->click();
    EXPECT_EQ(b.Label_pla_overhead[1]->text(), QStringLiteral("1,000.00 USD"));
}
