// twkmessage: the message box, a text on the message-box picture with an OK button.
#include "screens/kit/twkmessage.h"

#include "core/globals.h"
#include "core/language.h"
#include "platform/widgets/input_codes.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/named_control.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr place_row MESSAGE_LABEL{5, 5, 375, 198};
constexpr place_row MESSAGE_OK{150, 203, 100, 20};
constexpr double MESSAGE_POINTS = 11;
constexpr double MESSAGE_LONG_POINTS = 9; // from this many line breaks on, or for a text longer than the label
constexpr int MESSAGE_LONG_BREAKS = 9;

} // namespace

twkmessage::twkmessage(QWidget* parent) : game_dialog(QStringLiteral("twkmessage"), parent) {
    setWindowTitle(g_game_title + QStringLiteral(" - Message"));
    Image1 = dialog_background(this);
    Label1 = dialog_text_label(this, "Label1");
    Label1->setFont(dialog_font(MESSAGE_POINTS));
    Scroll1 = kit_controls::make<QScrollArea>(this, "Scroll1");
    Scroll1->setFrameShape(QFrame::NoFrame);
    Scroll1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The picture shows through, as behind the label alone.
    Scroll1->viewport()->setAutoFillBackground(false);
    // The label takes the width the area gives it once laid out: before the area was ever shown its width is none
    // of the box's.
    Scroll1->setWidgetResizable(true);
    Scroll1->hide();
    teg3dp2 = dialog_button(this, "teg3dp2", QStringLiteral("&Ok"));
    connect(teg3dp2, &QPushButton::clicked, this, &twkmessage::teg3dp2_Click);
}

void twkmessage::present(QWidget* owner, const QString& text, dialog_session& session) {
    take_session(session);
    fit_to_picture(this, Image1);
    show_whole(text);
    place_in_dialog(teg3dp2, MESSAGE_OK);
    Form_Activate();
    centre_on(owner ? owner->frameGeometry() : dialog_screen_area());
    Image1->show();
    show_on_top(true);
}

// A text longer than the label, by its breaks or by the lines its words wrap into, is set smaller; one longer
// than that scrolls, the bar beside it. Its last line never lies under the OK button, out of reach.
void twkmessage::show_whole(const QString& text) {
    if (Label1->parentWidget() != this) {
        Scroll1->takeWidget();
        Label1->setParent(this);
        Label1->stackUnder(teg3dp2);
        // A new parent hides it.
        Label1->show();
    }
    Scroll1->hide();
    place_in_dialog(Label1, MESSAGE_LABEL);
    Label1->setText(with_breaks_in_long_words(text));
    const bool long_text = text.count(QLatin1Char('\r')) >= MESSAGE_LONG_BREAKS;
    Label1->setFont(dialog_font(long_text ? MESSAGE_LONG_POINTS : MESSAGE_POINTS));
    if (!label_text_fits(*Label1))
        Label1->setFont(dialog_font(MESSAGE_LONG_POINTS));
    if (label_text_fits(*Label1))
        return;
    place_in_dialog(Scroll1, MESSAGE_LABEL);
    Scroll1->setWidget(Label1);
    // The area fills its widget's background, and the label kept that fill in the next box's picture.
    Label1->setAutoFillBackground(false);
    Scroll1->verticalScrollBar()->setValue(0);
    Scroll1->show();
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
    // Enter closes it as well: players answer a box with Enter far more often than with Space.
    if (code == 32 || code == 27 || code == 13) {
        teg3dp2_Click();
        return;
    }
    game_dialog::keyPressEvent(event);
}
