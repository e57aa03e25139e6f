// The office's ship and information pages offscreen, as the player clicks them, and the end-of-game screens.
#include "tests/office/office_fixture.h"

#include "core/formats.h"
#include "core/paths.h"
#include "office/office_ships.h"
#include "platform/event_loop.h"
#include "platform/grid.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/form_size.h"
#include "screens/navigation.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkpleite.h"
#include "screens/office/market_panel.h"
#include "tests/support/input_steps.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Clicks and types in the real office widgets offscreen, then checks both what the pages show and
// what the global company and ship records hold. Each test sets up its ships, opens the office
// through office() for company 0, opens a page by its button and works its lists, options and text
// boxes. Boxes don't appear but are collected in notices as "owner: text". The last tests open the
// bankruptcy and winner screens through their hooks. Screens are kept between openings, so they
// are deleted after each test, while the world data is built anew before it.
const QString CRLF = QStringLiteral("\r\n");

// Expected sums start from office_world: company 0 has 1,000,000 USD in cash and status 5. Its
// message hook records a box instead of opening one, so a click that ends in a refusal returns at
// once and the test can go on.
class office_pages : public office_world {
protected:
    // The year matches the default build year in cargo_ship, which makes the test ships new. The
    // hooks go in after the base set-up and before any test opens a screen through them.
    void SetUp() override {
        office_world::SetUp();
        set_game_year(2010);
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        install_office_hooks();
        install_winner_hooks();
        install_bankruptcy_hooks();
    }
    void TearDown() override {
        // A slot is null when the test never made that screen, and deleting null does nothing. The
        // screens go before the world they read is torn down.
        for (QWidget* w : {static_cast<QWidget*>(kept_form_slot<twkbuero>().data()),
                           static_cast<QWidget*>(kept_form_slot<twk_winner>().data()),
                           static_cast<QWidget*>(kept_form_slot<twkpleite>().data())})
            delete w; // every test starts from newly made screens
        // A test may put a callback in g_navigation that refers to its own locals. Such a callback
        // must not be called after the test has returned.
        clear_navigation();
        office_world::TearDown();
    }

    // The company is chosen before opening because the office opens for the current one. Calling
    // this again with the office already made returns the same kept screen, not a new one.
    twkbuero& office() {
        g_cur_company = 0;
        open_office();
        return buero_form();
    }
    // A ship of the company of 3,000 NRT, running cost 1000 USD a day.
    static int32_t ship_named(const char* name, int owner = 0) {
        const int32_t s = cargo_ship(name, owner);
        // The tonnage belongs to the ship type, reached through s_info_idx, while the running cost
        // is stored on the ship itself.
        g_shiptypes.at(std::size_t(g_ships.at(std::size_t(s)).s_info_idx)).nrt = 3000;
        g_ships.at(std::size_t(s)).betriebskosten = 1000;
        return s;
    }
    static ShipRecord& ship(int32_t s) { return g_ships.at(std::size_t(s)); }
    static QStringList entries(const QListWidget* list) {
        QStringList l;
        for (int i = 0; i < list->count(); ++i)
            l << list->item(i)->text();
        return l;
    }
    // The player clicks the entry of that text.
    static void choose(QListWidget* list, const QString& entry) {
        // value(0) gives null when no entry has that text, so a wrong list is reported by the
        // assertion. The assertion leaves just this helper; the calling test goes on with its next
        // line.
        QListWidgetItem* item = list->findItems(entry, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        list->setCurrentItem(item);
        // setCurrentItem makes the entry current but does not emit itemClicked, so the click
        // signal is sent by hand.
        emit list->itemClicked(item);
    }
    QString message(const char* key) { return QStringLiteral("twkbuero: ") + text(key); }
};

// ---- maintenance and marketing ----

// Looking at the page stores nothing: the broker's maintenance question stays as the player left it.
TEST_F(office_pages, opening_maintenance_shows_the_default_without_storing_it) {
    // Beta is made first and so takes the lower slot, which is why it precedes Alpha in this
    // unsorted list. "Other" belongs to company 1 and must not appear.
    const int32_t b = ship_named("Beta");
    const int32_t a = ship_named("Alpha");
    ship_named("Other", 1);
    twkbuero& o = office();
    o.Command24->click();
    EXPECT_TRUE(o.Frame_maint->isVisible());
    EXPECT_TRUE(o.Option_maint[4]->isChecked());
    // Zero means that no default has been stored, although option 4 is shown as checked.
    EXPECT_EQ(company().maintainance, 0);
    EXPECT_EQ(entries(o.List_maint), QStringList({QStringLiteral("Beta"), QStringLiteral("Alpha")})); // slot order
    EXPECT_EQ(o.Option_maint[0]->text(), text("bu_maint2a"));

    ship(a).maintlevel = 2;
    choose(o.List_maint, QStringLiteral("Alpha"));
    EXPECT_TRUE(o.Option_maint[2]->isChecked());
    EXPECT_EQ(company().maintainance, 0);
    // Level 2 costs 450 USD here. Going to level 0 below raises the second figure to 900, and the
    // third rises by the same 450, from 1,350 to 1,800.
    EXPECT_EQ(o.Label_maint[1]->text(), QStringLiteral("1,000.00 USD\r\n450.00 USD\r\n1,350.00 USD"));
    EXPECT_EQ(o.label_mc->text(), text("k2_shcond") + QStringLiteral(" 100.0"));

    o.Option_maint[0]->click(); // the chosen ship and the default
    EXPECT_EQ(ship(a).maintlevel, 0);
    EXPECT_DOUBLE_EQ(ship(a).maintcost, 900);
    // The company's default is stored as the option's index plus one, which leaves 0 free for "not
    // chosen". A ship's maintlevel is the bare index. Option 0 therefore gives level 0 on the ship
    // and 1 on the company.
    EXPECT_EQ(company().maintainance, 1);
    EXPECT_EQ(o.Label_maint[1]->text(), QStringLiteral("1,000.00 USD\r\n900.00 USD\r\n1,800.00 USD"));

    company().maintainance = 3;
    o.Command24->click(); // opened again: the stored default is shown, no ship is chosen
    // Stored 3 stands for option 2.
    EXPECT_TRUE(o.Option_maint[2]->isChecked());
    // Opening the page again dropped the chosen ship, so this click changes the default alone:
    // Beta stays at level 0 and the cost label stays empty.
    o.Option_maint[1]->click();
    EXPECT_EQ(company().maintainance, 2);
    EXPECT_TRUE(o.Label_maint[1]->text().isEmpty());
    EXPECT_EQ(ship(b).maintlevel, 0);

    // Apply carries the default to both of the company's ships: stored 2 becomes level 1, and the
    // cost is worked out again as 675 USD.
    o.Command_maint_apply->click();
    EXPECT_EQ(ship(a).maintlevel, 1);
    EXPECT_EQ(ship(b).maintlevel, 1);
    EXPECT_DOUBLE_EQ(ship(b).maintcost, 675);
    EXPECT_EQ(company().maintainance, 2);
    EXPECT_TRUE(o.Label_maint[0]->text().isEmpty());
    o.Command29->click();
    EXPECT_FALSE(o.Frame_maint->isVisible());
}

TEST_F(office_pages, a_campaign_is_chosen_without_charging_anything) {
    company().marketing = 1;
    twkbuero& o = office();
    o.Command22->click();
    EXPECT_TRUE(o.Frame_marke->isVisible());
    // Unlike the maintenance default, the campaign is stored as the bare option index, so 1 checks
    // option 1.
    EXPECT_TRUE(o.Option_marketing[1]->isChecked());
    EXPECT_EQ(o.Label_pop1->text(), text("bu_marke5") + QStringLiteral(" 0.0"));
    EXPECT_EQ(o.Frame_marke->title(), text("bu_command22"));
    o.Option_marketing[2]->click();
    EXPECT_EQ(company().marketing, 2);
    EXPECT_EQ(company().barvermoegen, 1000000);
    o.Command28->click();
    EXPECT_FALSE(o.Frame_marke->isVisible());
}

// ---- mortgages ----

TEST_F(office_pages, a_mortgage_is_raised_and_paid_off_from_sorted_lists) {
    twkbuero& o = office();
    o.Command10->click();
    // Without a ship, neither raising nor paying off has anything to offer. The whole list is
    // compared, so the click must have given exactly one box.
    EXPECT_EQ(notices, QStringList(message("bu_raiseinfo1")));
    o.Command9->click();
    EXPECT_EQ(notices.last(), message("bu_mosor1"));

    // Made in reverse alphabetical order, so the list shows that this page sorts by name and not
    // by slot.
    ship_named("Zeta");
    const int32_t a = ship_named("Alpha");
    o.Command10->click();
    EXPECT_TRUE(o.Frame_rm->isVisible());
    EXPECT_EQ(entries(o.List_rm), QStringList({QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    // The page opens with no ship chosen, and OK is refused until there is one.
    o.Command_rok->click();
    EXPECT_EQ(notices.last(), message("bu_rok1"));
    choose(o.List_rm, QStringLiteral("Alpha"));
    // A new ship priced at 1,000,000 USD in perfect condition and free of debt can carry 540,000
    // USD.
    EXPECT_DOUBLE_EQ(o.mortgage_limit, 540000);
    EXPECT_TRUE(o.Label_rm->text().contains(QStringLiteral("540,000.00 USD")));
    o.Text_rm->setText(QStringLiteral("100000"));
    const int boxes = notices.size();
    o.Command_rok->click();
    EXPECT_EQ(notices.size(), boxes); // no box confirms a raise
    EXPECT_FALSE(o.Frame_rm->isVisible());
    EXPECT_DOUBLE_EQ(ship(a).hypowert, 100000);
    // The loan is paid out in cash: 1,000,000 + 100,000.
    EXPECT_TRUE(o.Label_binfo->text().contains(QStringLiteral("1,100,000.00 USD")));

    o.Command9->click();
    EXPECT_EQ(entries(o.List_pm), QStringList(QStringLiteral("Alpha")));
    choose(o.List_pm, QStringLiteral("Alpha"));
    EXPECT_EQ(o.Text_paym->text(), QStringLiteral("0"));
    EXPECT_TRUE(o.Label_pmortg->text().contains(text("bu_poffmo2") + QStringLiteral(" 100,000.00 USD")));
    // Sixty cents more than the debt is refused, and the page stays open for another try.
    o.Text_paym->setText(QStringLiteral("100000.60"));
    o.Command_payoffm->click();
    EXPECT_EQ(notices.last(), message("bu_repay4"));
    EXPECT_TRUE(o.Frame_paym->isVisible());
    // Pays off the whole debt whatever the amount box holds; it still contains the refused figure.
    o.Command21->click();
    EXPECT_EQ(notices.last(), message("bu_payoffs2"));
    EXPECT_EQ(ship(a).hypowert, 0);
    // Clearing 100,000 USD early costs 108,000, eight per cent more than the debt, which leaves
    // 992,000 USD in cash.
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1100000 - 108000);
    EXPECT_FALSE(o.Frame_paym->isVisible());
}

// Clicked on one ship, moved by the arrow key to a fully mortgaged one: a raise is refused there and, back on
// the first by the other arrow, books no more than that ship's own limit. Three raises by keys once gave more.
TEST_F(office_pages, a_raise_chosen_by_keys_books_at_most_the_selected_ships_limit) {
    const int32_t a = ship_named("Alpha");
    const int32_t z = ship_named("Zeta");
    // Far above the 540,000 such a ship can carry, so Zeta has nothing left to raise.
    ship(z).hypowert = 5000000;
    twkbuero& o = office();
    // TWK_SCREENSHOTS=<folder>: the whole screen at the steps of the keyboard's way.
    const auto keep_screen = [](const char* name) {
        // Without the variable set, this does nothing and the test runs without waiting.
        if (const QString folder = qEnvironmentVariable("TWK_SCREENSHOTS"); !folder.isEmpty()) {
            for (int i = 0; i < 20; ++i) // painted and framed first
                wait_for_events(25);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(QLatin1String(name)));
        }
    };
    o.Command10->click();
    click_item(o.List_rm, 0);
    EXPECT_TRUE(o.Label_rm->text().contains(QStringLiteral("540,000.00 USD")));
    keep_screen("mortgage_alpha_clicked.png");
    // The arrow key changes the current entry without any click on it, so a page that listened to
    // clicks alone would still hold Alpha's limit.
    press_keys(o.List_rm, {Qt::Key_Down});
    keep_screen("mortgage_zeta_by_down_key.png");
    EXPECT_EQ(o.List_rm->currentItem()->text(), QStringLiteral("Zeta"));
    EXPECT_FALSE(o.Label_rm->text().contains(QStringLiteral("540,000.00 USD")));
    // 500,000 would fit within Alpha's 540,000. The refusal therefore proves that the limit of the
    // ship now selected is used.
    type_text(o.Text_rm, "500000");
    QTest::mouseClick(o.Command_rok, Qt::LeftButton);
    // bu_rok2 answers when the ship has nothing left to raise, and bu_rok3 below when the amount
    // is above what is left.
    EXPECT_EQ(notices.last(), message("bu_rok2"));
    EXPECT_DOUBLE_EQ(ship(z).hypowert, 5000000);

    press_keys(o.List_rm, {Qt::Key_Up});
    // One dollar over the limit is refused; the limit itself is accepted next.
    type_text(o.Text_rm, "540001");
    QTest::mouseClick(o.Command_rok, Qt::LeftButton);
    EXPECT_EQ(notices.last(), message("bu_rok3"));
    keep_screen("mortgage_alpha_by_up_key_over_limit.png");
    type_text(o.Text_rm, "540000");
    QTest::mouseClick(o.Command_rok, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(ship(a).hypowert, 540000);
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1000000 + 540000);

    o.Command10->click();
    // Zeta is clicked first so that Alpha is again reached by key. Her debt of 540,000 has used up
    // the limit, so even 1,000 is refused.
    click_item(o.List_rm, 1);
    press_keys(o.List_rm, {Qt::Key_Up}); // Alpha again, now with nothing left to raise
    type_text(o.Text_rm, "1000");
    QTest::mouseClick(o.Command_rok, Qt::LeftButton);
    EXPECT_EQ(notices.last(), message("bu_rok2"));
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1000000 + 540000);
}

// A limit of 539,598.3372 USD reads "539,598.34 USD": typed as shown it is raised to the cent; a cent more is
// refused. The page once compared with the unrounded limit and refused the figure it had just shown.
TEST_F(office_pages, the_raise_page_takes_the_limit_it_shows_to_the_cent) {
    const int32_t a = ship_named("Alpha");
    ship(a).hypowert = 401.6628; // 540,000 may be lent in all
    twkbuero& o = office();
    QTest::mouseClick(o.Command10, Qt::LeftButton);
    click_item(o.List_rm, 0);
    EXPECT_TRUE(o.Label_rm->text().contains(text("bu_rmmo6") + QStringLiteral(" 539,598.34 USD")));
    // One cent above the figure on show, which must be refused without touching the debt.
    type_text(o.Text_rm, "539598.35");
    QTest::mouseClick(o.Command_rok, Qt::LeftButton);
    EXPECT_EQ(notices.last(), message("bu_rok3"));
    EXPECT_DOUBLE_EQ(ship(a).hypowert, 401.6628);
    const qsizetype boxes = notices.size();
    type_text(o.Text_rm, "539598.34");
    QTest::mouseClick(o.Command_rok, Qt::LeftButton);
    EXPECT_EQ(notices.size(), boxes);
    EXPECT_FALSE(o.Frame_rm->isVisible());
    // The typed figure is booked as it stands, not the unrounded rest. The debt ends at
    // 540,000.0028, a fraction of a cent above the nominal 540,000.
    EXPECT_DOUBLE_EQ(ship(a).hypowert, 401.6628 + 539598.34);
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1000000 + 539598.34);
}

// Every ship list of the office's pages shows the ship the arrow key moved to, as a click on it would.
TEST_F(office_pages, the_ship_lists_follow_the_arrow_keys) {
    // The maintenance list keeps slot order, so its second entry is Alpha, while the other two are
    // sorted and have Beta second. That is why the expected texts belong to different ships.
    const int32_t b = ship_named("Beta");
    const int32_t a = ship_named("Alpha");
    ship(a).hypowert = 100000;
    ship(b).hypowert = 200000;
    ship(a).maintlevel = 2;
    twkbuero& o = office();
    const struct {
        QPushButton* page;
        QListWidget* list;
        // A function rather than a stored string, so that the label is read anew after each key.
        std::function<QString()> shown;
        const char* second; // part of what the page shows for its second entry
    } pages[] = {
        {o.Command24, o.List_maint, [&] { return o.Label_maint[1]->text(); }, "450.00 USD"}, // Alpha at level 2
        {o.Command9, o.List_pm, [&] { return o.Label_pmortg->text(); }, "200,000.00 USD"},   // Beta
        {o.Command16, o.List_shipsrname, [&] { return o.Text_shipname->text(); }, "Beta"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.list->objectName().toStdString());
        p.page->click();
        click_item(p.list, 0);
        // Kept from the click, so that coming back by key must give exactly the same text and not
        // merely a similar one.
        const QString first = p.shown();
        press_keys(p.list, {Qt::Key_Down});
        EXPECT_EQ(p.list->currentRow(), 1);
        EXPECT_NE(p.shown(), first);
        EXPECT_TRUE(p.shown().contains(QLatin1String(p.second))) << p.shown().toStdString();
        press_keys(p.list, {Qt::Key_Up});
        EXPECT_EQ(p.shown(), first);
    }
}

// The office minimised over a freight market the harbour screen opened goes back to the harbour screen; once
// that market is closed, minimising the office later brings no harbour screen back.
TEST_F(office_pages, minimising_brings_the_harbour_screen_back_only_over_its_market) {
    int back_to_harbour = 0;
    // A counter stands in for the harbour screen, so the test sees how often the office asks for
    // it.
    g_navigation.return_to_freight = [&] { ++back_to_harbour; };
    // Just the minimised bit is switched on and off; the window's other state bits stay as they
    // were.
    const auto minimise_and_restore = [](twkbuero& o) {
        o.setWindowState(o.windowState() | Qt::WindowMinimized);
        o.setWindowState(o.windowState() & ~Qt::WindowMinimized);
    };
    twkbuero& o = office();
    // Opened through the navigation hook rather than the office's own button, which is what marks
    // the market as the harbour's.
    g_navigation.show_office_market();
    ASSERT_EQ(o.market_from_harbour, 1);
    minimise_and_restore(o);
    EXPECT_EQ(back_to_harbour, 1);

    g_navigation.show_office_market();
    // Closing the market returns to the harbour screen by itself, hence the second call without
    // any minimising.
    QTest::mouseClick(o.market->Command_resret, Qt::LeftButton);
    EXPECT_EQ(back_to_harbour, 2);
    office();
    // The mark from the closed market must be gone by now, or this would count a third return.
    minimise_and_restore(o);
    EXPECT_EQ(back_to_harbour, 2);
    EXPECT_TRUE(o.isVisible());
}

// ---- re-registration ----

TEST_F(office_pages, a_ship_is_renamed_for_its_fee_and_the_page_stays_open) {
    const int32_t a = ship_named("Alpha");
    // Beta belongs to another company, so the refusal below shows that a name must be free among
    // rivals' ships too.
    ship_named("Beta", 1);
    g_harbours.at(1).prozwirksam = 0.8;
    g_harbours.at(1).einkommensteuer = 0.25;
    twkbuero& o = office();
    o.Command1->click(); // another page stays open under the re-registration page
    o.Command16->click();
    EXPECT_TRUE(o.frame_shipname->isVisible());
    EXPECT_TRUE(o.Frame_pla->isVisible());
    // With no ship chosen, the answer goes into the page's own label, not into a box.
    o.Command_reganme->click();
    EXPECT_EQ(o.Label_pricelist_s[0]->text(), text("office2_sname_selfirst"));

    choose(o.List_shipsrname, QStringLiteral("Alpha"));
    EXPECT_EQ(o.Text_shipname->text(), QStringLiteral("Alpha"));
    EXPECT_TRUE(o.Label_pricelist_s[1]->text().endsWith(QStringLiteral("4,418.00 USD")));
    // Blanks alone count as no name at all.
    o.Text_shipname->setText(QStringLiteral("   "));
    o.Command_reganme->click();
    EXPECT_EQ(o.Text_shipname->text(), QStringLiteral("Alpha")); // blanks restore the name, nothing charged
    o.Command_reganme->click();                                  // its own name: nothing happens
    EXPECT_EQ(company().barvermoegen, 1000000);
    o.Text_shipname->setText(QStringLiteral("Beta"));
    o.Command_reganme->click();
    EXPECT_EQ(notices.last(), message("office2_sname_already"));
    // Blanks around the name are cut off before it is stored, as the next check shows.
    o.Text_shipname->setText(QStringLiteral("  Aurora "));
    o.Command_reganme->click();
    EXPECT_EQ(ship(a).name1, QStringLiteral("Aurora"));
    // Charged once, for the one press that changed the name: 1,000,000 - 4,418 = 995,582 USD.
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1000000 - 4418);
    EXPECT_EQ(entries(o.List_shipsrname), QStringList(QStringLiteral("Aurora")));
    // The list is rebuilt with the new name and nothing selected, so another renaming starts with
    // choosing a ship again.
    EXPECT_EQ(o.List_shipsrname->selectedItems().size(), 0);
    EXPECT_EQ(o.Label_pricelist_s[0]->text(), text("office2_sname_okreg"));
    EXPECT_TRUE(o.Text_shipname->text().isEmpty());
    EXPECT_TRUE(o.frame_shipname->isVisible());
    EXPECT_FALSE(o.Frame_pla->isVisible()); // the panel's refresh closed the other pages
}

// ---- fleet, ranking, shares, chart ----

TEST_F(office_pages, the_information_pages_open_one_at_a_time) {
    ship_named("Alpha");
    g_shares[0].shares_aname = QStringLiteral("Oceanic");
    g_shares[0].shares_value = 10;
    // One holding of 30 shares and one of none. The empty one gets no row, so the grid has just
    // its header and the Oceanic line.
    company().user_aktien = {PortfolioRecord{0, 30, 250, 0}, PortfolioRecord{0, 0, 0, 0}};
    company().anzahlaktien = 2;
    twkbuero& o = office();
    o.Command2->click();
    EXPECT_TRUE(o.Frame_ships->isVisible());
    EXPECT_TRUE(o.Label_ships[0]->text().startsWith(QStringLiteral("0x Lowcost ships DWT:\r\n")));
    EXPECT_TRUE(o.Label_ships[0]->text().contains(QStringLiteral("1x Hightech ships DWT:\r\n")));

    o.Command12->click();
    EXPECT_FALSE(o.Frame_ships->isVisible());
    EXPECT_TRUE(o.Frame_boerse->isVisible());
    const grid_model& g = o.VSFlexGrid3->grid();
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("30"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("Oceanic"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("250.00"));
    // Today's worth, 30 shares at 10 USD. The 250.00 before it comes from the holding's own
    // record.
    EXPECT_EQ(g.text(1, 3), QStringLiteral("300.00"));
    EXPECT_EQ(o.Label_info_boerse->text(), text("stock_total1") + QStringLiteral(" 300.00 USD"));
    EXPECT_EQ(o.VSFlexGrid3->geometry().left(), 25);
    EXPECT_EQ(o.VSFlexGrid3->width(), o.Frame_boerse->width() - 35);

    // Opened so that there is a page for the chart to close.
    o.Command1->click();
    o.Command_stat->click();
    EXPECT_TRUE(o.Frame_stat->isVisible());
    EXPECT_FALSE(o.Frame_pla->isVisible());
    EXPECT_EQ(o.Picbuf_strip->buffer().objects().at(30).text, QStringLiteral("6"));
    EXPECT_TRUE(o.Picbuf_strip->buffer().has_picture());
    o.Command_sclose->click();
    EXPECT_FALSE(o.Frame_stat->isVisible());
}

TEST_F(office_pages, the_ranking_lists_the_companies_and_brings_up_the_winner_screen) {
    noplayers = 2;
    company(1).namereeder = QStringLiteral("Ben");
    // Equal status on purpose: Ben is placed first through his larger property.
    company(1).statusreeder = 5;
    company(1).barvermoegen = 2000000;
    twkbuero& o = office();
    o.Command5->click();
    // The winner screen has hidden the office, so isVisible() would be false for everything in it.
    // isVisibleTo asks whether the page would show once the office does.
    EXPECT_TRUE(o.Frame_ranking->isVisibleTo(&o));
    EXPECT_EQ(entries(o.List_rank), QStringList({QStringLiteral("WIN: Ben St.: 5, prop.: 2,000,000.00 USD"),
                                                 QStringLiteral("Anna St.: 5, prop.: 1,000,000.00 USD")}));
    twk_winner& w = winner_form();
    EXPECT_TRUE(w.isVisible()); // not waited for: the office goes on under it
    EXPECT_TRUE(w.Label1->text().contains(QStringLiteral("1. Ben\r\n\r\n2. Anna")));
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    // Possible after the winner screen's OK, which brings the office back to the front.
    o.Command19->click();
    EXPECT_FALSE(o.Frame_ranking->isVisible());
}

// The winner screen takes the office's place, as every screen opened from the office does, and gives it back
// on OK or when closed by its frame.
TEST_F(office_pages, the_winner_screen_hides_the_office_until_it_closes) {
    twkbuero& o = office();
    ASSERT_TRUE(o.isVisible());
    // The second round clicks the ranking button with the ranking page still open from the first,
    // so reopening is covered as well.
    for (const bool by_frame : {false, true}) {
        o.Command5->click();
        twk_winner& w = winner_form();
        EXPECT_TRUE(w.isVisible()) << by_frame;
        EXPECT_FALSE(o.isVisible()) << by_frame;
        if (by_frame)
            w.close();
        else
            w.Command1->click();
        EXPECT_FALSE(w.isVisible()) << by_frame;
        EXPECT_TRUE(o.isVisible()) << by_frame;
        // The office returns with the page it was left on, not reset to its starting state.
        EXPECT_TRUE(o.Frame_ranking->isVisible()) << by_frame;
    }
}

// ---- the end-of-game screens ----

// With TWK_SCREENSHOTS naming a folder, the screen is kept there as bankruptcy.png.
TEST_F(office_pages, the_bankruptcy_screen_shows_nine_rows_and_its_ok_lets_the_day_step_go_on) {
    company().barvermoegen = -5000;
    // The two histories fall by a fixed step a day, and verlaufptr is then set to the last slot
    // filled.
    for (int e = 0; e < HISTORY_RING_DAYS; ++e) { // a year going downhill
        company().verlauf_networth.at(std::size_t(e)) = 4e6 - e * 14000.0;
        company().verlauf_cash.at(std::size_t(e)) = 2e6 - e * 6000.0;
    }
    company().verlaufptr = HISTORY_RING_DAYS - 1;
    g_cur_company = 0;
    // Marked busy by hand, as the day step would have left it. The OK button has to clear this
    // again for the day to go on.
    g_screen_busy = 1;
    call_hook(g_hooks.bankruptcy.show_twkpleite);
    twkpleite& p = pleite_form();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.company_idx, 0);
    EXPECT_EQ(p.Label_pinfo->text(), text("pl_info1") + CRLF + QStringLiteral("Anna,") + CRLF + text("pl_info2"));
    // Eleven line ends: two lines at the top and the nine rows.
    EXPECT_EQ(p.Label_pinfo2->text().count(CRLF), 11);
    // mid(2, 9) skips the two lines at the top. The test gives the company no ships, loans or
    // shares, so seven rows are zero and the last two show the cash of -5,000.
    EXPECT_EQ(p.Label_pinfo3->text().split(CRLF).mid(2, 9),
              QStringList({QStringLiteral("0.00 USD"), QStringLiteral("0.00 USD"), QStringLiteral("0.00 USD"),
                           QStringLiteral("0.00 USD"), QStringLiteral("0.00 USD"), QStringLiteral("0.00 USD"),
                           QStringLiteral("0.00 USD"), QStringLiteral("-5,000.00 USD"), QStringLiteral("-5,000.00 USD")}));
    EXPECT_EQ(p.Picbuf_strip->buffer().objects().at(35).points.first(), QPoint(45, 10));
    EXPECT_TRUE(p.Picbuf_strip->buffer().has_picture());
    const QByteArray folder = qgetenv("TWK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(p.grab().toImage().save(QString::fromLocal8Bit(folder) + QStringLiteral("/bankruptcy.png")));
    }

    // A box closing over the screen does not rebuild it.
    company().namereeder = QStringLiteral("Changed");
    // The name was changed just before, so a rebuilt screen would read "Changed". With the flag
    // set, activation clears it and leaves the text alone.
    g_skip_activate = 1;
    p.Form_Activate();
    EXPECT_EQ(g_skip_activate, 0);
    EXPECT_TRUE(p.Label_pinfo->text().contains(QStringLiteral("Anna,")));

    p.Command1->click();
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_FALSE(p.isVisible());
}

TEST_F(office_pages, the_winner_film_loops_until_ok) {
    g_navigation.show_twk_winner();
    twk_winner& w = winner_form();
    EXPECT_EQ(w.MMControl1->file_name(), game_path(g_app_path + QStringLiteral("anim2021\\winner1.avi")));
    EXPECT_TRUE(w.MMControl1->is_open());
    EXPECT_TRUE(w.MMControl1->is_playing());
    // The end of the film is reported by hand instead of waiting for it to play through.
    w.MMControl1_Done(MCI_NOTIFY_SUCCESSFUL); // played to its end: from the start again
    EXPECT_TRUE(w.MMControl1->is_playing());
    EXPECT_FALSE(w.Image_main->pixmap().isNull());
    w.Command1->click();
    EXPECT_FALSE(w.MMControl1->is_playing());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(office_pages, without_its_film_the_winner_screen_still_ranks) {
    QTemporaryDir empty;
    // An empty folder takes the place of the data, so no film is found. The slash is needed
    // because file names are appended straight to this path. The texts were already loaded in
    // SetUp and stay available.
    g_app_path = empty.path() + QStringLiteral("/");
    g_navigation.show_twk_winner();
    twk_winner& w = winner_form();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.MMControl1->is_playing());
    // A single player gives a single rank, with a blank line after the heading and after the
    // entry.
    EXPECT_EQ(w.Label1->text(), text("win_xt1") + CRLF + CRLF + QStringLiteral("1. Anna") + CRLF + CRLF);
    EXPECT_EQ(w.Label3->text(), text("win_xt3") + CRLF + CRLF + QStringLiteral("1,000,000.00 USD") + CRLF + CRLF);
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
