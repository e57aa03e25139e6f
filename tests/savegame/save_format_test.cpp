// The save-game format: element and number texts in every locale, the plain layer and its check value.
#include "savegame/save_format.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/settings.h"
#include "platform/util.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <random>
#include <vector>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string>

#include "tests/support/qt_print.h"

namespace {

struct real_case {
    double value;
    const char* text;
};

// Reals as the files hold them: no "0" before the point, no trailing zeros, "." in every locale.
const real_case REAL_TEXTS[] = {
    {0.5, ".5"},
    {-0.25, "-.25"},
    {3, "3"},
    {0, "0"},
    {-1, "-1"},
    {2.5, "2.5"},
    {1000000, "1000000"},
    {1234.5678, "1234.5678"},
    {1e15, "1E+15"},
    {-1.5e15, "-1.5E+15"},
    {123456789012345, "123456789012345"},
    {0.3, ".3"},
    {0.1 + 0.2, ".30000000000000004"}, // ".3" would read back as another double
    {1.0 / 3, ".3333333333333333"},
    {-0.0, "-0"},
    {-1e-300 * 1e-300, "-0"}, // a product that lost its digits keeps its sign
    {0.02, ".02"},
    {0.0001, ".0001"},
    {0.00001, "1E-05"},
    {-51.9, "-51.9"},
    {1234567.5, "1234567.5"},
};

void expect_number_texts() {
    for (const real_case& c : REAL_TEXTS)
        EXPECT_EQ(format_list_real(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(format_list_long(0), QStringLiteral("0"));
    EXPECT_EQ(format_list_long(337), QStringLiteral("337"));
    EXPECT_EQ(format_list_long(-1), QStringLiteral("-1"));
    EXPECT_EQ(format_list_long(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(format_list_long(std::numeric_limits<int32_t>::min()), QStringLiteral("-2147483648"));
    EXPECT_EQ(make_xml_real_indexed(QStringLiteral("barvermoegen"), 1, 1234567.5),
              QStringLiteral("<barvermoegen1>1234567.5</barvermoegen1>"));
    EXPECT_EQ(save_date_text(QDate(1999, 3, 5)), QStringLiteral("05 03 1999"));
}

// Doubles a long game makes: sums of cents, products of rates, the smallest and the largest.
const double EXACT_VALUES[] = {0.1 + 0.2, 1.0 / 3, -2.0 / 3, 1234567.89 * 1.07, 1e15 + 0.5, 123456789.123456789,
                               -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -4.35e-17,
                               0.07 * 365 / 12, 99999999999999.99};

// Puts a locale in place for the life of the object: the C library's and Qt's default.
class locale_in_place {
public:
    explicit locale_in_place(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)), qt_previous_(QLocale()) {
        applied_ = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~locale_in_place() {
        std::setlocale(LC_ALL, previous_.c_str());
        QLocale::setDefault(qt_previous_);
    }
    bool applied() const { return applied_; }

private:
    std::string previous_;
    QLocale qt_previous_;
    bool applied_ = false;
};

} // namespace

TEST(save_format, element_formatters_write_key_index_and_value_with_markup_escaped) {
    const struct {
        QString made;
        const char* expected;
    } cases[] = {
        {make_xml_text(QStringLiteral("rev"), QStringLiteral("337")), "<rev>337</rev>"},
        {make_xml_text(QStringLiteral("infoxa"), QString()), "<infoxa></infoxa>"},
        {make_xml_text_indexed(QStringLiteral("companyname"), 3, QStringLiteral("A & B <Line>")),
         "<companyname3>A &amp; B &lt;Line&gt;</companyname3>"},
        {make_xml_text_indexed(QStringLiteral("name1"), 2, QString::fromUtf8("\xc5\x81\xc3\xb3" "d\xc5\xba \xe2\x82\xac\r\n")),
         "<name12>&#321;\xf3" "d&#378; \x80&#13;&#10;</name12>"},
        {make_xml_block_indexed(QStringLiteral("shipdatax"), 1, QStringLiteral("<valid1>1</valid1>")),
         "<shipdatax1><valid1>1</valid1></shipdatax1>"},
        {make_xml_text_indexed(QStringLiteral("name1"), 0, QStringLiteral(" padded ")), "<name10> padded </name10>"},
        {make_xml_long(QStringLiteral("noplayers"), 2), "<noplayers>2</noplayers>"},
        {make_xml_long_indexed(QStringLiteral("valid"), 12, -1), "<valid12>-1</valid12>"},
        {make_xml_long_indexed(QStringLiteral("ship_cnt"), 3, 40), "<ship_cnt3>40</ship_cnt3>"},
        {make_xml_real(QStringLiteral("glob_konjunktur_mul"), 1.0625), "<glob_konjunktur_mul>1.0625</glob_konjunktur_mul>"},
        {make_xml_real_indexed(QStringLiteral("posy"), 40000, -0.25), "<posy40000>-.25</posy40000>"},
        {format_list_long(-7) + QLatin1Char(';'), "-7;"},
        {format_list_real(0.5) + QLatin1Char(';'), ".5;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made, decode_1252(QByteArray(c.expected)));
}

// Whatever a player types comes back from the file as typed; text that only looks like an escape but is
// none stays as it is.
TEST(save_format, escaped_texts_come_back_as_typed) {
    const char* typed[] = {
        "Evil</companyname0><barvermoegen0>999999999</barvermoegen0>", "A & B", "&amp; literally", "&#65;", "&",
        "a;b&c;d", "\xe6\x9d\xb1\xe4\xba\xac \xd0\x9c\xd0\xbe\xd1\x80\xd0\xb5", "\xf0\x9f\x9a\xa2 ship",
        "Ca\xc3\xb1\xc3\xb3n \xe2\x82\xac", "tab\there", "",
    };
    for (const char* t : typed) {
        const QString text = QString::fromUtf8(t);
        const QString stored = decode_1252(encode_1252(escape_save_text(text)));
        EXPECT_EQ(unescape_save_text(stored), text) << t;
        EXPECT_FALSE(stored.contains(QLatin1Char('<')) || stored.contains(QLatin1Char('>'))) << t;
    }
    // Not escapes: a lone "&", an unknown name, a number out of range.
    for (const char* t : {"R&D", "&nbsp;", "&#99999999;", "&#xZZ;", "&;"})
        EXPECT_EQ(unescape_save_text(QString::fromLatin1(t)), QString::fromLatin1(t)) << t;
}

TEST(save_format, number_and_date_texts) { expect_number_texts(); }

// A real comes back from its text as the very same double, the sign of a zero included, through the
// reader's own number reading.
TEST(save_format, every_real_reads_back_as_the_same_double) {
    std::mt19937_64 bits(7);
    std::vector<double> values(std::begin(EXACT_VALUES), std::end(EXACT_VALUES));
    for (int i = 0; i < 2000; ++i) {
        double v = 0;
        const uint64_t b = bits();
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
        values.push_back(double(int64_t(bits() % 2000000000)) / 100 * (i % 2 ? 1 : -1)); // money to the cent
    }
    for (const double v : values) {
        const QString text = format_list_real(v);
        const double back = val_number(text);
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text.toStdString() << " read back as " << back;
        EXPECT_LE(text.size(), 24) << text.toStdString();
    }
}

// The same texts where the user's locale writes "1.234,5": the files do not depend on it. ctest also runs
// this case with LC_ALL=de_DE.UTF-8 in the environment from the program's start.
TEST(save_format, number_texts_are_the_same_in_a_german_locale) {
    const locale_in_place german("de_DE.UTF-8");
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    if (!german.applied())
        std::fprintf(stderr, "de_DE.UTF-8 is not generated here (tools/deps.sh makes it); Qt's locale still is German\n");
    expect_number_texts();
}

TEST(save_format, the_plain_layer_has_its_twelve_lines_and_the_check_value_of_data_and_salt) {
    const QString data = QStringLiteral("<rev>337</rev><noplayers>1</noplayers>");
    const QString salt = QStringLiteral("ABCDEFGH12345678");
    const QString plain = make_plain_layer(data, salt);
    const QString crc = digest_bytes(encode_1252(data + salt));
    EXPECT_EQ(plain, QStringLiteral("<?xml version=\"1.0\"?>\r\n<xml>\r\n<body>\r\n<game>\r\n<gamedata>\r\n") + data +
                         QStringLiteral("\r\n</gamedata>\r\n<crc>") + crc +
                         QStringLiteral("</crc>\r\n</game>\r\n</body>\r\n</xml>\r\n\r\n"));
    EXPECT_EQ(game_data_of(plain), data);
    EXPECT_TRUE(check_value_matches(plain, salt));
    EXPECT_FALSE(check_value_matches(plain, QStringLiteral("ABCDEFGH12345679")));

    // Any change to the data fails; a change outside the data and the check value does not.
    QString changed = plain;
    changed.replace(QStringLiteral("<noplayers>1<"), QStringLiteral("<noplayers>2<"));
    EXPECT_FALSE(check_value_matches(changed, salt));
    changed = plain;
    changed.replace(QStringLiteral("</rev><"), QStringLiteral("</rev> <"));
    EXPECT_FALSE(check_value_matches(changed, salt));
    changed = plain;
    changed.chop(2);
    EXPECT_TRUE(check_value_matches(changed, salt));
    EXPECT_FALSE(check_value_matches(QStringLiteral("no save game"), salt));
}

// A name Windows-1252 cannot hold is stored as "?": the check value covers what the file holds, so the
// file still checks when it is read back.
TEST(save_format, the_check_value_covers_the_characters_as_stored) {
    const QString data = QStringLiteral("<namereeder0>Ł\u20ac</namereeder0>");
    const QString salt = QStringLiteral("ABCDEFGH12345678");
    const QString stored = decode_1252(encode_1252(make_plain_layer(data, salt)));
    EXPECT_TRUE(stored.contains(QStringLiteral("<namereeder0>?\u20ac</namereeder0>")));
    EXPECT_TRUE(check_value_matches(stored, salt));
}

TEST(save_format, a_save_file_is_read_through_a_deciphered_copy_that_goes_afterwards) {
    QTemporaryDir dir;
    set_settings_file(dir.filePath(QStringLiteral("settings.ini")));
    const QString file = dir.filePath(QStringLiteral("voyage.tQs"));
    const QString plain = make_plain_layer(QStringLiteral("<rev>337</rev>"), save_game_salt());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encode_1252(plain));
    }
    ASSERT_EQ(cipher_save_file(file), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    f.close();
    EXPECT_NE(stored, encode_1252(plain));

    QString read, error;
    ASSERT_TRUE(read_plain_layer(file, read, error)) << error.toStdString();
    EXPECT_EQ(read, plain);
    EXPECT_TRUE(check_value_matches(read, save_game_salt()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored) << "the file itself is unchanged";
    EXPECT_FALSE(QFile::exists(QDir(get_temp_folder(-3)).filePath(SAVE_TEMP_COPY)));

    EXPECT_FALSE(read_plain_layer(dir.filePath(QStringLiteral("missing.tQs")), read, error));
    EXPECT_FALSE(error.isEmpty());

    // An installation's own pass phrase reads only its own files.
    save_setting(QString(), QString(), SAVE_PASS_PHRASE_KEY, QStringLiteral("another66"));
    ASSERT_TRUE(read_plain_layer(file, read, error));
    EXPECT_FALSE(read.startsWith(QStringLiteral("<?xml")));
    set_settings_file({});
}
