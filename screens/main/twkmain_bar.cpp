// The main screen's buttons: hit test and pictures, the clock toggle, the checks before an action, navigation and the side bar.
#include "game/quit.h"
#include "screens/main/main_buttons.h"
#include "screens/main/twkmain.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/ship_type_catalogue.h"
#include "network/net_heal.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "platform/event_loop.h"
#include "platform/widgets/input_preview.h"
#include "platform/widgets/picbuf_widget.h"
#include "savegame/savegame.h"
#include "screenkit/flic.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/message_log.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/message_log_panel.h"
#include "screens/kit/placement.h"
#include "screens/navigation.h"
#include "simulation/clock.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include <array>
#include <cassert>
#include <utility>

namespace {

// The buttons in the order the hit test tries them: code, hit rectangle, hover rectangle, picture stem.
constexpr std::array<main_button, MAIN_BUTTON_COUNT> BUTTONS = {{
    {1, {14, 114, 103, 37}, {14, 114, 103, 37}, "\\images\\btn_world\\BTN-office-"},       // office
    {2, {228, 114, 105, 37}, {228, 114, 105, 37}, "\\images\\btn_world\\BTN-shipbroker-"}, // ship broker
    {3, {121, 114, 103, 37}, {121, 114, 105, 37}, "\\images\\btn_world\\BTN-stockmarket-"}, // stock exchange
    {4, {335, 114, 103, 37}, {335, 114, 105, 37}, "\\images\\btn_world\\BTN-worldview-"},  // world view
    {13, {741, 56, 47, 34}, {741, 56, 47, 34}, "\\images\\btn_world\\BTN-quit-"},          // quit
    {10, {741, 91, 47, 34}, {741, 91, 47, 34}, "\\images\\btn_world\\BTN-new-"},           // new game
    {11, {741, 126, 47, 34}, {741, 126, 47, 34}, "\\images\\btn_world\\BTN-load2-"},       // load
    {12, {741, 161, 47, 34}, {741, 161, 47, 34}, "\\images\\btn_world\\BTN-save-"},        // save
    {14, {741, 196, 47, 34}, {741, 196, 47, 34}, "\\images\\btn_world\\BTN-join-"},        // join network
    {18, {741, 231, 47, 34}, {741, 231, 47, 34}, "\\images\\btn_world\\BTN-options-"},     // options
    {31, {741, 302, 47, 52}, {741, 302, 47, 52}, "\\images\\btn_world\\BTN-chat-"},        // chat
    {17, {741, 412, 47, 52}, {741, 412, 47, 52}, "\\images\\btn_world\\BTN-hiscore-"},     // high score
    {15, {741, 467, 47, 52}, {741, 467, 47, 52}, "\\images\\btn_world\\BTN-h-of-fame-"},   // hall of fame
    {16, {741, 522, 47, 52}, {741, 522, 47, 52}, "\\images\\btn_world\\BTN-about-"},       // about
    {100, {11, 523, 105, 54}, {14, 525, 105, 57}, "\\images\\btn_world\\BTN-start-"},      // start/stop
}};
static_assert(BUTTONS.size() == MAIN_BUTTON_COUNT);

const QString START_STEM = QStringLiteral("\\images\\btn_world\\BTN-start-");
const QString STOP_STEM = QStringLiteral("\\images\\btn_world\\BTN-stop-");
const QString HOVER_SUFFIX = QStringLiteral("OVR.bmp");
const QString PRESSED_SUFFIX = QStringLiteral("DWN.bmp");
const QString RELEASED_SUFFIX = QStringLiteral("UP.bmp");

// Button-bar screens and side-bar actions, as goto_screen and do_sidebar number them.
enum : int16_t { SCREEN_OFFICE = 0, SCREEN_BROKER = 1, SCREEN_STOCKS = 2, SCREEN_WORLD = 3 };
enum : int16_t {
    SIDE_NEW = 0,
    SIDE_LOAD = 1,
    SIDE_SAVE = 2,
    SIDE_QUIT = 3,
    SIDE_JOIN = 4,
    SIDE_FAME = 5,
    SIDE_ABOUT = 6,
    SIDE_HISCORE = 7,
    SIDE_OPTIONS = 8,
    SIDE_CHAT = 21,
};

const QString ABOUT_TEXT = QStringLiteral(
    "Tidewick QZT 2.1.2\r\n\r\nA business simulation of world shipping.\r\n\r\n"
    "Made by the Tidewick QZT team. Maps drawn from Natural Earth (public domain).");


void send_master(const QString& text) {
    QString t = text;
    send_netmsg_master(t);
}

void send_all(const QString& text) {
    QString t = text;
    send_netmsg(t);
}

// The screen is opened when it exists; the main screen hides only behind a screen that was opened.
bool open_over_main(QWidget* main, const std::function<void()>& show) {
    if (!show)
        return false;
    show();
    do_events();
    main->hide();
    return true;
}

// The screen each button-bar number opens; nullptr for any other number.
const std::function<void()>* screen_hook(int16_t n) {
    switch (n) {
    case SCREEN_OFFICE:
        return &g_navigation.show_twkbuero;
    case SCREEN_BROKER:
        return &g_navigation.show_twkshipbroker;
    case SCREEN_STOCKS:
        return &g_navigation.show_twkboerse;
    case SCREEN_WORLD:
        return &g_navigation.show_twkworld;
    default:
        return nullptr;
    }
}

} // namespace

const main_button* main_buttons() { return BUTTONS.data(); }

int16_t main_button_at(int32_t px, int32_t py) {
    if (px < INT16_MIN || px > INT16_MAX || py < INT16_MIN || py > INT16_MAX)
        return MAIN_BUTTON_NONE;
    for (const main_button& b : BUTTONS)
        if (point_in_rect(int16_t(px), int16_t(py), b.hit.x, b.hit.y, b.hit.w, b.hit.h))
            return b.code;
    return MAIN_BUTTON_NONE;
}

const main_button& main_button_of(int16_t code) {
    for (const main_button& b : BUTTONS)
        if (b.code == code)
            return b;
    assert(false && "no main-screen button has this code");
    return BUTTONS.back();
}

void twkmain::check_mn(float x, float y) {
    const int16_t code = main_button_at(logical_pixel(x, g_twips_per_pixel_x), logical_pixel(y, g_twips_per_pixel_y));
    if (code != main_hot_code) {
        Image_high->hide();
        if (code != 0) {
            const main_button& b = main_button_of(code);
            place_on_grid(Image_high, b.hover);
            if (code == MAIN_BUTTON_CLOCK)
                place_on_grid(Image_stop, b.hover);
            const bool running = Timer_sim().isActive() || clock_held_running();
            main_hot_picture = g_app_path + (code == MAIN_BUTTON_CLOCK ? (running ? STOP_STEM : START_STEM)
                                                                        : QString::fromLatin1(b.stem));
            load_picture(Image_high, main_hot_picture + HOVER_SUFFIX);
            Image_high->show();
            Image_high->raise();
        }
    }
    main_hot_code = code;
}

void twkmain::Image_main_MouseMove(int, int, float x, float y) { check_mn(x, y); }

void twkmain::Image_main_MouseDown(int, int, float x, float y) { check_mn(x, y); }

void twkmain::Image_stop_MouseMove(int, int, float x, float y) {
    check_mn(float(pixels_to_twips(Image_stop->x() - Image_main->x())) + x,
             float(pixels_to_twips(Image_stop->y() - Image_main->y())) + y);
}

void twkmain::Image_high_MouseDown(int, int, float, float) {
    clock_pressed_ = main_hot_code == MAIN_BUTTON_CLOCK;
    if (main_hot_code >= 1)
        load_picture(Image_high, main_hot_picture + PRESSED_SUFFIX);
}

void twkmain::Image_high_MouseUp(int, int, float, float) {
    clock_pressed_ = false;
    if (main_hot_code < 1)
        return;
    load_picture(Image_high, main_hot_picture + RELEASED_SUFFIX);
    release_button(main_hot_code);
    // A box or screen opened meanwhile took the pointer away: the button lights again only when the pointer
    // moves over it.
    Image_high->hide();
    main_hot_code = 0;
}

// What a released button does once the checks let it. The chosen company becomes g_cur_company only
// after the list's refusals: a refused choice leaves the company the last screen worked for in place,
// never the negative number of another computer's entry.
void twkmain::release_button(int16_t code) {
    if (code == MAIN_BUTTON_CLOCK) {
        clock_toggle();
        return;
    }
    if (Timer_sim().isActive()) {
        hour_clock_pause paused;
        call_hook(g_hooks.kit.show_warning, QStringLiteral("Tidewick"), get_text(QStringLiteral("main_simstop")));
        paused.resume();
        return;
    }
    int32_t company = 0;
    if (!selected_company(company)) {
        refuse(QStringLiteral("main_pl1"));
        return;
    }
    if (company < 0) {
        refuse(QStringLiteral("main1"));
        return;
    }
    if (company >= COMPANY_SLOTS)
        return; // no entry of this computer's list can hold it
    const bool button_bar = code >= MAIN_BUTTON_OFFICE && code <= MAIN_BUTTON_WORLD;
    if (button_bar && g_companies.at(std::size_t(company)).pleite == 1) {
        show_main_message(QStringLiteral("main_bk"));
        return;
    }
    g_cur_company = company;
    if (button_bar)
        goto_screen(int16_t(code - MAIN_BUTTON_OFFICE));
    else if (code >= MAIN_BUTTON_SIDE_FIRST)
        do_sidebar(int16_t(code - MAIN_BUTTON_SIDE_FIRST));
}

// While a box holds the clock, the clock stands still but for the player it runs on: STOP (button or key) is kept
// for the box's end, and the button shows START from then on.
void twkmain::clock_toggle() {
    const bool held = clock_held();
    const bool runs = held ? toggle_held_clock() : !Timer_sim().isActive();
    if (runs) {
        if (!held)
            Timer_sim().start();
        show_clock_running();
        send_master(QStringLiteral("RN"));
    } else {
        Timer_sim().stop();
        show_clock_stopped();
        Label_net->hide();
        send_master(QStringLiteral("ST"));
    }
}

// A STOP given while a box blocks the main screen: Qt would drop the click on the button and the box would take
// the key, so both are taken before Qt hands them on. Space is the clock's key in any box that holds the clock.
bool twkmain::take_held_clock_input(const previewed_input& in) {
    if (!clock_held())
        return false;
    using kind = previewed_input::kind;
    if (in.what == kind::key_press || in.what == kind::key_release) {
        if (in.key != Qt::Key_Space)
            return false;
        if (in.what == kind::key_press && !in.repeat)
            clock_toggle();
        return true;
    }
    if (!in.blocked || in.window != windowHandle())
        return false;
    const QPoint at = Image_main->mapFrom(this, in.at.toPoint());
    const bool on_clock = main_button_at(at.x(), at.y()) == MAIN_BUTTON_CLOCK;
    if (in.what == kind::press) {
        blocked_clock_press_ = on_clock;
        if (on_clock)
            clock_toggle();
        return on_clock;
    }
    // The release of a press the button took before the box came: the click ends here.
    const bool pressed_before = std::exchange(clock_pressed_, false);
    if (std::exchange(blocked_clock_press_, false))
        return true;
    if (pressed_before && on_clock)
        clock_toggle();
    return pressed_before;
}

void twkmain::show_clock_running() {
    main_hot_picture = g_app_path + STOP_STEM;
    load_picture(Image_stop, main_hot_picture + RELEASED_SUFFIX);
    Image_stop->show();
    Image_stop->raise();
    Image_high->hide();
    main_hot_code = 0;
}

// What the hour clock leaves when it stops itself.
void twkmain::show_clock_stopped() {
    main_hot_picture = g_app_path + START_STEM;
    Image_stop->hide();
    Image_high->hide();
    main_hot_code = 0;
}

void twkmain::show_main_message(const QString& key) {
    call_hook(g_hooks.kit.show_message, objectName(), get_text(key));
}

void twkmain::refuse(const QString& key) {
    g_skip_activate = 1;
    show_main_message(key);
}

void twkmain::goto_screen(int16_t n) {
    if (n >= SCREEN_OFFICE && n <= SCREEN_STOCKS && is_computer_company(g_cur_company)) {
        refuse(QStringLiteral("main_ai1a"));
        return;
    }
    const std::function<void()>* show = screen_hook(n);
    if (!show || !*show)
        return;
    if (n == SCREEN_OFFICE)
        g_world_from_main = 0;
    if (n == SCREEN_WORLD) {
        g_world_from_main = 1;
        g_world_performance = 0;
    }
    Timer_sim().stop();
    open_over_main(this, *show);
    // The broker resets its building as it shows and needs one more pass once the main screen is hidden.
    if (n == SCREEN_BROKER)
        do_events();
}

void twkmain::do_sidebar(int16_t n) {
    switch (n) {
    case SIDE_NEW: {
        // Without the wizard there is nothing to lead into a new game, and the running one stays.
        if (!g_navigation.show_twkIntro1)
            return;
        if (call_hook(g_hooks.kit.ask_yes_no, get_text(QStringLiteral("new_msg"))) != 1)
            return;
        const hourglass busy;
        close_flic(); // the old game's animation does not play on over the new one
        call_hook(g_navigation.show_twkIntro1);
        do_events();
        reset_gamedata();
        call_hook(g_navigation.clear_intro_state);
        clear_log_and_news();
        clear_chart();
        do_events();
        load_ship_types(g_load_addons);
        hide();
        clear_remote_players();
        if (g_net_role >= 1) {
            call_hook(g_navigation.teg3dp5_click);
            send_all(QStringLiteral("NW"));
            send_all(QStringLiteral("US"));
        }
        return;
    }
    case SIDE_LOAD:
    case SIDE_SAVE: {
        if (!g_navigation.show_twksaveload)
            return;
        const bool load = n == SIDE_LOAD;
        g_saveload_is_load = load ? 1 : 0;
        saveload_request request;
        request.name_box_shown = !load;
        if (!load)
            request.name = g_save_name.isEmpty() ? QStringLiteral("untitled") : g_save_name;
        request.title = get_text(load ? QStringLiteral("load1") : QStringLiteral("save1"));
        request.action = get_text(load ? QStringLiteral("load2") : QStringLiteral("save2"));
        g_navigation.show_twksaveload(request);
        hide();
        return;
    }
    case SIDE_QUIT: {
        int16_t cancel = 0;
        quit_game(cancel);
        return;
    }
    case SIDE_JOIN:
        if (call_hook(g_navigation.join_caption) != get_text(QStringLiteral("intro_jn11"))) {
            if (out_of_group()) {
                // Joined, but cut off from part of the group by a break of the network: joins it again. Joining
                // again asks every computer for its companies itself once this game has said a date.
                const bool asked = g_net_date_sent;
                rejoin_network_game(QStringLiteral("out of the group, joining again"), {});
                send_all(day_gate_line());
                show_main_message(QStringLiteral("main_jn2a"));
                if (asked)
                    return;
            } else {
                show_main_message(QStringLiteral("main_jn1a"));
            }
        } else {
            call_hook(g_navigation.teg3dp5_click);
            // A group that could not be opened was refused with its reason; the button then still offers to join.
            if (call_hook(g_navigation.join_caption) != get_text(QStringLiteral("intro_jn11"))) {
                // A game is on: the others learn its date at once and wait for it, not from its first day on.
                send_all(day_gate_line());
                show_main_message(QStringLiteral("main_jn2a"));
                check_chatactivate();
            }
        }
        send_all(QStringLiteral("US"));
        return;
    case SIDE_FAME:
        open_over_main(this, g_navigation.show_twkfame);
        return;
    case SIDE_ABOUT:
        show_about(ABOUT_TEXT);
        return;
    case SIDE_HISCORE:
        if (is_computer_company(g_cur_company)) {
            refuse(QStringLiteral("main_ai1a"));
            return;
        }
        call_hook(g_navigation.show_twk_highscore);
        return;
    case SIDE_OPTIONS:
        call_hook(g_navigation.show_twkoptions);
        return;
    case SIDE_CHAT:
        Command_chat_Click();
        return;
    default:
        return;
    }
}

void twkmain::check_chatactivate() {
    if (g_net_role < 1)
        return;
    if (!call_hook(g_navigation.chat_ticked))
        return;
    QWidget* chat = find_form(QStringLiteral("frm_chat"));
    if (chat && chat->isVisible())
        return;
    call_hook(g_navigation.show_frm_chat);
    chat = find_form(QStringLiteral("frm_chat"));
    if (!chat)
        return;
    // Centred on the screen and in front of every window.
    chat->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QRect screen = chat->screen() ? chat->screen()->geometry() : QRect(0, 0, 800, 600);
    chat->move(screen.x() + (screen.width() - chat->frameGeometry().width()) / 2,
               screen.y() + (screen.height() - chat->frameGeometry().height()) / 2);
    chat->show();
}

void twkmain::Command_chat_Click() {
    if (g_net_role < 1) {
        call_hook(g_hooks.kit.show_warning, g_game_title, QStringLiteral("Network not connected - Try join"));
        return;
    }
    const QString alias = ask_plain_line(this, QStringLiteral("Alias name"), QStringLiteral("Enter your alias name"));
    if (alias.isEmpty())
        return;
    call_hook(g_navigation.start_chat, alias);
}
