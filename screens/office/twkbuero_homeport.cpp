// The office's home-port page: the harbour list, its description, the globe turned to it, and the move.
#include "screens/office/twkbuero.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "office/home_port.h"
#include "office/route_change.h"
#include "platform/event_loop.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/office/list_boxes.h"
#include "screens/office/page_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Places inside the home-port page (585 x 281): the list and description left, the globe right.
namespace homeport_layout {
// Each rectangle is x, y, width, height inside the page. The left column is stacked by hand:
// Label3 ends at 18 + 16 = 34, where List1 begins, and List1 ends at 34 + 116 = 150, four above
// Label4. A changed height means moving everything below it.
constexpr control_rect Label3{10, 18, 165, 16};
constexpr control_rect List1{10, 34, 165, 116};
constexpr control_rect Label4{10, 154, 165, 16};
constexpr control_rect Label_info{10, 170, 165, 74};
constexpr control_rect Command18{10, 248, 80, 25};
constexpr control_rect Command17{95, 248, 80, 25};
constexpr control_rect Picbuf_erde1{185, 18, 390, 220};
constexpr control_rect Label_hm2{185, 242, 390, 34};
} // namespace homeport_layout

// Stands in the description until a harbour is selected; List1_Click then replaces it.
const QString NO_HARBOUR_CHOSEN = QStringLiteral("-");

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

} // namespace

// Frame_homeport must exist before this runs, and this must run before the connecting and
// captioning methods, which use these controls without a null check.
void twkbuero::build_homeport_page() {
    namespace l = homeport_layout;
    // The prefix l:: picks the rectangle; inside a member function the bare name Label3 would mean
    // the control itself.
    Label3 = page_label(Frame_homeport, "Label3", l::Label3, Qt::AlignLeft);
    List1 = page_list(Frame_homeport, "List1", l::List1, true);
    Label4 = page_label(Frame_homeport, "Label4", l::Label4, Qt::AlignLeft);
    Label_info = page_label(Frame_homeport, "Label_info", l::Label_info, Qt::AlignLeft);
    Command18 = page_button(Frame_homeport, "Command18", l::Command18);
    Command17 = page_button(Frame_homeport, "Command17", l::Command17);
    Picbuf_erde1 = new picbuf_widget(Frame_homeport);
    Picbuf_erde1->setObjectName(QStringLiteral("Picbuf_erde1"));
    place_control_inner(Picbuf_erde1, l::Picbuf_erde1.x, l::Picbuf_erde1.y, l::Picbuf_erde1.w, l::Picbuf_erde1.h);
    Label_hm2 = page_label(Frame_homeport, "Label_hm2", l::Label_hm2, Qt::AlignLeft);
}

// Command6 is not made by build_homeport_page, so it has to exist already. List1 reports selection
// changes made by code as well as by the player, which is why List1_Click must cope with an empty
// selection.
void twkbuero::connect_homeport_page() {
    connect(Command6, &QPushButton::clicked, this, &twkbuero::Command6_Click);
    connect(List1, &QListWidget::itemSelectionChanged, this, &twkbuero::List1_Click);
    connect(Picbuf_erde1, &picbuf_widget::mouse_down, this, &twkbuero::Picbuf_erde1_MouseDown);
    connect(Picbuf_erde1, &picbuf_widget::mouse_move, this, &twkbuero::Picbuf_erde1_MouseMove);
    connect(Picbuf_erde1, &picbuf_widget::mouse_up, this, &twkbuero::Picbuf_erde1_MouseUp);
    connect(Command18, &QPushButton::clicked, this, &twkbuero::Command18_Click);
    connect(Command17, &QPushButton::clicked, this, &twkbuero::Command17_Click);
}

// The captions the office's layout sets on both pages.
void twkbuero::caption_homeport_page() {
    Label3->setText(text("officeg_hmp1"));
    Label4->setText(text("officeg_hmp2"));
    Command18->setText(text("bu_command18"));
    Command17->setText(text("bu_commandreturn"));
    // Command27 is the training page's button, so that page too must be built before the captions
    // are set.
    Command27->setText(text("bu_commandreturn"));
}

// The globe opens as it was last left; the list is built anew, so nothing is chosen.
void twkbuero::Command6_Click() {
    // The hourglass is switched on and off by hand here: a return added between the two calls
    // would leave it on. The do_events after it gives the cursor a chance to appear before the
    // list is filled.
    set_hourglass(true);
    do_events();
    framesweg();
    Label_hm2->setText(text("bu_home5"));
    Label_info->setText(NO_HARBOUR_CHOSEN);
    guarded_statement([&] { fill_list(List1, harbour_entries()); });
    do_events(2);
    show_page(Frame_homeport);
    do_events();
    draw_globe_view(*Picbuf_erde1, globe);
    set_hourglass(false);
    // Frame2 stays hidden while this page is open. Both closing paths, Command18_Click and
    // Command17_Click, show it again, and a new way out must do the same.
    Frame2->hide();
}

void twkbuero::List1_Click() {
    const std::optional<int16_t> h = chosen_data(List1);
    if (!h)
        return;
    guarded_statement([&] { Label_info->setText(harbour_description(*h)); });
    // first() must not be called on an empty list, so this line depends on the early return above.
    show_harbour_on_globe(globe, *Picbuf_erde1, *h, List1->selectedItems().first()->text());
}

void twkbuero::show_town(const QString& tname) { draw_town_marker(Picbuf_erde1->buffer(), tname); }

// The marker of the chosen harbour; the globe calls it only while that harbour is at the centre.
void twkbuero::redraw_town() {
    // The globe can be dragged before a harbour is chosen, because opening the page rebuilds the
    // list; then there is no marker to draw.
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    if (!chosen.isEmpty())
        show_town(chosen.first()->text());
}

void twkbuero::Picbuf_erde1_MouseDown(int, int, float x, float y) { globe_mouse_down(globe, x, y); }

// Passes redraw_town along so that the marker can be put back on a freshly drawn globe.
void twkbuero::Picbuf_erde1_MouseMove(int button, int shift, float x, float y) {
    globe_mouse_move(globe, *Picbuf_erde1, button, shift, x, y, [this] { redraw_town(); });
}

void twkbuero::Picbuf_erde1_MouseUp(int, int, float, float) {
    globe_mouse_up(globe, *Picbuf_erde1, [this] { redraw_town(); });
}

// OK MOVE. A move that cannot be paid still costs the refused-move charge; either way the page closes.
void twkbuero::Command18_Click() {
    // Three checks come before the move: a harbour is chosen, it differs from the present home
    // port, and the player agrees. Failing one leaves the page open with nothing moved or charged.
    const std::optional<int16_t> h = chosen_data(List1);
    if (!h) {
        show_office_message(QStringLiteral("bu_home4"));
        return;
    }
    if (*h == g_companies.at(std::size_t(office_company)).hometown) {
        show_office_message(QStringLiteral("bu_home1"));
        return;
    }
    // Just the answer 1 counts as yes.
    if (call_hook(g_hooks.kit.ask_yes_no, text("bu_home2")) != 1)
        return;
    // The result is kept so that the page can close before the refusal is shown. The company panel
    // is refreshed after either result, since both can change the cash.
    const home_port_move result = move_home_port(office_company, *h);
    Frame2->show();
    Frame_homeport->hide();
    if (result == home_port_move::refused)
        show_office_message(QStringLiteral("bu_home3"));
    show_binfo();
}

// Closes without moving. The globe keeps its present position in the form's state, so the next
// opening draws it there.
void twkbuero::Command17_Click() {
    Frame2->show();
    Frame_homeport->hide();
}
