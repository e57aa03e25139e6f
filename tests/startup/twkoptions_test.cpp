// The options screen offscreen on the data set's pictures: activation from the globals, hot spots and their
// edges, hover and pressed pictures, the switches, OK and CANCEL, the clip, closing.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "platform/widgets/mci_player.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/pictures.h"
#include "screenkit/window_modes.h"
#include "screens/startup/twkoptions.h"

#include "tests/support/qt_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the options screen on the real picture set, calling its handlers directly or sending it
// mouse events. The path runs from the globals, read at activation, through hot spots and hover
// pictures to the marked row and the switches, and OK writes the result back to the globals.
// Positions are given in pixels of an 800 by 600 play area and multiplied by 15 for the screen's
// own units. A pointer move has to come before a press or release, because these act on the hot
// spot the last move found.
const QString GAME = QStringLiteral(TWK_GAME_DIR);

// Gives each test a fresh screen on clean globals, with the data folder switched to the game's
// data set and restored afterwards.
class options : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        clear_hooks();
        // Must be read before the folder is replaced, as TearDown puts this value back.
        saved_folder_ = data_folder();
        set_data_folder(GAME);
        g_app_path = GAME + QLatin1Char('/');
        g_game_title = QStringLiteral("Tidewick QZT");
        set_window_geometry(768, 0);
        // Created last, once the globals, the data folder and the window geometry it may depend on
        // are in place.
        screen = std::make_unique<twkoptions>();
    }
    void TearDown() override {
        // The screen goes first, while the folder and globals it was working with are still set.
        screen.reset();
        set_data_folder(saved_folder_);
        clear_hooks();
        init_game_globals();
    }

    // The screen as the side bar opens it, with these globals.
    void activate(int32_t shipsim, int32_t stock) {
        // The globals are set before the activation, since that is when the screen turns them into
        // a row and switches.
        useshipsim = shipsim;
        usestockmarket = stock;
        screen->show();
        // Called directly, so the tests do not depend on a window system that activates windows.
        screen->Form_Activate();
    }

    // The pointer at logical (x, y) of the play area, as a move over the background reports it.
    void point(double x, double y) { screen->check_option(float(x * 15), float(y * 15)); }
    // A click on the hot spot under the pointer: pressed, then released on the hover picture.
    void click(double x, double y) {
        // The move records the hot spot and loads its hover picture; without it the press and
        // release would act on the spot found earlier.
        point(x, y);
        screen->Image_high_MouseDown();
        screen->Image_high_MouseUp();
    }

    // The picture a control shows is the data set's file `name` (given as the screen asks for it).
    static bool shows(const QLabel* image, const QString& name) {
        // The lookup is the same one the screen's names go through, so a different extension or
        // letter case on disk does not matter here.
        const QImage expected(find_picture_file(GAME + QLatin1Char('/') + name));
        const QImage shown = image->pixmap().toImage();
        // A file that failed to load must not count as equal to an empty control, hence the null
        // test. Converting both to one format leaves only the pixels to compare.
        return !expected.isNull() && shown.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<twkoptions> screen;

private:
    QString saved_folder_;
};

// These names are spelled as the switches ask for them; the hover pictures of the same buttons use
// other letter cases, such as RealShip and DWN.
const QString REALSHIP_ON = QStringLiteral("\\images\\btn_option\\BTN-Realship-On-dwn.bmp");
const QString REALSHIP_OFF = QStringLiteral("\\images\\btn_option\\BTN-Realship-Off-dwn.bmp");
const QString STOCK_ON = QStringLiteral("\\images\\btn_option\\BTN-3DStockb-On-dwn.bmp");
const QString STOCK_OFF = QStringLiteral("\\images\\btn_option\\BTN-3DStockb-Off-dwn.bmp");

} // namespace

TEST_F(options, every_picture_the_screen_asks_for_is_in_the_data_set) {
    // Some pictures appear twice in different letter case, because the screen asks for both
    // spellings and each has to be found.
    const char* const names[] = {
        "\\images\\options_screen",
        "\\images\\btn_option\\BTN-OK-OVR.bmp", "\\images\\btn_option\\BTN-OK-DWN.bmp",
        "\\images\\btn_option\\BTN-CANCEL-OVR.bmp", "\\images\\btn_option\\BTN-CANCEL-DWN.bmp",
        "\\images\\btn_option\\BTN-No-sim-OVR.bmp", "\\images\\btn_option\\BTN-No-sim-DWN.bmp",
        "\\images\\btn_option\\BTN-2dsim-OVR.bmp", "\\images\\btn_option\\BTN-2dsim-DWN.bmp",
        "\\images\\btn_option\\BTN-3dsim-OVR.bmp", "\\images\\btn_option\\BTN-3dsim-DWN.bmp",
        "\\images\\btn_option\\BTN-3dsim2-OVR.bmp", "\\images\\btn_option\\BTN-3dsim2-DWN.bmp",
        "\\images\\btn_option\\BTN-no-sim-dwn.bmp", "\\images\\btn_option\\BTN-2dsim-dwn.bmp",
        "\\images\\btn_option\\BTN-3dsim-dwn.bmp", "\\images\\btn_option\\BTN-3dsim2-dwn.bmp",
        "\\images\\btn_option\\BTN-RealShip-On-OVR.bmp", "\\images\\btn_option\\BTN-RealShip-On-DWN.bmp",
        "\\images\\btn_option\\BTN-RealShip-Off-OVR.bmp", "\\images\\btn_option\\BTN-RealShip-Off-DWN.bmp",
        "\\images\\btn_option\\BTN-Realship-On-dwn.bmp", "\\images\\btn_option\\BTN-Realship-Off-dwn.bmp",
        "\\images\\btn_option\\BTN-3DStockb-On-OVR.bmp", "\\images\\btn_option\\BTN-3DStockb-On-DWN.bmp",
        "\\images\\btn_option\\BTN-3DStockb-OFF-OVR.bmp", "\\images\\btn_option\\BTN-3DStockb-OFF-DWN.bmp",
        "\\images\\btn_option\\BTN-3DStockb-On-dwn.bmp", "\\images\\btn_option\\BTN-3DStockb-Off-dwn.bmp",
    };
    for (const char* name : names) {
        const QString file = find_picture_file(g_app_path + QString::fromLatin1(name));
        EXPECT_TRUE(QFileInfo(file).isFile()) << name;
        // The names ask for .bmp, yet the file found has another extension, so the lookup must try
        // other picture formats as well.
        EXPECT_FALSE(file.endsWith(QLatin1String(".bmp"))) << name;
    }
    EXPECT_TRUE(QFileInfo(game_path(g_app_path + QStringLiteral("anim2021\\opt_radar_scene.avi"))).isFile());
}

TEST_F(options, mode_4_marks_the_3d_row_and_lights_the_real_ship_switch_and_ok_keeps_it) {
    // Mode 4 is row 2 with real behaviour, so Option3[2] and the real-ship switch must be on.
    activate(4, 1);
    EXPECT_TRUE(screen->Option3[2]->isChecked());
    // The indexes differ between the arrays: Check1[1] is the real-ship switch shown by
    // Imageswitch[0], and Check1[0] is the stock switch shown by Imageswitch[2].
    EXPECT_TRUE(screen->Check1[1]->isChecked());
    EXPECT_TRUE(screen->Check1[0]->isChecked());
    EXPECT_TRUE(screen->Image_opt1->isVisible());
    EXPECT_EQ(screen->Image_opt1->geometry(), QRect(57, 154, 290, 36));
    EXPECT_TRUE(shows(screen->Image_opt1, QStringLiteral("\\images\\btn_option\\BTN-3dsim-dwn.bmp")));
    EXPECT_TRUE(shows(screen->Imageswitch[0], REALSHIP_ON));
    EXPECT_TRUE(shows(screen->Imageswitch[2], STOCK_ON));
    EXPECT_TRUE(shows(screen->Image_main, QStringLiteral("\\images\\options_screen")));
    EXPECT_EQ(screen->Imageswitch[0]->geometry(), QRect(4, 264, 151, 167));
    EXPECT_EQ(screen->Imageswitch[2]->geometry(), QRect(298, 264, 151, 167));
    EXPECT_EQ(screen->Picture1->geometry(), QRect(538, -1, 262, 575));
    EXPECT_EQ(screen->size(), QSize(800, 600));
    // Set after the activation, so the zeros below can only come from OK.
    use3dforkara = 1;
    useinternetupdates = 1;
    // Lies inside OK, which spans 21 to 145 across and 533 to 568 down.
    click(60, 540);
    EXPECT_EQ(useshipsim, 4);
    EXPECT_EQ(usestockmarket, 1);
    EXPECT_EQ(use3dforkara, 0);
    EXPECT_EQ(useinternetupdates, 0);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(options, the_2d_row_with_real_ship_behaviour_gives_mode_2) {
    activate(0, 0);
    EXPECT_TRUE(shows(screen->Imageswitch[0], REALSHIP_OFF));
    EXPECT_TRUE(shows(screen->Imageswitch[2], STOCK_OFF));
    // Falls into the 2D row; its mark then sits at the top edge 118, one row above the 3D mark at
    // 154.
    click(200, 130);
    EXPECT_TRUE(screen->Option3[1]->isChecked());
    EXPECT_EQ(screen->Image_opt1->geometry(), QRect(57, 118, 290, 36));
    EXPECT_TRUE(shows(screen->Image_opt1, QStringLiteral("\\images\\btn_option\\BTN-2dsim-dwn.bmp")));
    // Turns the real-ship switch on. Together with row 1 this makes mode 2 when OK is pressed.
    click(80, 350);
    EXPECT_TRUE(screen->Check1[1]->isChecked());
    EXPECT_TRUE(shows(screen->Imageswitch[0], REALSHIP_ON));
    click(350, 350);
    EXPECT_TRUE(screen->Check1[0]->isChecked());
    EXPECT_TRUE(shows(screen->Imageswitch[2], STOCK_ON));
    // The top left corner of OK, which still belongs to the button.
    click(21, 533);
    EXPECT_EQ(useshipsim, 2);
    EXPECT_EQ(usestockmarket, 1);
}

TEST_F(options, cancel_after_changes_keeps_every_global) {
    // Mode 5 is row 3 without real behaviour.
    activate(5, 1);
    use3dforkara = 1;
    useinternetupdates = 1;
    // Chooses no simulation, then both switches are flipped, so that row, real-ship and stock
    // setting all differ from the globals before CANCEL.
    click(100, 90);
    click(80, 350);
    click(350, 350);
    click(200, 550);
    // CANCEL closes the screen just as OK does, and the difference lies only in the globals.
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(useshipsim, 5);
    EXPECT_EQ(usestockmarket, 1);
    EXPECT_EQ(use3dforkara, 1);
    EXPECT_EQ(useinternetupdates, 1);
    // The next activation shows the globals again, not the abandoned choice.
    activate(5, 1);
    EXPECT_TRUE(screen->Option3[3]->isChecked());
    EXPECT_FALSE(screen->Check1[1]->isChecked());
    EXPECT_TRUE(screen->Check1[0]->isChecked());
}

TEST_F(options, an_unknown_mode_leaves_the_rows_and_ok_keeps_it) {
    // 9 is outside the known modes 0 to 6, so no row fits and none may be marked.
    activate(9, 0);
    EXPECT_EQ(screen->Image_opt1->isVisible(), false);
    for (QRadioButton* row : screen->Option3)
        EXPECT_FALSE(row->isChecked());
    click(21, 533);
    // With no row marked, OK hands the current mode back unchanged instead of replacing it with a
    // default.
    EXPECT_EQ(useshipsim, 9);
}

TEST_F(options, hot_spots_include_their_edges_and_the_first_wins) {
    activate(0, 0);
    // Both edges of a hot spot count, so OK takes x from 21 to 145 and gives nothing at 20 or 146.
    // Where rows meet, the one tested first wins: (100, 154) is still 2D and 3D begins at 155.
    const struct {
        double x, y;
        int16_t code;
    } cases[] = {
        {21, 533, OPT_OK},       {20, 533, OPT_NONE},     {145, 568, OPT_OK},      {146, 550, OPT_NONE},
        {21, 532, OPT_NONE},     {21, 569, OPT_NONE},     {166, 533, OPT_CANCEL},  {289, 568, OPT_CANCEL},
        {290, 540, OPT_NONE},    {57, 83, OPT_NO_SIM},    {347, 83, OPT_NO_SIM},   {56, 100, OPT_NONE},
        {100, 118, OPT_NO_SIM},  {100, 119, OPT_NO_SIM},  {100, 120, OPT_2D},      {100, 154, OPT_2D},
        {100, 155, OPT_3D},      {100, 190, OPT_3D},      {100, 191, OPT_3D_II},   {100, 192, OPT_3D_II},
        {347, 227, OPT_3D_II},   {347, 228, OPT_NONE},    {4, 264, OPT_REAL_SHIP}, {155, 431, OPT_REAL_SHIP},
        {156, 300, OPT_NONE},    {298, 264, OPT_STOCK},   {449, 431, OPT_STOCK},   {450, 431, OPT_NONE},
        {0, 0, OPT_NONE},        {700, 300, OPT_NONE},
    };
    for (const auto& c : cases) {
        point(c.x, c.y);
        EXPECT_EQ(screen->opt_hot_code, c.code) << c.x << "," << c.y;
    }
    // Screen units are rounded to whole units, then whole pixels are taken, dropping the remainder.
    screen->check_option(314.4f, 533 * 15);
    EXPECT_EQ(screen->opt_hot_code, OPT_NONE);
    // 314.6 is rounded to 315, which is exactly pixel 21. Cutting without the rounding would give
    // 20 and miss the button.
    screen->check_option(314.6f, 533 * 15);
    EXPECT_EQ(screen->opt_hot_code, OPT_OK);
    screen->check_option(2189, 8534); // 145.9 and 568.9 pixels: 145, 568, the corner
    EXPECT_EQ(screen->opt_hot_code, OPT_OK);
    screen->check_option(2189, 8549); // 569.9: 569, below it
    EXPECT_EQ(screen->opt_hot_code, OPT_NONE);
}

TEST_F(options, the_hover_picture_lights_once_per_hot_spot_and_pressing_shows_dwn) {
    activate(0, 0);
    point(21, 533);
    EXPECT_TRUE(screen->Image_high->isVisible());
    // The hover picture covers the hot spot exactly: 21 + 124 = 145 and 533 + 35 = 568 are its far
    // edges.
    EXPECT_EQ(screen->Image_high->geometry(), QRect(21, 533, 124, 35));
    // The stored path stops before the state, so OVR.bmp or DWN.bmp can be added to the same
    // beginning.
    EXPECT_EQ(screen->opt_hot_picture, g_app_path + QStringLiteral("\\images\\btn_option\\BTN-OK-"));
    EXPECT_TRUE(shows(screen->Image_high, QStringLiteral("\\images\\btn_option\\BTN-OK-OVR.bmp")));
    // Emptied by hand, so that a second loading would show up as a picture.
    screen->Image_high->clear();
    point(60, 550); // within OK: not loaded again
    EXPECT_TRUE(screen->Image_high->pixmap().isNull());
    screen->Image_high_MouseDown();
    EXPECT_TRUE(shows(screen->Image_high, QStringLiteral("\\images\\btn_option\\BTN-OK-DWN.bmp")));
    // Lies outside the hot spots. The hover picture goes and the shown code is reset, so a later
    // return loads it again.
    point(400, 100);
    EXPECT_FALSE(screen->Image_high->isVisible());
    EXPECT_EQ(screen->opt_shown_code, OPT_NONE);
    // Inside the fourth row, which starts at 191 because 190 still belongs to 3D.
    point(200, 200);
    EXPECT_TRUE(shows(screen->Image_high, QStringLiteral("\\images\\btn_option\\BTN-3dsim2-OVR.bmp")));
    screen->Image_high_MouseDown();
    // The lower-case dwn names the same file as DWN, as the lookup ignores letter case.
    EXPECT_TRUE(shows(screen->Image_high, QStringLiteral("\\images\\btn_option\\BTN-3dsim2-dwn.bmp")));
}

// After a toggle the switch's hover picture stays hidden until the pointer leaves and returns; pressing the
// switch picture itself toggles again.
TEST_F(options, a_toggled_switch_hides_its_hover_and_its_picture_toggles_again) {
    activate(0, 0);
    point(300, 300);
    // The hover picture follows the state of the switch, which is off here, so the OFF version is
    // loaded.
    EXPECT_TRUE(shows(screen->Image_high, QStringLiteral("\\images\\btn_option\\BTN-3DStockb-OFF-OVR.bmp")));
    // Released without a press before it: the release does the toggling, while the press only
    // changes the picture.
    screen->Image_high_MouseUp();
    EXPECT_TRUE(screen->Check1[0]->isChecked());
    EXPECT_FALSE(screen->Image_high->isVisible());
    EXPECT_TRUE(shows(screen->Imageswitch[2], STOCK_ON));
    // Still within the same hot spot, so this move must not bring the hover picture back.
    point(320, 320);
    EXPECT_FALSE(screen->Image_high->isVisible());
    // With the hover picture hidden, the press lands on the switch picture below it. That picture
    // toggles on the press, without waiting for a release.
    screen->Imageswitch_MouseDown(2);
    EXPECT_FALSE(screen->Check1[0]->isChecked());
    EXPECT_TRUE(shows(screen->Imageswitch[2], STOCK_OFF));
    // Leaves the hot spot, which is needed before the return below can light the hover picture
    // again.
    point(500, 300);
    point(320, 320);
    EXPECT_TRUE(screen->Image_high->isVisible());
    EXPECT_TRUE(shows(screen->Image_high, QStringLiteral("\\images\\btn_option\\BTN-3DStockb-OFF-OVR.bmp")));
    // A press on a switch picture while the pointer is on no switch does nothing.
    point(100, 100);
    screen->Imageswitch_MouseDown(0);
    EXPECT_FALSE(screen->Check1[1]->isChecked());
}

TEST_F(options, pointer_events_of_the_pictures_reach_the_hot_spots) {
    // Mode 2 marks the 2D row, so that its mark is on screen and can receive the first moves.
    activate(2, 0);
    // Sends a mouse event straight to one widget with a position relative to that widget, so the
    // screen has to add the widget's own place to find the hot spot.
    auto send = [](QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // Over the row mark of 2D at (57, 118) its own position is added: its top row (67, 118) is still the
    // first row's lower edge, which is tested first.
    send(screen->Image_opt1, QEvent::MouseMove, QPoint(10, 0), Qt::NoButton);
    EXPECT_EQ(screen->opt_hot_code, OPT_NO_SIM);
    // The mark's place is added: (57 + 10, 118 + 20) is (67, 138), well inside the 2D row.
    send(screen->Image_opt1, QEvent::MouseMove, QPoint(10, 20), Qt::NoButton);
    EXPECT_EQ(screen->opt_hot_code, OPT_2D);
    // (298 + 5, 264 + 5) is (303, 269), inside the stock switch.
    send(screen->Imageswitch[2], QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(screen->opt_hot_code, OPT_STOCK);
    send(screen->Image_high, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    send(screen->Image_high, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(screen->Check1[0]->isChecked());
    // No move is needed here, since the stock switch is still the current hot spot. The press
    // turns it off again.
    send(screen->Imageswitch[2], QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_FALSE(screen->Check1[0]->isChecked());
    send(screen->Image_main, QEvent::MouseMove, QPoint(30, 540), Qt::NoButton);
    EXPECT_EQ(screen->opt_hot_code, OPT_OK);
    send(screen->Image_high, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    send(screen->Image_high, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    // The stock switch was toggled twice and neither the row nor the real-ship switch was touched,
    // so OK stores the mode the screen started with.
    EXPECT_EQ(useshipsim, 2);
}

TEST_F(options, the_clip_loops_while_the_screen_is_open_and_stops_with_it) {
    activate(0, 0);
    EXPECT_EQ(screen->MMControl1->file_name(), game_path(g_app_path + QStringLiteral("anim2021\\opt_radar_scene.avi")));
    EXPECT_TRUE(screen->MMControl1->is_open());
    EXPECT_TRUE(screen->MMControl1->is_playing());
    // Called by hand in place of the player's notice, which spares the test from waiting for the
    // clip to run out.
    screen->MMControl1_Done(MCI_NOTIFY_SUCCESSFUL); // the end of a turn: back to the start and on
    EXPECT_TRUE(screen->MMControl1->is_playing());
    // OK closes the screen, and the clip has to stop with it rather than run on behind a hidden
    // window.
    click(21, 533);
    EXPECT_FALSE(screen->MMControl1->is_playing());
    activate(0, 0); // each activation starts the clip again
    EXPECT_TRUE(screen->MMControl1->is_playing());
}

TEST_F(options, it_lies_over_the_main_screen_and_skips_the_activation_after_a_dialog) {
    // A plain widget with this object name takes the place of the main screen, and its unusual
    // position shows whether the options screen moved over it.
    QWidget main;
    main.setObjectName(QStringLiteral("twkmain"));
    main.move(37, 21);
    useshipsim = 3;
    g_skip_activate = 1;
    screen->show();
    // This activation uses up the skip flag and does nothing else, so mode 3 leaves its row
    // unmarked until the next one.
    screen->Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_FALSE(screen->Option3[2]->isChecked()); // nothing was set up
    // The flag is now 0, so the same call does the full setup: position, title and row 2 for mode
    // 3.
    screen->Form_Activate();
    EXPECT_EQ(screen->pos(), main.pos());
    EXPECT_TRUE(screen->Option3[2]->isChecked());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Tidewick QZT"));
}

// The side bar's opening is a real showing: a box closed earlier over the main screen (the monthly broker news,
// JOIN, CHAT, the about box) does not leave the screen blank.
TEST_F(options, the_side_bars_opening_after_a_box_over_the_main_screen_sets_the_screen_up) {
    useshipsim = 3;
    // The flag as a closed box would leave it. Opening from the side bar must clear it and still
    // set the screen up.
    g_skip_activate = 1;
    open_options_screen();
    // This screen comes from options_screen() and not from the fixture's member, which is why the
    // test hides it itself at the end.
    twkoptions& opened = options_screen();
    EXPECT_TRUE(opened.isVisible());
    EXPECT_TRUE(opened.Option3[2]->isChecked());
    EXPECT_EQ(g_skip_activate, 0);
    opened.hide();
}

TEST_F(options, closing_its_window_asks_to_quit_and_no_keeps_it_open) {
    activate(0, 0);
    QStringList asked;
    // Answers in place of the question box, so no dialog waits for a user. It records the question
    // and returns 0, which stands for no.
    g_hooks.kit.ask_yes_no = [&](const QString& question) {
        asked << question;
        return int16_t(0);
    };
    // close() returns false when the window refuses to close, as it must after a no.
    EXPECT_FALSE(screen->close());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(screen->isVisible());
}
