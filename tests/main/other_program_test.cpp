// The main screen beside another program's window under a window manager (the twm entry; skipped without an X
// server): keys the player gives that program stay there, whatever the game's screens do meanwhile.
#include "main_fixture.h"

#include "platform/widgets/picbuf_widget.h"
#include "platform/widgets/window_keys.h"
#include "screens/kit/form_size.h"
#include "screens/kit/front_keys.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/navigation.h"
#include "tests/support/other_program.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// The stock exchange as the main screen opens it: a game form presented in front, with its RETURN to the main
// screen.
struct stand_in_stocks {
    QWidget form;
    QPushButton* back = nullptr;

    stand_in_stocks() {
        form.setObjectName(QStringLiteral("twkboerse"));
        load_screen_form(&form, Qt::darkGreen);
        form.resize(800, 600);
        back = new QPushButton(QStringLiteral("RETURN"), &form);
        back->setGeometry(600, 520, 150, 40);
        QObject::connect(back, &QPushButton::clicked, [this] {
            call_hook(g_hooks.main.set_main_visible, true);
            form.hide();
        });
        g_navigation.show_twkboerse = [this] { present_form(form); };
    }
    ~stand_in_stocks() { g_navigation.show_twkboerse = {}; }
};

// The player turns back to the game: the pointer leaves for the bare desktop and comes to rest on the window, where
// the window manager gives it the keys.
bool game_window_has_keys(QWidget& w) {
    QCursor::setPos(1015, 100);
    QTest::qWait(50);
    QCursor::setPos(w.mapToGlobal(QPoint(400, 300)));
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

// The player clicks STOCK EXCHANGE, or the stock exchange's RETURN, and turns to another program 100, 500 or 1000 ms
// later: by the pointer (twm gives the keys to the window under it) or by the program taking them with the pointer
// still on the game. The keys stay with the other program until well after the game's change.
TEST_F(main_screen, keys_given_to_another_program_stay_there_after_a_change_of_screens) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "another program's window needs the game on an X server";
    other_program_window other(QRect(840, 640, 170, 110));
    ASSERT_TRUE(other.exists());
    twkmain& m = open();
    m.resize(800, 600); // the play area, beside the other program's window
    select(0);
    set_fresh_click_ms(0);
    stand_in_stocks stocks;
    const auto click_stock_exchange = [&] {
        QCursor::setPos(m.Image_main->mapToGlobal(QPoint(170, 130)));
        QTest::mouseClick(m.Image_main, Qt::LeftButton, {}, QPoint(170, 130));
    };
    enum class turn { pointer, program };
    for (const bool to_stocks : {true, false})
        for (const turn t : {turn::pointer, turn::program})
            for (const int after_ms : {100, 500, 1000}) {
                SCOPED_TRACE(testing::Message() << (to_stocks ? "STOCK EXCHANGE" : "RETURN") << ", turned by the "
                                                << (t == turn::pointer ? "pointer" : "program") << " " << after_ms
                                                << " ms after");
                // The game's screens where the play area lies, clear of the other program's window.
                m.move(0, 0);
                stocks.form.move(0, 0);
                if (!to_stocks) {
                    ASSERT_TRUE(game_window_has_keys(m));
                    click_stock_exchange();
                    ASSERT_TRUE(stocks.form.isVisible());
                }
                QWidget& from = to_stocks ? static_cast<QWidget&>(m) : stocks.form;
                ASSERT_TRUE(game_window_has_keys(from));
                if (to_stocks)
                    click_stock_exchange();
                else
                    QTest::mouseClick(stocks.back, Qt::LeftButton);
                QElapsedTimer since;
                since.start();
                ASSERT_EQ(stocks.form.isVisible(), to_stocks);
                QTest::qWait(after_ms);
                if (t == turn::pointer)
                    other.point_into();
                else
                    other.take_keys();
                QElapsedTimer given;
                given.start();
                while (!other.has_keys() && given.elapsed() < 2000)
                    QTest::qWait(10);
                ASSERT_TRUE(other.has_keys()) << "the window manager gave the other program the keys ";
                qint64 taken_at = -1;
                while (since.elapsed() < FRONT_KEYS_CHANGE_MS + 500 && taken_at < 0) {
                    QTest::qWait(20);
                    if (!other.has_keys())
                        taken_at = since.elapsed();
                }
                EXPECT_EQ(taken_at, -1) << "the game took the keys back this many ms after the click";
                EXPECT_TRUE(keys_with_another_program());
                if (stocks.form.isVisible()) {
                    ASSERT_TRUE(game_window_has_keys(stocks.form));
                    QTest::mouseClick(stocks.back, Qt::LeftButton);
                }
            }
    set_fresh_click_ms(0);
}

// A screen comes up over the main screen and takes the keys; the window manager then sets them aside to no window,
// later than the game's last word, so that the game's first request for them back goes unheard and nothing more
// tells the game of it: the game looks again while the change is fresh, and the screen has the keys.
TEST_F(main_screen, keys_the_window_manager_sets_aside_after_a_change_come_back) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the window manager's hand needs the game on an X server";
    other_program_window wm(QRect(840, 640, 170, 110));
    ASSERT_TRUE(wm.exists());
    twkmain& m = open();
    m.resize(800, 600);
    m.move(0, 0);
    set_fresh_click_ms(0);
    ASSERT_TRUE(game_window_has_keys(m));
    for (const int aside_ms : {0, 300, 1000}) {
        SCOPED_TRACE(testing::Message() << "set aside " << aside_ms << " ms after the screen took the keys");
        QWidget screen;
        load_screen_form(&screen, Qt::darkBlue);
        screen.resize(800, 600);
        screen.move(0, 0);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        QTest::qWait(aside_ms);
        wm.put_keys_on_no_window();
        // Qt tells of the loss a moment later, once no other window of the program took the keys.
        QElapsedTimer back;
        back.start();
        while (QGuiApplication::focusWindow() && back.elapsed() < 1000)
            QTest::qWait(5);
        const auto screen_has_keys = [&] {
            return QGuiApplication::focusWindow() == screen.windowHandle() && keys_holder_now() == keys_holder::ours;
        };
        while (!screen_has_keys() && back.elapsed() < FRONT_KEYS_CHANGE_MS)
            QTest::qWait(10);
        EXPECT_TRUE(screen_has_keys()) << "no window has the keys";
        screen.hide();
        ASSERT_TRUE(game_window_has_keys(m));
    }
}
