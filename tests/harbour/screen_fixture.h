// The harbour screen offscreen over the main screen: a ship of Anna's in Hamburg, coffee for Hamburg and Singapore
// aboard, and the dialogs recorded as the main screen's tests record them.
#pragma once

#include "tests/main/main_fixture.h"

#include "harbour/harbour_logic.h"
#include "harbour/wall_spots.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/harbour/twkfreight.h"
#include "simulation/freight_market.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

class harbour_screen : public main_screen {
protected:
    static constexpr int16_t HAMBURG = 0;
    static constexpr int16_t SINGAPORE = 1;
    static constexpr int16_t COFFEE = 1;
    int16_t s = 0;

    void SetUp() override {
        main_screen::SetUp();
        // The windows Qt shows and hides tell where the platform's pointer is, while the hands' moves are the window
        // system's events alone: the pointer rests off the play area from each test's start, whatever the test before
        // did with it, so that no screen coming up finds it anywhere but where the test's hand left it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            QCursor::setPos(screen->geometry().bottomRight());
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        add_goods(goods_named("Ballast"));
        add_goods(goods_named("Coffee"));
        ShipTypeRecord t;
        t.sub_typ = QStringLiteral("CONTAINER");
        t.TEU = 100;
        t.dwt = 2000;
        t.bunkerkap = 1000;
        add_ship_type(t);
        for (int16_t h : {HAMBURG, SINGAPORE}) {
            g_harbours.at(std::size_t(h)).x = h == HAMBURG ? 10 : 104;
            g_harbours.at(std::size_t(h)).y = h == HAMBURG ? -53.5 : -1.3;
            append_offer(h, PLACEHOLDER_OFFER);
        }
        g_harbours.at(HAMBURG).repda = 0.5; // a dry dock for ships up to 32.6 m
        s = append_ship_in_hamburg("Mira");
        add_cargo(ship(), CargoRecord{COFFEE, HAMBURG, 40000, 10, 100, 0, 0, OFFER_OPEN});
        add_cargo(ship(), CargoRecord{COFFEE, SINGAPORE, 30000, 5, 50, 6, 100, OFFER_OPEN});
        install_harbour_hooks();
        show_boxes_as_the_real_ones();
    }
    void TearDown() override {
        if (freight_form_exists())
            delete &freight_form();
        main_screen::TearDown();
    }

    // Rotterdam, a day's sail from Hamburg, with its market's placeholder row; waiting days before its entry.
    static int16_t add_rotterdam(int32_t waiting_days = 0) {
        HarbourRecord rotterdam;
        rotterdam.name = QStringLiteral("Rotterdam");
        rotterdam.x = 4.3;
        rotterdam.y = -51.9;
        rotterdam.ortswartezeit = waiting_days;
        const int16_t at = int16_t(add_harbour(rotterdam));
        append_offer(at, PLACEHOLDER_OFFER);
        return at;
    }
    // A ship of Anna's in service in Hamburg, empty; its index.
    static int16_t append_ship_in_hamburg(const char* name) {
        ShipRecord sh;
        sh.valid = SHIP_IN_SERVICE;
        sh.name1 = QString::fromLatin1(name);
        sh.ownerindex = 0;
        sh.ausgangsortidx = HAMBURG;
        sh.zielortidx = HAMBURG;
        sh.schiffszustand = 0.8;
        sh.bunker = 250;
        return int16_t(append_ship(sh));
    }
    static GoodsRecord goods_named(const char* name) {
        GoodsRecord g;
        g.warenname = QString::fromLatin1(name);
        return g;
    }
    ShipRecord& ship() { return g_ships.at(std::size_t(s)); }

    // The boxes close setting the skip flag, as the real ones do.
    void show_boxes_as_the_real_ones() {
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            rec.calls << QStringLiteral("message ") + owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
        g_hooks.kit.ask_yes_no = [this](const QString& q) {
            rec.calls << QStringLiteral("ask ") + q;
            g_skip_activate = 1;
            return rec.answer;
        };
    }

    // The port stay's hand-over without its wait: the screen shown for the ship and activated.
    twkfreight& visit_screen() {
        if (!form)
            open();
        install_harbour_hooks();
        show_boxes_as_the_real_ones();
        g_cur_ship = s;
        g_harbour_visit_ready = 0;
        g_screen_busy = 1;
        open_twkfreight();
        return freight_form();
    }

    // The pointer over a logical pixel of the wall, in the twips the wall reports, then pressed and released.
    static void point(twkfreight& f, int x, int y) { f.check_fr(float(x * 15), float(y * 15)); }
    static void press_spot(twkfreight& f, int16_t spot) {
        const control_rect r = wall_spot_of(spot).rect;
        point(f, r.x + 100, r.y + 20);
        f.Image_high_MouseDown(1, 0, 0, 0);
        f.Image_high_MouseUp(1, 0, 0, 0);
    }
    static QRgb pixel(const picbuf_widget* p, int x, int y) { return p->buffer().picture().pixel(x, y); }

    // Runs the event loop until `done` holds or `ms` have passed; whether it holds.
    static bool spin_until(const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return done();
    }
};
