// fill_player_list: the texts and item data of local and remote companies, the kept selection, "Show all ships".
#include "worldmap/player_list.h"

#include "core/globals.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Each test fills the global tables of companies and group computers, runs fill_player_list on the
// panel and compares the entries it leaves. SetUp resets the globals first, so companies and users
// are counted from zero. Item data tells the two kinds apart: a local company carries its index, a
// remote one minus its computer's index minus 1, which keeps 0 free for company 0.
class player_list : public ::testing::Test {
protected:
    void SetUp() override { init_game_globals(); }

    void add_company(const QString& owner, int32_t aiplayer) {
        // noplayers is both the count and the next free slot, so it is raised only after the slot
        // is filled.
        g_companies.at(std::size_t(noplayers)).namereeder = owner;
        g_companies.at(std::size_t(noplayers)).aiplayer = aiplayer;
        ++noplayers;
    }
    // A computer of the group with companies of these owners in its first slots.
    NetUserRecord& add_user(const QString& address, int16_t role, std::initializer_list<QString> owners) {
        NetUserRecord& u = g_net_users.at(std::size_t(g_net_user_count++));
        u.net_address = address;
        u.role = role;
        int k = 0;
        // Owners go into slots 0, 1, 2 and so on; later slots keep what the reset left, and a test
        // can set them through the returned reference.
        for (const QString& owner : owners) {
            u.companies.at(std::size_t(k)).in_use = 1;
            u.companies.at(std::size_t(k++)).owner = owner;
        }
        return u;
    }
    // Text and item data are paired in list order, so one comparison covers content, order and
    // count.
    std::vector<std::pair<QString, int32_t>> listed() const {
        std::vector<std::pair<QString, int32_t>> out;
        for (const auto& e : panel.entries)
            out.emplace_back(e.text, e.item_data);
        return out;
    }

    player_panel_model panel;
};

using entries = std::vector<std::pair<QString, int32_t>>;

} // namespace

TEST_F(player_list, one_human_company_alone_is_selected_and_all_ships_are_shown) {
    add_company(QStringLiteral("Mara Lind"), 0);
    panel.player_caption = QStringLiteral("old caption");
    fill_player_list(panel);
    EXPECT_EQ(listed(), (entries{{QStringLiteral("Mara Lind"), 0}}));
    EXPECT_EQ(panel.selected, 0);
    EXPECT_EQ(panel.player_caption, QString());
    // With a single entry the box is disabled and forced to 1.
    EXPECT_FALSE(panel.check_ships_enabled);
    EXPECT_EQ(panel.check_ships_value, 1);
}

TEST_F(player_list, computer_companies_read_ai_and_remote_ones_a_star_with_their_users_item_data) {
    g_net_own_address = QStringLiteral("10.0.0.1");
    add_company(QStringLiteral("Mara Lind"), 0);
    add_company(QStringLiteral("Otto Brand"), 1);
    // This entry's address equals g_net_own_address, so its company isn't listed a second time as
    // remote.
    add_user(QStringLiteral("10.0.0.1"), NET_MASTER, {QStringLiteral("Me Again")});        // this computer
    add_user(QStringLiteral("10.0.0.2"), NET_NONE, {QStringLiteral("Gone")});              // has left
    add_user(QStringLiteral("10.0.0.3"), NET_SLAVE, {});                                   // no companies
    // The three computers before this one are left out of the list but still take indices 0 to 2.
    // This one has index 3, so its companies get -3 - 1 = -4.
    NetUserRecord& three = add_user(QStringLiteral("10.0.0.4"), NET_SLAVE,
                                    {QStringLiteral("Ines Roa"), QStringLiteral("Per Vik")});
    // An owner's name alone is not enough: in_use is not set for slot 2, so it is passed over.
    three.companies.at(2).owner = QStringLiteral("Not in use");
    // Slots 2 to 6 are free, so the scan must go on past gaps to find this company.
    three.companies.at(7).in_use = 1;
    three.companies.at(7).owner = QStringLiteral("Last Slot");
    three.companies.at(8).in_use = 1; // slot 8 is never used
    three.companies.at(8).owner = QStringLiteral("Slot Eight");
    add_user(QStringLiteral("10.0.0.5"), NET_MASTER, {QStringLiteral("Lea Holm")});

    fill_player_list(panel);
    EXPECT_EQ(listed(), (entries{{QStringLiteral("Mara Lind"), 0},
                                 {QStringLiteral("AI: Otto Brand"), 1},
                                 {QStringLiteral("* Ines Roa"), -4},
                                 {QStringLiteral("* Per Vik"), -4},
                                 {QStringLiteral("* Last Slot"), -4},
                                 {QStringLiteral("* Lea Holm"), -5}}));
    EXPECT_EQ(panel.selected, 0) << "nothing was selected: company 0 is";
    EXPECT_TRUE(panel.check_ships_enabled);
}

TEST_F(player_list, the_selection_follows_its_item_data_across_refills) {
    add_company(QStringLiteral("A"), 0);
    add_company(QStringLiteral("B"), 1);
    add_company(QStringLiteral("C"), 1);
    add_user(QStringLiteral("10.0.0.9"), NET_SLAVE, {QStringLiteral("R")});
    fill_player_list(panel);
    // Entry 3 is the remote company, after local entries 0 to 2.
    panel.set_list_index(3);
    ASSERT_EQ(panel.item_data(3), -1);

    // Another company joins in front of the remote one: the remote company stays selected.
    add_company(QStringLiteral("D"), 0);
    fill_player_list(panel);
    // D took position 3 and pushed the remote entry to 4. The match is made on item data -1, not
    // on the old position.
    EXPECT_EQ(panel.selected, 4);
    EXPECT_EQ(panel.entries.at(4).text, QStringLiteral("* R"));

    // The remote computer leaves: no entry has the remembered item data, so none is selected.
    g_net_users.at(0).role = NET_NONE;
    fill_player_list(panel);
    // Company 0 is the fallback only when nothing was selected before; a lost selection stays
    // empty.
    EXPECT_EQ(panel.selected, NO_LIST_INDEX);
    // Four local companies remain, so the box is enabled even with no selection.
    EXPECT_TRUE(panel.check_ships_enabled);
}

TEST_F(player_list, an_empty_list_selects_nothing_and_shows_all_ships) {
    // Starting from 0 shows that the fill itself sets the box to 1.
    panel.check_ships_value = 0;
    fill_player_list(panel);
    EXPECT_TRUE(panel.entries.empty());
    EXPECT_EQ(panel.selected, NO_LIST_INDEX);
    EXPECT_FALSE(panel.check_ships_enabled);
    EXPECT_EQ(panel.check_ships_value, 1);
}

TEST_F(player_list, a_step_that_fails_is_skipped_and_the_rest_still_runs) {
    add_company(QStringLiteral("A"), 0);
    add_company(QStringLiteral("B"), 0);
    // This comes after the add_company calls, which would otherwise index past the table. Indices
    // 9 to 11 have no slot, so reading them fails inside the fill.
    noplayers = 12; // past the nine company slots
    add_user(QStringLiteral("10.0.0.9"), NET_SLAVE, {QStringLiteral("R")});
    panel.player_caption = QStringLiteral("old");
    fill_player_list(panel);
    // Only the nine real slots are certain to give entries, hence a lower bound rather than an
    // exact count.
    ASSERT_GE(panel.entries.size(), 9u);
    // The remote entry at the end shows that the failed company step did not stop the later ones.
    EXPECT_EQ(panel.entries.back().text, QStringLiteral("* R"));
    EXPECT_EQ(panel.player_caption, QString());
    EXPECT_EQ(panel.selected, 0);
}
