// The scheduler twkscheduler: a company's reserved offers and its freights due within 12 days, opened from the office.
#include "screens/office/twkscheduler.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "platform/widgets/grid_view.h"
#include "screens/kit/form_size.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/office/twkbuero.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {

namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Command1{10, 510, 100, 32};
// Each caption ends where its grid begins: 84 + 16 = 100 for the first pair, 284 + 16 = 300 for
// the second. The first grid ends at 280, which leaves 4 pixels before Label2; a taller grid needs
// the lower pair moved too.
constexpr control_rect Label1{480, 84, 310, 16};
constexpr control_rect Label2{480, 284, 310, 16};
constexpr control_rect VSFlexGrid1{20, 100, 770, 180};
constexpr control_rect VSFlexGrid2{20, 300, 770, 190};
} // namespace layout

const QColor FORM_BACK(69, 68, 76);
const QColor LABEL_FORE(40, 46, 60); // dark on the picture's light band
// Its own picture: the freight panel's, which it once borrowed, showed that panel's frames around its lists.
const QString BACKGROUND = QStringLiteral("\\images\\scheduler");

// Changes only the text colour, on a copy of the label's palette, so the other colours stay as the
// form gives them.
QLabel* caption_label(QWidget* parent, const char* name) {
    auto* l = kit_controls::make<QLabel>(parent, name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, LABEL_FORE);
    l->setPalette(p);
    return l;
}

} // namespace

twkscheduler::twkscheduler(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkscheduler"));
    Image_main = kit_controls::make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    Label1 = caption_label(this, "Label1");
    Label1->setText(QStringLiteral("Reserved Freights:"));
    Label2 = caption_label(this, "Label2");
    // Both views are built on grids held in lists, which is a member and so exists before this
    // body runs. The show_schedulinfos methods and the mouse handlers of lists work on the same
    // data the views show.
    VSFlexGrid1 = new grid_view(lists.VSFlexGrid1, this);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    VSFlexGrid2 = new grid_view(lists.VSFlexGrid2, this);
    VSFlexGrid2->setObjectName(QStringLiteral("VSFlexGrid2"));
    Command1 = new QPushButton(QStringLiteral("Return"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Image_main->lower();
    connect(Command1, &QPushButton::clicked, this, &twkscheduler::Command1_Click);
    // The first grid answers when the button goes down, the second when it is released. Neither
    // lambda receives a position from the signal: the cell is read from the view at that moment
    // and handed to lists, which knows nothing of the widgets' events.
    connect(VSFlexGrid1, &grid_view::mouse_down, this,
            [this] { lists.VSFlexGrid1_MouseDown(VSFlexGrid1->mouse_row(), VSFlexGrid1->mouse_col()); });
    connect(VSFlexGrid2, &grid_view::mouse_up, this,
            [this] { lists.VSFlexGrid2_Click(VSFlexGrid2->mouse_row(), VSFlexGrid2->mouse_col()); });
    // Has to follow the creation of the controls, because do_posscheduler places all six of them.
    Form_Load();
}

void twkscheduler::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posscheduler();
}

void twkscheduler::do_posscheduler() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(Command1, layout::Command1);
    place_on_grid(Label1, layout::Label1);
    place_on_grid(Label2, layout::Label2);
    place_on_grid(VSFlexGrid1, layout::VSFlexGrid1);
    place_on_grid(VSFlexGrid2, layout::VSFlexGrid2);
}

// When activate_over_office answers false, captions, company and both grids keep their former
// contents. Otherwise the captions replace the constructor's English text, and Label2 gets its
// first text here.
void twkscheduler::Form_Activate() {
    if (!activate_over_office(this, Image_main, BACKGROUND))
        return;
    Command1->setText(get_text(QStringLiteral("bu_commandreturn")));
    Label1->setText(get_text(QStringLiteral("sched_shipl1")));
    Label2->setText(get_text(QStringLiteral("sched_shipl2")));
    // Must come before the two fills: they take no company argument, and both lists have to be for
    // the same one. The global is narrowed to 16 bits here.
    lists.sched_company = int16_t(g_cur_company);
    // Each grid is filled under its own guard, so the two fills are separate steps.
    guarded_statement([&] { show_schedulinfos1(); });
    guarded_statement([&] { show_schedulinfos2(); });
}

void twkscheduler::Command1_Click() { return_to_office(this); }

void twkscheduler::closeEvent(QCloseEvent* event) { close_game_form(event); }

// Reaches the form by its type, as open_scheduler does, so callers hold no pointer of their own.
twkscheduler& scheduler_form() { return kept_form<twkscheduler>(); }

void open_scheduler() { open_kept_form<twkscheduler>(); }
