// The saved-game browser's rules: the listing, the autosave name proposals, deleting and loading.
#include "newgame/saved_games.h"

#include "newgame_fixture.h"
#include "savegame/savegame.h"

#include <QFile>

using saved_games = newgame_test;

namespace {

// The ASSERT returns from this helper only, so a file that can't be opened marks the test as
// failed but the test runs on. The single byte makes the file non-empty without making it a save
// game, which the loading test relies on.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST_F(saved_games, clicking_a_file_proposes_an_autosave_name) {
    struct row {
        const char* file;
        const char* expected;
    };
    // The name is cut at its first dot, so "my.first.tQs" gives "auto_my". The prefix is added
    // unless the name already begins with it in lower case, which is why "AUTO_x" gets a second
    // one. Without a dot the current proposal, here "kept", stays. A bare ".tQs" has an empty stem
    // and leaves the prefix alone.
    const row rows[] = {
        {"voyage5.tQs", "auto_voyage5"},
        {"auto_voyage5_2003.tQs", "auto_voyage5_2003"},
        {"my.first.tQs", "auto_my"},
        {"AUTO_x.tQs", "auto_AUTO_x"},
        {"nodot", "kept"},
        {".tQs", "auto_"},
    };
    for (const row& r : rows)
        EXPECT_EQ(propose_autosave_name(QString::fromLatin1(r.file), QStringLiteral("kept")), QString::fromLatin1(r.expected))
            << r.file;
}

TEST_F(saved_games, the_browser_lists_the_saved_games_of_the_games_folder_by_name) {
    ASSERT_TRUE(make_saved_games_folder());
    ASSERT_TRUE(make_saved_games_folder()) << "an existing folder is no error";
    const QString folder = saved_games_folder();
    EXPECT_EQ(folder, temp.path() + QStringLiteral("/games"));
    // The extension counts in either case, but an xml file is listed only when its name begins
    // with "qzt", also in either case: "other.xml" and "notes.txt" drop out. The order ignores
    // case too. Compared as lower-case letters, "_" comes before "b", so "qzt_old.xml" precedes
    // "QZTbig.XML".
    for (const char* name : {"zeta.tQs", "qzt_old.xml", "Alpha.TQS", "notes.txt", "other.xml", "QZTbig.XML", "beta.tqs"})
        touch(folder + QLatin1Char('/') + QString::fromLatin1(name));
    // A folder with a save game's extension must not turn up in the list.
    QDir().mkpath(folder + QStringLiteral("/folder.tQs"));
    EXPECT_EQ(list_saved_games(folder), (QStringList{QStringLiteral("Alpha.TQS"), QStringLiteral("beta.tqs"),
                                                     QStringLiteral("qzt_old.xml"), QStringLiteral("QZTbig.XML"),
                                                     QStringLiteral("zeta.tQs")}));
    EXPECT_TRUE(list_saved_games(temp.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST_F(saved_games, deleting_removes_the_named_files_and_skips_what_cannot_go) {
    make_saved_games_folder();
    const QString folder = saved_games_folder();
    touch(folder + QStringLiteral("/a.tQs"));
    touch(folder + QStringLiteral("/b.tQs"));
    touch(folder + QStringLiteral("/c.tQs"));
    touch(temp.filePath(QStringLiteral("outside.tQs")));
    // Two of the four names can go: "gone.tQs" doesn't exist and "../outside.tQs" exists one level
    // up. "c.tQs" stands last to show that a skipped name doesn't stop the ones after it.
    const int deleted = delete_saved_games(
        folder, {QStringLiteral("a.tQs"), QStringLiteral("gone.tQs"), QStringLiteral("../outside.tQs"), QStringLiteral("c.tQs")});
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(list_saved_games(folder), QStringList{QStringLiteral("b.tQs")});
    EXPECT_TRUE(QFile::exists(temp.filePath(QStringLiteral("outside.tQs")))) << "a name never leads out of the folder";
}

TEST_F(saved_games, a_file_that_is_no_save_game_or_is_missing_fails_with_the_readers_message) {
    make_saved_games_folder();
    const QString path = saved_games_folder() + QStringLiteral("/voyage.tQs");
    touch(path);
    QStringList label;
    // Progress texts reach the callback, while the reader's message goes through the message hook,
    // which the fixture records as "owner: text".
    EXPECT_FALSE(load_saved_game(path, [&](const QString& t) { label << t; }));
    EXPECT_EQ(label, (QStringList{QStringLiteral("Start loading ") + path, QStringLiteral("load failed. ")}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("twkmain: Sorry, the game file is not ok.\r\n"))) << messages[0].toStdString();

    const QString missing = saved_games_folder() + QStringLiteral("/missing.tQs");
    // Only the labels start afresh; the messages add up, so the second load's message is at index
    // 1.
    label.clear();
    EXPECT_FALSE(load_saved_game(missing, [&](const QString& t) { label << t; }));
    EXPECT_EQ(label.last(), QStringLiteral("load failed "));
    ASSERT_EQ(messages.size(), 2);
    // Only the beginning is compared, which leaves the error code and its wording open.
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("twkmain: Sorry, trying to load from \r\n") + missing +
                                       QStringLiteral("\r\n got error code:")))
        << messages[1].toStdString();
}

TEST_F(saved_games, with_the_reader_installed_the_load_is_its_own) {
    QString asked;
    // With this function in place the path, the progress text and the result pass straight
    // through. The path therefore needs no file behind it, and no message box may appear.
    savegame_tests().load_game = [&](const QString& file, const std::function<void(const QString&)>& progress) {
        asked = file;
        progress(QStringLiteral("load ok "));
        return true;
    };
    QString label;
    EXPECT_TRUE(load_saved_game(QStringLiteral("/x/y.tQs"), [&](const QString& t) { label = t; }));
    EXPECT_EQ(asked, QStringLiteral("/x/y.tQs"));
    EXPECT_EQ(label, QStringLiteral("load ok "));
    EXPECT_TRUE(messages.isEmpty());
}
