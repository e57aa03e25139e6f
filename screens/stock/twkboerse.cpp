// The stock exchange screen twkboerse.
#include "screens/stock/twkboerse.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "network/stock_lines.h"
#include "platform/event_loop.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "platform/grid.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "stock/exchange_lists.h"
#include "stock/price_chart.h"
#include "stock/share_trading.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Places on the logical 800 x 600 grid, in the order do_posstk places them.
namespace layout {
constexpr control_rect Image_main{0, 0, 800, 600};
// The share list and both frames have the same rectangle, so an open frame covers the list
// exactly. Change all three together.
constexpr control_rect VSFlexGrid1{168, 8, 617, 353};
constexpr control_rect Frame_buy{168, 8, 617, 353};
constexpr control_rect Frame_sell{168, 8, 617, 353};
constexpr control_rect Label2{8, 336, 81, 17};
constexpr control_rect VSFlexGrid2{8, 360, 393, 145};
// Starts 7 units right of the portfolio grid, which ends at 8 + 393 = 401, and ends at 408 + 377 =
// 785, level with the right edge of the share list (168 + 617).
constexpr control_rect Picbuf_strip{408, 360, 377, 201};
// Right of the return button, which once covered the start of "Value of the portfolio"; the value takes a second
// line when it does not fit beside its title.
constexpr control_rect Label_info2_0{176, 509, 225, 33};
// Sits just below Label_info2_0, which ends at 509 + 33 = 542. Both end at x = 401, so their
// right-aligned texts line up with the edge of the portfolio grid.
constexpr control_rect Label_info{176, 544, 225, 34};
constexpr control_rect command_ret{50, 540, 120, 35};
} // namespace layout

// Inside the frames, in pixels of the frame.
namespace buy_frame {
constexpr control_rect Label_info2_1{96, 32, 241, 33};
constexpr control_rect Label_buy{96, 88, 241, 89};
constexpr control_rect Text_buy{136, 198, 89, 19};
constexpr control_rect Label4_buy{232, 200, 81, 17};
constexpr control_rect Command_docancel{24, 312, 129, 25};
constexpr control_rect Command_dobuy{224, 312, 105, 25};
} // namespace buy_frame
namespace sell_frame {
constexpr control_rect Label_info2_2{96, 32, 233, 33};
constexpr control_rect Label_sell{96, 88, 233, 89};
constexpr control_rect Text_sell{136, 198, 89, 19};
constexpr control_rect Label1{248, 200, 81, 17};
constexpr control_rect Command_docancel2{24, 312, 129, 25};
constexpr control_rect Command_dosell{224, 312, 105, 25};
} // namespace sell_frame

const QColor FORM_BACK(69, 68, 76);
const QColor FRAME_BACK(241, 241, 242);
const QColor LABEL_FORE(236, 240, 242);
// Begins with a separator because it is appended directly to g_app_path.
const QString BACKGROUND = QStringLiteral("\\images\\stockex");
const QString CHART_BACKGROUND = QStringLiteral("\\images\\diagram3");
// Put into the buy box each time the frame opens, so a number typed earlier does not carry over to
// the next purchase.
const QString BUY_COUNT = QStringLiteral("100");
constexpr int ROW_HEIGHT = 18; // the grid control's rows: one line of its type

void inner(QWidget* control, const control_rect& r) { place_control_inner(control, r.x, r.y, r.w, r.h); }

using kit_controls::make;

// The caller gives only the horizontal alignment. Text starts at the top and wraps, so a longer
// one grows downwards within the label's fixed rectangle.
QLabel* info_label(QWidget* parent, const char* name, const QColor& fore, Qt::Alignment alignment) {
    auto* l = make<QLabel>(parent, name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fore);
    l->setPalette(p);
    l->setAlignment(alignment | Qt::AlignTop);
    l->setWordWrap(true);
    return l;
}

// The frame starts hidden and fills its own background; without the fill, the share list it lies
// over would show through between its controls.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption) {
    auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
    f->setObjectName(QString::fromLatin1(name));
    QPalette p = f->palette();
    p.setColor(QPalette::Window, FRAME_BACK);
    f->setPalette(p);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

grid_view* grid(QWidget* parent, const char* name) {
    auto* g = make<grid_view>(parent, name);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, Qt::white);
    g->setPalette(p);
    g->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    return g;
}

} // namespace

// The order matters: the signals need the controls to exist, and Form_Load places every one of
// them through do_posstk.
twkboerse::twkboerse(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkboerse"));
    build_controls();
    connect_signals();
    Form_Load();
}

// Siblings made later lie above earlier ones, so the frames are made after the share list they
// cover. Each frame must also exist before its build function, which uses it as the parent.
void twkboerse::build_controls() {
    Image_main = make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    VSFlexGrid1 = grid(this, "VSFlexGrid1");
    Frame_buy = frame(this, "Frame_buy", "Buy shares");
    Frame_sell = frame(this, "Frame_sell", "Sell shares");
    build_buy_frame();
    build_sell_frame();
    Label2 = info_label(this, "Label2", LABEL_FORE, Qt::AlignLeft);
    Label2->setText(QStringLiteral("Portfolio:"));
    VSFlexGrid2 = grid(this, "VSFlexGrid2");
    Picbuf_strip = make<picbuf_widget>(this, "Picbuf_strip");
    Label_info2[0] = info_label(this, "Label_info2(0)", LABEL_FORE, Qt::AlignRight);
    Label_info = info_label(this, "Label_info", LABEL_FORE, Qt::AlignRight);
    command_ret = make<QPushButton>(this, "command_ret");
    // Keeps the background picture beneath every other control of the form.
    Image_main->lower();
}

void twkboerse::build_buy_frame() {
    // Label_info2 has one label on the form and one in each frame; show_portefolio writes the same
    // text to all three.
    Label_info2[1] = info_label(Frame_buy, "Label_info2(1)", Qt::black, Qt::AlignLeft);
    Label_buy = info_label(Frame_buy, "Label_buy", Qt::black, Qt::AlignLeft);
    Text_buy = make<QLineEdit>(Frame_buy, "Text_buy");
    Label4_buy = make<QLabel>(Frame_buy, "Label4_buy", QStringLiteral("no of shares"));
    Command_docancel = make<QPushButton>(Frame_buy, "Command_docancel", QStringLiteral("Cancel"));
    Command_dobuy = make<QPushButton>(Frame_buy, "Command_dobuy", QStringLiteral("Buy"));
}

void twkboerse::build_sell_frame() {
    Label_info2[2] = info_label(Frame_sell, "Label_info2(2)", Qt::black, Qt::AlignLeft);
    Label_info2[2]->setText(QStringLiteral("Info:"));
    Label_sell = info_label(Frame_sell, "Label_sell", Qt::black, Qt::AlignLeft);
    Text_sell = make<QLineEdit>(Frame_sell, "Text_sell");
    Label1 = make<QLabel>(Frame_sell, "Label1", QStringLiteral("no of shares"));
    Command_docancel2 = make<QPushButton>(Frame_sell, "Command_docancel2", QStringLiteral("Cancel"));
    Command_dosell = make<QPushButton>(Frame_sell, "Command_dosell", QStringLiteral("Sell"));
}

void twkboerse::connect_signals() {
    connect(command_ret, &QPushButton::clicked, this, &twkboerse::command_ret_Click);
    connect(Command_dobuy, &QPushButton::clicked, this, &twkboerse::Command_dobuy_Click);
    connect(Command_docancel, &QPushButton::clicked, this, &twkboerse::Command_docancel_Click);
    connect(Command_dosell, &QPushButton::clicked, this, &twkboerse::Command_dosell_Click);
    connect(Command_docancel2, &QPushButton::clicked, this, &twkboerse::Command_docancel2_Click);
    // The share list acts on the press and clears its current cell on the release. The portfolio
    // grid does both on the release.
    connect(VSFlexGrid1, &grid_view::mouse_down, this, [this] { VSFlexGrid1_MouseDown(); });
    connect(VSFlexGrid1, &grid_view::mouse_up, this, [this] { VSFlexGrid1_MouseUp(); });
    connect(VSFlexGrid2, &grid_view::mouse_up, this, [this] { VSFlexGrid2_MouseUp(); });
}

// ---- loading and activation ----

void twkboerse::Form_Load() {
    load_screen_form(this, FORM_BACK);
    do_posstk();
}

// Controls of the form go through place_on_grid with places on the 800 x 600 grid, while those
// inside a frame go through inner with places relative to that frame.
void twkboerse::do_posstk() {
    place_on_grid(Image_main, layout::Image_main);
    place_on_grid(VSFlexGrid1, layout::VSFlexGrid1);
    place_on_grid(Frame_buy, layout::Frame_buy);
    place_on_grid(Frame_sell, layout::Frame_sell);
    place_on_grid(Label2, layout::Label2);
    place_on_grid(VSFlexGrid2, layout::VSFlexGrid2);
    place_on_grid(Picbuf_strip, layout::Picbuf_strip);
    place_on_grid(Label_info2[0], layout::Label_info2_0);
    place_on_grid(Label_info, layout::Label_info);
    place_on_grid(command_ret, layout::command_ret);
    inner(Label_info2[1], buy_frame::Label_info2_1);
    inner(Label_buy, buy_frame::Label_buy);
    inner(Text_buy, buy_frame::Text_buy);
    inner(Label4_buy, buy_frame::Label4_buy);
    inner(Command_docancel, buy_frame::Command_docancel);
    inner(Command_dobuy, buy_frame::Command_dobuy);
    inner(Label_info2[2], sell_frame::Label_info2_2);
    inner(Label_sell, sell_frame::Label_sell);
    inner(Text_sell, sell_frame::Text_sell);
    inner(Label1, sell_frame::Label1);
    inner(Command_docancel2, sell_frame::Command_docancel2);
    inner(Command_dosell, sell_frame::Command_dosell);
}

void twkboerse::Form_Activate() {
    if (skip_activation())
        return;
    move_to_main_screen(this);
    // Taken once per activation: lists, worth and trades keep to this company until the next
    // activation, even if g_cur_company changes meanwhile.
    view_company = int16_t(g_cur_company);
    load_picture(Image_main, g_app_path + BACKGROUND);
    Image_main->show();
    // Must come before show_aktien, which ends by drawing the chart for chart_stock; otherwise the
    // stock from the previous visit would be drawn.
    chart_stock = -1;
    show_aktien();
    show_portefolio();
    Frame_buy->hide();
    Frame_sell->hide();
    command_ret->setText(get_text(QStringLiteral("bu_commandreturn")));
    load_picture(Picbuf_strip, g_app_path + CHART_BACKGROUND);
}

void twkboerse::closeEvent(QCloseEvent* event) { close_game_form(event); }

// ---- the lists and the chart ----

void twkboerse::show_aktien() {
    // The chart is redrawn together with the list, so one call brings both up to date after a
    // trade or a new quote.
    fill_share_list(VSFlexGrid1->grid());
    show_astat();
}

void twkboerse::show_portefolio() {
    // Stays 0 if filling the portfolio fails, and the labels below are still written.
    double total = 0;
    guarded_statement([&] { total = fill_portfolio(VSFlexGrid2->grid(), view_company); });
    const QString worth = worth_text(view_company);
    for (QLabel* label : Label_info2)
        label->setText(worth);
    Label_info->setText(portfolio_total_text(total));
}

// The leading :: is needed because the member hides the free function of the same name.
void twkboerse::show_astat() { ::show_astat(Picbuf_strip->buffer(), chart_stock, view_company); }

// ---- the grids ----

void twkboerse::VSFlexGrid1_MouseDown() {
    const grid_model& g = VSFlexGrid1->grid();
    // Row 0 and a missing current row (negative) choose no company, so chart and frames stay as
    // they are.
    if (g.current_row() < 1)
        return;
    // The company comes from the data stored with the row, not from the row's position. It is kept
    // in chart_stock because the release moves the current cell away, and Command_dobuy_Click
    // needs it later.
    chart_stock = int16_t(g.row_data(g.current_row()));
    show_astat();
    // Only a press in column 0 opens the buy frame; the other columns just switch the chart.
    if (g.current_col() != 0)
        return;
    Text_buy->setText(BUY_COUNT);
    guarded_statement([&] { Label_buy->setText(buy_offer_text(chart_stock)); });
    Frame_buy->show();
    Frame_buy->raise();
    give_typing_focus(Text_buy);
}

void twkboerse::VSFlexGrid1_MouseUp() {
    // Puts the current cell back to row 0, which the press handler ignores. The guard leaves a
    // grid without a current row untouched.
    if (VSFlexGrid1->grid().current_row() >= 0)
        VSFlexGrid1->grid().set_current(0, 0);
}

void twkboerse::VSFlexGrid2_MouseUp() {
    grid_model& g = VSFlexGrid2->grid();
    if (g.current_row() < 1)
        return;
    guarded_statement([&] {
        // Selling has its own field, so choosing another company in the share list changes
        // chart_stock but not what an open sell frame would sell.
        sell_stock = int16_t(g.row_data(g.current_row()));
        chart_stock = sell_stock;
        show_astat();
    });
    if (g.current_col() == 0) {
        guarded_statement([&] {
            // Column 1 of the chosen row becomes the suggested number: a row showing 250 there
            // opens the frame with 250 typed in. It must be read before the current cell is reset
            // below.
            const QString held = g.text(g.current_row(), 1);
            Label_sell->setText(sell_offer_text(sell_stock));
            Text_sell->setText(held);
            Frame_sell->show();
            Frame_sell->raise();
            give_typing_focus(Text_sell);
        });
    }
    // Comes last because the steps above read the current row. It stands outside their guards, so
    // the cell is reset even when one of them fails.
    guarded_statement([&] { g.set_current(0, 0); });
}

// ---- buying and selling ----

void twkboerse::Command_dobuy_Click() {
    int32_t count = 0;
    // A text that typed_count fails on leaves the count at 0.
    guarded_statement([&] { count = typed_count(Text_buy->text()); });
    int16_t code = TRADE_DONE;
    guarded_statement([&] { code = report_trade(buy_shares(view_company, chart_stock, count)); });
    // Only these three codes have a message. Any other, TRADE_DONE included, leaves refusal null
    // and goes on to close the frame.
    const char* refusal = code == TRADE_TOO_FEW_AVAILABLE ? "stock_msg1"
                          : code == TRADE_NO_CASH         ? "stock_msg2"
                          : code == TRADE_BANKRUPT        ? "stock_msg3"
                                                          : nullptr;
    // A refused purchase returns before the frame is hidden, so the typed number stays there to be
    // corrected.
    if (refusal) {
        call_hook(g_hooks.kit.show_message, objectName(), get_text(QString::fromLatin1(refusal)));
        return;
    }
    Frame_buy->hide();
    // A purchase can change the share list as well as the company's holdings and money, so both
    // lists and the worth labels are rebuilt.
    show_aktien();
    show_portefolio();
}

// A sale is never reported: whatever the result, the frame closes and the lists show the state.
void twkboerse::Command_dosell_Click() {
    int32_t count = 0;
    guarded_statement([&] { count = typed_count(Text_sell->text()); });
    // Sells sell_stock, set by the click in the portfolio, and not chart_stock, which the share
    // list may have changed since.
    guarded_statement([&] { report_trade(sell_shares(view_company, sell_stock, count)); });
    Frame_sell->hide();
    show_aktien();
    show_portefolio();
}

// Nothing needs undoing: the trade happens only in Command_dobuy_Click, and the offer and number
// are written afresh when the frame next opens.
void twkboerse::Command_docancel_Click() { Frame_buy->hide(); }

void twkboerse::Command_docancel2_Click() { Frame_sell->hide(); }

void twkboerse::command_ret_Click() {
    // The main screen is shown and pending events run before this one hides, so it can be painted
    // first and no gap appears between the two.
    show_main_screen();
    do_events();
    hide();
    do_events(2);
    Frame_buy->hide();
    Frame_sell->hide();
}

// ---- opening ----

twkboerse& boerse_form() { return kept_form<twkboerse>(); }

void open_stock_exchange() { open_kept_form<twkboerse>(); }

void install_stock_hooks() {
    g_navigation.show_twkboerse = open_stock_exchange;
    // A quote that arrives before the screen was first opened has nothing to redraw.
    g_hooks.stock.refresh_twkboerse = [] {
        // Looks at the slot instead of calling boerse_form(), which would create the screen just
        // to refresh it. The QPointer is null before the first opening and again once the form is
        // destroyed.
        const QPointer<twkboerse>& form = kept_form_slot<twkboerse>();
        // A hidden screen is skipped because Form_Activate rebuilds the lists when it is opened
        // again. Only the share list and chart are refreshed here, not the portfolio.
        if (form && form->isVisible())
            form->show_aktien();
    };
}
