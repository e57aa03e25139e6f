// Every page the office opens, with ships and without, shows its texts whole: each fits its box and none lies
// under another control.
#include "tests/office/office_fixture.h"
#include "platform/event_loop.h"

#include "screens/kit/form_size.h"
#include "screens/navigation.h"
#include "screens/office/market_panel.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkscheduler.h"
#include "tests/support/text_fit.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <set>
#include <vector>

namespace {

class office_fit : public office_world {
protected:
    void SetUp() override {
        office_world::SetUp();
        set_game_year(2010);
        // A long name and a large fortune: the ranking's line is then wider than its page.
        company().namereeder = QStringLiteral("Margarethe Lindqvist");
        company().barvermoegen = 987654321;
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        install_office_hooks();
    }
    void TearDown() override {
        delete kept_form_slot<twkbuero>().data();
        delete kept_form_slot<twkscheduler>().data();
        clear_navigation();
        office_world::TearDown();
    }

    // Each button of the office's two panels that opens a page in the office, pressed in turn; on each page the
    // first entry of every list is chosen, and the office is checked before and after.
    static void pick_first_entry(QListWidget* list) {
        if (list->count() == 0)
            return;
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
        do_events();
    }

    // Every page in each shipped language.
    void check_every_page_in_every_language(const QString& who) {
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        for (const QString& language : shipped_language_files()) {
            load_language_texts(language, english);
            check_every_page(language.endsWith(QLatin1String("lcode0.txt")) ? who : who + QLatin1Char('_') + QFileInfo(language).baseName());
        }
    }

    void check_every_page(const QString& who) {
        g_cur_company = 0;
        open_office();
        twkbuero& o = buero_form();
        // These leave the office for screens of their own.
        const std::set<QString> leaving{"Command3", "Command16_perf", "Command25", "Command_timer"};
        std::vector<QPushButton*> openers;
        for (QGroupBox* panel : {o.Frame1, o.Frame2})
            for (QPushButton* b : panel->findChildren<QPushButton*>())
                if (!leaving.count(b->objectName()))
                    openers.push_back(b);
        ASSERT_GE(openers.size(), 14u);
        for (QPushButton* b : openers) {
            const QString step = who + QStringLiteral(", ") + b->text();
            b->click();
            do_events();
            EXPECT_TRUE(crowded_texts(o).isEmpty()) << crowded_report(step, crowded_texts(o));
            if (b == o.Command16)
                pick_first_entry(o.List_shipsrname);
            keep_photo(o, who + QLatin1Char('_') + b->objectName());
            for (QListWidget* list : o.findChildren<QListWidget*>()) {
                if (!list->isVisibleTo(&o) || list->count() == 0)
                    continue;
                pick_first_entry(list);
                EXPECT_TRUE(crowded_texts(o).isEmpty())
                    << crowded_report(step + QStringLiteral(", ") + list->objectName(), crowded_texts(o));
            }
            // The freight market with its comfort panel (passengers) and its offers worldwide.
            if (o.Picture_res->isVisible()) {
                o.market->Option1[4]->click();
                o.market->Command30->click();
                do_events();
                EXPECT_TRUE(crowded_texts(o).isEmpty())
                    << crowded_report(step + QStringLiteral(", worldwide passengers"), crowded_texts(o));
                keep_photo(o, who + QStringLiteral("_market_worldwide"));
                o.market->Command_resret->click();
            }
        }
    }
};

// The texts of the ship pages are the longest with two ships in the lists; the scheduler's and the ranking's with
// none.
TEST_F(office_fit, every_office_page_shows_its_texts_whole_with_ships) {
    // The training page lists the types by name: the catalogue's longest names.
    const struct {
        const char* ship;
        const char* type;
    } fleet[] = {{"Alpha", "Heavy-Lift Semi-Submersible 50000"}, {"Bergen Trader", "Icebreaking Multipurpose 18000"}};
    for (const auto& f : fleet) {
        const int32_t s = cargo_ship(f.ship);
        ShipTypeRecord& t = g_shiptypes.at(std::size_t(g_ships.at(std::size_t(s)).s_info_idx));
        t.nrt = 3000;
        t.schiffsname = QString::fromLatin1(f.type);
    }
    check_every_page_in_every_language(QStringLiteral("with_ships"));
}

TEST_F(office_fit, every_office_page_and_the_scheduler_show_their_texts_whole_without_ships) {
    check_every_page_in_every_language(QStringLiteral("no_ships"));
    buero_form().Command_timer->click();
    twkscheduler& s = scheduler_form();
    ASSERT_TRUE(s.isVisible());
    EXPECT_EQ(s.lists.VSFlexGrid2.rows(), 1);
    EXPECT_FALSE(s.lists.VSFlexGrid2.text(0, 1).isEmpty()) << "the lower grid keeps its header";
    EXPECT_TRUE(crowded_texts(s).isEmpty()) << crowded_report(QStringLiteral("scheduler"), crowded_texts(s));
    keep_photo(s, QStringLiteral("scheduler_no_ships"));
    s.Command1->click();
}

} // namespace
