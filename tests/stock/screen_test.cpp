// The stock exchange screen offscreen, opened from the main screen: lists, chart, buying, selling, return.
#include "tests/main/main_fixture.h"

#include "core/player_text.h"
#include "platform/event_loop.h"
#include "platform/grid.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/stock/twkboerse.h"
#include "stock/share_trading.h"
#include "stock/stock_market.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "tests/support/text_fit.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

class exchange_screen : public main_screen {
protected:
    void SetUp() override {
        main_screen::SetUp();
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        init_stock_market();
        install_stock_hooks();
    }
    void TearDown() override {
        boerse_form().hide();
        if (main_form_exists())
            delete &main_form(); // the one the return button showed
        main_screen::TearDown();
    }

    // The main screen's stock-exchange button pressed for the first company.
    twkboerse& open_exchange() {
        open();
        install_stock_hooks();
        // As the message box does, a notice makes the next activation only clear the flag.
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            rec.calls << QStringLiteral("message ") + owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
        select(0);
        press(170, 130);
        return boerse_form();
    }
    static const grid_model& shares(twkboerse& b) { return b.VSFlexGrid1->grid(); }
    static const grid_model& portfolio(twkboerse& b) { return b.VSFlexGrid2->grid(); }
    static QString chart_name(twkboerse& b) {
        const auto& objects = b.Picbuf_strip->buffer().objects();
        const auto it = objects.find(35);
        return it == objects.end() ? QString() : it->second.text;
    }
};

} // namespace

TEST_F(exchange_screen, the_stock_exchange_button_opens_the_screen_for_the_company) {
    g_shares[4].shares_konkurs = 1;
    g_shares[5].shares_lastvalue = g_shares[5].shares_value - 1;
    g_shares[6].shares_lastvalue = g_shares[6].shares_value + 1;
    twkboerse& b = open_exchange();
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(b.view_company, 0);
    EXPECT_EQ(b.chart_stock, -1);
    EXPECT_FALSE(b.Frame_buy->isVisible());
    EXPECT_FALSE(b.Frame_sell->isVisible());
    EXPECT_EQ(b.command_ret->text(), QStringLiteral("RETURN"));
    EXPECT_EQ(b.Image_main->pixmap().width(), 800);
    EXPECT_EQ(b.Picbuf_strip->buffer().width(), 377);
    EXPECT_EQ(b.Picbuf_strip->buffer().height(), 201);
    EXPECT_EQ(b.Picbuf_strip->geometry(), QRect(408, 360, 377, 201));
    EXPECT_EQ(b.VSFlexGrid1->geometry(), QRect(168, 8, 617, 353));
    EXPECT_EQ(chart_name(b), QStringLiteral("Banco Inter")) << "the chart shows the first company until a row is pressed";
    ASSERT_NE(b.Picbuf_strip->buffer().objects().count(2), 0u);

    const grid_model& g = shares(b);
    ASSERT_EQ(g.rows(), 21);
    EXPECT_EQ(g.cols(), 8);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("buy"));
    EXPECT_EQ(g.cell(1, 0).fore, game_rgb(0, 0, 255));
    EXPECT_TRUE(g.cell(1, 0).bold);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("chart"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("Banco Inter"));
    EXPECT_EQ(g.text(1, 4), count_text(g_shares[0].shares_noshares));
    EXPECT_EQ(g.text(1, 5), format_money(g_shares[0].shares_value));
    EXPECT_EQ(g.cell(1, 5).fore, COLOUR_BLACK);
    EXPECT_EQ(g.row_data(20), 19);
    // The four rows of the data's "technlogy" sector read as English; the record keeps the data's spelling.
    for (int row = 9; row <= 12; ++row)
        EXPECT_EQ(g.text(row, 3), QStringLiteral("technology")) << row;
    EXPECT_EQ(g_shares[8].shares_abranchname, QStringLiteral("technlogy"));
    // The bankrupt row: the word in red, no numbers.
    EXPECT_EQ(g.text(5, 3), QStringLiteral("bankrupt"));
    EXPECT_EQ(g.cell(5, 3).fore, game_rgb(255, 0, 0));
    for (int col = 4; col <= 7; ++col)
        EXPECT_TRUE(g.text(5, col).isEmpty()) << col;
    EXPECT_EQ(g.cell(6, 5).fore, game_rgb(0, 255, 0)) << "above the previous price";
    EXPECT_EQ(g.cell(7, 5).fore, game_rgb(255, 0, 0)) << "below it";
    EXPECT_EQ(portfolio(b).rows(), 1);
    EXPECT_EQ(b.Label_info->text(), QStringLiteral("Value of the portfolio: 0.00 USD"));
    EXPECT_EQ(b.Label_info2[0]->text(), QStringLiteral("Net worth: 1,000,000.00 USD\r\nCash: 1,000,000.00 USD"));
}

// Press on "buy", buy 100, see the holding in the portfolio and the money gone.
TEST_F(exchange_screen, buying_from_the_share_list) {
    twkboerse& b = open_exchange();
    click_cell(b.VSFlexGrid1, 3, 1);
    EXPECT_EQ(b.chart_stock, 2);
    EXPECT_EQ(chart_name(b), QStringLiteral("Maxi Bank"));
    EXPECT_FALSE(b.Frame_buy->isVisible()) << "the chart column only chooses the chart";
    EXPECT_EQ(shares(b).current_row(), 0) << "the release moves the selection back to the top-left cell";

    click_cell(b.VSFlexGrid1, 3, 0);
    ASSERT_TRUE(b.Frame_buy->isVisible());
    EXPECT_EQ(b.Text_buy->text(), QStringLiteral("100"));
    const ShareRecord& r = g_shares[2];
    EXPECT_EQ(b.Label_buy->text(), QStringLiteral("Buy shares of Maxi Bank\r\nPrice: ") + format_money(r.shares_value) +
                                       QStringLiteral(" USD\r\nLowest in 365 days: ") + format_money(r.shares_min1) +
                                       QStringLiteral(" USD\r\nHighest in 365 days: ") + format_money(r.shares_max1) +
                                       QStringLiteral(" USD\r\nAvailable: ") + count_text(r.shares_noshares) +
                                       QStringLiteral(" shares"));
    const int32_t available = r.shares_noshares;
    b.Text_buy->setText(QStringLiteral("100.4 shares"));
    b.Command_dobuy->click();
    EXPECT_FALSE(b.Frame_buy->isVisible());
    EXPECT_EQ(r.shares_noshares, available - 100);
    EXPECT_EQ(g_companies[0].barvermoegen, 1000000 - 100 * r.shares_value);
    ASSERT_EQ(portfolio(b).rows(), 2);
    EXPECT_EQ(portfolio(b).text(1, 0), QStringLiteral("sell"));
    EXPECT_EQ(portfolio(b).text(1, 1), QStringLiteral("100"));
    EXPECT_EQ(portfolio(b).text(1, 2), QStringLiteral("Maxi Bank"));
    EXPECT_EQ(portfolio(b).row_data(1), 2);
    EXPECT_EQ(b.Label_info->text(), QStringLiteral("Value of the portfolio: ") + format_money(100 * r.shares_value) +
                                        QStringLiteral(" USD"));
    EXPECT_EQ(shares(b).text(3, 4), count_text(available - 100));
}

// "buy" clicked in the share list, then "sell" in the portfolio: the number the player types at once replaces the
// one the box proposes, and the purchase and the sale take it (the boxes once took no key until clicked).
TEST_F(exchange_screen, the_number_typed_as_buy_or_sell_opens_goes_into_its_box) {
    twkboerse& b = open_exchange();
    QWindow* window = b.windowHandle();
    ASSERT_NE(window, nullptr);
    set_fresh_click_ms(game_fresh_click_ms());
    click_cell(b.VSFlexGrid1, 3, 0);
    ASSERT_TRUE(b.Frame_buy->isVisible());
    type_into_window(window, "25");
    EXPECT_EQ(b.Text_buy->text(), QStringLiteral("25"));
    QTest::qWait(game_fresh_click_ms() + 100); // the player reads the frame
    QTest::mouseClick(b.Command_dobuy, Qt::LeftButton);
    ASSERT_EQ(portfolio(b).rows(), 2);
    EXPECT_EQ(portfolio(b).text(1, 1), QStringLiteral("25"));

    // The hand goes to the portfolio, away from where "buy" took its press.
    queue_hand_move(window, b.VSFlexGrid2->mapTo(&b, b.VSFlexGrid2->rect().center()));
    do_events();
    click_cell(b.VSFlexGrid2, 1, 0);
    ASSERT_TRUE(b.Frame_sell->isVisible());
    EXPECT_EQ(b.Text_sell->text(), QStringLiteral("25"));
    type_into_window(window, "10");
    EXPECT_EQ(b.Text_sell->text(), QStringLiteral("10"));
    QTest::qWait(game_fresh_click_ms() + 100);
    QTest::mouseClick(b.Command_dosell, Qt::LeftButton);
    EXPECT_EQ(portfolio(b).text(1, 1), QStringLiteral("15"));
    set_fresh_click_ms(0);
}

// Refused purchases say why and leave the frame open with the number typed.
TEST_F(exchange_screen, a_refused_purchase_shows_its_notice_and_keeps_the_frame) {
    g_shares[4].shares_konkurs = 1;
    twkboerse& b = open_exchange();
    struct row {
        int list_row;
        QString typed;
        const char* key;
    };
    g_companies[0].barvermoegen = 50;
    const row rows[] = {{2, QString::number(g_shares[1].shares_noshares + 1), "stock_msg1"},
                        {2, QStringLiteral("10"), "stock_msg2"},
                        {5, QStringLiteral("1"), "stock_msg3"}};
    for (const row& r : rows) {
        rec.calls.clear();
        click_cell(b.VSFlexGrid1, r.list_row, 0);
        ASSERT_TRUE(b.Frame_buy->isVisible());
        b.Text_buy->setText(r.typed);
        b.Command_dobuy->click();
        EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkboerse: ") + text(r.key)});
        EXPECT_TRUE(b.Frame_buy->isVisible());
        EXPECT_EQ(b.Text_buy->text(), r.typed);
        b.Command_docancel->click();
        EXPECT_FALSE(b.Frame_buy->isVisible());
    }
    EXPECT_EQ(g_companies[0].barvermoegen, 50);
    EXPECT_EQ(g_companies[0].anzahlaktien, 0);
}

// The portfolio hides holdings of 0 shares; the sell frame offers everything held; a partial sale lowers Paid in
// proportion; a larger number sells all.
TEST_F(exchange_screen, selling_from_the_portfolio) {
    CompanyRecord& c = g_companies[0];
    c.barvermoegen = 1e7;
    ASSERT_EQ(buy_shares(0, 7, 0).code, TRADE_DONE); // an entry with no shares
    ASSERT_EQ(buy_shares(0, 3, 300).code, TRADE_DONE);
    const double paid = c.user_aktien[1].purchase_total;
    twkboerse& b = open_exchange();
    ASSERT_EQ(portfolio(b).rows(), 2);
    EXPECT_EQ(portfolio(b).text(1, 2), g_shares[3].shares_aname);
    EXPECT_EQ(b.Label_info->text(), QStringLiteral("Value of the portfolio: ") +
                                        format_money(300 * g_shares[3].shares_value) + QStringLiteral(" USD"));

    click_cell(b.VSFlexGrid2, 1, 0);
    ASSERT_TRUE(b.Frame_sell->isVisible());
    EXPECT_EQ(b.sell_stock, 3);
    EXPECT_EQ(b.chart_stock, 3);
    EXPECT_EQ(b.Text_sell->text(), QStringLiteral("300"));
    EXPECT_TRUE(b.Label_sell->text().startsWith(QStringLiteral("Sell shares of ") + g_shares[3].shares_aname +
                                                QStringLiteral("\r\nPrice: ")));
    // The frame's info line shows the net worth and the cash, as the buy frame's does.
    EXPECT_EQ(b.Label_info2[2]->text(), b.Label_info2[0]->text());
    EXPECT_TRUE(b.Label_info2[2]->text().startsWith(QStringLiteral("Net worth: "))) << b.Label_info2[2]->text().toStdString();
    b.Text_sell->setText(QStringLiteral("120"));
    b.Command_dosell->click();
    EXPECT_FALSE(b.Frame_sell->isVisible());
    EXPECT_EQ(portfolio(b).text(1, 1), QStringLiteral("180"));
    EXPECT_EQ(portfolio(b).text(1, 3), format_money(paid * 180 / 300));

    click_cell(b.VSFlexGrid2, 1, 0);
    b.Text_sell->setText(QStringLiteral("5000"));
    b.Command_dosell->click();
    EXPECT_EQ(portfolio(b).rows(), 1);
    EXPECT_EQ(c.user_aktien[1].shares_held, 0);
    EXPECT_NEAR(c.barvermoegen, 1e7, 1e-6);
}

// A large portfolio's value reads whole beside the return button, none of it under the button.
TEST_F(exchange_screen, the_portfolio_value_reads_whole_beside_the_return_button) {
    CompanyRecord& c = g_companies[0];
    c.barvermoegen = 5e7;
    g_shares[3].shares_value = 950;
    g_shares[3].shares_noshares = 50000;
    ASSERT_EQ(buy_shares(0, 3, 50000).code, TRADE_DONE); // 47,500,000.00 USD
    twkboerse& b = open_exchange();
    ASSERT_TRUE(b.Label_info->text().startsWith(QStringLiteral("Value of the portfolio: ")));
    EXPECT_FALSE(b.Label_info->geometry().intersects(b.command_ret->geometry()));
    EXPECT_FALSE(b.Label_info2[0]->geometry().intersects(b.command_ret->geometry()));
    EXPECT_TRUE(crowded_texts(b).isEmpty()) << crowded_report(QStringLiteral("twkboerse"), crowded_texts(b));
    keep_photo(b, QStringLiteral("stock_exchange_portfolio_value"));
}

TEST_F(exchange_screen, a_press_on_the_header_does_nothing) {
    twkboerse& b = open_exchange();
    QHeaderView* header = b.VSFlexGrid1->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    send_mouse(header->viewport(), QEvent::MouseButtonPress, at);
    send_mouse(header->viewport(), QEvent::MouseButtonRelease, at);
    EXPECT_FALSE(b.Frame_buy->isVisible());
    EXPECT_EQ(b.chart_stock, -1);
}

// Return shows the main screen and hides this one with both frames; the next opening starts afresh.
TEST_F(exchange_screen, return_leads_back_to_the_main_screen) {
    twkboerse& b = open_exchange();
    click_cell(b.VSFlexGrid1, 2, 0);
    b.command_ret->click();
    ASSERT_TRUE(main_form_exists());
    EXPECT_TRUE(main_form().isVisible());
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(b.Frame_buy->isVisible());
    select(0);
    press(170, 130);
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.chart_stock, -1);
}

// Quotes from the network redraw the share list while the screen is shown, and nothing while it is hidden.
TEST_F(exchange_screen, received_quotes_redraw_the_open_screen) {
    twkboerse& b = open_exchange();
    g_shares[0].shares_value = 123.45;
    g_shares[0].shares_aname = QStringLiteral("Banco Nuevo");
    refresh_stock_display();
    EXPECT_EQ(shares(b).text(1, 5), QStringLiteral("123.45"));
    EXPECT_EQ(chart_name(b), QStringLiteral("Banco Nuevo"));
    b.hide();
    g_shares[0].shares_value = 7;
    refresh_stock_display();
    EXPECT_EQ(shares(b).text(1, 5), QStringLiteral("123.45"));
}

// An activation right after a box over this screen only clears the flag; the button's opening after a box
// over the main screen is a real showing.
TEST_F(exchange_screen, an_activation_after_a_dialog_changes_nothing) {
    twkboerse& b = open_exchange();
    click_cell(b.VSFlexGrid1, 4, 1);
    g_skip_activate = 1;
    b.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_EQ(b.chart_stock, 3);

    b.command_ret->click();
    g_skip_activate = 1; // the monthly news box closed over the main screen
    select(0);
    press(170, 130);
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.chart_stock, -1);
    EXPECT_EQ(b.command_ret->text(), QStringLiteral("RETURN"));
}
