// The save/load screen offscreen: saving under a typed name, loading, its messages, the mirrored autosave
// options and the settings written on leaving.
#include "screens/savegame/twksaveload.h"

#include "core/hooks.h"
#include "newgame/saved_games.h"
#include "core/settings.h"
#include "newgame/wizard_settings.h"
#include "savegame/savegame.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "tests/newgame/screen_fixture.h"
#include "tests/support/input_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

namespace {

QString stored(const char* key) {
    return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QString::fromLatin1(key), QStringLiteral("<none>"));
}

class saveload_screen : public screen_test {
protected:
    void SetUp() override {
        screen_test::SetUp();
        intro_form().init_langs1();
    }
    void TearDown() override {
        delete &saveload_form(); // each test's own games folder: the next one makes the screen anew
        main_form().hide();
        screen_test::TearDown();
    }
    twksaveload& open(bool load) {
        g_saveload_is_load = load ? 1 : 0;
        saveload_request r;
        r.name_box_shown = !load;
        r.name = QStringLiteral("untitled");
        r.title = get_text(load ? QStringLiteral("load1") : QStringLiteral("save1"));
        r.action = get_text(load ? QStringLiteral("load2") : QStringLiteral("save2"));
        open_saveload(r);
        twksaveload& s = saveload_form();
        return s;
    }
    // A key pressed and released in the box, as the keyboard sends it.
    static void key(QWidget* to, int qt_key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        send_key(to, qt_key, modifiers, text);
    }
    static void paste(QWidget* to, const QString& text) { paste_text(to, text); }
    QString own(const char* text) const { return QStringLiteral("twksaveload: ") + QString::fromLatin1(text); }
    // The player opens the save screen, types a name over the one shown and clicks the save button.
    twksaveload& save_as(const QString& typed) {
        twksaveload& s = open(false);
        s.Text1->setFocus();
        QTest::keyClick(s.Text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s.Text1, typed);
        QTest::mouseClick(s.command_ld, Qt::LeftButton);
        return s;
    }
    static void click_game(twksaveload& s, const QString& name) {
        const QList<QListWidgetItem*> found = s.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(s.File1->viewport(), Qt::LeftButton, {}, s.File1->visualItemRect(found[0]).center());
    }
    QByteArray saved(const QString& name) const {
        QFile f(QDir(saved_games_folder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString saved_message(const char* file) {
        return QStringLiteral("twkmain: ") + get_text(QStringLiteral("main_msg4")) + QLatin1Char(' ') + QString::fromLatin1(file);
    }
};

} // namespace

TEST_F(saveload_screen, saving_takes_the_typed_name_as_typed_with_the_save_extension) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    twksaveload& s = open(false);
    EXPECT_FALSE(s.Text1->isHidden());
    EXPECT_EQ(s.folder(), QDir(saved_games_folder()).absolutePath()) << "opens on the games folder";

    s.Text1->setText(QStringLiteral("   "));
    s.command_ld_Click();
    EXPECT_EQ(messages, QStringList{own("Enter a name for the game.")});
    s.Text1->setText(QStringLiteral("../outside"));
    s.command_ld_Click();
    EXPECT_EQ(messages.last(), own("A saved game's name cannot hold \\ or /, which separate folders. Please type the name "
                                   "without them."));
    EXPECT_TRUE(QDir(s.folder()).entryList(QDir::Files).isEmpty()) << "nothing saved";
    EXPECT_TRUE(s.isVisible());

    s.Text1->setText(QStringLiteral("  MyGame "));
    s.command_ld_Click();
    EXPECT_EQ(s.Text1->text(), QStringLiteral("MyGame"));
    EXPECT_EQ(g_save_name, QStringLiteral("MyGame.tQs"));
    EXPECT_EQ(QDir(s.folder()).entryList(QDir::Files), QStringList{QStringLiteral("MyGame.tQs")});
    EXPECT_EQ(messages.last(), QStringLiteral("twkmain: ") + get_text(QStringLiteral("main_msg4")) + QStringLiteral(" MyGame.tQs"));
    EXPECT_TRUE(s.isHidden());
    EXPECT_TRUE(main_form().isVisible());
}

// A line break or a tab never gets into a name, typed or pasted; letters of any script do.
TEST_F(saveload_screen, the_name_box_refuses_control_characters) {
    twksaveload& s = open(false);
    s.Text1->clear();
    s.Text1->setFocus();
    for (const QChar c : QStringLiteral("Trip"))
        key(s.Text1, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    key(s.Text1, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    for (const char* pasted : {"A\nB", "tab\there", "bell\a"}) {
        paste(s.Text1, QString::fromLatin1(pasted));
        EXPECT_EQ(s.Text1->text(), QStringLiteral("Trip")) << pasted;
    }
    paste(s.Text1, QString::fromUtf8(" \xc5\x81\xc3\xb3" "d\xc5\xba"));
    EXPECT_EQ(s.Text1->text(), QString::fromUtf8("Trip \xc5\x81\xc3\xb3" "d\xc5\xba"));
}

// The text after the first dot is dropped, so "a.b" and "a.c" both name a.tQs: the second asks before it writes
// over the first, and "no" keeps it. The game's own name, typed or chosen from the list, saves over it at once.
TEST_F(saveload_screen, another_name_for_a_saved_game_asks_before_it_is_written_over) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    twksaveload& s = save_as(QStringLiteral("a.b"));
    EXPECT_EQ(messages, QStringList{saved_message("a.tQs")}) << "the message names the file written";
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(s.isHidden());
    const QByteArray anna = saved(QStringLiteral("a.tQs"));
    ASSERT_FALSE(anna.isEmpty());

    g_companies[0].namereeder = QStringLiteral("Bert");
    answer = 0;
    save_as(QStringLiteral("a.c"));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The game a.tQs exists already in this folder. Save over it?")});
    EXPECT_EQ(saved(QStringLiteral("a.tQs")), anna) << "no: the game stays";
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(messages.size(), 1);

    answer = 1;
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_NE(saved(QStringLiteral("a.tQs")), anna);
    EXPECT_EQ(messages.last(), saved_message("a.tQs"));
    EXPECT_TRUE(s.isHidden());

    for (const char* own_name : {"a", "a.TQS"}) {
        save_as(QString::fromLatin1(own_name));
        EXPECT_EQ(questions.size(), 2) << own_name;
        EXPECT_TRUE(s.isHidden()) << own_name;
    }
    open(false);
    click_game(s, QStringLiteral("a.tQs"));
    EXPECT_EQ(s.Text1->text(), QStringLiteral("a.tQs"));
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(messages.last(), saved_message("a.tQs"));
    EXPECT_EQ(QDir(s.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.tQs")});
}

// A name with a backslash was refused with "Enter a name for the game." though a name was typed. The player reads
// that the separator of folders is what is refused, the screen stays, and nothing is saved.
TEST_F(saveload_screen, a_name_with_a_folder_separator_is_refused_saying_why) {
    noplayers = 1;
    for (const char* typed : {"my\\game", "Hamburg\\1890.tQs", "..\\outside", "a/b"}) {
        twksaveload& s = save_as(QString::fromLatin1(typed));
        EXPECT_EQ(s.Text1->text(), QString::fromLatin1(typed));
        EXPECT_EQ(messages.last(), own("A saved game's name cannot hold \\ or /, which separate folders. Please type the "
                                       "name without them.")) << typed;
        EXPECT_TRUE(s.isVisible()) << typed;
    }
    EXPECT_TRUE(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// "." and ".." were refused with "Enter a name for the game." though a name was typed. The player reads that dots
// alone name folders, the screen stays, and nothing is saved.
TEST_F(saveload_screen, a_name_of_dots_alone_is_refused_saying_why) {
    noplayers = 1;
    for (const char* typed : {".", "..", " . ", "..."}) {
        twksaveload& s = save_as(QString::fromLatin1(typed));
        EXPECT_EQ(messages.last(), own("A saved game's name cannot be dots alone: \".\" and \"..\" stand for folders. "
                                       "Please type a name with letters or digits.")) << typed;
        EXPECT_TRUE(s.isVisible()) << typed;
    }
    EXPECT_TRUE(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A name with nothing before its first dot would save a hidden ".tQs" no list shows, one with two dots together
// would lead out of the folder, and a line break in a name (a game of such a name chosen from the list: the box
// itself takes none) would put one in the file's name. Each was refused with "Enter a name for the game." though a
// name was typed: the player reads why, the screen stays, and nothing is saved.
TEST_F(saveload_screen, a_name_with_nothing_before_its_dot_two_dots_or_a_line_break_is_refused_saying_why) {
    noplayers = 1;
    const char* const leading_dot = "A saved game's name cannot begin with a dot: such a file is hidden, and no list shows "
                                    "it. Please type a name that begins with a letter or a digit.";
    const char* const two_dots = "A saved game's name cannot hold two dots together: \"..\" stands for the folder above. "
                                 "Please type the name with single dots.";
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {{".hidden", leading_dot}, {".tQs", leading_dot}, {" .xml", leading_dot},
                 {"a..b", two_dots},       {"trip..", two_dots},  {"..trip", two_dots}};
    for (const auto& c : cases) {
        twksaveload& s = save_as(QString::fromLatin1(c.typed));
        EXPECT_EQ(messages.last(), own(c.told)) << c.typed;
        EXPECT_TRUE(s.isVisible()) << c.typed;
    }
    EXPECT_TRUE(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    QFile odd(QDir(saved_games_folder()).filePath(QStringLiteral("two\nlines.tQs")));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();
    twksaveload& s = open(false);
    click_game(s, QStringLiteral("two\nlines.tQs"));
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    EXPECT_EQ(messages.last(), own("A saved game's name cannot hold a line break or another control character. Please "
                                   "type the name on one line."));
    EXPECT_EQ(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("two\nlines.tQs")});
    EXPECT_TRUE(questions.isEmpty());
}

// A line separator (U+2028) is a line break to every text box and message: the name box takes none, typed or
// pasted, and a game of such a name chosen from the list is refused as a bad name.
TEST_F(saveload_screen, a_line_separator_in_a_name_is_refused) {
    noplayers = 1;
    const QString separated = QStringLiteral("two") + QChar(0x2028) + QStringLiteral("lines");
    ASSERT_TRUE(QDir().mkpath(saved_games_folder()));
    QFile odd(QDir(saved_games_folder()).filePath(separated + QStringLiteral(".tQs")));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();
    // The separator comes as the keyboard sends a character no key names: a key press carrying its text.
    twksaveload& typed = open(false);
    typed.Text1->setFocus();
    QTest::keyClick(typed.Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typed.Text1, QStringLiteral("two"));
    key(typed.Text1, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x2028)));
    QTest::keyClicks(typed.Text1, QStringLiteral("lines"));
    EXPECT_EQ(typed.Text1->text(), QStringLiteral("twolines"));
    QTest::mouseClick(typed.command_ld, Qt::LeftButton);
    EXPECT_FALSE(saved(QStringLiteral("twolines.tQs")).isEmpty());
    EXPECT_EQ(messages.last(), saved_message("twolines.tQs"));

    twksaveload& s = open(false);
    s.Text1->setFocus();
    QTest::keyClick(s.Text1, Qt::Key_A, Qt::ControlModifier);
    paste(s.Text1, separated);
    EXPECT_EQ(s.Text1->text(), QStringLiteral("untitled")) << "the paste is refused whole";

    click_game(s, separated + QStringLiteral(".tQs"));
    const qsizetype shown = messages.size();
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    ASSERT_EQ(messages.size(), shown + 1);
    EXPECT_EQ(messages.last(), own("A saved game's name cannot hold a line break or another control character. Please "
                                   "type the name on one line."));
    EXPECT_EQ(odd.size(), 0) << "nothing saved over it";
}

// A name the disk holds is saved, though its temporary file's name would pass the disk's limit; a longer one is
// refused in words before anything is written, and the screen stays open for a shorter one.
TEST_F(saveload_screen, a_long_name_the_disk_holds_is_saved_and_a_longer_one_refused_in_words) {
    noplayers = 1;
    const QString fits = QString(246, QLatin1Char('a')); // 250 bytes with ".tQs"
    save_as(fits);
    EXPECT_EQ(messages.last(), saved_message(qPrintable(fits + QStringLiteral(".tQs"))));
    EXPECT_FALSE(saved(fits + QStringLiteral(".tQs")).isEmpty());

    const QString longer = QString(296, QLatin1Char('b')); // 300 bytes
    twksaveload& s = save_as(longer);
    EXPECT_EQ(messages.last(), QStringLiteral("twkmain: Sorry, trying to save to ") + longer +
                                   QStringLiteral(".tQs got error code:the name is too long for the disk. Please type a shorter name."));
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden), QStringList{fits + QStringLiteral(".tQs")})
        << "nothing of the longer name was written";
}

// "my.tqsx" was saved as my.tQsx and "notes.tqs.old" as notes.tQs.old, which no list showed: each name typed
// keeps what it holds and ends in ".tQs", and the load screen lists and loads both.
TEST_F(saveload_screen, names_holding_the_extension_elsewhere_save_games_the_load_list_shows) {
    noplayers = 1;
    const struct {
        const char* typed;
        const char* file;
        const char* owner;
    } cases[] = {{"my.tqsx", "my.tqsx.tQs", "Anna"}, {"notes.tqs.old", "notes.tqs.old.tQs", "Bert"}};
    for (const auto& c : cases) {
        g_companies[0].namereeder = QString::fromLatin1(c.owner);
        twksaveload& s = save_as(QString::fromLatin1(c.typed));
        EXPECT_EQ(messages.last(), saved_message(c.file)) << c.typed;
        EXPECT_TRUE(s.isHidden()) << c.typed;
    }
    EXPECT_EQ(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("my.tqsx.tQs"), QStringLiteral("notes.tqs.old.tQs")}));
    EXPECT_TRUE(questions.isEmpty());

    g_companies[0].namereeder = QStringLiteral("Someone Else");
    for (const auto& c : cases) {
        twksaveload& s = open(true);
        ASSERT_EQ(s.File1->count(), 2);
        click_game(s, QString::fromLatin1(c.file));
        QTest::mouseClick(s.command_ld, Qt::LeftButton);
        EXPECT_EQ(g_save_name, QString::fromLatin1(c.file));
        EXPECT_EQ(g_companies[0].namereeder, QString::fromLatin1(c.owner)) << c.file;
        EXPECT_TRUE(s.isHidden()) << c.file;
    }
}

// The save screen and the autosave both start from "untitled": a game saved under the offered name was written
// over by the next autosave without a word. Now the player is asked first; "no" keeps the screen open on the name
// to type another, "yes" saves. With the autosave off, or the date appended to its name, nothing is asked.
TEST_F(saveload_screen, a_save_under_the_autosaves_name_is_asked_about_first) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    twkIntro1& wizard = intro_form();
    clock_options daily;
    daily.autosave = true;
    daily.autosave_name = QStringLiteral("untitled");
    daily.append_date = false;
    daily.autosave_period = 0;
    wizard.show_live_options(daily);
    const QString asked = QStringLiteral("The autosave writes the running game to untitled.tQs every day and will "
                                         "write over this save. Save under this name anyway?");
    answer = 0;
    twksaveload& s = open(false);
    EXPECT_EQ(s.Text1->text(), QStringLiteral("untitled"));
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{asked});
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.Text1->hasSelectedText()) << "the name offered for another";
    EXPECT_TRUE(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing written";
    QTest::keyClicks(s.Text1, QStringLiteral("voyage"));
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(messages.last(), saved_message("voyage.tQs"));
    EXPECT_TRUE(s.isHidden());

    answer = 1;
    wizard.Option_everyday[1]->setChecked(true);
    save_as(QStringLiteral("untitled"));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[1], QString(asked).replace(QStringLiteral("every day"), QStringLiteral("every week")));
    EXPECT_EQ(messages.last(), saved_message("untitled.tQs"));

    wizard.Check_append->setChecked(true);
    save_as(QStringLiteral("untitled"));
    wizard.Check_append->setChecked(false);
    wizard.Check_autosave->setChecked(false);
    save_as(QStringLiteral("untitled"));
    EXPECT_EQ(questions.size(), 2) << "the autosave never writes over it";
    EXPECT_EQ(messages.size(), 4);
}

// The player opens the save screen, types a name at once and clicks Save; then again, with another name. Each time
// the letters go into the name box over the name offered (the running game's), and the game is saved under the name
// typed: the second opening once left the keys with no control, and Save wrote the game over its own name.
TEST_F(saveload_screen, each_opening_saves_under_the_name_typed_at_once) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    g_save_name = QStringLiteral("start1.tQs");
    for (const char* typed : {"brem1", "brem2", "brem3"}) {
        SCOPED_TRACE(typed);
        saveload_request r;
        r.name_box_shown = true;
        r.name = g_save_name;
        r.title = get_text(QStringLiteral("save1"));
        r.action = get_text(QStringLiteral("save2"));
        g_saveload_is_load = 0;
        open_saveload(r);
        twksaveload& s = saveload_form();
        type_into_window(s.windowHandle(), typed);
        EXPECT_EQ(s.Text1->text(), QString::fromLatin1(typed));
        QTest::mouseClick(s.command_ld, Qt::LeftButton);
        EXPECT_EQ(g_save_name, QString::fromLatin1(typed) + QStringLiteral(".tQs"));
        EXPECT_TRUE(s.isHidden());
    }
    EXPECT_EQ(QDir(saved_games_folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("brem1.tQs"), QStringLiteral("brem2.tQs"), QStringLiteral("brem3.tQs")}));
    EXPECT_TRUE(questions.isEmpty());
}

// A game saved earlier under another name than the running game's is written over only after the question, whether
// its name is typed or chosen from the list; "no" keeps it.
TEST_F(saveload_screen, another_games_file_is_written_over_only_after_the_question) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    save_as(QStringLiteral("harbour"));
    const QByteArray first = saved(QStringLiteral("harbour.tQs"));
    ASSERT_FALSE(first.isEmpty());
    save_as(QStringLiteral("voyage"));
    ASSERT_EQ(g_save_name, QStringLiteral("voyage.tQs"));
    g_companies[0].namereeder = QStringLiteral("Bert");
    answer = 0;
    save_as(QStringLiteral("harbour.tQs"));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The game harbour.tQs exists already in this folder. Save over it?")});
    twksaveload& s = open(false);
    click_game(s, QStringLiteral("harbour.tQs"));
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(saved(QStringLiteral("harbour.tQs")), first) << "no: the other game stays";
    EXPECT_EQ(g_save_name, QStringLiteral("voyage.tQs"));
}

// The running game saved as "trip"; the player opens the subfolder "old games", which holds another game's trip.tQs,
// types "trip" and clicks Save: it was written over without a word, for only the names were compared. Likewise the
// running game saved as "BREM2" and "brem2" typed, an older game on a disk that tells letter case apart. Both ask
// now, naming the file written over; after "no" the other game stays and the name is selected in the box, so the
// name typed next lands there. The running game's own file, in its folder by its exact name, is saved over at once.
TEST_F(saveload_screen, a_game_of_the_name_in_another_folder_or_letter_case_is_written_over_only_after_the_question) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    const QDir games(saved_games_folder());
    ASSERT_TRUE(games.mkpath(QStringLiteral("old games")));
    const QString old_trip = games.filePath(QStringLiteral("old games/trip.tQs"));
    {
        QFile older(old_trip);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly) && older.write("an older game") == 13);
    }
    save_as(QStringLiteral("brem2"));
    const QByteArray older_brem2 = saved(QStringLiteral("brem2.tQs"));
    ASSERT_FALSE(older_brem2.isEmpty());
    if (QFileInfo::exists(games.filePath(QStringLiteral("BREM2.tQs"))))
        GTEST_SKIP() << "the games folder's disk is blind to letter case";
    g_companies[0].namereeder = QStringLiteral("Bert");
    save_as(QStringLiteral("BREM2"));
    save_as(QStringLiteral("trip"));
    ASSERT_EQ(g_save_name, QStringLiteral("trip.tQs"));
    ASSERT_TRUE(questions.isEmpty());

    const struct {
        const char* folder; // the subfolder opened in the folder list, none for the games folder
        const char* typed;
        const char* running; // the running game's file, saved before the player types
        const char* asked;
        QString file;
        QByteArray kept;
    } cases[] = {
        {"old games", "trip", "trip", "The game trip.tQs exists already in this folder. Save over it?", old_trip, "an older game"},
        {nullptr, "brem2", "BREM2", "The game brem2.tQs exists already in this folder. Save over it?",
         games.filePath(QStringLiteral("brem2.tQs")), older_brem2},
    };
    // The player opens a folder of the list with a double click.
    const auto open_folder = [](twksaveload& s, const QString& wanted) {
        for (int i = 0; i < s.Dir1->count(); ++i)
            if (s.Dir1->item(i)->data(Qt::UserRole).toString() == wanted)
                double_click_item(s.Dir1, i);
        ASSERT_EQ(s.folder(), wanted);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open_folder(open(false), games.absolutePath());
        answer = 1;
        save_as(QString::fromLatin1(c.running));
        ASSERT_EQ(g_save_name, QString::fromLatin1(c.running) + QStringLiteral(".tQs"));
        questions.clear();
        answer = 0;
        twksaveload& s = open(false);
        if (c.folder)
            open_folder(s, games.filePath(QString::fromLatin1(c.folder)));
        s.Text1->setFocus();
        QTest::keyClick(s.Text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s.Text1, QString::fromLatin1(c.typed));
        QTest::mouseClick(s.command_ld, Qt::LeftButton);
        EXPECT_EQ(questions, QStringList{QString::fromLatin1(c.asked)});
        QFile kept(c.file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == c.kept) << "no: the other game stays";
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.Text1->selectedText(), QString::fromLatin1(c.typed));
        type_into_window(s.windowHandle(), "voyage");
        EXPECT_EQ(s.Text1->text(), QStringLiteral("voyage")) << "the next name typed lands in the box";
        QTest::mouseClick(s.command_ld, Qt::LeftButton);
        EXPECT_TRUE(s.isHidden());
        EXPECT_EQ(g_save_name, QStringLiteral("voyage.tQs"));
        EXPECT_TRUE(QFileInfo::exists(QDir(s.folder()).filePath(QStringLiteral("voyage.tQs"))));
        EXPECT_EQ(questions.size(), 1);
    }

    // The running game's own file, in its own folder by its exact name, is saved over at once.
    questions.clear();
    for (const char* own : {"voyage", "voyage.TQS"}) {
        twksaveload& s = save_as(QString::fromLatin1(own));
        EXPECT_TRUE(s.isHidden()) << own;
    }
    EXPECT_TRUE(questions.isEmpty());
}

// A game whose load was refused is no game of the player's running: saving under its name asks first, and the
// file that could not be read stays as it was.
TEST_F(saveload_screen, a_file_whose_load_was_refused_is_written_over_only_after_the_question) {
    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Anna");
    save_as(QStringLiteral("voyage"));
    ASSERT_TRUE(QDir().mkpath(saved_games_folder()));
    {
        QFile broken(QDir(saved_games_folder()).filePath(QStringLiteral("broken.tQs")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("no save game") == 12);
    }
    twksaveload& s = open(true);
    click_game(s, QStringLiteral("broken.tQs"));
    QTest::mouseClick(s.command_ld, Qt::LeftButton);
    ASSERT_TRUE(s.isVisible()) << "the load was refused";
    EXPECT_EQ(g_save_name, QStringLiteral("voyage.tQs"));
    answer = 0;
    save_as(QStringLiteral("broken"));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The game broken.tQs exists already in this folder. Save over it?")});
    EXPECT_EQ(saved(QStringLiteral("broken.tQs")), QByteArray("no save game"));
}

// A name pasted with a line break did nothing, and Save then said "Enter a name for the game." into an empty box, or
// saved the name the box still held. Save now says why the name pasted was refused, and saves nothing; the name
// typed next saves.
TEST_F(saveload_screen, a_name_pasted_with_a_line_break_is_refused_saying_why) {
    noplayers = 1;
    const QString told = own("A saved game's name cannot hold a line break or another control character. Please type "
                             "the name on one line.");
    for (const bool emptied_first : {true, false}) {
        SCOPED_TRACE(emptied_first ? "pasted into an empty box" : "pasted over the name offered");
        messages.clear();
        twksaveload& s = open(false);
        s.Text1->setFocus();
        QTest::keyClick(s.Text1, Qt::Key_A, Qt::ControlModifier);
        if (emptied_first)
            QTest::keyClick(s.Text1, Qt::Key_Delete);
        paste(s.Text1, QStringLiteral("trip\nto Hamburg"));
        EXPECT_EQ(s.Text1->text(), emptied_first ? QString() : QStringLiteral("untitled"));
        QTest::mouseClick(s.command_ld, Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{told});
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(QDir(saved_games_folder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing saved";
    }
    twksaveload& s = save_as(QStringLiteral("trip"));
    EXPECT_TRUE(s.isHidden());
    EXPECT_EQ(messages.last(), saved_message("trip.tQs"));
}

TEST_F(saveload_screen, loading_asks_for_a_game_then_loads_the_chosen_one) {
    twksaveload& s = open(true);
    EXPECT_TRUE(s.Text1->isHidden());
    s.command_ld_Click();
    EXPECT_EQ(messages, QStringList{own("Your game directory seems to be empty. There are no saved games in the selected directory.")});

    noplayers = 1;
    g_companies[0].namereeder = QStringLiteral("Saved Owner");
    QString file = QDir(s.folder()).filePath(QStringLiteral("harbour.tQs")), name = QStringLiteral("harbour.tQs");
    int16_t autosave = -1;
    ASSERT_TRUE(save_game(file, name, autosave));
    g_companies[0].namereeder = QStringLiteral("Someone Else");
    s.Dir1_Change();
    s.command_ld_Click();
    EXPECT_EQ(messages.last(), own("Select a game from above."));

    s.File1->setCurrentRow(0);
    s.File1_Click();
    EXPECT_EQ(s.Text_auto->text(), QStringLiteral("auto_harbour"));
    EXPECT_EQ(intro_form().Text_auto->text(), QStringLiteral("auto_harbour")) << "written through to the wizard";
    s.File1_DblClick();
    EXPECT_EQ(g_save_name, QStringLiteral("harbour.tQs"));
    EXPECT_EQ(s.label_load->text(), QStringLiteral("load ok "));
    EXPECT_EQ(g_companies[0].namereeder, QStringLiteral("Saved Owner"));
    EXPECT_TRUE(s.isHidden());
    EXPECT_TRUE(main_form().isVisible());
    EXPECT_EQ(main_form().List1->count(), 1);
}

TEST_F(saveload_screen, the_autosave_options_mirror_the_wizard_and_are_stored_on_leaving) {
    twkIntro1& wizard = intro_form();
    wizard.Check_autosave->setChecked(false);
    wizard.Option_everyday[2]->setChecked(true);
    twksaveload& s = open(true);
    EXPECT_FALSE(s.Check_autosave->isChecked());
    EXPECT_TRUE(s.Option_everyday[2]->isChecked());
    EXPECT_EQ(s.Check_autosave->text(), wizard.Check_autosave->text());
    EXPECT_EQ(s.Frame4->title(), wizard.Frame4->title());

    s.Check_autosave->click();
    s.Text_auto->setText(QStringLiteral("trip"));
    s.Check_append->setChecked(false);
    s.Check_append->click();
    s.Option_everyday[1]->click();
    EXPECT_TRUE(wizard.Check_autosave->isChecked());
    EXPECT_TRUE(wizard.Check_append->isChecked());
    EXPECT_TRUE(wizard.Option_everyday[1]->isChecked());
    EXPECT_EQ(wizard.Text_auto->text(), QStringLiteral("trip"));

    s.Command_back_Click();
    EXPECT_TRUE(main_form().isVisible());
    EXPECT_EQ(stored("AutoSave"), QStringLiteral("true"));
    EXPECT_EQ(stored("AutoSaveName"), QStringLiteral("trip"));
    EXPECT_EQ(stored("AutoAppend"), QStringLiteral("true"));
    EXPECT_EQ(stored("AutoSaveOption"), QStringLiteral("1"));
    clock_options next;
    read_start_settings(next);
    EXPECT_TRUE(next.autosave);
    EXPECT_EQ(next.autosave_name, QStringLiteral("trip"));
    EXPECT_TRUE(next.append_date);
    EXPECT_EQ(next.autosave_period, 1);
}
