// The harbour screen's panels: the service dispatcher, the panel conventions, the freight panel, lay-up, repair
// and refuelling.
#include "screens/harbour/twkfreight.h"
#include "screens/harbour/panel_controls.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "screens/kit/placement.h"
#include "screens/navigation.h"
#include "platform/event_loop.h"
#include "harbour/harbour_logic.h"
#include "harbour/wall_spots.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace panel_controls;

namespace {

// The freight panel's controls as the panel itself places them (its picture "freighti" frames them).
namespace freight_layout {
// The cargo grid takes what the harbour list, in the grids' narrow type, leaves of the destination frame.
constexpr control_rect Label1{8, 4, 428, 18};
constexpr control_rect VSFlexGrid1{8, 24, 428, 156};
constexpr control_rect Label_shipteu{8, 184, 428, 44};
constexpr control_rect Frame_dest{444, 4, 348, 224};
constexpr control_rect Frame_charter{8, 232, 784, 150};
constexpr control_rect Picbuf_erde1{8, 388, 505, 209};
constexpr control_rect Label_hb{14, 392, 300, 18};
constexpr control_rect Picbuf_route{8, 388, 505, 209};
constexpr control_rect Command_doremove{524, 392, 130, 34};
constexpr control_rect Command_frachtb{662, 392, 130, 34};
constexpr control_rect Command_modify{524, 434, 130, 34};
constexpr control_rect Command1{662, 434, 130, 34};
constexpr control_rect Command_charterback{524, 552, 130, 40};
constexpr control_rect Command_doload{662, 518, 130, 74};
} // namespace freight_layout
// Inside Frame_dest.
namespace dest_frame {
// The harbour list keeps its columns whole beside its vertical scroll bar (the world's harbours overfill it); the
// route and escort texts beside it take the narrow type.
constexpr control_rect VSFlexGrid_h{8, 20, 214, 196};
constexpr control_rect Label_dist{228, 20, 114, 104}; // the five lines of the route and arrival time
constexpr control_rect Check_escorte{228, 126, 114, 18};
constexpr control_rect Label_escorte{228, 146, 114, 28};
constexpr control_rect Command3{228, 176, 114, 40};
} // namespace dest_frame
// Inside Frame_charter.
namespace charter_frame {
// A full market's offers overfill the grid: its columns stay whole beside the vertical scroll bar.
constexpr control_rect VSFlexGrid2{4, 20, 642, 122};
constexpr control_rect Text1{650, 26, 62, 22};
constexpr control_rect Label_use{718, 28, 60, 18};
constexpr control_rect Check_over{650, 60, 133, 22}; // to the frame's edge: the caption ends in a blank
constexpr control_rect Command_docharter{650, 104, 130, 36};
} // namespace charter_frame

// The service panels' controls, inside their panel.
namespace panel_layout {
constexpr control_rect PANEL{0, 0, 800, 600};
constexpr control_rect BACK_BUTTON{50, 540, 120, 35};
constexpr control_rect Command_layup{200, 540, 120, 35};
constexpr control_rect Text_layup{65, 407, 30, 15};
constexpr control_rect Label_layup2{65, 360, 420, 45};
constexpr control_rect Label_layup{99, 409, 120, 45};
constexpr control_rect Label_layup3a{550, 100, 200, 150};
// Above the refuel panel's fuel text, which starts at 355.
constexpr control_rect Label_fuel3{50, 330, 420, 20};
} // namespace panel_layout

constexpr double ROUTE_TEXT_POINTS = 7.5;
constexpr double GRID_POINTS = 7.5;
constexpr double OFFER_GRID_POINTS = 7; // thirteen columns
constexpr double CARGO_GRID_POINTS = 7; // nine columns beside the scroll bar a full ship gives it
const QString OVERLOAD_CAPTION = QStringLiteral("protect ship from overloading ");
grid_view* grid_over(grid_model& model, QWidget* parent, const char* name, double points) {
    auto* g = new grid_view(model, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->verticalHeader()->setDefaultSectionSize(GRID_ROW_HEIGHT);
    use_narrow_type(g, points);
    return g;
}

} // namespace

// ---- building ----

void twkfreight::build_freight_panel() {
    Picture_charter = panel(this, "Picture_charter");
    QWidget* p = Picture_charter;
    Label1 = text_label(p, "Label1");
    VSFlexGrid1 = grid_over(logic.VSFlexGrid1, p, "VSFlexGrid1", CARGO_GRID_POINTS);
    Label_shipteu = text_label(p, "Label_shipteu");
    Frame_dest = make<QGroupBox>(p, "Frame_dest");
    VSFlexGrid_h = grid_over(logic.VSFlexGrid_h, Frame_dest, "VSFlexGrid_h", GRID_POINTS);
    Label_dist = text_label(Frame_dest, "Label_dist");
    const QFont small = narrow_type(Label_dist->font(), ROUTE_TEXT_POINTS);
    Label_dist->setFont(small);
    // The escort's offer shares the route text's narrow column and its small type.
    Check_escorte = make<QCheckBox>(Frame_dest, "Check_escorte");
    Check_escorte->setFont(small);
    Check_escorte->hide();
    Label_escorte = text_label(Frame_dest, "Label_escorte");
    Label_escorte->setFont(small);
    Command3 = make<QPushButton>(Frame_dest, "Command3");
    Frame_charter = make<QGroupBox>(p, "Frame_charter");
    VSFlexGrid2 = grid_over(logic.VSFlexGrid2, Frame_charter, "VSFlexGrid2", OFFER_GRID_POINTS);
    // An offer is picked by the mouse, with its amount and destination: a cell the keys moved to would be
    // highlighted while CHARTER took the offer clicked before.
    VSFlexGrid2->set_keys_move_current(false);
    Text1 = make<QLineEdit>(Frame_charter, "Text1");
    Label_use = text_label(Frame_charter, "Label_use");
    Check_over = make<QCheckBox>(Frame_charter, "Check_over", OVERLOAD_CAPTION);
    Check_over->setFont(narrow_type(Check_over->font(), OFFER_GRID_POINTS)); // beside the widened offer grid
    Command_docharter = make<QPushButton>(Frame_charter, "Command_docharter");
    Picbuf_erde1 = make<picbuf_widget>(p, "Picbuf_erde1");
    Picbuf_route = make<picbuf_widget>(p, "Picbuf_route");
    Picbuf_route->hide();
    Label_hb = make<QLabel>(p, "Label_hb");
    Command_modify = make<QPushButton>(p, "Command_modify");
    Command_doremove = make<QPushButton>(p, "Command_doremove");
    Command_frachtb = make<QPushButton>(p, "Command_frachtb");
    Command1 = make<QPushButton>(p, "Command1");
    Command_doload = make<QPushButton>(p, "Command_doload");
    Command_charterback = make<QPushButton>(p, "Command_charterback");

    inner(Label1, freight_layout::Label1);
    inner(VSFlexGrid1, freight_layout::VSFlexGrid1);
    inner(Label_shipteu, freight_layout::Label_shipteu);
    inner(Frame_dest, freight_layout::Frame_dest);
    inner(VSFlexGrid_h, dest_frame::VSFlexGrid_h);
    inner(Label_dist, dest_frame::Label_dist);
    inner(Check_escorte, dest_frame::Check_escorte);
    inner(Label_escorte, dest_frame::Label_escorte);
    inner(Command3, dest_frame::Command3);
    inner(Frame_charter, freight_layout::Frame_charter);
    inner(VSFlexGrid2, charter_frame::VSFlexGrid2);
    inner(Text1, charter_frame::Text1);
    inner(Label_use, charter_frame::Label_use);
    inner(Check_over, charter_frame::Check_over);
    inner(Command_docharter, charter_frame::Command_docharter);
    inner(Picbuf_erde1, freight_layout::Picbuf_erde1);
    inner(Picbuf_route, freight_layout::Picbuf_route);
    inner(Label_hb, freight_layout::Label_hb);
    inner(Command_modify, freight_layout::Command_modify);
    inner(Command_doremove, freight_layout::Command_doremove);
    inner(Command_frachtb, freight_layout::Command_frachtb);
    inner(Command1, freight_layout::Command1);
    inner(Command_doload, freight_layout::Command_doload);
    inner(Command_charterback, freight_layout::Command_charterback);
    Label_hb->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    Picbuf_erde1->buffer().create_blank(freight_layout::Picbuf_erde1.w, freight_layout::Picbuf_erde1.h,
                                        game_rgb(24, 36, 56));
}

void twkfreight::build_service_panels() {
    Picture_repair = panel(this, "Picture_repair");
    Command_repairback = make<QPushButton>(Picture_repair, "Command_repairback", QStringLiteral("BACK"));
    inner(Command_repairback, panel_layout::BACK_BUTTON);

    Picture_refuel = panel(this, "Picture_refuel");
    Command_refuelback = make<QPushButton>(Picture_refuel, "Command_refuelback", QStringLiteral("OK"));
    Label_fuel3 = text_label(Picture_refuel, "Label_fuel3");
    inner(Command_refuelback, panel_layout::BACK_BUTTON);
    inner(Label_fuel3, panel_layout::Label_fuel3);

    Picture_layup = panel(this, "Picture_layup");
    Text_layup = make<QLineEdit>(Picture_layup, "Text_layup");
    Label_layup = text_label(Picture_layup, "Label_layup");
    Label_layup2 = text_label(Picture_layup, "Label_layup2");
    Label_layup3a = text_label(Picture_layup, "Label_layup3a");
    Command_layupback = make<QPushButton>(Picture_layup, "Command_layupback", QStringLiteral("BACK"));
    Command_layup = make<QPushButton>(Picture_layup, "Command_layup", QStringLiteral("LAY UP"));
    build_voyage_panels();
}

void twkfreight::connect_freight_panel() {
    connect(VSFlexGrid1, &grid_view::mouse_up, this, [this] {
        logic.VSFlexGrid1_MouseUp();
        show_freight_captions();
    });
    connect(VSFlexGrid2, &grid_view::mouse_down, this, [this] {
        logic.VSFlexGrid2_MouseDown(VSFlexGrid2->mouse_row(), VSFlexGrid2->mouse_col());
    });
    // A double click loads the offer under its first press and leaves the destination and its route as they
    // were: a release picks its offer's destination only once no double click followed it.
    offer_dest_timer_ = new QTimer(this);
    offer_dest_timer_->setSingleShot(true);
    connect(offer_dest_timer_, &QTimer::timeout, this, [this] {
        // On a busy machine the wait can run out while the second press still sits in the window system's
        // queue, which is handed over after the timers: it comes first, and a double click takes over.
        do_events();
        if (offer_dest_.isEmpty())
            return;
        logic.select_destharbour(offer_dest_);
        offer_dest_.clear();
        show_freight_captions();
    });
    connect(VSFlexGrid2, &grid_view::mouse_up, this, [this] {
        offer_dest_timer_->stop();
        offer_dest_.clear();
        const QString destination = logic.offer_destination(logic.VSFlexGrid2.current_row());
        if (logic.VSFlexGrid2_MouseUp(false) > 0 && !destination.isEmpty()) {
            offer_dest_ = destination;
            offer_dest_timer_->start(QApplication::doubleClickInterval());
        }
        show_freight_captions();
    });
    connect(VSFlexGrid2, &grid_view::dbl_click, this, [this] {
        offer_dest_timer_->stop();
        offer_dest_.clear();
        logic.VSFlexGrid2_DblClick();
        show_freight_captions();
    });
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) { logic.Text1 = text; });
    connect(Check_over, &QCheckBox::toggled, this, [this](bool on) { logic.Check_over = on ? 1 : 0; });
    connect(Command_docharter, &QPushButton::clicked, this, [this] {
        logic.Command_docharter_Click();
        show_freight_captions();
    });
    connect(Command_doremove, &QPushButton::clicked, this, [this] {
        logic.Command_doremove_Click();
        show_freight_captions();
    });
    connect(Command_frachtb, &QPushButton::clicked, this, &twkfreight::Command_frachtb_Click);
    connect(Command_charterback, &QPushButton::clicked, this, &twkfreight::Command_charterback_Click);
    connect(Command_doload, &QPushButton::clicked, this, &twkfreight::Command_doload_Click);
    connect(Command_modify, &QPushButton::clicked, this, &twkfreight::Command_modify_Click);
    connect(Command1, &QPushButton::clicked, this, &twkfreight::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &twkfreight::Command3_Click);
    connect(Command_repairback, &QPushButton::clicked, this, &twkfreight::Command_repairback_Click);
    connect(Command_refuelback, &QPushButton::clicked, this, &twkfreight::Command_refuelback_Click);
    connect(Command_layupback, &QPushButton::clicked, this, &twkfreight::Command_layupback_Click);
    connect(Command_layup, &QPushButton::clicked, this, &twkfreight::Command_layup_Click);
    connect_voyage_panels();
}

void twkfreight::show_freight_captions() {
    Frame_charter->setTitle(logic.Frame_charter);
    Label1->setText(logic.Label1);
    Label_shipteu->setText(logic.Label_shipteu);
    Label_dist->setText(logic.Label_dist);
    Label_use->setText(logic.Label_use);
    if (Text1->text() != logic.Text1)
        Text1->setText(logic.Text1);
    Check_over->setChecked(logic.Check_over != 0);
    show_escort_offer();
}

// ---- the dispatcher and the panel conventions ----

void twkfreight::do_service(int16_t mode) {
    switch (mode) {
    case SERVICE_REPAIR: open_repair_panel(); break;
    case SERVICE_REFUEL: open_refuel_panel(); break;
    case SERVICE_FREIGHT: open_freight_panel(); break;
    case SERVICE_LAYUP: open_layup_panel(); break;
    case SERVICE_LOAD:
        if (logic.check_wall_load()) {
            stopvideos();
            Picbuf1->hide();
            Picbuf2->hide();
            logic.do_loadship();
        }
        break;
    default: break;
    }
}

void twkfreight::open_panel(QLabel* panel, const char* picture) {
    stopvideos();
    Picbuf1->hide();
    Picbuf2->hide();
    place_on_grid(panel, panel_layout::PANEL);
    step("picture", [&] { load_picture(panel, g_app_path + QStringLiteral("\\images\\") + QString::fromLatin1(picture)); });
    show_panel(panel);
}

void twkfreight::show_panel(QLabel* panel) {
    panel->show();
    panel->raise();
    drop_highlight();
}

bool twkfreight::panel_open() const { return open_service_panel() != nullptr || Picture_modmap->isVisibleTo(this); }

void twkfreight::drop_highlight() {
    Image_high->hide();
    hot_spot = SERVICE_NONE;
    last_hot_spot = SERVICE_NONE;
}

// The refuel panel lies over the freight panel and the route map over both: the topmost shown stays on top.
void twkfreight::keep_panel_on_top() {
    for (QLabel* p : {Picture_charter, Picture_refuel, Picture_repair, Picture_layup, Picture_modmap})
        if (p->isVisibleTo(this))
            p->raise();
}

void twkfreight::close_all_panels() {
    if (offer_dest_timer_)
        offer_dest_timer_->stop();
    offer_dest_.clear();
    for (QLabel* p : {Picture_charter, Picture_refuel, Picture_repair, Picture_layup, Picture_modmap}) {
        p->hide();
        p->setPixmap(QPixmap());
    }
    Timer_fuel->stop();
    logic.fuel_timer_on = false;
    drop_highlight();
}

void twkfreight::panel_back(QLabel* panel) {
    panel->hide();
    panel->setPixmap(QPixmap());
    Picbuf1->show();
    Picbuf2->show();
    setup_hafenwindows();
}

QLabel* twkfreight::open_service_panel() const {
    for (QLabel* p : {Picture_repair, Picture_refuel, Picture_layup, Picture_charter})
        if (p->isVisibleTo(this))
            return p;
    return nullptr;
}

void twkfreight::close_visit(int16_t how) {
    if (how == VISIT_END_DETENTION) {
        MMControl1->command(QStringLiteral("Stop")); // the film runs on until the next stopvideos
        Picture1->hide();
    } else {
        if (QLabel* p = open_service_panel(); p && how != VISIT_END_LOAD) {
            p->hide();
            p->setPixmap(QPixmap());
        }
        stopvideos();
    }
    Picbuf1->hide();
    Picbuf2->hide();
}

void twkfreight::open_freight_panel() {
    step("media", [&] { stopvideos(); });
    Picbuf1->hide();
    Picbuf2->hide();
    step("panel", [&] {
        place_on_grid(Picture_charter, panel_layout::PANEL);
        load_picture(Picture_charter, g_app_path + QStringLiteral("\\images\\freighti"));
        Picbuf_route->hide();
        show_panel(Picture_charter);
    });
    // The globe comes with the route map; the label names the ship's harbour.
    step("harbour", [&] { Label_hb->setText(g_harbours.at(std::size_t(logic.visit_hidx)).name); });
    logic.fill_freight_panel();
    show_freight_captions();
}

void twkfreight::open_layup_panel() {
    Label_layup->setText(get_text(QStringLiteral("k_super2c")));
    Label_layup2->setText(get_text(QStringLiteral("fr_layinfo1")));
    place_on_grid(Picture_layup, panel_layout::PANEL);
    inner(Text_layup, panel_layout::Text_layup);
    inner(Label_layup2, panel_layout::Label_layup2);
    inner(Label_layup, panel_layout::Label_layup);
    inner(Command_layupback, panel_layout::BACK_BUTTON);
    inner(Command_layup, panel_layout::Command_layup);
    inner(Label_layup3a, panel_layout::Label_layup3a);
    Label_layup3a->setText(logic.layup_notice());
    step("picture", [&] { load_picture(Picture_layup, g_app_path + QStringLiteral("\\images\\layup")); });
    Text_layup->setText(QStringLiteral("1"));
    show_panel(Picture_layup);
    stopvideos();
    Picbuf1->hide();
    Picbuf2->hide();
}

// ---- the panels' buttons ----

void twkfreight::Command1_Click() { do_service(SERVICE_REFUEL); }

void twkfreight::Command_charterback_Click() {
    Picture_charter->hide();
    Picture_charter->setPixmap(QPixmap());
    logic.Label_dist.clear();
    Label_dist->clear();
    Picbuf1->show();
    Picbuf2->show();
    setup_hafenwindows();
}

// The office's freight market takes over while the day step keeps waiting and brings the player back
// (return_to_twkfreight). Without an office the screen stays: hiding it would leave the player no way back.
void twkfreight::Command_frachtb_Click() {
    logic.Command_frachtb_Click();
    if (!g_navigation.show_office_market)
        return;
    g_navigation.show_office_market();
    do_events(1);
    hide();
}

void twkfreight::Command_layup_Click() {
    QString days = Text_layup->text();
    logic.Command_layup_Click(days);
    Text_layup->setText(days);
}

void twkfreight::Command_layupback_Click() { panel_back(Picture_layup); }

void twkfreight::Command_repairback_Click() { panel_back(Picture_repair); }

// The refuel panel may lie over the freight panel, which then stays without the gauges.
void twkfreight::Command_refuelback_Click() {
    Timer_fuel->stop(); // what was pumped stays aboard and paid
    logic.fuel_timer_on = false;
    Picture_refuel->hide();
    Picture_refuel->setPixmap(QPixmap());
    logic.show_info12();
    if (Picture_charter->isVisible()) {
        Picbuf1->hide();
        Picbuf2->hide();
    } else {
        setup_hafenwindows();
        Picbuf1->show();
        Picbuf2->show();
    }
}
