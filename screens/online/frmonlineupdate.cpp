// The online update screen: its controls and places in twips, loading, activation, the buttons, the two
// bars, the pages, and the hook that makes it.
#include "screens/online/frmonlineupdate.h"

#include "core/formats.h"
#include "core/numbers.h"
#include "platform/event_loop.h"
#include "platform/twips.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/named_control.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace {

using oc = clsOnlineConnection;

// Position and size in twips, relative to the parent widget; place() converts them to pixels.
struct twips_rect {
    int32_t left, top, width, height;
};

// Places as designed, in twips; controls of a page are placed within it.
constexpr twips_rect FRAME_MAIN{120, 0, 4455, 3375};
constexpr twips_rect LBL_UPDATE_STATUS{120, 240, 4215, 255};
// Width 0 is the empty bar; ShowProgress sets the real one. At full BAR_WIDTH the bar ends at 150
// + 4170 = 4320, exactly the right edge of the box below, 120 + 4200.
constexpr twips_rect SHP_PROGRESS1{150, 630, 0, 255};
constexpr twips_rect LNE_PROGRESS1{120, 600, 4200, 285}; ///< the box the four lines draw
constexpr twips_rect LBL_UPDATE_STATUS2{120, 960, 4215, 255};
constexpr twips_rect LBL_REFUSAL{120, 240, 4215, 1360}; ///< the status line over both bars, for a refusal
constexpr twips_rect SHP_PROGRESS2{150, 1350, 0, 255};
constexpr twips_rect LNE_PROGRESS2{120, 1320, 4200, 280};
// Reaches from 600 to 2235 and so covers both bars and the second status line, which is why
// show_offer raises the list.
constexpr twips_rect LST_PACKAGES{120, 600, 4215, 1635};
constexpr twips_rect CMD_END{120, 2880, 1695, 375};
constexpr twips_rect CMD_SETTINGS{2640, 2880, 1695, 375};
constexpr twips_rect CMD_PROCEED{1200, 2350, 2415, 375};
constexpr twips_rect FRAME_INTERVAL{4560, 0, 3375, 3375};
constexpr twips_rect LBL_INTERVAL{120, 240, 3135, 735};
// Index 0 is the automatic style and index 1 the manual one, in these places as in optUpdate and
// lblUpdate.
constexpr std::array<twips_rect, 2> OPT_UPDATE{{{120, 960, 2895, 255}, {120, 2160, 2895, 255}}};
constexpr std::array<twips_rect, 2> LBL_UPDATE{{{480, 1200, 2775, 975}, {480, 2400, 2775, 855}}};
// Ends at 3240 + 375 = 3615, below the frame's normal height of 3375, so the button fits only
// after show_style_question has made the frame 3735 high.
constexpr twips_rect CMD_SAVE_SETTINGS{1440, 3240, 1815, 375};
constexpr twips_rect FRAME_BILLBOARD{7920, 0, 4375, 3375};
constexpr twips_rect TXT_BILLBOARD{120, 240, 4135, 3015};

// A bar's full width (the tag of its shape).
constexpr int32_t BAR_WIDTH = 4170;

// Window sizes as designed; the window's frame and title took NONCLIENT of them.
constexpr int32_t NONCLIENT_WIDTH = 90;
constexpr int32_t NONCLIENT_HEIGHT = 435;
// Each of the four widths is the right edge of the last page shown plus 195: 120 + 4455 + 195 =
// 4770 for the main page alone, 4560 + 3375 + 195 = 8130 with the style page beside it. A changed
// page width has to be carried over here.
constexpr int32_t WIDTH_MAIN = 4770;
constexpr int32_t WIDTH_WITH_STYLE = 8130;
constexpr int32_t WIDTH_WITH_CHANGELOG = 9130;
constexpr int32_t WIDTH_WITH_BOTH = 12490;
// 3375 + 435 + 120 = 3930. set_window_width takes the 435 off again, which leaves 3495 for the
// content, 120 more than the main page.
constexpr int32_t HEIGHT_MAIN = FRAME_MAIN.height + NONCLIENT_HEIGHT + 120;
constexpr int32_t QUESTION_WIDTH = 3675;
constexpr int32_t QUESTION_HEIGHT = 4170;
constexpr int32_t QUESTION_FRAME_LEFT = 100;
constexpr int32_t QUESTION_FRAME_HEIGHT = 3735;
// The slot beside the main page. The style page takes it, or the changelog as long as the style
// page is hidden; with both open the changelog moves on to BILLBOARD_BESIDE_STYLE.
constexpr int32_t STYLE_LEFT = 4560;
constexpr int32_t BILLBOARD_BESIDE_STYLE = 7920;

constexpr game_colour BAR_BLUE = game_rgb(0, 0, 128);
const QColor SUNKEN(128, 128, 128);
const QColor LIT(255, 255, 255);
constexpr int FONT_PIXELS = 11;

int px(int32_t twips) { return int(round_half_even(twips_to_pixels(twips))); }

// Position and size are rounded separately, so a right or bottom edge can differ by a pixel from
// the rounded sum of the twips.
void place(QWidget* w, const twips_rect& r) { w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height)); }

QColor qt_colour(game_colour c) { return QColor(colour_red(c), colour_green(c), colour_blue(c)); }

// A plain QFrame does not paint its palette's Window colour by itself, so the automatic background
// has to be on as well. Calling this again just changes the colour.
void fill(QFrame* shape, const QColor& colour) {
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, colour);
    shape->setPalette(p);
    shape->setAutoFillBackground(true);
}

using kit_controls::make;

// The sunken border of a bar: grey top and left, white right and bottom, one pixel each.
void make_bar_border(QWidget* parent, std::array<QFrame*, 4>& lines, const char* name, const twips_rect& box) {
    const int left = px(box.left), top = px(box.top), right = px(box.left + box.width), bottom = px(box.top + box.height);
    // In the order top, left, right, bottom, on which the colour choice below depends. The right
    // line is one pixel longer than the left one because it fills the lower right corner, where
    // the bottom line stops one pixel short.
    const QRect places[4] = {{left, top, right - left, 1}, {left, top, 1, bottom - top},
                             {right, top, 1, bottom - top + 1}, {left, bottom, right - left, 1}};
    for (int i = 0; i < 4; ++i) {
        lines[std::size_t(i)] = make<QFrame>(parent, QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i));
        lines[std::size_t(i)]->setGeometry(places[i]);
        fill(lines[std::size_t(i)], i < 2 ? SUNKEN : LIT);
    }
}

// Percentages outside 0 to 100 are clamped, so 130 gives a full bar and -5 an empty one. The
// result is rounded to whole twips first and then to pixels: 50 percent is 2085 twips, or 139
// pixels at 15 twips to the pixel.
int bar_pixels(double percent) {
    return px(int32_t(round_half_even(double(BAR_WIDTH) * std::clamp(percent, 0.0, 100.0) / 100.0)));
}

} // namespace

frmOnlineUpdate::frmOnlineUpdate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOnlineUpdate"));
    show_box = show_plain_box;
    // The dialog itself is the view through which the session shows its progress, offers and
    // messages. It has no controls yet at this point, so nothing may be shown through it before
    // build_controls has run. Form_Load comes last because it needs both the controls and the
    // session.
    update_view& view = *this;
    session_ = std::make_unique<update_session>(view, make_inet_transfer(), make_limit_timer());
    build_controls();
    Form_Load();
}

frmOnlineUpdate::~frmOnlineUpdate() = default;

void frmOnlineUpdate::build_controls() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not follow the screen's DPI setting as a size in points would.
    font.setPixelSize(FONT_PIXELS);
    setFont(font);

    frmMain = make<QGroupBox>(this, QStringLiteral("frmOnlineUpdate"));
    place(frmMain, FRAME_MAIN);
    lblUpdateStatus = make<QLabel>(frmMain, QStringLiteral("lblUpdateStatus"));
    lblUpdateStatus->setAlignment(Qt::AlignCenter);
    place(lblUpdateStatus, LBL_UPDATE_STATUS);
    shpProgress1 = make<QFrame>(frmMain, QStringLiteral("shpProgress1"));
    place(shpProgress1, SHP_PROGRESS1);
    make_bar_border(frmMain, lneProgress1, "lneProgress1", LNE_PROGRESS1);
    lblUpdateStatus2 = make<QLabel>(frmMain, QStringLiteral("lblUpdateStatus2"));
    lblUpdateStatus2->setAlignment(Qt::AlignCenter);
    place(lblUpdateStatus2, LBL_UPDATE_STATUS2);
    shpProgress2 = make<QFrame>(frmMain, QStringLiteral("shpProgress2"));
    place(shpProgress2, SHP_PROGRESS2);
    fill(shpProgress2, qt_colour(BAR_BLUE));
    make_bar_border(frmMain, lneProgress2, "lneProgress2", LNE_PROGRESS2);
    lstPackages = make<QListWidget>(frmMain, QStringLiteral("lstPackages"));
    place(lstPackages, LST_PACKAGES);
    lstPackages->hide();
    cmdEnd = make<QPushButton>(frmMain, QStringLiteral("cmdEnd"));
    place(cmdEnd, CMD_END);
    cmdSettings = make<QPushButton>(frmMain, QStringLiteral("cmdSettings"));
    place(cmdSettings, CMD_SETTINGS);
    cmdProceedUpdate = make<QPushButton>(frmMain, QStringLiteral("cmdProceedUpdate"));
    place(cmdProceedUpdate, CMD_PROCEED);
    // Stays hidden and disabled until show_offer brings up the list; after that
    // lstPackages_ItemCheck ties it to the ticks.
    cmdProceedUpdate->hide();
    cmdProceedUpdate->setEnabled(false);

    frmInterval = make<QGroupBox>(this, QStringLiteral("frmInterval"));
    place(frmInterval, FRAME_INTERVAL);
    frmInterval->hide();
    lblOnlineUpdateInterval = make<QLabel>(frmInterval, QStringLiteral("lblOnlineUpdateInterval"));
    lblOnlineUpdateInterval->setWordWrap(true);
    place(lblOnlineUpdateInterval, LBL_INTERVAL);
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < 2; ++i) {
        optUpdate[i] = make<QRadioButton>(frmInterval, QStringLiteral("optUpdate(%1)").arg(i));
        place(optUpdate[i], OPT_UPDATE[i]);
        group->addButton(optUpdate[i]);
        lblUpdate[i] = make<QLabel>(frmInterval, QStringLiteral("lblUpdate(%1)").arg(i));
        lblUpdate[i]->setWordWrap(true);
        lblUpdate[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(lblUpdate[i], LBL_UPDATE[i]);
        // clicked comes only from the user, not from setChecked, so preselecting a style in
        // Form_Load or show_style_question does not reach choose_style.
        connect(optUpdate[i], &QRadioButton::clicked, this, &frmOnlineUpdate::optUpdate_Click);
    }
    optUpdate[0]->setChecked(true);
    cmdSaveSettings = make<QPushButton>(frmInterval, QStringLiteral("cmdSaveSettings"));
    place(cmdSaveSettings, CMD_SAVE_SETTINGS);
    cmdSaveSettings->hide();
    cmdSaveSettings->setEnabled(false);

    frmBillBoard = make<QGroupBox>(this, QStringLiteral("frmBillBoard"));
    place(frmBillBoard, FRAME_BILLBOARD);
    frmBillBoard->hide();
    txtBillBoard = make<QPlainTextEdit>(frmBillBoard, QStringLiteral("txtBillBoard"));
    txtBillBoard->setReadOnly(true);
    txtBillBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Stands only until show_changelog replaces the whole text.
    txtBillBoard->setPlainText(QStringLiteral("Changelog\r\n"));
    place(txtBillBoard, TXT_BILLBOARD);

    connect(cmdEnd, &QPushButton::clicked, this, &frmOnlineUpdate::cmdEnd_Click);
    connect(cmdSettings, &QPushButton::clicked, this, &frmOnlineUpdate::cmdSettings_Click);
    connect(cmdSaveSettings, &QPushButton::clicked, this, &frmOnlineUpdate::cmdSaveSettings_Click);
    connect(cmdProceedUpdate, &QPushButton::clicked, this, &frmOnlineUpdate::cmdProceedUpdate_Click);
    // itemChanged also fires when code changes an item's flags or tick, so code that fills the
    // list has to block signals, as show_offer does.
    connect(lstPackages, &QListWidget::itemChanged, this, &frmOnlineUpdate::lstPackages_ItemCheck);
}

// ---- public operations ----

void frmOnlineUpdate::AddUpdateInformation(const QString& ProgramID, const QString& Path, int32_t VerMajor,
                                           int32_t VerMinor, int32_t VerRevision, bool RecoverMode) {
    session_->AddUpdateInformation(ProgramID, Path, VerMajor, VerMinor, VerRevision, RecoverMode);
}

void frmOnlineUpdate::AddUpdateInformationFromApp(const QString& ProgramID, const QString& Path,
                                                  const QString& Executable, bool RecoverMode) {
    session_->AddUpdateInformationFromApp(ProgramID, Path, Executable, RecoverMode);
}

bool frmOnlineUpdate::AutomaticUpdate() { return session_->AutomaticUpdate(); }

QString frmOnlineUpdate::StripWord(QString& Text, QString& Seperator) { return oc::StripWord(Text, Seperator); }

void frmOnlineUpdate::show_modal() {
    // exec() does not return until the dialog ends, so the activation is queued before it. The
    // zero timer fires once the dialog's event loop is running, and the session therefore starts
    // with the window already up.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
    exec();
    Form_Terminate();
}

// ---- loading and activation ----

void frmOnlineUpdate::Form_Load() {
    SetTexts();
    // The size for the normal case; show_style_question replaces it with its own when no style has
    // been chosen yet.
    set_window_width(WIDTH_MAIN);
    switch (session_->load_style()) {
    case update_session::style::manual:
        optUpdate[1]->setChecked(true);
        break;
    case update_session::style::weekly:
        optUpdate[0]->setChecked(true);
        break;
    case update_session::style::not_chosen:
        show_style_question();
        break;
    }
}

// Only the style page, with Continue; the session has stored "Manual" meanwhile.
void frmOnlineUpdate::show_style_question() {
    optUpdate[1]->setChecked(true);
    frmInterval->setGeometry(px(QUESTION_FRAME_LEFT), 0, px(FRAME_INTERVAL.width), px(QUESTION_FRAME_HEIGHT));
    frmInterval->show();
    frmMain->hide();
    frmMain->setEnabled(false);
    cmdSaveSettings->setEnabled(true);
    cmdSaveSettings->show();
    cmdSaveSettings->setDefault(true);
    // The content height, 4170 - 435 = 3735, equals the height given to the style frame above, so
    // the page fills the window from top to bottom.
    setFixedSize(px(QUESTION_WIDTH - NONCLIENT_WIDTH), px(QUESTION_HEIGHT - NONCLIENT_HEIGHT));
}

void frmOnlineUpdate::Form_Activate() {
    unsetCursor();
    session_->activate();
}

// Handles events still queued after the dialog has ended, before show_modal returns and
// run_update_screen destroys the screen.
void frmOnlineUpdate::Form_Terminate() { do_events(); }

void frmOnlineUpdate::SetTexts() {
    setWindowTitle(oc::GetOCText(QStringLiteral("onlineupdate")));
    lblOnlineUpdateInterval->setText(oc::GetOCText(QStringLiteral("settings_intro")));
    optUpdate[0]->setText(oc::GetOCText(QStringLiteral("settings_auto")));
    lblUpdate[0]->setText(oc::GetOCText(QStringLiteral("settings_auto2")));
    optUpdate[1]->setText(oc::GetOCText(QStringLiteral("settings_manual")));
    lblUpdate[1]->setText(oc::GetOCText(QStringLiteral("settings_manual2")));
    cmdSaveSettings->setText(oc::GetOCText(QStringLiteral("continue")));
    cmdSettings->setText(oc::GetOCText(QStringLiteral("settings")));
    cmdEnd->setText(oc::GetOCText(QStringLiteral("abort")));
    cmdProceedUpdate->setText(oc::GetOCText(QStringLiteral("downloadupdate")));
    // Needs the bars and labels from build_controls. This call also gives the first bar its blue,
    // which build_controls sets only for the second; the next one hides the second bar together
    // with its border.
    ShowProgress(0, oc::GetOCText(QStringLiteral("init")));
    ShowFileProgress(0, QString(), true);
}

// ---- buttons ----

void frmOnlineUpdate::cmdEnd_Click() {
    // The button keeps this handler after end_button_as_ok has renamed it, so abort() is also
    // called when the user confirms with OK.
    session_->abort();
    unload();
}

void frmOnlineUpdate::cmdSettings_Click() {
    // The style page stays open once shown, so the button has no further use.
    cmdSettings->setEnabled(false);
    frmInterval->move(px(STYLE_LEFT), frmInterval->y());
    // An open changelog occupies the slot the style page needs, so it moves one place to the right
    // and the window grows to hold all three pages. ShowBillBoard handles the opposite order of
    // opening.
    if (frmBillBoard->isVisible()) {
        set_window_width(WIDTH_WITH_BOTH);
        frmBillBoard->move(px(BILLBOARD_BESIDE_STYLE), frmBillBoard->y());
    } else {
        set_window_width(WIDTH_WITH_STYLE);
    }
    frmInterval->show();
}

// Button 0 is read whichever of the two was clicked: true means automatic, false manual.
void frmOnlineUpdate::optUpdate_Click() { session_->choose_style(optUpdate[0]->isChecked()); }

// There is nothing left to store: each click on a style button has already gone to the session
// through optUpdate_Click, so Continue only closes the dialog.
void frmOnlineUpdate::cmdSaveSettings_Click() { unload(); }

// Looks at the whole list again instead of the changed item, because a single remaining tick is
// enough to proceed. The Enter key follows: it proceeds while something is ticked and otherwise
// falls to the end button. An empty list counts as nothing ticked.
void frmOnlineUpdate::lstPackages_ItemCheck() {
    bool any = false;
    for (int i = 0; i < lstPackages->count(); ++i)
        any = any || lstPackages->item(i)->checkState() == Qt::Checked;
    cmdProceedUpdate->setEnabled(any);
    cmdProceedUpdate->setDefault(any);
    cmdEnd->setDefault(!any);
}

void frmOnlineUpdate::cmdProceedUpdate_Click() {
    // The button and the list are put away before proceed() is called, so the same offer cannot be
    // confirmed a second time.
    cmdProceedUpdate->hide();
    cmdProceedUpdate->setEnabled(false);
    lstPackages->setEnabled(false);
    lstPackages->hide();
    // One entry per row, in the order show_offer received the lines: first and third of three
    // ticked gives true, false, true. Hiding the list has not removed its items, so the ticks can
    // still be read.
    std::vector<bool> checked;
    for (int i = 0; i < lstPackages->count(); ++i)
        checked.push_back(lstPackages->item(i)->checkState() == Qt::Checked);
    session_->proceed(checked);
}

// ---- bars and pages ----

void frmOnlineUpdate::ShowProgress(double percent, const QString& text, bool use_colour, game_colour colour) {
    // Filled at each call, so a colour given once does not stay: the next call without one turns
    // the bar blue again.
    fill(shpProgress1, qt_colour(use_colour ? colour : BAR_BLUE));
    shpProgress1->resize(bar_pixels(percent), shpProgress1->height());
    // An empty text keeps the present status line, whereas ShowFileProgress clears its line with
    // one. repaint() draws the new text at once, without waiting for the event loop.
    if (!text.isEmpty() && text != lblUpdateStatus->text()) {
        lblUpdateStatus->setText(text);
        lblUpdateStatus->repaint();
    }
}

void frmOnlineUpdate::ShowFileProgress(double percent, const QString& text, bool hide) {
    // Only the bar and its border are hidden; the text below is set either way.
    shpProgress2->setVisible(!hide);
    for (QFrame* line : lneProgress2)
        line->setVisible(!hide);
    const int width = bar_pixels(percent);
    // At 15 twips to the pixel the full bar is just 278 pixels long, so small steps often end on
    // the same width and need no resize.
    if (width != shpProgress2->width())
        shpProgress2->resize(width, shpProgress2->height());
    if (text != lblUpdateStatus2->text()) {
        lblUpdateStatus2->setText(text);
        lblUpdateStatus2->repaint();
    }
}

void frmOnlineUpdate::ShowBillBoard(bool show) {
    // This only ever opens the page: false does not close it, and a repeated true does nothing,
    // which keeps the window from being shifted again. isHidden() asks for the page's own state,
    // so the test also works before the dialog is on screen.
    if (!show || !frmBillBoard->isHidden())
        return;
    const int old_width = width();
    if (!frmInterval->isHidden()) {
        frmBillBoard->move(px(BILLBOARD_BESIDE_STYLE), frmBillBoard->y());
        set_window_width(WIDTH_WITH_BOTH);
    } else {
        frmBillBoard->move(px(STYLE_LEFT), frmBillBoard->y());
        set_window_width(WIDTH_WITH_CHANGELOG);
    }
    frmBillBoard->show();
    frmBillBoard->repaint();
    // Keeps the window's centre in place by moving it left by half the growth. At 15 twips to the
    // pixel, going from 312 to 603 pixels moves it by 291 / 2 = 145.
    move(x() - (width() - old_width) / 2, y());
}

// Takes the outer width as designed. setFixedSize measures the content without frame and title,
// hence the subtraction; the height is that of the main page whichever pages are open.
void frmOnlineUpdate::set_window_width(int32_t twips) {
    setFixedSize(px(twips - NONCLIENT_WIDTH), px(HEIGHT_MAIN - NONCLIENT_HEIGHT));
}

// ---- what the run asks of the screen ----

void frmOnlineUpdate::show_offer(const std::vector<offer_line>& lines) {
    // Setting flags and ticks on items already in the list would emit itemChanged and run
    // lstPackages_ItemCheck on a half-filled list. It is called once by hand at the end instead.
    const QSignalBlocker quiet(lstPackages);
    lstPackages->clear();
    lstPackages->show();
    lstPackages->raise();
    for (const offer_line& line : lines) {
        auto* item = new QListWidgetItem(line.text, lstPackages);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.checked ? Qt::Checked : Qt::Unchecked);
    }
    cmdProceedUpdate->show();
    cmdProceedUpdate->raise();
    // A disabled button cannot take the focus, so it is enabled first; lstPackages_ItemCheck below
    // disables it again if no line is ticked.
    cmdProceedUpdate->setEnabled(true);
    cmdProceedUpdate->setFocus();
    lstPackages_ItemCheck();
}

void frmOnlineUpdate::show_changelog(const QString& text, bool show) {
    // The text is replaced even when show is false, so a changelog already open changes in place.
    txtBillBoard->setPlainText(text);
    ShowBillBoard(show);
}

// A refusal is a sentence or two: the status line takes the room of both bars, which have nothing to show.
void frmOnlineUpdate::show_refusal(const QString& text) {
    ShowProgress(100, text, true, STATUS_FAILED);
    ShowFileProgress(100, QString(), true);
    // Nothing in ShowProgress shows the first bar or its border again, so this layout lasts for
    // the rest of the dialog's life.
    shpProgress1->hide();
    for (QFrame* line : lneProgress1)
        line->hide();
    lblUpdateStatus2->hide();
    lblUpdateStatus->setWordWrap(true);
    lblUpdateStatus->setStyleSheet(QStringLiteral("color: %1").arg(qt_colour(STATUS_FAILED).name()));
    place(lblUpdateStatus, LBL_REFUSAL);
}

void frmOnlineUpdate::enable_end_button(bool enabled) {
    // The flag and the button have to change together: closeEvent and reject test only the flag,
    // so disabling cmdEnd directly would still let the window be closed by its title bar or the
    // Esc key.
    end_allowed_ = enabled;
    cmdEnd->setEnabled(enabled);
}

void frmOnlineUpdate::end_button_as_ok(bool focus) {
    cmdEnd->setText(oc::GetOCText(QStringLiteral("ok")));
    // Without focus only the caption changes; whether the button can be pressed stays as it was.
    if (!focus)
        return;
    enable_end_button(true);
    cmdEnd->setDefault(true);
    cmdEnd->setFocus();
}

void frmOnlineUpdate::show_failure(const QString& title, const QString& text) {
    show_box(QMessageBox::Critical, title, text);
}

void frmOnlineUpdate::show_notice(const QString& text) { show_box(QMessageBox::NoIcon, windowTitle(), text); }

void frmOnlineUpdate::unload() {
    unloaded_ = true;
    // Ends the exec() loop in show_modal. The result is Rejected for each way out through here,
    // and show_modal does not look at it.
    done(QDialog::Rejected);
}

// Closing the window is the abort button, which cannot be pressed once the installation has begun.
void frmOnlineUpdate::closeEvent(QCloseEvent* event) {
    // Refused in any case, so that Qt does not close the window by itself; if ending is allowed,
    // cmdEnd_Click aborts the session and closes through unload().
    event->ignore();
    if (end_allowed_)
        cmdEnd_Click();
}

// Esc arrives here and gets the same rule as the close button. unload() calls done() directly and
// not reject(), so this does not call itself.
void frmOnlineUpdate::reject() {
    if (end_allowed_)
        cmdEnd_Click();
}

// ---- the hook ----

void run_update_screen(const update_request& request) {
    // Lives only for this call: the dialog and its session are gone when the function returns.
    // Without an active window the parent is null.
    frmOnlineUpdate screen(QApplication::activeWindow());
    for (const update_registration& r : request.programs) {
        // Without an executable the request's own version numbers are passed on; with one, its
        // path goes to the session instead of the numbers.
        if (r.executable.isEmpty())
            screen.AddUpdateInformation(r.program_id, r.program_folder, r.major, r.minor, r.revision, r.repair != 0);
        else
            screen.AddUpdateInformationFromApp(r.program_id, r.program_folder, r.executable, r.repair != 0);
    }
    // Asked only after all programs have been registered. A run that is wanted only when due and
    // is not due ends here, without the dialog ever having been shown.
    if (request.only_when_due && !screen.AutomaticUpdate())
        return;
    screen.show_modal();
}

void install_online_update_hooks() { g_hooks.update.run_update_screen = run_update_screen; }
