// Voyage planning: the destination list, distance and escort offer, route and arrival time on a channel of sea,
// LOAD's checks, and do_loadship with the route copied, the smuggler's offer and the escort.
#include "visit_fixture.h"
#include "tests/support/channel_mask.h"

#include "core/paths.h"
#include "core/records.h"
#include "simulation/ship_helpers.h"

#include <QTemporaryDir>

namespace {

// Hamburg at 0, 0 and Santos 5 degrees east on a channel of sea along the equator (300 nm); antwerp and Lagos
// far off the channel.
class voyage : public visit_world {
protected:
    int16_t s = 0;

    void SetUp() override {
        visit_world::SetUp();
        ASSERT_TRUE(dir_.isValid());
        set_data_folder(dir_.path());
        ASSERT_TRUE(write_channel_mask(dir_.path(), 180, 350, 390));
        place(HAMBURG, 0, 0);
        place(SANTOS, 5, 0);
        place(ANTWERP, 4, -51);
        place(LAGOS, 3, -6);
        g_shiptypes.at(BOXER).max_geschw = 0; // timed at 13 kn
        s = add_ship(BOXER, ANN, HAMBURG);
        visit(s);
        desk.harbour_rnd.fill(0.99);
    }
    void TearDown() override {
        set_data_folder(QString());
        visit_world::TearDown();
    }
    static void place(int16_t h, double lon, double lat) {
        g_harbours.at(std::size_t(h)).x = lon;
        g_harbours.at(std::size_t(h)).y = lat;
    }
    int row_of(int16_t harbour) const { return row_with_data(desk.VSFlexGrid_h, harbour); }
    void choose(int16_t harbour) {
        desk.VSFlexGrid_h.set_current(row_of(harbour), 0);
        desk.VSFlexGrid_h_MouseUp();
    }
    // Santos chosen and its route calculated, with freight aboard so that LOAD takes it.
    void planned_to_santos() {
        add_cargo(ship(s), cargo(COFFEE, SANTOS, 10, 10));
        desk.fill_freight_panel();
        choose(SANTOS);
        desk.calc_route_eta();
        ASSERT_GT(g_route_count, 1);
    }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(voyage, the_destination_list_leaves_out_the_visit_harbour_and_shows_docks_and_anchorages) {
    g_shiptypes.at(BOXER).breite = 32.6;
    g_harbours.at(SANTOS).repda = 0.5;
    g_harbours.at(ANTWERP).repda = 1;
    g_harbours.at(LAGOS).repda = 0;
    g_harbours.at(SANTOS).berth_count = 2;
    g_harbours.at(SANTOS).berth_table[0] = 4;
    g_harbours.at(SANTOS).berth_table[1] = 5;
    g_harbours.at(ANTWERP).berth_count = 1;
    g_harbours.at(ANTWERP).berth_table[0] = 4;
    g_harbours.at(ANTWERP).berth_table[7] = 5; // more occupied than there are anchorages
    g_harbours.at(LAGOS).berth_count = 14;
    g_harbours.at(LAGOS).berth_table[3] = 4;
    desk.dest_row = 2;
    desk.escort_price = 500;
    desk.fill_harbours();
    const grid_model& g = desk.VSFlexGrid_h;
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(desk.dest_row, NO_GRID_ROW);
    EXPECT_EQ(desk.escort_price, 0);
    EXPECT_EQ(g.current_row(), 3); // on the last row, yet nothing is chosen
    struct row {
        int16_t harbour;
        const char* dock;
        game_colour dock_colour;
        const char* berths;
        game_colour berth_colour;
    } rows[] = {
        {SANTOS, "free", game_rgb(0, 64, 0), "0", game_rgb(255, 0, 0)},
        {ANTWERP, "free", game_rgb(0, 64, 0), "0", game_rgb(255, 0, 0)},
        {LAGOS, "no", game_rgb(255, 0, 0), "13", game_rgb(0, 0, 0)},
    };
    for (int r = 1; r <= 3; ++r) {
        const row& w = rows[r - 1];
        EXPECT_EQ(g.row_data(r), w.harbour);
        EXPECT_EQ(g.cell(r, 0).text, g_harbours.at(std::size_t(w.harbour)).name);
        EXPECT_EQ(g.cell(r, 1).text, QString::fromLatin1(w.dock)) << r;
        EXPECT_EQ(g.cell(r, 1).fore, w.dock_colour) << r;
        EXPECT_EQ(g.cell(r, 2).text, QString::fromLatin1(w.berths)) << r;
        EXPECT_EQ(g.cell(r, 2).fore, w.berth_colour) << r;
    }
    // A beam of 32.7 m needs a dock above 1.
    g_shiptypes.at(BOXER).breite = 32.7;
    desk.fill_harbours();
    EXPECT_EQ(g.cell(1, 1).text, QStringLiteral("no"));
    EXPECT_EQ(g.cell(2, 1).text, QStringLiteral("no"));

    glob_hafen_cnt = 1; // only the visit's own harbour
    desk.fill_harbours();
    EXPECT_EQ(g.rows(), 1);
}

// The list is written over the one before: after other visits, berths, shorter and longer lists, it is
// cell for cell the list a fresh screen builds, and its top row is the first again.
TEST_F(voyage, the_destination_list_written_again_is_the_list_built_afresh) {
    const auto same_as_fresh = [&](const char* step) {
        harbour_logic fresh;
        fresh.visit_sidx = desk.visit_sidx;
        fresh.visit_hidx = desk.visit_hidx;
        fresh.fill_harbours();
        const grid_model& a = desk.VSFlexGrid_h;
        const grid_model& b = fresh.VSFlexGrid_h;
        ASSERT_EQ(a.rows(), b.rows()) << step;
        ASSERT_EQ(a.cols(), b.cols()) << step;
        EXPECT_EQ(a.current_row(), b.current_row()) << step;
        EXPECT_EQ(a.top_row(), 1) << step;
        for (int r = 0; r < a.rows(); ++r) {
            EXPECT_EQ(a.row_data(r), b.row_data(r)) << step << " row " << r;
            EXPECT_EQ(a.row_tag(r), b.row_tag(r)) << step << " row " << r;
            for (int c = 0; c < a.cols(); ++c) {
                const grid_cell &x = a.cell(r, c), &y = b.cell(r, c);
                EXPECT_TRUE(x.text == y.text && x.fore == y.fore && x.back == y.back && x.alignment == y.alignment &&
                            x.bold == y.bold)
                    << step << " cell " << r << "," << c << ": " << x.text.toStdString();
            }
        }
    };
    g_harbours.at(LAGOS).berth_count = 3;
    g_harbours.at(LAGOS).berth_table[0] = 4;
    desk.fill_harbours();
    desk.VSFlexGrid_h.set_top_row(3);
    desk.VSFlexGrid_h.set_back_colour(2, 0, game_rgb(1, 2, 3)); // what a row held must not linger
    desk.VSFlexGrid_h.set_row_tag(2, 9);
    desk.fill_harbours();
    same_as_fresh("again");

    desk.visit_hidx = SANTOS; // the rows after the skipped harbour move
    g_harbours.at(LAGOS).berth_table[0] = BERTH_FREE;
    g_harbours.at(ANTWERP).repda = 0;
    desk.fill_harbours();
    same_as_fresh("other harbour");
    EXPECT_EQ(desk.VSFlexGrid_h.row_data(1), HAMBURG);

    const int32_t all = glob_hafen_cnt;
    glob_hafen_cnt = 2;
    desk.fill_harbours();
    same_as_fresh("shorter");
    glob_hafen_cnt = all;
    desk.fill_harbours();
    same_as_fresh("longer");
}

// A computer company's decision fills the list without reading it: read later, it shows the harbours as
// they are then, never what an earlier fill wrote. The freight panel's list keeps what it showed on opening.
TEST_F(voyage, the_destination_list_shows_the_anchorages_of_its_reading_or_of_the_panels_opening) {
    const auto berths_of = [&](int16_t harbour) { return desk.VSFlexGrid_h.text(row_of(harbour), 2); };
    g_harbours.at(LAGOS).berth_count = 3;
    desk.fill_harbours();
    EXPECT_EQ(berths_of(LAGOS), QStringLiteral("3"));
    g_harbours.at(LAGOS).berth_table[0] = 4;
    desk.fill_harbours();
    g_harbours.at(LAGOS).berth_table[1] = 5;
    g_harbours.at(SANTOS).name = QStringLiteral("Santos Novo");
    EXPECT_EQ(berths_of(LAGOS), QStringLiteral("1"));
    EXPECT_EQ(desk.VSFlexGrid_h.text(row_of(SANTOS), 0), QStringLiteral("Santos Novo"));

    desk.fill_freight_panel();
    g_harbours.at(LAGOS).berth_table[2] = 6;
    EXPECT_EQ(berths_of(LAGOS), QStringLiteral("1"));
    EXPECT_EQ(desk.VSFlexGrid_h.cell(row_of(LAGOS), 2).fore, game_rgb(0, 0, 0));
    desk.fill_harbours();
    EXPECT_EQ(berths_of(LAGOS), QStringLiteral("0"));
    EXPECT_EQ(desk.VSFlexGrid_h.cell(row_of(LAGOS), 2).fore, game_rgb(255, 0, 0));
}

// Names match whole and ignoring case; misses change nothing; the header row is never a destination. (Names typed
// into the list are the screen's: hands.a_name_typed_in_the_destination_list_picks_the_harbour_it_begins.)
TEST_F(voyage, destinations_are_found_by_name_and_by_row) {
    desk.fill_harbours();
    desk.select_destharbour(QStringLiteral("SANTOS"));
    EXPECT_EQ(desk.VSFlexGrid_h.row_data(desk.dest_row), SANTOS);
    for (const char* miss : {"Sant", "Hamburg", "Rio"}) {
        desk.select_destharbour(QString::fromLatin1(miss));
        EXPECT_EQ(desk.dest_row, row_of(SANTOS)) << miss;
    }
    desk.VSFlexGrid_h.set_current(row_of(ANTWERP), 0);
    desk.VSFlexGrid_h_MouseUp();
    EXPECT_EQ(desk.dest_row, row_of(ANTWERP));
    desk.VSFlexGrid_h.set_current(0, 0);
    desk.VSFlexGrid_h_MouseUp();
    EXPECT_EQ(desk.dest_row, row_of(ANTWERP));
}

TEST_F(voyage, a_choice_shows_the_air_distance_and_the_escort_offer) {
    struct row {
        double risk;
        bool offered;
        const char* price;
    } rows[] = {{0, false, ""}, {0.05, true, "9,000.00"}, {1, true, "104,000.00"}};
    for (const row& r : rows) {
        g_harbours.at(SANTOS).piratenrisiko = r.risk;
        desk.fill_harbours();
        desk.Check_escorte = 1;
        choose(SANTOS);
        EXPECT_EQ(desk.escort_offered, r.offered) << r.risk;
        EXPECT_EQ(desk.Check_escorte, 0);
        EXPECT_EQ(desk.Label_escorte, r.offered ? text("fr_esco3") + QStringLiteral(" %1 USD").arg(r.price) : QString());
        EXPECT_EQ(format_money(desk.escort_price), r.offered ? QString::fromLatin1(r.price) : QStringLiteral("0.00"));
    }
    EXPECT_EQ(desk.Label_dist, QStringLiteral("min air distance 300.0 nm\r\n =555.6 km"));
    place(SANTOS, 0, 0);
    choose(SANTOS);
    EXPECT_EQ(desk.Label_dist, QStringLiteral("min air distance 0.0 nm\r\n =0.0 km"));
}

// The five lines, a type without a top speed timed at 13 kn.
TEST_F(voyage, the_route_and_its_arrival_time) {
    g_harbours.at(SANTOS).ortswartezeit = 3;
    desk.calc_route_eta();
    EXPECT_EQ(messages, QStringList{box(text("fr_calcinfo6"))});
    EXPECT_EQ(g_route_count, 0);

    messages.clear();
    desk.fill_harbours();
    desk.VSFlexGrid_h.set_current(row_of(SANTOS), 0);
    desk.VSFlexGrid_h_DblClick();
    ASSERT_GT(g_route_count, 1);
    const int32_t nm = g_route_dist.at(std::size_t(g_route_count - 1));
    EXPECT_NEAR(nm, 300, 1);
    int32_t unload = 0, load = 0;
    calc_handling_days(s, unload, load);
    const QString days = QStringLiteral(" ") + text("main_we1b");
    const QStringList lines = desk.Label_dist.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << desk.Label_dist.toStdString();
    EXPECT_TRUE(lines[0].startsWith(text("fr_calcinfo2") + QStringLiteral(" ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" nm")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" =")));
    EXPECT_EQ(lines[2], text("fr_calcinfo3") + QStringLiteral(" 1.0") + days); // about 300 nm at 13 kn
    // Days in port are plain days, not days at sea.
    const QString port_days = QStringLiteral(" ") + text("k_super2c");
    EXPECT_EQ(lines[3], text("fr_calcinfo4") + QStringLiteral(" %1 ").arg(unload + load) +
                            text(unload + load == 1 ? "k_super2c_one" : "k_super2c"));
    EXPECT_EQ(lines[4], text("fr_calcinfo5") + QStringLiteral(" Santos: 3") + port_days);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(desk.Picbuf_route.has_picture());

    // Choosing the same row again forgets the route.
    desk.VSFlexGrid_h_MouseUp();
    EXPECT_EQ(g_route_count, 0);
    EXPECT_FALSE(desk.Picbuf_route.has_picture());
}

// Two harbours at one place give a route of length 0, which counts as none.
TEST_F(voyage, a_route_of_length_0_counts_as_none) {
    place(SANTOS, 0, 0);
    add_cargo(ship(s), cargo(COFFEE, SANTOS, 10, 10));
    desk.fill_freight_panel();
    choose(SANTOS);
    desk.calc_route_eta();
    EXPECT_EQ(g_route_count, 0);
    EXPECT_TRUE(desk.Label_dist.startsWith(text("fr_calcinfo2") + QStringLiteral(" 0.0 nm")));
    EXPECT_FALSE(desk.check_panel_load());
    EXPECT_EQ(messages, QStringList{box(text("fr_frml4"))});
}

TEST_F(voyage, load_asks_for_freight_a_destination_and_a_route_in_that_order) {
    g_route_count = 40; // an old route
    desk.fill_freight_panel();
    EXPECT_FALSE(desk.check_panel_load());
    add_cargo(ship(s), cargo(COFFEE, SANTOS, 10, 10));
    desk.fill_freight_panel();
    EXPECT_FALSE(desk.check_panel_load());
    choose(SANTOS);
    EXPECT_FALSE(desk.check_panel_load());
    EXPECT_FALSE(desk.check_route_view());
    EXPECT_EQ(messages, (QStringList{box(text("fr_frml2")), box(text("fr_frml3")), box(text("fr_frml4")),
                                     box(text("fr_calc1"))}));
    desk.calc_route_eta();
    EXPECT_TRUE(desk.check_panel_load());
    EXPECT_TRUE(desk.check_route_view());
}

TEST_F(voyage, loading_sends_the_ship_along_the_route_and_ends_the_visit) {
    planned_to_santos();
    ship(s).schmuggelart = 2; // from an earlier voyage; no smuggler here
    ship(s).schmuggelwert = 70000;
    g_screen_busy = 1;
    const int32_t n = g_route_count;
    desk.do_loadship();
    const ShipRecord& k = ship(s);
    EXPECT_EQ(k.c_routenposx.count(), n);
    EXPECT_DOUBLE_EQ(k.c_routenposx.item(1), 0);
    EXPECT_DOUBLE_EQ(k.c_routenposx.item(n), 5);
    EXPECT_DOUBLE_EQ(k.routenlenall, g_route_dist.at(std::size_t(n - 1)));
    EXPECT_EQ(k.auf_see, 1);
    EXPECT_EQ(k.seezeit, 0);
    EXPECT_GE(k.ladezeit, 1);
    EXPECT_EQ(k.currentroutenpos, 0);
    EXPECT_EQ(k.zielortidx, SANTOS);
    EXPECT_EQ(k.quellortidx, HAMBURG);
    EXPECT_EQ(k.escorteship, 0);
    EXPECT_EQ(k.schmuggelart, 2);
    EXPECT_EQ(k.schmuggelwert, 70000);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(calls.last(), QStringLiteral("close %1").arg(VISIT_END_LOAD));
}

// Grid x 0 and 720 stay -180 and 180; a full buffer of 4001 points is copied whole.
TEST_F(voyage, the_route_buffer_goes_into_the_ship_in_degrees) {
    add_cargo(ship(s), cargo(COFFEE, SANTOS, 10, 10));
    desk.fill_freight_panel();
    choose(SANTOS);
    g_route_count = ROUTE_BUFFER_POINTS;
    for (int i = 0; i < ROUTE_BUFFER_POINTS; ++i) {
        g_route_x[std::size_t(i)] = i == 0 ? 0 : i == ROUTE_BUFFER_POINTS - 1 ? 720 : 360 + i % 100;
        g_route_y[std::size_t(i)] = 180;
        g_route_dist[std::size_t(i)] = i;
    }
    desk.do_loadship();
    const ShipRecord& k = ship(s);
    ASSERT_EQ(k.c_routenposx.count(), ROUTE_BUFFER_POINTS);
    EXPECT_EQ(k.c_routenposx.item(1), -180);
    EXPECT_EQ(k.c_routenposx.item(ROUTE_BUFFER_POINTS), 180);
    EXPECT_EQ(k.c_routenposl.item(ROUTE_BUFFER_POINTS), 4000);
    EXPECT_EQ(k.routenlenall, 4000);
}

// The smuggler's offer: the roll must be below the harbour's chance, a first refusal ends it below 0.61, the
// deal by the harbour's kind and r3, the doubled offer.
TEST_F(voyage, the_smugglers_offer) {
    struct row {
        float r1, r2, r3;
        double chance;
        int32_t kind_here;
        std::vector<int16_t> answers;
        QStringList asked; ///< keys of the questions and messages, in order
        int32_t kind;
        double value;
    } rows[] = {
        {0.25f, 0, 0, 0.25, 1, {1, 1}, {}, 0, 0},
        {0.2f, 0, 0, 0, 1, {1, 1}, {}, 0, 0},
        {0.2f, 0, 0, 0.3, 0, {1, 1}, {}, 0, 0},
        {0.2f, 0.6f, 0, 0.3, 1, {0}, {"fr_asm1", "fr_asm2"}, 0, 0},
        {0.2f, 0.61f, 0.5f, 0.3, 1, {0, 1, 1}, {"fr_asm1", "fr_asm3", "fr_asm4"}, 1, 500000},
        {0.2f, 0.61f, 0.5f, 0.3, 1, {0, 0}, {"fr_asm1", "fr_asm3"}, 0, 0},
        {0.2f, 0, 0.6f, 0.3, 1, {1, 1}, {"fr_asm1", "fr_asm5"}, 1, 800000},
        {0.2f, 0, 0.5f, 0.3, 1, {1, 0, 1}, {"fr_asm1", "fr_asm4", "fr_asm8"}, 1, 1000000},
        {0.2f, 0, 0.5f, 0.3, 1, {1, 0, 0}, {"fr_asm1", "fr_asm4", "fr_asm8"}, 0, 0},
        {0.2f, 0, 0, 0.3, 2, {1, 1}, {"fr_asm1", "fr_asm6"}, 2, 70000},
        {0.2f, 0, 0, 0.3, 5, {1, 0, 1}, {"fr_asm1", "fr_asm7", "fr_asm8"}, 4, 40000},
    };
    for (const row& r : rows) {
        planned_to_santos();
        ship(s).schmuggelart = 0;
        ship(s).schmuggelwert = 0;
        ship(s).schmuggelziel = -1;
        g_harbours.at(HAMBURG).schmuggelda = r.chance;
        g_harbours.at(HAMBURG).schmuggelart = r.kind_here;
        desk.harbour_rnd[1] = r.r1;
        desk.harbour_rnd[2] = r.r2;
        desk.harbour_rnd[3] = r.r3;
        answers.assign(r.answers.begin(), r.answers.end());
        calls.clear();
        messages.clear();
        desk.do_loadship();
        QStringList asked;
        for (const QString& c : calls)
            for (const char* key : {"fr_asm1", "fr_asm2", "fr_asm3", "fr_asm4", "fr_asm5", "fr_asm6", "fr_asm7", "fr_asm8"})
                if (c == QStringLiteral("ask ") + text(key) ||
                    (c == QStringLiteral("message") && messages.contains(box(text(key)))))
                    asked << QString::fromLatin1(key);
        EXPECT_EQ(asked, r.asked) << r.r1 << " " << r.r2 << " " << r.r3 << " " << r.kind_here;
        EXPECT_EQ(ship(s).schmuggelart, r.kind) << r.r2 << " " << r.r3;
        EXPECT_EQ(ship(s).schmuggelwert, r.value) << r.r2 << " " << r.r3;
        EXPECT_EQ(ship(s).schmuggelziel, r.kind ? SANTOS : -1);
    }
}

TEST_F(voyage, the_escort_is_paid_when_booked_and_the_cash_covers_it) {
    g_harbours.at(SANTOS).piratenrisiko = 0.05;
    struct row {
        double cash;
        int16_t ticked;
        int32_t escort;
        double cash_after;
        bool refused;
    } rows[] = {{9000, 1, 1, 0, false}, {8999.99, 1, 0, 8999.99, true}, {50000, 0, 0, 50000, false}};
    for (const row& r : rows) {
        planned_to_santos();
        messages.clear();
        g_companies.at(ANN).barvermoegen = r.cash;
        ship(s).ausshipsonst = 0;
        desk.Check_escorte = r.ticked;
        desk.do_loadship();
        EXPECT_EQ(ship(s).escorteship, r.escort) << r.cash;
        EXPECT_DOUBLE_EQ(g_companies.at(ANN).barvermoegen, r.cash_after) << r.cash;
        EXPECT_EQ(ship(s).ausshipsonst, r.escort ? 9000 : 0);
        EXPECT_EQ(messages, r.refused ? QStringList{box(text("fr_escort"))} : QStringList{}) << r.cash;
        EXPECT_EQ(ship(s).auf_see, 1);
    }
}
