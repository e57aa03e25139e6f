// The way into a game shows one window at a time: the start-up screen, once hidden, never comes back behind or
// over the wizard, the player entry or the main screen, in a window or full screen. Counted on the windows the
// platform holds (native child windows that lose their parent count too), with real windows once more under a
// bare X server (ctest test_newgame_one_window_x11).
#include "screen_fixture.h"

#include "screens/kit/form_size.h"
#include "screens/kit/running_copy.h"
#include "screens/main/twkmain.h"
#include "screens/startup/twkstart1.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QWindow>

#include <functional>

namespace {

class one_window : public whole_way_test {
protected:
    // The forms are kept for a run and sized once, when made, frameless full-screen windows by a full-screen
    // start: the tests after these make their own, as a window start makes them.
    void TearDown() override {
        whole_way_test::TearDown();
        delete &intro_form();
        delete &userentry_form();
        if (main_form_exists())
            delete &main_form();
    }
    // The platform's windows that are on screen now.
    static QList<QWindow*> shown_windows() {
        QList<QWindow*> shown;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->type() != Qt::ToolTip && w->type() != Qt::Popup)
                shown << w;
        return shown;
    }
    // Their names for a failure: the title, else the object name.
    static std::string names(const QList<QWindow*>& windows) {
        QStringList n;
        for (const QWindow* w : windows)
            n << (w->title().isEmpty() ? QStringLiteral("<untitled %1>").arg(w->objectName()) : w->title());
        return n.join(QStringLiteral(" | ")).toStdString();
    }
    // Lets the platform settle (maps, unmaps, films starting) for a moment.
    static void settle(int ms = 300) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    // Run on every form the way shows, once it is alone on screen.
    std::function<void(const QWidget&, const char*)> also_check;
    // Exactly one window on screen, and it is `screen`'s.
    void expect_alone(const QWidget& screen, const char* step) {
        settle();
        if (also_check)
            also_check(screen, step);
        EXPECT_TRUE(screen.isVisible()) << step;
        const QList<QWindow*> shown = shown_windows();
        EXPECT_EQ(shown.size(), 1) << step << ": " << names(shown);
        ASSERT_NE(screen.windowHandle(), nullptr) << step;
        EXPECT_TRUE(screen.windowHandle()->isVisible()) << step;
    }

    void play_in(bool full_screen) {
        twkstart1 start;
        start.copy_server_name = QStringLiteral("twk-one-window-%1").arg(QCoreApplication::applicationPid());
        start.Form_Load();
        expect_alone(start, "start-up screen");
        // The wizard's activation runs the update screen, which may wait for the player: the windows then.
        QList<QWindow*> at_update;
        g_hooks.update.run_update_screen = [&at_update](const update_request&) { at_update = shown_windows(); };
        (full_screen ? start.teg3dp2 : start.teg3dp1)->click();
        twkIntro1& wizard = intro_form();
        expect_alone(wizard, "wizard");
        EXPECT_FALSE(start.isVisible());
        EXPECT_EQ(at_update, QList<QWindow*>{wizard.windowHandle()})
            << "the start-up window lay behind the wizard: " << names(at_update);
        for (int page = 0; page < 4; ++page)
            wizard.teg3dp1->click();
        expect_alone(wizard, "wizard's last page");
        wizard.teg3dp1->click();
        twkuserentry& entry = userentry_form();
        expect_alone(entry, "player entry");
        entry.Text1[0]->setText(QStringLiteral("Anna"));
        entry.Text1[1]->setText(QStringLiteral("Blue Star Line"));
        entry.teg3dp1->click();
        entry.List1->setCurrentItem(entry.List1->findItems(QStringLiteral("Rotterdam"), Qt::MatchExactly).first());
        entry.teg3dp1->click();
        twkmain& main = main_form();
        expect_alone(main, "main screen");
        settle(1500); // the intro film's player would have had time to show a frame
        expect_alone(main, "main screen a while later");
    }
};

} // namespace

TEST_F(one_window, in_a_window_the_start_up_screen_never_comes_back) { play_in(false); }

TEST_F(one_window, full_screen_the_start_up_screen_never_comes_back) { play_in(true); }

// Full screen under a window manager that frames the game all the same and keeps no full-screen state (twm puts
// its title bar above the window, and the window below the screen's edge): every form of the way into a game,
// its frame included, lies inside the screen. Runs under twm (test_newgame_full_screen_wm).
TEST_F(one_window, full_screen_under_a_framing_window_manager_every_form_lies_inside_the_screen) {
    if (!qEnvironmentVariableIsSet("TWK_FRAMING_WM"))
        GTEST_SKIP() << "needs a window manager that frames every window (twm)";
    also_check = [](const QWidget& form, const char* step) {
        settle(1500); // the window manager frames the form after it is shown, and the game fits it then
        const QRect area = form.screen()->geometry();
        EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(form.frameGeometry()))
            << step << ": frame " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
            << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on a screen of "
            << area.width() << "x" << area.height();
        EXPECT_GE(form.geometry().top(), area.top()) << step;
    };
    play_in(true);
}
