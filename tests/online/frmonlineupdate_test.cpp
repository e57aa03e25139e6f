// The update screen offscreen: the style question and pages, the bars, the offer's buttons, and whole
// updates against the loopback server: one that installs, and forged, tampered and escaping ones that do not.
#include "update_fixture.h"

#include "core/settings.h"
#include "screens/online/frmonlineupdate.h"
#include "tests/support/qt_print.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Twips become pixels at 15 to one, rounded to the nearest: 3375 gives 225, and 100 gives 6.67 and
// so 7. Differences are taken in twips before the call, so that only one rounding happens.
int px(int twips) { return int(std::nearbyint(twips / 15.0)); }

} // namespace

// Adds the screen itself to the loopback set-up. Message boxes are written down instead of shown,
// since a real one would wait for a player and hold up the test.
class update_screen : public update_test {
protected:
    void SetUp() override {
        update_test::SetUp();
        session.reset();
    }
    // The replaced show_box holds a pointer to the fixture, so a screen must not outlive its test.
    // The tests keep it in a local unique_ptr, gone before the fixture is.
    std::unique_ptr<frmOnlineUpdate> make_screen() {
        auto screen = std::make_unique<frmOnlineUpdate>();
        screen->show_box = [this](int icon, const QString& title, const QString& text) {
            // Title and text go in with one arg() call, so a percent sign and digit inside the
            // title are not taken for a place to fill. The icon's number stands first, where
            // startsWith can check it.
            boxes << QStringLiteral("%1 %2: %3").arg(icon).arg(title, text);
        };
        return screen;
    }
    // Activation to the offer, every line ticked, the download button, to the end of the run.
    bool update_through(frmOnlineUpdate& screen) {
        // The three numbers are the installed version, 2.1.2, older than the 2.1.5 that the
        // manifests here offer.
        screen.AddUpdateInformation(QStringLiteral("Twk QZT"), program, 2, 1, 2, false);
        screen.show();
        screen.Form_Activate();
        // A refused list never reaches the offer: the run then ends with the end button reading
        // OK. Waiting for the offer alone would run into the time limit and fail those rounds.
        if (!run_until([&] { return screen.lstPackages->isVisible() || screen.cmdEnd->text() == oc_text("ok"); }))
            return false;
        for (int i = 0; i < screen.lstPackages->count(); ++i)
            screen.lstPackages->item(i)->setCheckState(Qt::Checked);
        if (screen.cmdProceedUpdate->isEnabled())
            screen.cmdProceedUpdate->click();
        return run_until([&] {
            return screen.lblUpdateStatus->text() == oc_text("updatecompleted") || !boxes.isEmpty() ||
                   screen.cmdEnd->text() == oc_text("ok");
        });
    }
    QStringList boxes;
};

TEST_F(update_screen, the_first_time_only_the_style_question_is_shown) {
    auto screen = make_screen();
    EXPECT_EQ(setting(UPDATE_STYLE_SETTING), STYLE_MANUAL) << "stored before the player chose";
    screen->show();
    EXPECT_TRUE(screen->frmInterval->isVisible());
    EXPECT_EQ(screen->frmInterval->geometry(), QRect(px(100), 0, px(3375), px(3735)));
    EXPECT_FALSE(screen->frmMain->isVisible());
    EXPECT_FALSE(screen->frmMain->isEnabled());
    EXPECT_TRUE(screen->cmdSaveSettings->isVisible());
    EXPECT_TRUE(screen->cmdSaveSettings->isDefault());
    // 239 by 249 pixels: just the question's page, which ends at 7 + 225 = 232 and is 249 high.
    EXPECT_EQ(screen->size(), QSize(px(3675 - 90), px(4170 - 435)));
    EXPECT_TRUE(screen->optUpdate[1]->isChecked());
    EXPECT_TRUE(screen->AutomaticUpdate());
    screen->Form_Activate();
    // The condition is never true, so events are handled for the whole 100 ms; a request wrongly
    // begun by Form_Activate would have that time to reach the server.
    run_until([] { return false; }, 100);
    EXPECT_TRUE(server.requests.isEmpty()) << "the question asks, nothing is checked";
    screen->optUpdate[0]->click();
    EXPECT_EQ(setting(UPDATE_STYLE_SETTING), STYLE_WEEKLY);
    screen->cmdSaveSettings->click();
    EXPECT_TRUE(screen->unloaded());
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(update_screen, pages_widen_the_window) {
    // Stored before the screen is built, because the new screen already shows the style in its
    // radio buttons. With a style there it opens on the main page and not on the question. A
    // weekly check dated today is not due.
    store(UPDATE_STYLE_SETTING, STYLE_WEEKLY);
    store(LAST_UPDATE_SETTING, QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));
    auto screen = make_screen();
    EXPECT_TRUE(screen->optUpdate[0]->isChecked());
    EXPECT_FALSE(screen->AutomaticUpdate()) << "checked today";
    screen->show();
    EXPECT_EQ(screen->width(), px(4770 - 90));
    EXPECT_FALSE(screen->frmInterval->isVisible());
    screen->cmdSettings->click();
    EXPECT_FALSE(screen->cmdSettings->isEnabled());
    EXPECT_TRUE(screen->frmInterval->isVisible());
    EXPECT_EQ(screen->frmInterval->x(), px(4560));
    EXPECT_EQ(screen->width(), px(8130 - 90));
    EXPECT_FALSE(screen->cmdSaveSettings->isVisible());
    screen->optUpdate[1]->click();
    EXPECT_EQ(setting(UPDATE_STYLE_SETTING), STYLE_MANUAL);
    const int left = screen->x();
    screen->ShowBillBoard(true);
    EXPECT_EQ(screen->frmBillBoard->x(), px(7920));
    EXPECT_EQ(screen->width(), px(12490 - 90));
    // The width grows from 536 to 827, by 291; whole-number division makes the shift to the left
    // 145.
    EXPECT_EQ(screen->x(), left - (px(12490 - 90) - px(8130 - 90)) / 2) << "the window keeps its centre";

    // The same two pages in the other order: the billboard first stands next to the main page at
    // 304 and has to move to 528 when the settings open. The manual style stored by the click
    // above keeps this screen from asking the question.
    auto plain = make_screen();
    plain->show();
    plain->ShowBillBoard(true);
    EXPECT_EQ(plain->frmBillBoard->x(), px(4560));
    EXPECT_EQ(plain->width(), px(9130 - 90));
    plain->cmdSettings->click();
    EXPECT_EQ(plain->width(), px(12490 - 90));
    EXPECT_EQ(plain->frmBillBoard->x(), px(7920));
}

TEST_F(update_screen, the_bars) {
    store(UPDATE_STYLE_SETTING, STYLE_MANUAL);
    auto screen = make_screen();
    EXPECT_EQ(screen->lblUpdateStatus->text(), oc_text("init"));
    EXPECT_TRUE(screen->shpProgress2->isHidden());
    // A full bar is 4170 twips, 278 pixels. 33 percent is 1376.1 twips, which is 91.7 and so 92
    // pixels; values past either end are held at 0 and 278.
    const struct {
        double percent;
        int width;
    } cases[] = {{50, px(2085)}, {100, px(4170)}, {150, px(4170)}, {-5, 0}, {33, px(1376)}};
    for (const auto& c : cases) {
        screen->ShowProgress(c.percent, QString());
        EXPECT_EQ(screen->shpProgress1->width(), c.width) << c.percent;
        screen->ShowFileProgress(c.percent, QStringLiteral("x"));
        EXPECT_EQ(screen->shpProgress2->width(), c.width) << c.percent;
    }
    EXPECT_EQ(screen->lblUpdateStatus->text(), oc_text("init")) << "an empty text leaves the upper line";
    screen->ShowProgress(100, QStringLiteral("done"), true, game_rgb(30, 192, 30));
    EXPECT_EQ(screen->lblUpdateStatus->text(), QStringLiteral("done"));
    EXPECT_EQ(screen->shpProgress1->palette().color(QPalette::Window), QColor(30, 192, 30));
    // A colour lasts for one call: without one, the bar goes back to dark blue.
    screen->ShowProgress(10, QString());
    EXPECT_EQ(screen->shpProgress1->palette().color(QPalette::Window), QColor(0, 0, 128));
    // The third argument says whether the lower bar is hidden, together with its outline. The
    // lower line also differs from the upper one in that an empty text clears it.
    screen->ShowFileProgress(0, QString(), false);
    EXPECT_FALSE(screen->shpProgress2->isHidden());
    EXPECT_FALSE(screen->lneProgress2[3]->isHidden());
    EXPECT_EQ(screen->lblUpdateStatus2->text(), QString()) << "an empty text clears the lower line";
    screen->ShowFileProgress(0, QString(), true);
    EXPECT_TRUE(screen->lneProgress2[0]->isHidden());
}

TEST_F(update_screen, a_signed_update_of_a_data_file_is_downloaded_verified_and_installed) {
    store(UPDATE_STYLE_SETTING, STYLE_MANUAL);
    write(QStringLiteral("data/harbours.dat"), "old harbours");
    const QByteArray fresh = "new harbours, signed and checked";
    serve_file(QStringLiteral("/files/f1.bin"), fresh);
    // The list ties the bytes of f1.bin to a target inside the program's folder. The backslash in
    // the target is understood as a separator, so the file lands in data/harbours.dat.
    serve_file(QStringLiteral("/files/base.txt"),
               signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), line4(fresh, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin"))).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")),
                                    QStringLiteral("Tidewick 2.1.5"))));
    auto screen = make_screen();
    screen->AddUpdateInformation(QStringLiteral("Twk QZT"), program, 2, 1, 2, false);
    screen->show();
    screen->Form_Activate();
    ASSERT_TRUE(run_until([&] { return screen->lstPackages->isVisible(); }));
    EXPECT_EQ(screen->lblUpdateStatus->text(), oc_text("updateavailable"));
    ASSERT_EQ(screen->lstPackages->count(), 1);
    // 32 is the length of fresh, the one file in the package.
    EXPECT_EQ(screen->lstPackages->item(0)->text(), QStringLiteral("Tidewick 2.1.5 - 32 Bytes"));
    EXPECT_FALSE(screen->cmdProceedUpdate->isEnabled()) << "nothing ticked";
    screen->lstPackages->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(screen->cmdProceedUpdate->isEnabled());
    screen->cmdProceedUpdate->click();
    EXPECT_FALSE(screen->lstPackages->isVisible());
    ASSERT_TRUE(run_until([&] { return screen->lblUpdateStatus->text() == oc_text("updatecompleted"); }));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), fresh);
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT")), QStringLiteral("2.1.5"));
    EXPECT_EQ(screen->cmdEnd->text(), oc_text("ok"));
    EXPECT_TRUE(screen->cmdEnd->isEnabled());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    screen->cmdEnd->click();
    EXPECT_TRUE(screen->unloaded());
}

// The same update with a list signed by someone else, a file changed on the way, and a target outside the
// program's folder: each leaves every file as it was, records nothing, and says why in words of its own.
TEST_F(update_screen, forged_tampered_or_escaping_updates_install_nothing) {
    store(UPDATE_STYLE_SETTING, STYLE_MANUAL);
    const test_key stranger = make_test_key();
    const QByteArray fresh = "new harbours";
    // Each case breaks one thing. The tampered bytes are as long as the signed ones, 12, so a size
    // check alone would not notice them. ..\outside.dat would land right beside the program's
    // folder.
    const struct {
        const char* name;
        const char* target;
        bool forged;
        const char* served;
        const char* box; // nullptr: nothing offered
        const char* status;
    } cases[] = {
        {"forged", "data\\harbours.dat", true, "new harbours", nullptr,
         "The update server's list could not be verified; nothing was installed."},
        {"tampered", "data\\harbours.dat", false, "NEW HARBOURS", "Wrong checksum",
         "A downloaded file did not match the update server's signed list; nothing was installed. Please try again later."},
        {"escaping", "..\\outside.dat", false, "new harbours", nullptr,
         "The update named a file outside the game folder; nothing was installed."},
        {"escaping deeper", "data\\..\\..\\..\\outside.dat", false, "new harbours", nullptr,
         "The update named a file outside the game folder; nothing was installed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one folder and one settings store, so what an earlier round may have
        // changed is put back first.
        boxes.clear();
        write(QStringLiteral("data/harbours.dat"), "old harbours");
        store(QStringLiteral("Installed-Twk QZT"), QString());
        serve_file(QStringLiteral("/files/f1.bin"), c.served);
        // The line is always made from the genuine bytes, while the server hands out c.served;
        // only in the tampered case do the two differ.
        const QString lines = line4(fresh, KIND_MOVE, 1, QString::fromLatin1(c.target), QStringLiteral("f1.bin"));
        // A null key leaves signed_list with a signature the screen accepts, so the tampered and
        // escaping rounds get past that check and fail at their own.
        serve_file(QStringLiteral("/files/base.txt"), signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), lines, c.forged ? &stranger : nullptr).toLatin1());
        serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
        auto screen = make_screen();
        ASSERT_TRUE(update_through(*screen));
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1);
            // The record reads icon, title, text, so its end is the message and its start the
            // icon.
            EXPECT_TRUE(boxes[0].endsWith(QString::fromLatin1(c.box))) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].startsWith(QString::number(int(QMessageBox::Critical))));
        }
        EXPECT_EQ(screen->lblUpdateStatus->text(), QString::fromLatin1(c.status));
        // A refused update must not read like having nothing to update.
        EXPECT_NE(screen->lblUpdateStatus->text(), oc_text("noupdates"));
        // The sentence takes the room of both bars, wrapped, with the end button as OK.
        EXPECT_TRUE(screen->shpProgress1->isHidden());
        EXPECT_TRUE(screen->lblUpdateStatus->wordWrap());
        EXPECT_EQ(screen->cmdEnd->text(), oc_text("ok"));
        EXPECT_TRUE(screen->cmdEnd->isEnabled());
        EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("outside.dat"))));
        // Blanked above and set again when the round registered 2.1.2; a 2.1.5 here would make the
        // refused update count as installed.
        EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT")), QStringLiteral("2.1.2"));
    }
}

TEST_F(update_screen, the_window_cannot_be_closed_once_the_installation_has_begun) {
    store(UPDATE_STYLE_SETTING, STYLE_MANUAL);
    // The unanswered notify page holds the run in the middle, which gives the checks below a fixed
    // state to look at.
    server.stay_silent(QStringLiteral("/notify.php"));
    serve_file(QStringLiteral("/files/f1.bin"), "x");
    serve_file(QStringLiteral("/files/base.txt"),
               signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), line4("x", KIND_MOVE, 1, QStringLiteral("x.dat"), QStringLiteral("f1.bin"))).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                    with_list(QStringLiteral("/files/base.txt"),
                                              QStringLiteral("<notify version=\"1\" url=\"%1\" />")
                                                  .arg(server.url(QStringLiteral("/notify.php")))))));
    auto screen = make_screen();
    screen->AddUpdateInformation(QStringLiteral("Twk QZT"), program, 2, 1, 2, false);
    screen->show();
    screen->Form_Activate();
    ASSERT_TRUE(run_until([&] { return screen->lstPackages->isVisible(); }));
    screen->lstPackages->item(0)->setCheckState(Qt::Checked);
    screen->cmdProceedUpdate->click();
    ASSERT_TRUE(run_until([&] { return server.paths().contains(QStringLiteral("/notify.php")); }));
    EXPECT_FALSE(screen->cmdEnd->isEnabled());
    // close() returns false when the window turns the close event down.
    EXPECT_FALSE(screen->close());
    EXPECT_FALSE(screen->unloaded());
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(update_screen, the_abort_button_and_the_window_frame_leave_at_once) {
    store(UPDATE_STYLE_SETTING, STYLE_MANUAL);
    // With no answer to the first request, the check is still under way when the window is closed.
    server.stay_silent(QStringLiteral("/onlineupdate.php"));
    auto screen = make_screen();
    screen->show();
    screen->Form_Activate();
    ASSERT_TRUE(run_until([this] { return !server.requests.isEmpty(); }));
    screen->close();
    EXPECT_TRUE(screen->unloaded());
    EXPECT_EQ(screen->session().UpdateMode, UPDATE_ABORTED);

    // StripWord changes its first argument: the word and the separator after it are cut off, so
    // repeated calls walk through the list.
    QString stripped = QStringLiteral("a:b:c");
    QString separator = QStringLiteral(":");
    EXPECT_EQ(screen->StripWord(stripped, separator), QStringLiteral("a"));
    EXPECT_EQ(stripped, QStringLiteral("b:c"));
}

TEST_F(update_screen, the_hook_shows_nothing_when_the_check_is_not_due) {
    store(UPDATE_STYLE_SETTING, STYLE_MANUAL);
    install_online_update_hooks();
    update_request request;
    request.programs.push_back({QStringLiteral("Twk QZT"), program, 2, 1, 2, 0, QString()});
    // The manual style makes no check due, so the hook has to return without a request, yet with
    // the version recorded.
    request.only_when_due = true;
    call_hook(g_hooks.update.run_update_screen, request);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT")), QStringLiteral("2.1.2")) << "but the program was registered";
}
