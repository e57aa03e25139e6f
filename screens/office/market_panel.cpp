// The office's freight market panel (Picture_res): filters, harbour and ship lists, offer grid, reservation box.
#include "screens/office/market_panel.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/type_ahead.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/navigation.h"
#include "screens/office/list_boxes.h"
#include "screens/office/twkbuero.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

// Places inside Picture_res (frames) and inside their frames (their controls), logical pixels.
namespace layout {
// Each rect is x, y, width, height, as inner() reads them. The grid ends at y 16 + 217 = 233,
// which leaves 7 pixels before the row of frames at y 240.
constexpr control_rect VSFlexGrid2{8, 16, 785, 217};
constexpr control_rect Frame_continents{8, 240, 137, 145};
constexpr control_rect Frame_continent{152, 240, 137, 145};
constexpr control_rect Frame_frinfo{296, 240, 465, 169};
constexpr control_rect Image1{8, 16, 121, 137};
constexpr control_rect Label_resinfo{136, 24, 313, 105};
constexpr control_rect Text_use{136, 136, 65, 19};
constexpr control_rect Label_use{208, 136, 80, 19};
constexpr control_rect Command23{296, 128, 153, 33};
// Below the destination frame, whose last option ("South America") the frame's title covered one row higher.
constexpr control_rect Frame_sel{152, 392, 137, 130};
constexpr control_rect Command30{8, 392, 137, 25};
constexpr control_rect List_h2{8, 424, 137, 121};
constexpr control_rect Label_yships{296, 440, 137, 16};
constexpr control_rect List_s2{296, 456, 137, 134};
// Frame_sel ends at y 392 + 130 = 522, so this frame begins 4 pixels below it. Its three options
// end at 16 + 3 * 16 = 64, inside the height of 68.
constexpr control_rect Frame_com{152, 526, 137, 68};
constexpr control_rect Command_resret{8, 552, 137, 25};
// Option i stands at y 16 + 16 * i in its frame. The eighth option of a continent frame starts at
// 128 and ends at 144, just inside the frame's 145: a ninth option or a larger step would be cut
// off.
constexpr int16_t OPTION_X = 8, OPTION_W = 121, OPTION_H = 16, OPTION_TOP = 16, OPTION_STEP = 16;
} // namespace layout

// The sea event's picture frames its film and texts in two dark panels that the market's grid and frames
// only half covered: the market stands on the office's plain slate instead.
const QColor MARKET_BACK(69, 68, 76);
// The filter frames and the worldwide button are 137 pixels wide: "Destination Continent" and "show freight
// worldwide" fit them only in this type.
constexpr double FILTER_POINTS = 8;
const QColor FRAME_BACK(241, 241, 242); // the office's pages
// The position in this array is the option's index in both continent groups, and it is also the
// number handed to the engine. The order must therefore not be changed for looks alone.
const std::array<const char*, 8> CONTINENT_KEYS = {"bu_fr_ofr1",  "bu_fr_cont1", "bu_fr_cont2", "bu_fr_cont3",
                                                   "bu_fr_cont4", "bu_fr_cont5", "bu_fr_cont6", "bu_fr_cont7"};
// Five keys for the six buttons of Option1: set_captions writes the sixth caption itself.
const std::array<const char*, 5> TYPE_KEYS = {"bu_fr_ofr1", "bu_fr_ofr2", "bu_fr_ofr3", "bu_fr_ofr4", "bu_fr_ofr5"};
const std::array<const char*, 3> STARS = {"  * * *", " * * * *", "* * * * *"};

QString text_of(const char* key) { return get_text(QString::fromLatin1(key)); }

template <typename Control> Control* control(QWidget* parent, const QString& name) {
    return kit_controls::make<Control>(parent, name);
}

void inner(QWidget* c, const control_rect& r) { place_control_inner(c, r.x, r.y, r.w, r.h); }

// An option group: its buttons named "Name(i)", one above the other, exclusive within their frame.
template <std::size_t N> void make_options(std::array<QRadioButton*, N>& options, QGroupBox* frame, const char* name) {
    // The object name carries the index: "Option2" with i = 2 gives "Option2(2)".
    for (std::size_t i = 0; i < N; ++i)
        options[i] = control<QRadioButton>(frame, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
}

template <std::size_t N> void place_options(std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        place_control_inner(options[i], layout::OPTION_X, int16_t(layout::OPTION_TOP + layout::OPTION_STEP * int(i)),
                            layout::OPTION_W, layout::OPTION_H);
}

// setChecked sends no clicked signal, so ticking from code runs none of the panel's click
// handlers. Qt does not let the checked button of an exclusive group be unchecked directly: the
// old one goes out when the new one is checked. An index outside 0 to N - 1 thus leaves the
// present choice standing.
template <std::size_t N> void tick(std::array<QRadioButton*, N>& options, int16_t index) {
    for (std::size_t i = 0; i < N; ++i)
        options[i]->setChecked(int(i) == index);
}

} // namespace

// Makes the controls, ticks the first option of each group and connects the handlers. Places come
// from do_pos(), most captions from set_captions() at each opening. The office's Picture_res must
// already exist, as it is the parent of the page's controls. Most handlers follow one path: the
// input goes into the engine, the engine works on it, and show_engine() brings the result back to
// the controls.
market_panel::market_panel(twkbuero& office) : QObject(&office), office_(office) {
    QWidget* p = office.Picture_res;
    Image_back = control<QLabel>(p, QStringLiteral("Image_back"));
    Image_back->setScaledContents(true);
    QPalette slate = Image_back->palette();
    slate.setColor(QPalette::Window, MARKET_BACK);
    Image_back->setPalette(slate);
    // A label does not paint its background by itself; without this the slate colour of the
    // palette would not be seen.
    Image_back->setAutoFillBackground(true);
    // The view is built over the engine's own grid, so what the engine writes there needs no
    // copying into the widget. It stays hidden until show_engine() finds grid_shown set.
    VSFlexGrid2 = new grid_view(engine.VSFlexGrid2, p);
    VSFlexGrid2->setObjectName(QStringLiteral("VSFlexGrid2"));
    VSFlexGrid2->hide();
    Frame_continents = control<QGroupBox>(p, QStringLiteral("Frame_continents"));
    Frame_continent = control<QGroupBox>(p, QStringLiteral("Frame_continent"));
    Frame_frinfo = control<QGroupBox>(p, QStringLiteral("Frame_frinfo"));
    Frame_sel = control<QGroupBox>(p, QStringLiteral("Frame_sel"));
    Frame_com = control<QGroupBox>(p, QStringLiteral("Frame_com"));
    QFont filter_type = p->font();
    filter_type.setPointSizeF(FILTER_POINTS);
    for (QGroupBox* f : {Frame_continents, Frame_continent, Frame_frinfo, Frame_sel, Frame_com}) {
        f->setFont(filter_type);
        QPalette light = f->palette();
        light.setColor(QPalette::Window, FRAME_BACK);
        f->setPalette(light);
        f->setAutoFillBackground(true);
    }
    make_options(Option_continents, Frame_continents, "Option_continents");
    make_options(Option_continent, Frame_continent, "Option_continent");
    make_options(Option1, Frame_sel, "Option1");
    make_options(Option2, Frame_com, "Option2");
    Check_resonly = control<QCheckBox>(Frame_sel, QStringLiteral("Check_resonly"));
    Image1 = control<QLabel>(Frame_frinfo, QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Label_resinfo = control<QLabel>(Frame_frinfo, QStringLiteral("Label_resinfo"));
    Label_resinfo->setWordWrap(true);
    Label_resinfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text_use = control<QLineEdit>(Frame_frinfo, QStringLiteral("Text_use"));
    Label_use = control<QLabel>(Frame_frinfo, QStringLiteral("Label_use"));
    Command23 = control<QPushButton>(Frame_frinfo, QStringLiteral("Command23"));
    Command30 = control<QPushButton>(p, QStringLiteral("Command30"));
    // This button is a child of the page, not of one of the frames given the small type above, so
    // it has to receive the font itself.
    Command30->setFont(filter_type);
    // A harbour's name typed in makes one pick however long the grid's fill for each letter takes.
    List_h2 = control<typed_list>(p, QStringLiteral("List_h2"));
    Label_yships = control<QLabel>(p, QStringLiteral("Label_yships"));
    List_s2 = control<QListWidget>(p, QStringLiteral("List_s2"));
    Command_resret = control<QPushButton>(p, QStringLiteral("Command_resret"));
    tick(Option1, 0);
    tick(Option2, 0);
    tick(Option_continent, 0);
    tick(Option_continents, 0);

    // The index is captured by value, since the loop's variable is gone when a click comes. The
    // handler is passed as a member pointer, so the same code serves groups of three, six and
    // eight buttons.
    auto on_option = [this](auto& options, void (market_panel::*handler)(int)) {
        for (std::size_t i = 0; i < options.size(); ++i)
            connect(options[i], &QRadioButton::clicked, this, [this, handler, i] { (this->*handler)(int(i)); });
    };
    on_option(Option1, &market_panel::Option1_Click);
    on_option(Option2, &market_panel::Option2_Click);
    on_option(Option_continent, &market_panel::Option_continent_Click);
    on_option(Option_continents, &market_panel::Option_continents_Click);
    connect(Check_resonly, &QCheckBox::clicked, this, &market_panel::Check_resonly_Click);
    // itemSelectionChanged is also sent when code clears a selection, not just on a click. That is
    // why the handlers block a list's signals before they clear it.
    connect(List_h2, &QListWidget::itemSelectionChanged, this, &market_panel::List_h2_Click);
    connect(List_s2, &QListWidget::itemSelectionChanged, this, &market_panel::List_s2_Click);
    connect(Command30, &QPushButton::clicked, this, &market_panel::Command30_Click);
    connect(Command_resret, &QPushButton::clicked, this, &market_panel::Command_resret_Click);
    connect(Command23, &QPushButton::clicked, this, &market_panel::Command23_Click);
    // textEdited is sent for the user's typing but not for setText, so the text that show_engine()
    // writes does not come back here as input.
    connect(Text_use, &QLineEdit::textEdited, this, &market_panel::Text_use_Change);
    connect(VSFlexGrid2, &grid_view::mouse_down, this, [this] { VSFlexGrid2_MouseDown(); });
    connect(VSFlexGrid2, &grid_view::mouse_up, this, [this] { VSFlexGrid2_MouseUp(); });
}

void market_panel::do_pos() {
    place_control_inner(Image_back, 0, 0, 800, 600);
    // The background is as large as the whole page and would cover the other controls if it were
    // not at the bottom of the stack.
    Image_back->lower();
    Command23->setText(text_of("bu_command23"));
    Command30->setText(text_of("bu_command30"));
    Command_resret->setText(text_of("bu_commandreturn"));
    inner(VSFlexGrid2, layout::VSFlexGrid2);
    inner(Frame_continents, layout::Frame_continents);
    inner(Frame_continent, layout::Frame_continent);
    inner(Frame_frinfo, layout::Frame_frinfo);
    inner(Image1, layout::Image1);
    inner(Label_resinfo, layout::Label_resinfo);
    inner(Text_use, layout::Text_use);
    inner(Label_use, layout::Label_use);
    inner(Command23, layout::Command23);
    inner(Frame_sel, layout::Frame_sel);
    inner(Command30, layout::Command30);
    inner(List_h2, layout::List_h2);
    inner(Label_yships, layout::Label_yships);
    inner(List_s2, layout::List_s2);
    inner(Frame_com, layout::Frame_com);
    inner(Command_resret, layout::Command_resret);
    place_options(Option_continents);
    place_options(Option_continent);
    place_options(Option1);
    place_options(Option2);
    // 112 is the row after the six options of Option1: 16 + 6 * 16. With its height of 16 the
    // check box ends at 128, inside the frame's 130. If an option is added, this number must move
    // with it.
    place_control_inner(Check_resonly, layout::OPTION_X, 112, layout::OPTION_W, layout::OPTION_H);
}

// Runs at each opening of the market, so these texts are looked up anew every time. The captions
// of the three push buttons are set in do_pos() instead.
void market_panel::set_captions() {
    Frame_continents->setTitle(text_of("bu_fr_cont0s"));
    Frame_continent->setTitle(text_of("bu_fr_cont0"));
    Frame_frinfo->setTitle(text_of("bu_fr_info1"));
    Frame_sel->setTitle(text_of("bu_fr_sfr1"));
    Frame_com->setTitle(text_of("bu_fr_sfr1b"));
    for (std::size_t i = 0; i < CONTINENT_KEYS.size(); ++i) {
        Option_continent[i]->setText(text_of(CONTINENT_KEYS[i]));
        Option_continents[i]->setText(text_of(CONTINENT_KEYS[i]));
    }
    for (std::size_t i = 0; i < TYPE_KEYS.size(); ++i)
        Option1[i]->setText(text_of(TYPE_KEYS[i]));
    Option1[5]->setText(QStringLiteral("Ferry"));
    for (std::size_t i = 0; i < STARS.size(); ++i)
        Option2[i]->setText(QString::fromLatin1(STARS[i]));
    Check_resonly->setText(text_of("bu_fr_ofr5r"));
    Label_yships->setText(text_of("bu_fr_info2"));
}

// Everything the engine holds, shown; the controls' own signals are quiet meanwhile.
void market_panel::show_engine() {
    // The old value is kept and put back at the end, so a call made while the flag is already set
    // does not clear it too early for the outer one.
    const bool was = showing_;
    showing_ = true;
    VSFlexGrid2->setVisible(engine.grid_shown);
    Label_resinfo->setText(engine.Label_resinfo);
    // setText moves the cursor to the end and drops the selection. Since this also runs after each
    // typed character, an unchanged text is left alone and the user can go on typing in the middle
    // of it.
    if (Text_use->text() != engine.Text_use)
        Text_use->setText(engine.Text_use);
    Label_use->setText(engine.Label_use);
    Frame_com->setVisible(engine.comfort_shown);
    // Of the option groups just this one is set from the engine. Option1 and the two continent
    // groups keep the button that was clicked last.
    tick(Option2, engine.Option2);
    Check_resonly->setChecked(engine.Check_resonly == 1);
    // This switches the picture's visibility alone; the picture itself is loaded in
    // VSFlexGrid2_MouseUp().
    Image1->setVisible(engine.image_shown);
    showing_ = was;
}

// Opens the market for the harbour or place given by woher. The engine is opened before the lists
// are filled and show_engine() comes last, so the controls show the state after opening. The
// office keeps woher in market_from_harbour until Command_resret_Click() sets it back to 0.
void market_panel::show_frachtboerse(int16_t woher) {
    office_.framesweg();
    // Drops any picture from the label, so that its slate background shows.
    Image_back->clear();
    office_.Picture_res->show();
    office_.Picture_res->raise();
    engine.open(woher, office_.office_company);
    office_.market_from_harbour = woher;
    office_.framesweg();
    set_captions();
    // fill_list empties the list first and blocks its signals, so a former selection is gone and
    // List_s2_Click() does not run during the fill.
    fill_list(List_s2, own_ships(office_.office_company));
    display_h2();
    show_engine();
}

// Refilling also drops the selected harbour, without a call of List_h2_Click(): the grid and the
// info text stay as they were.
void market_panel::display_h2() { fill_list(List_h2, engine.display_h2()); }

// Runs when a harbour is selected and also when the selection is lost. Harbour and ship exclude
// each other, so the ship list is cleared first. Without a harbour just the info text is emptied;
// the offers in the grid are not touched here.
void market_panel::List_h2_Click() {
    const std::optional<int16_t> harbour = chosen_data(List_h2);
    {
        const QSignalBlocker quiet(List_s2);
        List_s2->clearSelection();
    }
    if (harbour)
        engine.List_h2_Click(*harbour);
    else
        engine.Label_resinfo.clear();
    show_engine();
}

void market_panel::Command30_Click() {
    for (QListWidget* l : {List_h2, List_s2}) {
        // Unblocked, clearing List_h2 would run List_h2_Click(), which empties the info text and
        // redraws before the engine has handled this button.
        const QSignalBlocker quiet(l);
        l->clearSelection();
    }
    engine.Command30_Click();
    show_engine();
}

void market_panel::List_s2_Click() {
    const std::optional<int16_t> ship = chosen_data(List_s2);
    if (!ship)
        return;
    {
        // The grid shows the ship's cargo now, no harbour's offers: a harbour left highlighted would take no click.
        const QSignalBlocker quiet(List_h2);
        // If this were not blocked, List_h2_Click() would run and clear the ship selection that
        // has just been made, along with the info text.
        List_h2->clearSelection();
        // clearSelection() leaves the current item in place, so it has to be dropped separately.
        List_h2->setCurrentItem(nullptr);
    }
    engine.List_s2_Click(*ship);
    show_engine();
}

void market_panel::Option1_Click(int index) {
    if (showing_)
        return;
    // The engine takes this choice through its own handler. The other filters write their field
    // and then call filter_changed().
    engine.Option1_Click(int16_t(index));
    show_engine();
}

void market_panel::Option2_Click(int index) {
    if (showing_)
        return;
    // The field must be set before filter_changed(), which gets no argument and finds the choice
    // in the engine.
    engine.Option2 = int16_t(index);
    engine.filter_changed();
    show_engine();
}

// Needs no test of showing_, because show_engine() does not set this group.
void market_panel::Option_continent_Click(int index) {
    engine.Option_continent = int16_t(index);
    engine.filter_changed();
    show_engine();
}

// Narrows the harbour list, not the offers: the engine's field is set and List_h2 is filled again.
// Option_continent, with a name one letter shorter, is the group that goes through
// filter_changed().
void market_panel::Option_continents_Click(int index) {
    engine.Option_continents = int16_t(index);
    display_h2();
}

void market_panel::Check_resonly_Click() {
    if (showing_)
        return;
    // The engine holds the tick as a number, 1 or 0, and show_engine() ticks the box for 1 alone.
    engine.Check_resonly = Check_resonly->isChecked() ? 1 : 0;
    engine.filter_changed();
    show_engine();
}

void market_panel::Command_resret_Click() {
    office_.Picture_res->hide();
    office_.market_from_harbour = 0;
    // Unless market_opened_from is 1, closing ends here with the office still open. With 1 the
    // office is hidden as well, and then the return_to_freight hook is called.
    if (engine.market_opened_from != 1)
        return;
    office_.framesweg();
    office_.hide();
    call_hook(g_navigation.return_to_freight);
    do_events(1);
}

void market_panel::VSFlexGrid2_MouseDown() {
    // The cell is handed over on the press; the release passes none to the engine.
    engine.VSFlexGrid2_MouseDown(VSFlexGrid2->mouse_row(), VSFlexGrid2->mouse_col());
}

void market_panel::VSFlexGrid2_MouseUp() {
    engine.VSFlexGrid2_MouseUp();
    // Read after the engine has handled the release, so that flag and file name belong to the same
    // click. With image_shown false no file is loaded, and show_engine() hides the label.
    if (engine.image_shown)
        load_picture_file(Image1, engine.goods_picture);
    show_engine();
}

void market_panel::Text_use_Change() {
    if (showing_)
        return;
    // Text_use_Change() in the engine takes no argument, so the typed text must be stored first.
    // If the engine alters it, show_engine() writes the altered text back into the box.
    engine.Text_use = Text_use->text();
    engine.Text_use_Change();
    show_engine();
}

void market_panel::Command23_Click() {
    // Copied once more, so the reservation uses exactly what stands in the box at the click.
    engine.Text_use = Text_use->text();
    // True leads on to the office's show_binfo(). Either way the panel is refreshed afterwards, so
    // a refusal can show its texts too.
    if (engine.Command23_Click())
        office_.show_binfo();
    show_engine();
}
