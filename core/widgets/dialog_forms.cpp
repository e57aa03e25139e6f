// The four small dialog forms: message, question, about box and the smuggling offer.
#include "core/widgets/dialog_forms.h"

#include "core/dialog_protocol.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/widgets/placement.h"
#include "platform/twips.h"
#include "platform/widgets/input_codes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

struct place_row {
    int16_t x, y, w, h;
};

// Layout inside the forms, logical pixels.
constexpr place_row MESSAGE_LABEL{5, 5, 375, 198};
constexpr place_row MESSAGE_OK{150, 203, 100, 20};
constexpr place_row CHOICE_LABEL{20, 20, 360, 183};
constexpr place_row CHOICE_YES{20, 203, 100, 32};
constexpr place_row CHOICE_NO{280, 203, 100, 32};
constexpr place_row ABOUT_LABEL{12, 12, 336, 140};
constexpr place_row ABOUT_OK{130, 162, 100, 24};
constexpr QSize ABOUT_SIZE(360, 198);
// The message-box picture's own size: what Image1 measures when the picture is missing.
constexpr QSize MSGBOX_PICTURE_SIZE(400, 250);

// The smuggling offer in the game's screen units: four buttons 1815 x 375 at left 1440, in an inner area of
// 4740 x 3525.
constexpr int SMUGGLING_BUTTON_LEFT = 1440;
constexpr std::array<int, 4> SMUGGLING_BUTTON_TOPS = {480, 1200, 1920, 2640};
constexpr QSize SMUGGLING_BUTTON_TWIPS(1815, 375);
constexpr QSize SMUGGLING_FORM_TWIPS(4740, 3525);
const std::array<QString, 4> SMUGGLING_CAPTIONS = {QStringLiteral("5,000,000 USD"), QStringLiteral("1,500,000 USD"),
                                                   QStringLiteral("200,000 USD"), QStringLiteral("Reject")};

const QString DIALOG_FONT = QStringLiteral("MS Sans Serif");
constexpr double MESSAGE_POINTS = 11;
constexpr double MESSAGE_LONG_POINTS = 9; // from this many line breaks on
constexpr int MESSAGE_LONG_BREAKS = 9;
constexpr double CHOICE_POINTS = 12;

int pixels(int twips) { return int(round_half_even(twips_to_pixels(twips))); }

void place(QWidget* ctl, const place_row& at) { place_control_inner(ctl, at.x, at.y, at.w, at.h); }

QFont dialog_font(double points) {
    QFont font(DIALOG_FONT);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Texts from events and players are shown as they are, never read as markup.
QLabel* text_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Image1: the message-box picture behind the text and the buttons.
QLabel* background(QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(QRect(QPoint(0, 0), MSGBOX_PICTURE_SIZE));
    image->lower();
    return image;
}

// Loads the message-box picture; like the game's image control, Image1 takes the picture's size, and the
// form's inner area becomes Image1's size.
void fit_to_picture(QWidget* form, QLabel* image) {
    load_picture(image, g_app_path + QStringLiteral("\\images\\msgboxh5"));
    const QPixmap picture = image->pixmap();
    if (!picture.isNull())
        image->resize(picture.size());
    form->setFixedSize(image->size());
    image->move(0, 0);
}

QRect screen_area() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

} // namespace

// ---- game_dialog ----

game_dialog::game_dialog(const QString& name, QWidget* parent) : QWidget(parent, Qt::Dialog) { setObjectName(name); }

void game_dialog::take_session(dialog_session& session) { session_ = &session; }

// A form still up when its routine stopped waiting (other code cleared g_dialog_busy) could never be
// answered again; it goes with its session.
void game_dialog::release_session() {
    session_ = nullptr;
    hide();
}

bool game_dialog::awaiting_answer() const { return session_ && !session_->answered; }

void game_dialog::answer(int16_t value) {
    if (!session_)
        return;
    // The game let the event loop run between the answer and the hiding; a dialog raised by an event then
    // would wait for this one to close while this one waits for it, so the form closes at once.
    dialog_session& session = *session_;
    record_answer(session, value);
    hide();
    session_ = nullptr;
    close_dialog(session);
}

void game_dialog::Form_Deactivate() {
    if (!session_ || !isVisible())
        return;
    if (session_->answered) {
        dialog_session& session = *session_;
        hide();
        session_ = nullptr;
        close_dialog(session);
        return;
    }
    hide();
    // The form comes back from the event loop rather than from a pass of it run here: a dialog waiting for
    // its turn inside such a pass would keep this one hidden for ever.
    QTimer::singleShot(0, this, [this] {
        if (awaiting_answer() && !isVisible())
            show_on_top(false);
    });
}

bool game_dialog::close_by_frame() { return false; }

void game_dialog::centre_on(const QRect& area) {
    const QSize size = frameGeometry().size();
    move(area.x() + int(round_half_even((area.width() - size.width()) / 2.0)),
         area.y() + int(round_half_even((area.height() - size.height()) / 2.0)));
}

void game_dialog::show_on_top(bool modal) {
    if (isVisible())
        hide();
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    activateWindow();
}

void game_dialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && awaiting_answer())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isActiveWindow())
                    Form_Deactivate();
            },
            Qt::QueuedConnection);
}

// Closing the window by its frame would leave the caller waiting for ever; a form with an answer of its own
// gives it, the others stay until a button is pressed.
void game_dialog::closeEvent(QCloseEvent* event) {
    if (!awaiting_answer()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    close_by_frame();
}

// ---- twkmessage ----

twkmessage::twkmessage(QWidget* parent) : game_dialog(QStringLiteral("twkmessage"), parent) {
    setWindowTitle(g_game_title + QStringLiteral(" - Message"));
    Image1 = background(this);
    Label1 = text_label(this, "Label1");
    Label1->setFont(dialog_font(MESSAGE_POINTS));
    teg3dp2 = button(this, "teg3dp2", QStringLiteral("&Ok"));
    connect(teg3dp2, &QPushButton::clicked, this, &twkmessage::teg3dp2_Click);
}

void twkmessage::present(QWidget* owner, const QString& text, dialog_session& session) {
    take_session(session);
    fit_to_picture(this, Image1);
    place(Label1, MESSAGE_LABEL);
    Label1->setText(text);
    const bool long_text = text.count(QLatin1Char('\r')) >= MESSAGE_LONG_BREAKS;
    Label1->setFont(dialog_font(long_text ? MESSAGE_LONG_POINTS : MESSAGE_POINTS));
    place(teg3dp2, MESSAGE_OK);
    Form_Activate();
    centre_on(owner ? owner->frameGeometry() : screen_area());
    Image1->show();
    show_on_top(true);
}

void twkmessage::Form_Activate() {
    const QString ok = get_text(QStringLiteral("OK"));
    if (!ok.startsWith(QLatin1Char('?')))
        teg3dp2->setText(ok);
}

void twkmessage::teg3dp2_Click() { answer(1); }

bool twkmessage::close_by_frame() {
    teg3dp2_Click();
    return true;
}

void twkmessage::keyPressEvent(QKeyEvent* event) {
    const int code = game_key_code(event->key());
    if (code == 32 || code == 27) {
        teg3dp2_Click();
        return;
    }
    game_dialog::keyPressEvent(event);
}

// ---- twkchoice ----

twkchoice::twkchoice(QWidget* parent) : game_dialog(QStringLiteral("twkchoice"), parent) {
    setWindowTitle(g_game_title + QStringLiteral(" - Choice"));
    Image1 = background(this);
    Label1 = text_label(this, "Label1");
    Label1->setFont(dialog_font(CHOICE_POINTS));
    cmdYes = button(this, "cmdYes", get_text(QStringLiteral("question_yes")));
    cmdNo = button(this, "cmdNo", get_text(QStringLiteral("question_no")));
    connect(cmdYes, &QPushButton::clicked, this, &twkchoice::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &twkchoice::cmdNo_Click);
}

void twkchoice::present(const QString& question, dialog_session& session) {
    take_session(session);
    fit_to_picture(this, Image1);
    place(Label1, CHOICE_LABEL);
    Label1->setText(question);
    place(cmdYes, CHOICE_YES);
    place(cmdNo, CHOICE_NO);
    centre_on(screen_area());
    Image1->show();
    show_on_top(true);
}

void twkchoice::cmdYes_Click() { answer(1); }

void twkchoice::cmdNo_Click() { answer(0); }

// ---- twkabout ----

twkabout::twkabout(QWidget* parent) : game_dialog(QStringLiteral("twkabout"), parent) {
    setWindowTitle(g_game_title);
    setFixedSize(ABOUT_SIZE);
    Label1 = text_label(this, "Label1");
    teg3dp2 = button(this, "teg3dp2", QStringLiteral("OK"));
    place(Label1, ABOUT_LABEL);
    place(teg3dp2, ABOUT_OK);
    connect(teg3dp2, &QPushButton::clicked, this, &twkabout::teg3dp2_Click);
}

void twkabout::present(const QString& text, dialog_session& session) {
    take_session(session);
    Label1->setText(text);
    centre_on(screen_area());
    show_on_top(true);
}

void twkabout::teg3dp2_Click() { answer(1); }

bool twkabout::close_by_frame() {
    teg3dp2_Click();
    return true;
}

// ---- twkschmugg ----

twkschmugg::twkschmugg(QWidget* parent) : game_dialog(QStringLiteral("twkschmugg"), parent) {
    setWindowTitle(g_game_title);
    setFixedSize(pixels(SMUGGLING_FORM_TWIPS.width()), pixels(SMUGGLING_FORM_TWIPS.height()));
    for (std::size_t i = 0; i < Command1.size(); ++i) {
        Command1[i] = button(this, "Command1", SMUGGLING_CAPTIONS[i]);
        Command1[i]->setGeometry(pixels(SMUGGLING_BUTTON_LEFT), pixels(SMUGGLING_BUTTON_TOPS[i]),
                                 pixels(SMUGGLING_BUTTON_TWIPS.width()), pixels(SMUGGLING_BUTTON_TWIPS.height()));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(int(i)); });
    }
}

void twkschmugg::present(dialog_session& session) {
    take_session(session);
    centre_on(screen_area());
    show_on_top(false);
}

void twkschmugg::Command1_Click(int index) { answer(int16_t(index + 1)); }
