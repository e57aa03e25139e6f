// The bankruptcy screen twkpleite.
#include "screens/office/twkpleite.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "office/history_chart.h"
#include "office/office_standing.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"

#include <QLabel>
#include <QPushButton>

namespace {

namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Picbuf_strip{16, 275, 440, 236};
constexpr control_rect Command1{50, 540, 120, 35};
constexpr control_rect Label_pinfo{488, 40, 293, 200};
// Names and amounts share the top, the height and the type size, so line n of one stands beside
// line n of the other. The boxes overlap from x 601 to 681: names start at 488 on the left,
// amounts end at 761 on the right.
constexpr control_rect Label_pinfo2{488, 260, 193, 300};
constexpr control_rect Label_pinfo3{601, 260, 160, 300};
} // namespace layout

const QString BACKGROUND = QStringLiteral("\\images\\pleite");
const QString CHART_BACKGROUND = QStringLiteral("\\images\\diagram4");
const QColor TEXT_COLOUR(236, 240, 242);
constexpr double FIGURES_POINTS = 9;

// Makes a label in the screen's light text colour. The alignment passed in is the horizontal one;
// AlignTop is added because a QLabel otherwise centres its text vertically, and two columns with
// unequal line counts would slip against each other.
QLabel* text_label(QWidget* form, const char* name, double points, Qt::Alignment alignment) {
    auto* l = make_control<QLabel>(form, name);
    QFont f = l->font();
    f.setPointSizeF(points);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, TEXT_COLOUR);
    l->setPalette(p);
    l->setAlignment(alignment | Qt::AlignTop);
    return l;
}

} // namespace

twkpleite::twkpleite(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkpleite"));
    Image_main = make_control<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    Picbuf_strip = make_control<picbuf_widget>(this, "Picbuf_strip");
    Command1 = make_control<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("OK"));
    Label_pinfo = text_label(this, "Label_pinfo", 12, Qt::AlignLeft);
    Label_pinfo->setWordWrap(true); // the figures stay one line a row, beside their names
    Label_pinfo2 = text_label(this, "Label_pinfo2", FIGURES_POINTS, Qt::AlignLeft);
    Label_pinfo3 = text_label(this, "Label_pinfo3", FIGURES_POINTS, Qt::AlignRight);
    // The picture covers the whole form, so it has to lie beneath the chart, the labels and the
    // button.
    Image_main->lower();
    connect(Command1, &QPushButton::clicked, this, &twkpleite::Command1_Click);
    // do_pospleit places every control made above, so the load waits until they exist.
    Form_Load();
}

void twkpleite::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_pospleit();
}

void twkpleite::do_pospleit() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(Picbuf_strip, layout::Picbuf_strip);
    place_on_grid(Command1, layout::Command1);
    place_on_grid(Label_pinfo, layout::Label_pinfo);
    place_on_grid(Label_pinfo2, layout::Label_pinfo2);
    place_on_grid(Label_pinfo3, layout::Label_pinfo3);
}

// A skipped activation changes nothing: company_idx, the texts and the chart stay from the time
// before.
void twkpleite::Form_Activate() {
    if (skip_activation())
        return;
    // Taken before the guarded steps, since show_pinfo and show_stat2 both read company_idx and
    // not the global. Notice, figures and chart therefore belong to one company even if
    // g_cur_company changes later.
    company_idx = int16_t(g_cur_company);
    move_to_main_screen(this);
    guarded_statement([&] {
        load_picture(Image_main, g_app_path + BACKGROUND);
        Image_main->show();
    });
    // The chart's background goes in before show_stat2 draws on the same control; loaded
    // afterwards, it could wipe out the curves.
    guarded_statement([&] { load_picture(Picbuf_strip, g_app_path + CHART_BACKGROUND); });
    guarded_statement([&] { show_pinfo(); });
    guarded_statement([&] { show_stat2(); });
}

// Titles and amounts come from a single bankruptcy_figures call, which keeps their lines matched
// across the two labels.
void twkpleite::show_pinfo() {
    Label_pinfo->setText(bankruptcy_notice(company_idx));
    const two_columns figures = bankruptcy_figures(company_idx);
    Label_pinfo2->setText(figures.titles);
    Label_pinfo3->setText(figures.amounts);
}

void twkpleite::show_stat2() { draw_history_chart(Picbuf_strip->buffer(), company_idx, BANKRUPTCY_CHART); }

// The day step goes on once the flag is down; the screen leaves with it, the main screen comes back.
void twkpleite::Command1_Click() {
    g_screen_busy = 0;
    hide();
}

void twkpleite::closeEvent(QCloseEvent* event) { close_game_form(event); }

twkpleite& pleite_form() { return kept_form<twkpleite>(); }

// The lambda captures nothing and only runs when the hook is called, so installing it makes no
// widget. The caller reaches the screen through g_hooks without including this header.
void install_bankruptcy_hooks() { g_hooks.bankruptcy.show_twkpleite = [] { open_kept_form<twkpleite>(); }; }
