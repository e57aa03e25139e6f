// The wizard's activation and deactivation, its online update button and the join button of the network page.
#include "screens/startup/twkintro1.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/settings.h"
#include "game/quit.h"
#include "network/mcast_control.h"
#include "newgame/wizard_settings.h"
#include "platform/widgets/input_codes.h"
#include "screenkit/dialog_protocol.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int RIGHT_BUTTON = 2;
constexpr int SHIFT_ONLY = 1;

// The programs the wizard keeps up to date: the game as version 2.1.2, and the external 3D simulator in
// "twksim3d" beside the game's folder with the version of its program file; neither in repair mode.
update_request wizard_update_request(bool only_when_due) {
    QString base = g_app_path;
    while (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    const QString parent = base.left(std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\'))));
    return {{{QStringLiteral("Twk QZT"), g_app_path, 2, 1, 2, 0, QString()},
             {QStringLiteral("Twk Sim3d"), parent + QStringLiteral("/twksim3d/"), 0, 0, 0, 0, QStringLiteral("twksim3d.exe")}},
            only_when_due};
}

} // namespace

void twkIntro1::Form_Activate() {
    if (skip_activation())
        return;
    failure_record ignored;
    guarded(ignored, "sim3d2", [&] { Option3[3]->setVisible(!g_sim3d2_path.isEmpty()); });
    guarded(ignored, "notice", [&] {
        Label_info->setText(wizard_notice(get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"),
                                                      QStringLiteral("Language"), QString())));
    });
    guarded(ignored, "settings", [&] {
        clock_options options = live_options();
        read_start_settings(options);
        show_live_options(options);
    });
    guarded(ignored, "name", [&] { txtname->setText(get_computer_name()); });
    // The group is not opened here: only the join button opens it, so nothing on the network reaches a
    // computer whose player has not chosen a network game.
    // The update screen shows itself only when the weekly check is due or the style is still to be chosen.
    guarded(ignored, "update", [&] { call_hook(g_hooks.update.run_update_screen, wizard_update_request(true)); });
}

void twkIntro1::Form_Deactivate() {
    failure_record ignored;
    guarded(ignored, "settings", [&] { write_start_settings(live_options()); });
}

void twkIntro1::Form_Unload(int16_t& cancel) { quit_game(cancel); }

void twkIntro1::Command1_Click() {
    Form_Deactivate();
    failure_record ignored;
    guarded(ignored, "update", [&] { call_hook(g_hooks.update.run_update_screen, wizard_update_request(false)); });
    Form_Activate();
}

void twkIntro1::Command1_MouseUp(int button, int shift, float, float) {
    if (button == RIGHT_BUTTON && shift == SHIFT_ONLY)
        run_online_update();
}

void twkIntro1::Teg3dp5_Click() {
    failure_record ignored;
    if (teg3dp5->text() == join_text) {
        QString refusal;
        guarded(ignored, "join", [&] {
            refusal = join_network_game(MCast1(), txtGroup->text(), Text_port->text(), txtname->text());
        });
        if (!refusal.isEmpty()) {
            call_hook(g_hooks.kit.show_message, objectName(), refusal);
            return;
        }
        teg3dp5->setText(leave_text);
        return;
    }
    guarded(ignored, "leave", [&] { leave_network_game(MCast1(), txtname->text()); });
    teg3dp5->setText(join_text);
}

void twkIntro1::refuse_taken_name(const QString& name) {
    // Told once: the group is left at the first of the table's lines that names another computer so.
    if (teg3dp5->text() != leave_text)
        return;
    Teg3dp5_Click();
    const QString text = get_text(QStringLiteral("intro_jn_taken"), name);
    add_group_log(text);
    call_hook(g_hooks.kit.show_message, objectName(), text);
}

// The newest lines only: a flood of datagrams would otherwise grow the list without end.
void twkIntro1::add_group_log(const QString& line) {
    list_group->addItem(line);
    while (list_group->count() > MCAST_PROTOCOL_LIST_LINES)
        delete list_group->takeItem(0);
}

bool twkIntro1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Command1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        Command1_MouseUp(game_mouse_button(e->button()), game_shift_state(e->modifiers()), float(e->position().x()),
                         float(e->position().y()));
    }
    return QWidget::eventFilter(watched, event);
}

void twkIntro1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        Form_Deactivate();
    QWidget::changeEvent(event);
}

void twkIntro1::hideEvent(QHideEvent* event) {
    Form_Deactivate();
    QWidget::hideEvent(event);
}

void twkIntro1::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        event->ignore();
}
