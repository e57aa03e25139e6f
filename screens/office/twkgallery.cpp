// The harbour gallery twkgallery: the company's entries in every harbour with berths and limits, opened from the office.
#include "screens/office/twkgallery.h"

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
constexpr control_rect VSFlexGrid1{141, 143, 633, 372};
constexpr control_rect Command1{10, 510, 100, 32};
} // namespace layout

const QColor FORM_BACK(69, 68, 76);
const QString BACKGROUND = QStringLiteral("\\images\\buero_hinfo");

} // namespace

twkgallery::twkgallery(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkgallery"));
    Image_main = kit_controls::make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    // The view is built on the grid inside gallery, which is a member and so exists before this
    // body runs. What show_hafeninfos writes there is what the view has to show.
    VSFlexGrid1 = new grid_view(gallery.VSFlexGrid1, this);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    Command1 = new QPushButton(QStringLiteral("Return"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // The picture fills the whole 800 x 600 form and would hide the grid and the button if it lay
    // above them.
    Image_main->lower();
    connect(Command1, &QPushButton::clicked, this, &twkgallery::Command1_Click);
    // Comes last because do_posgallery places all three controls and needs them made.
    Form_Load();
}

void twkgallery::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posgallery();
}

void twkgallery::do_posgallery() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(VSFlexGrid1, layout::VSFlexGrid1);
    place_on_grid(Command1, layout::Command1);
}

// A false answer from activate_over_office ends the activation early: the company, the rows and
// the caption then stay as they were.
void twkgallery::Form_Activate() {
    if (!activate_over_office(this, Image_main, BACKGROUND))
        return;
    // Set before show_hafeninfos, which takes no argument and finds its company in gallery.
    gallery.gallery_company = int16_t(g_cur_company);
    guarded_statement([&] { show_hafeninfos(); });
    Command1->setText(get_text(QStringLiteral("bu_commandreturn")));
}

void twkgallery::Command1_Click() { return_to_office(this); }

void twkgallery::closeEvent(QCloseEvent* event) { close_game_form(event); }

twkgallery& gallery_form() { return kept_form<twkgallery>(); }

void open_gallery() { open_kept_form<twkgallery>(); }
