// An offer floor offscreen: picking a type shows its offer; the buy button opens the invoice with its
// refusals; confirming buys the ship, cancelling or a short cash costs the fee.
#include "broker_screen_fixture.h"

#include "broker/offer_texts.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/fresh_clicks.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "tests/support/text_fit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWindow>

namespace {

class offer_floor_screen : public broker_screen {
protected:
    // A pre-owned type of 2020 on floor 205 in 2030, picked: price noise 0.5 gives condition 0.735.
    int32_t open_preowned() {
        const int32_t t = add_floor_type(QStringLiteral("Old Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2020);
        enter();
        kara_rnd.at(std::size_t(t)) = 0.5;
        ride_to(205);
        form->List1->setCurrentRow(0);
        return t;
    }
    void open_invoice(const QString& name, const QString& extra = QStringLiteral("0")) {
        press_buy();
        form->Text_sname->setText(name);
        form->Text_mortg->setText(extra);
    }
    // A fresh broker on the offer, drawn and read, for a player's double click on BUY THIS SHIP; where BUY lies.
    QPoint offer_for_a_double_click() {
        set_fresh_click_ms(0);
        form = std::make_unique<twkshipbroker>();
        open_preowned();
        EXPECT_EQ(form->kara_mode, KARA_OFFER);
        EXPECT_TRUE(wait_until_drawn(form.get()));
        boxes.clear();
        set_fresh_click_ms(game_fresh_click_ms());
        return form->Picture_fr2->mapTo(form.get(), QPoint(300, 530));
    }
    // The first click showed the invoice; the second cancelled nothing and cost no fee.
    void expect_the_invoice_and_no_fee(double cash) {
        EXPECT_EQ(form->kara_mode, KARA_INVOICE);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(g_companies.at(0).barvermoegen, cash);
    }
};

} // namespace

TEST_F(offer_floor_screen, a_pick_shows_the_offer_and_leaves_it_in_the_current_offer) {
    const int32_t t = open_preowned();
    EXPECT_EQ(g_kara.kara_selected, t);
    EXPECT_EQ(g_kara.kara_category, QStringLiteral("preowned"));
    EXPECT_DOUBLE_EQ(g_kara.kara_condition, 0.735);
    EXPECT_EQ(g_kara.kara_delivery_days, 3);
    EXPECT_DOUBLE_EQ(g_kara.kara_down_share, 0.6);
    const text_columns columns = offer_data_columns(t);
    EXPECT_EQ(form->Label_info1->text(), shown(columns.labels));
    EXPECT_EQ(form->Label_info2->text(), shown(columns.values));
    EXPECT_EQ(form->Label_price->text(), shown(offer_price_text()));
    EXPECT_TRUE(form->Label_remarks->text().contains(QStringLiteral(" 73.5%")));
}

TEST_F(offer_floor_screen, buy_without_a_pick_or_without_the_status_points_is_refused) {
    add_floor_type(QStringLiteral("New Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2030);
    enter();
    ride_to(203);
    press_buy();
    EXPECT_EQ(boxes, QStringList{box("k_msg1")});
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    form->List1->setCurrentRow(0);
    g_companies.at(0).statusreeder = 1; // the type needs 2
    boxes.clear();
    press_buy();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("twkshipbroker: ") + get_text(QStringLiteral("kara_status1")) +
                                 QStringLiteral(" 2 ") + get_text(QStringLiteral("kara_status2"))});
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    g_companies.at(0).statusreeder = 2; // equal is enough
    boxes.clear();
    press_buy();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(form->kara_mode, KARA_INVOICE);
}

// The invoice: the offer's labels give way to the invoice's, the list is locked and the exit hidden.
TEST_F(offer_floor_screen, the_invoice_replaces_the_offer_view) {
    open_preowned();
    form->teg3dp1->show();
    press_buy();
    EXPECT_EQ(form->kara_mode, KARA_INVOICE);
    EXPECT_FALSE(form->List1->isEnabled());
    EXPECT_FALSE(form->Label_price->isVisible());
    EXPECT_TRUE(form->Label_invoice->isVisible());
    EXPECT_TRUE(form->Text_sname->isVisible());
    EXPECT_TRUE(form->Text_mortg->isVisible()) << "40 % stay on the ship as a mortgage";
    EXPECT_TRUE(form->Label_fr3b->isVisible());
    EXPECT_EQ(form->Text_mortg->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->teg3dp1->isVisible());
    EXPECT_EQ(form->Label_invoice->text(), get_text(QStringLiteral("k_offer1")) + QStringLiteral(" 40%\n") +
                                               get_text(QStringLiteral("k_offer2")) + QStringLiteral("\n\n") +
                                               get_text(QStringLiteral("k_offer4")) + QStringLiteral(" 7,350,000.00 USD"));
    point(300, 490);
    EXPECT_EQ(form->hot_code, KARA_HOT_CONFIRM);
    point(300, 530);
    EXPECT_EQ(form->hot_code, KARA_HOT_CANCEL);
    point(80, 550); // the elevator button is not armed while the invoice is open
    EXPECT_EQ(form->hot_code, KARA_HOT_NONE);
}

// A low-cost ship is paid in full: its invoice offers no extra payment against a mortgage it does not have.
TEST_F(offer_floor_screen, the_mortgage_options_show_only_with_a_mortgage) {
    add_floor_type(QStringLiteral("Rust Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2015);
    enter();
    ride_to(206);
    form->List1->setCurrentRow(0);
    ASSERT_EQ(g_kara.kara_category, QStringLiteral("lowcost"));
    press_buy();
    ASSERT_EQ(form->kara_mode, KARA_INVOICE);
    EXPECT_TRUE(form->Label_invoice->text().startsWith(get_text(QStringLiteral("k_offer3"))));
    for (const QWidget* w : std::initializer_list<const QWidget*>{form->Label_fr3a, form->Label_fr3b, form->Label_fr3d,
                                                                   form->Text_mortg})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(form->Text_sname->isVisible());
    EXPECT_TRUE(form->Label_fr3c->isVisible());
    press_cancel();
    ASSERT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_FALSE(form->Text_mortg->isVisible());
}

// Each refusal keeps the invoice open; a name taken by a ship in service empties the name box.
TEST_F(offer_floor_screen, the_invoices_refusals) {
    const int32_t t = open_preowned();
    add_own_ship(QStringLiteral("Anna"), t);
    const struct {
        const char* name;
        const char* extra;
        const char* key;
        const char* name_after;
    } table[] = {{"  ", "0", "kr_chr1", "  "},
                 {"Anna", "0", "k_info10", ""},
                 {"Bea", "-1", "k_info11", "Bea"},
                 {"Bea", "40,01", "k_info12", "Bea"}};
    press_buy();
    for (const auto& row : table) {
        form->Text_sname->setText(QString::fromLatin1(row.name));
        form->Text_mortg->setText(QString::fromLatin1(row.extra));
        boxes.clear();
        press_confirm();
        EXPECT_EQ(boxes, QStringList{box(row.key)}) << row.key;
        EXPECT_EQ(form->kara_mode, KARA_INVOICE) << row.key;
        EXPECT_EQ(form->Text_sname->text(), QString::fromLatin1(row.name_after)) << row.key;
        EXPECT_EQ(ship_cnt, 1) << row.key;
    }
}

// A purchase with 40 % paid on top of the 60 % down: no mortgage; the ship waits at the home harbour and the
// screen is back at the elevator.
TEST_F(offer_floor_screen, a_purchase_creates_the_ship_at_the_home_harbour) {
    const int32_t t = open_preowned();
    const double price = g_kara.kara_price;
    EXPECT_DOUBLE_EQ(price, 12250000);
    const double cash = g_companies.at(0).barvermoegen;
    open_invoice(QStringLiteral(" Bea "), QStringLiteral("40"));
    press_confirm();
    ASSERT_EQ(ship_cnt, 1);
    const ShipRecord& s = g_ships.at(0);
    EXPECT_EQ(s.name1, QStringLiteral("Bea"));
    EXPECT_EQ(s.s_info_idx, t);
    EXPECT_EQ(s.posx, 10);
    EXPECT_EQ(s.posy, -53.5);
    EXPECT_DOUBLE_EQ(s.kaufpreis, price);
    EXPECT_DOUBLE_EQ(s.hypowert, 0);
    EXPECT_DOUBLE_EQ(s.schiffszustand, 0.735);
    EXPECT_EQ(s.wartezeit, 3);
    EXPECT_EQ(s.neukauft, 1);
    EXPECT_DOUBLE_EQ(g_companies.at(0).barvermoegen, cash - price);
    EXPECT_EQ(g_companies.at(0).statusreeder, 12);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(box("k_super4")));
    EXPECT_TRUE(questions.isEmpty()); // no default maintenance chosen: no question
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
    EXPECT_FALSE(form->Picture_fr2->isVisible());
    EXPECT_EQ(g_shiptypes.at(std::size_t(t)).maxshipavailable, 3); // ten years past its year: one unit less
    EXPECT_TRUE(form->label_reeder[1]->text().contains(QStringLiteral("S=12")));
}

// A company with a default maintenance level is asked; the owner line already shows the purchase then.
TEST_F(offer_floor_screen, the_maintenance_question_comes_after_the_ship_is_set_up) {
    open_preowned();
    g_companies.at(0).maintainance = 2;
    answer = 1;
    QString owner_line_at_question;
    g_hooks.kit.ask_yes_no = [&](const QString& question) {
        questions << question;
        owner_line_at_question = form->label_reeder[1]->text();
        return answer;
    };
    open_invoice(QStringLiteral("Bea"));
    press_confirm();
    EXPECT_EQ(questions, QStringList{get_text(QStringLiteral("kara_maintlevel"))});
    EXPECT_TRUE(owner_line_at_question.contains(QStringLiteral("S=12")));
    EXPECT_EQ(g_ships.at(0).maintlevel, 1);
}

// Too little cash: one status point and the fee of 200,000 even beyond the cash, no ship, back to the offer.
TEST_F(offer_floor_screen, a_purchase_the_cash_cannot_cover_costs_the_fee_and_makes_no_ship) {
    open_preowned();
    CompanyRecord& c = g_companies.at(0);
    c.barvermoegen = 100000;
    open_invoice(QStringLiteral("Bea"));
    press_confirm();
    EXPECT_EQ(boxes, QStringList{box("k_info13")});
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, -100000);
    EXPECT_EQ(c.statusreeder, 9);
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_TRUE(form->List1->isEnabled());
    EXPECT_TRUE(form->Label_price->isVisible());
    EXPECT_FALSE(form->Label_invoice->isVisible());
    EXPECT_EQ(form->List1->currentRow(), 0);
    EXPECT_TRUE(form->label_reeder[1]->text().contains(QStringLiteral("-100,000.00 USD")));
}

// Cancelling the invoice costs the fee whatever the cash, and only that.
TEST_F(offer_floor_screen, cancelling_the_invoice_costs_the_fee) {
    open_preowned();
    CompanyRecord& c = g_companies.at(0);
    c.barvermoegen = 1000;
    const kara_offer offer = g_kara;
    press_buy();
    press_cancel();
    EXPECT_EQ(boxes, QStringList{box("k_revoc1")});
    EXPECT_DOUBLE_EQ(c.barvermoegen, 1000 - 200000);
    EXPECT_EQ(c.statusreeder, 10);
    EXPECT_EQ(g_kara, offer);
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_EQ(form->kara_mode, KARA_OFFER);
    EXPECT_TRUE(form->List1->isEnabled());
    // The way out is back and above the offer's panel: a press on it reaches it.
    ASSERT_TRUE(form->teg3dp1->isVisible());
    const QPoint exit_centre = form->teg3dp1->mapTo(form.get(), form->teg3dp1->rect().center());
    EXPECT_EQ(form->childAt(exit_centre), form->teg3dp1);
}

// A double click on BUY THIS SHIP in each way a player gives one: the first click shows the invoice, whose CANCEL
// lies where BUY lay; the second, aimed at BUY, cancels nothing and costs no fee.
TEST_F(offer_floor_screen, a_double_click_on_buy_shows_the_invoice_and_charges_nothing) {
    for (const double_click_way way : DOUBLE_CLICK_WAYS) {
        SCOPED_TRACE(way_name(way));
        const QPoint buy = offer_for_a_double_click();
        const double cash = g_companies.at(0).barvermoegen;
        double_click_as(way, form->windowHandle(), buy);
        expect_the_invoice_and_no_fee(cash);
    }
    set_fresh_click_ms(0);
}

// BUY THIS SHIP clicked, the player types the new ship's name at once: it goes into the invoice's name box, blank
// and all, and presses nothing (the box once took no key until a Tab put the cursor there).
TEST_F(offer_floor_screen, the_ships_name_typed_as_the_invoice_opens_goes_into_its_box) {
    const QPoint buy = offer_for_a_double_click();
    const double cash = g_companies.at(0).barvermoegen;
    QWindow* window = form->windowHandle();
    queue_hand_click(window, buy);
    ASSERT_TRUE(spin_until([&] { return form->kara_mode == KARA_INVOICE; }, 5000));
    type_into_window(window, "Sea Star");
    EXPECT_EQ(form->Text_sname->text(), QStringLiteral("Sea Star"));
    expect_the_invoice_and_no_fee(cash);
    set_fresh_click_ms(0);
}

// Many hands take 400 to 500 ms between the two presses of a double click, a slow one 650 ms or more: a second press
// where the first was, 450, 550, 650 or 900 ms after it on BUY THIS SHIP, lands on the invoice's CANCEL, which it
// was not meant for: it cancels nothing and costs no fee. So too a second press 450 ms after the invoice was drawn,
// on a fast machine.
TEST_F(offer_floor_screen, a_slow_double_click_on_buy_charges_nothing) {
    struct slow_case {
        int pause_ms;
        bool from_drawing; // counted from the invoice's drawing, else from the first press
    };
    for (const slow_case c : {slow_case{450, false}, {550, false}, {650, false}, {900, false}, {450, true}}) {
        SCOPED_TRACE(testing::Message() << "second press " << c.pause_ms << " ms after "
                                        << (c.from_drawing ? "the invoice was drawn" : "the first"));
        const QPoint buy = offer_for_a_double_click();
        const double cash = g_companies.at(0).barvermoegen;
        QWindow* window = form->windowHandle();
        if (c.from_drawing) {
            first_drawing invoice([&](const QWidget& w) { return &w == form.get() && form->kara_mode == KARA_INVOICE; });
            queue_hand_click(window, buy);
            ASSERT_TRUE(spin_until([&] { return form->kara_mode == KARA_INVOICE && invoice.seen(); }, 5000));
            invoice.wait_until(c.pause_ms);
            queue_hand_click(window, buy);
            do_events();
        } else {
            hand_double_click(window, buy, c.pause_ms);
        }
        QTest::qWait(100);
        expect_the_invoice_and_no_fee(cash);
        if (!c.from_drawing)
            keep_photo(*form, QStringLiteral("buy_double_click_%1ms").arg(c.pause_ms));
    }
    set_fresh_click_ms(0);
}

// BUY THIS SHIP pressed, the invoice comes up with CANCEL THE ORDER under the resting pointer. A second press the hand
// gives 950 ms after the invoice was drawn cancels nothing and costs no fee, though the game handles it 300 ms later
// (asleep between its passes of the event loop, or busy); one given at 1100 ms cancels the order, for its fee.
TEST_F(offer_floor_screen, a_second_press_on_buy_counts_from_when_the_hand_gave_it) {
    for (const auto& [after_ms, acts] : {std::pair{950, false}, std::pair{1100, true}}) {
        SCOPED_TRACE(testing::Message() << "second press " << after_ms << " ms after the invoice was drawn");
        const QPoint buy = offer_for_a_double_click();
        const double cash = g_companies.at(0).barvermoegen;
        stamping_hand hand(form->windowHandle());
        hand.come_to(buy);
        first_drawing invoice([&](const QWidget& w) { return &w == form.get() && form->kara_mode == KARA_INVOICE; });
        hand.queue_click(buy);
        ASSERT_TRUE(spin_until([&] { return form->kara_mode == KARA_INVOICE && invoice.seen(); }, 5000));
        do_events(); // the turn that drew it is over
        hand.press_while_asleep(buy, hand.now() - invoice.elapsed() + after_ms, 300);
        QTest::qWait(100);
        if (acts) {
            EXPECT_EQ(form->kara_mode, KARA_OFFER);
            EXPECT_EQ(boxes, QStringList{box("k_revoc1")});
            EXPECT_DOUBLE_EQ(g_companies.at(0).barvermoegen, cash - 200000);
        } else {
            expect_the_invoice_and_no_fee(cash);
        }
    }
    set_fresh_click_ms(0);
}

// The invoice up under the resting pointer, the player moves the pointer onto CANCEL THE ORDER and clicks it
// 300 ms after the invoice was drawn: the order is cancelled at once, for the fee.
TEST_F(offer_floor_screen, cancel_clicked_after_the_pointer_moved_cancels_at_once) {
    const QPoint buy = offer_for_a_double_click();
    const double cash = g_companies.at(0).barvermoegen;
    QWindow* window = form->windowHandle();
    first_drawing invoice([&](const QWidget& w) { return &w == form.get() && form->kara_mode == KARA_INVOICE; });
    queue_hand_click(window, buy);
    ASSERT_TRUE(spin_until([&] { return form->kara_mode == KARA_INVOICE && invoice.seen(); }, 5000));
    invoice.wait_until(300);
    const QPoint cancel = form->Picture_fr2->mapTo(form.get(), QPoint(480, 530)); // inside CANCEL, 180 px right
    queue_hand_move(window, cancel);
    queue_hand_click(window, cancel);
    ASSERT_TRUE(spin_until([&] { return form->kara_mode == KARA_OFFER; }, 5000));
    EXPECT_EQ(boxes, QStringList{box("k_revoc1")});
    EXPECT_DOUBLE_EQ(g_companies.at(0).barvermoegen, cash - 200000);
    set_fresh_click_ms(0);
}
