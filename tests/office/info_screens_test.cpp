// The harbour gallery and the ship performance screen offscreen: opened from the main screen and the office,
// their layout, the ship list and selection, the slide, the figures, "clear result" and the way back.
#include "tests/main/main_fixture.h"

#include "office/ship_arrow.h"
#include "office/ship_figures.h"
#include "office/ship_status.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/slide.h"
#include "screens/kit/form_size.h"
#include "screens/navigation.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkgallery.h"
#include "screens/office/twkworld.h"
#include "worldmap/map_textures.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int16_t HAMBURG = 0, SINGAPORE = 1;

class info_screens : public main_screen {
protected:
    void SetUp() override {
        main_screen::SetUp();
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        ShipTypeRecord feeder; // the data set's side view, so the slide has a picture
        feeder.bildinforeferenz = QStringLiteral("feeder_300");
        feeder.waterline = 48;
        feeder.waterempty = 53;
        feeder.TEU = 300;
        feeder.kuehlschiff_TEU = 20;
        feeder.dwt = 4500;
        feeder.max_geschw = 14;
        feeder.laenge = 105;
        feeder.breite = 17.5;
        add_ship_type(feeder);
        install_office_hooks();
    }
    void TearDown() override {
        free_slide();
        // Every test starts from newly made screens.
        delete kept_form_slot<twkworld>().data();
        delete kept_form_slot<twkgallery>().data();
        buero_form().hide();
        delete &buero_form();
        if (main_form_exists())
            delete &main_form();
        main_screen::TearDown();
    }
    static int16_t ship_of(int16_t company, const char* name) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = company;
        s.name1 = QString::fromLatin1(name);
        s.ausgangsortidx = HAMBURG;
        s.zielortidx = SINGAPORE;
        s.schiffszustand = 0.875;
        return int16_t(append_ship(s));
    }
    // The main screen's office button for Anna, then one of the office's buttons.
    twkbuero& office() {
        open();
        install_office_hooks();
        record_hooks();
        select(0);
        press(60, 130);
        return buero_form();
    }
    // The main screen's world-view button for company `c`.
    twkworld& world_from_main(int c = 0) {
        open();
        install_office_hooks();
        record_hooks();
        select(c);
        press(380, 130);
        return world_form();
    }
    static QStringList entries(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static QString shown(const QString& text) {
        QString s = text;
        return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // Where TWK_SHOT_DIR names a folder, the screen's picture is kept there for a look.
    static void keep_shot(QWidget& w, const char* name) {
        const QString dir = qEnvironmentVariable("TWK_SHOT_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
        }
    }
};

// ---- the harbour gallery ----

TEST_F(info_screens, harbour_infos_opens_the_gallery_for_the_company_and_return_goes_back_to_the_office) {
    g_harbours.at(SINGAPORE).manual_entries_ok[0] = 2;
    g_harbours.at(SINGAPORE).manual_entries[0] = 2;
    g_harbours.at(SINGAPORE).port_entries[0] = 3;
    g_harbours.at(SINGAPORE).land = QStringLiteral("Singapore");
    g_harbours.at(HAMBURG).berth_limit = 250;
    g_harbours.at(HAMBURG).land = QStringLiteral("Germany");
    twkbuero& b = office();
    b.Command25->click();
    twkgallery& g = gallery_form();
    ASSERT_TRUE(g.isVisible());
    EXPECT_TRUE(b.isHidden());
    EXPECT_EQ(g.gallery.gallery_company, 0);
    EXPECT_EQ(g.windowTitle(), g_game_title);
    EXPECT_EQ(g.VSFlexGrid1->geometry(), QRect(141, 143, 633, 372));
    EXPECT_EQ(g.Command1->geometry(), QRect(10, 510, 100, 32));
    EXPECT_EQ(g.Command1->text(), text("bu_commandreturn"));
    EXPECT_FALSE(g.Image_main->pixmap().isNull());
    const grid_model& grid = g.gallery.VSFlexGrid1;
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("Singapore"));
    EXPECT_EQ(grid.text(2, 6), QStringLiteral(" 250m"));
    EXPECT_EQ(grid.cell(1, 1).back, GALLERY_ENTRIES_OK);
    keep_shot(g, "gallery.png");

    // A box closed over the gallery: the next activation keeps the table as it is.
    g_harbours.at(HAMBURG).manual_entries_ok[0] = 9;
    g_skip_activate = 1;
    g.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("Singapore"));

    g.Command1->click();
    EXPECT_TRUE(g.isHidden());
    EXPECT_TRUE(b.isVisible());
    b.Command25->click();
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("Hamburg")); // rebuilt on the next visit
}

// ---- the ship performance screen ----

TEST_F(info_screens, the_world_view_button_opens_positions_and_back_returns_to_the_main_screen_with_the_clock_stopped) {
    ship_of(0, "Zeta");
    ship_of(0, "Alpha");
    ship_of(1, "Robot");
    twkworld& w = world_from_main();
    ASSERT_TRUE(w.isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_EQ(w.world_company, 0);
    EXPECT_EQ(entries(w.List1), QStringList({"Alpha", "Zeta"}));
    EXPECT_EQ(w.List1->currentRow(), -1);
    EXPECT_EQ(w.Label_info->text(), text("perf_selship"));
    EXPECT_TRUE(w.Label_info2->text().isEmpty());
    EXPECT_TRUE(w.Picbuf_world->isHidden());
    EXPECT_FALSE(w.Picbuf_erde2->isHidden());
    for (QWidget* c : std::initializer_list<QWidget*>{w.Label_stat, w.Label_statinfo, w.Command_Clear})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_EQ(w.Command_ret->text(), text("bu_commandreturn"));
    EXPECT_EQ(w.Command_Clear->text(), text("perf_clear"));
    EXPECT_TRUE(w.Command_ret->isEnabled());
    EXPECT_EQ(w.List1->geometry(), QRect(50, 40, 120, 230));
    EXPECT_EQ(w.Picbuf_erde2->geometry(), QRect(370, 271, 383, 294));
    EXPECT_EQ(w.Command_ret->geometry(), QRect(50, 540, 120, 35));

    // Alpha, bought second, is the later slot.
    w.List1->setCurrentRow(0);
    EXPECT_EQ(w.selected_ship(), 1);
    EXPECT_TRUE(w.Label_info->text().contains(text("ship1") + QStringLiteral(" Alpha")));
    w.Command_ret->click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(main_form().isVisible());
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_FALSE(w.Timer_world->isActive());
}

TEST_F(info_screens, the_office_opens_performance_or_positions_and_back_returns_to_the_office) {
    const int16_t only = ship_of(0, "Mira");
    g_ships.at(std::size_t(only)).einshiptotal = 5000;
    twkbuero& b = office();
    b.Command16_perf->click();
    twkworld& w = world_form();
    ASSERT_TRUE(w.isVisible());
    EXPECT_TRUE(b.isHidden());
    EXPECT_TRUE(w.Picbuf_erde2->isHidden());
    for (QWidget* c : std::initializer_list<QWidget*>{w.Label_stat, w.Label_statinfo, w.Command_Clear})
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    // The one ship is chosen at once: slide, texts and figures.
    EXPECT_EQ(w.List1->currentRow(), 0);
    EXPECT_EQ(w.Label_info->text(), shown(ship_description(only)));
    EXPECT_EQ(w.Label_info2->text(), shown(ship_type_data(0)));
    EXPECT_EQ(w.Label_statinfo->text(), shown(ship_figures(only, 0).captions));
    EXPECT_EQ(w.Label_stat->text(), shown(ship_figures(only, 0).values));
    EXPECT_TRUE(w.Label_stat->text().endsWith(QStringLiteral("87.5 %")));
    EXPECT_FALSE(w.Picbuf_world->isHidden());
    EXPECT_EQ(w.Picbuf_world->geometry(), QRect(206, 40, 477, 150));
    EXPECT_EQ(g_slide_ready, 1);
    EXPECT_FALSE(w.Timer_world->isActive()); // in port: a still picture
    keep_shot(w, "performance.png");

    w.Command_ret->click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(g_slide_ready, 0);

    b.Command3->click();
    EXPECT_FALSE(w.Picbuf_erde2->isHidden());
    EXPECT_TRUE(w.Label_stat->isHidden());
    EXPECT_EQ(w.List1->currentRow(), 0); // selected again on every activation
    w.Command_ret->click();
    EXPECT_TRUE(b.isVisible());
}

TEST_F(info_screens, a_ship_sailing_moves_the_slide_at_its_speed_and_one_stopped_shows_a_still) {
    const int16_t sailing = ship_of(0, "Mira");
    const int16_t stopped = ship_of(0, "Nora");
    g_ships.at(std::size_t(sailing)).auf_see = 1;
    g_ships.at(std::size_t(sailing)).fahrtschub = 14;
    g_ships.at(std::size_t(stopped)).auf_see = 1;
    twkworld& w = world_from_main();
    w.List1->setCurrentRow(0);
    EXPECT_TRUE(w.Timer_world->isActive());
    EXPECT_EQ(w.Timer_world->interval(), 20);
    EXPECT_DOUBLE_EQ(w.slide_speed, 14);
    EXPECT_DOUBLE_EQ(scale_slide_speed(w.slide_speed), 14 * 0.00056);
    w.List1->setCurrentRow(1);
    EXPECT_FALSE(w.Timer_world->isActive());
    EXPECT_DOUBLE_EQ(w.slide_speed, 0);
    EXPECT_TRUE(w.Picbuf_world->buffer().has_picture());
}

TEST_F(info_screens, clear_result_needs_a_ship_and_then_zeroes_its_figures) {
    const int16_t a = ship_of(0, "Mira");
    const int16_t b = ship_of(0, "Nora");
    g_ships.at(std::size_t(a)).einshiptotal = 900;
    g_ships.at(std::size_t(a)).ausshipfuel = 100;
    g_ships.at(std::size_t(a)).ausshiptotal = 100;
    g_ships.at(std::size_t(b)).einshiptotal = 500;
    twkbuero& office_form = office();
    office_form.Command16_perf->click();
    twkworld& w = world_form();
    ASSERT_EQ(w.List1->currentRow(), -1);
    rec.calls.clear();
    w.Command_Clear->click();
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkworld: Please click on a ship first")});
    EXPECT_DOUBLE_EQ(g_ships.at(std::size_t(a)).einshiptotal, 900);

    w.List1->setCurrentRow(0);
    EXPECT_TRUE(w.Label_stat->text().contains(QStringLiteral("800.00 USD")));
    w.Command_Clear->click();
    EXPECT_DOUBLE_EQ(g_ships.at(std::size_t(a)).einshiptotal, 0);
    EXPECT_DOUBLE_EQ(g_ships.at(std::size_t(a)).ausshipfuel, 0);
    EXPECT_DOUBLE_EQ(g_ships.at(std::size_t(b)).einshiptotal, 500);
    EXPECT_EQ(w.Label_stat->text(), shown(ship_figures(a, 0).values));
    EXPECT_TRUE(w.Label_stat->text().startsWith(QStringLiteral("0.00 USD")));
}

TEST_F(info_screens, a_company_without_ships_lists_nothing_and_shows_no_slide) {
    ship_of(1, "Robot");
    twkworld& w = world_from_main();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label_info->text(), text("perf_selship"));
    EXPECT_TRUE(w.Picbuf_world->isHidden());
    w.List1_Click(); // nothing selected: nothing happens
    EXPECT_TRUE(w.Picbuf_world->isHidden());
}

// ---- the globe ----

TEST(ship_arrow, the_tip_points_along_the_heading) {
    struct tip_case {
        double phiship;
        QPoint tip;
    };
    // A picture 100 x 80: the middle is (50, 40) and the tip lies 9 pixels from it.
    for (const tip_case& c : {tip_case{0, {59, 40}}, tip_case{90, {50, 31}}, tip_case{180, {41, 40}},
                              tip_case{270, {50, 49}}}) {
        const QPolygon arrow = ship_arrow(c.phiship, 100, 80);
        ASSERT_EQ(arrow.size(), 6);
        EXPECT_EQ(arrow.first(), c.tip) << c.phiship;
        EXPECT_EQ(arrow.last(), c.tip) << c.phiship;
    }
}

class globe_screen : public info_screens {
protected:
    static constexpr QRgb ARROW = 0x8080EE; // RGB(128, 128, 238), the arrow's colour
    QRgb at(twkworld& w, int dx, int dy) {
        const picbuf& b = w.Picbuf_erde2->buffer();
        return b.picture().pixel(b.width() / 2 + dx, b.height() / 2 + dy) & 0xFFFFFF;
    }
    // A drag on the globe in logical pixels, reported in twips as the picture buffer does.
    static void drag(twkworld& w, QPoint from, QPoint to, int shift) {
        w.Picbuf_erde2_MouseDown(1, shift, float(from.x() * 15), float(from.y() * 15));
        w.Picbuf_erde2_MouseMove(1, shift, float(to.x() * 15), float(to.y() * 15));
    }
};

TEST_F(globe_screen, the_first_visit_shows_the_whole_earth_and_a_selection_turns_to_the_ship_with_its_arrow) {
    const int16_t s = ship_of(0, "Mira");
    const int16_t t = ship_of(0, "Nora");
    g_ships.at(std::size_t(s)).posx = 12.25; // 122.5 and -107.5 round to the even neighbours
    g_ships.at(std::size_t(s)).posy = 10.75;
    g_ships.at(std::size_t(t)).phiship = 180;
    // The data set's map, for a globe that shows the earth.
    free_dib(g_map_texture);
    init_map_textures();
    ASSERT_NE(g_map_texture, 0);
    twkworld& w = world_from_main();
    EXPECT_EQ(w.globe.globe_heading, 0);
    EXPECT_EQ(w.globe.globe_pitch, 0);
    EXPECT_EQ(w.globe.globe_radius, 100);
    ASSERT_TRUE(w.Picbuf_erde2->buffer().has_picture());
    EXPECT_EQ(w.Picbuf_erde2->buffer().width(), 383);

    w.List1->setCurrentRow(0);
    EXPECT_EQ(w.globe.globe_heading, 122);
    EXPECT_EQ(w.globe.globe_pitch, -108);
    EXPECT_EQ(w.globe.centre_heading, 122);
    EXPECT_EQ(w.globe.centre_pitch, -108);
    EXPECT_EQ(w.globe.globe_radius, 1000);
    // The arrow is 18 pixels long and narrows to its tip: 6 pixels out and 2 off the axis is still body at the
    // back and already outside near the tip.
    EXPECT_EQ(at(w, 6, 0), ARROW); // heading 0: the tip to the right
    EXPECT_EQ(at(w, -6, 2), ARROW);
    EXPECT_NE(at(w, 6, 2), ARROW);
    keep_shot(w, "positions.png");

    w.List1->setCurrentRow(1);
    EXPECT_EQ(at(w, 6, 2), ARROW); // heading 180: to the left
    EXPECT_NE(at(w, -6, 2), ARROW);
}

TEST_F(globe_screen, ctrl_drags_zoom_within_50_and_3000_and_keep_the_arrow_while_centred) {
    ship_of(0, "Mira");
    twkworld& w = world_from_main();
    ASSERT_EQ(w.List1->currentRow(), 0); // the one ship, chosen at once
    drag(w, {200, 100}, {110, 100}, 2); // f = 90 / 180: half the size
    EXPECT_EQ(w.globe.globe_radius, 500);
    EXPECT_EQ(at(w, 6, 0), ARROW);
    drag(w, {200, 100}, {200, 250}, 2); // straight down: no change
    EXPECT_EQ(w.globe.globe_radius, 500);
    for (int i = 0; i < 5; ++i)
        drag(w, {300, 100}, {0, 100}, 2);
    EXPECT_EQ(w.globe.globe_radius, 50);
    for (int i = 0; i < 5; ++i)
        drag(w, {0, 100}, {300, 100}, 2);
    EXPECT_EQ(w.globe.globe_radius, 3000);
    EXPECT_EQ(w.globe.globe_heading, w.globe.centre_heading);
    EXPECT_EQ(at(w, 6, 0), ARROW);
}

TEST_F(globe_screen, turning_away_drops_the_arrow_until_the_ship_is_selected_again) {
    const int16_t s = ship_of(0, "Mira");
    ship_of(0, "Nora");
    g_ships.at(std::size_t(s)).phiship = 90;
    twkworld& w = world_from_main();
    w.List1->setCurrentRow(0);
    EXPECT_EQ(at(w, 0, -6), ARROW); // heading 90: the tip up
    drag(w, {100, 100}, {140, 120}, 0);
    EXPECT_NE(w.globe.globe_heading, w.globe.centre_heading);
    w.Picbuf_erde2_MouseUp(1, 0, 140 * 15, 120 * 15);
    EXPECT_NE(at(w, 0, -6), ARROW);
    const int32_t turned = w.globe.globe_heading;
    emit w.List1->itemPressed(w.List1->item(0)); // a click on the ship already selected
    EXPECT_NE(w.globe.globe_heading, turned);
    EXPECT_EQ(w.globe.globe_radius, 1000);
    EXPECT_EQ(at(w, 0, -6), ARROW);
    // The globe keeps its place and size for the next visit; the selection does not stay.
    w.Command_ret->click();
    press(380, 130);
    EXPECT_EQ(w.List1->currentRow(), -1);
    EXPECT_EQ(w.globe.globe_radius, 1000);
}

} // namespace
