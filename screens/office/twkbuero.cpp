// The office twkbuero: controls and their places, load, activation, the outlook, the lever and leaving the office.
#include "screens/office/twkbuero.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "game/quit.h"
#include "office/office_visit.h"
#include "platform/event_loop.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/form_size.h"
#include "screens/kit/hidden_windows.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "screens/office/market_panel.h"
#include "screens/office/page_controls.h"
#include "screens/office/route_frame.h"
#include "screens/office/twkgallery.h"
#include "screens/office/twkscheduler.h"
#include "screens/office/twkworld.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Places on the logical 800 x 600 grid.
namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Picture_modmap{0, 0, 800, 600};
constexpr control_rect Picture_res{0, 0, 800, 600};
constexpr control_rect Command_ret{50, 540, 120, 35};
constexpr control_rect Label_binfo{494, 27, 287, 180};
constexpr control_rect Picbuf_speed{620, 344, 207, 349}; ///< inside Picture_modmap
constexpr control_rect Picbuf_strip{109, 7, 462, 249};   ///< inside Frame_stat
constexpr control_rect Label_binfo2{494, 27, 287, 180};  ///< inside Picture_res, where the outlook stands
} // namespace layout

// The panels and pages stand in one row; their sizes are the design's, in twips.
constexpr int16_t ROW_Y = 240;
constexpr int16_t ROW_LEFT = 15;
constexpr int16_t ROW_GAP = 20;
struct twips_size {
    double w, h;
};
constexpr twips_size FRAME1_SIZE{2295, 4215};
constexpr twips_size FRAME2_SIZE{3975, 4215};
constexpr twips_size PAGE_SIZE{4335, 4215};
constexpr twips_size HOMEPORT_SIZE{8775, 4215};

// A button of a panel: its place inside the panel, its caption key.
struct panel_button {
    QPushButton* twkbuero::*control;
    const char* name;
    control_rect place;
    const char* key;
};
const std::array<panel_button, 7> FRAME1_BUTTONS = {{
    {&twkbuero::Command1, "Command1", {16, 24, 113, 25}, "bu_command1"},
    {&twkbuero::Command2, "Command2", {16, 64, 113, 25}, "bu_command2"},
    {&twkbuero::Command16_perf, "Command16_perf", {16, 96, 113, 25}, "bu_command16perf"},
    {&twkbuero::Command3, "Command3", {16, 128, 113, 25}, "bu_command3"},
    {&twkbuero::Command4, "Command4", {16, 168, 113, 25}, "bu_command4"},
    {&twkbuero::Command12, "Command12", {16, 200, 113, 25}, "bu_command12"},
    {&twkbuero::Command5, "Command5", {16, 240, 113, 25}, "bu_command5"},
}};
const std::array<panel_button, 13> FRAME2_BUTTONS = {{
    {&twkbuero::Command10, "Command10", {8, 24, 129, 25}, "bu_command10"},
    {&twkbuero::Command9, "Command9", {8, 56, 129, 25}, "bu_command9"},
    {&twkbuero::Command8, "Command8", {8, 112, 129, 25}, "bu_command8"},
    {&twkbuero::Command7, "Command7", {8, 144, 129, 25}, "bu_command7"},
    {&twkbuero::Command16, "Command16", {8, 176, 129, 25}, "office2_shipname_button"},
    {&twkbuero::Command6, "Command6", {8, 208, 129, 25}, "bu_command6"},
    {&twkbuero::Command11, "Command11", {8, 240, 249, 25}, "bu_command11"},
    {&twkbuero::Command_frachtboerse, "Command_frachtboerse", {160, 24, 97, 25}, "bu_command16"},
    {&twkbuero::Command_timer, "Command_timer", {160, 56, 97, 25}, "officeg_sched1"},
    {&twkbuero::Command24, "Command24", {160, 112, 97, 25}, "bu_command24"},
    {&twkbuero::Command22, "Command22", {160, 144, 97, 25}, "bu_command22"},
    {&twkbuero::Command26, "Command26", {160, 176, 97, 25}, "bu_command26"},
    {&twkbuero::Command25, "Command25", {160, 208, 97, 25}, "bu_commandn25"},
}};

// The pages in the order framesweg hides them, with their caption keys.
struct page_frame {
    QGroupBox* twkbuero::*control;
    const char* name;
    const char* key;
};
const std::array<page_frame, 15> PAGES = {{
    {&twkbuero::Frame_homeport, "Frame_homeport", "officef_homep"},
    {&twkbuero::Frame_credit, "Frame_credit", "officef_credita"},
    {&twkbuero::Frame_repay, "Frame_repay", "officef_creditr"},
    {&twkbuero::Frame_paym, "Frame_paym", "officef_hypr"},
    {&twkbuero::Frame_rm, "Frame_rm", "officef_hypa"},
    {&twkbuero::Frame_ships, "Frame_ships", "officef_ships"},
    {&twkbuero::Frame_account, "Frame_account", "officef_bankacc"},
    {&twkbuero::Frame_pla, "Frame_pla", "officef_guv"},
    {&twkbuero::Frame_ranking, "Frame_ranking", "officef_rang"},
    {&twkbuero::Frame_stat, "Frame_stat", "officef_stat"},
    {&twkbuero::Frame_marke, "Frame_marke", "officef_mark1"},
    {&twkbuero::Frame_training, "Frame_training", "officef_training"},
    {&twkbuero::Frame_maint, "Frame_maint", "officef_maint"},
    {&twkbuero::Frame_boerse, "Frame_boerse", "officef_stock"},
    {&twkbuero::frame_shipname, "frame_shipname", "office2_shipname"},
}};

const QColor FORM_BACK(69, 68, 76);
const QColor FRAME_BACK(241, 241, 242);
const QColor OUTLOOK_FORE(236, 240, 242);
const QString STAT_BACKGROUND = QStringLiteral("\\images\\diagram2");

int16_t pixels(double twips) { return int16_t(round_half_even(twips_to_pixels(twips))); }

QGroupBox* page(QWidget* parent, const char* name) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(QString::fromLatin1(name));
    QPalette p = f->palette();
    p.setColor(QPalette::Window, FRAME_BACK);
    f->setPalette(p);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* outlook_label(QWidget* parent, const char* name, double points) {
    return font_label(parent, name, points, true, OUTLOOK_FORE);
}

void inner(QWidget* control, const control_rect& r) { place_control_inner(control, r.x, r.y, r.w, r.h); }

} // namespace

twkbuero::twkbuero(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkbuero"));
    build_controls();
    connect_signals();
    Form_Load();
}

twkbuero::~twkbuero() { release_lever_bitmaps(lever, Picbuf_speed->buffer()); }

void twkbuero::build_controls() {
    Image_main = kit_controls::make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    Label_binfo = outlook_label(this, "Label_binfo", 12);
    build_panels();
    build_pages();
    build_money_pages();
    build_ship_pages();
    build_info_pages();
    build_training_page();
    build_homeport_page();
    Picture_res = new QWidget(this);
    Picture_res->setObjectName(QStringLiteral("Picture_res"));
    Picture_res->hide();
    Label_binfo2 = outlook_label(Picture_res, "Label_binfo2", 11.25);
    Picture_modmap = new QWidget(this);
    Picture_modmap->setObjectName(QStringLiteral("Picture_modmap"));
    Picture_modmap->hide();
    Picbuf_speed = new picbuf_widget(Picture_modmap);
    Picbuf_speed->setObjectName(QStringLiteral("Picbuf_speed"));
    Picbuf_temp = new picbuf_widget(Picture_modmap);
    Picbuf_temp->setObjectName(QStringLiteral("Picbuf_temp"));
    Picbuf_temp->hide();
    Picbuf_strip = new picbuf_widget(Frame_stat);
    Picbuf_strip->setObjectName(QStringLiteral("Picbuf_strip"));
    Command_ret = button(this, "Command_ret");
    modmap = new route_frame(*this, lever);
    market = new market_panel(*this);
    Image_main->lower();
}

void twkbuero::build_panels() {
    Frame1 = page(this, "Frame1");
    Frame2 = page(this, "Frame2");
    for (const panel_button& b : FRAME1_BUTTONS)
        this->*b.control = button(Frame1, b.name);
    for (const panel_button& b : FRAME2_BUTTONS)
        this->*b.control = button(Frame2, b.name);
}

void twkbuero::build_pages() {
    for (const page_frame& p : PAGES)
        this->*p.control = page(this, p.name);
}

void twkbuero::connect_signals() {
    connect(Command_ret, &QPushButton::clicked, this, &twkbuero::Command_ret_Click);
    connect(Command3, &QPushButton::clicked, this, &twkbuero::Command3_Click);
    connect(Command16_perf, &QPushButton::clicked, this, &twkbuero::Command16_perf_Click);
    connect(Command25, &QPushButton::clicked, this, &twkbuero::Command25_Click);
    connect(Command_timer, &QPushButton::clicked, this, &twkbuero::Command_timer_Click);
    connect(Command11, &QPushButton::clicked, this, &twkbuero::Command11_Click);
    connect(Command_frachtboerse, &QPushButton::clicked, this, &twkbuero::Command_frachtboerse_Click);
    connect(Command1, &QPushButton::clicked, this, &twkbuero::Command1_Click);
    connect(Command_Clear, &QPushButton::clicked, this, &twkbuero::Command_Clear_Click);
    connect(Command_pla, &QPushButton::clicked, this, &twkbuero::Command_pla_Click);
    connect(Command4, &QPushButton::clicked, this, &twkbuero::Command4_Click);
    connect(Command_closekonten, &QPushButton::clicked, this, &twkbuero::Command_closekonten_Click);
    connect(Command8, &QPushButton::clicked, this, &twkbuero::Command8_Click);
    connect(Command_okcredit, &QPushButton::clicked, this, &twkbuero::Command_okcredit_Click);
    connect(Command_nocredit, &QPushButton::clicked, this, &twkbuero::Command_nocredit_Click);
    connect(Command7, &QPushButton::clicked, this, &twkbuero::Command7_Click);
    connect(Command_okrepay, &QPushButton::clicked, this, &twkbuero::Command_okrepay_Click);
    connect(Command_norepay, &QPushButton::clicked, this, &twkbuero::Command_norepay_Click);
    connect_ship_pages();
    connect_info_pages();
    connect_training_page();
    connect_homeport_page();
}

// ---- loading and layout ----

void twkbuero::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posbuero();
}

void twkbuero::do_posbuero() {
    Frame1->setTitle(get_text(QStringLiteral("officef_busnines")));
    Frame2->setTitle(get_text(QStringLiteral("officef_aktion")));
    for (const page_frame& p : PAGES)
        (this->*p.control)->setTitle(get_text(QString::fromLatin1(p.key)));
    const QString ret = get_text(QStringLiteral("bu_commandreturn"));
    for (QPushButton* b : {Command_ret, Command_pla, Command_closekonten, Command_nocredit, Command_norepay})
        b->setText(ret);
    Command_okcredit->setText(get_text(QStringLiteral("bu_command_okcredit")));
    caption_ship_pages();
    caption_homeport_page();

    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(Picture_modmap, layout::Picture_modmap);
    place_on_grid(Picture_res, layout::Picture_res);
    place_on_grid(Command_ret, layout::Command_ret);
    place_on_grid(Label_binfo, layout::Label_binfo);
    inner(Label_binfo2, layout::Label_binfo2);
    for (const panel_button& b : FRAME1_BUTTONS) {
        inner(this->*b.control, b.place);
        (this->*b.control)->setText(get_text(QString::fromLatin1(b.key)));
    }
    for (const panel_button& b : FRAME2_BUTTONS) {
        inner(this->*b.control, b.place);
        (this->*b.control)->setText(get_text(QString::fromLatin1(b.key)));
    }
    place_pages();
    inner(Picbuf_speed, layout::Picbuf_speed);
    inner(Picbuf_strip, layout::Picbuf_strip);
    modmap->do_pos();
    market->do_pos();
}

// The row of panels and pages, each value worked out in twips and rounded once to a whole pixel.
void twkbuero::place_pages() {
    const double w1 = FRAME1_SIZE.w, w2 = FRAME2_SIZE.w, wp = PAGE_SIZE.w, hp = PAGE_SIZE.h;
    const double left = pixels_to_twips(ROW_LEFT), gap = pixels_to_twips(ROW_GAP);
    place_control(Frame1, ROW_LEFT, ROW_Y, pixels(w1), pixels(FRAME1_SIZE.h));
    const int16_t second = pixels(left + w1 + gap);
    place_control(Frame2, second, ROW_Y, pixels(w2), pixels(FRAME2_SIZE.h));
    place_control(Frame_homeport, second, ROW_Y, pixels(HOMEPORT_SIZE.w), pixels(HOMEPORT_SIZE.h));
    const int16_t third = pixels(left + w1 + gap + w2 + gap);
    // The fleet page too keeps the page size: taller, it ran out of the background's page panel onto the globe.
    for (QGroupBox* p : {Frame_credit, Frame_repay, Frame_marke, Frame_training, Frame_maint, frame_shipname,
                         Frame_paym, Frame_rm, Frame_account, Frame_pla, Frame_ranking, Frame_ships})
        place_control(p, third, ROW_Y, pixels(wp), pixels(hp));
    place_control(Frame_boerse, second, ROW_Y, pixels(w2 + wp), pixels(hp));
    place_control(Frame_stat, second, ROW_Y, pixels(w2 + gap + wp), pixels(hp));
}

// ---- activation ----

void twkbuero::Form_Activate() {
    if (skip_activation())
        return;
    office_company = int16_t(g_cur_company);
    move_to_main_screen(this);
    guarded_statement([&] {
        const int16_t k = office_picture_number(office_company, edition_picture);
        load_picture(Image_main, g_app_path + office_picture(k));
        Image_main->show();
    });
    guarded_statement([&] { show_binfo(); });
    Frame1->show();
    Frame2->show();
    guarded_statement([&] { draw_buerozeit(office_company); });
    globe.globe_radius = GLOBE_WHOLE_EARTH;
    guarded_statement([&] {
        load_lever_bitmaps(lever, Picbuf_speed->buffer(), Picbuf_temp->buffer());
        Picbuf_speed->show();
    });
    load_picture(Picbuf_strip, g_app_path + STAT_BACKGROUND);
    guarded_statement([&] { rette_reglerdib(); });
}

void twkbuero::show_binfo() {
    const QString text = business_outlook(office_company);
    Label_binfo->setText(text);
    Label_binfo2->setText(text);
    framesweg();
}

void twkbuero::framesweg() {
    for (const page_frame& p : PAGES)
        (this->*p.control)->hide();
}

// One page at a time: the others hidden, this one shown over the row.
void twkbuero::show_page(QGroupBox* page) {
    page->show();
    page->raise();
}

void twkbuero::show_office_message(const QString& key) { call_hook(g_hooks.kit.show_message, objectName(), get_text(key)); }

// ---- the speed lever ----

void twkbuero::q2_blit(vel_bitmap destdib, int32_t xdest, int32_t ydest, int32_t dx, int32_t dy, int32_t xsrc,
                       int32_t ysrc, int32_t alphaflg) {
    ::q2_blit(lever, destdib, xdest, ydest, dx, dy, xsrc, ysrc, alphaflg);
}

void twkbuero::rette_reglerdib() { ::rette_reglerdib(lever); }

void twkbuero::redraw2_arrows() {
    modmap->engine.redraw_lever();
    Picbuf_speed->buffer().refresh();
}

void twkbuero::do_calcverbrauch2() {
    modmap->engine.do_calcverbrauch2();
    modmap->show_labels();
}

void twkbuero::Command11_Click() { modmap->Command11_Click(); }

void twkbuero::show_frachtboerse(int16_t woher) { market->show_frachtboerse(woher); }

void twkbuero::Command_frachtboerse_Click() { show_frachtboerse(0); }

// ---- leaving the office ----

// Leaves for a screen when it exists; the office hides only behind a screen that was opened.
// The home-port page counts as open as it was before the pages were hidden.
void twkbuero::leave_for(const std::function<void()>& show, bool bring_back_panel) {
    const bool homeport_open = !Frame_homeport->isHidden();
    framesweg();
    if (!show)
        return;
    show();
    if (bring_back_panel && homeport_open) {
        Frame_homeport->hide();
        Frame2->show();
    }
    hide();
}

void twkbuero::Command3_Click() {
    g_world_performance = 0;
    leave_for(g_navigation.show_twkworld, false);
}

void twkbuero::Command16_perf_Click() {
    g_world_performance = 1;
    leave_for(g_navigation.show_twkworld, false);
}

void twkbuero::Command25_Click() { leave_for(g_navigation.show_twkgallery, true); }

void twkbuero::Command_timer_Click() { leave_for(g_navigation.show_twkscheduler, true); }

// An open page stays open: the next activation closes it.
void twkbuero::Command_ret_Click() {
    if (!Frame_homeport->isHidden()) {
        Frame_homeport->hide();
        Frame2->show();
    }
    show_main_screen();
    do_events();
    hide();
}

// Minimised over the freight market that the harbour screen opened: back to the harbour screen. Only while that
// market is still open: a market closed since, or the office opened another way, has no harbour screen to go to.
void twkbuero::Form_Resize() {
    if (!(windowState() & Qt::WindowMinimized) || market_from_harbour != 1)
        return;
    market_from_harbour = 0;
    if (Picture_res->isHidden())
        return;
    guarded_statement([&] { Picture_res->hide(); });
    guarded_statement([&] { framesweg(); });
    guarded_statement([&] { call_hook(g_navigation.return_to_freight); });
    guarded_statement([&] { do_events(); });
    guarded_statement([&] { hide(); });
    guarded_statement([&] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

void twkbuero::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void twkbuero::Form_Unload(int16_t& cancel) {
    quit_game(cancel);
    if (cancel == 0)
        release_lever_bitmaps(lever, Picbuf_speed->buffer());
}

void twkbuero::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    lever_follows_showing(*event, lever, *Picbuf_speed, *Picbuf_temp);
    // A closed market works its offers out anew when it opens: the whole world's would stay for nothing.
    if (!event->spontaneous() && market && !Picture_res->isVisibleTo(this))
        market->engine.VSFlexGrid2.set_rows(1);
}

void twkbuero::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lever_follows_showing(*event, lever, *Picbuf_speed, *Picbuf_temp);
}

void twkbuero::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        event->ignore();
}

// ---- opening ----

twkbuero& buero_form() { return kept_form<twkbuero>(); }

void open_office() { open_kept_form<twkbuero>(); }

bool activate_over_office(QWidget* form, QLabel* image_main, const QString& picture) {
    guarded_statement([&] { form->move(buero_form().pos()); });
    if (skip_activation())
        return false;
    guarded_statement([&] {
        load_picture(image_main, g_app_path + picture);
        image_main->show();
    });
    return true;
}

void return_to_office(QWidget* form) {
    buero_form().show();
    do_events(2);
    form->hide();
}

void install_office_hooks() {
    g_navigation.show_twkbuero = open_office;
    g_navigation.show_twkscheduler = open_scheduler;
    g_navigation.show_twkgallery = open_gallery;
    g_navigation.show_twkworld = open_world;
    g_navigation.show_office_market = [] {
        open_office();
        buero_form().show_frachtboerse(1);
    };
}
