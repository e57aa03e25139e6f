// The office's route and speed page (Picture_modmap): ship and harbour lists, route map, cargo grid, speed lever.
#include "screens/office/route_frame.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "harbour/harbour_logic.h"
#include "office/office_market.h"
#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/office/list_boxes.h"
#include "screens/office/twkbuero.h"
#include "simulation/ship_event_support.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

// Places inside Picture_modmap, logical pixels.
namespace layout {
// Used for the map and for the cargo grid alike: the two share one place, and the handlers show
// one or the other.
constexpr control_rect Picbuf_rdisp{40, 10, 720, 360};
constexpr control_rect List_s{8, 400, 129, 108};
constexpr control_rect label_sinfo{144, 400, 145, 105};
constexpr control_rect List_h{296, 400, 137, 147};
constexpr control_rect Label_dist{440, 392, 193, 81};
constexpr control_rect Label_info2{440, 472, 193, 113};
constexpr control_rect Command20{8, 512, 137, 25};
constexpr control_rect Command13{160, 512, 129, 25};
constexpr control_rect Command14{160, 560, 129, 25};
constexpr control_rect Command15{304, 560, 129, 25};
constexpr control_rect Command_modok{8, 560, 137, 25};
} // namespace layout

constexpr int LEVER_TICK_MS = 100;
// Appended directly to g_app_path, hence the separator at its start.
const QString MAP_PICTURE = QStringLiteral("\\images\\map1plan");
// Not the harbour's route view ("modmap"): its title lay under this page's map.
const QString FRAME_PICTURE = QStringLiteral("\\images\\officeroute");

template <typename Control> Control* control(QWidget* parent, const char* name) {
    return kit_controls::make<Control>(parent, name);
}

QLabel* text_label(QWidget* parent, const char* name) {
    auto* l = control<QLabel>(parent, name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette light = l->palette();
    light.setColor(QPalette::Window, QColor(241, 241, 242));
    l->setPalette(light);
    // Gives the label a solid ground, so its text stays readable over the background picture.
    l->setAutoFillBackground(true);
    return l;
}

void inner(QWidget* c, const control_rect& r) { place_control_inner(c, r.x, r.y, r.w, r.h); }

// Guards the divisions in check_s3dr_fahrt() against a zero or negative scale. The fallback of 15
// is the usual value at 96 dots per inch: 1440 twips / 96.
int twips_per_pixel(int32_t v) { return v > 0 ? v : 15; }

} // namespace

// Builds the page inside the office's Picture_modmap and also listens to the office's
// Picbuf_speed, so both must exist before this runs. Choices in the lists go to the engine, which
// keeps the ship and harbour of the route; the handlers then bring its texts and markers to the
// page.
route_frame::route_frame(twkbuero& office, speed_lever& lever) : QObject(&office), engine(lever), office_(office) {
    QWidget* p = office.Picture_modmap;
    Image_back = control<QLabel>(p, "Image_back");
    Image_back->setScaledContents(true);
    Picbuf_rdisp = control<picbuf_widget>(p, "Picbuf_rdisp");
    Picbuf_rdisp->hide();
    VSFlexGrid1 = new grid_view(cargo, p);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    VSFlexGrid1->hide();
    Picbuf_route = control<picbuf_widget>(p, "Picbuf_route");
    Picbuf_route->hide();
    List_s = control<QListWidget>(p, "List_s");
    List_h = control<QListWidget>(p, "List_h");
    label_sinfo = text_label(p, "label_sinfo");
    label_sinfo->setText(QStringLiteral("choose a ship and a new harbour."));
    Label_dist = text_label(p, "Label_dist");
    Label_dist->setText(QStringLiteral("-"));
    Label_info2 = text_label(p, "Label_info2");
    Label_info2->setText(QStringLiteral("-"));
    Command20 = control<QPushButton>(p, "Command20");
    Command13 = control<QPushButton>(p, "Command13");
    Command14 = control<QPushButton>(p, "Command14");
    Command15 = control<QPushButton>(p, "Command15");
    Command_modok = control<QPushButton>(p, "Command_modok");
    Timer_auslauf = new QTimer(this);
    Timer_auslauf->setInterval(LEVER_TICK_MS);
    // The comparison works on the grid's current column, so that column has to be set before a
    // custom sort starts. VSFlexGrid1_MouseDown() does this.
    cargo.set_compare([this](int r1, int r2) {
        return r1 < 1 || r2 < 0 ? 0 : compare_money_cells(cargo, cargo.current_col(), r1, r2);
    });

    connect(List_s, &QListWidget::itemSelectionChanged, this, &route_frame::List_s_Click);
    connect(List_h, &QListWidget::itemSelectionChanged, this, &route_frame::List_h_Click);
    connect(Command20, &QPushButton::clicked, this, &route_frame::Command20_Click);
    connect(Command13, &QPushButton::clicked, this, &route_frame::Command13_Click);
    connect(Command14, &QPushButton::clicked, this, &route_frame::Command14_Click);
    connect(Command15, &QPushButton::clicked, this, &route_frame::Command15_Click);
    connect(Command_modok, &QPushButton::clicked, this, &route_frame::Command_modok_Click);
    connect(Timer_auslauf, &QTimer::timeout, this, &route_frame::Timer_auslauf_Timer);
    connect(VSFlexGrid1, &grid_view::mouse_down, this, [this] { VSFlexGrid1_MouseDown(); });
    // Press, move and release share one handler; the button number is passed along and the second
    // argument is dropped.
    for (auto signal : {&picbuf_widget::mouse_down, &picbuf_widget::mouse_move, &picbuf_widget::mouse_up})
        connect(office.Picbuf_speed, signal, this,
                [this](int button, int, float x, float y) { check_s3dr_fahrt(button, x, y); });
}

void route_frame::do_pos() {
    place_control_inner(Image_back, 0, 0, 800, 600);
    Image_back->lower();
    Command13->setText(get_text(QStringLiteral("bu_command13")));
    Command14->setText(get_text(QStringLiteral("bu_command14")));
    Command15->setText(get_text(QStringLiteral("bu_command15")));
    Command20->setText(get_text(QStringLiteral("bu_command20")));
    Command_modok->setText(get_text(QStringLiteral("bu_commandreturn")));
    // The map and the cargo grid are missing from this list because Command11_Click() places them
    // at each opening.
    for (auto [c, r] : {std::pair<QWidget*, control_rect>{List_s, layout::List_s}, {label_sinfo, layout::label_sinfo},
                        {List_h, layout::List_h}, {Label_dist, layout::Label_dist},
                        {Label_info2, layout::Label_info2}, {Command20, layout::Command20},
                        {Command13, layout::Command13}, {Command14, layout::Command14},
                        {Command15, layout::Command15}, {Command_modok, layout::Command_modok}})
        inner(c, r);
}

// An empty text in the engine leaves the label as it is. So "choose a ship and a new harbour."
// stays until the engine has something to say about a ship.
void route_frame::show_labels() {
    label_sinfo->setText(engine.label_sinfo.isEmpty() ? label_sinfo->text() : engine.label_sinfo);
    Label_dist->setText(engine.Label_dist.isEmpty() ? Label_dist->text() : engine.Label_dist);
    Label_info2->setText(engine.Label_info2.isEmpty() ? Label_info2->text() : engine.Label_info2);
}

void route_frame::load_map() {
    load_picture(Picbuf_rdisp, g_app_path + MAP_PICTURE);
}

void route_frame::Command11_Click() {
    office_.framesweg();
    // Both lists stay silent until this method ends. The blocker inside fill_list does not lift
    // this, since it puts back the blocked state it found.
    const QSignalBlocker quiet_s(List_s), quiet_h(List_h);
    List_s->clear();
    // If the engine does not open, the page is not shown and the ship list is left empty.
    if (!engine.open(office_.office_company))
        return;
    fill_list(List_s, ships_at_sea(office_.office_company));
    fill_list(List_h, harbour_entries());
    inner(Picbuf_rdisp, layout::Picbuf_rdisp);
    inner(VSFlexGrid1, layout::Picbuf_rdisp);
    // The page opens on the map; the cargo grid over it comes only with the cargo button.
    VSFlexGrid1->hide();
    // Must come before the ship is chosen below, because List_s_Click() draws the ship's marker
    // into this same buffer and a later load would paint over it.
    load_map();
    // A single ship is chosen without a click. As the list's signals are blocked, the handler has
    // to be called by hand, and after setSelected(), because it reads the selection.
    if (List_s->count() == 1) {
        List_s->item(0)->setSelected(true);
        List_s_Click();
    }
    Picbuf_rdisp->show();
    load_picture(Image_back, g_app_path + FRAME_PICTURE);
    office_.Picture_modmap->show();
    office_.Picture_modmap->raise();
    Timer_auslauf->start();
}

void route_frame::Command_modok_Click() {
    office_.Picture_modmap->hide();
    Timer_auslauf->stop();
}

// The engine learns of the ship first, then lever, labels and marker are brought up to date. The
// cargo grid is filled here as well but not made visible; Command20_Click() does that.
void route_frame::List_s_Click() {
    const std::optional<int16_t> ship = chosen_data(List_s);
    if (!ship)
        return;
    engine.choose_ship(*ship);
    office_.Picbuf_speed->buffer().refresh();
    show_labels();
    show_ship(*ship);
    show_freight(*ship);
}

void route_frame::List_h_Click() {
    const std::optional<int16_t> harbour = chosen_data(List_h);
    if (!harbour)
        return;
    engine.choose_harbour(*harbour);
    // The grid may be lying in the map's place; it has to go, or the harbour's marker would be
    // hidden.
    VSFlexGrid1->hide();
    Picbuf_rdisp->show();
    show_harbour(*harbour);
}

// Locks the whole page while a route is calculated, both lists and the return button included, so
// neither the choice nor the page can be changed by a click meanwhile. The casts give the list a
// single pointer type.
void route_frame::set_buttons_enabled(bool enabled) {
    for (QWidget* c : {static_cast<QWidget*>(Command13), static_cast<QWidget*>(Command14),
                       static_cast<QWidget*>(Command15), static_cast<QWidget*>(Command20),
                       static_cast<QWidget*>(Command_modok), static_cast<QWidget*>(List_s),
                       static_cast<QWidget*>(List_h)})
        c->setEnabled(enabled);
}

void route_frame::Command13_Click() {
    // Drops a click that comes while a calculation is still running.
    if (engine.calculating)
        return;
    // A negative index means that no ship or no harbour is chosen. The engine is still called, but
    // the page is neither locked nor switched to the map.
    if (engine.route_ship < 0 || engine.route_harbour < 0) {
        engine.calculate_route(Picbuf_rdisp->buffer(), Picbuf_route->buffer());
        return;
    }
    VSFlexGrid1->hide();
    set_buttons_enabled(false);
    // Goes straight to the label, not into the engine, so show_labels() can replace it with the
    // engine's distance text afterwards.
    Label_dist->setText(get_text(QStringLiteral("fr_calcinfo1")));
    engine.calculate_route(Picbuf_rdisp->buffer(), Picbuf_route->buffer());
    set_buttons_enabled(true);
    show_labels();
    Picbuf_rdisp->show();
    Picbuf_rdisp->update();
}

void route_frame::Command14_Click() {
    // The page closes when the engine reports success; otherwise it stays open with the choices as
    // they are.
    if (engine.use_new_route())
        office_.Picture_modmap->hide();
}

void route_frame::Command15_Click() {
    if (engine.speed_only())
        office_.Picture_modmap->hide();
}

void route_frame::Command20_Click() {
    // Tests the list's selection, and without one a message takes the place of the grid.
    if (List_s->selectedItems().isEmpty()) {
        call_hook(g_hooks.kit.show_message, TWKBUERO, get_text(QStringLiteral("bu_travel5")));
        return;
    }
    // Filled again before it is shown, so the grid holds the ship's present cargo, not that of the
    // time it was chosen.
    show_freight(engine.route_ship);
    VSFlexGrid1->show();
    VSFlexGrid1->raise();
    Picbuf_rdisp->hide();
}

void route_frame::show_freight(int16_t sidx) {
    guarded_statement([&] {
        // The call needs a place for its summary text; this page uses just the grid and drops it.
        QString summary;
        twkfreight_logic().show_loadedfreights(cargo, sidx, summary, ship_at(sidx).c_frachtcodes.count(), 1,
                                               ALL_ITEMS, 0);
    });
}

void route_frame::show_harbour(int16_t hidx) {
    // The marker is drawn into the map's buffer; update() is what gets it onto the screen.
    draw_harbour_marker(Picbuf_rdisp->buffer(), hidx);
    Picbuf_rdisp->update();
}

void route_frame::show_ship(int16_t sidx) {
    draw_ship_marker(Picbuf_rdisp->buffer(), sidx);
    Picbuf_rdisp->update();
}

// Only a click on the header sorts; the amount column by money, empty cells last.
void route_frame::VSFlexGrid1_MouseDown() {
    guarded_statement([&] {
        const int r = VSFlexGrid1->mouse_row(), c = VSFlexGrid1->mouse_col();
        if (r != 0 || c < 0)
            return;
        // Has to precede the sort: for column 8 the comparison set in the constructor reads this
        // value to know which cells to compare.
        cargo.set_current_col(c);
        switch (c) {
        case 0: cargo.sort(grid_sort::numeric_ascending); break;
        // These columns start with the largest number, while column 0 starts with the smallest.
        case 3: case 4: case 6: cargo.sort(grid_sort::numeric_descending); break;
        case 8: cargo.sort(grid_sort::custom); break;
        default: cargo.sort(grid_sort::generic_ascending);
        }
    });
}

// Mouse positions arrive in twips and the engine wants whole pixels. At 15 twips per pixel an x of
// 1510 gives 1510 / 15 = 100, the rest being cut off. The two axes have their own scales.
void route_frame::check_s3dr_fahrt(int button, float x, float y) {
    const int32_t px = to_long(x) / twips_per_pixel(g_twips_per_pixel_x);
    const int32_t py = to_long(y) / twips_per_pixel(g_twips_per_pixel_y);
    engine.check_s3dr_fahrt(int16_t(button), px, py);
}

void route_frame::Timer_auslauf_Timer() {
    // The engine moves first and the lever's picture is refreshed after it, so each tick shows its
    // own step.
    engine.lever_tick();
    office_.Picbuf_speed->buffer().refresh();
    // Before a ship is chosen the label keeps its "-". Afterwards the text is written directly, so
    // unlike in show_labels() an empty one clears the label.
    if (engine.route_ship >= 0)
        Label_info2->setText(engine.Label_info2);
}
