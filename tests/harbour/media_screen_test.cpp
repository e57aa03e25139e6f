// The harbour screen's window on the wall and its globe, on the shipped data set: the photograph of a busy
// harbour, the general film looping, stopvideos, and the globe on the freight panel.
#include "screen_fixture.h"

#include "platform/widgets/mci_player.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

TEST_F(harbour_screen, a_busy_harbour_shows_its_photograph_and_plays_its_sound) {
    twkfreight& f = visit_screen();
    // Harbour 1 of the data set is among the busiest: a sound and a photograph.
    EXPECT_EQ(QFileInfo(f.MMControl1->file_name()).fileName(), QStringLiteral("harbs1.wav"));
    EXPECT_FALSE(f.Picture1->isVisible());
    ASSERT_TRUE(f.Picbuf_window->isVisible());
    EXPECT_EQ(f.Picbuf_window->geometry(), QRect(417, 43, 320, 240));
    EXPECT_EQ(f.Picbuf_window->buffer().width(), 320);
    EXPECT_FALSE(f.Picture2->isVisible());

    f.stopvideos();
    EXPECT_FALSE(f.Picture1->isVisible());
    EXPECT_FALSE(f.Picture2->isVisible());
    // A panel's back button starts the media again.
    press_spot(f, SERVICE_LAYUP);
    EXPECT_FALSE(f.Picture2->isVisible());
    f.Command_layupback->click();
    EXPECT_TRUE(f.Picbuf_window->isVisible());
}

TEST_F(harbour_screen, a_harbour_without_film_or_photograph_loops_a_general_film_until_stopped) {
    // An add-on harbour whose photographs are missing.
    g_harbours.at(HAMBURG).bildinfostadtnummer = QStringLiteral("nosuchport.png");
    twkfreight& f = visit_screen();
    f.logic.harbour_rnd[9] = 0.51;
    f.setup_hafenwindows();
    EXPECT_EQ(QFileInfo(f.MMControl2->file_name()).fileName(), QStringLiteral("harbf0b.avi"));
    EXPECT_FALSE(f.Picbuf_window->isVisible());
    ASSERT_TRUE(f.Picture2->isVisible());
    EXPECT_EQ(f.Picture2->geometry(), QRect(417, 43, 320, 240));
    ASSERT_TRUE(f.MMControl2->is_open());

    int ends = 0;
    QObject::connect(f.MMControl2, &mci_player::done, [&](int16_t) { ++ends; });
    EXPECT_TRUE(spin_until([&] { return ends >= 1 && f.MMControl2->is_playing(); }, 15000)) << ends;

    f.logic.harbour_rnd[9] = 0.5;
    f.setup_hafenwindows();
    EXPECT_EQ(QFileInfo(f.MMControl2->file_name()).fileName(), QStringLiteral("harbf0.avi"));
    f.stopvideos();
    EXPECT_FALSE(f.Picture1->isVisible());
    EXPECT_FALSE(f.Picture2->isVisible());
    EXPECT_FALSE(f.MMControl2->is_playing());
}

TEST_F(harbour_screen, the_freight_panel_centres_the_globe_on_the_harbour_and_the_label_brings_it_back) {
    // A play area off the form's corner: the panel takes the offset, its controls lie inside it.
    g_area_offset_x = 112 * 15;
    g_area_offset_y = 84 * 15;
    twkfreight& f = visit_screen();
    press_spot(f, SERVICE_FREIGHT);
    EXPECT_EQ(f.Picture_charter->geometry(), QRect(112, 84, 800, 600));
    EXPECT_EQ(f.Picbuf_erde1->geometry(), QRect(8, 388, 505, 209));
    EXPECT_EQ(f.Command_doload->geometry(), QRect(662, 518, 130, 74));
    route_globe& g = f.logic.globe;
    EXPECT_EQ(g.mytown_name, QStringLiteral("Hamburg"));
    EXPECT_EQ(g.globe_radius, 1000);
    EXPECT_EQ(g.globe_phi_dreh, 100);
    const QImage& p = f.Picbuf_erde1->buffer().picture();
    EXPECT_EQ(p.pixel(p.width() / 2 + 1, p.height() / 2 + 1), qRgb(255, 0, 0));

    // A Ctrl-drag zooms; the harbour's label centres again at 1000.
    emit f.Picbuf_erde1->mouse_down(1, 2, 100 * 15, 100 * 15);
    emit f.Picbuf_erde1->mouse_move(1, 2, 190 * 15, 100 * 15);
    EXPECT_EQ(g.globe_radius, 2000);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(f.Label_hb, &release);
    EXPECT_EQ(g.globe_radius, 1000);
}

} // namespace
