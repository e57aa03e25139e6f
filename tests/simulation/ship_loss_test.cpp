// Ship loss: the sinking screen for every company, the cause and loss entries, reputation.
#include "simulation/ship_loss.h"
#include "ship_events_fixture.h"

#include <stdexcept>

namespace {

// Runs do_shiploss on one ship of the fixture's world and checks what it leaves behind: the
// ordered hook calls in calls, the entries in log and the owner's figures. A test places the ship
// and sets the owner's cash or the cause text first, since the loss reads them when it runs. Two
// entries are expected for a loss, the cause and then the loss itself, whose text loss_entry
// builds.
class ship_loss : public ship_events_world {
protected:
    static QString loss_entry(const QString& company, const QString& cash, const QString& ship_name) {
        return QStringLiteral("?=company ") + company + QStringLiteral("\r\n?=money2 ") + cash +
               QStringLiteral("\r\n\r\n?=main_unter1a\r\n") + ship_name + QStringLiteral("\r\n?=main_unter1b");
    }
};

} // namespace

TEST_F(ship_loss, a_loss_without_cause_text_gets_the_generic_cause_and_the_sinking_screen_for_a_computer) {
    const int32_t s = new_ship(COMPUTER, HAMBURG, QStringLiteral("Bella"));
    ship(s).valid = SHIP_LOST;
    g_companies[COMPUTER].barvermoegen = -250.25;
    // A round start value, so the drop shows as exactly 0.8 below.
    g_companies[COMPUTER].popularity = 1;
    do_shiploss(s);
    const QString n = QString::number(s);
    // The whole list is compared, so order and number count: one blink comes before the sinking
    // screen and three after the main window is shown again.
    EXPECT_EQ(call_list(), (QStringList{QStringLiteral("blink ") + n,
                                        QStringLiteral("twkunter ship ") + n + QStringLiteral(" busy 1"),
                                        QStringLiteral("main hidden"), QStringLiteral("main shown"),
                                        QStringLiteral("blink ") + n, QStringLiteral("blink ") + n,
                                        QStringLiteral("blink ") + n}));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, QStringLiteral("?=company Red Star\r\n?=money2 -250.25\r\n\r\n?=main_unter2a Bella "
                                          "?=main_unter2b\r\n?=main_unter2c"));
    EXPECT_EQ(log[1].text, loss_entry(QStringLiteral("Red Star"), QStringLiteral("-250.25"), QStringLiteral("Bella")));
    EXPECT_EQ(log[0].company, COMPUTER);
    EXPECT_EQ(log[1].company, COMPUTER);
    // Nothing is charged; status and popularity drop by 2 points.
    EXPECT_DOUBLE_EQ(g_companies[COMPUTER].barvermoegen, -250.25);
    EXPECT_EQ(g_companies[COMPUTER].statusreeder, 3);
    EXPECT_DOUBLE_EQ(g_companies[COMPUTER].popularity, 0.8);
    EXPECT_EQ(ship(s).valid, SHIP_LOST);
}

TEST_F(ship_loss, a_cause_text_left_by_the_incident_is_the_first_entry_unchanged) {
    const int32_t s = new_ship(HUMAN, HAMBURG);
    // Must be set before the call. The text goes in as it stands, without the company and cash
    // lines that head the generic cause.
    g_loss_text = QStringLiteral("Struck a reef\r\noff the coast");
    do_shiploss(s);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, g_loss_text);
    EXPECT_EQ(log[1].text, loss_entry(QStringLiteral("Blue Line"), QStringLiteral("5,000,000.00"), QStringLiteral("Anna")));
}

TEST_F(ship_loss, a_ship_whose_owner_is_outside_the_companies_ends_before_the_screen) {
    const int32_t s = new_ship(HUMAN, HAMBURG);
    ship(s).ownerindex = 9;
    EXPECT_THROW(do_shiploss(s), std::out_of_range);
    // The owner is looked up before any hook runs or entry is written, so the failure leaves no
    // half-recorded loss.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.empty());
}
