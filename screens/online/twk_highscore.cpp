// The high-score screen twk_highscore.
#include "screens/online/twk_highscore.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "online/highscore.h"
#include "screenkit/desktop.h"
#include "screens/kit/form_size.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/navigation.h"
#include "screens/online/twkfame.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Builds a small fixed-size window about one company and hands web addresses to open_web_page, for
// viewing the list or for submitting a name. The constructor makes the controls once;
// open_highscore then calls Form_Activate at each opening to load the texts and the company.
// Submission uses the company stored at that moment, with the name as it stands in Text1. While a
// warning is up, box_open_ tells changeEvent to leave the window alone.
constexpr int FORM_W = 440;
constexpr int FORM_H = 330;

using kit_controls::make;

} // namespace

twk_highscore::twk_highscore(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("twk_highscore"));
    setWindowTitle(QStringLiteral("Tidewick - Highscore"));
    Label_info = make<QLabel>(this, "Label_info");
    Label_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = make<QLabel>(Frame1, "Label1");
    Label1->setWordWrap(true);
    Text1 = make<QLineEdit>(Frame1, "Text1");
    Command2 = make<QPushButton>(Frame1, "Command2", QStringLiteral("Get into Highscore"));
    Command1 = make<QPushButton>(this, "Command1", QStringLiteral("View Highscore"));
    Command3 = make<QPushButton>(this, "Command3", QStringLiteral("CLOSE"));
    Label2 = make<QLabel>(this, "Label2", QStringLiteral("Attention: page might not be available - be patient."));
    Label3 = make<QLabel>(this, "Label3", QStringLiteral("no personal data is transmitted except for game data"));
    Label2->setWordWrap(true);
    Label3->setWordWrap(true);

    // Controls made with Frame1 as parent take their places from the frame's corner: Command2 ends
    // at 92 + 28 = 120, inside the frame's height of 130.
    place_control_inner(Label_info, 20, 16, 400, 60);
    place_control_inner(Frame1, 20, 84, 400, 130);
    place_control_inner(Label1, 12, 14, 376, 36);
    place_control_inner(Text1, 12, 56, 240, 26);
    place_control_inner(Command2, 12, 92, 240, 28);
    place_control_inner(Command1, 20, 226, 190, 30);
    place_control_inner(Command3, 300, 226, 120, 30);
    place_control_inner(Label2, 20, 266, 400, 20);
    place_control_inner(Label3, 20, 290, 400, 20);

    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Form_Load();
}

void twk_highscore::Form_Load() {
    setFixedSize(FORM_W, FORM_H);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own origin is added because a primary screen need not start at 0, 0. On
        // 1920 x 1080 at the origin this gives (1920 - 440) / 2 = 740 and (1080 - 330) / 2 = 375.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void twk_highscore::Form_Activate() {
    Label1->setText(get_text(QStringLiteral("high_msg1")));
    // Kept for Command2_Click, so that the submission concerns the company on show even if
    // g_cur_company changes meanwhile.
    shown_company = int16_t(g_cur_company);
    // Setting the text fires Text1_Change, which cuts a stored name that is too long.
    Text1->setText(g_companies.at(std::size_t(shown_company)).namereeder);
    Label_info->setText(highscore_info(shown_company));
    Command2->setText(get_text(QStringLiteral("highsc_tx1")));
    Command1->setText(get_text(QStringLiteral("highsc_tx2")));
    Command3->setText(get_text(QStringLiteral("highsc_tx3")));
}

void twk_highscore::Form_Deactivate() { hide(); }

void twk_highscore::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || box_open_ || !isVisible())
        return;
    // Only another game window sends the screen away; a pointer that left the program does not.
    QTimer::singleShot(0, this, [this] {
        const QWidget* active = QApplication::activeWindow();
        if (active && active != this && !box_open_)
            Form_Deactivate();
    });
}

void twk_highscore::Text1_Change() {
    // The length test also ends the recursion: setText fires this handler again, and the shortened
    // text then passes.
    if (Text1->text().size() > HIGHSCORE_NAME_MAX)
        Text1->setText(Text1->text().left(HIGHSCORE_NAME_MAX));
}

void twk_highscore::Command1_Click() { open_web_page(highscore_address()); }

void twk_highscore::Command2_Click() {
    const QString problem = highscore_name_problem(Text1->text());
    if (!problem.isEmpty()) {
        // Raised before the box takes the focus; otherwise changeEvent would hide the screen
        // behind its own warning.
        box_open_ = true;
        call_hook(g_hooks.kit.show_warning, g_game_title, problem);
        box_open_ = false;
        return;
    }
    open_web_page(highscore_submission(highscore_entry_of(shown_company, Text1->text())));
}

void twk_highscore::Command3_Click() { hide(); }

twk_highscore& highscore_form() { return kept_form<twk_highscore>(); }

void open_highscore() {
    twk_highscore& form = highscore_form();
    form.show();
    form.raise();
    form.activateWindow();
    // Called directly because changeEvent handles only the loss of focus. Opening the screen again
    // while it is visible thus reloads it and replaces a name typed but not sent.
    form.Form_Activate();
}

void install_online_screens() {
    g_navigation.show_twkfame = open_hall_of_fame;
    g_navigation.show_twk_highscore = open_highscore;
}
