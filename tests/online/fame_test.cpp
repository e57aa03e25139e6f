// The hall of fame (the signed file, the old form refused, the pages, the screen) and the high-score submission.
#include "online_fixture.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "online/hall_of_fame.h"
#include "online/highscore.h"
#include "online/online_connection.h"
#include "online/signed_block.h"
#include "screenkit/desktop.h"
#include "screens/kit/form_size.h"
#include "screens/online/twk_highscore.h"
#include "screens/online/twkfame.h"
#include "tests/support/text_fit.h"
#include "tools/updsign/block_signing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <sys/stat.h>

using oc = clsOnlineConnection;

namespace {

// Counts from 1, so "Name 51" is the entry expected at position 51 of the list.
std::vector<QString> numbered(int n) {
    std::vector<QString> names;
    for (int k = 1; k <= n; ++k)
        names.push_back(QStringLiteral("Name %1").arg(k));
    return names;
}

// An old-form file: a title, its check line (the digest of title, names and a salt), the names.
QByteArray old_form(const QString& title, const std::vector<QString>& lines, const QString& salt) {
    // The digest runs over the title and the bare names, while the file text also gets a line end
    // after each name.
    QString digested = title, text;
    for (const QString& l : lines) {
        digested += l;
        text += l + QStringLiteral("\r\n");
    }
    return (title + QStringLiteral("\r\n") + oc::MD5(digested + salt) + QStringLiteral("\r\n") + text).toLatin1();
}

} // namespace

// Makes a key pair of its own, signs lists with the private half and stores the public half in the
// settings, where the reader looks before it uses the built-in key. Message boxes are collected as
// "owner: text" instead of being shown.
class fame : public online_test {
protected:
    void SetUp() override {
        online_test::SetUp();
        key = make_test_key();
        save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), SIGNATURE_KEY_SETTING, key.public_text);
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            messages << owner + QStringLiteral(": ") + text;
        };
    }
    void TearDown() override {
        // The form is kept between openings. It has to go before the base is torn down, or a later
        // test would be handed this one with its old state.
        delete kept_form_slot<twkfame>().data();
        online_test::TearDown();
    }
    // Goes through the same signing code as the tool. Since the key is the test's own, lists
    // written here pass the check, and a test can then damage them on purpose.
    void write_signed(const std::vector<QString>& names) {
        QString text;
        for (const QString& n : names)
            text += n + QStringLiteral("\r\n");
        QString error;
        const QString block = sign_text_block(text, signed_form::hall_of_fame, key.private_pem, error);
        ASSERT_FALSE(block.isEmpty()) << error.toStdString();
        write(QStringLiteral("fame/platinum.txt"), block.toLatin1());
    }
    fame_list read_list() { return read_fame_file(fame_file()); }

    test_key key;
    QStringList messages;
};

TEST_F(fame, pages_of_fifty_wrap_round_at_both_ends) {
    // Position 0 of the names is a filler, so the 120 names pushed here take the positions 1 to
    // 120 and last() is 120.
    fame_list list;
    for (const QString& n : numbered(120))
        list.names.push_back(n);
    int32_t start = 1;
    std::vector<int32_t> next, previous;
    for (int k = 0; k < 4; ++k)
        next.push_back(start = fame_next_page(start, list.last()));
    // 101 + 50 = 151 is past the last name, so the page after 101 is 1 again.
    EXPECT_EQ(next, (std::vector<int32_t>{51, 101, 1, 51}));
    start = 1;
    for (int k = 0; k < 3; ++k)
        previous.push_back(start = fame_previous_page(start, list.last()));
    // Going back from 1 lands on the last full fifty, 120 - 49 = 71. From 21 a whole step would
    // end at -29, so it stops at 1. The page starts on the way back therefore differ from those on
    // the way forward.
    EXPECT_EQ(previous, (std::vector<int32_t>{71, 21, 1}));

    // Names 101 to 120 fill rows 0 to 19. The other rows must be emptied, or they would keep what
    // the page before had shown.
    const auto last_page = fame_page(list, 101);
    EXPECT_EQ(last_page[0].count, QStringLiteral("101"));
    EXPECT_EQ(last_page[19].name, QStringLiteral("Name 120"));
    for (int r = 20; r < FAME_PAGE_ROWS; ++r)
        EXPECT_TRUE(last_page[std::size_t(r)].count.isEmpty() && last_page[std::size_t(r)].name.isEmpty()) << r;

    // Thirty names: one page whichever way.
    EXPECT_EQ(fame_previous_page(1, 30), 1);
    EXPECT_EQ(fame_next_page(1, 30), 1);
}

// The old form's check value needs only a salt the program holds itself, so invented names come with a
// matching one: whatever the salt, that form shows no name.
TEST_F(fame, the_old_form_is_refused_however_its_check_value_was_made) {
    const std::vector<QString> invented{QStringLiteral("Forged Line"), QStringLiteral("Fake Reef"), QStringLiteral("Sham Bay")};
    for (const char* salt : {"", "fifteen-chars!!", "any other salt"}) {
        write(QStringLiteral("fame/platinum.txt"), old_form(QStringLiteral("Platinum"), invented, QString::fromLatin1(salt)));
        const fame_list list = read_list();
        EXPECT_EQ(list.outcome, fame_outcome::modified) << salt;
        // A refusal leaves no names behind, so a caller that ignored the outcome would still have
        // nothing to show.
        EXPECT_EQ(list.last(), 0) << salt;
    }
    EXPECT_EQ(fame_message(fame_outcome::modified), QStringLiteral("Sorry the hall of fame file has been modified."));
}

TEST_F(fame, the_signed_form_keeps_blank_rows_and_refuses_a_changed_list) {
    // A line of blanks is trimmed to an empty name but keeps its place. If it were dropped, Cato
    // Reef would move from 3 to 2 and the shown ranks would be wrong.
    write_signed({QStringLiteral("Ada Line"), QStringLiteral("   "), QStringLiteral("Cato Reef")});
    fame_list list = read_list();
    EXPECT_EQ(list.outcome, fame_outcome::shown);
    EXPECT_EQ(list.names, (std::vector<QString>{QString(), QStringLiteral("Ada Line"), QString(), QStringLiteral("Cato Reef")}));

    QByteArray file = read(QStringLiteral("fame/platinum.txt"));
    // One letter is changed and the length stays the same, so it is the signature that catches it.
    // This outcome differs from the one for the old form and has its own message.
    write(QStringLiteral("fame/platinum.txt"), QByteArray(file).replace("Cato", "Kato"));
    list = read_list();
    EXPECT_EQ(list.outcome, fame_outcome::altered);
    EXPECT_EQ(list.last(), 0);
    EXPECT_EQ(fame_message(list.outcome), QStringLiteral("The Hall of Fame has been altered"));

    QFile::remove(path(QStringLiteral("fame/platinum.txt")));
    EXPECT_EQ(read_list().outcome, fame_outcome::missing);
    EXPECT_EQ(fame_message(fame_outcome::missing), QStringLiteral("Sorry a file is missing."));
}

// The list shipped in the data set is signed for the game's own key.
TEST_F(fame, the_shipped_list_passes_with_the_built_in_key) {
    // The new settings file has no entry for the test's key, so the check falls back to the
    // built-in one.
    set_settings_file(folder.filePath(QStringLiteral("fresh.ini")));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    const fame_list list = read_list();
    EXPECT_EQ(list.outcome, fame_outcome::shown);
    EXPECT_GE(list.last(), 50);
}

// The counts up to three figures and the names stand apart on every row of the shipped list.
TEST_F(fame, counts_and_names_read_apart) {
    set_settings_file(folder.filePath(QStringLiteral("fresh.ini")));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    twkfame& form = fame_form();
    form.Form_Activate();
    // Empty labels cannot crowd each other. This makes sure that there is text to measure.
    ASSERT_FALSE(form.lblName[0]->text().isEmpty());
    const QStringList found = crowded_texts(form);
    EXPECT_TRUE(found.isEmpty()) << crowded_report(QStringLiteral("hall of fame"), found);
}

TEST_F(fame, the_screen_pages_with_its_buttons_and_says_what_is_wrong) {
    std::vector<QString> names = numbered(120);
    write_signed(names);
    twkfame& form = fame_form();
    // Opening reads the file again, which the later steps rely on when they replace it between two
    // calls.
    form.Form_Activate();
    EXPECT_EQ(form.lblCount[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(form.lblName[49]->text(), QStringLiteral("Name 50"));

    // Pressed and released inside: the next page; released outside: only the pressed picture goes.
    form.imgButton_MouseDown(1);
    // Pictures 4 and 5 are the pressed looks of buttons 1 and 2, three places further on in the
    // same array.
    EXPECT_FALSE(form.imgButton[4]->isHidden());
    form.imgButton_MouseUp(1, 10, 10);
    EXPECT_TRUE(form.imgButton[4]->isHidden());
    EXPECT_EQ(form.lblCount[0]->text(), QStringLiteral("51"));
    form.imgButton_MouseDown(2);
    // The position is relative to the button, so -5 lies outside its left edge. The page stays at
    // 51.
    form.imgButton_MouseUp(2, -5, 10);
    EXPECT_TRUE(form.imgButton[5]->isHidden());
    EXPECT_EQ(form.lblCount[0]->text(), QStringLiteral("51"));
    // The corner at 0, 0 still counts as inside, and the release alone turns the page: from 51
    // back to 1.
    form.imgButton_MouseUp(2, 0, 0);
    EXPECT_EQ(form.lblCount[0]->text(), QStringLiteral("1"));

    // A replaced file shows on the next opening; an old-form file gives its message and an empty page.
    write_signed({QStringLiteral("Solo Line")});
    form.Form_Activate();
    EXPECT_EQ(form.lblName[0]->text(), QStringLiteral("Solo Line"));
    // The list has one name now, and the rows filled by the longer list before it must be cleared.
    EXPECT_TRUE(form.lblName[1]->text().isEmpty());
    write(QStringLiteral("fame/platinum.txt"), old_form(QStringLiteral("T"), {QStringLiteral("Sole Line")}, QString()));
    form.Form_Activate();
    // The sender differs by case: a refused old form is reported by twkfame, a missing file by
    // twkmain.
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkfame: Sorry the hall of fame file has been modified.")});
    EXPECT_TRUE(form.lblName[0]->text().isEmpty());
    QFile::remove(path(QStringLiteral("fame/platinum.txt")));
    form.Form_Activate();
    EXPECT_EQ(messages.last(), QStringLiteral("twkmain: Sorry a file is missing."));

    write_signed(names);
    // Reads the signed file back and changes the names that start with "Name 7", leaving the
    // signature as it was.
    write(QStringLiteral("fame/platinum.txt"), read(QStringLiteral("fame/platinum.txt")).replace("Name 7", "Name 8"));
    form.Form_Activate();
    // An altered list is reported as a warning under the game's title and not through the message
    // hook, so it is looked up in another list.
    EXPECT_EQ(warnings.last(), g_game_title + QStringLiteral(": The Hall of Fame has been altered"));
}

// Whatever stands under the file's name is said as it is; a FIFO with no writer is refused at once.
TEST_F(fame, a_folder_pipe_device_or_oversized_file_is_named_as_what_it_is) {
    const QString file = path(QStringLiteral("fame/platinum.txt"));
    const QString not_a_file = QStringLiteral("twkmain: Sorry, the hall of fame file is a folder, a pipe or a device, not a file.");
    // A case holds a function that puts something under the file's name, together with the outcome
    // and message expected for it.
    const struct {
        const char* what;
        std::function<void()> make;
        fame_outcome outcome;
        QString message;
    } cases[] = {
        {"nothing", [] {}, fame_outcome::missing, QStringLiteral("twkmain: Sorry a file is missing.")},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(file)); }, fame_outcome::not_a_file, not_a_file},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }, fame_outcome::not_a_file,
         not_a_file},
        {"device", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file)); }, fame_outcome::not_a_file,
         not_a_file},
        {"over 4 MB",
         [&] {
             // Resizing gives the file its length without writing any data: 4 x 1,048,576 bytes
             // and one more, the smallest size that is too large.
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize((qint64(4) << 20) + 1));
         },
         fame_outcome::too_large, QStringLiteral("twkmain: Sorry, the hall of fame file is too large to be the list of names.")},
    };
    twkfame& form = fame_form();
    for (const auto& c : cases) {
        // Two calls are needed because the first removes a folder and the second a file, pipe or
        // link. For the device it is the link that goes, not /dev/zero. Where nothing fits, the
        // calls just fail.
        QDir(file).removeRecursively();
        QFile::remove(file);
        c.make();
        EXPECT_EQ(read_list().outcome, c.outcome) << c.what;
        // Clears what the case before reported, so the comparison below sees this opening's
        // message alone.
        messages.clear();
        form.Form_Activate();
        EXPECT_EQ(messages, QStringList{c.message}) << c.what;
        EXPECT_TRUE(form.lblName[0]->text().isEmpty()) << c.what;
    }
    // Exactly 4 MB is still read: an old-form file of that size is refused for its form, not its size.
    QFile::remove(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4 << 20, 'x'));
    // Closing writes out what is still buffered. Without it the reader could find a shorter file
    // and the limit would not be tested.
    f.close();
    EXPECT_EQ(read_list().outcome, fame_outcome::modified);
}

// Fixes the salt through the settings, so that the test can work out the check value itself, and
// collects the addresses that would go to the browser.
class highscore : public online_test {
protected:
    void SetUp() override {
        online_test::SetUp();
        save_setting(QStringLiteral("Twk QZT"), QStringLiteral("Online"), HIGHSCORE_SALT_SETTING,
                     QStringLiteral("twenty-two-chars-salt!"));
        desktop().open_url = [this](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            // Tells the caller that the address was opened.
            return true;
        };
    }
    void TearDown() override {
        delete kept_form_slot<twk_highscore>().data();
        online_test::TearDown();
    }
    QStringList opened;
};

TEST_F(highscore, names_are_checked_trimmed_and_filtered) {
    EXPECT_EQ(highscore_name_problem(QStringLiteral("  ")), QStringLiteral("Please enter a name for the highscore list."));
    // The text has eight characters, but the blanks at both ends do not count and four are left.
    EXPECT_EQ(highscore_name_problem(QStringLiteral("  Anna  ")), QStringLiteral("The name must have at least 5 characters."));
    EXPECT_TRUE(highscore_name_problem(QStringLiteral("!!!!!")).isEmpty()); // passes, listed as an empty name
    EXPECT_TRUE(highscore_filtered_name(QStringLiteral("!!!!!")).isEmpty());

    struct filter_case {
        QString in, out;
    };
    // Several punctuation marks are dropped, while letters, digits, blanks, brackets and the other
    // signs listed stay. The filter goes by the code page, so a character without a place in it is
    // dropped too.
    const filter_case cases[] = {
        {QStringLiteral("Ann-e_B 9"), QStringLiteral("Ann-e_B 9")},
        {QStringLiteral("a.b,c!d?e:f;g<h=i>j@k"), QStringLiteral("abcdefghijk")},
        {QStringLiteral("[\\]^`{|}~"), QStringLiteral("[\\]^`{|}~")},
        {QStringLiteral("\u20ac\u00e9"), QStringLiteral("\u20ac\u00e9")}, // codes 128 and 233 stay
        {QStringLiteral("x\u4e2dy"), QStringLiteral("xy")},              // not in the code page
    };
    for (const filter_case& c : cases)
        EXPECT_EQ(highscore_filtered_name(c.in), c.out) << c.in.toStdString();

    // The percent sign is doubled in the escaped text. In the next case the accented letter is
    // escaped as well, but the euro sign goes through as it is.
    EXPECT_EQ(highscore_escaped_name(QStringLiteral("A b")), QStringLiteral("A%%20b"));
    EXPECT_EQ(highscore_escaped_name(QStringLiteral("[~]\u00e9\u20ac")), QStringLiteral("%%5B%%7E%%5D%%E9\u20ac"));
}

TEST_F(highscore, the_query_holds_the_figures_in_order_with_their_check_value) {
    const highscore_entry e{QStringLiteral(" Ada Line "), 12, 3, 2500000.5, 337, true, 2};
    // With the flag set, a start revision above 314 is reported as 314, and lower ones stay as
    // they are. Without the flag the number is passed on unchanged.
    EXPECT_EQ(highscore_revision(337, true), QStringLiteral("314"));
    EXPECT_EQ(highscore_revision(337, false), QStringLiteral("337"));
    EXPECT_EQ(highscore_revision(314, true), QStringLiteral("314"));
    EXPECT_EQ(highscore_revision(200, true), QStringLiteral("200"));

    // The parts are joined without separators: trimmed name, status, ships, money, revision, level
    // and salt. The revision is the reported 314, not the 337 of the entry, so the check value
    // agrees with the query.
    const QString expected_key = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("Ada Line" "12" "3" "2500000.5" "314" "2" "twenty-two-chars-salt!"),
                                 QCryptographicHash::Md5).toHex());
    EXPECT_EQ(highscore_check_value(e), expected_key);
    // The separators carry a caret here and the blank is written %%20. The address that reaches
    // the browser in the next test has a plain & and %20, so both forms have to be kept apart.
    EXPECT_EQ(highscore_submission(e),
              QStringLiteral("http://highscore.tidewick.invalid/twkhighscore/index.php?^&name=Ada%%20Line^&status=12"
                             "^&schiffe=3^&money=2500000.5^&startrev=314^&glevel=2^&skey=") + expected_key);
}

TEST_F(highscore, the_screen_submits_through_the_browser) {
    noplayers = 1;
    g_cur_company = 0;
    g_companies[0].namereeder = QStringLiteral("Ada Line");
    g_companies[0].barvermoegen = 1000;
    g_companies[0].statusreeder = 5;
    // One ship in service for company 0, which appears as schiffe=1 in the address.
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.ownerindex = 0;
    append_ship(s);
    twk_highscore& form = highscore_form();
    form.Form_Activate();
    EXPECT_EQ(form.Text1->text(), QStringLiteral("Ada Line"));
    EXPECT_TRUE(form.Label_info->text().contains(QStringLiteral(" 1\r\n")));
    form.Text1->setText(QStringLiteral("abcdefghijklmnopq"));
    // Seventeen letters were entered and the field keeps the first sixteen.
    EXPECT_EQ(form.Text1->text(), QStringLiteral("abcdefghijklmnop"));

    form.Text1->setText(QStringLiteral("Ann"));
    form.Command2_Click();
    EXPECT_EQ(warnings.last(), g_game_title + QStringLiteral(": The name must have at least 5 characters."));
    // A refused name must stop the submission before the browser is called.
    EXPECT_TRUE(opened.isEmpty());

    form.Text1->setText(QStringLiteral("Ada Line"));
    form.Command2_Click();
    ASSERT_EQ(opened.size(), 1);
    // Compares the start of the address; revision, level and check value come after it.
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("http://highscore.tidewick.invalid/twkhighscore/index.php?&name=Ada%20Line&status=5&schiffe=1&money=1000&")))
        << opened[0].toStdString();
    form.Command1_Click();
    // The other button opens the list page itself, without a query and so without submitting
    // anything.
    EXPECT_EQ(opened.last(), QStringLiteral("http://highscore.tidewick.invalid/twkhighscore/index.php"));
}
