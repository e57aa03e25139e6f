// The radar trainer's window on its real timer: a run opened through the hook draws the disc, the sweep, the
// player's outline and the target's echo, and the give-up button hands the damage back.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/form_size.h"
#include "screens/simulators/twkradar.h"
#include "simulators/radar_trainer.h"
#include "simulators/ship_outlines.h"
#include "platform/event_loop.h"
#include "tests/support/input_steps.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

ShipTypeRecord type_of(double length, double beam, double top, const char* sub) {
    ShipTypeRecord t;
    t.schiffsname = QStringLiteral("Test");
    t.kategorie_typ = QStringLiteral("CARGO");
    t.sub_typ = QString::fromLatin1(sub);
    t.laenge = length;
    t.breite = beam;
    t.max_geschw = top;
    t.brt = 8000;
    t.bugstrahl = 1;
    return t;
}

// Events run until the radar has swept `ticks` times; a loaded machine may need far longer than the
// timer's interval suggests, so only the generous limit ends the wait early.
void run_events_until_ticks(int ticks, int limit_ms) {
    QElapsedTimer clock;
    clock.start();
    while (g_radar.run_ticks < ticks && clock.elapsed() < limit_ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class radar_screen : public ::testing::Test {
protected:
    void SetUp() override {
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        saved_mode_ = useshipsim;
        saved_size_ = {g_form_width, g_form_height};
        useshipsim = 1;
        g_form_width = 12000; // a window of the play area's 800 x 600 pixels
        g_form_height = 9000;
        reseed_random(DEFAULT_RANDOM_SEED);
        g_shiptypes = {type_of(180, 28, 18, "CARGO"), type_of(220, 32, 20, "TANKER")};
        ship_info_cnt = 2;
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = 0;
        s.name1 = QStringLiteral("Gull");
        g_ships = {s};
        g_cur_ship = 0;
        clear_hooks();
        install_radar_hooks();
    }
    void TearDown() override {
        delete kept_form_slot<twkradar>().data();
        clear_hooks();
        g_radar = RadarRun{};
        g_shiptypes.clear();
        g_ships.clear();
        ship_info_cnt = 0;
        g_ship_outline_count = 0;
        g_radar_busy = 0;
        g_radar_damage = 0;
        useshipsim = saved_mode_;
        std::tie(g_form_width, g_form_height) = saved_size_;
    }
    int32_t saved_mode_ = 0;
    std::pair<int32_t, int32_t> saved_size_;
};

} // namespace

TEST_F(radar_screen, a_run_shows_disc_sweep_outline_and_echo_and_giving_up_ends_it) {
    g_radar_busy = 1;
    open_screen(g_hooks.radar.show_twkradar, g_radar_busy);
    twkradar& form = radar_form();
    ASSERT_TRUE(form.isVisible());
    ASSERT_TRUE(form.Timer1->isActive());
    run_events_until_ticks(10, 30000);
    ASSERT_EQ(g_radar_busy, 1) << "the run ended by itself";
    EXPECT_GT(g_radar.run_ticks, 9);

    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB888);
    // TWK_SCREENSHOTS keeps the picture for a look after the run (the runner's own temporary folder goes).
    const QString folder = qEnvironmentVariableIsSet("TWK_SCREENSHOTS") ? qEnvironmentVariable("TWK_SCREENSHOTS")
                                                                         : QDir::tempPath();
    const QString file = QDir(folder).filePath(QStringLiteral("twkradar_run.png"));
    EXPECT_TRUE(shot.save(file)) << file.toStdString() << " " << shot.width() << " x " << shot.height();

    const QImage& picture = form.Picbuf_main->buffer().picture();
    ASSERT_EQ(picture.size(), QSize(800, 600));
    int sweep = 0, white = 0;
    for (int y = RADAR_CY - RADAR_RADIUS; y <= RADAR_CY + RADAR_RADIUS; ++y)
        for (int x = RADAR_CX - RADAR_RADIUS; x <= RADAR_CX + RADAR_RADIUS; ++x) {
            const QColor c = picture.pixelColor(x, y);
            sweep += c.red() == 0 && c.blue() == 0 && c.green() > 40 && c.green() < 110;
            white += c == QColor(255, 255, 255) && std::abs(x - RADAR_CX) < 40 && std::abs(y - RADAR_CY) < 40;
        }
    EXPECT_GT(sweep, 100) << "the green beam";
    EXPECT_GT(white, 20) << "the player's outline at the centre";
    // The echo: bright green where the target's outline was when the sweep last passed it.
    const RadarOutline& t = g_radar.target_outline;
    ASSERT_FALSE(t.x.empty());
    const auto [x0, x1] = std::minmax_element(t.x.begin(), t.x.end());
    const auto [y0, y1] = std::minmax_element(t.y.begin(), t.y.end());
    int echo = 0;
    for (int y = *y0 - 15; y <= *y1 + 15; ++y)
        for (int x = *x0 - 15; x <= *x1 + 15; ++x)
            if (x >= 0 && y >= 0 && x < 800 && y < 600) {
                const QColor c = picture.pixelColor(x, y);
                echo += c.red() < 60 && c.green() > 150;
            }
    EXPECT_GT(echo, 5) << "the target's echo";

    form.Command1->click();
    EXPECT_EQ(g_radar_busy, 0);
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.isVisible()) << "the screen goes when the run has ended";
    EXPECT_TRUE(g_radar_damage == 0 || (g_radar_damage >= 0.01 && g_radar_damage <= 0.13)) << g_radar_damage;
}

// The trainer opened while another window has the keys takes the arrow keys at once: it is activated, not only
// raised, so the player need not click its picture first.
TEST_F(radar_screen, the_arrow_keys_steer_with_no_click_first) {
    twkradar& form = radar_form();
    form.show(); // kept from an earlier run, behind the window in use
    QWidget in_use;
    in_use.show();
    in_use.activateWindow();
    do_events(3);
    ASSERT_EQ(QGuiApplication::focusWindow(), in_use.windowHandle());

    g_radar_busy = 1;
    open_screen(g_hooks.radar.show_twkradar, g_radar_busy);
    do_events(3);
    const int32_t speed = g_radar.lever_speed, rudder = g_radar.lever_rudder;
    press_keys_to_focus({Qt::Key_Up, Qt::Key_Up, Qt::Key_Left});
    EXPECT_EQ(g_radar.lever_speed, speed - 4);
    EXPECT_EQ(g_radar.lever_rudder, rudder - 2);
    form.Command1->click();
}
