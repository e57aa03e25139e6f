// The 2D harbour simulator's window twksim2d.
#include "screens/manoeuvre/twksim2d.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "platform/twips.h"
#include "platform/velrout2_api.h"
#include "platform/widgets/input_codes.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/dib_loading.h"
#include "screenkit/pictures.h"
#include "simulators/other_ships.h"
#include "simulators/ship_dynamics.h"
#include "simulators/sim2d_fields.h"
#include "simulators/sim2d_run.h"
#include "screens/kit/form_size.h"
#include "screens/kit/hot_spot_relay.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {

// Runs the screen of the harbour simulator: it paints levers onto a panel bitmap, lights buttons,
// turns pointer and key input into lever positions and shows the sea picture on each tick.
// Form_Activate prepares a run through callbacks that build the panel, set the levers and start
// Timer1. Pointer input goes through check_s2d and keys through Text1_KeyDown, and both move
// levers with set_control. The panel bitmaps must exist before a knob can be drawn. Several steps
// run the event loop, so busy flags keep them from being entered again halfway. do_ende2d stops
// the timers and releases the panel for the next run.
const QString PANEL_PICTURE = QStringLiteral("\\images\\twksim2d");
// Index one past the last panel_control: the speed display is drawn like a knob but is only a
// read-out, so it has no enum value of its own.
constexpr std::size_t SPEED_DISPLAY = PANEL_CONTROLS;
constexpr panel_rect SPEED_DISPLAY_STRIP{670, 196, 50, 206};
constexpr game_colour SCALE_COLOUR = game_rgb(255, 200, 200);
constexpr game_colour NAME_COLOUR = game_rgb(97, 101, 78);

struct knob_file {
    const char* picture;
    const char* mask; // none for the speed lever, pasted whole
};
// Per control in panel_control's order, the speed display last.
constexpr std::array<knob_file, PANEL_CONTROLS + 1> KNOB_FILES{{
    {"speed.jpg", nullptr},
    {"course.jpg", "course_m.jpg"},
    {"vslider.jpg", "vslider_m.jpg"},
    {"vslider.jpg", "vslider_m.jpg"},
    {"sound.jpg", "sound_m.jpg"},
    {"zoom.jpg", "zoom_m.jpg"},
    {"speeddis.jpg", "speeddis_m.jpg"},
}};

// The speed display must be caught before the cast, as its index is not a valid panel_control.
panel_rect strip_of(std::size_t knob) {
    return knob == SPEED_DISPLAY ? SPEED_DISPLAY_STRIP : control_strip(panel_control(knob));
}

// Tells whether a position counts downwards from the strip's top; for the other controls it counts
// to the right from the strip's left edge.
bool moves_down(std::size_t knob) {
    return knob == SPEED_DISPLAY || knob == std::size_t(panel_control::speed) || knob == std::size_t(panel_control::zoom);
}

// Converts a pointer position for the pixel-based hit test: 150 twips at 15 per pixel give 10. The
// lower bound of 1 prevents a division by zero when the scale is not set.
int32_t pixels_of(float twips, int32_t per_pixel) { return to_long(twips) / std::max(per_pixel, 1); }

} // namespace

// The controls are made first, then wired, and Form_Load comes last because it places controls
// that must already exist.
twksim2d::twksim2d(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twksim2d"));
    image_main = make_control<picbuf_widget>(this, "image_main");
    Picbuf_sea = make_control<picbuf_widget>(this, "Picbuf_sea");
    Image_high = make_control<picbuf_widget>(this, "Image_high");
    Label_vhf = make_control<QLabel>(this, "Label_vhf");
    Label3 = make_control<QLabel>(this, "Label3");
    Label4 = make_control<QLabel>(this, "Label4");
    Text1 = make_control<QLineEdit>(this, "Text1");
    // This box only holds the keyboard focus; eventFilter takes its key presses, so the text is
    // never edited by typing.
    Text1->setText(QStringLiteral("focuscatcher"));
    Picbuf_temp1 = new picbuf(this);
    for (QLabel* l : {Label_vhf, Label3, Label4}) {
        l->setStyleSheet(QStringLiteral("color: rgb(120, 255, 150); background: transparent; font-size: 10px;"));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The heading box of the panel is 54 pixels wide: "347.00 deg" fits it only in the smaller type.
    Label4->setStyleSheet(QStringLiteral("color: rgb(120, 255, 150); background: transparent; font-size: 9px;"));
    Label_vhf->setWordWrap(true);
    Image_high->hide();
    // A click on the panel or the sea leaves the keys with the ship: while paused, no tick hands them back, and
    // Space would no longer take the pause off.
    for (picbuf_widget* picture : {image_main, Picbuf_sea, Image_high})
        picture->setFocusPolicy(Qt::NoFocus);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    image_main->lower();
    connect(Timer1, &QTimer::timeout, this, &twksim2d::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &twksim2d::Timer2_Timer);
    // Press, move and release share one handler: check_s2d works from the button and the position
    // alone and does not need to know which of the three happened.
    for (auto signal : {&picbuf_widget::mouse_down, &picbuf_widget::mouse_move, &picbuf_widget::mouse_up})
        connect(image_main, signal, this, [this](int button, int, float x, float y) { check_s2d(button, x, y); });
    connect(Image_high, &picbuf_widget::mouse_down, this, [this] { Image_high_MouseDown(); });
    connect(Image_high, &picbuf_widget::mouse_up, this, [this] { Image_high_MouseUp(); });
    // The relay reports plain hovering, hence button 0. Its pixel position is turned into twips
    // because check_s2d expects twips and converts them back itself.
    auto* relay = new hot_spot_relay(image_main, [this](QPointF at) {
        check_s2d(0, float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
    });
    relay->watch(image_main);
    relay->add_lit(Image_high);
    connect(Picbuf_sea, &picbuf_widget::mouse_down, this, [this](int, int, float x, float y) { Picbuf_sea_MouseDown(x, y); });
    connect(Picbuf_sea, &picbuf_widget::mouse_move, this,
            [this](int button, int, float x, float y) { Picbuf_sea_MouseMove(button, x, y); });
    Text1->installEventFilter(this);
    run_on_own_timer(*this);
    Form_Load();
}

twksim2d::~twksim2d() {
    // The sea view only shows the run's scene bitmap, so it is detached here and not freed.
    Picbuf_sea->buffer().show_bitmap(0);
    release_panel();
}

// The next run's activation makes the panel, its knobs and texts anew: a hidden simulator keeps none of them.
void twksim2d::release_panel() {
    // Detach the bitmap before freeing it, or the widget would be left showing freed memory.
    image_main->buffer().show_bitmap(0);
    free_dib(panel_dib_);
    free_dib(clean_dib_);
    for (knob_picture& k : knobs_) {
        free_dib(k.picture);
        free_dib(k.mask);
    }
    Picbuf_temp1->release();
}

// The leading :: picks the free function of the same name; without it this method would call
// itself without end.
void twksim2d::do_setsim2d(int32_t sidx, int16_t simcode, int16_t simart, int16_t anlegeidx) {
    ::do_setsim2d(sidx, simcode, simart, anlegeidx);
}

void twksim2d::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_possim2d();
}

// Positions are in pixels of the 800 by 600 panel picture. This is more than a layout call, as it
// also sets the number of other ships back to zero.
void twksim2d::do_possim2d() {
    place_control(image_main, 0, 0, 800, 600);
    place_control(Picbuf_sea, 14, 13, 512, 512);
    // The read-outs lie on the panel picture, so they move with the play area as it does in full screen.
    place_control(Label3, 570, 94, 54, 18);
    place_control(Label4, 570, 123, 54, 18);
    place_control(Label_vhf, 295, 545, 223, 34);
    g_other_ship_count = 0;
    // Moved far to the left instead of hidden, because a hidden widget cannot take the keyboard
    // focus.
    Text1->move(-9999, Text1->y());
}

// Prepares the run on its first activation only; once g_sim2d_prepared is 1, later activations
// leave the running panel alone. The hit test's busy flag is cleared in either case.
void twksim2d::Form_Activate() {
    debug_clear();
    hit_test_busy_ = false;
    if (skip_activation() || g_sim2d_prepared == 1)
        return;
    move_to_main_screen(this);
    Picbuf_sea->buffer().show_bitmap(0);
    sim2d_setup_screen screen;
    // The callbacks depend on one another: load_knobs reloads the work picture, thruster_panel
    // pastes onto it, and panel_texts writes on it and copies it into the bitmaps. A lever set
    // before that copy exists is stored but not drawn.
    screen.show_panel = [this] {
        image_main->buffer().show_bitmap(0);
        load_picture(image_main, g_app_path + PANEL_PICTURE);
        image_main->show();
        do_events();
    };
    screen.load_knobs = [this] { load_knobs(); };
    screen.thruster_panel = [this] { thruster_panel(); };
    screen.panel_texts = [this] { panel_texts(); };
    screen.set_lever = [this](int c, int32_t position) { set_control(panel_control(c), position); };
    screen.start = [this] { start2dwld(); };
    prepare_sim2d_run(screen);
    Text1->setFocus();
}

void twksim2d::load_knobs() {
    // The work picture is loaded afresh for each run, so the ship name, scale and thruster panel
    // of the run before do not show through.
    Picbuf_temp1->release();
    Picbuf_temp1->load(game_path(find_picture_file(g_app_path + PANEL_PICTURE)));
    for (std::size_t i = 0; i < knobs_.size(); ++i) {
        knob_picture& k = knobs_[i];
        free_dib(k.picture);
        free_dib(k.mask);
        const QString folder = QStringLiteral("images\\btn_2d\\");
        k.picture = load_dib(folder + QLatin1String(KNOB_FILES[i].picture), k.width, k.height);
        // The mask is loaded only for a picture that was found. A control without one keeps 0
        // here, which makes draw_knob paste its picture whole.
        if (k.picture != 0 && KNOB_FILES[i].mask != nullptr)
            k.mask = load_mask_dib(folder + QLatin1String(KNOB_FILES[i].mask), k.width, k.height);
    }
}

void twksim2d::thruster_panel() {
    const Sim2dFields& f = g_sim2d;
    // Both thrusters are tested first, since a ship with both would otherwise match the bow-only
    // case. A ship with neither keeps the panel picture as it is.
    const char* file = f.has_bow_thruster && f.has_stern_thruster ? "bowsternthrusters.jpg"
                       : f.has_bow_thruster                       ? "bow-thrust-only.jpg"
                       : f.has_stern_thruster                     ? "stern-thrust-only.jpg"
                                                                  : nullptr;
    if (file == nullptr)
        return;
    picbuf thrusters;
    if (!thrusters.load(game_path(g_app_path + QStringLiteral("\\images\\btn_2d\\") + QLatin1String(file))))
        return;
    // Pasted into the work picture, so it has to happen before panel_texts copies that picture
    // into the bitmaps.
    Picbuf_temp1->copy_rect_from(thrusters, QRect(0, 0, thrusters.width(), thrusters.height()), QPoint(552, 470));
}

// Writes the speed scale and the ship's name, then makes the two bitmaps that the knobs are drawn
// with. For a top speed of 12 the marks read 12, 8, 4, 0, -4 and -8, each 29 pixels below the
// last, so the astern side ends at two thirds.
void twksim2d::panel_texts() {
    const double top = g_own_ship_state.max_speed;
    text_style scale;
    scale.colour = SCALE_COLOUR;
    scale.wrap = false;
    const auto number = [](double v) { return format_value(v, QStringLiteral("#0.0")); };
    const std::pair<QString, int> marks[] = {{number(top), 204},          {number(top * 2 / 3), 233},
                                             {number(top / 3), 262},      {QStringLiteral("0"), 291},
                                             {number(-top / 3), 320},     {number(-top * 2 / 3), 349}};
    for (const auto& [text, y] : marks)
        Picbuf_temp1->draw_text(text, QRect(580, y, 69, 14), scale);
    text_style name;
    name.colour = NAME_COLOUR;
    name.size = 12;
    name.bold = true;
    name.alignment = text_alignment::centre;
    // With no ship chosen, or an index beyond the list, the name is left out.
    if (g_sim2d.sim_ship >= 0 && std::size_t(g_sim2d.sim_ship) < g_ships.size())
        Picbuf_temp1->draw_text(g_ships[std::size_t(g_sim2d.sim_ship)].name1, QRect(579, 32, 170, 37), name);
    // The old bitmap must leave the widget before it is freed below.
    image_main->buffer().show_bitmap(0);
    free_dib(clean_dib_);
    free_dib(panel_dib_);
    // Two equal copies: the clean one is never drawn on and supplies the background that wipes a
    // strip, while the other is shown and receives the knobs.
    clean_dib_ = Picbuf_temp1->bitmap_copy();
    panel_dib_ = Picbuf_temp1->bitmap_copy();
    image_main->buffer().show_bitmap(panel_dib_);
}

void twksim2d::start2dwld() {
    do_events(105);
    // The main loop is marked as started before Timer1 runs, so the first tick already finds it
    // on.
    start_main_loop();
    Timer1->start(TICK_INTERVAL_MS);
}

// Only the bow and stern levers can be dead, when the ship lacks that thruster; every other
// control acts.
bool twksim2d::lever_acts(panel_control c) const {
    return !((c == panel_control::bow && g_sim2d.has_bow_thruster == 0) ||
             (c == panel_control::stern && g_sim2d.has_stern_thruster == 0));
}

// Restores the control's strip from the clean bitmap, which removes the knob at its old place,
// then pastes the knob at the new position. Without both bitmaps it does nothing.
void twksim2d::draw_knob(panel_control c, int32_t position) {
    const auto knob = std::size_t(c);
    const panel_rect strip = strip_of(knob);
    if (panel_dib_ == 0 || clean_dib_ == 0)
        return;
    // The order is target left, top, width and height, then source left and top. Both bitmaps
    // share one layout, so the strip is copied to its own place.
    const int32_t back[6] = {strip.left, strip.top, strip.width, strip.height, strip.left, strip.top};
    velrout2_api::fnVelblit(panel_dib_, clean_dib_, 0, back, 1, 0);
    const knob_picture& k = knobs_[knob];
    if (k.picture != 0) {
        // The knob is cut to its strip, as it is pasted into a work picture of the strip's size.
        int32_t x = strip.left + (moves_down(knob) ? 0 : position), y = strip.top + (moves_down(knob) ? position : 0);
        int32_t sx = 0, sy = 0, w = k.width, h = k.height;
        // Cuts off what sticks out before the strip. With a strip starting at 100 and a knob 20
        // wide at position -5, x is 95, so sx becomes 5, w 15 and x 100.
        if (x < strip.left) { sx = strip.left - x; w -= sx; x = strip.left; }
        if (y < strip.top) { sy = strip.top - y; h -= sy; y = strip.top; }
        // Cuts the far side. A knob wholly outside its strip leaves a width or height of zero or
        // less, which the next test skips.
        w = std::min(w, strip.left + strip.width - x);
        h = std::min(h, strip.top + strip.height - y);
        if (w > 0 && h > 0) {
            const int32_t rect[6] = {x, y, w, h, sx, sy};
            velrout2_api::fnVelblit(panel_dib_, k.picture, k.mask, rect, 1, k.mask != 0 ? 1 : 0);
        }
    }
    // The blits write straight into the bitmap, so the widget has to be told to repaint.
    image_main->buffer().refresh();
}

// The position is a copy, so the snapping done by setspeed stays in here; callers find the snapped
// value only in the stored lever.
void twksim2d::set_control(panel_control c, int32_t position) {
    switch (c) {
    case panel_control::speed:
        setspeed(position);
        break;
    case panel_control::rudder:
        setcourse(position);
        break;
    case panel_control::bow:
        setbow(position);
        break;
    case panel_control::stern:
        setstern(position);
        break;
    case panel_control::sound:
        setsound(position);
        break;
    case panel_control::zoom:
        setzoom(position);
        break;
    }
}

void twksim2d::setspeed(int32_t& yspeed) {
    // Snapped ahead of the busy test, so the caller gets the snapped value back even when the call
    // is then dropped.
    yspeed = snapped_speed_lever(yspeed);
    if (panel_busy_)
        return;
    // All setters share this flag. The event pass below can deliver more input, and a setter
    // called from there returns at once; its request is dropped, not queued.
    panel_busy_ = true;
    guarded_statement([&] { draw_knob(panel_control::speed, yspeed); });
    guarded_statement([] { do_events(); });
    // Stored after the event pass, so code that runs during the pass still sees the previous lever
    // position.
    guarded_statement([&] { store_lever(panel_control::speed, yspeed); });
    panel_busy_ = false;
}

namespace {
// The other setters: the same as setspeed without its snap.
template <typename Draw> void set_knob(bool& busy, panel_control c, int32_t position, Draw&& draw) {
    // busy is the form's own panel_busy_, taken by reference, so setting it here also blocks
    // setspeed and setspeeddis.
    if (busy)
        return;
    busy = true;
    guarded_statement([&] { draw(c, position); });
    guarded_statement([] { do_events(); });
    guarded_statement([&] { store_lever(c, position); });
    busy = false;
}
} // namespace

void twksim2d::setcourse(int32_t xcourse) {
    set_knob(panel_busy_, panel_control::rudder, xcourse, [this](panel_control c, int32_t p) { draw_knob(c, p); });
}

void twksim2d::setbow(int32_t xbow) {
    // Without a bow thruster the lever is neither drawn nor stored, whether the request came from
    // the pointer, a key or the run's preparation.
    if (!lever_acts(panel_control::bow))
        return;
    set_knob(panel_busy_, panel_control::bow, xbow, [this](panel_control c, int32_t p) { draw_knob(c, p); });
}

void twksim2d::setstern(int32_t xstern) {
    if (!lever_acts(panel_control::stern))
        return;
    set_knob(panel_busy_, panel_control::stern, xstern, [this](panel_control c, int32_t p) { draw_knob(c, p); });
}

void twksim2d::setsound(int32_t xsound) {
    set_knob(panel_busy_, panel_control::sound, xsound, [this](panel_control c, int32_t p) { draw_knob(c, p); });
}

void twksim2d::setzoom(int32_t yzoom) {
    set_knob(panel_busy_, panel_control::zoom, yzoom, [this](panel_control c, int32_t p) { draw_knob(c, p); });
}

// Moves the speed read-out. Unlike the lever setters it runs no event pass, as it is called from
// within a tick.
void twksim2d::setspeeddis(int32_t yspeeddis) {
    if (panel_busy_)
        return;
    panel_busy_ = true;
    guarded_statement([&] {
        const panel_rect strip = SPEED_DISPLAY_STRIP;
        const int32_t back[6] = {strip.left, strip.top, strip.width, strip.height, strip.left, strip.top};
        if (panel_dib_ != 0 && clean_dib_ != 0)
            velrout2_api::fnVelblit(panel_dib_, clean_dib_, 0, back, 1, 0);
        const knob_picture& k = knobs_[SPEED_DISPLAY];
        // Keeps the marker's top inside the strip, which spans 196 to 401. Position 180 gives y
        // 376 and at most 26 rows; position 300 is held at 401 with one row left.
        const int32_t y = std::clamp(strip.top + yspeeddis, strip.top, strip.top + strip.height - 1);
        const int32_t h = std::min<int32_t>(k.height, strip.top + strip.height - y);
        if (panel_dib_ != 0 && k.picture != 0 && h > 0) {
            const int32_t rect[6] = {strip.left, y, k.width, h, 0, 0};
            velrout2_api::fnVelblit(panel_dib_, k.picture, k.mask, rect, 1, 1);
        }
        image_main->buffer().refresh();
    });
    g_sim2d.speeddis_lever = yspeeddis;
    panel_busy_ = false;
}

void twksim2d::display_speed() {
    const int32_t y = speed_display_position();
    // Redraws only on a change. If setspeeddis is dropped because the panel is busy, the stored
    // value stays old and the next tick tries again.
    if (y != g_sim2d.speeddis_lever)
        setspeeddis(y);
}

// Serves both halves of the panel from one pointer position: it moves a lever that was hit and
// lights the button under the pointer.
void twksim2d::check_s2d(int button, float x, float y) {
    if (hit_test_busy_)
        return;
    // Set before the first event pass, which can deliver further pointer events; those are dropped
    // until this one is finished.
    hit_test_busy_ = true;
    do_events();
    guarded_statement([&] {
        const int32_t mx = pixels_of(x, g_twips_per_pixel_x), my = pixels_of(y, g_twips_per_pixel_y);
        const panel_hit hit = hit_test_panel(button, mx, my);
        const Sim2dFields& f = g_sim2d;
        if (hit.control) {
            // Listed in panel_control's order, since the control's value is the index. Comparing
            // with it spares a redraw when the pointer moves without changing the lever.
            const int32_t current[PANEL_CONTROLS] = {f.speed_lever, f.rudder_lever, f.bow_lever,
                                                     f.stern_lever, f.sound_lever,  f.zoom_lever};
            if (hit.position != current[std::size_t(*hit.control)]) {
                // The volume is set here because setsound only draws and stores the lever.
                if (*hit.control == panel_control::sound)
                    soundvolume = hit.position;
                set_control(*hit.control, hit.position);
            }
        }
        const auto place_lit = [this](int16_t hover) {
            const panel_rect spot = button_hot_spot(hover);
            place_control(Image_high, int16_t(spot.left), int16_t(spot.top), int16_t(spot.width), int16_t(spot.height));
        };
        if (hit.hover != drawn_hover_) {
            Image_high->hide();
            if (hit.hover != BUTTON_NONE) {
                place_lit(hit.hover);
                // The name is kept without its ending, so that the press and release handlers can
                // add DWN.bmp or UP.bmp to the same stem.
                g_sim2d.button_picture = g_app_path + button_picture_stem(hit.hover);
                load_picture_file(Image_high, g_sim2d.button_picture + QStringLiteral("OVR.bmp"));
                Image_high->show();
                Image_high->raise();
            }
            drawn_hover_ = hit.hover;
        } else if (hit.hover != BUTTON_NONE) {
            // The play area may have moved since the button was lit: a lit picture left at the old place takes the
            // press away from the button.
            place_lit(hit.hover);
        }
        // Image_high's press and release handlers read this to know which button they act for.
        g_sim2d.button_mode = hit.hover;
    });
    do_events();
    hit_test_busy_ = false;
}

void twksim2d::Image_high_MouseDown() {
    if (g_sim2d.button_mode >= 1)
        load_picture_file(Image_high, g_sim2d.button_picture + QStringLiteral("DWN.bmp"));
}

// The button's action happens on release; the press only changes the picture.
void twksim2d::Image_high_MouseUp() {
    if (g_sim2d.button_mode < 1)
        return;
    load_picture_file(Image_high, g_sim2d.button_picture + QStringLiteral("UP.bmp"));
    switch (g_sim2d.button_mode) {
    case BUTTON_GIVE_UP:
        give_up_run();
        Timer1->stop();
        // Timer1 is stopped, so no further tick will show the last texts or start the end timer;
        // both are done here instead.
        show_labels();
        sync_end_timer();
        break;
    case BUTTON_CENTRE_SHIP:
        centre_on_ship();
        break;
    case BUTTON_CENTRE_BERTH:
        centre_on_berth();
        break;
    default:
        break;
    }
}

void twksim2d::Picbuf_sea_MouseDown(float x, float y) {
    g_sim2d.drag_x = pixels_of(x, g_twips_per_pixel_x);
    g_sim2d.drag_y = pixels_of(y, g_twips_per_pixel_y);
}

// Pans only while button 1 alone is held; the point where the drag began was stored by
// Picbuf_sea_MouseDown.
void twksim2d::Picbuf_sea_MouseMove(int button, float x, float y) {
    if (button != 1)
        return;
    pan_view(pixels_of(x, g_twips_per_pixel_x), pixels_of(y, g_twips_per_pixel_y));
}

void twksim2d::Text1_KeyDown(int key_code, int shift) {
    if (in_key_)
        return;
    // The event pass that follows can deliver another key press, which is ignored until this one
    // is done.
    in_key_ = true;
    do_events(2);
    // Space switches the pause on and off and is never looked up in key_table; a key without an
    // entry there does nothing.
    if (key_code == KEY_SPACE)
        g_sim2d.paused = g_sim2d.paused == 0 ? 1 : 0;
    else if (const std::optional<key_move> move = key_table(key_code, shift))
        set_control(move->control, move->position);
    in_key_ = false;
}

void twksim2d::show_labels() {
    Label_vhf->setText(g_sim2d.vhf_text);
    Label3->setText(g_sim2d.speed_text);
    Label4->setText(g_sim2d.heading_text);
}

void twksim2d::sync_end_timer() {
    // A negative time means that no end is pending. The check for a running timer matters because
    // this is called on each tick, and restarting would keep putting the end off.
    if (g_sim2d.end_timer_ms >= 0 && !Timer2->isActive())
        Timer2->start(std::max(0, int(g_sim2d.end_timer_ms)));
}

void twksim2d::Timer1_Timer() {
    sim2d_tick_screen screen;
    screen.give_focus = [this] { Text1->setFocus(); };
    screen.display_speed = [this] { display_speed(); };
    screen.show_sea = [this] {
        picbuf& sea = Picbuf_sea->buffer();
        if (g_sim2d.scene_dib == 0)
            return;
        // A new scene bitmap has to be attached; if it is the same one, only its pixels changed
        // and a repaint is enough.
        if (sea.shown_bitmap() != g_sim2d.scene_dib)
            sea.show_bitmap(g_sim2d.scene_dib);
        else
            sea.refresh();
    };
    const bool ended = sim2d_tick(screen);
    show_labels();
    sync_end_timer();
    // Comes last, since do_ende2d finishes the run and releases the panel.
    if (ended)
        do_ende2d();
}

void twksim2d::Timer2_Timer() {
    Timer2->stop();
    // Cleared so that a later sync_end_timer does not take the elapsed time for a new countdown.
    g_sim2d.end_timer_ms = -1;
    do_ende2d();
}

void twksim2d::do_ende2d() {
    // Stopped first, because the event passes below would otherwise deliver ticks to a run that is
    // being taken down.
    Timer1->stop();
    g_sim2d.main_loop_on = false;
    do_events(101);
    hide();
    do_events(4);
    set_hourglass(false);
    do_events();
    hide();
    // The sea view lets go of the scene bitmap before the run that it belongs to is finished.
    Picbuf_sea->buffer().show_bitmap(0);
    Timer2->stop();
    finish_sim2d_run();
    release_panel();
    // The next run starts with no button lit: one left lit from this run would answer for it wherever it stood.
    Image_high->hide();
    drawn_hover_ = BUTTON_NONE;
    hit_test_busy_ = false;
}

bool twksim2d::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Text1_KeyDown(game_key_code(key->key()), game_shift_state(key->modifiers()));
        // Returning true keeps the key press from the line edit. Other events, key releases among
        // them, take the normal path.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void twksim2d::closeEvent(QCloseEvent* event) { close_game_form(event); }

twksim2d& sim2d_form() { return kept_form<twksim2d>(); }

void install_manoeuvre_hooks() {
    // The last three arguments are not used by this simulator.
    g_hooks.manoeuvre.do_setsim2d = [](int32_t ship, int16_t scenario, int16_t situation, int16_t berth, double, int16_t,
                                       double) {
        twksim2d& form = sim2d_form();
        // The run is chosen before the form opens, because its activation prepares whatever was
        // chosen. The modality is also set first, as Qt applies it only when a window is shown.
        form.do_setsim2d(ship, scenario, situation, berth);
        form.setWindowModality(Qt::ApplicationModal);
        open_kept_form<twksim2d>();
    };
}
