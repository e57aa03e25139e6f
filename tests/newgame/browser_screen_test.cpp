// The wizard's saved-game browser offscreen: the name proposal, load and delete messages.
#include "screen_fixture.h"

#include "core/random.h"
#include "savegame/savegame.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"
#include "screens/main/twkmain.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The tests call the wizard's slots directly, then read back the list, the labels and the boxes
// that the fixture records in messages and questions. The reply to a question is put into answer
// before the slot runs.
class browser : public wizard_form_test {
protected:
    // File1_Click takes no argument, so the row has to be current before the call.
    void click(int row) {
        w->File1->setCurrentRow(row);
        w->File1_Click();
    }
    // Keeps the order shown, so a comparison checks the sorting and the file filter along with the
    // names.
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < w->File1->count(); ++i)
            out << w->File1->item(i)->text();
        return out;
    }
    // Builds an entry as the fixture records it: the name of the form, a colon and the text behind
    // the key.
    QString message(const char* key) const { return QStringLiteral("twkIntro1: ") + get_text(QString::fromLatin1(key)); }
};

} // namespace

TEST_F(browser, opens_on_the_games_folder_and_clicking_a_file_proposes_the_autosave_name) {
    EXPECT_EQ(w->browser_folder(), QDir(temp.path()).absoluteFilePath(QStringLiteral("games")));
    saved_games({"voyage5.tQs", "auto_voyage5_2003.tQs", "notes.txt"});
    // The files were made in another order and notes.txt is left out, so the list both sorts and
    // filters.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("auto_voyage5_2003.tQs"), QStringLiteral("voyage5.tQs")}));
    click(1);
    // The extension goes and "auto_" is put in front. A name that has the prefix already, as in
    // row 0 below, gets no second one.
    EXPECT_EQ(w->Text_auto->text(), QStringLiteral("auto_voyage5"));
    click(0);
    EXPECT_EQ(w->Text_auto->text(), QStringLiteral("auto_voyage5_2003"));
}

TEST_F(browser, load_refuses_none_or_several_and_a_failed_load_keeps_the_wizard) {
    // Three refusals in turn: no file in the list gives intro5, files with none selected give
    // intro6, and more than one selected gives intro5x.
    w->teg3dp6_Click();
    EXPECT_EQ(messages, QStringList{message("intro5")});
    saved_games({"a.tQs", "b.tQs"});
    w->teg3dp6_Click();
    EXPECT_EQ(messages.last(), message("intro6"));
    w->File1->selectAll();
    w->teg3dp6_Click();
    EXPECT_EQ(messages.last(), message("intro5x"));
    EXPECT_TRUE(g_save_name.isEmpty()) << "nothing loaded";

    // A form never shown reports isVisible() as false, so without this the last check could not
    // tell that the wizard stayed open.
    w->show();
    // Has to bring the selection from selectAll() down to one row, or the next click would end in
    // intro5x and never reach the reader.
    click(1);
    w->teg3dp6_Click();
    EXPECT_TRUE(g_save_name.isEmpty()) << "a file refused is not the running game's, to be saved over without a question";
    EXPECT_EQ(w->label_load->text(), QStringLiteral("load failed. "));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("twkmain: Sorry, the game file is not ok.\r\n")));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(browser, a_double_click_loads_through_the_save_game_reader_and_opens_the_main_screen) {

    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Loaded Owner");
    QString file = w->browser_folder() + QStringLiteral("/qzt_one.xml");
    QString shown = QStringLiteral("qzt_one.xml");
    int16_t autosave = -1;
    ASSERT_TRUE(save_game(file, shown, autosave));
    // Overwrites what was just saved, so that "Loaded Owner" and a filled player list can come
    // from nowhere but the file.
    g_companies[0].namereeder = QStringLiteral("Someone Else");
    noplayers = 0;
    // The file was written behind the browser's back; reading the folder again brings it into the
    // list.
    w->Dir1_Change();
    w->show();
    w->File1->setCurrentRow(0);
    // Emits the list's own signal instead of calling a slot, so the connection is tested too.
    emit w->File1->itemDoubleClicked(w->File1->item(0));
    EXPECT_EQ(w->label_load->text(), QStringLiteral("load ok "));
    EXPECT_EQ(g_save_name, QStringLiteral("qzt_one.xml")) << "the running game's own file";
    EXPECT_TRUE(w->isHidden());
    twkmain& main = main_form();
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(main.List1->count(), 1) << "the player list refilled";
    EXPECT_EQ(main.List1->item(0)->text(), QStringLiteral("Loaded Owner"));
    EXPECT_TRUE(bus.sent().empty()) << "loading sends nothing over the network";
    main.hide();
}

// A program just started loads a game from the wizard before its main screen was ever made: the main screen's
// first load, which starts the weather and today's random table anew, comes before the file, so the map shows
// the storms the game was saved with.
TEST_F(browser, a_game_loaded_before_the_main_screen_was_made_keeps_its_storms) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Stormy Owner");
    weather_grid grid{};
    grid[3][4] = 9;  // the Amazon
    grid[2][9] = 8;  // China
    grid[2][8] = 11; // the Bay of Bengal
    set_current_weather(grid);
    reseed_random(1980);
    new_rnd();
    // A copy, since the generator is reseeded before the load and the table is compared after it.
    const daily_random_table table = current_daily_random();
    QString file = w->browser_folder() + QStringLiteral("/storms.tQs");
    QString shown = QStringLiteral("storms.tQs");
    int16_t autosave = -1;
    ASSERT_TRUE(save_game(file, shown, autosave));

    // An earlier test may have made the main screen. It is removed so that the load itself has to
    // create it.
    if (main_form_exists())
        delete &main_form();
    ASSERT_FALSE(main_form_exists());
    // Clears the weather and reseeds the generator, so that matching values afterwards show that
    // the file's state won over the main screen's first load.
    set_current_weather({});
    reseed_random(DEFAULT_RANDOM_SEED);
    w->Dir1_Change();
    w->show();
    w->File1->setCurrentRow(0);
    emit w->File1->itemDoubleClicked(w->File1->item(0));
    EXPECT_EQ(w->label_load->text(), QStringLiteral("load ok "));
    ASSERT_TRUE(main_form_exists());
    EXPECT_TRUE(main_form().isVisible());
    EXPECT_EQ(current_weather(), grid);
    EXPECT_EQ(current_daily_random().start, table.start);
    EXPECT_EQ(current_daily_random().values, table.values);
    main_form().hide();
}

TEST_F(browser, delete_asks_once_and_deletes_every_selected_game) {
    w->Command2_Click();
    EXPECT_EQ(messages, QStringList{message("del_infocmd1")});
    saved_games({"a.tQs", "b.tQs", "c.tQs"});
    w->Command2_Click();
    EXPECT_EQ(messages.last(), message("del_infocmd2"));
    // Two rows that are not neighbours, so b.tQs between them must survive.
    w->File1->item(0)->setSelected(true);
    w->File1->item(2)->setSelected(true);
    answer = 0;
    w->Command2_Click();
    EXPECT_EQ(listed().size(), 3) << "No deletes nothing";
    answer = 1;
    // Nothing is selected anew: the selection has to outlast the question answered with No.
    w->Command2_Click();
    // Two clicks with two files selected give two questions, so the question is put once a click
    // and not once a file.
    EXPECT_EQ(questions, (QStringList{get_text(QStringLiteral("del_msg")), get_text(QStringLiteral("del_msg"))}));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("b.tQs")});
}

TEST_F(browser, a_drive_that_cannot_be_read_leaves_both_lists) {
    saved_games({"a.tQs"});
    const QString folder = w->browser_folder();
    // The path goes in as an extra entry and is made current. The change must then leave folder
    // and file list as they were, without a message.
    w->Drive1->addItem(QStringLiteral("/no/such/drive"));
    w->Drive1->setCurrentIndex(w->Drive1->count() - 1);
    w->Drive1_Change();
    EXPECT_EQ(w->browser_folder(), folder);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("a.tQs")});
    EXPECT_TRUE(messages.isEmpty());
}
