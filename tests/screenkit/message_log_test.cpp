// The dated log: the entry's text, the length rule, when a box is shown as well, the side panel, and the
// newspaper against its layout.
#include "core/globals.h"
#include "core/hooks.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/message_log.h"
#include "screenkit/newspaper.h"
#include "screens/kit/message_log_panel.h"
#include "screenkit_support.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

using namespace screenkit_test;

namespace {

// Follows a message from its text into the log and on to what the player sees. Entries go in front
// of one global string; window size, popup flag and company then decide whether a box, the side
// panel or the news banner appears as well. The screen parts have to be attached before a message
// can reach them, and the fixture's hook collects boxes as text instead of opening them. The news
// tests work on a folder holding the paper's picture and compare pixels with it.
const QString CRLF = QStringLiteral("\r\n");

class message_log : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        clear_hooks();
        clear_message_log();
        // The tests spell out English day and month names, so the default locale is fixed here and
        // does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        startedate = QDateTime(QDate(1990, 1, 1), QTime(0, 0));
        // Company 1 is the computer player in these tests; company 0 stays human.
        g_companies[1].aiplayer = 1;
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) { boxes << owner + ':' + text; };
    }
    void TearDown() override {
        // The attached widgets are locals of the test bodies and already destroyed here, so the
        // pointers to them are dropped before anything else is reset.
        attach_main_screen({});
        clear_message_log();
        QLocale::setDefault(QLocale::system());
        init_game_globals();
        clear_hooks();
    }
    QStringList boxes;
};

TEST_F(message_log, an_entry_is_dated_and_goes_in_front) {
    add_log_entry(QStringLiteral("older"), QTime(9, 0, 0));
    // The leading :: is needed because inside the fixture the plain name means the fixture class,
    // not the function.
    const QString before = ::message_log();
    add_log_entry(QStringLiteral("Ship arrived"), QTime(14, 5, 9));
    EXPECT_EQ(::message_log(), CRLF + QString(27, QLatin1Char('-')) + CRLF + QStringLiteral("Monday, Jan 1 1990") +
                                   CRLF + QStringLiteral("14:05:09") + CRLF + QStringLiteral("Ship arrived") + CRLF +
                                   before);
    EXPECT_EQ(log_entry(QDate(2021, 12, 5), QTime(7, 8, 0), QStringLiteral("x")),
              CRLF + QString(27, QLatin1Char('-')) + CRLF + QStringLiteral("Sunday, Dec 5 2021") + CRLF +
                  QStringLiteral("07:08:00") + CRLF + QStringLiteral("x") + CRLF);
}

// A log of exactly 20,000 characters stays; at 20,001 it is emptied before the new entry.
TEST_F(message_log, a_log_longer_than_twenty_thousand_characters_is_emptied_first) {
    const QTime clock(12, 0, 0);
    // The characters an entry has around its text: 63 for this date, from 27 dashes, 18 for the
    // date, 8 for the time and five line ends of 2. The filler is therefore 19,937 or 19,938
    // characters long.
    const qsizetype frame = log_entry(startedate.date(), clock, QString()).size();
    for (const qsizetype length : {qsizetype(20000), qsizetype(20001)}) {
        clear_message_log();
        add_log_entry(QString(length - frame, QLatin1Char('a')), clock);
        ASSERT_EQ(::message_log().size(), length);
        // The length is checked before the new entry goes in: 20,000 grows to 20,066, while 20,001
        // leaves just the 66 characters of the new entry.
        add_log_entry(QStringLiteral("new"), clock);
        const QString entry = log_entry(startedate.date(), clock, QStringLiteral("new"));
        EXPECT_EQ(::message_log().size(), length == 20000 ? length + entry.size() : entry.size()) << length;
        EXPECT_TRUE(::message_log().startsWith(entry));
    }
}

TEST_F(message_log, a_box_for_popups_and_narrow_windows_never_for_computer_companies) {
    // These functions take screen units, 15 to a pixel. Wide starts at exactly 900 pixels, but
    // news needs more than 700, so 700 itself fails.
    EXPECT_TRUE(window_is_wide(900 * 15));
    EXPECT_FALSE(window_is_wide(899 * 15));
    EXPECT_TRUE(window_fits_news(701 * 15));
    EXPECT_FALSE(window_fits_news(700 * 15));
    EXPECT_FALSE(is_computer_company(NO_COMPANY));
    EXPECT_FALSE(is_computer_company(0));
    EXPECT_TRUE(is_computer_company(1));
    EXPECT_FALSE(is_computer_company(9));

    // A main screen 899 and 900 pixels wide; companies: none, human (0), computer (1).
    QWidget form;
    // The form's object name comes back as the owner of the box, the part before the colon in the
    // expected text.
    form.setObjectName(QStringLiteral("twkmain"));
    QPlainTextEdit text1(&form);
    text1.hide();
    QWidget map(&form);
    map.setGeometry(112, 84, 800, 600);
    attach_main_screen({&form, &text1, &map, nullptr, nullptr});
    // A box appears when the message is a popup or the window is narrow, unless the company is a
    // computer: 900 pixels with a popup for company 0 gives one, 899 pixels for company 1 does
    // not.
    const struct {
        int width;
        bool popup;
        int32_t company;
        bool box;
    } cases[] = {
        {899, false, NO_COMPANY, true},  {899, false, 0, true},  {899, false, 1, false},
        {899, true, NO_COMPANY, true},   {899, true, 0, true},   {899, true, 1, false},
        {900, false, NO_COMPANY, false}, {900, false, 0, false}, {900, false, 1, false},
        {900, true, NO_COMPANY, true},   {900, true, 0, true},   {900, true, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry_needs_box(c.popup, c.width >= 900, c.company), c.box);
        form.resize(c.width, 768);
        boxes.clear();
        (c.popup ? add_message_popup : add_message)(QStringLiteral("text"), c.company);
        EXPECT_EQ(boxes, c.box ? QStringList{QStringLiteral("twkmain:text")} : QStringList{})
            << c.width << ' ' << c.popup << ' ' << c.company;
        EXPECT_TRUE(::message_log().contains(QStringLiteral("text")));
    }
}

TEST_F(message_log, a_wide_window_shows_the_log_beside_the_map) {
    QWidget form;
    form.resize(899, 768);
    QPlainTextEdit text1(&form);
    text1.hide();
    QWidget map(&form);
    map.setGeometry(112, 84, 800, 600);
    attach_main_screen({&form, &text1, &map, nullptr, nullptr});
    add_message(QStringLiteral("narrow"), 1);
    EXPECT_TRUE(text1.isHidden());
    form.resize(1024, 768);
    add_message(QStringLiteral("wide"), 1);
    EXPECT_FALSE(text1.isHidden());
    // The panel fills the strip left of the map: it starts at 4 and is 107 wide, ending just
    // before the map's left edge at 112, and takes the form's full height.
    EXPECT_EQ(text1.geometry(), QRect(4, 0, 107, 768));
    EXPECT_TRUE(text1.toPlainText().startsWith(QStringLiteral("\n---------------------------\nMonday, Jan 1 1990\n")));
    // The narrow window's message was logged while the panel was hidden, so it turns up now as the
    // oldest entry, at the end. The cursor at 0 keeps the newest one in view.
    EXPECT_TRUE(text1.toPlainText().endsWith(QStringLiteral("narrow\n")));
    EXPECT_EQ(text1.textCursor().position(), 0);

    clear_log_and_news();
    EXPECT_TRUE(::message_log().isEmpty());
    EXPECT_TRUE(text1.toPlainText().isEmpty());
}

// A main screen of 1024 pixels and the given height, the map where a full screen puts it.
struct news_main {
    explicit news_main(int height) {
        form.resize(1024, height);
        map.setGeometry(112, 84, 800, 600);
        news.hide();
        attach_main_screen({&form, &text1, &map, &news, &news_bk});
    }
    // The form comes first so that it is destroyed last. The widgets after it are members, not
    // heap objects, and have to leave their parent before it would delete them as its children.
    QWidget form;
    QPlainTextEdit text1{&form};
    QWidget map{&form};
    picbuf_widget news{&form};
    picbuf news_bk;
};

TEST_F(message_log, news_needs_a_window_taller_than_seven_hundred_pixels_and_is_always_logged) {
    game_folder folder;
    folder.copy_from_data(QStringLiteral("images/show_news.png"));
    for (const int height : {700, 701}) {
        news_main main(height);
        clear_message_log();
        show_news(QStringLiteral("Storm season"), QStringLiteral("Typhoons ahead"), QStringLiteral("Paper"));
        // The form itself is not shown, so isVisible would be false in both cases; isHidden tells
        // whether the banner's own hidden state was lifted.
        EXPECT_EQ(!main.news.isHidden(), height == 701);
        EXPECT_TRUE(
            ::message_log().contains(QStringLiteral("Storm season") + CRLF + QStringLiteral("Typhoons ahead") + CRLF));
        EXPECT_TRUE(boxes.isEmpty()); // wide, and news have no company
    }
}

TEST_F(message_log, news_without_its_picture_below_the_base_folder_is_only_logged) {
    game_folder folder;
    folder.copy_from_data(QStringLiteral("images/show_news.png"));
    // A rename fails when the target folder exists, so any images_de is removed first.
    QDir(folder.path(QStringLiteral("images_de"))).removeRecursively();
    QDir().rename(folder.path(QStringLiteral("images")), folder.path(QStringLiteral("images_de")));
    g_lang_image_dir = QStringLiteral("images_de"); // no override folder is searched for the paper
    news_main main(768);
    show_news(QStringLiteral("Headline"), QStringLiteral("log"), QStringLiteral("paper"));
    EXPECT_TRUE(main.news.isHidden());
    EXPECT_TRUE(::message_log().contains(QStringLiteral("Headline") + CRLF + QStringLiteral("log")));
}

// The composed paper keeps the picture except in the two text boxes, and the banner shows it scaled over the
// band above the map and the map's top 10 pixels.
TEST_F(message_log, newspaper_page_matches_its_layout) {
    game_folder folder;
    folder.copy_from_data(QStringLiteral("images/show_news.png"));
    news_main main(768);
    const QString long_text = QStringLiteral("Ten new ship types are offered this month at the broker. ").repeated(4);
    show_news(QStringLiteral("New ships at the broker"), QStringLiteral("log"), long_text);

    const QImage clean(folder.path(QStringLiteral("images/show_news.png")));
    const QImage paper = main.news_bk.picture();
    ASSERT_EQ(paper.size(), QSize(800, 250));
    EXPECT_EQ(differences_outside(paper, clean, {NEWS_HEADLINE_BOX, NEWS_TEXT_BOX}), 0);
    EXPECT_GT(dark_pixels(paper, NEWS_HEADLINE_BOX), 100);
    EXPECT_GT(dark_pixels(paper, NEWS_TEXT_BOX), 400);
    // Skipping the top 40 rows leaves out the first line, so dark pixels here prove that the text
    // wrapped.
    EXPECT_GT(dark_pixels(paper, NEWS_TEXT_BOX.adjusted(0, 40, 0, 0)), 50); // wrapped onto further lines

    // The height of 94 is the map's top edge at 84 plus the 10 pixels it overlaps.
    EXPECT_EQ(main.news.geometry(), QRect(112, 0, 800, 94));
    const QImage banner = main.news.buffer().picture();
    EXPECT_EQ(banner, paper.scaled(800, 94, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // QImage equality also depends on the pixel format, so the grabbed image is converted before
    // it is compared with the buffer.
    EXPECT_EQ(main.news.grab().toImage().convertToFormat(QImage::Format_RGB888), banner);

    clear_log_and_news();
    EXPECT_TRUE(main.news.isHidden());
}

} // namespace
