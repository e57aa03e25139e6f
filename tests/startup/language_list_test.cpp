// The language list: files by number up to the first gap, the stored choice, picture folders, loading.
#include "core/language.h"
#include "newgame/language_list.h"
#include "tests/startup/startup_fixture.h"

#include "tests/support/qt_print.h"

#include <QFile>

#include <sys/stat.h>

using language_list = startup_world;

// Covers the path from language files on disk to a loaded text table. Files are written into the
// fixture's temporary data folder, listed by number with their titles, and a stored title is then
// matched against such a list to pick an entry. Two tests work on plain values without any files,
// and the last one loads two languages in turn and reads the same key after each.
TEST_F(language_list, files_0_1_and_3_list_0_and_1_by_their_titles) {
    // The fixture's folder starts without a language folder, and that gives an empty list rather
    // than a failure.
    EXPECT_TRUE(list_language_files().empty());
    write(QStringLiteral("language/lcode0.txt"), language_file_text(QStringLiteral("English")));
    // The upper-case name must be found as number 1 too, since the listing ignores letter case
    // even on a file system that tells them apart.
    write(QStringLiteral("language/LCODE1.TXT"), language_file_text(QStringLiteral("Fran\u00e7ais")));
    // Number 2 is absent, so the listing stops there and this file stays out although it exists.
    write(QStringLiteral("language/lcode3.txt"), language_file_text(QStringLiteral("Deutsch")));
    const std::vector<language_choice> languages = list_language_files();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].title, QStringLiteral("English"));
    EXPECT_EQ(languages[0].number, 0);
    EXPECT_EQ(languages[1].title, QStringLiteral("Fran\u00e7ais")); // read as Windows-1252
    EXPECT_EQ(languages[1].number, 1);
}

TEST_F(language_list, a_title_line_may_end_in_cr_lf_lf_or_the_file_end) {
    write(QStringLiteral("language/lcode0.txt"), QByteArray("English\r\n102\r\n"));
    write(QStringLiteral("language/lcode1.txt"), QByteArray("Svenska\n102\n"));
    write(QStringLiteral("language/lcode2.txt"), QByteArray("Dansk"));
    // An empty file still exists, so it is an entry with an empty title and not a gap.
    write(QStringLiteral("language/lcode3.txt"), QByteArray(""));
    const std::vector<language_choice> languages = list_language_files();
    ASSERT_EQ(languages.size(), 4u);
    EXPECT_EQ(languages[0].title, QStringLiteral("English"));
    EXPECT_EQ(languages[1].title, QStringLiteral("Svenska"));
    EXPECT_EQ(languages[2].title, QStringLiteral("Dansk"));
    EXPECT_EQ(languages[3].title, QString());
}

// A FIFO would block the start-up at its first read, /dev/zero would be read without end: both end the list
// as a missing file does.
TEST_F(language_list, a_fifo_or_a_device_among_the_files_ends_the_list_as_a_gap) {
    write(QStringLiteral("language/lcode0.txt"), language_file_text(QStringLiteral("English")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("language/lcode1.txt"))).constData(), 0600), 0);
    // A regular file behind the FIFO shows that the list ends at number 1 instead of skipping it:
    // the size is 1, not 2.
    write(QStringLiteral("language/lcode2.txt"), language_file_text(QStringLiteral("Deutsch")));
    EXPECT_EQ(list_language_files().size(), 1u);
    // The FIFO has to go first, because a link cannot be created under a name that is taken.
    QFile::remove(dir.filePath(QStringLiteral("language/lcode1.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("language/lcode1.txt"))));
    EXPECT_EQ(list_language_files().size(), 1u);
}

TEST(language_choice, the_stored_title_is_chosen_exactly_else_the_first) {
    const std::vector<language_choice> languages = {{QStringLiteral("English"), 0},
                                                    {QStringLiteral("Nederlands"), 1},
                                                    {QStringLiteral("Deutsch"), 2},
                                                    {QStringLiteral("Deutsch"), 3}};
    // The result is a position in the list, which here equals the entry's number.
    EXPECT_EQ(stored_language_entry(languages, QStringLiteral("Nederlands")), 1);
    EXPECT_EQ(stored_language_entry(languages, QStringLiteral("Deutsch")), 3); // the last of equal titles
    EXPECT_EQ(stored_language_entry(languages, QStringLiteral("deutsch")), 0);
    EXPECT_EQ(stored_language_entry(languages, QString()), 0);
    // An empty list has no first entry to fall back on, hence the separate value.
    EXPECT_EQ(stored_language_entry({}, QStringLiteral("English")), NO_LANGUAGE);
}

TEST(language_choice, only_nederlands_and_deutsch_have_picture_folders) {
    EXPECT_EQ(language_image_dir(QStringLiteral("Nederlands")), QStringLiteral("images_nl"));
    EXPECT_EQ(language_image_dir(QStringLiteral("Deutsch")), QStringLiteral("images_de"));
    EXPECT_EQ(language_image_dir(QStringLiteral("deutsch")), QString());
    EXPECT_EQ(language_image_dir(QStringLiteral("Deutsch ")), QString());
    EXPECT_EQ(language_image_dir(QStringLiteral("English")), QString());
}

TEST_F(language_list, the_chosen_language_is_loaded_over_the_default) {
    write(QStringLiteral("language/lcode0.txt"),
          language_file_text(QStringLiteral("English"), QStringLiteral("greeting"), QStringLiteral("Hello")));
    write(QStringLiteral("language/lcode2.txt"),
          language_file_text(QStringLiteral("Deutsch"), QStringLiteral("greeting"), QStringLiteral("Hallo")));
    // Starts from a fresh table, so that the greeting can only come from the loads below.
    reset_text_table();
    load_language(0);
    EXPECT_EQ(get_text(QStringLiteral("greeting")), QStringLiteral("Hello"));
    // Loading does not need a reset in between: a key present in both files takes the later text.
    load_language(2);
    EXPECT_EQ(get_text(QStringLiteral("greeting")), QStringLiteral("Hallo"));
}
