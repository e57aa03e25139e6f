// twkchoice: the question with Yes and No.
#include "screens/kit/twkchoice.h"

#include "core/globals.h"
#include "core/language.h"
#include "screenkit/dialog_protocol.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Lays a question and two buttons over a background picture. The constructor makes the controls;
// each present takes the session first, sizes the box, places the controls and shows it, and a
// click on either button passes its answer on.
constexpr place_row CHOICE_LABEL{20, 20, 360, 183};
constexpr place_row CHOICE_YES{20, 203, 100, 32};
// Ends at 280 + 100 = 380, flush with the label's right edge (20 + 360); both buttons start at
// 203, where the label ends (20 + 183).
constexpr place_row CHOICE_NO{280, 203, 100, 32};
constexpr double CHOICE_POINTS = 12;

} // namespace

twkchoice::twkchoice(QWidget* parent) : game_dialog(QStringLiteral("twkchoice"), parent) {
    setWindowTitle(g_game_title + QStringLiteral(" - Choice"));
    Image1 = dialog_background(this);
    Label1 = dialog_text_label(this, "Label1");
    Label1->setFont(dialog_font(CHOICE_POINTS));
    // The captions are read here and not again in present, so a later change of language leaves
    // them as they are.
    cmdYes = dialog_button(this, "cmdYes", get_text(QStringLiteral("question_yes")));
    cmdNo = dialog_button(this, "cmdNo", get_text(QStringLiteral("question_no")));
    connect(cmdYes, &QPushButton::clicked, this, &twkchoice::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &twkchoice::cmdNo_Click);
}

void twkchoice::present(const QString& question, dialog_session& session) {
    take_session(session);
    fit_to_picture(this, Image1);
    place_in_dialog(Label1, CHOICE_LABEL);
    Label1->setText(question);
    place_in_dialog(cmdYes, CHOICE_YES);
    place_in_dialog(cmdNo, CHOICE_NO);
    centre_on(dialog_screen_area());
    Image1->show();
    show_on_top(true);
}

void twkchoice::cmdYes_Click() { answer(1); }

void twkchoice::cmdNo_Click() { answer(0); }
