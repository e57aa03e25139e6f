// The four dialogs: layout against the message-box picture, keys and answers, the clock pause, coming back
// after losing the focus, the skipped activation, and one dialog at a time.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/front_keys.h"
#include "screens/kit/game_dialog.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/twkabout.h"
#include "screens/kit/twkchoice.h"
#include "screens/kit/twkmessage.h"
#include "screens/kit/twkschmugg.h"
#include "screenkit_support.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QCloseEvent>
#include <QProcess>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "simulation/clock.h"
#include "simulation/speed_date.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "tests/support/other_program.h"
#include "tests/support/qt_print.h"
#include "tests/support/text_fit.h"

using namespace screenkit_test;

namespace {

const QString CRLF = QStringLiteral("\r\n");

class dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        clear_hooks();
        g_game_title = QStringLiteral("Tidewick QZT");
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        load_english();
    }
    void TearDown() override {
        Timer_sim().stop();
        Timer_sim().setInterval(SIM_INTERVAL_FASTEST);
        init_game_globals();
        clear_hooks();
        reset_text_table();
    }

    static void key(QWidget& to, int qt_key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(&to, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(&to, &release);
    }

    // The engine's hour clock, running on an interval that never ticks within a test.
    struct hour_clock {
        operator bool() const { return Timer_sim().isActive(); }
        hour_clock& operator=(bool on) {
            if (on)
                Timer_sim().start(1000000);
            else
                Timer_sim().stop();
            return *this;
        }
    } clock_on;
};

bool showing(const QWidget& form) { return form.isVisible(); }

// The message box over its picture: the picture's size, the text and the button where the layout puts them,
// and nothing else drawn on the picture.
TEST_F(dialogs, message_box_lies_on_its_picture_as_laid_out) {
    QWidget owner;
    owner.setObjectName(QStringLiteral("twkmain"));
    owner.setGeometry(100, 50, 800, 600);
    owner.show();
    install_screen_kit_hooks();
    EXPECT_TRUE(g_hooks.kit.add_message && g_hooks.kit.add_message_popup && g_hooks.kit.show_news && g_hooks.kit.ask_yes_no &&
                g_hooks.kit.show_warning && g_hooks.kit.beep);
    clock_on = true;
    const QRect label_box(5, 5, 375, 198), ok_box(150, 203, 100, 20);
    const QString text = QStringLiteral("The ship has arrived.") + CRLF + QStringLiteral("Cargo delivered.");
    bool inspected = false;
    when([] { return showing(message_form()); }, [&] {
        twkmessage& f = message_form();
        EXPECT_FALSE(clock_on);
        EXPECT_EQ(g_dialog_busy, 1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tidewick QZT - Message"));
        EXPECT_EQ(f.size(), QSize(400, 250));
        EXPECT_EQ(f.pos(), QPoint(300, 225)); // centred on its owner
        EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 400, 250));
        EXPECT_EQ(f.Label1->geometry(), label_box);
        EXPECT_EQ(f.teg3dp2->geometry(), ok_box);
        EXPECT_EQ(f.Label1->text(), text);
        EXPECT_EQ(f.teg3dp2->text(), QStringLiteral("OK"));
        EXPECT_EQ(f.windowModality(), Qt::ApplicationModal);
        const QImage shot = f.grab().toImage();
        const QImage clean(data_file(QStringLiteral("images/msgboxh5.png")));
        EXPECT_EQ(differences_outside(shot, clean, {label_box, ok_box}), 0);
        EXPECT_GT(dark_pixels(shot, label_box), 100);
        // The text keeps clear of the picture's frame: the label's first pixels show the bare picture.
        EXPECT_EQ(differences_outside(shot, clean, {QRect(11, 11, 363, 186), ok_box}), 0);
        EXPECT_EQ(dark_pixels(shot, QRect(5, 70, 375, 130)), 0); // two lines only
        inspected = true;
        f.teg3dp2->click();
    });
    call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"), text);
    EXPECT_TRUE(inspected);
    EXPECT_FALSE(message_form().isVisible());
    EXPECT_EQ(g_dialog_busy, 0);
    EXPECT_EQ(g_dialog_answered, 1);
    EXPECT_EQ(g_skip_activate, 1);
    EXPECT_TRUE(clock_on); // stopped while the box was open, running again
}

TEST_F(dialogs, nine_line_breaks_make_the_text_smaller_and_a_stopped_clock_stays_stopped) {
    for (const int breaks : {0, 8, 9, 12}) {
        QStringList lines;
        for (int i = 0; i <= breaks; ++i)
            lines << QStringLiteral("line %1").arg(i);
        double points = 0;
        when([] { return showing(message_form()); }, [&] {
            points = message_form().Label1->font().pointSizeF();
            message_form().teg3dp2->click();
        });
        show_message(nullptr, lines.join(CRLF));
        EXPECT_EQ(points, breaks < 9 ? 11.0 : 9.0) << breaks;
    }
    EXPECT_FALSE(clock_on); // never started by the boxes
}

TEST_F(dialogs, space_enter_and_escape_close_the_message_box_but_escape_not_the_question) {
    for (const auto& [qt_key, text] : {std::pair{int(Qt::Key_Space), QStringLiteral(" ")},
                                       std::pair{int(Qt::Key_Escape), QStringLiteral("\x1b")},
                                       std::pair{int(Qt::Key_Return), QStringLiteral("\r")},
                                       std::pair{int(Qt::Key_Enter), QStringLiteral("\r")}}) {
        // The keys go where the player's go: to the focused OK button, which passes on what it does not take.
        when([] { return showing(message_form()); }, [&, qt_key = qt_key, text = text] {
            QWidget* focused = message_form().teg3dp2;
            key(*focused, qt_key, text);
        });
        show_message(nullptr, QStringLiteral("x"));
        EXPECT_EQ(g_dialog_busy, 0);
    }
    bool still_open = false;
    when([] { return showing(choice_form()); }, [&] {
        key(choice_form(), Qt::Key_Escape, QStringLiteral("\x1b"));
        later(150, [&] {
            still_open = choice_form().isVisible() && g_dialog_busy == 1;
            choice_form().cmdNo->click();
        });
    });
    EXPECT_EQ(ask_yes_no(QStringLiteral("Sell the ship?")), 0);
    EXPECT_TRUE(still_open);
}

TEST_F(dialogs, question_answers_yes_and_no_with_the_language_texts) {
    clock_on = true;
    for (const int16_t wanted : {1, 0}) {
        when([] { return showing(choice_form()); }, [&] {
            twkchoice& f = choice_form();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Tidewick QZT - Choice"));
            EXPECT_EQ(f.cmdYes->text(), QStringLiteral("Yes"));
            EXPECT_EQ(f.cmdNo->text(), QStringLiteral("No"));
            EXPECT_EQ(f.size(), QSize(400, 250));
            EXPECT_EQ(f.Label1->geometry(), QRect(20, 20, 360, 183));
            EXPECT_EQ(f.cmdYes->geometry(), QRect(20, 203, 100, 32));
            EXPECT_EQ(f.cmdNo->geometry(), QRect(280, 203, 100, 32));
            EXPECT_EQ(f.Label1->font().pointSizeF(), 12.0);
            EXPECT_EQ(g_dialog_answer, 0);
            EXPECT_FALSE(clock_on);
            (wanted ? f.cmdYes : f.cmdNo)->click();
        });
        EXPECT_EQ(ask_yes_no(QStringLiteral("Buy the ship?")), wanted);
        EXPECT_EQ(g_dialog_answer, wanted);
        EXPECT_TRUE(clock_on);
    }
}

// The OK button's text comes from the key "OK" at every activation; a language without it leaves the text.
TEST_F(dialogs, a_language_without_the_ok_key_keeps_the_design_caption) {
    twkmessage english;
    english.Form_Activate();
    EXPECT_EQ(english.teg3dp2->text(), QStringLiteral("OK"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lcode0.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("English\r\n102\r\nquestion_yes\r\n1\r\nYes\r\n");
    f.close();
    load_language_texts(file, file);
    twkmessage without_ok;
    without_ok.Form_Activate();
    EXPECT_EQ(without_ok.teg3dp2->text(), QStringLiteral("&Ok"));
    english.Form_Activate();
    EXPECT_EQ(english.teg3dp2->text(), QStringLiteral("OK")); // what it had stays
}

TEST_F(dialogs, smuggling_offer_buttons_answer_one_to_four_and_leave_the_clock_alone) {
    clock_on = true;
    const struct {
        int button;
        int16_t answer;
    } presses[] = {{2, 3}, {3, 4}};
    for (const auto& p : presses) {
        when([] { return showing(smuggling_form()); }, [&] {
            twkschmugg& f = smuggling_form();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Tidewick QZT"));
            EXPECT_EQ(f.size(), QSize(316, 235));
            EXPECT_EQ(f.windowModality(), Qt::NonModal);
            const char* captions[] = {"5,000,000 USD", "1,500,000 USD", "200,000 USD", "Reject"};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(f.Command1[std::size_t(i)]->text(), QString::fromLatin1(captions[i]));
                EXPECT_EQ(f.Command1[std::size_t(i)]->geometry(), QRect(96, 32 + 48 * i, 121, 25));
            }
            EXPECT_TRUE(clock_on);
            f.Command1[std::size_t(p.button)]->click();
        });
        EXPECT_EQ(ask_smuggling_offer(), p.answer);
    }
    EXPECT_TRUE(clock_on);
}

TEST_F(dialogs, about_box_shows_its_text_until_ok) {
    QString text;
    when([] { return showing(about_form()); }, [&] {
        text = about_form().Label1->text();
        about_form().teg3dp2->click();
    });
    show_about(QStringLiteral("Tidewick QZT 2.1.2"));
    EXPECT_EQ(text, QStringLiteral("Tidewick QZT 2.1.2"));
    EXPECT_EQ(g_dialog_busy, 0);
}

// Another window took the focus: the box hides, comes back in front and the caller keeps waiting.
TEST_F(dialogs, a_box_that_loses_the_focus_unanswered_comes_back) {
    bool came_back = false;
    when([] { return showing(choice_form()); }, [&] {
        choice_form().Form_Deactivate();
        EXPECT_FALSE(choice_form().isVisible());
        when([] { return showing(choice_form()); }, [&] {
            came_back = g_dialog_busy == 1 && choice_form().windowModality() == Qt::NonModal;
            QCloseEvent close; // closing it by its frame gives no answer: it stays
            QApplication::sendEvent(&choice_form(), &close);
            EXPECT_TRUE(choice_form().isVisible());
            choice_form().cmdYes->click();
        });
    });
    EXPECT_EQ(ask_yes_no(QStringLiteral("Quit?")), 1);
    EXPECT_TRUE(came_back);

    // Closing the message box by its frame is its OK.
    when([] { return showing(message_form()); }, [] { message_form().close(); });
    show_message(nullptr, QStringLiteral("x"));
    EXPECT_EQ(g_dialog_answered, 1);
}

// How much of the box the screen shows where the box stands: 1 when it lies on top of everything, near 0 when
// another window covers it.
double share_of_box_on_screen(QWidget& box) {
    const QImage drawn = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect at(box.mapToGlobal(QPoint(0, 0)), box.size());
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != drawn.size() || drawn.isNull())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            same += drawn.pixel(x, y) == shown.pixel(x, y);
    return double(same) / (double(drawn.width()) * drawn.height());
}

// A window manager raises the screen a box blocks above the box (the player clicked the screen's title bar): the
// box comes back on top, where it can be answered; else the player faces a screen that takes no click.
TEST_F(dialogs, a_box_comes_back_above_the_screen_it_blocks_when_the_window_manager_raises_the_screen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs windows stacked by a window manager";
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("screen"));
    screen.setGeometry(100, 100, 700, 500);
    screen.setAutoFillBackground(true);
    screen.setPalette(QPalette(Qt::darkRed));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    double before = 0, after = 0;
    when([] { return showing(message_form()); }, [&] {
        spin_until([&] { return share_of_box_on_screen(message_form()) > 0.9; }, 3000);
        before = share_of_box_on_screen(message_form());
        screen.windowHandle()->raise(); // what a click on its title bar does
        spin_until([&] { return share_of_box_on_screen(message_form()) < 0.5; }, 500);
        spin_until([&] { return share_of_box_on_screen(message_form()) > 0.9; }, 3000);
        after = share_of_box_on_screen(message_form());
        message_form().teg3dp2->click();
    });
    show_message(&screen, QStringLiteral("Please pick a freight offer in the list first."));
    EXPECT_GT(before, 0.9);
    EXPECT_GT(after, 0.9) << "the box stays under the screen it blocks";
}

// Another copy of the game on the same screen, standing in a box of its own: run as a program of its own by the
// test below (skipped otherwise). Its box up, it says so, and stands in it five seconds.
TEST_F(dialogs, another_copy_standing_in_a_box) {
    if (qEnvironmentVariableIsEmpty("TWK_ANOTHER_COPY"))
        GTEST_SKIP() << "run by a_box_comes_back_above_the_games_own_windows_only";
    when([] { return showing(message_form()); }, [] {
        spin_until([] { return share_of_box_on_screen(message_form()) > 0.9; }, 3000);
        std::fputs("standing\n", stdout);
        std::fflush(stdout);
        spin_until([] { return false; }, 5000);
        message_form().teg3dp2->click();
    });
    show_message(nullptr, QStringLiteral("Happy New Year"));
}

// Two copies of the game on one screen, each standing in a box: the other copy's box taking the focus leaves this
// box where it is, shown and unanswered, for the player to come back to. A box that comes back in front of every
// window took the focus back, and the two boxes pushed each other aside about twice a second, each made again
// every time.
TEST_F(dialogs, a_box_comes_back_above_the_games_own_windows_only_not_another_copys_box) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs windows of two programs stacked by a window manager";
    int hidden = 0;
    bool still_waiting = false;
    struct hide_counter : QObject {
        int& count;
        explicit hide_counter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Hide;
            return false;
        }
    } counter(hidden);
    QProcess other;
    when([] { return showing(message_form()); }, [&] {
        spin_until([&] { return share_of_box_on_screen(message_form()) > 0.9; }, 3000);
        message_form().installEventFilter(&counter);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_ANOTHER_COPY"), QStringLiteral("1"));
        other.setProcessEnvironment(env);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=dialogs.another_copy_standing_in_a_box")});
        spin_until([&] { return other.readAllStandardOutput().contains("standing"); }, 20000);
        spin_until([] { return false; }, 2500); // the two boxes side by side, as a player leaves them
        still_waiting = message_form().isVisible() && message_form().awaiting_answer();
        message_form().removeEventFilter(&counter);
        message_form().teg3dp2->click();
    });
    show_message(nullptr, QStringLiteral("This computer stood still too long"));
    other.waitForFinished(20000);
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hidden, 0) << "the box went and came back beside the other copy's box";
    EXPECT_TRUE(still_waiting) << "the box was still up, waiting for its answer";
}

// Beside another program's window under a window manager: the player works there (it has the keys) and the day step
// shows a message box by itself, which leaves the keys there. The player comes back to the game as a window manager
// lets one: the game activates the main screen (the pointer onto it), or the window manager hands it the keys at a
// time later than any the game has seen (Alt-Tab, a task bar's click), so that the box's own request for them is
// not heard; then presses Space or Return: the box takes the key and closes. It once became modal only after the main screen had the keys, and Space reached no
// window until a click.
TEST_F(dialogs, a_box_shown_while_another_program_had_the_keys_takes_them_when_the_player_comes_back) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "another program's window needs the game on an X server";
    other_program_window other(QRect(840, 640, 170, 110));
    ASSERT_TRUE(other.exists());
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("main screen"));
    screen.setGeometry(0, 0, 800, 600);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const auto point_at_the_screen = [&] {
        QCursor::setPos(1015, 100);
        QTest::qWait(50);
        QCursor::setPos(screen.mapToGlobal(QPoint(40, 40))); // beside the box
    };
    enum class back { game_activates, window_manager_gives };
    for (const back way : {back::game_activates, back::window_manager_gives})
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            const bool by_manager = way == back::window_manager_gives;
            SCOPED_TRACE(testing::Message() << (by_manager ? "the window manager gives the keys" : "the game takes them")
                                            << ", " << (key == Qt::Key_Space ? "Space" : "Return"));
            point_at_the_screen();
            screen.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
            QTest::qWait(FRONT_KEYS_CHANGE_MS + 200); // the game's own hand-overs of the keys are over
            other.take_keys();
            ASSERT_TRUE(spin_until([&] { return other.has_keys(); }, 2000)) << "the other program took the keys";
            bool kept_elsewhere = false, answered = false;
            when([] { return showing(message_form()); }, [&] {
                QTest::qWait(game_fresh_click_ms() + 300);
                kept_elsewhere = other.has_keys();
                if (by_manager) {
                    // The pointer stays where it was: the window manager's word is the last the X server heard.
                    other.give_keys_to(*screen.windowHandle());
                } else {
                    point_at_the_screen();
                    screen.activateWindow();
                }
                spin_until([] { return QGuiApplication::focusWindow() != nullptr; }, 2000);
                QTest::qWait(300);
                // The X server hands the key to the window that has the keys.
                if (QWindow* keys = QGuiApplication::focusWindow())
                    queue_hand_key(keys, key);
                answered = spin_until([] { return !showing(message_form()); }, 1000);
                if (!answered)
                    message_form().teg3dp2->click();
            });
            show_message(&screen, QStringLiteral("New ships at the broker"));
            EXPECT_TRUE(kept_elsewhere) << "the box took the keys from the other program";
            EXPECT_TRUE(answered) << "the key reached no window";
        }
}

TEST_F(dialogs, the_screen_below_skips_its_next_activation_only) {
    int set_ups = 0;
    auto Form_Activate = [&] {
        if (skip_activation())
            return;
        ++set_ups;
    };
    when([] { return showing(message_form()); }, [] { message_form().teg3dp2->click(); });
    show_message(nullptr, QStringLiteral("x"));
    Form_Activate();
    EXPECT_EQ(set_ups, 0);
    EXPECT_EQ(g_skip_activate, 0);
    Form_Activate();
    EXPECT_EQ(set_ups, 1);
}

// Two messages raised from timer events: the second waits for the first, then takes the same form.
TEST_F(dialogs, messages_raised_meanwhile_appear_one_after_the_other) {
    std::vector<QString> done;
    later(20, [&] {
        show_message(nullptr, QStringLiteral("B"));
        done.push_back(QStringLiteral("B"));
    });
    when([] { return showing(message_form()) && message_form().Label1->text() == QLatin1String("A"); }, [] {
        // B is waiting: it has not taken the form or the flags.
        later(250, [] { message_form().teg3dp2->click(); });
    });
    when([] { return showing(message_form()) && message_form().Label1->text() == QLatin1String("B"); },
         [] { message_form().teg3dp2->click(); });
    show_message(nullptr, QStringLiteral("A"));
    done.push_back(QStringLiteral("A"));
    EXPECT_EQ(done, std::vector<QString>({QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(g_dialog_busy, 0);
}

// Mended: the smuggling offer and the about box used to take the flags of a dialog already open, so both
// stood on screen and the first answer ended both waits. They queue now, and each routine keeps its answer.
TEST_F(dialogs, a_dialog_raised_meanwhile_queues_and_never_takes_the_waiting_ones_answer) {
    int16_t offer = -1;
    bool question_hidden_when_offer_showed = false;
    later(20, [&] { offer = ask_smuggling_offer(); });
    when([] { return showing(choice_form()); }, [] {
        later(250, [] {
            EXPECT_FALSE(smuggling_form().isVisible());
            EXPECT_EQ(g_dialog_answer, 0);
            choice_form().cmdYes->click();
        });
    });
    when([] { return showing(smuggling_form()); }, [&] {
        question_hidden_when_offer_showed = !choice_form().isVisible();
        smuggling_form().Command1[2]->click();
    });
    EXPECT_EQ(ask_yes_no(QStringLiteral("Pay the duty?")), 1);
    EXPECT_EQ(offer, 3);
    EXPECT_TRUE(question_hidden_when_offer_showed);

    bool message_closed_first = false;
    later(20, [&] {
        when([] { return showing(about_form()); }, [&] {
            message_closed_first = !message_form().isVisible();
            about_form().teg3dp2->click();
        });
        show_about(QStringLiteral("about"));
    });
    when([] { return showing(message_form()); }, [] { later(250, [] { message_form().teg3dp2->click(); }); });
    show_message(nullptr, QStringLiteral("first"));
    EXPECT_TRUE(message_closed_first);
}

// Other code clearing the busy flag ends the wait; the form, which nobody could answer any more, goes too.
TEST_F(dialogs, a_busy_flag_cleared_elsewhere_ends_the_wait_and_the_form) {
    when([] { return showing(smuggling_form()); }, [] { g_dialog_busy = 0; });
    EXPECT_EQ(ask_smuggling_offer(), 0);
    EXPECT_FALSE(smuggling_form().isVisible());
}

TEST(dialog_protocol, a_late_close_never_ends_the_next_dialog) {
    init_game_globals();
    dialog_session first;
    begin_dialog(first, true);
    record_answer(first, 1);
    close_dialog(first);
    dialog_session second;
    begin_dialog(second, true);
    close_dialog(first); // the first form's focus loss arriving late
    EXPECT_EQ(g_dialog_busy, 1);
    EXPECT_TRUE(dialog_session_open(second));
    EXPECT_EQ(first.answer, 1);
    record_answer(second, 4);
    close_dialog(second);
    EXPECT_EQ(g_dialog_busy, 0);
    EXPECT_EQ(first.answer, 1);
    init_game_globals();
}

} // namespace

// A save name of 252 to 255 letters is too long for the disk with its extension, and the box saying so ran the name
// off its right edge: a label breaks lines between words only. A word longer than a line now breaks where the line
// ends, and the text reads as it was.
TEST_F(dialogs, a_word_longer_than_a_line_wraps_inside_the_box) {
    for (const int letters : {252, 255}) {
        const QString name = QString(letters, QLatin1Char('a')) + QStringLiteral(".tQs");
        const QString sorry = QStringLiteral("Sorry, trying to save to ") + name +
                              QStringLiteral(" got error code:the name is too long for the disk. Please type a shorter name.");
        QStringList found = {QStringLiteral("never shown")};
        QString shown;
        when([] { return showing(message_form()); }, [&] {
            found = crowded_texts(message_form());
            shown = message_form().Label1->text();
            message_form().teg3dp2->click();
        });
        show_message(nullptr, sorry);
        EXPECT_TRUE(found.isEmpty()) << crowded_report(QStringLiteral("message, %1 letters").arg(letters), found);
        EXPECT_EQ(shown.remove(QChar(0x200B)), sorry);
    }
}

// A save name of 253 letters: its message wrapped inside the box, but its last line lay under the OK button, for the
// font was made smaller for nine line breaks only and the lines a long word breaks into did not count; and a word of
// up to 240 letters would have run off the box. Every line of a message lies inside the label, above the button, and
// a word of 100 letters breaks inside it.
TEST_F(dialogs, every_line_of_a_message_lies_inside_its_label_above_the_ok_button) {
    const auto too_long = [](char letter) {
        return QStringLiteral("Sorry, trying to save to ") + QString(253, QLatin1Char(letter)) +
               QStringLiteral(".tQs got error code:the name is too long for the disk. Please type a shorter name.");
    };
    const QString texts[] = {
        too_long('a'),
        too_long('m'),
        too_long('W'),
        QStringLiteral("The word ") + QString(100, QLatin1Char('w')) + QStringLiteral(" is one word."),
    };
    for (const QString& text : texts) {
        QStringList found = {QStringLiteral("never shown")};
        int text_bottom = 0;
        int button_top = 0;
        when([] { return showing(message_form()); }, [&] {
            twkmessage& f = message_form();
            found = crowded_texts(f);
            const QFontMetrics fm(f.Label1->font());
            const QRect room = f.Label1->contentsRect();
            const QString shown = f.Label1->text();
            text_bottom = f.Label1->mapTo(&f, room.topLeft()).y() +
                          fm.boundingRect(room, Qt::TextWordWrap | int(f.Label1->alignment()), shown).height();
            button_top = f.teg3dp2->y();
            QTest::mouseClick(f.teg3dp2, Qt::LeftButton);
        });
        show_message(nullptr, text);
        EXPECT_TRUE(found.isEmpty()) << crowded_report(text.left(30), found);
        EXPECT_LE(text_bottom, button_top) << text.left(30).toStdString();
    }
}

// A text longer than even the small font holds scrolls inside the label's place: the player reaches its last line
// with the wheel, and none lies under the button.
TEST_F(dialogs, a_message_too_long_for_the_box_scrolls_to_its_last_line) {
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1 of a long report.").arg(i);
    bool scrolls = false;
    int last_line_bottom = -1;
    int view_height = 0;
    QRect place;
    when([] { return showing(message_form()); }, [&] {
        twkmessage& f = message_form();
        scrolls = f.Scroll1->isVisible() && f.Label1->parentWidget() == f.Scroll1->viewport();
        place = f.Scroll1->geometry();
        QWidget* view = f.Scroll1->viewport();
        if (!scrolls) {
            QTest::mouseClick(f.teg3dp2, Qt::LeftButton);
            return;
        }
        for (int turn = 0; turn < 100 && f.Scroll1->verticalScrollBar()->value() < f.Scroll1->verticalScrollBar()->maximum();
             ++turn) {
            const QPoint at = view->rect().center();
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
        const QFontMetrics fm(f.Label1->font());
        const QRect room = f.Label1->contentsRect();
        last_line_bottom = f.Label1->mapTo(view, room.topLeft()).y() +
                           fm.boundingRect(room, Qt::TextWordWrap | int(f.Label1->alignment()), f.Label1->text()).height();
        view_height = view->height();
        QTest::mouseClick(f.teg3dp2, Qt::LeftButton);
    });
    show_message(nullptr, lines.join(CRLF));
    EXPECT_TRUE(scrolls);
    EXPECT_EQ(place, QRect(5, 5, 375, 198));
    EXPECT_GT(last_line_bottom, 0);
    EXPECT_LE(last_line_bottom, view_height);

    // The next short message stands in the label as before.
    QRect label_box;
    when([] { return showing(message_form()); }, [&] {
        label_box = message_form().Label1->geometry();
        scrolls = message_form().Scroll1->isVisible();
        QTest::mouseClick(message_form().teg3dp2, Qt::LeftButton);
    });
    show_message(nullptr, QStringLiteral("Short."));
    EXPECT_FALSE(scrolls);
    EXPECT_EQ(label_box, QRect(5, 5, 375, 198));
}

// The first message of a run long enough to scroll showed in a column 98 pixels wide, for the scroll area's width was
// read before it was ever laid out; and every later box of the run, a short one too, painted a grey rectangle over
// its picture where the label lies (the scroll area had turned its background on), or, with the label left hidden
// by its move back, showed no text at all. Each box now shows its text at its width on the bare picture.
TEST_F(dialogs, a_long_message_then_a_short_one_show_their_texts_at_their_width_on_the_bare_picture) {
    delete &message_form(); // the run's first box, its scroll area never shown before
    const QImage clean(data_file(QStringLiteral("images/msgboxh5.png")));
    const QRect label_box(5, 5, 375, 198), ok_box(150, 203, 100, 20);
    const auto differences_inside = [&clean](const QImage& shot, const QRect& box) {
        return differences_outside(shot.copy(box), clean.copy(box), {});
    };
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1 of a long report, which runs across the box.").arg(i);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        bool scrolls = false;
        int label_width = 0, room = 0, ink_on_the_right = 0, band = -1;
        when([] { return showing(message_form()); }, [&] {
            twkmessage& f = message_form();
            scrolls = f.Scroll1->isVisible() && f.Label1->isVisible() && f.Label1->parentWidget() == f.Scroll1->viewport();
            label_width = f.Label1->width();
            room = f.Scroll1->width() - f.Scroll1->verticalScrollBar()->width();
            const QImage shot = f.grab().toImage();
            ink_on_the_right = dark_pixels(shot, QRect(200, 11, 180, 186));
            // Above the first line, across the text's width, the picture shows through.
            band = differences_inside(shot, QRect(label_box.left(), label_box.top(), room, 6));
            QTest::mouseClick(f.teg3dp2, Qt::LeftButton);
        });
        show_message(nullptr, lines.join(CRLF));
        EXPECT_TRUE(scrolls);
        EXPECT_EQ(label_width, room) << "the text takes the scroll area's whole width";
        EXPECT_GT(room, 330);
        EXPECT_GT(ink_on_the_right, 50);
        EXPECT_EQ(band, 0);

        bool shown = false;
        int ink = 0, traces = -1;
        when([] { return showing(message_form()); }, [&] {
            twkmessage& f = message_form();
            shown = f.Label1->isVisible();
            const QImage shot = f.grab().toImage();
            ink = dark_pixels(shot, label_box);
            traces = differences_outside(shot, clean, {QRect(11, 11, 363, 186), ok_box});
            QTest::mouseClick(f.teg3dp2, Qt::LeftButton);
        });
        show_message(nullptr, QStringLiteral("The ship has arrived."));
        EXPECT_TRUE(shown);
        EXPECT_GT(ink, 50) << "the short box shows its text";
        EXPECT_EQ(traces, 0) << "nothing of the long box is left on the short one's picture";
    }
}

// A text whose lines fill the label to its last pixel fits: it keeps its font and needs no scroll bar. One pixel less
// and it does not.
TEST_F(dialogs, a_text_that_fills_its_label_to_the_last_pixel_fits) {
    QWidget box;
    QLabel* label = dialog_text_label(&box, "Label1");
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("line %1").arg(i);
    const QString texts[] = {QStringLiteral("The ship has arrived."), ten.join(CRLF),
                             QStringLiteral("Sorry, trying to save to ") + QString(253, QLatin1Char('W')) +
                                 QStringLiteral(".tQs got error code:the name is too long for the disk.")};
    for (const double points : {11.0, 9.0}) {
        label->setFont(dialog_font(points));
        for (const QString& text : texts) {
            SCOPED_TRACE(text.left(20).toStdString() + " at " + std::to_string(points));
            label->setText(with_breaks_in_long_words(text));
            const int filled = label->heightForWidth(375);
            label->resize(375, filled);
            EXPECT_TRUE(label_text_fits(*label));
            label->resize(375, filled - 1);
            EXPECT_FALSE(label_text_fits(*label));
        }
    }
}

// In every shipped language each box shows its texts whole: a long message, a question, the smuggling offer
// and the about box.
TEST_F(dialogs, every_box_shows_its_texts_whole_in_every_language) {
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    const QString long_text = QStringLiteral("The harbour master of Port Klang reports that your ship Northern Star of "
                                             "Rotterdam ran aground at the entrance of the harbour.");
    for (const QString& language : shipped_language_files()) {
        load_language_texts(language, english);
        const auto check = [&language](QWidget& form, QPushButton* answer) {
            const QStringList found = crowded_texts(form);
            EXPECT_TRUE(found.isEmpty()) << crowded_report(language + QStringLiteral(", ") + form.objectName(), found);
            answer->click();
        };
        when([] { return showing(message_form()); }, [&] { check(message_form(), message_form().teg3dp2); });
        show_message(nullptr, long_text);
        when([] { return showing(choice_form()); }, [&] { check(choice_form(), choice_form().cmdNo); });
        ask_yes_no(long_text);
        when([] { return showing(smuggling_form()); }, [&] { check(smuggling_form(), smuggling_form().Command1[3]); });
        ask_smuggling_offer();
        when([] { return showing(about_form()); }, [&] { check(about_form(), about_form().teg3dp2); });
        show_about(QStringLiteral("Tidewick QZT 2.1.2"));
    }
}
