// twkabout: the about text with an OK button.
#include "screens/kit/twkabout.h"

#include "core/globals.h"
#include "screenkit/dialog_protocol.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The constructor builds a box of fixed size; each present then takes a session, sets the text,
// centres the box and shows it. The button and the window frame both end in answer 1.
constexpr place_row ABOUT_LABEL{12, 12, 336, 140};
// Centred in the width of 360: 130 + 100 / 2 = 180. Below it 198 - (162 + 24) = 12 stays free, the
// same margin as the label's.
constexpr place_row ABOUT_OK{130, 162, 100, 24};
constexpr QSize ABOUT_SIZE(360, 198);

} // namespace

twkabout::twkabout(QWidget* parent) : game_dialog(QStringLiteral("twkabout"), parent) {
    setWindowTitle(g_game_title);
    setFixedSize(ABOUT_SIZE);
    Label1 = dialog_text_label(this, "Label1");
    teg3dp2 = dialog_button(this, "teg3dp2", QStringLiteral("OK"));
    place_in_dialog(Label1, ABOUT_LABEL);
    place_in_dialog(teg3dp2, ABOUT_OK);
    connect(teg3dp2, &QPushButton::clicked, this, &twkabout::teg3dp2_Click);
}

void twkabout::present(const QString& text, dialog_session& session) {
    take_session(session);
    Label1->setText(text);
    centre_on(dialog_screen_area());
    show_on_top(true);
}

void twkabout::teg3dp2_Click() { answer(1); }

bool twkabout::close_by_frame() {
    teg3dp2_Click();
    return true;
}
