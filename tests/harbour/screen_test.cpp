// The harbour screen offscreen: lying over the main screen, the board and its gauges, the wall's hot spots, the
// dispatcher and its panels, the ways out of a visit.
#include "screen_fixture.h"
#include "platform/event_loop.h"

#include "screenkit/pictures.h"
#include "platform/widgets/grid_view.h"
#include "tests/support/text_fit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The instrument picture's pixel inside a band, for comparing the gauges with.
QRgb band_colour(int16_t band) {
    picbuf p;
    p.load(QStringLiteral(TWK_SOURCE_DIR "/data/images/captwall_instrument.png"));
    return p.picture().pixel(5, band + 5);
}

} // namespace

TEST_F(harbour_screen, the_port_stay_opens_the_screen_over_the_main_screen_and_settles_the_freight) {
    open();
    form->move(37, 21);
    twkfreight& f = visit_screen();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pos(), form->pos());
    EXPECT_EQ(f.size(), form->size());
    EXPECT_EQ(f.Image_main->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(f.Image_main->buffer().width(), 800);
    EXPECT_FALSE(f.Image_high->isVisible());
    EXPECT_EQ(g_harbour_visit_ready, 1);
    EXPECT_EQ(g_screen_busy, 1);
    EXPECT_EQ(g_companies.at(0).barvermoegen, 1000000 + 40000);
    EXPECT_EQ(cargo_count(ship()), 1);
    EXPECT_TRUE(rec.calls.isEmpty()) << rec.calls.join(" | ").toStdString();

    EXPECT_EQ(f.Label_info1[1]->text(), QStringLiteral("Anna Lines"));
    EXPECT_EQ(f.Label_info1[3]->text(), QStringLiteral("1,040,000.00 USD"));
    EXPECT_EQ(f.Label_info1[5]->text(), QStringLiteral("Mira"));
    EXPECT_EQ(f.Label_info1[9]->text(), QStringLiteral("250.0t (25%)"));
    EXPECT_EQ(f.Label_info1[11]->text(), QStringLiteral("40,000.00 USD"));
    EXPECT_EQ(f.Label_info1[5]->geometry(), QRect(141, 106, 155, 20));
    EXPECT_TRUE(f.Label_info2->text().startsWith(text("fr_harb1") + QStringLiteral(": Hamburg\r\n")));
    // The condition of 80 % shows the band from row 15 over 124 pixels, the fuel of 25 % the band from row 45.
    ASSERT_TRUE(f.Picbuf1->isVisible());
    EXPECT_EQ(f.Picbuf1->geometry(), QRect(141, 142, 155, 14));
    EXPECT_EQ(pixel(f.Picbuf1, 5, 5), band_colour(15));
    EXPECT_EQ(pixel(f.Picbuf1, 123, 5), band_colour(15));
    EXPECT_NE(pixel(f.Picbuf1, 125, 5), band_colour(15));
    EXPECT_EQ(pixel(f.Picbuf2, 5, 5), band_colour(45));
    EXPECT_NE(pixel(f.Picbuf2, 40, 5), band_colour(45));
}

// Moving within a hot spot keeps the highlight as it is; moving to the next one lays it there with that
// button's hover picture; off the spots it hides.
TEST_F(harbour_screen, the_highlight_follows_the_pointer_over_the_hot_spots) {
    twkfreight& f = visit_screen();
    point(f, 100, 420);
    EXPECT_EQ(f.hot_spot, SERVICE_REFUEL);
    ASSERT_TRUE(f.Image_high->isVisible());
    EXPECT_EQ(f.Image_high->geometry(), QRect(22, 410, 256, 40));
    EXPECT_EQ(f.hot_picture, g_app_path + QStringLiteral("\\images\\btn_capt\\BTN-Refuel-"));
    f.Image_high->buffer().create_blank(4, 4, game_rgb(1, 2, 3)); // a mark a reload would replace
    point(f, 200, 440);
    EXPECT_EQ(f.Image_high->buffer().width(), 4);
    point(f, 200, 470);
    EXPECT_EQ(f.hot_spot, SERVICE_FREIGHT);
    EXPECT_EQ(f.Image_high->geometry(), QRect(22, 450, 256, 40));
    EXPECT_EQ(f.Image_high->buffer().width(), 256);
    point(f, 600, 100);
    EXPECT_EQ(f.hot_spot, 0);
    EXPECT_FALSE(f.Image_high->isVisible());
    f.Image_high_MouseUp(1, 0, 0, 0); // nothing under the pointer: nothing opens
    EXPECT_FALSE(f.Picture_charter->isVisible());
}

TEST_F(harbour_screen, the_dispatcher_ignores_unknown_services) {
    twkfreight& f = visit_screen();
    for (int16_t mode : {0, 6, -1}) {
        f.do_service(mode);
        for (QWidget* p : {f.Picture_repair, f.Picture_refuel, f.Picture_charter, f.Picture_layup})
            EXPECT_FALSE(p->isVisible()) << mode;
        EXPECT_TRUE(f.Picbuf1->isVisible());
        EXPECT_TRUE(rec.calls.isEmpty());
    }
}

// The charter spot opens the freight panel over the wall with the cargo, tinted as aboard at arrival, and the
// harbour's offers; BACK brings the wall and its gauges again.
TEST_F(harbour_screen, the_freight_panel_and_back) {
    twkfreight& f = visit_screen();
    harbour_logic& l = f.logic;
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 9000, 4, 40, 0, 9, 500, OFFER_OPEN});
    l.dest_row = 3;
    press_spot(f, SERVICE_FREIGHT);
    ASSERT_TRUE(f.Picture_charter->isVisible());
    EXPECT_EQ(f.Picture_charter->geometry(), QRect(0, 0, 800, 600));
    EXPECT_FALSE(f.Picture_charter->pixmap().isNull());
    EXPECT_FALSE(f.Picbuf1->isVisible());
    EXPECT_FALSE(f.Picbuf2->isVisible());
    EXPECT_EQ(l.dest_row, NO_GRID_ROW);
    EXPECT_EQ(f.Label_hb->text(), QStringLiteral("Hamburg"));
    EXPECT_EQ(f.Label1->text(), text("fr_screen2") + QStringLiteral(" Mira:"));
    EXPECT_EQ(f.VSFlexGrid1->grid().rows(), 2);
    EXPECT_EQ(l.VSFlexGrid1.cell(1, 3).back, TINT_ON_BOARD);
    EXPECT_EQ(f.VSFlexGrid2->grid().rows(), 3); // the placeholder (a ship and a harbour are given) and the coffee
    EXPECT_FALSE(f.Label_shipteu->text().isEmpty());
    EXPECT_EQ(f.Command_doload->text(), text("fra_lev2e"));
    EXPECT_EQ(f.Frame_dest->title(), text("fra_lev2g"));
    EXPECT_TRUE(f.Check_over->isChecked());

    f.Command_charterback->click();
    EXPECT_FALSE(f.Picture_charter->isVisible());
    EXPECT_TRUE(f.Picture_charter->pixmap().isNull());
    EXPECT_TRUE(f.Picbuf1->isVisible());
    EXPECT_TRUE(f.Picbuf2->isVisible());
    EXPECT_EQ(g_screen_busy, 1);
}

// Repair opens its dock and goes back; refuelling opened from the freight panel goes back to it.
TEST_F(harbour_screen, service_panels_open_and_go_back) {
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_REPAIR);
    ASSERT_TRUE(f.Picture_repair->isVisible());
    EXPECT_FALSE(f.Picture_repair->pixmap().isNull());
    EXPECT_FALSE(f.Picbuf1->isVisible());
    f.Command_repairback->click();
    EXPECT_FALSE(f.Picture_repair->isVisible());
    EXPECT_TRUE(f.Picture_repair->pixmap().isNull());
    EXPECT_TRUE(f.Picbuf1->isVisible());

    press_spot(f, SERVICE_FREIGHT);
    f.Command1->click();
    ASSERT_TRUE(f.Picture_refuel->isVisible());
    EXPECT_TRUE(f.Label_fuel3->isVisible());
    EXPECT_EQ(f.Label_fuel3->text(), text("fr_screen3") + QStringLiteral(" 250.0t (25%)"));
    f.Command_refuelback->click();
    EXPECT_FALSE(f.Picture_refuel->isVisible());
    EXPECT_TRUE(f.Picture_charter->isVisible());
    EXPECT_FALSE(f.Picbuf1->isVisible());
    EXPECT_EQ(g_screen_busy, 1);
}

// Every service panel, with the escort's offer and the five arrival lines in the destination panel, shows its
// texts whole.
TEST_F(harbour_screen, every_service_panel_shows_its_texts_whole) {
    twkfreight& f = visit_screen();
    const auto check = [&](const char* step) {
        do_events();
        const QStringList found = crowded_texts(f);
        EXPECT_TRUE(found.isEmpty()) << crowded_report(QString::fromLatin1(step), found);
    };
    check("wall");
    keep_photo(f, QStringLiteral("wall_with_reserved_freight_notice"));
    press_spot(f, SERVICE_FREIGHT);
    // What a chosen destination shows, with long figures.
    f.Check_escorte->setText(text("fr_esco2"));
    f.Check_escorte->show();
    f.Label_escorte->setText(text("fr_esco3") + QStringLiteral(" 1,250,000.00 USD"));
    const QString days = QStringLiteral(" ") + text("k_super2c");
    f.Label_dist->setText(text("fr_calcinfo2") + QStringLiteral(" 11,834.5 nm\r\n =21,917.5 km\r\n") + text("fr_calcinfo3") +
                          QStringLiteral(" 37.9 ") + text("main_we1b") + QStringLiteral("\r\n") + text("fr_calcinfo4") +
                          QStringLiteral(" 12") + days + QStringLiteral("\r\n") + text("fr_calcinfo5") +
                          QStringLiteral(" Port Klang: 3") + days);
    check("freight panel with a destination");
    keep_photo(f, QStringLiteral("freight_panel_arrival_lines"));
    f.Command1->click();
    check("refuel");
    f.Command_refuelback->click();
    f.Command_charterback->click();
    for (const int16_t spot : {SERVICE_REPAIR, SERVICE_LAYUP}) {
        press_spot(f, spot);
        check(spot == SERVICE_REPAIR ? "repair" : "lay-up");
        keep_photo(f, spot == SERVICE_REPAIR ? QStringLiteral("repair_panel") : QStringLiteral("layup_panel"));
        for (QPushButton* back : {f.Command_repairback, f.Command_layupback})
            if (back->isVisible())
                back->click();
    }
}

TEST_F(harbour_screen, the_load_spot_asks_for_a_destination_first) {
    twkfreight& f = visit_screen();
    g_route_count = 40; // an old route does not count
    press_spot(f, SERVICE_LOAD);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkfreight: ") + text("fr_loadch1")});
    EXPECT_TRUE(f.Picbuf1->isVisible());
    EXPECT_EQ(g_screen_busy, 1);
}

// Lay-up: 100 days are refused and corrected to 99; 3 days lay the ship up and end the visit with the panel
// closed and the gauges hidden.
TEST_F(harbour_screen, laying_up_ends_the_visit) {
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_LAYUP);
    ASSERT_TRUE(f.Picture_layup->isVisible());
    EXPECT_EQ(f.Text_layup->text(), QStringLiteral("1"));
    EXPECT_EQ(f.Label_layup2->text(), text("fr_layinfo1"));
    EXPECT_EQ(f.Label_layup3a->text(), text("ship1") + QStringLiteral(" Mira\r\n") + text("company") +
                                           QStringLiteral(" Anna Lines\r\n") + text("fr_harb1") +
                                           QStringLiteral(": Hamburg\r\n"));
    EXPECT_EQ(f.Text_layup->geometry(), QRect(65, 407, 30, 15));
    f.Text_layup->setText(QStringLiteral("100"));
    f.Command_layup->click();
    EXPECT_EQ(f.Text_layup->text(), QStringLiteral("99"));
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkfreight: ") + text("fr_aufl1")});
    EXPECT_EQ(g_screen_busy, 1);

    f.Text_layup->setText(QStringLiteral("3"));
    f.Command_layup->click();
    EXPECT_EQ(ship().aufliegezeit, 3);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_FALSE(f.Picture_layup->isVisible());
    EXPECT_TRUE(f.Picture_layup->pixmap().isNull());
    EXPECT_FALSE(f.Picbuf1->isVisible());
    EXPECT_FALSE(f.Picbuf2->isVisible());
    EXPECT_TRUE(f.isVisible()); // the day step hides it once the main screen is back
}

// Customs detain a ship with smuggled goods right at arrival: the visit ends before the player can use it.
TEST_F(harbour_screen, a_detention_by_customs_ends_the_visit_at_arrival) {
    ship().schmuggelwert = 300000;
    ship().schmuggelart = 2;
    ship().schmuggelziel = HAMBURG;
    g_harbours.at(HAMBURG).zollgefahr = 1;
    open(); // the main screen draws numbers of its own as it opens
    script_random({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.9f, 0.1f, 0.5f, 0.5f, 0.5f});
    twkfreight& f = visit_screen();
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkfreight: ") + text("fr_cust1")});
    EXPECT_EQ(ship().aufliegezeit, 20);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(g_harbour_visit_ready, 1);
    EXPECT_FALSE(f.Picture1->isVisible());
    EXPECT_EQ(f.Label_info1[3]->text(), QStringLiteral("1,040,000.00 USD")); // the board shows the outcome
}

// Computer companies use the engine half alone: no screen is made or shown for them.
TEST_F(harbour_screen, a_computer_settlement_never_makes_the_screen) {
    ship().ownerindex = 1;
    twkfreight_logic().update_freight(s, 1, HAMBURG);
    EXPECT_FALSE(freight_form_exists());
    EXPECT_EQ(g_companies.at(1).barvermoegen, 1000000 + 40000);
}

// Every picture the harbour screen and its panels ask for is in the data set, at the size its place needs.
TEST_F(harbour_screen, its_pictures_are_in_the_data_set) {
    struct picture {
        QString stem;
        QSize size;
    };
    std::vector<picture> pictures{{"\\images\\captwall", {800, 600}},   {"\\images\\captwall_instrument", {155, 60}},
                                  {"\\images\\drydock", {800, 600}},    {"\\images\\refuel", {800, 600}},
                                  {"\\images\\layup", {800, 600}},      {"\\images\\modmap", {800, 600}},
                                  {"\\images\\freighti", {800, 600}},   {"\\images\\fuel2", {223, 345}},
                                  {"\\images\\fuelem1", {223, 345}},    {"\\images\\map1plan", {720, 360}}};
    for (int16_t spot = SERVICE_REPAIR; spot <= SERVICE_LOAD; ++spot)
        for (const char* state : {"OVR.bmp", "DWN.bmp", "UP.bmp"})
            pictures.push_back({QString::fromLatin1(wall_spot_of(spot).stem) + QString::fromLatin1(state), {256, 40}});
    for (const picture& p : pictures) {
        const QImage image(find_picture_file(g_app_path + p.stem));
        EXPECT_EQ(image.size(), p.size) << p.stem.toStdString();
    }
}
