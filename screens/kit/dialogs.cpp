// The dialogs every screen uses and the plain boxes of the platform.
#include "screens/kit/dialogs.h"

#include "core/globals.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/twkabout.h"
#include "screens/kit/twkchoice.h"
#include "screens/kit/twkmessage.h"
#include "screens/kit/twkschmugg.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace {

template <typename Form> Form& kept_form() {
    static QPointer<Form> form;
    if (!form)
        form = new Form;
    return *form;
}

// Shows the kept form through the hand-over frame; `present` puts it on screen for the session.
template <typename Form, typename Present> int16_t run_form(bool pause_clock, bool clear_answer, Present&& present) {
    Form& form = kept_form<Form>();
    dialog_session session;
    const int16_t answer = run_dialog(session, pause_clock, clear_answer, [&] { present(form, session); });
    form.release_session();
    return answer;
}

// Every label of a platform box in plain text, the one with the box's icon included.
void plain_labels(QWidget& box) {
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

} // namespace

twkmessage& message_form() { return kept_form<twkmessage>(); }
twkchoice& choice_form() { return kept_form<twkchoice>(); }
twkabout& about_form() { return kept_form<twkabout>(); }
twkschmugg& smuggling_form() { return kept_form<twkschmugg>(); }

void show_message(QWidget* owner, const QString& text) {
    run_form<twkmessage>(true, false, [&](twkmessage& form, dialog_session& s) { form.present(owner, text, s); });
}

int16_t ask_yes_no(const QString& question) {
    return run_form<twkchoice>(true, true, [&](twkchoice& form, dialog_session& s) { form.present(question, s); });
}

void show_about(const QString& text) {
    run_form<twkabout>(false, false, [&](twkabout& form, dialog_session& s) { form.present(text, s); });
}

int16_t ask_smuggling_offer() {
    return run_form<twkschmugg>(false, true, [](twkschmugg& form, dialog_session& s) { form.present(s); });
}

// Every platform box of the game is made here. Its texts may name what came from outside (a file, a server's
// answer): shown as written, markup in them never lays out text nor loads a picture or a file.
void show_plain_box(int icon, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    plain_labels(box);
    box.exec();
}

QString ask_plain_line(QWidget* owner, const QString& title, const QString& prompt) {
    QInputDialog box(owner);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    plain_labels(box);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void show_plain_message(const QString& text) { show_plain_box(QMessageBox::NoIcon, g_game_title, text); }

void show_warning(const QString& title, const QString& text) { show_plain_box(QMessageBox::Warning, title, text); }

QWidget* find_form(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}
