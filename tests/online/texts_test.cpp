// The online connection's texts, digests, dates and versions.
#include "online_fixture.h"

#include "core/language.h"
#include "core/settings.h"
#include "core/startup_checks.h"
#include "online/online_connection.h"
#include "tests/support/qt_print.h"

#include <QCoreApplication>
#include <QDate>

#include <climits>

using oc = clsOnlineConnection;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class online_texts : public online_test {};

TEST_F(online_texts, md5_takes_the_single_byte_form_of_the_text) {
    EXPECT_EQ(oc::MD5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(oc::MD5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // Plain ASCII has the same bytes in a single-byte encoding and in UTF-8, so this text settles
    // which one is hashed: in UTF-8 the accented letter would take two bytes and the euro sign
    // three.
    EXPECT_EQ(oc::MD5(QStringLiteral("Caf\u00e9 \u20ac")), QStringLiteral("a47306ae55b6779ebc5d1b45b2f378cc"));

    write(QStringLiteral("abc.txt"), "abc");
    write(QStringLiteral("empty.txt"), "");
    EXPECT_EQ(oc::MD5File(program + QStringLiteral("abc.txt")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // A bare name is looked up in the program folder. An empty file has the digest of no bytes and
    // a missing one gives an empty text, so a caller can tell the two apart.
    EXPECT_EQ(oc::MD5File(QStringLiteral("abc.txt")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(oc::MD5File(QStringLiteral("empty.txt")), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(oc::MD5File(QStringLiteral("missing.txt")), QString());
    EXPECT_EQ(oc::MD5File(QStringLiteral("../settings.ini")), QString()); // outside the program folder
}

TEST_F(online_texts, compressed_digests_both_ways) {
    const QString abc = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    // The first 30 hex digits go in groups of three, 12 bits each, written as two characters of 6
    // bits; the alphabet has the digits first, then capitals, then small letters. "900" is 2304 =
    // 36 * 64 + 0, hence "a0"; "150" is 336 = 5 * 64 + 16, hence "5G". The last two digits are
    // copied, which makes 10 * 2 + 2 = 22 characters.
    EXPECT_EQ(oc::MD5Compress(abc), QStringLiteral("a05Gc3pIJx3MbZzzAE5-72"));
    // The groups come back in capitals while MD5 gives small letters, so a comparison of the two
    // has to disregard case.
    EXPECT_EQ(oc::MD5Decompress(QStringLiteral("a05Gc3pIJx3MbZzzAE5-72")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(oc::MD5Compress(abc.toUpper()), QStringLiteral("a05Gc3pIJx3MbZzzAE5-72"));
    // One character too few or too many gives an empty text, in both directions.
    EXPECT_EQ(oc::MD5Compress(abc.left(31)), QString());
    EXPECT_EQ(oc::MD5Compress(abc + QLatin1Char('0')), QString());
    EXPECT_EQ(oc::MD5Decompress(QStringLiteral("a05Gc3pIJx3MbZzzAE5-7")), QString());
    EXPECT_EQ(oc::MD5Decompress(QStringLiteral("a05Gc3pIJx3MbZzzAE5-72a")), QString());
    // Every group value, the alphabet's ends included, survives the round trip; the last two keep their case.
    for (const char* text : {"", "a", "Tidewick", "fff", "000"}) {
        const QString d = oc::MD5(QString::fromLatin1(text));
        EXPECT_EQ(oc::MD5Decompress(oc::MD5Compress(d)), d.left(30).toUpper() + d.right(2)) << text;
    }
    // The ends of the range: fff is 63 and 63, written "--", and 000 is "00".
    EXPECT_EQ(oc::MD5Compress(QStringLiteral("fff000fff000fff000fff000fff000Ab")), QStringLiteral("--00--00--00--00--00Ab"));
}

TEST_F(online_texts, byte_counts_for_people) {
    // A unit is left at 900, not at 1024, and the figure is rounded first: 921599 bytes are
    // 899.999 KB, which rounds to 900.0 and so reads 0.9 MB, while 921497 stay at 899.9 KB. A tie
    // goes to the even digit: 1280 / 1024 = 1.25 becomes 1.2, and 1792 / 1024 = 1.75 becomes 1.8.
    const struct {
        int32_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},        {899, "899 Bytes"},   {-5, "-5 Bytes"},     {900, "0.9 KB"},
        {1280, "1.2 KB"},      {1792, "1.8 KB"},     {921497, "899.9 KB"}, {921599, "0.9 MB"},
        {1000000, "1.0 MB"},   {INT32_MAX, "2.0 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oc::HumanReadable(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST_F(online_texts, update_texts_come_from_the_language_file_else_the_english_defaults) {
    QString key = QStringLiteral("fail");
    EXPECT_EQ(oc::GetOCText(key), QStringLiteral("Update failed"));
    EXPECT_EQ(key, QStringLiteral("ou_fail")); // the caller's variable carries the prefix now
    EXPECT_EQ(oc::GetOCText(QStringLiteral("ou_fail")), QString()); // a doubled prefix is in no table
    // A key that has neither a translation nor a default gives an empty text, so a mistyped key
    // shows up as a blank and not as an error.
    EXPECT_EQ(oc::GetOCText(QStringLiteral("unknown")), QString());
    EXPECT_EQ(oc::GetOCText(QStringLiteral("failunrar")),
              QStringLiteral("Compression library not found. Onlineupdate will try to continue.\r\n"
                             "You will have to restart Onlineupdate if another error message appears."));
    EXPECT_EQ(oc::GetOCText(QStringLiteral("settings_auto")), QStringLiteral("A&utomatic Update"));

    // The table replaces single texts: the byte unit now reads "Byte", while MB, which the table
    // lacks, keeps its default. The table is global, which is why SetUp resets it for the next
    // test.
    g_text_table = {{}, {QStringLiteral("ou_fail"), QStringLiteral("Aktualisierung fehlgeschlagen")},
                    {QStringLiteral("ou_byte"), QStringLiteral("Byte")}};
    EXPECT_EQ(oc::GetOCText(QStringLiteral("fail")), QStringLiteral("Aktualisierung fehlgeschlagen"));
    EXPECT_EQ(oc::HumanReadable(12), QStringLiteral("12 Byte"));
    EXPECT_EQ(oc::HumanReadable(1000000), QStringLiteral("1.0 MB"));
}

TEST_F(online_texts, dates_are_read_month_first_and_clamped) {
    // Fields are read at fixed places and then held to their ranges: month 00 becomes 01, day 45
    // becomes 31, 1999 becomes 2000. In "7--4--2015" the places hold "7-", "4-" and "2015", and
    // the leading number counts. An eleventh character turns the whole text into the default. The
    // calendar is not consulted, so 30 February passes.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"12-31-2009", "31-12-2009"}, {"00-45-1999", "31-01-2000"}, {"", "01-01-2000"},
        {"12-31-2100", "31-12-2099"}, {"ab-cd-efgh", "01-01-2000"}, {"12-31-20091", "01-01-2000"},
        {"7--4--2015", "04-07-2015"}, {"02-30-2024", "30-02-2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oc::DateConversion(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(online_texts, the_update_is_due_a_week_after_the_last_one) {
    // Due means seven days or more, counted across months and years: 28 December to 4 January is
    // exactly seven. 31 February is not rolled over to 2 March, which would be three days before 5
    // March and not yet due. A last update later than today, as in the final case, is not due.
    const struct {
        const char* last;
        const char* today;
        bool due;
    } cases[] = {
        {"01-01-2024", "01-08-2024", true},  {"01-02-2024", "01-08-2024", false},
        {"06-15-1999", "06-21-2000", false}, {"06-15-1999", "06-22-2000", true}, // 1999 counts as 2000
        {"01-01-2150", "01-08-2099", true},  {"01-02-2150", "01-08-2099", false}, // 2150 counts as 2099
        {"", "01-08-2000", true},            {"02-31-2024", "03-05-2024", true}, // no such day: 1 January 2000
        {"12-28-2023", "01-04-2024", true},  {"01-08-2024", "01-01-2024", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update_due_on(QString::fromLatin1(c.last), QString::fromLatin1(c.today)), c.due) << c.last << " " << c.today;

    // From here on the real clock counts. Midnight between two calls does no harm: an update one
    // day old is still not due, and one eight days old still is.
    const QString today = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
    EXPECT_TRUE(oc::UpdateDue()); // never checked
    save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), QStringLiteral("LastUpdate"), today);
    EXPECT_FALSE(oc::UpdateDue());
    save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), QStringLiteral("LastUpdate"),
                 QDate::currentDate().addDays(-7).toString(QStringLiteral("MM-dd-yyyy")));
    EXPECT_TRUE(oc::UpdateDue());
}

TEST_F(online_texts, versions_compare_by_three_numeric_fields) {
    const struct {
        const char* a;
        const char* b;
        bool newer;
        bool equal;
    } cases[] = {
        {"1.10.0", "1.9.9", true, false}, {"1.9.9", "1.10.0", false, false}, {"1.2.3.9", "1.2.3.0", false, true},
        {"2", "2.0.0", false, true},      {"x.1", "0.1.0", false, true},     {"1.2.4", "1.2.3", true, false},
        {"", "0.0.0", false, true},       {"2.1.5", "2.1.2", true, false},   {"0.0.1", "0.0.0", true, false},
        {"3a.1", "3.1", false, true},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromLatin1(c.a);
        const QString b = QString::fromLatin1(c.b);
        EXPECT_EQ(oc::IsVersionNewer(a, b), c.newer) << c.a << " " << c.b;
        EXPECT_EQ(oc::IsVersionEqual(a, b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(a, QString::fromLatin1(c.a)); // the caller's texts stay
    }
}

TEST_F(online_texts, line_ends) {
    // Runs of line ends shrink to one, and the result has a line feed at both ends, so a search
    // for a line between two line feeds also finds the first and the last. Shrinking comes before
    // trimming: the middle line of "a\n   \nb" is kept, then trimmed to nothing, and two line
    // feeds stand side by side.
    const struct {
        const char* in;
        const char* lf;
        const char* trimmed;
    } cases[] = {
        {"a\r\n\r\nb", "\na\nb\n", "\na\nb\n"},
        {"", "\n", "\n"},
        {" a \r\n b", "\n a \n b\n", "\na\nb\n"},
        {"a\r\rb\n\n\nc", "\na\nb\nc\n", "\na\nb\nc\n"},
        {"a\n   \nb", "\na\n   \nb\n", "\na\n\nb\n"},     // a line of blanks stays, trimmed it becomes empty
        {"\ta \t\n", "\n\ta \t\n", "\n\ta \t\n"},          // tabs stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(oc::CrLfToLf(QString::fromLatin1(c.in)), QString::fromLatin1(c.lf)) << c.in;
        EXPECT_EQ(oc::CrLfToLfTrim(QString::fromLatin1(c.in)), QString::fromLatin1(c.trimmed)) << c.in;
    }
    // The way back adds no line ends at the edges; it turns each line feed into a pair.
    EXPECT_EQ(oc::LfToCrLF(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
}

TEST_F(online_texts, strip_word_consumes_the_text) {
    QString text = QStringLiteral("1.2.3");
    QString dot = QStringLiteral(".");
    // The word and the separator behind it leave the text, so repeated calls walk through the
    // fields.
    EXPECT_EQ(oc::StripWord(text, dot), QStringLiteral("1"));
    EXPECT_EQ(text, QStringLiteral("2.3"));
    text = QStringLiteral("abc");
    // Without a separator the whole rest is the word, and the emptied text tells a loop to stop.
    EXPECT_EQ(oc::StripWord(text, dot), QStringLiteral("abc"));
    EXPECT_EQ(text, QString());
    text = QStringLiteral("one two three");
    QString none;
    // An empty separator is replaced by a blank in the caller's own variable, and the blank then
    // does the cutting.
    EXPECT_EQ(oc::StripWord(text, none), QStringLiteral("one"));
    EXPECT_EQ(none, QStringLiteral(" "));
    EXPECT_EQ(text, QStringLiteral("two three"));
    text = QStringLiteral("a::b");
    // A separator of several characters is removed whole, so no colon stays in front of the "b".
    EXPECT_EQ(oc::StripWord(text, QStringLiteral("::")), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b"));
}

TEST_F(online_texts, small_fixed_answers) {
    // The number is padded to seven digits but a longer one is not cut, so 12345678 keeps all
    // eight.
    EXPECT_EQ(oc::GetTempFileName(5), QStringLiteral("f0000005.tmp"));
    EXPECT_EQ(oc::GetTempFileName(12345678), QStringLiteral("f12345678.tmp"));
    // The flag changes the last letter alone; the number in the middle is the one that Version()
    // returns.
    EXPECT_EQ(oc::HTTP_Agentstring(true), QStringLiteral("TwkUpdate/0.6.37-a"));
    EXPECT_EQ(oc::HTTP_Agentstring(false), QStringLiteral("TwkUpdate/0.6.37-m"));
    EXPECT_EQ(oc::Version(), QStringLiteral("0.6.37"));
    QString dev;
    EXPECT_TRUE(oc::IsDevelopment(dev));
    EXPECT_EQ(dev, QStringLiteral("dev"));
}

TEST_F(online_texts, the_program_knows_its_own_version_and_no_other) {
    // Starting from -1, a 0 below shows that the call wrote the field and did not just leave it
    // alone.
    int32_t major = -1, minor = -1, revision = -1, sub = -1;
    oc::VersionInformation(QCoreApplication::applicationFilePath(), major, minor, revision, sub);
    // A field missing from PROGRAM_VERSION would read as 0 here, since value() gives an empty text
    // past the end and toInt makes that 0.
    const QStringList parts = PROGRAM_VERSION.split(QLatin1Char('.'));
    EXPECT_EQ(major, parts.value(0).toInt());
    EXPECT_EQ(minor, parts.value(1).toInt());
    EXPECT_EQ(revision, parts.value(2).toInt());
    EXPECT_EQ(sub, 0);
    const QString other = write(QStringLiteral("bin/other"), "program");
    // A file that is not this program, a missing one and an empty path end alike in four zeros, so
    // a caller cannot tell from the numbers which of them it was.
    for (const QString& file : {other, path(QStringLiteral("missing")), QString()}) {
        major = minor = revision = sub = -1;
        oc::VersionInformation(file, major, minor, revision, sub);
        EXPECT_EQ(QList<int32_t>({major, minor, revision, sub}), QList<int32_t>({0, 0, 0, 0})) << file.toStdString();
    }
}
