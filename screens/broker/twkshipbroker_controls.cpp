// The broker's controls: made, placed and connected; the helpers its files share.
#include "screens/broker/broker_layout.h"
#include "screens/broker/twkshipbroker.h"

#include "platform/twips.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/hot_spot_relay.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"
#include "screens/kit/name_entry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// ---- helpers the broker's files share ----

void show_lines(QLabel* label, const QString& text) {
    // replace() changes the string in place, so it works on a copy and the caller's text keeps its
    // line ends. "a\r\nb" is shown as "a\nb"; a text without the pair goes through unchanged.
    QString shown = text;
    label->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Replaces all rows. Clearing a list that has a current row reports row -1 through
// currentRowChanged, so once the signals are connected a refill can run the list's click handler;
// the handlers get past that because selected_data() finds no row.
void fill_list(QListWidget* list, const std::vector<broker_list_item>& items) {
    list->clear();
    for (const broker_list_item& item : items) {
        // Giving the list as parent appends the row and hands it over: the list deletes it at the
        // next clear(), so no pointer to a row may be kept across a refill.
        auto* row = new QListWidgetItem(item.text, list);
        // The number behind the text travels with the row. Handlers read it back with
        // selected_data() and never work from the row's position, so rows may be sorted or left
        // out freely.
        row->setData(Qt::UserRole, item.data);
    }
}

// Reads the number that fill_list() stored in the current row. On false, data keeps the caller's
// value; the callers start it at 0, which could pass for a real index, so the result has to be
// tested first.
bool selected_data(const QListWidget* list, int32_t& data) {
    const QListWidgetItem* item = list->currentItem();
    if (list->currentRow() < 0 || !item)
        return false;
    data = item->data(Qt::UserRole).toInt();
    return true;
}

// ---- the controls ----

namespace {

const QColor PANEL_TEXT(232, 232, 226);
const QColor FRAME_BACK(40, 48, 62);

// A picture is stretched to the size of its label. Mouse tracking is needed because Qt otherwise
// reports moves only while a button is held, and hot spots have to light up under a bare pointer.
QLabel* image_control(QWidget* parent, const char* name) {
    auto* image = make_control<QLabel>(parent, name);
    image->setScaledContents(true);
    image->setMouseTracking(true);
    return image;
}

// Pass wrap = false for texts shown as two columns side by side, such as Label_info1 and
// Label_info2: a wrapped line in one of them would push its later lines out of step with the
// other.
QLabel* text_label(QWidget* parent, const char* name, const control_rect& at, bool wrap = true) {
    auto* label = make_control<QLabel>(parent, name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setMouseTracking(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, PANEL_TEXT);
    label->setPalette(p);
    place_inner(label, at);
    return label;
}

// For controls that need no styling beyond their place. Control appears only in the return type,
// so each call has to name it.
template <typename Control> Control* inner_control(QWidget* parent, const char* name, const control_rect& at) {
    auto* c = make_control<Control>(parent, name);
    place_inner(c, at);
    return c;
}

// Starts hidden. Controls put inside need no hide() of their own, since Qt shows a child only
// together with its parent.
QGroupBox* frame_control(QWidget* parent, const char* name) {
    auto* frame = make_control<QGroupBox>(parent, name);
    set_back_colour(frame, FRAME_BACK);
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, PANEL_TEXT);
    frame->setPalette(p);
    frame->hide();
    return frame;
}

// Makes the timer without starting it; it ticks every 10 ms at best, about 100 times a second.
// Picking a ship in a list starts it.
QTimer* slide_timer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setInterval(10);
    return timer;
}

} // namespace

// Makes the whole tree of controls and then settles what covers what. It has to run before
// connect_signals(), which uses the pointers filled here.
void twkshipbroker::build_controls() {
    use_form_font(this);
    Image_main = image_control(this, "Image_main");
    Image_high = image_control(this, "Image_high");
    Image_high->hide();
    teg3dp1 = make_control<QPushButton>(this, "teg3dp1");
    teg3dp1->setText(QStringLiteral("EXIT shipbroker"));
    teg3dp1->hide();
    label_reeder[0] = text_label(this, "label_reeder(0)", broker_layout::LABEL_REEDER0, false);
    label_reeder[0]->hide();
    build_offer_panel();
    build_frames();
    Timer_sell = slide_timer(this);
    Timer_slide = slide_timer(this);
    // The exit button lies under the offer panel, whose elevator button it would otherwise cover.
    Image_main->lower();
    // Each raise() puts its control on top of the form, so the order of the calls is the stacking
    // order: Image_high, above it the offer panel, and label_reeder[0] over both.
    Image_high->raise();
    Picture_fr2->raise();
    label_reeder[0]->raise();
}

// The offer and the invoice share one panel. The controls of both are made here once, and
// show_offer_labels() decides which set is seen.
void twkshipbroker::build_offer_panel() {
    Picture_fr2 = image_control(this, "Picture_fr2");
    Picture_fr2->hide();
    // The picture itself is the parent of everything on the panel, so hiding Picture_fr2 hides the
    // list, the texts and the entry fields with it.
    QWidget* panel = Picture_fr2;
    List1 = inner_control<QListWidget>(panel, "List1", broker_layout::LIST1);
    Picture1 = inner_control<QWidget>(panel, "Picture1", broker_layout::PICTURE1);
    set_back_colour(Picture1, Qt::black);
    MMControl1 = new mci_player(this);
    Picbuf_shipbuy = inner_control<picbuf_widget>(panel, "Picbuf_shipbuy", broker_layout::PICBUF_SHIPBUY);
    // Stays hidden until List1_Click() has a type to slide; showing the panel does not bring it
    // up, because it was hidden explicitly.
    Picbuf_shipbuy->hide();
    label_reeder[1] = text_label(panel, "label_reeder(1)", broker_layout::LABEL_REEDER1, false);
    label_reeder[1]->hide();
    Label_info1 = text_label(panel, "Label_info1", broker_layout::LABEL_INFO1, false);
    // Stands in until the first pick, when List1_Click() puts the labels of the data columns here.
    Label_info1->setText(QStringLiteral("-select a ship-"));
    Label_info2 = text_label(panel, "Label_info2", broker_layout::LABEL_INFO2, false);
    Label_price = text_label(panel, "Label_price", broker_layout::LABEL_PRICE);
    Label_remarks = text_label(panel, "Label_remarks", broker_layout::LABEL_REMARKS);
    Label_fr2a = text_label(panel, "Label_fr2a", broker_layout::LABEL_FR2A, false);
    Label_fr2b = text_label(panel, "Label_fr2b", broker_layout::LABEL_FR2B, false);
    Label_fr2c = text_label(panel, "Label_fr2c", broker_layout::LABEL_FR2C, false);
    for (QLabel* heading : {Label_fr2a, Label_fr2b, Label_fr2c}) {
        // A changed copy is set back, so the headings keep the family and size they have and gain
        // only the weight.
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
    }
    Label_invoice = text_label(panel, "Label_invoice", broker_layout::LABEL_INVOICE);
    Label_fr3a = text_label(panel, "Label_fr3a", broker_layout::LABEL_FR3A, false);
    Label_fr3a->setText(QStringLiteral("additional payment"));
    Label_fr3b = text_label(panel, "Label_fr3b", broker_layout::LABEL_FR3B);
    Label_fr3b->setText(QStringLiteral("You can decrease the mortgage if you pay up to the full price of 100 %"));
    Label_fr3c = text_label(panel, "Label_fr3c", broker_layout::LABEL_FR3C, false);
    Label_fr3d = text_label(panel, "Label_fr3d", broker_layout::LABEL_FR3D, false);
    Label_fr3d->setText(QStringLiteral("%"));
    Text_mortg = inner_control<QLineEdit>(panel, "Text_mortg", broker_layout::TEXT_MORTG);
    // 0 means no payment beyond what the invoice asks; show_invoice() puts it back for each new
    // invoice.
    Text_mortg->setText(QStringLiteral("0"));
    Text_sname = inner_control<QLineEdit>(panel, "Text_sname", broker_layout::TEXT_SNAME);
    refuse_control_characters(Text_sname);
    // Made last, so it lies above the other controls of the panel. It has to be a child of the
    // panel: Image_high belongs to the form and lies beneath Picture_fr2.
    Image_high2 = image_control(panel, "Image_high2");
    Image_high2->hide();
    // BUY THIS SHIP turns to the invoice, whose CONFIRM and CANCEL cost money, under the same pointer.
    guard_longer(Image_high2);
    // The panel is still hidden, so this only records which set appears once it is shown: the
    // offer's.
    show_offer_labels(true);
}

void twkshipbroker::build_frames() {
    Frame4 = frame_control(this, "Frame4");
    List_shipsell = inner_control<QListWidget>(Frame4, "List_shipsell", broker_layout::LIST_SHIPSELL);
    Picbuf_shipsell = inner_control<picbuf_widget>(Frame4, "Picbuf_shipsell", broker_layout::PICBUF_SHIPSELL);
    // An explicit hide() outlasts the opening of the frame; List_shipsell_Click() shows the slide
    // once a ship is picked.
    Picbuf_shipsell->hide();
    Label10 = text_label(Frame4, "Label10", broker_layout::LABEL10, false);
    Label_info3 = text_label(Frame4, "Label_info3", broker_layout::LABEL_INFO3, false);
    Label_info3b = text_label(Frame4, "Label_info3b", broker_layout::LABEL_INFO3B, false);
    Label9 = text_label(Frame4, "Label9", broker_layout::LABEL9, false);
    Label_offer3 = text_label(Frame4, "Label_offer3", broker_layout::LABEL_OFFER3);
    teg3dp6 = inner_control<QPushButton>(Frame4, "teg3dp6", broker_layout::TEG3DP6);
    Command3 = inner_control<QPushButton>(Frame4, "Command3", broker_layout::COMMAND3);

    Frame_equip = frame_control(this, "Frame_equip");
    List_eqship = inner_control<QListWidget>(Frame_equip, "List_eqship", broker_layout::LIST_EQSHIP);
    Label_equip = text_label(Frame_equip, "Label_equip", broker_layout::LABEL_EQUIP);
    Label_equip2 = text_label(Frame_equip, "Label_equip2", broker_layout::LABEL_EQUIP2);
    List_eqoffer = inner_control<QListWidget>(Frame_equip, "List_eqoffer", broker_layout::LIST_EQOFFER);
    Label_equip3 = text_label(Frame_equip, "Label_equip3", broker_layout::LABEL_EQUIP3);
    Command_equip2 = inner_control<QPushButton>(Frame_equip, "Command_equip2", broker_layout::COMMAND_EQUIP2);
    Command1 = inner_control<QPushButton>(Frame_equip, "Command1", broker_layout::COMMAND1);

    Frame5 = frame_control(this, "Frame5");
    Label_consult = text_label(Frame5, "Label_consult", broker_layout::LABEL_CONSULT);
    Command2 = inner_control<QPushButton>(Frame5, "Command2", broker_layout::COMMAND2);
    // The catalogue's long type names ("5x Heavy-Lift Multipurpose 17000") and ships' names go on over a second
    // line rather than lose their ends.
    for (QListWidget* list : {List1, List_shipsell, List_eqship, List_eqoffer}) {
        list->setWordWrap(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

// Runs once, after build_controls(): a second run would connect every signal twice, and each click
// would then act twice.
void twkshipbroker::connect_signals() {
    // A list takes the focus only from a click: the view would pick its first item when given the focus
    // otherwise, and each floor opens with nothing picked.
    for (QListWidget* list : {List1, List_shipsell, List_eqship, List_eqoffer})
        list->setFocusPolicy(Qt::ClickFocus);
    // QLabel has no signals for plain mouse moves and presses, so the form's eventFilter() gets
    // the events of these pictures and texts.
    for (QWidget* w : std::initializer_list<QWidget*>{Image_main, Picture_fr2, Image_high, Image_high2, Label_info1,
                                                      Label_info2, Label_info3, Label_info3b, Label_invoice,
                                                      Label_offer3, Label_price, Label_remarks})
        w->installEventFilter(this);
    // Qt reports positions in pixels while check_kr() works in twips, so both coordinates are
    // converted here. They are relative to Image_main.
    auto* relay = new hot_spot_relay(Image_main, [this](QPointF at) {
        check_kr(float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
    });
    for (QWidget* background : {Image_main, Picture_fr2, Label_info1, Label_info2})
        relay->watch(background);
    // A lit highlight lies over the background and takes the mouse events there, so the relay has
    // to know both highlight pictures as well.
    relay->add_lit(Image_high);
    relay->add_lit(Image_high2);
    connect(teg3dp1, &QPushButton::clicked, this, &twkshipbroker::teg3dp1_Click);
    connect(Command1, &QPushButton::clicked, this, &twkshipbroker::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &twkshipbroker::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &twkshipbroker::Command3_Click);
    connect(teg3dp6, &QPushButton::clicked, this, &twkshipbroker::teg3dp6_Click);
    connect(Command_equip2, &QPushButton::clicked, this, &twkshipbroker::Command_equip2_Click);
    // currentRowChanged also fires when code changes the row, by clear() or setCurrentRow(-1), so
    // the list handlers must cope with no row at all. A click on the row that is already current
    // does not fire it.
    connect(List1, &QListWidget::currentRowChanged, this, &twkshipbroker::List1_Click);
    connect(List_shipsell, &QListWidget::currentRowChanged, this, &twkshipbroker::List_shipsell_Click);
    connect(List_eqship, &QListWidget::currentRowChanged, this, &twkshipbroker::List_eqship_Click);
    connect(List_eqoffer, &QListWidget::currentRowChanged, this, &twkshipbroker::List_eqoffer_Click);
    connect(MMControl1, &mci_player::done, this, &twkshipbroker::MMControl1_Done);
    connect(Timer_slide, &QTimer::timeout, this, &twkshipbroker::Timer_slide_Timer);
    connect(Timer_sell, &QTimer::timeout, this, &twkshipbroker::Timer_sell_Timer);
}

// Shows exactly one of the two sets. List1 belongs to neither: it stays in view beside the
// invoice, where show_invoice() only disables it. That method may hide the mortgage controls
// again, so it has to do so after this call.
void twkshipbroker::show_offer_labels(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label_fr2a, Label_fr2b, Label_fr2c, Label_remarks, Label_info1,
                                                      Label_info2, Label_price})
        w->setVisible(shown);
    // The set mixes labels and entry fields, so the list needs its element type QWidget* spelled
    // out; the compiler could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_invoice, Label_fr3a, Label_fr3b, Label_fr3c, Label_fr3d,
                                                      Text_mortg, Text_sname})
        w->setVisible(!shown);
}
