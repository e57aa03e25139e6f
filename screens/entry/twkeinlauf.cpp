// The harbour entry screen twkeinlauf.
#include "screens/entry/twkeinlauf.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screens/entry/entry_screens.h"
#include "screens/kit/form_size.h"
#include "screens/startup/form_helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString BACKGROUND = QStringLiteral("\\images\\einlauf");

} // namespace

twkeinlauf::twkeinlauf(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkeinlauf"));
    make_tug_controls(this, *this);
    // Set before Form_Load and any click, so the visit can already report messages when its first
    // step runs.
    visit.screen.show_message = [this](const QString& text) {
        call_hook(g_hooks.kit.show_message, objectName(), text);
    };
    connect(Command_schlepper, &QPushButton::clicked, this, &twkeinlauf::Command_schlepper_Click);
    connect(Command_manual, &QPushButton::clicked, this, &twkeinlauf::Command_manual_Click);
    connect(Command_wait, &QPushButton::clicked, this, &twkeinlauf::Command_wait_Click);
    Form_Load();
}

void twkeinlauf::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posein();
}

void twkeinlauf::do_posein() { place_tug_controls(*this); }

// activate_entry draws into the map's buffer and fills the visit; the widget is then repainted and
// show_state copies the visit's results to the controls.
void twkeinlauf::Form_Activate() {
    if (skip_activation())
        return;
    show_tug_controls(this, *this, BACKGROUND);
    guarded_statement([&] { activate_entry(visit, Picbuf1->buffer()); });
    Picbuf1->update();
    show_state();
}

// Like the other two clicks, it leaves the work to the visit and then calls show_state, so the
// buttons follow the visit's new state.
void twkeinlauf::Command_schlepper_Click() {
    entry_tug_click(visit);
    show_state();
}

void twkeinlauf::Command_manual_Click() {
    entry_manual_click(visit);
    show_state();
}

void twkeinlauf::Command_wait_Click() {
    wait_for_tugs(visit);
    show_state();
}

// Once `done` is set, the tug and manual buttons are disabled and the wait button is not offered,
// so a finished entry cannot be started a second time.
void twkeinlauf::show_state() {
    Label_info->setText(visit.Label_info);
    Command_manual->setEnabled(!visit.done);
    Command_schlepper->setEnabled(!visit.done);
    show_wait_button(*this, visit.screen.tug_strike == 1 && !visit.done);
}

// Escape answers for the wait button only while that button is visible; other keys, and Escape
// without a strike, get the normal widget handling.
void twkeinlauf::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && Command_wait->isVisible()) {
        Command_wait_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void twkeinlauf::closeEvent(QCloseEvent* event) { close_game_form(event); }

twkeinlauf& einlauf_form() { return kept_form<twkeinlauf>(); }
