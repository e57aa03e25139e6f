// The winner screen twk_winner.
#include "screens/office/twk_winner.h"

#include "core/guard.h"
#include "core/hooks.h"
#include "core/globals.h"
#include "office/office_standing.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/films.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/navigation.h"
#include "screens/startup/form_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Label1{90, 40, 350, 600};
constexpr control_rect Label2{370, 40, 250, 600};
constexpr control_rect Label3{460, 40, 350, 600};
constexpr control_rect Picture1{620, 40, 120, 120};
constexpr control_rect Command1{340, 540, 120, 35};
} // namespace layout

const QString BACKGROUND = QStringLiteral("\\images\\winner");
const QString FILM = QStringLiteral("winner1");
const QColor TEXT_COLOUR(250, 236, 190);
constexpr int STOP_PASSES = 4;

QLabel* column(QWidget* form, const char* name) {
    auto* l = make_control<QLabel>(form, name);
    QFont f = l->font();
    f.setPointSizeF(10);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, TEXT_COLOUR);
    l->setPalette(p);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The game windows on screen besides `self`; the chat and the film windows stay over the game and are left alone.
QList<QPointer<QWidget>> game_windows_shown(const QWidget* self) {
    QList<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w->isVisible() && w->windowType() == Qt::Window &&
            !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            shown << w;
    return shown;
}

// The winner screen takes the place of every game window on screen, as every other screen change does;
// `come_back` keeps them to be shown again when it closes.
void open_winner(bool come_back) {
    twk_winner& form = winner_form();
    const QList<QPointer<QWidget>> behind = game_windows_shown(&form);
    form.left_behind = come_back ? behind : QList<QPointer<QWidget>>{};
    present_form(form);
    for (const QPointer<QWidget>& w : behind)
        if (w)
            w->hide();
    // The activation lets events run, and the player may close the screen in them: the others are gone by then.
    form.Form_Activate();
}

// The screens left behind come back before this one goes, so the game never stands without a window.
void bring_back(QList<QPointer<QWidget>>& behind) {
    const QList<QPointer<QWidget>> shown = std::exchange(behind, {});
    for (const QPointer<QWidget>& w : shown)
        if (w)
            w->show();
}

} // namespace

twk_winner::twk_winner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twk_winner"));
    Image_main = make_control<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    Label1 = column(this, "Label1");
    Label2 = column(this, "Label2");
    Label3 = column(this, "Label3");
    Picture1 = make_control<QWidget>(this, "Picture1");
    Command1 = make_control<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("OK"));
    MMControl1 = new mci_player(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    Image_main->lower();
    connect(Command1, &QPushButton::clicked, this, &twk_winner::Command1_Click);
    connect(MMControl1, &mci_player::done, this, &twk_winner::MMControl1_Done);
    Form_Load();
}

void twk_winner::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_poswinner();
}

void twk_winner::do_poswinner() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(Label1, layout::Label1);
    place_on_grid(Label2, layout::Label2);
    place_on_grid(Label3, layout::Label3);
    place_on_grid(Picture1, layout::Picture1);
    place_on_grid(Command1, layout::Command1);
}

// A missing or broken film leaves its window empty; the ranking stands all the same.
void twk_winner::Form_Activate() {
    if (skip_activation())
        return;
    guarded_statement([&] { move_to_main_screen(this); });
    guarded_statement([&] { calc_winner(); });
    guarded_statement([&] {
        load_picture(Image_main, g_app_path + BACKGROUND);
        Image_main->show();
    });
    guarded_statement([&] { playwinner(); });
    guarded_statement([&] { do_events(); });
    guarded_statement([&] { Command1->setFocus(); });
}

void twk_winner::calc_winner() {
    const winner_columns w = winner_table();
    Label1->setText(w.names);
    Label2->setText(w.status);
    Label3->setText(w.worth);
}

void twk_winner::playwinner() { play_film(*MMControl1, Picture1, FILM); }

void twk_winner::MMControl1_Done(int16_t notify_code) { loop_film(*MMControl1, notify_code); }

void twk_winner::Command1_Click() {
    MMControl1->command(QStringLiteral("Stop"));
    do_events(STOP_PASSES);
    bring_back(left_behind);
    hide();
}

// Closed by its frame the screen only hides, as after OK; the film stops with it.
void twk_winner::hideEvent(QHideEvent* event) {
    if (MMControl1->is_playing())
        MMControl1->command(QStringLiteral("Stop"));
    bring_back(left_behind);
    QWidget::hideEvent(event);
}

twk_winner& winner_form() { return kept_form<twk_winner>(); }

void show_winner_and_wait() {
    open_winner(false);
    QPointer<twk_winner> form = &winner_form();
    while (form && form->isVisible())
        wait_moment();
}

void install_winner_hooks() {
    g_hooks.winner.show_twk_winner = show_winner_and_wait;
    g_navigation.show_twk_winner = [] { open_winner(true); };
}
