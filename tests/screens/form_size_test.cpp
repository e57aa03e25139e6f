// No form of the game can be made smaller than its design size: its controls lie at fixed places, and a form
// dragged smaller hides START, QUIT, SAVE or the broker's EXIT, BUY and ELEVATOR.
#include "core/globals.h"
#include "screenkit/window_modes.h"
#include "screens/kit/form_size.h"
#include "tests/screens/every_form.h"
#include "tests/support/event_steps.h"

#include <QTest>
#include <QWindow>

namespace {

class form_size : public every_form_test {
protected:
    void SetUp() override {
        // A game form made earlier took the sizes of its own test: it is made again with this one's.
        QList<QPointer<QWidget>> game_forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->property("twk_game_form").toBool())
                game_forms << w;
        for (const QPointer<QWidget>& w : game_forms)
            delete w.data();
        every_form_test::SetUp();
        // The window mode's play area, 800 x 600 pixels (offscreen windows have no frame).
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
    }
    void TearDown() override {
        set_full_screen_forms(false);
        every_form_test::TearDown();
    }

    // Drags the form smaller as a player would, to sizes the main screen and the broker were seen cut at, and
    // to one pixel less each way: the form keeps its design size.
    static void drag_smaller(QWidget* form, QSize design) {
        for (const QSize smaller : {QSize(400, 300), QSize(500, 400), design - QSize(1, 1), QSize(design.width(), 1),
                                    QSize(1, design.height())}) {
            form->resize(smaller);
            EXPECT_EQ(form->size(), design) << form->objectName().toStdString() << " dragged to " << smaller.width() << " x "
                                            << smaller.height();
        }
    }
};

} // namespace

// Every form as the game makes and shows it: a game form's smallest size is the play area's 800 x 600 pixels, a
// box's its own fixed size; dragged smaller, each keeps it. The wizard and the start-up screen take their size as
// the start-up makes them ready, the two boxes as they come up.
TEST_F(form_size, no_form_can_be_made_smaller_than_its_design_size) {
    int game_forms = 0;
    const auto check = [&](QWidget* form) {
        SCOPED_TRACE(form->objectName().toStdString());
        const QSize design = form->size();
        if (form->property("twk_game_form").toBool()) {
            ++game_forms;
            EXPECT_EQ(design, QSize(800, 600));
        }
        EXPECT_GT(design.width(), 100);
        EXPECT_EQ(form->minimumSize(), design);
        drag_smaller(form, design);
    };
    for (const auto& make : every_form()) {
        QWidget* form = make();
        ASSERT_NE(form, nullptr);
        if (auto* wizard = qobject_cast<twkIntro1*>(form))
            wizard->init_langs1();
        if (auto* start = qobject_cast<twkstart1*>(form))
            start->init_window();
        if (form == &message_form() || form == &choice_form())
            continue; // below, as they come up
        check(form);
    }
    when([] { return message_form().isVisible(); }, [&] {
        check(&message_form());
        QTest::keyClick(&message_form(), Qt::Key_Escape);
    });
    show_message(nullptr, QStringLiteral("A message box at its size"));
    when([] { return choice_form().isVisible(); }, [&] {
        check(&choice_form());
        choice_form().cmdNo->click();
    });
    ask_yes_no(QStringLiteral("A question at its size?"));
    EXPECT_GE(game_forms, 20) << "the game forms sized as the window mode gives";
}

// The window manager is told the smallest size, so the frame's handles stop there; it holds after the main screen
// gave way to the office and came back.
TEST_F(form_size, the_window_manager_is_told_the_smallest_size_and_it_holds_after_the_office) {
    twkmain& main = main_form();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_NE(main.windowHandle(), nullptr);
    EXPECT_EQ(main.windowHandle()->minimumSize(), QSize(800, 600));
    twkbuero& office = buero_form();
    office.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&office));
    EXPECT_EQ(office.windowHandle()->minimumSize(), QSize(800, 600));
    office.hide();
    main.show();
    drag_smaller(&main, QSize(800, 600));
    // A window manager that resizes on request, past the smallest size it was told: the form takes its size back.
    main.windowHandle()->resize(400, 300);
    EXPECT_TRUE(spin_until([&] { return main.size() == QSize(800, 600); }, 5000)) << main.width() << " x " << main.height();
    main.hide();
}

// Full screen, the forms cover the screen the play area is scaled to: that is their smallest size, and a form
// fitted again into a smaller room (a frame the window manager keeps) takes the smaller one.
TEST_F(form_size, full_screen_the_smallest_size_is_the_screen_the_form_covers) {
    set_fullscreen_geometry(1024, 768);
    set_full_screen_forms(true);
    QWidget* broker = &broker_form();
    EXPECT_EQ(broker->size(), QSize(1024, 768));
    drag_smaller(broker, QSize(1024, 768));
    set_fullscreen_geometry(1000, 740);
    size_game_form(broker);
    EXPECT_EQ(broker->size(), QSize(1000, 740));
    drag_smaller(broker, QSize(1000, 740));
}
