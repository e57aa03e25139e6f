// The office's money pages: profit and loss, bank account, requesting and repaying credit.
#include "screens/office/twkbuero.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "screens/kit/placement.h"
#include "screens/office/page_controls.h"
#include "office/office_accounts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A twelfth line in the columns' places, below the page's eleven and above its buttons.
constexpr int16_t PLA_OVERHEAD_TOP = 198;
// The overhead line ends at 198 + 17 = 215, one above the history button that the information
// pages put on this page at 216. There is no room for a taller line.
constexpr int16_t PLA_OVERHEAD_HEIGHT = 17;

// These two captions are fixed text and do not pass through get_text, so they stay the same in
// every language.
const QString CLEAR_CAPTION = QStringLiteral("Clear");
const QString REPAY_CAPTION = QStringLiteral("OK");
// Set once, when the page is built. Opening the credit page does not reset the box, unlike the
// repayment box, which gets a new default each time.
const QString CREDIT_BOX_TEXT = QStringLiteral("0");

// Puts both amount boxes in the same place on their pages; without a text the box starts empty.
QLineEdit* amount_box(QWidget* page, const char* name, const QString& text = {}) {
    return page_text_box(page, name, page_layout::amount_place, text);
}

} // namespace

void twkbuero::build_money_pages() {
    using namespace page_layout;
    Label_pla[0] = page_label(Frame_pla, "Label_pla(0)", titles, Qt::AlignLeft);
    Label_pla[1] = page_label(Frame_pla, "Label_pla(1)", amounts, Qt::AlignRight);
    // Takes x and width from the two columns above, so the extra line stays aligned with them if
    // they are moved.
    Label_pla_overhead[0] = page_label(Frame_pla, "Label_pla_overhead(0)",
                                       {titles.x, PLA_OVERHEAD_TOP, titles.w, PLA_OVERHEAD_HEIGHT}, Qt::AlignLeft);
    Label_pla_overhead[1] = page_label(Frame_pla, "Label_pla_overhead(1)",
                                       {amounts.x, PLA_OVERHEAD_TOP, amounts.w, PLA_OVERHEAD_HEIGHT},
                                       Qt::AlignRight);
    Command_Clear = page_button(Frame_pla, "Command_Clear", action_place, CLEAR_CAPTION);
    Command_pla = page_button(Frame_pla, "Command_pla", close_place);
    Label_konten[0] = page_label(Frame_account, "Label_konten(0)", titles, Qt::AlignLeft);
    Label_konten[1] = page_label(Frame_account, "Label_konten(1)", amounts, Qt::AlignRight);
    Command_closekonten = page_button(Frame_account, "Command_closekonten", close_place);
    Label_credit = page_label(Frame_credit, "Label_credit", conditions, Qt::AlignLeft);
    Text1 = amount_box(Frame_credit, "Text1", CREDIT_BOX_TEXT);
    Command_okcredit = page_button(Frame_credit, "Command_okcredit", action_place);
    Command_nocredit = page_button(Frame_credit, "Command_nocredit", close_place);
    Label_repay = page_label(Frame_repay, "Label_repay", conditions, Qt::AlignLeft);
    Text_repay = amount_box(Frame_repay, "Text_repay");
    Command_okrepay = page_button(Frame_repay, "Command_okrepay", action_place, REPAY_CAPTION);
    Command_norepay = page_button(Frame_repay, "Command_norepay", close_place);
}

// ---- profit and loss, bank account ----

void twkbuero::Command1_Click() {
    // Also serves as the refresh after Command_Clear_Click, so it has to rebuild all the figures
    // and not just show the page.
    framesweg();
    show_columns(Label_pla, profit_and_loss_page(office_company));
    // The ships' figures together fall short of the expenses by this overhead: the page names it.
    show_columns(Label_pla_overhead, overhead_line(office_company));
    show_page(Frame_pla);
}

// No question first: only the period's four accumulators go back to 0.
void twkbuero::Command_Clear_Click() {
    // Cleared first, because the call after it reads the accounts again to fill the page.
    clear_accounting_period(office_company);
    Command1_Click();
}

void twkbuero::Command_pla_Click() { Frame_pla->hide(); }

void twkbuero::Command4_Click() {
    framesweg();
    show_columns(Label_konten, bank_account_page(office_company));
    show_page(Frame_account);
}

void twkbuero::Command_closekonten_Click() { Frame_account->hide(); }

// ---- credit ----

void twkbuero::Command8_Click() {
    // The open page is closed before the check, so a refusal leaves the office with its message
    // and no page.
    framesweg();
    const credit_offer offer = work_out_credit(office_company);
    if (!offer.refusal.isEmpty()) {
        show_office_message(offer.refusal);
        return;
    }
    // Kept in the form because the amount is entered later: Command_okcredit_Click tests it
    // against this limit without working out a new one.
    credit_limit = offer.limit;
    Label_credit->setText(credit_conditions(offer));
    Frame_credit->setTitle(get_text(QStringLiteral("bu_credacc4")));
    show_page(Frame_credit);
}

void twkbuero::Command_okcredit_Click() {
    // The message is shown whatever the outcome. An answer that does not close the page leaves the
    // typed amount for another try; one that closes it without a booking skips the refresh of the
    // company panel.
    const page_answer answer = borrow_credit(office_company, parse_decimal(Text1->text()), credit_limit);
    show_office_message(answer.message);
    if (!answer.close_page)
        return;
    if (answer.booked)
        show_binfo();
    Frame_credit->hide();
}

void twkbuero::Command_nocredit_Click() { Frame_credit->hide(); }

void twkbuero::Command7_Click() {
    framesweg();
    // A company without debt gets a message instead of the page: a bankkredit of 0 stops here, 1
    // goes on.
    if (g_companies.at(std::size_t(office_company)).bankkredit <= 0) {
        show_office_message(QStringLiteral("bu_credrep1"));
        return;
    }
    Label_repay->setText(repayment_conditions(office_company));
    // Replaces whatever was typed at an earlier opening.
    Text_repay->setText(repayment_default(office_company));
    show_page(Frame_repay);
}

void twkbuero::Command_okrepay_Click() {
    // No limit is passed, unlike borrowing. Every answer that closes the page also refreshes the
    // company panel, without looking at booked.
    const page_answer answer = repay_credit(office_company, parse_decimal(Text_repay->text()));
    show_office_message(answer.message);
    if (!answer.close_page)
        return;
    show_binfo();
    Frame_repay->hide();
}

// Closes without booking; the typed amount is dropped when the page next opens.
void twkbuero::Command_norepay_Click() { Frame_repay->hide(); }
