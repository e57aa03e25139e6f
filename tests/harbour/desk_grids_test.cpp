// Every cell a person's harbour desk shows, compared with the golden file that the desk's grids were first
// written to: visits of every ship kind, header sorts, picks, charters and put-backs, the office's and the
// scheduler's fills, and a computer company's decision between two visits (TWK_WRITE_GOLDEN=1 writes it anew).
#include "harbour_fixture.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString GOLDEN = QStringLiteral(TWK_FIXTURES "/harbour/desk_grids.txt");

// Builds one long text in `seen` and checks it at the very end. The helpers set up markets and
// ships, open a visit and append a dump of the desk after each step, so the steps share the game
// state and the desk and must stay in order. Adding, dropping or moving a step changes the text
// from there on, and the golden file then has to be written anew. `expect_cells` checks chosen
// cells against values written in the test, which a rewritten golden file cannot alter.
class desk_grids : public harbour_world {
protected:
    QString seen;

    void note(const QString& step) { seen += QStringLiteral("== ") + step + QLatin1Char('\n'); }
    // Dumps the three grids, the ship's label, the free capacity, the current picks and the
    // messages under one step heading, so a difference in the golden file can be traced back to
    // the step above it.
    void note_desk(const QString& step) {
        note(step);
        seen += grid_cells("destinations", desk.VSFlexGrid_h);
        seen += grid_cells("cargo", desk.VSFlexGrid1);
        seen += grid_cells("offers", desk.VSFlexGrid2);
        seen += QStringLiteral("Label_shipteu \"%1\"\n").arg(desk.Label_shipteu);
        seen += QStringLiteral("free %1 t, %2 TEU, %3 reefer, %4 passengers, %5 cars, %6 trailers\n")
                    .arg(desk.free_tons)
                    .arg(desk.free_teu)
                    .arg(desk.free_reefer_teu)
                    .arg(desk.free_passengers)
                    .arg(desk.free_cars)
                    .arg(desk.free_trailers);
        // The last three texts go into one `arg` call, which fills its markers in a single pass.
        // In chained calls, a "%1" inside a text would be taken for a marker by the next call.
        seen += QStringLiteral("picks %1 %2 %3, Text1 \"%4\", Label_use \"%5\", Frame_charter \"%6\"\n")
                    .arg(desk.sel_cargo_row)
                    .arg(desk.sel_offer_row)
                    .arg(desk.dest_row)
                    .arg(desk.Text1, desk.Label_use, desk.Frame_charter);
        seen += QStringLiteral("messages \"%1\"\n").arg(messages.join(QStringLiteral(" | ")));
        // Emptied after each dump, so that a step lists only the messages raised since the dump
        // before it.
        messages.clear();
    }

    void markets() {
        // The position in this list is the item number that the test uses, counted from 1 with the
        // placeholder as item 1. The first coffee is therefore item 2, the bananas for Ann 3, the
        // cars 4, and the computer's bananas 17. An offer inserted in the middle shifts the
        // numbers in `expect_cells` and `pick_offer`; one added at the end does not.
        set_market(HAMBURG, {PLACEHOLDER_OFFER,
                             offer(COFFEE, SANTOS, 40, 800, 52345.5, 120, 900),
                             offer(BANANAS, ANTWERP, 10, 150, 20000, 30, 1500, ANN),
                             offer(CARS, LAGOS, 25, 30, 9000, 0),
                             offer(TRAILERS, SANTOS, 4, 80, 7000, 60, 100, BO),
                             offer(CRUDE, LAGOS, 1, 60000, 1.2e6, 200, 5000, -1),
                             offer(LNG, ANTWERP, 1, 20000, 400000, 45, 2000, -5),
                             offer(BITUMEN, SANTOS, 1, 5000, 90000, 80),
                             offer(CHEM_LIQUID, LAGOS, 5, 300, 33333.33, 12, 250),
                             offer(CHEM_GASES, SANTOS, 3, 120.5, 1234.565, 51, 12.5),
                             offer(CATTLE, SANTOS, 2, 0, 5000, 90),
                             offer(PASSENGERS, SANTOS, 1, 0.1, 800, 20, 50),
                             offer(PASSENGERS, ANTWERP, 120, 12, 60000, 70, 300),
                             offer(PASSENGERS, LAGOS, 0, 0, 100, 10),
                             offer(COFFEE, -1, 7, 140, 3000, 5, 20),
                             offer(COFFEE, HAMBURG, 12.5, 250.49, 1e9, -3, 7),
                             offer(BANANAS, LAGOS, 300, 6000, 250000, 50, 10000, COMPUTER)});
        set_market(SANTOS, {PLACEHOLDER_OFFER, offer(COFFEE, HAMBURG, 20, 400, 30000, 90, 100),
                            offer(CATTLE, LAGOS, 5, 50, 8000, 40, 200, BO), offer(PASSENGERS, ANTWERP, 30, 3, 9000, 15)});
        set_market(ANTWERP, {PLACEHOLDER_OFFER, offer(CRUDE, SANTOS, 1, 30000, 500000, 100, 4000, ANN)});
    }

    // Adds a ship in Hamburg and loads its cargo one by one in the order given. That order sets
    // the item numbers of the cargo grid: the boxer's coffee is 1, its bananas 2, its passengers 3
    // and its cattle 4.
    int16_t loaded(int32_t type, int16_t owner, const std::vector<CargoRecord>& aboard, const QString& name) {
        const int16_t s = add_ship(type, owner, HAMBURG, name);
        for (const CargoRecord& c : aboard)
            add_cargo(ship(s), c);
        return s;
    }

    // A visit as the freight panel opens it.
    void open_panel(int16_t s, const QString& step) {
        visit(s);
        desk.fill_freight_panel();
        note_desk(step);
    }

    // The pick of a row by the mouse: the view moves the current cell, then releases.
    void pick_offer(int32_t k) {
        // The offer's number is turned into its present row first, so a pick still hits the same
        // offer after a header sort has moved the rows.
        desk.VSFlexGrid2.set_current(row_of_offer(k), 1);
        desk.VSFlexGrid2_MouseUp();
    }

    // Finds the first offer in Hamburg that is reserved for the company, counting from 1. The test
    // looks offers up this way after a charter, so that it does not rely on their old positions.
    static int32_t offer_reserved_for(int16_t company) {
        for (int32_t k = 1; k <= market_count(HAMBURG); ++k)
            if (offer_at(HAMBURG, k).o_frachtreserve == company)
                return k;
        // Offer numbers start at 1, so 0 means that no offer is reserved for this company.
        return 0;
    }

    // A cell whose text and colour the game's rules fix, on the row that carries `item` as its row data (the
    // offer's place in its market, the cargo's place aboard), wherever the sort put that row.
    struct fixed_cell {
        int32_t item;
        int col;
        QString text;
        // Left empty, the colour is not checked and only the text is compared.
        std::optional<game_colour> fore = std::nullopt;
    };
    // Finds each row by its item number and compares the cell's text and, where given, its colour.
    static void expect_cells(const QString& step, const grid_model& grid, std::initializer_list<fixed_cell> cells) {
        for (const fixed_cell& c : cells) {
            const int row = row_with_data(grid, c.item);
            // Row 0 is the header, so a found item must lie below it. A failed ASSERT leaves only
            // this helper: the remaining cells of the call are skipped, but the test goes on to
            // its next step.
            ASSERT_GT(row, 0) << step.toStdString() << ": no row of item " << c.item;
            const grid_cell& cell = grid.cell(row, c.col);
            EXPECT_EQ(cell.text, c.text) << step.toStdString() << ", item " << c.item << ", column " << c.col;
            if (c.fore) {
                EXPECT_EQ(cell.fore, c.fore) << step.toStdString() << ", item " << c.item << ", column " << c.col;
            }
        }
    }
    static QString days(int n) { return QString::number(n) + QLatin1Char(' ') + text("k_super2c"); }

    // Compares `seen` with the golden file line by line. In write mode it first replaces the file,
    // then reads it back and compares all the same, so a writing run also checks what reached the
    // disk.
    void compare_with_golden() {
        const QByteArray bytes = seen.toUtf8();
        if (qEnvironmentVariableIsSet("TWK_WRITE_GOLDEN")) {
            // QSaveFile puts the new file in place only on `commit`, so a failed write leaves the
            // old golden file as it was.
            QSaveFile out(GOLDEN);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit());
        }
        QFile file(GOLDEN);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GOLDEN.toStdString();
        const QStringList golden = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QStringList now = seen.split(QLatin1Char('\n'));
        // Stops at the first differing line, since one extra row would make all the lines after it
        // differ too. Only the common length is walked here.
        for (qsizetype i = 0; i < std::min(golden.size(), now.size()); ++i)
            ASSERT_EQ(now[i], golden[i]) << "line " << i + 1 << " of " << GOLDEN.toStdString();
        // Catches the case where one text is just the beginning of the other, which the loop above
        // cannot see.
        EXPECT_EQ(now.size(), golden.size());
    }
};

TEST_F(desk_grids, a_persons_desk_shows_what_the_golden_file_holds) {
    markets();
    const int16_t boxer = loaded(BOXER, ANN,
                                 {cargo(COFFEE, SANTOS, 10, 200, 60, 5000, 100), cargo(BANANAS, LAGOS, 5, 90, 4, 2000, 300),
                                  cargo(PASSENGERS, ANTWERP, 3, 0.3, 20, 900, 10), cargo(CATTLE, ANTWERP, 1, 0, 0, 10)},
                                 QStringLiteral("Mira"));
    const int16_t bulker = loaded(BULKER, ANN, {cargo(CRUDE, SANTOS, 1, 12500, 51, 80000, 1000)}, QStringLiteral("Ore"));
    const int16_t tanker = loaded(TANKER, ANN, {}, QStringLiteral("Slick"));
    const int16_t liner = loaded(LINER, ANN, {cargo(PASSENGERS, SANTOS, 299, 30, 6, 40000, 900)}, QStringLiteral("Star"));
    const int16_t ferry = loaded(FERRY, ANN, {cargo(CARS, LAGOS, 50, 60, 3, 7000), cargo(TRAILERS, SANTOS, 2, 40, 100, 900)},
                                 QStringLiteral("Hop"));
    const int16_t rival = loaded(BOXER, COMPUTER, {cargo(COFFEE, LAGOS, 20, 400, 12, 3000, 50)}, QStringLiteral("Bot"));
    g_harbours.at(LAGOS).berth_count = 3;
    g_harbours.at(SANTOS).repda = 0.9;
    g_harbours.at(ANTWERP).repda = 1.1;

    // Beside the golden file, the cells whose values the game's rules give outright.
    constexpr game_colour RED = game_rgb(255, 0, 0), GREEN = game_rgb(0, 128, 0), BLACK = game_rgb(0, 0, 0);
    // The same offer reads differently by ship: column 3 of the coffee, item 2, is blank for the
    // bulker and "40" for the boxer further down.
    open_panel(bulker, QStringLiteral("bulker"));
    expect_cells(QStringLiteral("bulker offers"), desk.VSFlexGrid2, {{2, 3, QString()}, {2, 4, QStringLiteral("800")}});
    open_panel(tanker, QStringLiteral("tanker"));
    // Column 10 shows the reservation: the crude with -1 gives the text of `fr_tab2`, the
    // unreserved chemicals that of `fr_tab1`, and the LNG with -5, which stands for no company,
    // gives "?".
    expect_cells(QStringLiteral("tanker offers"), desk.VSFlexGrid2,
                 {{7, 10, QStringLiteral("?")}, {6, 10, text("fr_tab2")}, {6, 3, QStringLiteral("-")},
                  {9, 10, text("fr_tab1")}});
    open_panel(liner, QStringLiteral("liner"));
    // Five stars raise the passengers' price by a quarter: 60,000 x 1.25 = 75,000, and 75,000 /
    // 120 passengers = 625 each. Column 9 stays at the offer's own 300.
    expect_cells(QStringLiteral("liner offers: five stars"), desk.VSFlexGrid2,
                 {{13, 6, QStringLiteral("75,000.00 USD")}, {13, 7, QStringLiteral("625.00 USD/p")},
                  {13, 9, QStringLiteral("300.00 USD")}});
    open_panel(ferry, QStringLiteral("ferry"));
    // Six stars raise the price by 35 %: 9,000 x 1.35 = 12,150. The cars carry 0 days and no
    // amount for column 9, and both show as a black "-".
    expect_cells(QStringLiteral("ferry offers: six stars"), desk.VSFlexGrid2,
                 {{4, 2, QStringLiteral("25 Car")}, {4, 3, QStringLiteral("-")}, {4, 6, QStringLiteral("12,150.00 USD")},
                  {4, 8, QStringLiteral("-"), BLACK}, {4, 9, QStringLiteral("-"), BLACK}});
    expect_cells(QStringLiteral("ferry cargo"), desk.VSFlexGrid1, {{1, 2, QStringLiteral("50 Car")}, {1, 3, QStringLiteral("-")}});
    open_panel(boxer, QStringLiteral("boxer"));
    // These cells sit on the limits. An offer of 50 days is green and one of 51 black. The cattle
    // with 0 t and the passenger offer with a count of 0 show their whole price as the unit price,
    // so nothing is divided by zero.
    expect_cells(QStringLiteral("boxer offers"), desk.VSFlexGrid2,
                 {{1, 0, QStringLiteral("1.")}, {1, 1, QString()}, {1, 3, QString()}, {1, 6, QString()},
                  {2, 3, QStringLiteral("40")}, {10, 4, QStringLiteral("120")},
                  {10, 8, days(51), BLACK}, {10, 9, QStringLiteral("12.50 USD"), BLACK},
                  {17, 8, days(50), GREEN}, {17, 9, QStringLiteral("10,000.00 USD"), GREEN},
                  {3, 10, QStringLiteral("Ann Smith"), RED}, {17, 10, QStringLiteral("Computer"), BLACK},
                  {11, 7, QStringLiteral("5,000.00 USD/t")}, {12, 2, QStringLiteral("1 Passenger")},
                  {12, 7, QStringLiteral("800.00 USD/p")}, {13, 2, QStringLiteral("120 Passengers")},
                  {13, 4, QString()}, {14, 7, QStringLiteral("100.00 USD/p")}});
    // For cargo aboard, 4 days left are red, 20 green and 60 black, while 0 days show a black "-".
    // The red of the bananas also covers their amount in column 8.
    expect_cells(QStringLiteral("boxer cargo"), desk.VSFlexGrid1,
                 {{1, 3, QStringLiteral("10")}, {1, 7, days(60), BLACK}, {2, 7, days(4), RED},
                  {2, 8, QStringLiteral("300.00 USD"), RED}, {3, 2, QStringLiteral("3 Passengers")},
                  {3, 7, days(20), GREEN}, {4, 7, QStringLiteral("-"), BLACK}, {4, 8, QStringLiteral("-"), BLACK}});
    for (int row = 1; row < desk.VSFlexGrid1.rows(); ++row) {
        EXPECT_EQ(desk.VSFlexGrid1.text(row, 0), QLatin1Char(' ') + QString::number(row)) << "numbered after the sort";
        for (int col = 2; col <= 8; ++col)
            EXPECT_EQ(desk.VSFlexGrid1.cell(row, col).back, game_rgb(220, 220, 255)) << "row " << row << ", column " << col;
        EXPECT_NE(desk.VSFlexGrid1.cell(row, 9).back, game_rgb(220, 220, 255)) << "row " << row;
    }

    // Row 0 is the header. Each click works on the order left by the click before it, so the
    // sequence of columns is itself part of the golden text.
    for (int col : {1, 3, 4, 6, 7, 8, 10, 2, 0}) {
        desk.VSFlexGrid2_MouseDown(0, col);
        note(QStringLiteral("header %1").arg(col));
        seen += grid_cells("offers", desk.VSFlexGrid2);
    }

    pick_offer(2);
    note_desk(QStringLiteral("coffee picked"));
    // 15 is less than the 40 on offer, so this charter takes only a part and the dump shows what
    // is left of the offer.
    desk.Text1 = QStringLiteral("15");
    desk.Command_docharter_Click();
    note_desk(QStringLiteral("15 of the coffee taken"));
    pick_offer(offer_reserved_for(COMPUTER));
    desk.Command_docharter_Click();
    note_desk(QStringLiteral("bananas reserved for the computer refused"));
    desk.VSFlexGrid2.set_current(row_of_offer(offer_reserved_for(ANN)), 1);
    desk.VSFlexGrid2_DblClick();
    note_desk(QStringLiteral("bananas double-clicked"));
    // The cargo loaded last has the highest number aboard, so `cargo_count` names the bananas that
    // the double click has just taken.
    desk.VSFlexGrid1.set_current(row_with_data(desk.VSFlexGrid1, cargo_count(ship(boxer))), 1);
    desk.VSFlexGrid1_MouseUp();
    desk.Command_doremove_Click();
    note_desk(QStringLiteral("the bananas put back"));

    struct office_call {
        int16_t harbour;
        const char* code;
        int16_t reservonly;
        int32_t stars;
        const char* continent;
        const char* source;
    };
    for (const office_call& c : std::vector<office_call>{{ALL_HARBOURS, "", ANY_RESERVATION, 0, "", ""},
                                                         {ALL_HARBOURS, "CARGO", ANY_RESERVATION, 4, "", ""},
                                                         {ALL_HARBOURS, "TANKER", ANN, 5, "", ""},
                                                         {ALL_HARBOURS, "PASSENGERS", ANY_RESERVATION, 6, "Europe", ""},
                                                         {ALL_HARBOURS, "CONTAINER", ANY_RESERVATION, 3, "", "South America"},
                                                         {HAMBURG, "FERRY", ANY_RESERVATION, 0, "", ""}}) {
        // A new grid for each call, so no rows or colours of the previous filter can show up in
        // the next dump.
        grid_model office;
        desk.show_availablefreights(office, ANN, c.harbour, NO_SHIP, QString::fromLatin1(c.code), c.reservonly,
                                    c.stars, QString::fromLatin1(c.continent), QString::fromLatin1(c.source));
        note(QStringLiteral("office %1 %2 %3 %4 %5 %6")
                 .arg(c.harbour)
                 .arg(QString::fromLatin1(c.code))
                 .arg(c.reservonly)
                 .arg(c.stars)
                 .arg(QString::fromLatin1(c.continent), QString::fromLatin1(c.source)));
        seen += grid_cells("office", office);
    }

    grid_model scheduler;
    QString summary;
    // The three calls fill the same grid and pass on the same `summary`. Both are dumped only
    // after the last call, so the golden text holds their joint result.
    desk.show_loadedfreights(scheduler, boxer, summary, cargo_count(ship(boxer)), 1, 12, 1);
    desk.show_loadedfreights(scheduler, liner, summary, cargo_count(ship(liner)), 0, 12, 1);
    desk.show_loadedfreights(scheduler, ferry, summary, 0, 0, ALL_ITEMS, 1);
    note(QStringLiteral("scheduler"));
    seen += grid_cells("scheduler", scheduler);
    seen += QStringLiteral("summary \"%1\"\n").arg(summary);

    // A computer company decides on the hidden desk between two of Ann's visits.
    desk.fill_harbours();
    // The computer's lists go into the desk's own grids, the very ones Ann's visits use, so that
    // leftovers from its decision would show in the visit that follows.
    desk.show_loadedfreights(desk.VSFlexGrid1, rival, summary, 0, 1, ALL_ITEMS, 0);
    desk.show_availablefreights(desk.VSFlexGrid2, COMPUTER, HAMBURG, rival, QString(), ANY_RESERVATION, 0, QString(),
                                QString());
    seen += QStringLiteral("summary \"%1\"\n").arg(summary);
    note_desk(QStringLiteral("computer's lists"));
    // Far more than any offer in the market holds, so the amount taken has to be limited by
    // something other than this field.
    desk.Text1 = QStringLiteral("9999999");
    int16_t no_overloading = 0, picked = int16_t(row_of_offer(2)), computer = -1;
    desk.do_charterexe(no_overloading, picked, COMPUTER, HAMBURG, rival, computer);
    note_desk(QStringLiteral("computer's charter"));
    // The boxer's desk has to be filled completely anew here, because its grids and Text1 were
    // last used for the rival ship.
    open_panel(boxer, QStringLiteral("boxer again"));

    compare_with_golden();
}

} // namespace
