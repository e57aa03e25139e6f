// A player's purchase: the invoice's text and checks, the purchase it leads to, the short-cash penalty and the
// cancellation fee.
#include "broker_fixture.h"

#include "broker/invoice.h"
#include "broker/ship_purchase.h"
#include "core/formats.h"
#include "simulation/payments.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

class invoice : public broker_world {
protected:
    void SetUp() override {
        broker_world::SetUp();
        CompanyRecord& c = g_companies.at(0);
        c.aiplayer = 0;
        c.namereeder = QStringLiteral("Anna");
        g_cur_company = 0;
    }
    // The offer floor's pick of the worked example: 12,250,000 USD pre-owned (60 % down, condition 0.735).
    int32_t pick_preowned() {
        const int32_t t = add_type(1990, 20000);
        set_noise(t, 0.5);
        g_kara.kara_category = KARA_PREOWNED;
        g_kara.kara_selected = t;
        compute_kara_offer(t, offer_viewer::floor);
        return t;
    }
    static void add_named_ship(const QString& name, int32_t valid) {
        ShipRecord s;
        s.valid = valid;
        s.name1 = name;
        append_ship(s);
    }
};

} // namespace

TEST_F(invoice, the_text_names_the_mortgage_share_or_the_full_payment) {
    pick_preowned();
    EXPECT_EQ(invoice_text(), text("k_offer1") + QStringLiteral(" 40%") + CRLF + text("k_offer2") + CRLF + CRLF +
                                  text("k_offer4") + QStringLiteral(" 7,350,000.00 USD"));
    g_kara.kara_down_share = 1.0;
    EXPECT_EQ(invoice_text(), text("k_offer3") + CRLF + CRLF + text("k_offer4") + QStringLiteral(" 12,250,000.00 USD"));
}

TEST_F(invoice, the_status_requirement_is_met_with_equal_points) {
    pick_preowned();
    g_kara.kara_status_req = 3;
    g_companies.at(0).statusreeder = 3;
    EXPECT_TRUE(meets_status_requirement(0));
    g_companies.at(0).statusreeder = 2;
    EXPECT_FALSE(meets_status_requirement(0));
    EXPECT_EQ(status_requirement_text(), QStringLiteral("This ship needs 3 status points. Build up your reputation, then come back."));
    g_kara.kara_status_req = 1;
    EXPECT_EQ(status_requirement_text(), QStringLiteral("This ship needs 1 status point. Build up your reputation, then come back."));
}

// The checks in their order: name, name in service, extra payment below 0, above the full price.
TEST_F(invoice, the_checks_in_their_order) {
    pick_preowned(); // 60 % down
    add_named_ship(QStringLiteral("Anna"), SHIP_IN_SERVICE);
    add_named_ship(QStringLiteral("Sold"), SHIP_REMOVED);
    add_named_ship(QStringLiteral("Lost"), SHIP_LOST);
    const struct {
        const char* name;
        double extra;
        invoice_refusal expected;
    } table[] = {
        {"", -1, invoice_refusal::empty_name},
        {"Anna", -1, invoice_refusal::name_in_service},
        {"anna", 0, invoice_refusal::none},      // letter case counts
        {"Sold", 0, invoice_refusal::none},      // a sold or lost ship does not block its name
        {"Lost", 0.4, invoice_refusal::none},    // 60 + 40 = 100 %
        {"New", -0.01, invoice_refusal::negative_payment},
        {"New", 0.41, invoice_refusal::above_full_price},
    };
    for (const auto& row : table)
        EXPECT_EQ(check_invoice(QString::fromLatin1(row.name), row.extra), row.expected) << row.name << " " << row.extra;
    EXPECT_EQ(invoice_refusal_key(invoice_refusal::empty_name), QStringLiteral("kr_chr1"));
    EXPECT_EQ(invoice_refusal_key(invoice_refusal::name_in_service), QStringLiteral("k_info10"));
    EXPECT_EQ(invoice_refusal_key(invoice_refusal::negative_payment), QStringLiteral("k_info11"));
    EXPECT_EQ(invoice_refusal_key(invoice_refusal::above_full_price), QStringLiteral("k_info12"));
    EXPECT_TRUE(invoice_refusal_key(invoice_refusal::none).isEmpty());
}

// 40 % down with 60 % more is exactly the full price; 61 is refused. A decimal comma is a point; a text
// without a leading number is 0.
TEST_F(invoice, the_extra_payment_as_typed) {
    pick_preowned();
    g_kara.kara_down_share = 0.4;
    EXPECT_EQ(check_invoice(QStringLiteral("X"), extra_payment_share(QStringLiteral("60"))), invoice_refusal::none);
    EXPECT_EQ(check_invoice(QStringLiteral("X"), extra_payment_share(QStringLiteral("61"))),
              invoice_refusal::above_full_price);
    EXPECT_DOUBLE_EQ(extra_payment_share(QStringLiteral("12,5")), 0.125);
    EXPECT_EQ(extra_payment_share(QStringLiteral("a lot")), 0);
    g_kara.kara_down_share = 1.0; // cash only: any extra is too much
    EXPECT_EQ(check_invoice(QStringLiteral("X"), 0.01), invoice_refusal::above_full_price);
}

// A purchase with 20 % more paid at once: the ship waits at the home harbour with the rest as its mortgage.
TEST_F(invoice, a_purchase_with_an_extra_payment) {
    const int32_t t = pick_preowned();
    CompanyRecord& c = g_companies.at(0);
    c.hometown = 0;
    const double cash = c.barvermoegen;
    script_random({0.5f});
    int calls = 0;
    QString purchase_text;
    EXPECT_EQ(buy_offered_ship(0, QStringLiteral("Anna II"), 0.2, purchase_text, [&] {
                  ++calls;
                  EXPECT_EQ(ship_cnt, 1); // the ship has joined the fleet before the maintenance is chosen
              }),
              PAYMENT_DONE);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(ship_cnt, 1);
    const ShipRecord& s = g_ships.at(0);
    EXPECT_EQ(s.s_info_idx, t);
    EXPECT_EQ(s.name1, QStringLiteral("Anna II"));
    EXPECT_EQ(s.posx, 10);
    EXPECT_EQ(s.posy, -53.5);
    EXPECT_EQ(s.ausgangsortidx, 0);
    EXPECT_NEAR(s.kaufpreis, 0.8 * 12250000, 1e-6);
    EXPECT_NEAR(s.hypowert, 0.2 * 12250000, 1e-6);
    EXPECT_EQ(s.wartezeit, 3);
    EXPECT_EQ(s.neukauft, 1);
    EXPECT_NEAR(cash - c.barvermoegen, 0.8 * 12250000, 1e-6);
    EXPECT_TRUE(purchase_text.startsWith(text("k_super4")));
}

// The cash cannot cover the payment: no ship, one status point, and the fee even beyond the cash.
TEST_F(invoice, a_purchase_the_cash_cannot_cover_makes_no_ship_and_costs_the_fee) {
    pick_preowned();
    CompanyRecord& c = g_companies.at(0);
    c.barvermoegen = 7349999.99;
    c.statusreeder = 5;
    QString purchase_text;
    EXPECT_EQ(buy_offered_ship(0, QStringLiteral("Too Dear"), 0, purchase_text), PAYMENT_REFUSED);
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 7349999.99);
    EXPECT_TRUE(purchase_text.isEmpty());
    c.barvermoegen = 150000;
    penalise_short_payment(0);
    EXPECT_EQ(c.statusreeder, 4);
    EXPECT_DOUBLE_EQ(c.barvermoegen, -50000);
    EXPECT_EQ(ship_cnt, 0);
}

// Cancelling costs the fee whatever the cash, and nothing else.
TEST_F(invoice, cancelling_costs_only_the_fee) {
    pick_preowned();
    CompanyRecord& c = g_companies.at(0);
    c.barvermoegen = 100;
    c.statusreeder = 5;
    const kara_offer offer = g_kara;
    charge_broker_fee(0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 100 - 200000);
    EXPECT_EQ(c.statusreeder, 5);
    EXPECT_EQ(g_kara, offer);
    EXPECT_EQ(ship_cnt, 0);
}
