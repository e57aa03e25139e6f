// The player entry screen: its controls and places, activation, the counter, continue and back.
#include "screens/startup/twkuserentry.h"

#include "game/quit.h"
#include "screens/main/twkmain.h"
#include "screens/startup/form_helpers.h"
#include "screens/startup/twkintro1.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "newgame/new_game.h"
#include "platform/event_loop.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"
#include "platform/widgets/type_ahead.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/placement.h"
#include "screens/kit/name_entry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>

#include <algorithm>
#include <numeric>

namespace {

namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect Label_player{40, 264, 300, 30};
constexpr control_rect teg3dp1{472, 543, 120, 30};
constexpr control_rect teg3dp2{40, 543, 120, 30};
// One corner serves both frames, so hiding one and showing the other swaps the pages in place.
constexpr int16_t FRAME_X = 40;
constexpr int16_t FRAME_Y = 290;
// Both frames keep their designed size, in twips: the contract page and the home-port page.
constexpr std::array<std::array<int32_t, 2>, 2> FRAME_TWIPS = {{{8775, 3135}, {8775, 3735}}};
// do_pos_user reads this table with the index it uses for Frame1, so entry 0 must stay the
// contract page and entry 1 the home-port page. At 15 twips to a pixel they are 585 by 209 and 585
// by 249 pixels; the inner places below have to fit within that.
static_assert(FRAME_TWIPS.size() == 2);
// Inside the contract page
constexpr control_rect Label1_name{8, 24, 73, 17};
constexpr control_rect Text1_name{80, 24, 161, 19};
constexpr control_rect Label1_company{8, 48, 73, 17};
constexpr control_rect Text1_company{80, 48, 161, 19};
constexpr control_rect Line1{248, 16, 1, 176};
constexpr control_rect Label2{264, 24, 281, 129};
constexpr control_rect Option_comp_myself{272, 168, 113, 17};
constexpr control_rect Option_comp_computer{392, 168, 153, 17};
// Inside the home-port page
constexpr control_rect Label3{8, 24, 145, 17};
constexpr control_rect List1{8, 40, 137, 186};
constexpr control_rect Label4{152, 24, 137, 17};
constexpr control_rect Label_info{152, 40, 129, 121};
constexpr control_rect Label5{152, 176, 129, 65};
// Gives the size of the globe's widget and also of its picture buffer, both set in build_controls,
// so the two stay equal when this changes.
constexpr control_rect Picbuf_erde1{288, 16, 281, 217};
} // namespace layout

// The counter stands on the dark background picture.
constexpr QColor COUNTER_TEXT(232, 206, 146);

} // namespace

// The order matters: connect_signals and Form_Load use the control pointers that build_controls
// fills. Form_Load only colours, sizes and places the form; texts in the player's language and the
// start of the entry come with Form_Activate.
twkuserentry::twkuserentry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkuserentry"));
    use_form_font(this);
    build_controls();
    connect_signals();
    Form_Load();
}

twkuserentry::~twkuserentry() = default;

// The controls of a page are children of its group box, so they hide and show with it and their
// places count from its corner. The English captions set here are mostly placeholders that
// Form_Activate replaces by key.
void twkuserentry::build_controls() {
    Image_main = make_control<QLabel>(this, QStringLiteral("Image_main"));
    Label_player = make_control<QLabel>(this, QStringLiteral("Label_player"));
    Label_player->setText(QStringLiteral("Player 1 of "));
    QPalette counter = Label_player->palette();
    counter.setColor(QPalette::WindowText, COUNTER_TEXT);
    Label_player->setPalette(counter);
    Frame1[0] = make_control<QGroupBox>(this, QStringLiteral("Frame1(0)"));
    Frame1[0]->setTitle(QStringLiteral("Shipowners Business Contract:"));
    Frame1[1] = make_control<QGroupBox>(this, QStringLiteral("Frame1(1)"));
    Frame1[1]->setTitle(QStringLiteral("Choose your homeport:"));
    teg3dp1 = make_control<QPushButton>(this, QStringLiteral("teg3dp1"));
    teg3dp1->setText(QStringLiteral("continue->"));
    teg3dp2 = make_control<QPushButton>(this, QStringLiteral("teg3dp2"));
    teg3dp2->setText(QStringLiteral("<-back"));

    QGroupBox* contract = Frame1[0];
    Label1[0] = make_control<QLabel>(contract, QStringLiteral("Label1(0)"));
    Label1[0]->setText(QStringLiteral("Name:"));
    Text1[0] = make_control<QLineEdit>(contract, QStringLiteral("Text1(0)"));
    Label1[1] = make_control<QLabel>(contract, QStringLiteral("Label1(1)"));
    Label1[1]->setText(QStringLiteral("Company"));
    Text1[1] = make_control<QLineEdit>(contract, QStringLiteral("Text1(1)"));
    refuse_control_characters(Text1[0]);
    refuse_control_characters(Text1[1]);
    auto* line = make_control<QFrame>(contract, QStringLiteral("Line1"));
    line->setFrameShape(QFrame::VLine);
    // The line is placed here and not in do_pos_user, because no member keeps a pointer to it.
    place_inner(line, layout::Line1);
    Label2 = make_control<QLabel>(contract, QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Option_comp[0] = make_control<QRadioButton>(contract, QStringLiteral("Option_comp(0)"));
    Option_comp[0]->setText(QStringLiteral("play myself"));
    // Both buttons share one parent, so Qt lets just one be checked. With this one checked from
    // the start there is always an answer for confirm_home_port to read.
    Option_comp[0]->setChecked(true);
    Option_comp[1] = make_control<QRadioButton>(contract, QStringLiteral("Option_comp(1)"));
    Option_comp[1]->setText(QStringLiteral("computer plays"));

    QGroupBox* port = Frame1[1];
    Label3 = make_control<QLabel>(port, QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("Available homeports:"));
    List1 = make_control<typed_list>(port, QStringLiteral("List1"));
    Label4 = make_control<QLabel>(port, QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("Description:"));
    Label_info = make_control<QLabel>(port, QStringLiteral("Label_info"));
    Label_info->setText(QStringLiteral("-"));
    Label_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_info->setWordWrap(true); // "Currency: Singapore dollar" is wider than the column
    Label5 = make_control<QLabel>(port, QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->setText(QStringLiteral(
        "Click and drag to rotate the earth, press Strg / CTRL and click drag for zoom in and out."));
    Picbuf_erde1 = make_control<picbuf_widget>(port, QStringLiteral("Picbuf_erde1"));
    place_inner(Picbuf_erde1, layout::Picbuf_erde1);
    // A black picture stands in the buffer until draw_earth first draws the globe, on entering the
    // home-port page.
    Picbuf_erde1->buffer().create_blank(layout::Picbuf_erde1.w, layout::Picbuf_erde1.h, COLOUR_BLACK);
}

void twkuserentry::connect_signals() {
    connect(teg3dp1, &QPushButton::clicked, this, &twkuserentry::teg3dp1_Click);
    connect(teg3dp2, &QPushButton::clicked, this, &twkuserentry::teg3dp2_Click);
    for (QRadioButton* b : Option_comp)
        connect(b, &QRadioButton::clicked, this, &twkuserentry::Option_comp_Click);
    // This signal also comes when code changes the selection, not just on a click: clearing the
    // list after a confirmed company can run List1_Click too, with nothing selected.
    connect(List1, &QListWidget::itemSelectionChanged, this, &twkuserentry::List1_Click);
    connect(Picbuf_erde1, &picbuf_widget::mouse_down, this, &twkuserentry::Picbuf_erde1_MouseDown);
    connect(Picbuf_erde1, &picbuf_widget::mouse_move, this, &twkuserentry::Picbuf_erde1_MouseMove);
    connect(Picbuf_erde1, &picbuf_widget::mouse_up, this, &twkuserentry::Picbuf_erde1_MouseUp);
}

// Each step is guarded by itself, so a failure in one, such as placing the form over the wizard,
// does not keep the later ones from running.
void twkuserentry::Form_Load() {
    failure_record ignored;
    guarded(ignored, "caption", [&] {
        set_back_colour(this, FORM_BACK);
        setWindowTitle(g_game_title);
    });
    guarded(ignored, "size", [&] {
        size_game_form(this);
        // Exactly over the wizard.
        move(intro_form().pos());
    });
    guarded(ignored, "layout", [&] {
        List1->clear();
        do_pos_user();
    });
}

void twkuserentry::do_pos_user() {
    place_on_grid(Image_main, layout::Image_main);
    // The background picture is a sibling of the other controls and would cover those made before
    // it if it were raised; it goes to the bottom of the stack.
    Image_main->lower();
    place_on_grid(Label_player, layout::Label_player);
    place_on_grid(teg3dp1, layout::teg3dp1);
    place_on_grid(teg3dp2, layout::teg3dp2);
    for (std::size_t i = 0; i < Frame1.size(); ++i) {
        place_frame(Frame1[i], layout::FRAME_X, layout::FRAME_Y, layout::FRAME_TWIPS[i][0], layout::FRAME_TWIPS[i][1]);
        set_back_colour(Frame1[i], FRAME_BACK);
    }
    place_inner(Label1[0], layout::Label1_name);
    place_inner(Text1[0], layout::Text1_name);
    place_inner(Label1[1], layout::Label1_company);
    place_inner(Text1[1], layout::Text1_company);
    place_inner(Label2, layout::Label2);
    place_inner(Option_comp[0], layout::Option_comp_myself);
    place_inner(Option_comp[1], layout::Option_comp_computer);
    place_inner(Label3, layout::Label3);
    place_inner(List1, layout::List1);
    place_inner(Label4, layout::Label4);
    place_inner(Label_info, layout::Label_info);
    place_inner(Label5, layout::Label5);
    for (QRadioButton* b : Option_comp)
        set_back_colour(b, FRAME_BACK);
    place_on_grid(Image_main, layout::Image_main);
}

// Starts the entry afresh: first player, contract page, empty boxes, no harbour selected. When
// skip_activation says so, nothing is touched and an entry under way keeps its state.
void twkuserentry::Form_Activate() {
    if (skip_activation())
        return;
    cur_player = 0;
    entry_page = 0;
    write_counter();
    set_caption_key(teg3dp1, "continue1");
    set_caption_key(teg3dp2, "back1");
    teg3dp1->show();
    // The first player's contract page has no page before it. enter_home_port_page enables the
    // button again.
    teg3dp2->setEnabled(false);
    load_picture(Image_main, g_app_path + QStringLiteral("images\\login2a"));
    Frame1[0]->show();
    Frame1[1]->hide();
    List1->clearSelection();
    // Qt keeps the current row apart from the selection, so both are cleared.
    List1->setCurrentRow(-1);
    Text1[0]->clear();
    Text1[1]->clear();
    const std::pair<QWidget*, const char*> captions[] = {
        {Frame1[0], "entryf1"},       {Label1[0], "entryf1a"},   {Label1[1], "entryf1b"},
        {Option_comp[0], "entryf1e"}, {Option_comp[1], "entryf1f"}, {Label2, "entryf1g"},
        {Frame1[1], "entryf2"},       {Label3, "entryf2a"},      {Label4, "entryf2b"},
        {Label5, "entryf2c"},
    };
    for (const auto& [control, key] : captions)
        set_caption_key(control, key);
    // Comes after the boxes were emptied, since the choice of box depends on their contents: here
    // the owner's name gets the keys.
    give_contract_page_the_keys();
    do_events();
}

void twkuserentry::Form_Unload(int16_t& cancel) { quit_game(cancel); }

// continue is the form's default button: an Enter no control takes presses it.
void twkuserentry::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. click() takes the same
    // path as the mouse, so a disabled button ignores it and the handling_ check applies.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        teg3dp1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// quit_game answers through cancel: zero lets the window close, any other value keeps it open.
void twkuserentry::closeEvent(QCloseEvent* event) {
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        event->ignore();
}

// Resets the player and the counter only; the page shown, the boxes and the list stay as they are.
void twkuserentry::clear_user() {
    cur_player = 0;
    write_counter();
}

// cur_player counts from 0 and is shown from 1: with cur_player 0 and noplayers 3 the numbers read
// 1 and 3.
void twkuserentry::write_counter() {
    Label_player->setText(get_text(QStringLiteral("player1")) + QLatin1Char(' ') + QString::number(cur_player + 1) +
                          QLatin1Char(' ') + get_text(QStringLiteral("player2")) + QLatin1Char(' ') +
                          QString::number(noplayers));
}

void twkuserentry::fill_harbour_list() {
    List1->clear();
    // Harbour numbers are sorted, not the harbours themselves, because other data refers to a
    // harbour by its place in g_harbours. A negative count gives an empty list.
    std::vector<int32_t> order(std::size_t(std::max(glob_hafen_cnt, 0)));
    std::iota(order.begin(), order.end(), 0);
    // Case is ignored, and harbours of equal name keep their catalogue order.
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
        return QString::compare(g_harbours.at(std::size_t(a)).name, g_harbours.at(std::size_t(b)).name,
                                Qt::CaseInsensitive) < 0;
    });
    for (const int32_t h : order) {
        auto* item = new QListWidgetItem(g_harbours.at(std::size_t(h)).name, List1);
        // After sorting, the row no longer equals the harbour number, so each item carries its
        // own. With Rotterdam, Bergen and Hamburg as harbours 0, 1 and 2, the rows hold 1, 2 and
        // 0.
        item->setData(Qt::UserRole, h);
    }
}

// Nothing to do on a click: confirm_home_port reads the buttons when the company is entered.
void twkuserentry::Option_comp_Click() {}

void twkuserentry::teg3dp1_Click() {
    // A second press while the handler lets the event loop run is dropped: one company is entered once.
    if (handling_)
        return;
    // The back button checks the same flag, so neither handler can start inside the other while
    // events are being processed.
    handling_ = true;
    if (entry_page == 0)
        confirm_contract();
    else
        confirm_home_port();
    handling_ = false;
}

// Stores nothing: the names stay in the boxes until confirm_home_port reads them, so they must not
// be cleared in between. An empty box gets the focus and a message, and the page stays.
void twkuserentry::confirm_contract() {
    if (Text1[0]->text().isEmpty()) {
        Text1[0]->setFocus();
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QStringLiteral("entry0")));
        return;
    }
    if (Text1[1]->text().isEmpty()) {
        Text1[1]->setFocus();
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QStringLiteral("entry1")));
        return;
    }
    const hourglass busy;
    enter_home_port_page();
}

// The contract page is for typing the names: the first box still empty takes the keys, the owner's when both are
// filled.
void twkuserentry::give_contract_page_the_keys() {
    take_typing_at_once(Text1[1]);
    give_typing_focus(!Text1[0]->text().isEmpty() && Text1[1]->text().isEmpty() ? Text1[1] : Text1[0]);
}

// entry_page changes only after the event loop has run with the new page already visible. A press
// of continue or back in that gap is dropped, because the calling handler holds handling_.
void twkuserentry::enter_home_port_page() {
    teg3dp2->setEnabled(true);
    Frame1[0]->hide();
    Frame1[1]->show();
    do_events(2);
    entry_page = 1;
    // Nothing is chosen on arrival: the description must not show the previous player's harbour.
    Label_info->setText(QStringLiteral("-"));
    reset_globe(globe);
    draw_earth();
}

// Enters the company of cur_player and moves on to the next player or to the game. Without a
// chosen harbour it returns before changing anything, so the player stays on this page.
void twkuserentry::confirm_home_port() {
    const int32_t harbour = selected_harbour();
    if (harbour == NO_HARBOUR) {
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QStringLiteral("entry3")));
        return;
    }
    do_events();
    entry_page = 0;
    company_entry entry;
    entry.owner = Text1[0]->text();
    entry.company = Text1[1]->text();
    entry.harbour = harbour;
    entry.computer = !Option_comp[0]->isChecked();
    QString notice;
    {
        // The block ends the hourglass before a notice is shown.
        const hourglass busy;
        notice = enter_company(cur_player, entry);
    }
    // A notice does not stop the entry: the start money and the step to the next player follow
    // either way.
    if (!notice.isEmpty())
        call_hook(g_hooks.kit.show_message, objectName(), notice);
    intro_form().set_timebox();
    give_start_money(cur_player);
    List1->clearSelection();
    List1->setCurrentRow(-1);
    Text1[0]->clear();
    Text1[1]->clear();
    // The company and its start money above go to the player just confirmed, so the step comes
    // after them. With noplayers 3, players 0 and 1 lead back to the contract page; after player 2
    // the value is 3 and the game starts.
    ++cur_player;
    if (cur_player < noplayers) {
        do_events();
        Frame1[0]->show();
        Frame1[1]->hide();
        write_counter();
        give_contract_page_the_keys();
        return;
    }
    hand_over_to_main();
}

// The main screen is shown before this form hides, so one of the two is always up. The session
// start is taken just before that.
void twkuserentry::hand_over_to_main() {
    do_events();
    {
        const hourglass busy;
        do_events();
        Label_player->clear();
        do_events(3);
        intro_form().set_timebox();
        g_session_start = QDateTime::currentDateTime();
    }
    show_main_screen();
    do_events(2);
    hide();
}

// Steps back one page. From a home-port page it leads to the same player's contract page, with the
// names still in the boxes; from a contract page it leads to the previous player's home-port page.
// Starting at the second player's contract page, one press gives the first player's home port, the
// next that player's contract page, where the button is disabled.
void twkuserentry::teg3dp2_Click() {
    if (handling_)
        return;
    handling_ = true;
    if (entry_page == 1) {
        entry_page = 0;
        Frame1[0]->show();
        Frame1[1]->hide();
        give_contract_page_the_keys();
        do_events(3);
        if (cur_player == 0)
            teg3dp2->setEnabled(false);
    } else if (cur_player > 0) {
        // Lowered first, because the counter and the company record below are those of the earlier
        // player. That record stays in g_companies; confirming again calls enter_company with the
        // same index.
        --cur_player;
        write_counter();
        Frame1[0]->hide();
        Frame1[1]->show();
        do_events(3);
        entry_page = 1;
        // The boxes hold the later company's names or nothing: confirming this page again would found the company
        // under those. It gets back the names and the player it was confirmed with.
        const CompanyRecord& record = g_companies.at(std::size_t(cur_player));
        Text1[0]->setText(record.namereeder);
        Text1[1]->setText(record.companyname);
        // Only an aiplayer of 1 selects the computer; any other value selects playing oneself.
        // setChecked sends no clicked signal, and checking one button releases the other.
        Option_comp[record.aiplayer == 1 ? 1 : 0]->setChecked(true);
        reset_globe(globe);
        draw_earth();
        // Its home port chosen again, as the description and the globe show it: continue confirms it as it was.
        choose_harbour(record.hometown);
    }
    handling_ = false;
}

// One form serves the whole run and is made on first use. QPointer turns null when its object is
// deleted, which is what makes the test below work.
twkuserentry& userentry_form() {
    static QPointer<twkuserentry> form; // a form deleted (by a test) is made again
    if (!form)
        form = new twkuserentry;
    return *form;
}

void show_user_entry() {
    twkuserentry& entry = userentry_form();
    present_form(entry);
    // Called directly after the form is presented, so each opening begins again with the first
    // player unless skip_activation prevents it.
    entry.Form_Activate();
}
