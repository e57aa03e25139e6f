// The office's training and home-port pages offscreen: lists, switches, a run through the simulator's stand-in,
// the globe turned to the harbour and the move with its refusals.
#include "tests/office/office_screen_fixture.h"

#include "office/training.h"
#include "platform/widgets/picbuf_widget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Works the office's training and home-port pages through their own buttons, lists and pointer
// handlers. Each test prepares harbours or ship types first, opens the office of the first
// company, and then clicks its way through a page. Results are read from the widgets, from global
// state and from rec.calls, where messages are recorded instead of shown. rec.answer supplies the
// reply to a question, so it must be set before the click that asks.
class fleet_pages : public office_screen {
protected:
    // Demands exactly one entry with this full text, so a duplicate or missing name fails.
    // ASSERT_EQ leaves just this helper; the calling test carries on with the old choice.
    static void choose(QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
    }
    static QStringList entries(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

TEST_F(fleet_pages, the_training_page_lists_types_and_scenes_and_runs_an_exercise) {
    // Added before the office is opened, so that the training list has a type to show.
    ShipTypeRecord t;
    t.schiffsname = QStringLiteral("Zeta");
    t.kategorie_typ = QStringLiteral("CARGO");
    add_ship_type(t);
    twkbuero& b = open_office_of_first();
    b.Command26->click();
    EXPECT_FALSE(b.Frame_training->isHidden());
    EXPECT_EQ(b.Frame_training->title(), text("bu_train1"));
    EXPECT_EQ(b.Command_train[4]->text(), text("bu_train3e"));
    EXPECT_EQ(entries(b.List_train), QStringList({"Zeta *"}));
    ASSERT_GE(b.list_train2->count(), 5);
    EXPECT_EQ(b.list_train2->currentItem()->text(), QStringLiteral("1-Easy Scene"));

    // No type is chosen yet, so the start is refused with a message, which comes under twkmain and
    // not twkbuero.
    b.Command_train[0]->click();
    EXPECT_EQ(rec.calls.last(), QStringLiteral("message twkmain: Click on a ship to be trained on first"));

    choose(b.List_train, QStringLiteral("Zeta *"));
    EXPECT_TRUE(b.Label_train->text().endsWith(text("bu_strain3")));
    QStringList runs;
    // Takes the simulator's place: it notes ship, scenario and situation, then at once reports
    // result 1 and clears the busy flag, so that the page finds the run finished when the call
    // returns.
    g_hooks.manoeuvre.do_setsim2d = [&](int32_t ship, int16_t scenario, int16_t situation, int16_t, double, int16_t,
                                        double) {
        runs << QStringLiteral("%1 %2 %3").arg(ship).arg(scenario).arg(situation);
        g_sim2d_result = 1;
        g_sim2d_busy = 0;
    };
    choose(b.list_train2, QStringLiteral("3-Training"));
    // Both runs get the ship number that equals this count, and the count is the same afterwards:
    // the exercises leave no extra ship in the fleet.
    const int32_t ships = ship_cnt;
    b.Command_train[1]->click();
    b.Command_train[6]->click();
    // The two buttons differ in scenario and situation; the 3 of the second run agrees with the
    // scene chosen above, "3-Training".
    EXPECT_EQ(runs, QStringList({QStringLiteral("%1 1 9997").arg(ships), QStringLiteral("%1 2 3").arg(ships)}));
    EXPECT_EQ(ship_cnt, ships);
    EXPECT_EQ(rec.calls.last(), QStringLiteral("message twkbuero: ") + text("bu_train_res2"));

    // The boxes act at once on global switches, without a separate confirmation; a second click
    // takes the switch back to 0.
    b.Check_berth->click();
    b.Check_koll->click();
    EXPECT_EQ(g_fill_all_berths, 1);
    EXPECT_EQ(g_contour_test, 1);
    b.Check_berth->click();
    EXPECT_EQ(g_fill_all_berths, 0);
    b.Command27->click();
    EXPECT_TRUE(b.Frame_training->isHidden());
}

TEST_F(fleet_pages, the_home_port_page_turns_the_globe_to_the_harbour_and_moves_the_home_port) {
    // Heading is x times 10 and pitch is y times -10. Both coordinates are exact in binary, so
    // 122.5 and -107.5 are true halves and test the rounding: halves away from zero would give 123
    // instead of 122.
    g_harbours.at(1).x = 12.25;
    g_harbours.at(1).y = 10.75;
    g_harbours.at(1).land = QStringLiteral("Singapore");
    twkbuero& b = open_office_of_first();
    b.Command6->click();
    EXPECT_FALSE(b.Frame_homeport->isHidden());
    EXPECT_TRUE(b.Frame2->isHidden());
    EXPECT_EQ(b.Label_info->text(), QStringLiteral("-"));
    EXPECT_EQ(entries(b.List1), QStringList({"Hamburg", "Singapore"}));
    EXPECT_EQ(b.globe.globe_radius, 100);

    // Nothing is chosen in the list yet, which has a refusal of its own, checked before the home
    // port is compared.
    b.Command18->click();
    EXPECT_EQ(rec.calls.last(), message("bu_home4"));
    choose(b.List1, QStringLiteral("Hamburg"));
    b.Command18->click();
    EXPECT_EQ(rec.calls.last(), message("bu_home1")) << "the home port already";

    choose(b.List1, QStringLiteral("Singapore"));
    EXPECT_TRUE(b.Label_info->text().startsWith(text("country") + QStringLiteral(" Singapore\r\n")));
    EXPECT_EQ(b.globe.globe_heading, 122) << "122.5 to the even neighbour";
    EXPECT_EQ(b.globe.globe_pitch, -108) << "-107.5 to the even neighbour";
    EXPECT_EQ(b.globe.globe_radius, 1000);
    const picbuf& globe = b.Picbuf_erde1->buffer();
    ASSERT_TRUE(globe.has_picture());
    // With the globe turned to the harbour, the middle of the picture is pure red.
    EXPECT_EQ(globe.picture().pixelColor(globe.width() / 2, globe.height() / 2), QColor(255, 0, 0));

    // 0 answers No to the question; the company must then keep both its page and its cash.
    rec.answer = 0;
    b.Command18->click();
    EXPECT_FALSE(b.Frame_homeport->isHidden()) << "No keeps the page open";
    EXPECT_DOUBLE_EQ(g_companies[0].barvermoegen, 1000000);

    rec.answer = 1;
    b.Command18->click();
    EXPECT_EQ(g_companies[0].hometown, 1);
    // The move costs 100,000: 1,000,000 - 100,000 = 900,000.
    EXPECT_DOUBLE_EQ(g_companies[0].barvermoegen, 900000);
    EXPECT_TRUE(b.Frame_homeport->isHidden());
    EXPECT_FALSE(b.Frame2->isHidden());
    EXPECT_TRUE(b.Label_binfo->text().contains(QStringLiteral("Singapore")));

    // Back to Hamburg without the cash: refused, and charged.
    g_companies[0].barvermoegen = 50000;
    b.Command6->click();
    choose(b.List1, QStringLiteral("Hamburg"));
    b.Command18->click();
    EXPECT_EQ(rec.calls.last(), message("bu_home3"));
    EXPECT_EQ(g_companies[0].hometown, 1);
    EXPECT_DOUBLE_EQ(g_companies[0].barvermoegen, -950000);
}

TEST_F(fleet_pages, the_globe_turns_and_zooms_with_the_pointer_and_keeps_its_view) {
    g_harbours.at(0).x = 10;
    g_harbours.at(0).y = 53.5;
    twkbuero& b = open_office_of_first();
    b.Command6->click();
    choose(b.List1, QStringLiteral("Hamburg"));
    // The pointer handlers take twips, so the pixel positions below are multiplied by these
    // factors.
    const int tx = g_twips_per_pixel_x, ty = g_twips_per_pixel_y;
    b.Picbuf_erde1_MouseDown(1, 0, 100.0f * tx, 100.0f * ty);
    // The second argument chooses the action: with 2 a drag changes the radius, with 0 it turns
    // the globe.
    b.Picbuf_erde1_MouseMove(1, 2, 3000.0f * tx, 100.0f * ty);
    EXPECT_EQ(b.globe.globe_radius, 3000) << "a long drag right stops at 3000";
    b.Picbuf_erde1_MouseMove(1, 2, 0, 100.0f * ty);
    b.Picbuf_erde1_MouseMove(1, 2, -3000.0f * tx, 100.0f * ty);
    EXPECT_EQ(b.globe.globe_radius, 50) << "and left at 50";
    // Ten pixels from the last position are enough to turn the globe away from heading 100, which
    // is Hamburg's x of 10 times 10.
    b.Picbuf_erde1_MouseMove(1, 0, -2990.0f * tx, 100.0f * ty);
    EXPECT_NE(b.globe.globe_heading, 100);
    b.Picbuf_erde1_MouseUp(1, 0, -2990.0f * tx, 100.0f * ty);

    b.Command17->click();
    EXPECT_TRUE(b.Frame_homeport->isHidden());
    EXPECT_FALSE(b.Frame2->isHidden());
    const int32_t heading = b.globe.globe_heading;
    // Opening the page again resets the harbour text to "-" but leaves the globe's heading alone.
    b.Command6->click();
    EXPECT_EQ(b.globe.globe_heading, heading) << "the view is kept between openings";
    EXPECT_EQ(b.Label_info->text(), QStringLiteral("-"));
}

} // namespace
