// The home port's move without a window: its price by the fleet in service, the payment, the refused move's charge.
#include "tests/office/office_fixture.h"

#include "office/home_port.h"

namespace {

using home_port = office_world;

TEST_F(home_port, the_price_counts_only_the_ships_in_service) {
    EXPECT_DOUBLE_EQ(home_port_cost(0), 100000);
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        cargo_ship(name);
    g_ships.at(std::size_t(cargo_ship("Sold"))).valid = SHIP_REMOVED;
    g_ships.at(std::size_t(cargo_ship("Lost"))).valid = SHIP_LOST;
    cargo_ship("Other's", 1);
    EXPECT_DOUBLE_EQ(home_port_cost(0), 3100000);
}

TEST_F(home_port, a_paid_move_changes_the_home_port) {
    cargo_ship("Alpha");
    company().barvermoegen = 1100000;
    EXPECT_EQ(move_home_port(0, 0), home_port_move::moved);
    EXPECT_EQ(company().hometown, 0);
    EXPECT_DOUBLE_EQ(company().barvermoegen, 0) << "cash exactly the price is enough";
    EXPECT_DOUBLE_EQ(company().ausgaben, 1100000);
}

// Without the cash the move fails, and the refusal is charged with debt allowed.
TEST_F(home_port, a_move_that_cannot_be_paid_costs_a_million_and_keeps_the_home_port) {
    company().barvermoegen = 50000;
    EXPECT_EQ(move_home_port(0, 0), home_port_move::refused);
    EXPECT_EQ(company().hometown, 1);
    EXPECT_DOUBLE_EQ(company().barvermoegen, -950000);
    EXPECT_DOUBLE_EQ(company().ausgaben, 1000000);
}

} // namespace
