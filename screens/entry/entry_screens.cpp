// What the harbour entry and exit screens share: their text labels and the hooks they install.
#include "screens/entry/entry_screens.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/entry/twkauslauf.h"
#include "screens/entry/twkeinlauf.h"
#include "screens/kit/form_size.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"

#include <QLabel>
#include <QPushButton>

namespace {

namespace layout {
// Left, top, width and height on a grid of 800 by 600; the background fills it whole.
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Label_info{10, 290, 290, 210};
constexpr control_rect Picbuf1{300, 290, 480, 280};
// Starts at 495, 5 above the lower edge of Label_info (290 + 210 = 500). The buttons are made
// after the label and so lie over it.
constexpr control_rect Command_manual{50, 495, 120, 35};
constexpr control_rect Command_schlepper{50, 540, 120, 35};
// Starts at 180, which leaves 10 free after the tug button's right edge (50 + 120 = 170).
constexpr control_rect Command_wait{180, 540, 120, 35}; // beside the tug
} // namespace layout

const QString INFO_FONT = QStringLiteral("Arial");
constexpr double INFO_POINTS = 10;
constexpr int INFO_MARGIN = 5; ///< pixels between the paper's edge and the text
const QColor INFO_TEXT(24, 26, 32); // on the pictures' paper

// The day step hides a screen only once it exists: a computer's ship never makes one.
template <typename Form> void hide_kept() {
    // Looks into the slot without making the form, so hiding a screen that was never opened does
    // nothing.
    if (kept_form_slot<Form>())
        kept_form_slot<Form>()->hide();
}

} // namespace

// Dark text that wraps inside its margins: at the width of 290 given to Label_info, 290 - 2 * 5 =
// 280 remain for the text.
QLabel* info_label(QWidget* parent, const char* name) {
    auto* l = kit_controls::make<QLabel>(parent, name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    l->setContentsMargins(INFO_MARGIN, INFO_MARGIN, INFO_MARGIN, INFO_MARGIN);
    QFont f(INFO_FONT);
    f.setPointSizeF(INFO_POINTS);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, INFO_TEXT);
    l->setPalette(p);
    return l;
}

// Fills c with controls that the form owns; c itself only points to them and must not be used
// after the form is gone. Call it before the other functions that take a tug_controls.
void make_tug_controls(QWidget* form, tug_controls& c) {
    c.Image_main = make_control<QLabel>(form, "Image_main");
    c.Image_main->setScaledContents(true);
    c.Label_info = info_label(form, "Label_info");
    c.Picbuf1 = make_control<picbuf_widget>(form, "Picbuf1");
    c.Command_manual = make_control<QPushButton>(form, "Command_manual");
    c.Command_schlepper = make_control<QPushButton>(form, "Command_schlepper");
    c.Command_wait = make_control<QPushButton>(form, "Command_wait");
    c.Command_wait->hide();
    // Puts the background below everything on the form, including controls made before this call;
    // at full size it would otherwise cover them.
    c.Image_main->lower();
}

void place_tug_controls(const tug_controls& c) {
    place_on_grid(c.Image_main, layout::Image_main);
    place_on_grid(c.Label_info, layout::Label_info);
    place_on_grid(c.Picbuf1, layout::Picbuf1);
    place_on_grid(c.Command_manual, layout::Command_manual);
    place_on_grid(c.Command_schlepper, layout::Command_schlepper);
    place_on_grid(c.Command_wait, layout::Command_wait);
}

// Sets picture and captions at each showing, so the texts come from get_text() anew. It leaves the
// wait button's visibility alone; show_wait_button() decides that.
void show_tug_controls(QWidget* form, const tug_controls& c, const QString& background) {
    move_to_main_screen(form);
    // Guarded by itself: if the picture fails to load, the buttons below still get their captions.
    guarded_statement([&] {
        load_picture(c.Image_main, g_app_path + background);
        c.Image_main->show();
    });
    c.Command_manual->setText(get_text(QStringLiteral("en_sbutton1")));
    c.Command_schlepper->setText(get_text(QStringLiteral("en_sbutton2")));
    c.Command_wait->setText(get_text(QStringLiteral("en_waitday")));
}

// The form is kept between visits and the button with it, so the last state stays until this is
// called again, with false to take the button away.
void show_wait_button(const tug_controls& c, bool strike) { c.Command_wait->setVisible(strike); }

// Only stores the calls; no screen is made here. The show hooks open the kept form, while the hide
// hooks go through hide_kept() and so never create one.
void install_entry_exit_hooks() {
    g_hooks.entry.show_twkeinlauf = [] { open_kept_form<twkeinlauf>(); };
    g_hooks.entry.hide_twkeinlauf = [] { hide_kept<twkeinlauf>(); };
    g_hooks.exit.show_twkauslauf = [] { open_kept_form<twkauslauf>(); };
    g_hooks.exit.hide_twkauslauf = [] { hide_kept<twkauslauf>(); };
}
