// The main screen's frame: its controls and their places, load, activation, the Space key, closing and its hooks.
#include "game/quit.h"
#include "screens/main/twkmain.h"
#include "screens/main/main_buttons.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "network/net_messages.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "platform/twips.h"
#include "platform/widgets/input_preview.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/front_keys.h"
#include "screens/kit/hot_spot_relay.h"
#include "screens/kit/message_log_panel.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/main/map_pointer.h"
#include "simulation/clock.h"
#include "simulation/ship_event_support.h"
#include "simulation/speed_date.h"
#include "worldmap/world_map.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <malloc.h>
#include <utility>

namespace {

// How long the main screen, coming back, waits for the keys before the screen it replaces goes.
constexpr int MAIN_KEYS_WAIT_MS = 1000;

// Places on the logical 800 x 600 grid (left, top, width, height), in the order do_pos_main places them.
namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Picbuf_main{17, 158, 720, 360};
constexpr control_rect Label_time{126, 533, 175, 30};
constexpr control_rect Label_time2{312, 533, 52, 30};
constexpr control_rect Label_simspeed{386, 526, 147, 21};
constexpr control_rect HScroll1{386, 547, 147, 21};
constexpr control_rect Picbuf_strip{453, 35, 265, 108};
constexpr control_rect List1{17, 36, 157, 75};
constexpr control_rect Label_player{233, 35, 204, 74};
constexpr control_rect Picture_color{5, 2, 20, 10};
// The map switches are check boxes of the usual size with their captions; Command_zoom sits in the frame the
// background paints beside the word "Zoom".
constexpr control_rect Check_storm{537, 524, 110, 16};
constexpr control_rect Check_ships{537, 540, 110, 16};
constexpr control_rect Command_zoom{651, 528, 10, 9};
constexpr control_rect Check_harbour{649, 540, 88, 16};
constexpr control_rect Label_auto{310, 570, 190, 15};
constexpr control_rect Label_net{539, 572, 190, 15};
} // namespace layout

constexpr QColor FORM_BACK(69, 68, 76);      // the form and the message log
constexpr QColor CHECK_FORE(236, 240, 242);  // the three check boxes' captions, on the bottom bar's slate
constexpr QColor PANEL_BACK(224, 224, 224);  // Label_player
constexpr QColor SPEED_FORE(128, 255, 128);  // Label_simspeed
constexpr QColor DATE_FORE(0, 233, 20);      // Label_time and Label_time2
constexpr QColor LABEL_MAIN_BACK(255, 255, 225); // the map's pointer information
constexpr int DATE_FONT_POINTS = 16;
// The date and hour labels keep the game's sizes; our sans-serif is wider than the one they were made
// for, so their type is narrowed to fit "Wed, Sep 28, 1990" and "23:00".
constexpr int DATE_FONT_STRETCH = 80;
constexpr int KEY_SPACE = 32;
constexpr int SPEED_BAR_MAX = 10;
// Form_Activate lets the event loop run twice, then 101 times more, so the list and the map settle first.
constexpr int ACTIVATE_YIELDS = 2 + 101;

void set_colours(QWidget* w, const QColor& back, const QColor& fore = QColor()) {
    QPalette p = w->palette();
    if (back.isValid()) {
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        w->setAutoFillBackground(true);
    }
    if (fore.isValid())
        p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
}

QLabel* make_label(QWidget* parent, const char* name, const QColor& fore = QColor()) {
    auto* l = kit_controls::make<QLabel>(parent, name);
    // Labels lie on the background picture; the pointer reaches the picture through them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (fore.isValid())
        set_colours(l, QColor(), fore);
    return l;
}

picbuf_widget* make_picbuf(QWidget* parent, const char* name) {
    auto* p = new picbuf_widget(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

QCheckBox* make_check(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The main screen whose clock takes the input a box blocks.
const twkmain*& the_clock_taker() {
    static const twkmain* form = nullptr;
    return form;
}

QPointer<twkmain>& the_main_form() {
    static QPointer<twkmain> form;
    return form;
}

} // namespace

twkmain::twkmain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkmain"));
    build_controls();
    connect_signals();
    qApp->installEventFilter(this);
    QPointer<twkmain> self(this);
    set_input_preview([self](const previewed_input& in) {
        return self && (self->take_held_clock_input(in) || self->take_clock_key(in));
    });
    the_clock_taker() = this;
}

twkmain::~twkmain() {
    if (the_clock_taker() == this)
        set_input_preview({});
}

void twkmain::build_controls() {
    Image_main = make_picbuf(this, "Image_main");
    Picbuf_main = make_picbuf(this, "Picbuf_main");
    Picbuf_strip = make_picbuf(this, "Picbuf_strip");
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->hide();
    Label_player = make_label(this, "Label_player");
    set_colours(Label_player, PANEL_BACK, Qt::black);
    Label_player->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_player->setText(QStringLiteral("-"));
    Picture_color = make_label(this, "Picture_color");
    Picture_color->setAutoFillBackground(true);
    Picture_color->hide();
    Label_time = make_label(this, "Label_time");
    Label_time2 = make_label(this, "Label_time2");
    for (QLabel* l : {Label_time, Label_time2}) {
        QFont f = l->font();
        f.setPointSize(DATE_FONT_POINTS);
        f.setStretch(DATE_FONT_STRETCH);
        l->setFont(f);
        set_colours(l, QColor(), DATE_FORE);
    }
    Label_simspeed = make_label(this, "Label_simspeed", SPEED_FORE);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(0, SPEED_BAR_MAX);
    HScroll1->setPageStep(1);
    HScroll1->setTracking(false); // the value changes when the thumb is let go; dragging only scrolls
    Check_storm = make_check(this, "Check_storm");
    Check_ships = make_check(this, "Check_ships");
    Command_zoom = new QPushButton(this);
    Command_zoom->setObjectName(QStringLiteral("Command_zoom"));
    Check_harbour = make_check(this, "Check_harbour");
    Label_auto = make_label(this, "Label_auto", Qt::red);
    Label_auto->hide();
    Label_net = make_label(this, "Label_net", Qt::yellow);
    Label_net->setText(QStringLiteral("WAIT FOR NETWORK"));
    Label_net->hide();
    Image_stop = make_picbuf(this, "Image_stop");
    Image_stop->hide();
    Image_high = make_picbuf(this, "Image_high");
    Image_high->hide();
    Command_chat = new QPushButton(this);
    Command_chat->setObjectName(QStringLiteral("Command_chat"));
    Command_chat->hide();
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    // The pointer information lies inside the map and is placed in its coordinates.
    label_main = make_label(Picbuf_main, "label_main");
    set_colours(label_main, LABEL_MAIN_BACK, Qt::black);
    label_main->hide();
    Picbuf_news = make_picbuf(this, "Picbuf_news");
    Picbuf_news->hide();
    Picbuf_news_bk = new picbuf(this);
    Picbuf_news_bk->setObjectName(QStringLiteral("Picbuf_news_bk"));
    attach_main_screen({this, Text1, Image_main, Picbuf_news, Picbuf_news_bk});
    build_map();
}

void twkmain::connect_signals() {
    connect(Image_main, &picbuf_widget::mouse_move, this, &twkmain::Image_main_MouseMove);
    connect(Image_main, &picbuf_widget::mouse_down, this, &twkmain::Image_main_MouseDown);
    connect(Image_stop, &picbuf_widget::mouse_move, this, &twkmain::Image_stop_MouseMove);
    connect(Image_high, &picbuf_widget::mouse_down, this, &twkmain::Image_high_MouseDown);
    connect(Image_high, &picbuf_widget::mouse_up, this, &twkmain::Image_high_MouseUp);
    auto* relay = new hot_spot_relay(Image_main, [this](QPointF at) {
        check_mn(float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
    });
    relay->watch(Image_main);
    relay->watch(Image_stop);
    relay->add_lit(Image_high);
    connect(HScroll1, &QScrollBar::valueChanged, this, &twkmain::HScroll1_Change);
    connect(HScroll1, &QScrollBar::sliderMoved, this, &twkmain::HScroll1_Scroll);
    // A mouse click makes the row current before it selects it: the selection is what the panel shows.
    connect(List1, &QListWidget::itemSelectionChanged, this, &twkmain::List1_Click);
    connect(Command_chat, &QPushButton::clicked, this, &twkmain::Command_chat_Click);
    connect_map();
}

void twkmain::Form_Load() {
    set_colours(this, FORM_BACK);
    setWindowTitle(g_game_title);
    set_colours(Text1, FORM_BACK, Qt::white);
    size_game_form(this);
    // The main screen opens where the new-game wizard stood.
    if (QWidget* wizard = find_form(QStringLiteral("twkIntro1")))
        move(wizard->pos());
    Timer_sim().setInterval(SIM_INTERVAL_FASTEST);
    do_pos_main();
    load_picture(Image_main, g_app_path + QStringLiteral("\\images\\main1"));
    const sim_speed speed = load_sim_speed();
    HScroll1->setValue(speed.slider); // runs HScroll1_Change when the value differs
    Label_simspeed->setText(sim_speed_caption(int16_t(HScroll1->value())));
    Check_storm->setText(get_text(QStringLiteral("mainwk1")));
    Check_ships->setText(get_text(QStringLiteral("mainwk2")));
    Check_harbour->setText(get_text(QStringLiteral("mainwk4")));
    Label_auto->setText(get_text(QStringLiteral("main_autoinfo")));
    Command_zoom->setText(QStringLiteral(" "));
    map->view = map_view_state{};
    warm_up_world();
    // A game always begins with the hour clock stopped.
}

void twkmain::do_pos_main() {
    place_on_grid(Image_main, layout::Image_main);
    for (QCheckBox* c : {Check_storm, Check_ships, Check_harbour}) {
        set_colours(c, QColor(), CHECK_FORE);
        // The box itself as on every other screen: white with a black tick, not the form's slate.
        QPalette p = c->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        c->setPalette(p);
    }
    place_on_grid(Picbuf_main, layout::Picbuf_main);
    place_on_grid(Label_time, layout::Label_time);
    place_on_grid(Label_time2, layout::Label_time2);
    place_on_grid(Label_simspeed, layout::Label_simspeed);
    place_on_grid(HScroll1, layout::HScroll1);
    place_on_grid(Picbuf_strip, layout::Picbuf_strip);
    place_on_grid(List1, layout::List1);
    place_on_grid(Label_player, layout::Label_player);
    place_on_grid(Picture_color, layout::Picture_color);
    place_on_grid(Check_storm, layout::Check_storm);
    place_on_grid(Check_ships, layout::Check_ships);
    place_on_grid(Command_zoom, layout::Command_zoom);
    place_on_grid(Check_harbour, layout::Check_harbour);
    place_on_grid(Label_auto, layout::Label_auto);
    place_on_grid(Label_net, layout::Label_net);
}

void twkmain::Form_Activate() {
    if (skip_activation())
        return;
    QString us = QStringLiteral("US");
    send_netmsg(us);
    const QDate d = startedate.date();
    QString tm = QStringLiteral("TM ") + number_str(d.year()) + QLatin1Char(';') + number_str(d.month()) +
                 QLatin1Char(';') + number_str(d.day());
    send_netmsg(tm);
    fill_list1();
    do_events();
    List1->show();
    if (List1->count() <= 1) {
        Check_ships->setEnabled(false);
        Check_ships->setChecked(true);
    } else {
        Check_ships->setEnabled(true);
    }
    do_events(ACTIVATE_YIELDS);
    load_picture(Picbuf_strip, g_app_path + QStringLiteral("\\images\\diagram1"));
    call_hook(g_hooks.main.redraw_strip);
    show_date();
    check_chatactivate();
}

void twkmain::Form_Deactivate() {}

void twkmain::Form_KeyDown(int key_code, int /*shift*/) {
    if (key_code != KEY_SPACE)
        return;
    // The clock's pictures lie where the start/stop button's hover picture lies.
    const control_rect& b = main_button_of(MAIN_BUTTON_CLOCK).hover;
    place_on_grid(Image_high, b);
    place_on_grid(Image_stop, b);
    Image_high->hide();
    clock_toggle();
    List1->setFocus();
}

void twkmain::Form_Unload(int16_t& cancel) { quit_game(cancel); }

void twkmain::HScroll1_Change() { Label_simspeed->setText(change_sim_speed(int16_t(HScroll1->value())).caption); }

void twkmain::HScroll1_Scroll(int value) { Label_simspeed->setText(scroll_sim_speed(int16_t(value)).caption); }

// Key preview: the form sees every key of its controls first. Space is the clock's key and goes no further,
// so it never also presses the control that has the focus.
bool twkmain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space)
        return false;
    if (clock_key_is_ours())
        Form_KeyDown(KEY_SPACE, 0);
    return true;
}

// A screen the game opened by itself (a ship at the harbour, a storm) stands in front of the main screen until
// the main screen is brought back; the clock stands meanwhile, and its key does nothing on such a screen.
bool twkmain::clock_key_is_ours() const {
    const QWidget* front = front_form();
    return !front || front == this;
}

// Space given to the main screen while no box is up is the clock's, taken before anything in the program can take
// it for something else: before a guard that keeps a screen just brought back from taking keys, and whatever the
// order of the filters that see keys. The window system hands a key to the window it last gave the focus, which
// may be a screen that has just gone (an event screen closed as the main screen came back): the player saw the
// main screen, and the key is the clock's too. It may also still be the main screen while a screen the game
// opened by itself comes up in front of it: the player sees that screen, and the key is nobody's.
bool twkmain::take_clock_key(const previewed_input& in) {
    using kind = previewed_input::kind;
    if ((in.what != kind::key_press && in.what != kind::key_release) || in.key != Qt::Key_Space)
        return false;
    if (in.what == kind::key_release)
        return std::exchange(clock_key_down_, false);
    // The player answered a screen the game opened and the main screen is on its way back: the key is the clock's
    // though the window system still hands it to that screen, however long the way back takes the machine.
    const bool answered = awaited_screen_answered();
    const bool to_main = in.window == windowHandle() || !in.window->isVisible() || answered;
    if (!(isVisible() || answered) || !to_main || in.blocked || QApplication::activeModalWidget())
        return false;
    clock_key_down_ = true;
    if (!in.repeat && (answered || clock_key_is_ours()))
        Form_KeyDown(KEY_SPACE, 0);
    return true;
}

void twkmain::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        event->ignore();
}

// Back on the main screen, the screen the player left has freed its pictures and films; the allocator keeps
// such memory for itself until asked, so without this the game held the peak of every screen visited.
void twkmain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        malloc_trim(0);
}

void twkmain::install_hooks() {
    QPointer<twkmain> self(this);
    g_hooks.main.set_main_visible = [self](bool visible) {
        if (!self)
            return;
        if (visible) {
            present_form(*self);
            self->Form_Activate();
            // The screen the main screen comes back from goes only once the main screen has the keys: a Space
            // given meanwhile reaches the one or the other, never no window.
            if (self)
                wait_for_keys(*self, MAIN_KEYS_WAIT_MS);
        } else {
            self->hide();
        }
    };
    g_hooks.main.show_clock_stopped = [self] {
        if (self)
            self->show_clock_stopped();
    };
    g_hooks.main.show_clock_running = [self] {
        if (self)
            self->show_clock_running();
    };
    g_hooks.main.show_network_wait = [self](bool on) {
        if (self)
            self->Label_net->setVisible(on);
    };
    g_hooks.main.show_autosave_wait = [self](bool on) {
        if (self)
            self->Label_auto->setVisible(on);
    };
    g_hooks.main.show_date_labels = [self](const QString& date, const QString& hour) {
        if (!self)
            return;
        self->Label_time->setText(date);
        self->Label_time2->setText(hour);
    };
    g_hooks.main.refresh_userinfo = [self] {
        if (self)
            self->refresh_userinfo();
    };
    g_hooks.main.draw_map = [self](int32_t flag) {
        if (self)
            self->draw_map(flag);
    };
    g_hooks.main.ship_blink = [self](int32_t ship) {
        if (self)
            self->ship_blink(ship);
    };
    g_hooks.main.redraw_strip = [self] {
        if (self)
            self->redraw_strip();
    };
    g_hooks.main.detach_map_view = [self] {
        if (self)
            self->map->detach_view();
    };
    g_hooks.main.refresh_player_list = [self] {
        if (self && self->isVisible())
            self->fill_list1();
    };
}

twkmain& main_form() {
    QPointer<twkmain>& form = the_main_form();
    if (!form) {
        form = new twkmain();
        form->Form_Load();
        form->install_hooks();
    }
    return *form;
}

bool main_form_exists() { return !the_main_form().isNull(); }

void show_main_screen() {
    twkmain& form = main_form();
    present_form(form);
    form.Form_Activate();
}
