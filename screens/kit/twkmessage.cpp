// twkmessage: the message box, a text on the message-box picture with an OK button.
#include "screens/kit/twkmessage.h"

#include "core/globals.h"
#include "core/language.h"
#include "platform/widgets/input_codes.h"
#include "screenkit/dialog_protocol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr place_row MESSAGE_LABEL{5, 5, 375, 198};
constexpr place_row MESSAGE_OK{150, 203, 100, 20};
constexpr double MESSAGE_POINTS = 11;
constexpr double MESSAGE_LONG_POINTS = 9; // from this many line breaks on
constexpr int MESSAGE_LONG_BREAKS = 9;

} // namespace

twkmessage::twkmessage(QWidget* parent) : game_dialog(QStringLiteral("twkmessage"), parent) {
    setWindowTitle(g_game_title + QStringLiteral(" - Message"));
    Image1 = dialog_background(this);
    Label1 = dialog_text_label(this, "Label1");
    Label1->setFont(dialog_font(MESSAGE_POINTS));
    teg3dp2 = dialog_button(this, "teg3dp2", QStringLiteral("&Ok"));
    connect(teg3dp2, &QPushButton::clicked, this, &twkmessage::teg3dp2_Click);
}

void twkmessage::present(QWidget* owner, const QString& text, dialog_session& session) {
    take_session(session);
    fit_to_picture(this, Image1);
    place_in_dialog(Label1, MESSAGE_LABEL);
    Label1->setText(with_breaks_in_long_words(text));
    const bool long_text = text.count(QLatin1Char('\r')) >= MESSAGE_LONG_BREAKS;
    Label1->setFont(dialog_font(long_text ? MESSAGE_LONG_POINTS : MESSAGE_POINTS));
    place_in_dialog(teg3dp2, MESSAGE_OK);
    Form_Activate();
    centre_on(owner ? owner->frameGeometry() : dialog_screen_area());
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
    // Enter closes it as well: players answer a box with Enter far more often than with Space.
    if (code == 32 || code == 27 || code == 13) {
        teg3dp2_Click();
        return;
    }
    game_dialog::keyPressEvent(event);
}
