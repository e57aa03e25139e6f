// The harbour screen's repair and refuel panels, the destination list's events, the route view and LOAD.
#include "screens/harbour/panel_controls.h"
#include "screens/harbour/twkfreight.h"

#include "core/globals.h"
#include "core/language.h"
#include "harbour/harbour_logic.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QFont>
#include <QTimer>

using namespace panel_controls;

namespace {

namespace repair_layout {
constexpr control_rect Text_repair{65, 407, 60, 15};
constexpr control_rect label1_repair{99, 407, 120, 15};
constexpr control_rect Label_rep1{65, 327, 320, 65};
constexpr control_rect Label_rep_offer{550, 302, 230, 400};
constexpr control_rect Command_repairback{50, 540, 120, 35};
constexpr control_rect Command_repair{200, 540, 120, 35};
constexpr control_rect Command_repairall{340, 540, 120, 35}; // clear of the offer's paper from x 546
} // namespace repair_layout

namespace refuel_layout {
constexpr control_rect Command_refuelback{50, 540, 120, 35};
constexpr control_rect Label_fuel_info{50, 355, 420, 190};
constexpr control_rect Picbuf_fuel2{543, 200, 223, 345};
// The buttons stand in one column, the tops STEP apart: index 0 at y 200, then 280, 360 and 440
// for index 3.
constexpr int16_t FUEL_BUTTON_X = 455, FUEL_BUTTON_Y = 200, FUEL_BUTTON_STEP = 80, FUEL_BUTTON_W = 60, FUEL_BUTTON_H = 25;
} // namespace refuel_layout

namespace route_layout {
constexpr control_rect PANEL{0, 0, 800, 600};
constexpr control_rect Command_modok{50, 540, 120, 35};
constexpr control_rect Picbuf_rdisp{36, 89, 720, 360};
constexpr control_rect label_mapinfo{36, 455, 720, 20};
} // namespace route_layout

// Width and height match refuel_layout::Picbuf_fuel2, so a row of the gauge picture is a row of
// the widget and the fuel level can be used directly as a count of pixel rows.
constexpr int FUEL_GAUGE_W = 223;
constexpr int FUEL_GAUGE_H = 345;
constexpr int FUEL_TICK_MS = 60;
// One route cell is one pixel of Picbuf_rdisp, whose layout has this same size. Changing one
// without the other would shift the drawn route against the map.
constexpr int ROUTE_GRID_W = 720, ROUTE_GRID_H = 360;
const game_colour ROUTE_ORANGE = game_rgb(255, 120, 0);
// The position in this list is the index that Command_fuel_Click hands to the engine, so captions
// can't be reordered on their own. The building loop runs over Command_fuel, which must not be
// longer than this list.
const std::array<const char*, 4> FUEL_CAPTIONS{"100%", "75%", "50%", "25%"};

// The route picture marks the route's cells white on black.
bool on_route(const QImage& route, int x, int y) { return (route.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

} // namespace

// Runs at the end of build_service_panels, since Picture_repair and Picture_refuel must already
// exist as parents for these controls.
void twkfreight::build_voyage_panels() {
    Text_repair = make<QLineEdit>(Picture_repair, "Text_repair");
    label1_repair = text_label(Picture_repair, "label1_repair");
    Label_rep1 = text_label(Picture_repair, "Label_rep1");
    // Its five lines (question, condition, cash) fill the label's 65 pixels only at 13 pixels a line.
    QFont small = Label_rep1->font();
    small.setPixelSize(11);
    Label_rep1->setFont(small);
    Label_rep_offer = text_label(Picture_repair, "Label_rep_offer");
    Command_repair = make<QPushButton>(Picture_repair, "Command_repair", QStringLiteral("REPAIR"));
    Command_repairall = make<QPushButton>(Picture_repair, "Command_repairall", QStringLiteral("Complete Repair"));

    Label_fuel_info = text_label(Picture_refuel, "Label_fuel_info");
    for (std::size_t k = 0; k < Command_fuel.size(); ++k)
        Command_fuel[k] = make<QPushButton>(Picture_refuel, "Command_fuel", QString::fromLatin1(FUEL_CAPTIONS[k]));
    // Kept hidden as the source of the fuel picture: draw_fuel_gauge copies strips of its buffer
    // into the visible Picbuf_fuel2.
    Picbuf_fuel = make<picbuf_widget>(this, "Picbuf_fuel");
    Picbuf_fuel->hide();
    Picbuf_fuel2 = make<picbuf_widget>(Picture_refuel, "Picbuf_fuel2");
    Timer_fuel = new QTimer(this);
    Timer_fuel->setObjectName(QStringLiteral("Timer_fuel"));
    Timer_fuel->setInterval(50);

    // A child of the screen, not of the freight panel: Command_modify_Click hides Picture_charter
    // while the map is open, and a child would vanish with it.
    Picture_modmap = panel(this, "Picture_modmap");
    Picbuf_rdisp = make<picbuf_widget>(Picture_modmap, "Picbuf_rdisp");
    label_mapinfo = text_label(Picture_modmap, "label_mapinfo");
    Command_modok = make<QPushButton>(Picture_modmap, "Command_modok", QStringLiteral("OK"));
}

void twkfreight::connect_voyage_panels() {
    // textEdited fires for the player's typing only, so texts set from the engine's values don't
    // come back through here.
    connect(Text_repair, &QLineEdit::textEdited, this, [this](const QString& text) { logic.Text_repair = text; });
    connect(Command_repair, &QPushButton::clicked, this, &twkfreight::Command_repair_Click);
    connect(Command_repairall, &QPushButton::clicked, this, &twkfreight::Command_repairall_Click);
    for (std::size_t k = 0; k < Command_fuel.size(); ++k)
        connect(Command_fuel[k], &QPushButton::clicked, this, [this, k] { Command_fuel_Click(int16_t(k)); });
    connect(Timer_fuel, &QTimer::timeout, this, &twkfreight::Timer_fuel_Timer);
    connect(Command_modok, &QPushButton::clicked, this, &twkfreight::Command_modok_Click);
    // Unlike textEdited, toggled also fires when show_escort_offer sets the box from the engine's
    // value; the slot then just writes that state back as 1 or 0.
    connect(Check_escorte, &QCheckBox::toggled, this, [this](bool on) { logic.Check_escorte = on ? 1 : 0; });
    connect_destinations();
}

// The grid's events reach the engine with the current cell the view has set; the texts follow.
void twkfreight::connect_destinations() {
    // A harbour's name typed picks it as the lists' type-ahead does (the home-port page's): the current row moves.
    VSFlexGrid_h->set_type_ahead(true);
    connect(VSFlexGrid_h, &grid_view::dbl_click, this,
            [this] { with_route_buttons_off([this] { logic.VSFlexGrid_h_DblClick(); }); });
    connect(VSFlexGrid_h, &grid_view::mouse_up, this, [this] {
        logic.VSFlexGrid_h_MouseUp();
        show_freight_captions();
    });
    // Also covers moves of the current cell made without the mouse, such as by type-ahead.
    connect(VSFlexGrid_h, &grid_view::row_col_changed, this, [this] {
        logic.VSFlexGrid_h_RowColChange();
        show_freight_captions();
    });
}

// Called from show_freight_captions, so the offer is brought up to date after each engine call
// that refreshes the freight texts.
void twkfreight::show_escort_offer() {
    Check_escorte->setText(get_text(QStringLiteral("fr_esco2")));
    Check_escorte->setChecked(logic.Check_escorte != 0);
    Check_escorte->setVisible(logic.escort_offered);
    Label_escorte->setText(logic.Label_escorte);
}

void twkfreight::with_route_buttons_off(const std::function<void()>& step) {
    const std::array<QPushButton*, 6> buttons{Command_charterback, Command_doload, Command_docharter,
                                              Command_modify, Command1, Command3};
    // Counts nested calls, as the destination grid stays enabled and a second step may start if
    // events are handled during the first. Only the outermost call switches the buttons: going 0
    // to 1 disables them, an inner call goes 1 to 2 and back to 1 without touching them, and the
    // return to 0 enables them.
    if (route_steps_++ == 0) {
        for (QPushButton* b : buttons)
            b->setEnabled(false);
        // A waiting text for the duration of the step; show_freight_captions below puts the
        // engine's own Label_dist in its place.
        Label_dist->setText(get_text(QStringLiteral("fr_calcinfo1")));
    }
    step();
    if (--route_steps_ == 0)
        for (QPushButton* b : buttons)
            b->setEnabled(true);
    show_freight_captions();
}

// ---- repair ----

void twkfreight::open_repair_panel() {
    // The engine decides first and fills the texts read below; if it refuses, the screen is left
    // as it was.
    if (!logic.open_repair())
        return;
    step("texts", [&] {
        label1_repair->setText(QStringLiteral("%"));
        Label_rep1->setText(logic.Label_rep1);
        Label_rep_offer->setText(logic.Label_rep_offer);
        Text_repair->setText(logic.Text_repair);
    });
    step("panel", [&] { open_panel(Picture_repair, "drydock"); });
    inner(Text_repair, repair_layout::Text_repair);
    inner(label1_repair, repair_layout::label1_repair);
    inner(Label_rep1, repair_layout::Label_rep1);
    inner(Label_rep_offer, repair_layout::Label_rep_offer);
    inner(Command_repairback, repair_layout::Command_repairback);
    inner(Command_repair, repair_layout::Command_repair);
    inner(Command_repairall, repair_layout::Command_repairall);
}

void twkfreight::Command_repair_Click() {
    // Takes the percentage as it stands in the box, so the engine works with what the player sees.
    logic.Text_repair = Text_repair->text();
    logic.Command_repair_Click();
}

void twkfreight::Command_repairall_Click() {
    logic.Command_repairall_Click();
    // The engine may have changed the percentage; the box has to follow, or the next REPAIR would
    // send the old one.
    Text_repair->setText(logic.Text_repair);
}

// ---- refuelling ----

void twkfreight::open_refuel_panel() {
    // Done before the engine's check, so the button is enabled even when the panel is refused.
    Command_refuelback->setEnabled(true);
    if (!logic.open_refuel())
        return;
    Label_fuel_info->setText(logic.Label_fuel_info);
    Label_fuel3->setText(logic.Label_fuel3);
    Label_fuel3->show();
    step("panel", [&] { open_panel(Picture_refuel, "refuel"); });
    // Reloading fuelem1 wipes the level drawn at the last visit. It must come before
    // draw_fuel_gauge, which only paints fuel on and never takes any away.
    step("gauges", [&] {
        load_picture(Picbuf_fuel, g_app_path + QStringLiteral("\\images\\fuel2"));
        load_picture(Picbuf_fuel2, g_app_path + QStringLiteral("\\images\\fuelem1"));
    });
    inner(Picbuf_fuel2, refuel_layout::Picbuf_fuel2);
    draw_fuel_gauge();
    inner(Command_refuelback, refuel_layout::Command_refuelback);
    inner(Label_fuel_info, refuel_layout::Label_fuel_info);
    for (std::size_t k = 0; k < Command_fuel.size(); ++k)
        place_control_inner(Command_fuel[k], refuel_layout::FUEL_BUTTON_X,
                            int16_t(refuel_layout::FUEL_BUTTON_Y + refuel_layout::FUEL_BUTTON_STEP * int(k)),
                            refuel_layout::FUEL_BUTTON_W, refuel_layout::FUEL_BUTTON_H);
    Picbuf_fuel2->show();
}

void twkfreight::draw_fuel_gauge() {
    step("gauge", [&] {
        const int level = int(logic.fuel_gauge_level());
        // The fuel stands on the bottom edge: level 100 gives rows 245 to 346, clipped to 245 to
        // 344. Level 0 starts at row 345, outside the picture, and leaves an empty rectangle; a
        // level above 345 is clipped to the full gauge. Source and target position are the same,
        // so both pictures must line up.
        const QRect fuel = QRect(0, FUEL_GAUGE_H - level, FUEL_GAUGE_W, level + 2) & QRect(0, 0, FUEL_GAUGE_W, FUEL_GAUGE_H);
        Picbuf_fuel2->buffer().copy_rect_from(Picbuf_fuel->buffer(), fuel, fuel.topLeft());
    });
}

void twkfreight::Command_fuel_Click(int16_t index) {
    logic.Command_fuel_Click(index);
    // Starting a running timer would begin its wait anew, so a further click while pumping leaves
    // it alone.
    if (logic.fuel_timer_on && !Timer_fuel->isActive())
        Timer_fuel->start();
}

void twkfreight::Timer_fuel_Timer() {
    // The 50 ms set at building hold for the very first tick only; from then on, later refuellings
    // included, it is FUEL_TICK_MS.
    Timer_fuel->setInterval(FUEL_TICK_MS);
    logic.Timer_fuel_Timer();
    // The engine ends the pumping by clearing its flag; the Qt timer knows nothing of that and has
    // to be stopped here.
    if (!logic.fuel_timer_on) {
        Timer_fuel->stop();
        return;
    }
    draw_fuel_gauge();
    Picbuf_fuel2->update();
    Label_fuel_info->setText(logic.Label_fuel_info);
    Label_fuel3->setText(logic.Label_fuel3);
}

// ---- the route view ----

void twkfreight::Command_modify_Click() {
    if (!logic.check_route_view())
        return;
    place_on_grid(Picture_modmap, route_layout::PANEL);
    inner(Command_modok, route_layout::Command_modok);
    inner(Picbuf_rdisp, route_layout::Picbuf_rdisp);
    inner(label_mapinfo, route_layout::label_mapinfo);
    step("panel", [&] {
        load_picture(Picture_modmap, g_app_path + QStringLiteral("\\images\\modmap"));
        show_panel(Picture_modmap);
    });
    // Loaded afresh each time, because the route is painted into this same buffer and the previous
    // one would otherwise remain.
    step("map", [&] { load_picture(Picbuf_rdisp, g_app_path + QStringLiteral("\\images\\map1plan")); });
    // The orange work picture shows through the route's cells, run by run along each row.
    step("route", [&] {
        picbuf Picbuf_tmp;
        Picbuf_tmp.create_blank(ROUTE_GRID_W, ROUTE_GRID_H, ROUTE_ORANGE);
        QImage route = logic.Picbuf_route.picture();
        // Leaves only this step: without a route picture the panel still opens, with the plain
        // map.
        if (route.isNull())
            return;
        // Scaling without smoothing is Qt's default here and is needed: blended edge pixels would
        // no longer be the exact white that on_route looks for.
        if (route.size() != QSize(ROUTE_GRID_W, ROUTE_GRID_H))
            route = route.scaled(ROUTE_GRID_W, ROUTE_GRID_H);
        picbuf& map = Picbuf_rdisp->buffer();
        for (int y = 0; y < ROUTE_GRID_H; ++y)
            for (int x = 0; x < ROUTE_GRID_W;) {
                // With cells 10 to 14 of a row on the route, end stops at 15, one strip of width 5
                // is copied and x goes on at 16, since 15 is already known to be off the route.
                // Off the route end stays at x, nothing is copied and x moves on by one.
                int end = x;
                while (end < ROUTE_GRID_W && on_route(route, end, y))
                    ++end;
                if (end > x)
                    map.copy_rect_from(Picbuf_tmp, QRect(x, y, end - x, 1), QPoint(x, y));
                x = end + 1;
            }
    });
    label_mapinfo->clear();
    Picbuf_rdisp->show();
    Picbuf_rdisp->update();
    // Hidden last, when the map already covers it. Its picture is kept, unlike on leaving the
    // panel, so Command_modok_Click can show it again without loading.
    Picture_charter->hide();
}

// The freight panel is on top before the map goes: hidden first, the map would leave the wall under the pointer
// for a moment, and the wall would light the button there over the panel.
void twkfreight::Command_modok_Click() {
    show_panel(Picture_charter);
    Picture_modmap->hide();
}

// ---- route and load ----

void twkfreight::Command3_Click() {
    with_route_buttons_off([this] { logic.calc_route_eta(); });
}

void twkfreight::Command_doload_Click() {
    if (!logic.check_panel_load())
        return;
    // Unlike Command_charterback_Click, this doesn't bring back Picbuf1 and Picbuf2, as the visit
    // goes on to loading and not to the harbour wall.
    Picture_charter->hide();
    Picture_charter->setPixmap(QPixmap());
    logic.do_loadship();
}
