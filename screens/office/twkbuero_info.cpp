// The office's information pages: the fleet by category, the ranking, the share holdings and the history chart.
#include "screens/office/twkbuero.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "office/history_chart.h"
#include "office/office_standing.h"
#include "platform/grid.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/navigation.h"
#include "screens/office/page_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Places inside the pages.
namespace info_layout {
// Titles and values are two labels with the same top and height, so that line n of one stands
// beside line n of the other. Their boxes overlap by ten (10 + 170 = 180 against 170), with the
// titles aligned left and the values right.
constexpr control_rect ships_titles{10, 16, 170, 232};
constexpr control_rect ships_values{170, 16, 109, 232};
constexpr control_rect Command_sh_close{182, 250, 97, 25};
constexpr control_rect List_rank{10, 22, 269, 215};
constexpr control_rect Command_stat{10, 216, 113, 25};
constexpr control_rect Command_sclose{10, 246, 97, 25};
constexpr int32_t GRID_LEFT = 25;
// The grid starts 25 from the left and is 35 narrower than the page, which leaves 10 at the right:
// a page 400 wide gives a grid 365 wide, ending at 390.
constexpr int32_t GRID_NARROWER = 35; ///< than the share page
constexpr int32_t GRID_TOP = 22;
constexpr int32_t GRID_HEIGHT = 190;
constexpr int32_t TOTAL_TOP = 218;
constexpr control_rect Command_retsh{10, 246, 97, 25};
} // namespace info_layout

// Must agree with the number of cells built for each row in show_portefolio2 and with the columns
// its heading text defines.
constexpr int SHARE_COLUMNS = 4;
constexpr double SHIPS_POINTS = 7;

} // namespace

// The rectangles that share a control's name need the info_layout:: prefix even after the using
// directive, because the class member hides them.
void twkbuero::build_info_pages() {
    using namespace info_layout;
    Label_ships[0] = page_label(Frame_ships, "Label_ships(0)", ships_titles, Qt::AlignLeft);
    Label_ships[1] = page_label(Frame_ships, "Label_ships(1)", ships_values, Qt::AlignRight);
    // Every category's three lines fill the page's height only in the smaller type.
    for (QLabel* column : Label_ships) {
        // The font is changed on a copy and set back, since font() gives no writable access to the
        // label's own.
        QFont small = column->font();
        small.setPointSizeF(SHIPS_POINTS);
        column->setFont(small);
    }
    Command_sh_close = page_button(Frame_ships, "Command_sh_close", info_layout::Command_sh_close);
    List_rank = page_list(Frame_ranking, "List_rank", info_layout::List_rank, false);
    // A rich company's line is wider than the page: it goes on over a second line rather than losing its unit.
    List_rank->setWordWrap(true);
    List_rank->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Command19 = page_button(Frame_ranking, "Command19", page_layout::close_place);
    // The grid gets no place here: show_portefolio2 sets it at each opening from the width the
    // page has then.
    VSFlexGrid3 = new grid_view(Frame_boerse);
    VSFlexGrid3->setObjectName(QStringLiteral("VSFlexGrid3"));
    Label_info_boerse = page_label(Frame_boerse, "Label_info_boerse", {GRID_LEFT, TOTAL_TOP, 400, 17}, Qt::AlignLeft);
    Command_retsh = page_button(Frame_boerse, "Command_retsh", info_layout::Command_retsh);
    // This button belongs to the profit and loss page, so Frame_pla must exist here as well.
    Command_stat = page_button(Frame_pla, "Command_stat", info_layout::Command_stat);
    Command_sclose = page_button(Frame_stat, "Command_sclose", info_layout::Command_sclose);
}

void twkbuero::connect_info_pages() {
    connect(Command2, &QPushButton::clicked, this, &twkbuero::Command2_Click);
    connect(Command_sh_close, &QPushButton::clicked, this, &twkbuero::Command_sh_close_Click);
    connect(Command5, &QPushButton::clicked, this, &twkbuero::Command5_Click);
    connect(Command19, &QPushButton::clicked, this, &twkbuero::Command19_Click);
    connect(Command12, &QPushButton::clicked, this, &twkbuero::Command12_Click);
    connect(Command_retsh, &QPushButton::clicked, this, &twkbuero::Command_retsh_Click);
    connect(Command_stat, &QPushButton::clicked, this, &twkbuero::Command_stat_Click);
    connect(Command_sclose, &QPushButton::clicked, this, &twkbuero::Command_sclose_Click);
}

// The columns are worked out at each opening, before the page is shown; an open page does not
// follow later changes.
void twkbuero::Command2_Click() {
    framesweg();
    show_columns(Label_ships, fleet_overview_page(office_company));
    show_page(Frame_ships);
}

void twkbuero::Command_sh_close_Click() { Frame_ships->hide(); }

// The ranking, then the winner screen over it without waiting.
void twkbuero::Command5_Click() {
    framesweg();
    // Emptied before the page appears, so that an earlier ranking is not seen while the new lines
    // are made.
    List_rank->clear();
    show_page(Frame_ranking);
    List_rank->addItems(ranking_lines());
    call_hook(g_navigation.show_twk_winner);
}

void twkbuero::Command19_Click() { Frame_ranking->hide(); }

void twkbuero::Command12_Click() {
    framesweg();
    show_portefolio2();
    show_page(Frame_boerse);
}

void twkbuero::show_portefolio2() {
    using namespace info_layout;
    grid_model& g = VSFlexGrid3->grid();
    // Back to the heading row alone. Without this, each opening would add the holdings below those
    // of the last one.
    g.set_rows(1);
    g.set_format_string(get_text(QStringLiteral("stock_grid_buero1")));
    place_control_inner(VSFlexGrid3, GRID_LEFT, GRID_TOP, Frame_boerse->width() - GRID_NARROWER, GRID_HEIGHT);
    VSFlexGrid3->setFrameShape(QFrame::NoFrame);
    VSFlexGrid3->setStyleSheet(QStringLiteral("background-color: white;"));
    // Kept in a variable so that the table and the total line below it come from the same figures.
    const std::vector<portfolio_row> rows = portfolio_rows(office_company);
    for (const portfolio_row& r : rows) {
        // The grid grows by one row per holding: the first takes it from 1 row to 2 and is written
        // to row 1, below the heading in row 0. A company without shares leaves the heading alone.
        g.set_rows(g.rows() + 1);
        const int row = g.rows() - 1;
        // The order here must follow the headings: number held, company name, price paid, present
        // value.
        const QString cells[SHARE_COLUMNS] = {number_text(r.held), r.name, format_money(r.paid), format_money(r.value)};
        for (int col = 0; col < SHARE_COLUMNS; ++col) {
            g.set_text(row, col, cells[col]);
            g.set_fore_colour(row, col, COLOUR_BLACK);
            g.set_alignment(row, col, cell_alignment::right);
        }
    }
    Label_info_boerse->setText(portfolio_total_line(rows));
}

void twkbuero::Command_retsh_Click() { Frame_boerse->hide(); }

// Reached from the profit and loss page, so that page is hidden here directly, without framesweg.
// Closing the chart does not bring it back.
void twkbuero::Command_stat_Click() {
    show_page(Frame_stat);
    Frame_pla->hide();
    show_stat();
}

// Draws into the buffer of Picbuf_strip, not a picture of its own, so anything else drawn there
// shares that space.
void twkbuero::show_stat() {
    draw_history_chart(Picbuf_strip->buffer(), office_company, OFFICE_CHART);
}

void twkbuero::Command_sclose_Click() { Frame_stat->hide(); }
