// The new-game wizard's form: its controls and places, texts, the page navigation and the hand-over.
#include "screens/startup/twkintro1.h"

#include "screens/navigation.h"
#include "screens/startup/form_helpers.h"
#include "screens/startup/twkuserentry.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "network/mcast_control.h"
#include "newgame/new_game.h"
#include "platform/twips.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/placement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

// Places on the logical 800 x 600 grid; inside a frame, places within the frame.
namespace layout {
// Each row is x, y, width and height. do_pos1 is the reader of these tables, so a control moved
// here needs no change elsewhere unless it changes its parent frame.
constexpr control_rect Image_main{0, 0, 800, 600};
constexpr control_rect teg3dp1{472, 543, 120, 30};
constexpr control_rect teg3dp2{40, 543, 120, 30};
// The notice panel of the opening page lies where the other pages lie: in its designed place it would hang over
// the banner and the pages' frame of the background picture.
constexpr control_rect Frame3{40, 290, 721, 241};
constexpr control_rect Label_info{15, 16, 691, 217};
// All four page frames share this corner; show_page keeps at most one of them visible, so they
// never overlap on the screen.
constexpr int16_t PAGE_X = 40;
constexpr int16_t PAGE_Y = 290;
// Each page keeps its designed size, in twips.
constexpr std::array<std::array<int32_t, 2>, 5> PAGE_TWIPS = {{
    {0, 0},         // no page 0: the opening page has no frame
    {10815, 3615},  // page 1
    {6735, 2535},   // page 2
    {6735, 2775},   // page 3
    {9015, 3615},   // page 4
}};
// do_pos1 indexes the table with the page numbers 1 to 4, so it needs five rows with an empty one
// at 0.
static_assert(PAGE_TWIPS.size() == 5);

// Page 1
constexpr int16_t Option1_x = 24;
constexpr std::array<int16_t, 5> Option1_y = {32, 56, 80, 104, 128};
constexpr int16_t Option1_w = 137, Option1_h = 17;
constexpr control_rect Drive1{176, 16, 257, 21};
constexpr control_rect Dir1{176, 40, 257, 51};
constexpr control_rect File1{176, 96, 257, 58};
constexpr control_rect Command2{176, 160, 257, 17};
constexpr control_rect teg3dp6{176, 184, 257, 25};
constexpr control_rect label_load{8, 216, 641, 25};
constexpr control_rect Command1{16, 184, 145, 25};
constexpr control_rect Check_slow{464, 16, 249, 17};
constexpr control_rect Frame4{464, 40, 249, 169};
constexpr control_rect Check_autosave{8, 16, 233, 17};
constexpr control_rect Label_auto{8, 40, 233, 17};
constexpr control_rect Text_auto{32, 56, 121, 19};
constexpr int16_t Option_everyday_x = 32;
constexpr std::array<int16_t, 3> Option_everyday_y = {80, 104, 128};
constexpr int16_t Option_everyday_w = 209, Option_everyday_h = 17;
constexpr control_rect Check_append{8, 144, 233, 17};

// Page 2
constexpr std::array<control_rect, 3> Option2 = {{{40, 40, 161, 17}, {40, 72, 161, 33}, {40, 104, 201, 49}}};
constexpr control_rect Label7{200, 24, 241, 17}; // wide enough for its whole text
constexpr control_rect Combo1{256, 40, 113, 21};

// Page 3
constexpr std::array<control_rect, 4> Option3 = {{{32, 24, 185, 17}, {32, 48, 185, 17}, {32, 64, 185, 41}, {32, 104, 185, 41}}};
constexpr control_rect Check1_real{32, 144, 289, 33};
constexpr control_rect Check1_stock{224, 24, 209, 17};

// Page 4
constexpr control_rect Frame2_players{8, 16, 73, 217};
// The eight buttons stand in one column: button k lies at y = 24 + 24 * k, so the last, k = 7,
// runs from 192 to 209 and fits the frame's height of 217.
constexpr int16_t Option4_x = 16, Option4_y0 = 24, Option4_dy = 24, Option4_w = 33, Option4_h = 17;
constexpr control_rect Frame2_network{88, 16, 345, 217};
constexpr control_rect Label2{8, 16, 329, 17}; // the whole width: it says whose name it is
constexpr control_rect txtname{8, 32, 137, 19};
constexpr control_rect Label3{8, 56, 177, 17};
constexpr control_rect txtGroup{8, 72, 89, 21};
constexpr control_rect Text_port{100, 72, 50, 19}; // "52122" whole in our fonts, clear of the group box and Label5
constexpr control_rect teg3dp5{8, 104, 137, 17};
constexpr control_rect Label9{8, 128, 153, 17};
constexpr control_rect list_group{8, 144, 321, 67};
// Below the group name's label, which would run into it, and above the protocol list.
constexpr control_rect Label5{152, 36, 185, 105};
constexpr control_rect Label_net{440, 16, 153, 17};
constexpr control_rect List_joined{440, 40, 153, 95};
constexpr control_rect Label8{440, 152, 105, 17};
constexpr control_rect Text_alias{440, 168, 145, 19};
constexpr control_rect Check_chat{440, 192, 153, 17};
} // namespace layout

const QString FRAME_TITLE_STYLE = QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 3px; }");

// The year lists: the Halvard edition's ships begin later.
constexpr int32_t HALVARD_FIRST_YEAR = 1981;
// Only the year first shown in the box; the list itself starts at HALVARD_FIRST_YEAR.
constexpr int32_t HALVARD_DEFAULT_YEAR = 1985;
constexpr int32_t DEFAULT_YEAR = 1980;

// Gives a control array's element its name: "Frame1" and 2 make "Frame1(2)".
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i); }

template <std::size_t N> int16_t checked_index(const std::array<QRadioButton*, N>& buttons) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i] && buttons[i]->isChecked())
            return int16_t(i);
    // No button is checked. Callers get -1 and must not use it as an index unchecked;
    // show_live_options tests the range for this reason.
    return -1;
}

// One group of the wizard's option buttons, name(0) .. name(N - 1), the first one chosen.
template <std::size_t N>
QButtonGroup* make_option_group(QWidget* parent, const char* name, std::array<QRadioButton*, N>& buttons) {
    // A QButtonGroup is exclusive by default, so checking one button unchecks the others of its
    // array. The ids equal the array indexes, the same numbers checked_index returns.
    auto* group = new QButtonGroup(parent->window());
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = make_control<QRadioButton>(parent, indexed(name, int(i)));
        group->addButton(buttons[i], int(i));
    }
    // With one button checked from the start, checked_index finds an answer as soon as the group
    // is built.
    buttons[0]->setChecked(true);
    return group;
}

template <std::size_t N> void set_back_colours(const std::array<QRadioButton*, N>& buttons, const QColor& colour) {
    for (QRadioButton* b : buttons)
        set_back_colour(b, colour);
}

} // namespace

twkIntro1::twkIntro1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkIntro1"));
    use_form_font(this);
    // The order matters: connect_signals needs every control to exist and stores their first
    // values in the globals, and Form_Load then fills the controls.
    build_controls();
    connect_signals();
    Form_Load();
}

twkIntro1::~twkIntro1() = default;

void twkIntro1::build_controls() {
    Image_main = make_control<QLabel>(this, "Image_main");
    teg3dp1 = make_control<QPushButton>(this, "teg3dp1");
    guard_longer(teg3dp1); // continue turns a page and stays under the pointer
    teg3dp2 = make_control<QPushButton>(this, "teg3dp2");
    Frame3 = make_control<QGroupBox>(this, "Frame3");
    Frame3->setTitle(QStringLiteral("Info"));
    Label_info = make_control<QLabel>(Frame3, "Label_info");
    Label_info->setWordWrap(true);
    Label_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The pages are numbered from 1, matching wizard_page, and Frame1[0] is never made, so loops
    // over the pages must start at 1. All start hidden, which leaves the notice panel Frame3
    // showing for page 0.
    for (int i = 1; i <= 4; ++i) {
        Frame1[std::size_t(i)] = make_control<QGroupBox>(this, indexed("Frame1", i));
        Frame1[std::size_t(i)]->hide();
    }
    build_page1();
    build_page2();
    build_page3();
    build_page4();
    // The pages' and panels' titles stand clear of the frame's left edge rather than pressed against it.
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        frame->setStyleSheet(FRAME_TITLE_STYLE);
}

void twkIntro1::build_page1() {
    QGroupBox* page = Frame1[1];
    make_option_group(page, "Option1", Option1);
    Drive1 = make_control<QComboBox>(page, "Drive1");
    Dir1 = make_control<QListWidget>(page, "Dir1");
    File1 = make_control<QListWidget>(page, "File1");
    // Several files may be marked at once. Because of this, advance counts the selected entries
    // before it offers to load one.
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Command2 = make_control<QPushButton>(page, "Command2");
    teg3dp6 = make_control<QPushButton>(page, "teg3dp6");
    label_load = make_control<QLabel>(page, "label_load");
    Command1 = make_control<QPushButton>(page, "Command1");
    Check_slow = make_control<QCheckBox>(page, "Check_slow");
    Frame4 = make_control<QGroupBox>(page, "Frame4");
    Check_autosave = make_control<QCheckBox>(Frame4, "Check_autosave");
    // This default and the name below are set before any signal is connected; the store at the end
    // of connect_signals carries them to the globals.
    Check_autosave->setChecked(true);
    Label_auto = make_control<QLabel>(Frame4, "Label_auto");
    Text_auto = make_control<QLineEdit>(Frame4, "Text_auto");
    Text_auto->setText(QStringLiteral("untitled"));
    make_option_group(Frame4, "Option_everyday", Option_everyday);
    Check_append = make_control<QCheckBox>(Frame4, "Check_append");
}

void twkIntro1::build_page2() {
    QGroupBox* page = Frame1[2];
    make_option_group(page, "Option2", Option2);
    Label7 = make_control<QLabel>(page, "Label7");
    Label7->setText(QStringLiteral("Start Year (will affect available ships:)"));
    Combo1 = make_control<QComboBox>(page, "Combo1");
    // A year can be typed as well as picked. NoInsert keeps typed text out of the list, yet
    // set_timebox still gets it, because it reads the box's current text.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
}

void twkIntro1::build_page3() {
    QGroupBox* page = Frame1[3];
    make_option_group(page, "Option3", Option3);
    // Element 0 is the stock exchange and element 1 the real ship option; choices and do_pos1 rely
    // on these positions.
    for (int i = 0; i < 2; ++i)
        Check1[std::size_t(i)] = make_control<QCheckBox>(page, indexed("Check1", i));
    // The stock exchange opens in every game, whatever this option says: the box shows it open, and it cannot be
    // changed here (an unticked grey box told the player the exchange was closed).
    Check1[0]->setChecked(true);
    Check1[0]->setEnabled(false);
}

void twkIntro1::build_page4() {
    QGroupBox* page = Frame1[4];
    Frame2[0] = make_control<QGroupBox>(page, indexed("Frame2", 0));
    Frame2[1] = make_control<QGroupBox>(page, indexed("Frame2", 1));
    make_option_group(Frame2[0], "Option4", Option4);
    // The buttons read 1 to 8 but their indexes run from 0 to 7: with "3" chosen, choices hands
    // over companies = 2.
    for (std::size_t k = 0; k < Option4.size(); ++k)
        Option4[k]->setText(QString::number(k + 1));
    QGroupBox* net = Frame2[1];
    Label2 = make_control<QLabel>(net, "Label2");
    Label2->setText(QStringLiteral("this computer's name, not another's:"));
    txtname = make_control<QLineEdit>(net, "txtname");
    txtname->setText(QStringLiteral("twkdefault"));
    Label3 = make_control<QLabel>(net, "Label3");
    Label3->setText(QStringLiteral("Multicast IP, Port:"));
    txtGroup = make_control<QLineEdit>(net, "txtGroup");
    txtGroup->setText(QStringLiteral("231.31.31.31"));
    Text_port = make_control<QLineEdit>(net, "Text_port");
    Text_port->setText(QStringLiteral("52122"));
    teg3dp5 = make_control<QPushButton>(net, "teg3dp5");
    Label9 = make_control<QLabel>(net, "Label9");
    Label9->setText(QStringLiteral("protocol for test purpose:"));
    list_group = make_control<QListWidget>(net, "list_group");
    Label5 = make_control<QLabel>(net, "Label5");
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_net = make_control<QLabel>(page, "Label_net");
    Label_net->setText(QStringLiteral("current users:"));
    List_joined = make_control<QListWidget>(page, "List_joined");
    Label8 = make_control<QLabel>(page, "Label8");
    Label8->setText(QStringLiteral("chat alias name:"));
    Text_alias = make_control<QLineEdit>(page, "Text_alias");
    Check_chat = make_control<QCheckBox>(page, "Check_chat");
    Check_chat->setText(QStringLiteral("chat activation"));
}

void twkIntro1::connect_signals() {
    connect(teg3dp1, &QPushButton::clicked, this, &twkIntro1::advance);
    connect(teg3dp2, &QPushButton::clicked, this, &twkIntro1::back);
    connect(Command1, &QPushButton::clicked, this, &twkIntro1::Command1_Click);
    Command1->installEventFilter(this);
    connect(teg3dp5, &QPushButton::clicked, this, &twkIntro1::Teg3dp5_Click);
    // The activated signal comes only from the player's own choice, so filling the box or setting
    // its current entry from code does not start a change of drive.
    connect(Drive1, &QComboBox::activated, this, &twkIntro1::Drive1_Change);
    // An entry's text is an indented short name and no usable path; the full path travels in
    // Qt::UserRole, where fill_folder_list puts it.
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        show_folder(item->data(Qt::UserRole).toString());
    });
    connect(File1, &QListWidget::itemClicked, this, &twkIntro1::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &twkIntro1::teg3dp6_Click);
    connect(teg3dp6, &QPushButton::clicked, this, &twkIntro1::teg3dp6_Click);
    connect(Command2, &QPushButton::clicked, this, &twkIntro1::Command2_Click);
    // The game reads these from the globals, never from the controls.
    for (QCheckBox* box : {Check_slow, Check_autosave, Check_append})
        connect(box, &QCheckBox::toggled, this, &twkIntro1::store_live_options);
    // A new choice toggles two buttons, the old one off and the new one on, so the store runs
    // twice. Each run reads all the controls afresh, so the last leaves the final state.
    for (QRadioButton* b : Option_everyday)
        connect(b, &QRadioButton::toggled, this, &twkIntro1::store_live_options);
    connect(Text_auto, &QLineEdit::textChanged, this, &twkIntro1::store_live_options);
    connect(txtname, &QLineEdit::textChanged, this, [](const QString& name) { g_net_name = name; });
    // The defaults were set before the connections existed, so no signal has reported them.
    // Without these two lines the globals would miss them until the player's first change.
    store_live_options();
    g_net_name = txtname->text();
}

void twkIntro1::Form_Load() {
    // Every step on its own: a missing picture or an unreadable drive leaves its control as it was.
    failure_record ignored;
    guarded(ignored, "caption", [&] {
        setWindowTitle(g_game_title);
        set_back_colour(this, FORM_BACK);
    });
    guarded(ignored, "buttons", [&] {
        teg3dp1->show();
        // The opening page has nothing before it; advance enables the button when it leaves that
        // page.
        teg3dp2->setEnabled(false);
    });
    guarded(ignored, "picture", [&] { load_picture(Image_main, g_app_path + QStringLiteral("images\\login1a")); });
    guarded(ignored, "browser", [&] { init_browser(); });
    guarded(ignored, "years", [&] {
        const bool halvard = g_edition_halvard != 0;
        Combo1->clear();
        // Both ends are included. The list is cleared first, so loading the form again does not
        // double the years.
        for (int32_t y = halvard ? HALVARD_FIRST_YEAR : FIRST_START_YEAR; y <= LAST_START_YEAR; ++y)
            Combo1->addItem(QString::number(y));
        // Only the edit text is set. currentText of an editable box returns that text, so an
        // untouched box gives 1985 in the Halvard edition, not the 1981 of its first row.
        Combo1->setEditText(QString::number(halvard ? HALVARD_DEFAULT_YEAR : DEFAULT_YEAR));
    });
}

void twkIntro1::init_langs1() {
    failure_record ignored;
    guarded(ignored, "picture", [&] { load_picture(Image_main, g_app_path + QStringLiteral("images\\login1a")); });
    guarded(ignored, "size", [&] {
        // The form gets its size first, because that size is the fallback when no start-up screen
        // is found.
        size_game_form(this);
        // The wizard lies where the start-up screen lay: centred by the start-up screen's size.
        const QWidget* start = find_form(QStringLiteral("twkstart1"));
        const QSize below = start ? start->size() : size();
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->geometry();
            // Half of what is left over on each side: a form of 800 x 600 on a screen of 1920 x
            // 1080 goes to (560, 240).
            move((area.width() - below.width()) / 2, (area.height() - below.height()) / 2);
        }
    });
    wizard_page = 0;
    do_pos1();
    set_captions();
}

void twkIntro1::set_captions() {
    // Both texts are kept in members, and the button starts with the joining one. The
    // set_join_caption hook can put another caption on it later.
    join_text = get_text(QStringLiteral("intro_jn11"));
    leave_text = get_text(QStringLiteral("intro_jn12"));
    teg3dp5->setText(join_text);
    // Frames, buttons and labels can share one table because set_caption picks the text or the
    // title by the control's type. The last row replaces the text that build_page4 gave Label2.
    const std::pair<const char*, QWidget*> captions[] = {
        {"continue1", teg3dp1},        {"back1", teg3dp2},           {"intro_onliup", Command1},
        {"del_infocmd", Command2},     {"introf2", Frame1[1]},       {"introf2a", Option1[0]},
        {"introf2b", Option1[1]},      {"introf2c", Option1[2]},     {"introf2d", Option1[3]},
        {"introf2e", Option1[4]},      {"introf2f", teg3dp6},        {"introf3", Frame1[2]},
        {"introf3a", Option2[0]},      {"introf3b", Option2[1]},     {"introf3c", Option2[2]},
        {"introf4", Frame1[3]},        {"introf4a", Option3[0]},     {"introf4b", Option3[1]},
        {"introf4c", Option3[2]},      {"introf4bc2", Option3[3]},   {"intro4d", Check1[1]},
        {"intro4e", Check1[0]},        {"introf5", Frame1[4]},       {"introf5a", Frame2[0]},
        {"introf5b", Frame2[1]},       {"introf5c", Label5},         {"intro_app1", Check_slow},
        {"intro_auto1", Frame4},       {"intro_auto2", Check_autosave}, {"intro_auto3", Label_auto},
        {"intro_auto4", Check_append}, {"intro_auto5a", Option_everyday[0]}, {"intro_auto5b", Option_everyday[1]},
        {"intro_auto5c", Option_everyday[2]}, {"intro_jn_name", Label2},
    };
    // The keys are looked up at each call, so running this again after a change of language renews
    // the captions.
    for (const auto& [key, control] : captions)
        set_caption_key(control, key);
}

void twkIntro1::do_pos1() {
    // Only the corner is shared; each page keeps its own size. Page 2, 6735 x 2535 twips, comes to
    // 449 x 169 pixels at 15 twips to the pixel.
    for (int i = 1; i <= 4; ++i)
        place_frame(Frame1[std::size_t(i)], layout::PAGE_X, layout::PAGE_Y, layout::PAGE_TWIPS[std::size_t(i)][0],
                    layout::PAGE_TWIPS[std::size_t(i)][1]);
    // The list names its element type because the controls are of different classes; a braced list
    // of mixed pointers would not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1[1], Frame1[2], Frame1[3], Frame1[4], Frame2[0], Frame2[1],
                                                      Frame3, Frame4, Check1[0], Check1[1], Check_autosave,
                                                      Check_append, Check_slow})
        set_back_colour(w, FRAME_BACK);
    set_back_colours(Option1, FRAME_BACK);
    set_back_colours(Option2, FRAME_BACK);
    set_back_colours(Option3, FRAME_BACK);
    set_back_colours(Option4, FRAME_BACK);
    set_back_colours(Option_everyday, FRAME_BACK);
    place_on_grid(Image_main, layout::Image_main);
    // The background picture covers the whole form, so it must lie at the bottom of the stack or
    // it would hide the pages and buttons.
    Image_main->lower();
    place_on_grid(teg3dp1, layout::teg3dp1);
    place_on_grid(teg3dp2, layout::teg3dp2);
    place_on_grid(Frame3, layout::Frame3);
    place_inner(Label_info, layout::Label_info);
    // The controls inside the pages keep their places within their frames.
    for (int i = 0; i < 5; ++i)
        place_inner(Option1[std::size_t(i)], {layout::Option1_x, layout::Option1_y[std::size_t(i)], layout::Option1_w,
                                              layout::Option1_h});
    place_inner(Drive1, layout::Drive1);
    place_inner(Dir1, layout::Dir1);
    place_inner(File1, layout::File1);
    place_inner(Command2, layout::Command2);
    place_inner(teg3dp6, layout::teg3dp6);
    place_inner(label_load, layout::label_load);
    place_inner(Command1, layout::Command1);
    place_inner(Check_slow, layout::Check_slow);
    place_inner(Frame4, layout::Frame4);
    place_inner(Check_autosave, layout::Check_autosave);
    place_inner(Label_auto, layout::Label_auto);
    place_inner(Text_auto, layout::Text_auto);
    for (int i = 0; i < 3; ++i)
        place_inner(Option_everyday[std::size_t(i)], {layout::Option_everyday_x, layout::Option_everyday_y[std::size_t(i)],
                                                      layout::Option_everyday_w, layout::Option_everyday_h});
    place_inner(Check_append, layout::Check_append);
    for (int i = 0; i < 3; ++i)
        place_inner(Option2[std::size_t(i)], layout::Option2[std::size_t(i)]);
    place_inner(Label7, layout::Label7);
    place_inner(Combo1, layout::Combo1);
    for (int i = 0; i < 4; ++i)
        place_inner(Option3[std::size_t(i)], layout::Option3[std::size_t(i)]);
    // The indexes run against the order on the page: element 1 goes to the real ship row, element
    // 0 to the stock exchange row.
    place_inner(Check1[1], layout::Check1_real);
    place_inner(Check1[0], layout::Check1_stock);
    place_inner(Frame2[0], layout::Frame2_players);
    // The sum is an int after promotion, and a braced control_rect does not accept narrowing, so
    // the cast is needed.
    for (int k = 0; k < 8; ++k)
        place_inner(Option4[std::size_t(k)], {layout::Option4_x, int16_t(layout::Option4_y0 + layout::Option4_dy * k),
                                              layout::Option4_w, layout::Option4_h});
    place_inner(Frame2[1], layout::Frame2_network);
    place_inner(Label2, layout::Label2);
    place_inner(txtname, layout::txtname);
    place_inner(Label3, layout::Label3);
    place_inner(txtGroup, layout::txtGroup);
    place_inner(Text_port, layout::Text_port);
    place_inner(teg3dp5, layout::teg3dp5);
    place_inner(Label9, layout::Label9);
    place_inner(list_group, layout::list_group);
    place_inner(Label5, layout::Label5);
    place_inner(Label_net, layout::Label_net);
    place_inner(List_joined, layout::List_joined);
    place_inner(Label8, layout::Label8);
    place_inner(Text_alias, layout::Text_alias);
    place_inner(Check_chat, layout::Check_chat);
}

void twkIntro1::show_page(int16_t page) {
    // Page 0 matches none of the four frames, so all of them are hidden and only the notice is
    // left.
    for (int i = 1; i <= 4; ++i)
        Frame1[std::size_t(i)]->setVisible(i == page);
    // The notice is the opening page's content: back there without it the page would be an empty frame.
    Frame3->setVisible(page == 0);
    // advance and back branch on this number, so pages should be turned through here to keep it in
    // step with the visible frame.
    wizard_page = page;
}

void twkIntro1::advance() {
    teg3dp1->show();
    // Whatever page comes next has one before it, so going back is allowed from now on; back
    // disables the button again when it reaches page 0.
    teg3dp2->setEnabled(true);
    switch (wizard_page) {
    case 0:
        for (QRadioButton* b : Option1)
            b->setEnabled(true);
        Option3[2]->setEnabled(true);
        Option3[3]->setEnabled(true);
        Check1[1]->setEnabled(true);
        // Leaving the opening page sets these two defaults, so simulation is 1 and play_time is 4
        // unless the player changes them. Going back to page 0 and on again drops an earlier
        // choice in both groups.
        Option3[1]->setChecked(true);
        Option1[4]->setChecked(true);
        show_page(1);
        break;
    case 1: {
        // Loading is offered only for a single marked file that is also the current entry. With
        // none or several marked, the wizard goes straight to page 2.
        const bool one_chosen = File1->currentRow() >= 0 && File1->selectedItems().size() == 1;
        if (one_chosen && call_hook(g_hooks.kit.ask_yes_no, get_text(QStringLiteral("intro2"))) == 1) {
            // The player said yes: the file is loaded as if the load button had been pressed, and
            // the return skips the turn to page 2.
            teg3dp6_Click();
            return;
        }
        // No current entry, the selection kept.
        File1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        show_page(2);
        break;
    }
    case 2:
        show_page(3);
        break;
    case 3:
        show_page(4);
        break;
    case 4:
        // The last page has no successor: continuing from it passes the choices on and leaves the
        // wizard.
        hand_over();
        break;
    default:
        break;
    }
}

void twkIntro1::back() {
    switch (wizard_page) {
    // Page 1 is apart from the others because the step to the opening page must also disable the
    // back button.
    case 1:
        show_page(0);
        teg3dp1->show();
        teg3dp2->setEnabled(false);
        break;
    case 2:
    case 3:
    case 4:
        // The cast is needed for the int16_t parameter, as the subtraction yields an int. From
        // page 3 this shows page 2; the choices made on either page stay in their controls.
        show_page(int16_t(wizard_page - 1));
        break;
    default:
        break;
    }
}

wizard_choices twkIntro1::choices() const {
    wizard_choices c;
    // The four numbers are button indexes counted from 0, or -1 for a group with nothing checked.
    // They are not the figures printed beside the buttons.
    c.companies = checked_index(Option4);
    c.play_time = checked_index(Option1);
    c.level = checked_index(Option2);
    c.simulation = checked_index(Option3);
    c.real_ship = Check1[1]->isChecked();
    c.stock_market = Check1[0]->isChecked();
    return c;
}

void twkIntro1::hand_over() {
    // The choices are passed on before the entry screen is filled and shown, so that screen opens
    // with the game's options already set. The wizard hides last.
    hand_over_game_options(choices());
    twkuserentry& entry = userentry_form();
    entry.fill_harbour_list();
    show_user_entry();
    hide();
}

void twkIntro1::clear_state() {
    // Turning the page does not reset the option buttons; Option1 and Option3 get their defaults
    // back when advance next leaves page 0.
    show_page(0);
    userentry_form().clear_user();
    clear_start_dates();
}

// The text is passed as it stands, typed or picked; no check of the year is made here.
void twkIntro1::set_timebox() { set_start_date(Combo1->currentText()); }

clock_options twkIntro1::live_options() const {
    clock_options o;
    o.slow_refresh = Check_slow->isChecked();
    o.autosave = Check_autosave->isChecked();
    o.autosave_name = Text_auto->text();
    o.append_date = Check_append->isChecked();
    // 0 to 2 for the chosen button, or -1 when none is checked, a value show_live_options accepts
    // without changing the choice.
    o.autosave_period = checked_index(Option_everyday);
    return o;
}

void twkIntro1::show_live_options(const clock_options& o) {
    // Each setter that changes a control fires store_live_options, which rewrites g_live_options
    // from controls still half old. The argument must therefore be a separate copy and not
    // g_live_options itself, or later fields would be read after being overwritten.
    Check_slow->setChecked(o.slow_refresh);
    Check_autosave->setChecked(o.autosave);
    Text_auto->setText(o.autosave_name);
    Check_append->setChecked(o.append_date);
    // A period outside 0 to 2, such as -1, leaves the present button checked rather than indexing
    // past the array.
    if (o.autosave_period >= 0 && o.autosave_period < int16_t(Option_everyday.size()))
        Option_everyday[std::size_t(o.autosave_period)]->setChecked(true);
    // A control that already had the wanted value sends no signal, so one store is made here in
    // any case; afterwards the globals agree with what is shown.
    store_live_options();
}

// The whole structure is replaced from the controls, so a value written only to g_live_options
// lasts until the next change of one of them.
void twkIntro1::store_live_options() { g_live_options = live_options(); }

twkIntro1& intro_form() {
    // QPointer turns null by itself when the form is deleted, so the test below never sees a
    // dangling pointer. The form is made without a parent and is a window of its own.
    static QPointer<twkIntro1> form; // a form deleted (by a test) is made again
    if (!form)
        form = new twkIntro1;
    return *form;
}

void install_new_game_hooks() {
    // Each hook asks for intro_form() when it is called, not now, so installing the hooks does not
    // build the wizard; the first call that needs it does.
    g_hooks.wizard.set_join_caption = [](const QString& caption) { intro_form().teg3dp5->setText(caption); };
    // Unticking a ticked box fires toggled, so g_live_options follows without a separate store.
    g_hooks.wizard.untick_autosave = [] { intro_form().Check_autosave->setChecked(false); };
    g_hooks.wizard.add_group_log = [](const QString& line) { intro_form().add_group_log(line); };
    // The lines are the complete list, not an addition: the old entries go first, and an empty
    // list leaves the box empty.
    g_hooks.wizard.show_joined_list = [](const QStringList& lines) {
        QListWidget* list = intro_form().List_joined;
        list->clear();
        list->addItems(lines);
    };
    g_hooks.wizard.show_role = [](const QString& caption) { intro_form().Label_net->setText(caption); };
    // The name is captured by value because the inner call runs after this one has returned. With
    // the wizard as the timer's context, the call is dropped if the form is deleted before then.
    g_hooks.wizard.name_taken = [](const QString& name) {
        // After the line's handling: the box waits for the player while more lines come.
        QTimer::singleShot(0, &intro_form(), [name] { intro_form().refuse_taken_name(name); });
    };
    g_navigation.init_langs1 = [] { intro_form().init_langs1(); };
    g_navigation.show_twkIntro1 = show_new_game_wizard;
    g_navigation.clear_intro_state = [] { intro_form().clear_state(); };
    g_navigation.teg3dp5_click = [] { intro_form().Teg3dp5_Click(); };
    // Returns the caption as it stands on the button, including one set through the
    // set_join_caption hook.
    g_navigation.join_caption = [] { return intro_form().teg3dp5->text(); };
    g_navigation.chat_ticked = [] { return intro_form().Check_chat->isChecked(); };
    g_navigation.chat_alias = [] { return intro_form().Text_alias->text(); };
    g_navigation.untick_chat = [] { intro_form().Check_chat->setChecked(false); };
    // The alias and the tick are set before the chat window opens, so chat_alias and chat_ticked
    // already give the new values while it is starting.
    g_navigation.start_chat = [](const QString& alias) {
        twkIntro1& wizard = intro_form();
        wizard.Text_alias->setText(alias);
        wizard.Check_chat->setChecked(true);
        call_hook(g_navigation.show_frm_chat);
    };
}

void show_new_game_wizard() {
    twkIntro1& wizard = intro_form();
    // The form is presented first and its activation handler then called directly, so the handler
    // works on a wizard that has already been put up.
    present_form(wizard);
    wizard.Form_Activate();
}
