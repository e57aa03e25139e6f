// The ship performance screen twkworld: a company's ships, the side-view slide, descriptions, figures or the globe.
#include "screens/office/twkworld.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "office/office_market.h"
#include "office/ship_arrow.h"
#include "office/ship_figures.h"
#include "office/ship_status.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/slide.h"
#include "screens/kit/form_size.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/main/twkmain.h"
#include "screens/office/list_boxes.h"
#include "screens/office/page_controls.h"
#include "screens/office/twkbuero.h"
#include "simulation/ship_helpers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect List1{50, 40, 120, 230};
constexpr control_rect Picbuf_world{228, 70, 10, 10};
// Picbuf_world is built on the 10 by 10 rectangle above; show_slide moves it here before
// start_slide receives it.
constexpr control_rect Picbuf_world_shown{206, 40, 477, 150};
constexpr control_rect Label_info2{200, 200, 553, 73};
constexpr control_rect Label_info{35, 283, 270, 230};
constexpr control_rect Picbuf_erde2{370, 271, 383, 294};
// Captions and values share top and height so that their lines sit side by side. The columns
// overlap from 552 to 572, which leaves the text readable because Label_stat is aligned right.
constexpr control_rect Label_statinfo{380, 276, 192, 294};
constexpr control_rect Label_stat{552, 276, 192, 294};
constexpr control_rect Command_Clear{380, 520, 120, 25};
constexpr control_rect Command_ret{50, 540, 120, 35};
} // namespace layout

const QColor FORM_BACK(69, 68, 76);
const QColor FIGURES_FORE(128, 255, 128);
const QColor INFO_FORE(255, 255, 255);
constexpr double FIGURES_POINTS = 7; // small enough that the condition line ends above "clear result"
const QString BACKGROUND = QStringLiteral("\\images\\world");
constexpr int SLIDE_TICK_MS = 20;
constexpr game_colour ARROW_COLOUR = game_rgb(128, 128, 238);
// The ship's name starts this far above the globe's middle and is NAME_HEIGHT tall, so its box
// ends 28 - 18 = 10 pixels above the arrow's centre.
constexpr int NAME_RISE = 28;
constexpr int NAME_HEIGHT = 18;
const QString CLEAR_WITHOUT_SHIP = QStringLiteral("Please click on a ship first");

// Labels start with word wrap on; build_controls turns it off again for the two figure columns,
// where a wrapped line in one would shift it against the other.
QLabel* text_label(QWidget* parent, const char* name, const QColor& fore, double points, bool bold) {
    QLabel* l = font_label(parent, name, points, bold, fore);
    l->setWordWrap(true);
    return l;
}

// Labels show the game's CR LF line ends as plain line breaks.
void show_lines(QLabel* label, const QString& text) {
    // QString::replace edits in place, so it needs a copy of the constant text.
    QString shown = text;
    label->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

} // namespace

// The order matters: connect_signals and Form_Load both use the controls made by build_controls.
// Ships, texts and the choice between figures and globe wait for Form_Activate.
twkworld::twkworld(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkworld"));
    build_controls();
    connect_signals();
    Form_Load();
}

void twkworld::build_controls() {
    Image_main = kit_controls::make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    List1 = kit_controls::make<QListWidget>(this, "List1");
    Picbuf_world = kit_controls::make<picbuf_widget>(this, "Picbuf_world");
    Label_info2 = text_label(this, "Label_info2", INFO_FORE, 11.25, true);
    Label_info = text_label(this, "Label_info", INFO_FORE, 9.75, true);
    Picbuf_erde2 = kit_controls::make<picbuf_widget>(this, "Picbuf_erde2");
    Label_statinfo = text_label(this, "Label_statinfo", FIGURES_FORE, FIGURES_POINTS, false);
    Label_stat = text_label(this, "Label_stat", FIGURES_FORE, FIGURES_POINTS, false);
    Label_stat->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label_stat->setWordWrap(false);
    Label_statinfo->setWordWrap(false);
    Command_Clear = kit_controls::make<QPushButton>(this, "Command_Clear", QStringLiteral("clear result"));
    Command_ret = kit_controls::make<QPushButton>(this, "Command_ret", QStringLiteral("BACK"));
    // Only created here. show_slide starts it for a ship under way and stops it for other ships;
    // Command_ret_Click stops it on leaving.
    Timer_world = new QTimer(this);
    Timer_world->setObjectName(QStringLiteral("Timer_world"));
    Timer_world->setInterval(SLIDE_TICK_MS);
    // The background covers the whole 800 by 600 form, so it has to lie beneath its siblings or it
    // would hide them.
    Image_main->lower();
}

void twkworld::connect_signals() {
    // A click runs the selection even on the entry already selected; keys move it through the row change.
    connect(List1, &QListWidget::itemPressed, this, &twkworld::List1_Click);
    // A mouse press can change the row too. The button test leaves that case to itemPressed, so
    // one click does not run the selection twice. A row set by code comes through here as well.
    connect(List1, &QListWidget::currentRowChanged, this, [this] {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            List1_Click();
    });
    connect(Command_ret, &QPushButton::clicked, this, &twkworld::Command_ret_Click);
    connect(Command_Clear, &QPushButton::clicked, this, &twkworld::Command_Clear_Click);
    connect(Timer_world, &QTimer::timeout, this, &twkworld::Timer_world_Timer);
    connect(Picbuf_erde2, &picbuf_widget::mouse_down, this, &twkworld::Picbuf_erde2_MouseDown);
    connect(Picbuf_erde2, &picbuf_widget::mouse_move, this, &twkworld::Picbuf_erde2_MouseMove);
    connect(Picbuf_erde2, &picbuf_widget::mouse_up, this, &twkworld::Picbuf_erde2_MouseUp);
}

// Resetting the globe here and not in Form_Activate is what lets its place and size survive
// between visits.
void twkworld::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_poswld();
    slide_speed = 10;
    reset_globe(globe);
}

void twkworld::do_poswld() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(List1, layout::List1);
    place_on_grid(Picbuf_world, layout::Picbuf_world);
    place_on_grid(Label_info2, layout::Label_info2);
    place_on_grid(Label_info, layout::Label_info);
    place_on_grid(Picbuf_erde2, layout::Picbuf_erde2);
    place_on_grid(Label_statinfo, layout::Label_statinfo);
    place_on_grid(Label_stat, layout::Label_stat);
    place_on_grid(Command_Clear, layout::Command_Clear);
    place_on_grid(Command_ret, layout::Command_ret);
}

void twkworld::Form_Activate() {
    if (skip_activation())
        return;
    // Taken once per activation: the list and the figures follow world_company, so a later change
    // of g_cur_company shows only at the next activation.
    world_company = int16_t(g_cur_company);
    Picbuf_world->hide();
    guarded_statement([&] { move_to_main_screen(this); });
    Label_stat->clear();
    Label_statinfo->clear();
    guarded_statement([&] { load_picture(Image_main, g_app_path + BACKGROUND); });
    // The do_events calls below let clicks through while the screen is still being filled. With
    // BACK disabled the user cannot leave halfway; it is enabled again once the list and captions
    // are in place.
    Command_ret->setEnabled(false);
    do_events();
    Label_info->setText(get_text(QStringLiteral("perf_selship")));
    guarded_statement([&] { fill_ship_list(); });
    do_events();
    Label_info2->clear();
    Image_main->show();
    do_events(2);
    Command_ret->setText(get_text(QStringLiteral("bu_commandreturn")));
    Command_Clear->setText(get_text(QStringLiteral("perf_clear")));
    do_events();
    Command_ret->setEnabled(true);
    show_mode();
    // A single ship needs no choice: moving the row to 0 emits currentRowChanged, whose handler
    // runs List1_Click if no mouse button is held. With several ships the user picks one.
    if (List1->count() == 1)
        List1->setCurrentRow(0);
}

void twkworld::fill_ship_list() { fill_list(List1, own_ships(world_company)); }

// Performance shows the figures and the clear button; positions shows the globe.
void twkworld::show_mode() {
    // Any value but 0 means performance. The globe and the figure columns cover the same part of
    // the form, so one group is hidden whenever the other is shown.
    const bool performance = g_world_performance != 0;
    Picbuf_erde2->setVisible(!performance);
    for (QWidget* w : std::initializer_list<QWidget*>{Label_stat, Label_statinfo, Command_Clear})
        w->setVisible(performance);
    if (!performance)
        draw_earth();
}

// A list row is not a ship number: each entry carries its index into g_ships under Qt::UserRole.
// If row 0 carries 14, the result is 14, not 0.
int16_t twkworld::selected_ship() const {
    const int row = List1->currentRow();
    if (row < 0)
        return NO_SELECTION;
    return int16_t(List1->item(row)->data(Qt::UserRole).toInt());
}

// Each step runs by itself: what was built before a failing step is still shown.
void twkworld::List1_Click() {
    // currentRowChanged also reports the loss of the current entry, with row -1; the previous
    // texts then stay as they are.
    if (List1->currentRow() < 0)
        return;
    const int16_t ship = selected_ship();
    failure_record ignored;
    guarded(ignored, "slide", [&] { show_slide(ship); });
    guarded(ignored, "description", [&] { show_lines(Label_info, ship_description(ship)); });
    guarded(ignored, "type", [&] {
        show_lines(Label_info2, ship_type_data(g_ships.at(std::size_t(ship)).s_info_idx));
    });
    guarded(ignored, "figures", [&] { show_figures(ship); });
    guarded(ignored, "globe", [&] { show_on_globe(ship); });
    // Comes after the globe step, because the arrow is drawn on top of the finished globe. Unlike
    // the steps above it takes the list row, not the ship number.
    guarded(ignored, "ship", [&] { show_ship(int16_t(List1->currentRow())); });
}

void twkworld::show_slide(int16_t ship) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    place_on_grid(Picbuf_world, layout::Picbuf_world_shown);
    slide_speed = s.fahrtschub;
    int32_t heaviest = 0;
    slide_load = get_load_ratio(ship, heaviest);
    start_slide(*Picbuf_world, s.s_info_idx, slide_load);
    Picbuf_world->show();
    // The slide moves only with a positive fahrtschub and auf_see equal to 1. For any other ship
    // the timer may still be running from the previous selection, so it is stopped and a single
    // still picture is drawn.
    if (s.fahrtschub > 0 && s.auf_see == 1) {
        Timer_world->start();
        return;
    }
    Timer_world->stop();
    draw_slide(*Picbuf_world, 0);
    Picbuf_world->buffer().refresh();
}

void twkworld::show_figures(int16_t ship) {
    const figure_columns figures = ship_figures(ship, world_company);
    show_lines(Label_statinfo, figures.captions);
    show_lines(Label_stat, figures.values);
}

// Also in the performance mode, where the globe is hidden: it is ready when the positions are shown.
void twkworld::show_on_globe(int16_t ship) {
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    // This call gets only the globe's state, not the picture, so draw_earth has to follow before
    // the turn can be seen.
    turn_globe_to(globe, s.posx, s.posy);
    draw_earth();
}

void twkworld::draw_earth() { draw_globe_view(*Picbuf_erde2, globe); }

// The globe is centred on the ship, so the picture's middle is its position.
void twkworld::show_ship(int16_t index) {
    // item(-1) would return null, and the next statement dereferences the item.
    if (index < 0)
        return;
    const ShipRecord& s = g_ships.at(std::size_t(List1->item(index)->data(Qt::UserRole).toInt()));
    picbuf& b = Picbuf_erde2->buffer();
    const int w = b.width();
    const int h = b.height();
    b.draw_polygon(ship_arrow(s.phiship, w, h), pen_style{ARROW_COLOUR}, ARROW_COLOUR);
    text_style name;
    name.colour = COLOUR_WHITE;
    name.wrap = false;
    // The name starts at the middle and runs right. In a buffer of 383 by 294 its box begins at x
    // 191 and y 147 - 28 = 119 and ends at y 137, just above the ship.
    b.draw_text(s.name1, QRect(w / 2, h / 2 - NAME_RISE, w / 2, NAME_HEIGHT), name);
    b.refresh();
}

// The arrow where a ship is selected; show_ship does nothing without one.
void twkworld::mark_selected_ship() { show_ship(int16_t(List1->currentRow())); }

void twkworld::Picbuf_erde2_MouseDown(int, int, float x, float y) { globe_mouse_down(globe, x, y); }

void twkworld::Picbuf_erde2_MouseMove(int button, int shift, float x, float y) {
    // The arrow is painted into the picture and is not part of the globe's state, so a redraw
    // loses it. The callback lets the helper have it drawn again.
    globe_mouse_move(globe, *Picbuf_erde2, button, shift, x, y, [this] { mark_selected_ship(); });
}

void twkworld::Picbuf_erde2_MouseUp(int, int, float, float) {
    globe_mouse_up(globe, *Picbuf_erde2, [this] { mark_selected_ship(); });
}

// The leading :: reaches the free function; without it the member would call itself without end.
QString twkworld::get_ship_text(int16_t ship) { return ::get_ship_text(ship); }

// Runs every 20 ms while the timer is active. The speed is the one show_slide copied at selection,
// so a later change to the ship shows only after the next selection.
void twkworld::Timer_world_Timer() { advance_slide(*Picbuf_world, *Timer_world, scale_slide_speed(slide_speed)); }

void twkworld::Command_Clear_Click() {
    if (List1->currentRow() < 0) {
        call_hook(g_hooks.kit.show_message, objectName(), CLEAR_WITHOUT_SHIP);
        return;
    }
    guarded_statement([&] { clear_ship_totals(selected_ship()); });
    // Runs the whole selection again so that the figures are fetched anew after the clearing; this
    // also restarts the slide and turns the globe back to the ship.
    List1_Click();
}

// The hour clock stays as it is: restarting it is the main screen's own business.
void twkworld::Command_ret_Click() {
    // The timer stops before free_slide, since do_events below could otherwise deliver a tick that
    // draws a slide already freed.
    Timer_world->stop();
    Picbuf_world->hide();
    free_slide();
    if (g_world_from_main == 1)
        show_main_screen();
    else
        buero_form().show();
    do_events();
    // The main screen or the office is already up at this point; hiding first would leave a moment
    // with neither screen visible.
    hide();
}

void twkworld::closeEvent(QCloseEvent* event) { close_game_form(event); }

twkworld& world_form() { return kept_form<twkworld>(); }

void open_world() { open_kept_form<twkworld>(); }
