// A visit without a window: the activation and its one set-up, the wall's hot spots, the load action's checks,
// the lay-up and the ways a visit ends.
#include "visit_fixture.h"

#include "harbour/wall_spots.h"
#include "tests/support/text_fit.h"

namespace {

class harbour_visit : public visit_world {};

} // namespace

// The port stay hands the ship over; the first activation draws the fifteen numbers in their order and sets the
// visit up: wall, board, media, settlement, board, customs, board.
TEST_F(harbour_visit, the_first_activation_draws_fifteen_numbers_and_sets_the_visit_up_once) {
    const int16_t s = ship_in_port(BOXER, ANN, SANTOS);
    add_cargo(ship(s), cargo(COFFEE, SANTOS, 5, 50, 0, 40000));
    add_cargo(ship(s), cargo(COFFEE, LAGOS, 5, 50, 4, 30000, 100));
    std::array<float, 15> first{};
    for (int i = 0; i < 15; ++i)
        first[std::size_t(i)] = 0.01f * float(i + 1);
    script_visit_numbers(first);
    desk.Form_Activate();
    for (int i = 1; i <= 15; ++i)
        EXPECT_FLOAT_EQ(float(desk.harbour_rnd[std::size_t(i)]), 0.01f * float(i)) << i;
    EXPECT_EQ(desk.visit_sidx, s);
    EXPECT_EQ(desk.visit_uidx, ANN);
    EXPECT_EQ(desk.visit_hidx, SANTOS);
    EXPECT_EQ(desk.visit_cargo_count, 1); // the coffee for Santos was paid and unloaded
    EXPECT_EQ(desk.visit_income, 40000);
    EXPECT_EQ(desk.globe.globe_radius, 100);
    EXPECT_EQ(calls, QStringList({"wall", "board", "media", "board", "board"}));
    EXPECT_EQ(g_harbour_visit_ready, 1);
    EXPECT_EQ(g_screen_busy, 1); // the player has the screen now

    // Back from the office: fresh numbers, nothing else.
    calls.clear();
    const double income = company_at(ANN).barvermoegen;
    script_visit_numbers(numbers({{1, 0.9f}}));
    desk.Form_Activate();
    EXPECT_FLOAT_EQ(float(desk.harbour_rnd[1]), 0.9f);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(company_at(ANN).barvermoegen, income);
    EXPECT_EQ(cargo_count(ship(s)), 1);
}

TEST_F(harbour_visit, an_activation_right_after_a_dialog_only_clears_the_flag) {
    ship_in_port();
    g_skip_activate = 1;
    script_visit_numbers(numbers({}));
    desk.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_EQ(scripted_random_left(), 15u);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(g_harbour_visit_ready, 0);
    EXPECT_EQ(desk.globe.globe_radius, 0);
}

// A settlement and a customs check that fail on the way: the board is still shown after each and the visit
// counts as set up.
TEST_F(harbour_visit, failing_settlement_and_customs_still_refresh_the_board_and_finish_the_set_up) {
    const int16_t s = ship_in_port();
    add_cargo(ship(s), cargo(99, SANTOS, 1, 10, -2, 1000, 10)); // goods beyond the catalogue
    ship(s).schmuggelart = -1;                                  // a second hearing is due
    g_hooks.kit.ask_yes_no = [](const QString&) -> int16_t { throw std::runtime_error("no box"); };
    desk.Form_Activate();
    EXPECT_EQ(calls, QStringList({"wall", "board", "media", "board", "board"}));
    EXPECT_EQ(g_harbour_visit_ready, 1);
    EXPECT_EQ(cargo_count(ship(s)), 1);
    EXPECT_EQ(desk.visit_cargo_count, 1);
}

// Rows and columns of the wall as the pointer reaches them: both edges inside, the earlier spot winning the
// shared rows.
TEST_F(harbour_visit, the_wall_hot_spots_by_row_and_column) {
    struct row {
        int x, y;
        int16_t spot;
    };
    const row rows[] = {
        {100, 369, 0}, {100, 370, 1}, {100, 410, 1}, {100, 411, 2}, {100, 450, 2}, {100, 451, 3},
        {100, 489, 3}, {100, 490, 3}, {100, 491, 4}, {100, 529, 4}, {100, 530, 5}, {100, 531, 5},
        {100, 570, 5}, {100, 571, 0}, {22, 400, 1},  {278, 400, 1}, {21, 400, 0},  {279, 400, 0},
        {100, INT32_MIN, 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(wall_spot_at(r.x, r.y), r.spot) << r.x << ", " << r.y;
    EXPECT_STREQ(wall_spot_of(SERVICE_FREIGHT).stem, "\\images\\btn_capt\\BTN-Charter-");
    EXPECT_STREQ(wall_spot_of(SERVICE_LOAD).stem, "\\images\\btn_capt\\BTN-Load-");
    EXPECT_FALSE(is_service(0));
    EXPECT_FALSE(is_service(6));
    EXPECT_TRUE(is_service(1) && is_service(5));
}

// The wall's load action asks for a destination first, then for a route; an old route in the buffer does not
// count while no destination is chosen.
TEST_F(harbour_visit, the_wall_load_action_needs_a_destination_then_a_route) {
    const int16_t s = ship_in_port();
    visit(s);
    struct row {
        int16_t dest_row;
        int32_t route_points;
        const char* refusal;
    };
    const row rows[] = {{-1, 0, "fr_loadch1"}, {-1, 120, "fr_loadch1"}, {2, 0, "fr_loadch2"}, {2, 120, nullptr}};
    for (const row& r : rows) {
        messages.clear();
        desk.dest_row = r.dest_row;
        g_route_count = r.route_points;
        EXPECT_EQ(desk.check_wall_load(), r.refusal == nullptr);
        EXPECT_EQ(messages, r.refusal ? QStringList{box(text(r.refusal))} : QStringList{}) << r.dest_row;
    }
    desk.fill_harbours(); // opening the freight panel forgets the choice
    EXPECT_EQ(desk.dest_row, NO_GRID_ROW);
    EXPECT_EQ(desk.escort_price, 0);
}

// Each instruction of the harbour screen names, in the language's own words, the button or list where the player
// does it: the load action the freight panel's CHARTER, Destination list and Route and ETA; the panel's LOAD its
// CHARTER, to sail empty too; and so on, in every shipped language.
TEST(harbour_words, each_instruction_names_the_button_or_list_where_the_player_does_it) {
    const struct {
        const char* instruction;
        std::vector<const char*> named; // the captions it names
    } rows[] = {
        {"fr_loadch1", {"fra_lev2a", "fra_lev2g", "fra_lev2d"}}, // LOAD & SAIL, no destination
        {"fr_loadch2", {"fra_lev2a", "fra_lev2g", "fra_lev2d"}}, // LOAD & SAIL, no route
        {"fr_frml2", {"fra_lev2a"}},                             // LOAD, nothing on board
        {"fr_frml3", {"fra_lev2g"}},                             // LOAD, no destination
        {"fr_frml4", {"fra_lev2d"}},                             // LOAD, no route
        {"fr_calcinfo6", {"fra_lev2g"}},                         // Route and ETA, no destination
        {"fr_calc1", {"fra_lev2d"}},                             // show route, no route
        {"bu_travel3", {"bu_command13"}},                        // the office's USE NEW ROUTE, no route
    };
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    for (const QString& language : shipped_language_files()) {
        load_language_texts(language, english);
        for (const auto& r : rows)
            for (const char* caption : r.named) {
                const QString said = get_text(QString::fromLatin1(r.instruction));
                EXPECT_TRUE(said.contains(get_text(QString::fromLatin1(caption))))
                    << language.toStdString() << ": " << r.instruction << " \"" << said.toStdString()
                    << "\" does not name " << caption;
            }
    }
}

TEST_F(harbour_visit, laying_up_takes_one_to_ninety_nine_days_and_ends_the_visit) {
    struct row {
        const char* typed;
        int32_t days;        // 0: refused
        const char* refusal;
        const char* left;    // the text box afterwards
    };
    const row rows[] = {
        {"99", 99, nullptr, "99"}, {"100", 0, "fr_aufl1", "99"}, {"250", 0, "fr_aufl1", "99"},
        {"0", 0, "fr_aufl2", "0"}, {"-4", 0, "fr_aufl2", "-4"},  {"abc", 0, "fr_aufl2", "abc"},
        {"", 0, "fr_aufl2", ""},   {"2.5", 2, nullptr, "2.5"},   {"3.5", 4, nullptr, "3.5"},
        {"2,7", 2, nullptr, "2,7"}, {"99.4", 99, nullptr, "99.4"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed);
        const int16_t s = ship_in_port();
        visit(s);
        messages.clear();
        calls.clear();
        QString typed = QString::fromLatin1(r.typed);
        desk.Command_layup_Click(typed);
        EXPECT_EQ(typed, QString::fromLatin1(r.left));
        EXPECT_EQ(ship(s).aufliegezeit, r.days);
        EXPECT_EQ(g_screen_busy, r.days > 0 ? 0 : 1);
        EXPECT_EQ(messages, r.refusal ? QStringList{box(text(r.refusal))} : QStringList{});
        EXPECT_EQ(calls.contains(QStringLiteral("close %1").arg(VISIT_END_LAYUP)), r.days > 0);
    }
}

// Every way out of a visit lets the day step go on; a box answered during the visit does not cost the main
// screen its set-up when it comes back.
TEST_F(harbour_visit, each_way_a_visit_ends_releases_the_day_step) {
    for (int16_t how : {VISIT_END_LOAD, VISIT_END_LAYUP, VISIT_END_YARD, VISIT_END_DETENTION}) {
        calls.clear();
        g_screen_busy = 1;
        g_skip_activate = 1;
        desk.end_visit(how);
        EXPECT_EQ(g_screen_busy, 0) << how;
        EXPECT_EQ(g_skip_activate, 0) << how;
        EXPECT_EQ(calls, QStringList{QStringLiteral("close %1").arg(how)});
    }
}

TEST_F(harbour_visit, the_lay_up_notice_names_ship_company_and_harbour) {
    visit(ship_in_port());
    EXPECT_EQ(desk.layup_notice(), text("ship1") + " Mira\r\n" + text("company") + " Ann Smith Lines\r\n" +
                                       text("fr_harb1") + ": Hamburg\r\n");
}
