// The signature test and catsign's signing: what enters the digest, what may move, what breaks it.
#include "catalogue_fixture.h"

#include "core/catalogues.h"
#include "core/codec.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "platform/util.h"

namespace {

// The digest is made from decoded text, so the Windows-1252 bytes have to be decoded first.
// Cutting and hashing then see an accented letter as one character.
QString good0_text() { return decode_1252(read_bytes(fixture_world() + "/harbors/good/good0.xml")); }

// Gives 1 when the signature in the text equals the digest worked out from its records and
// timestamp, and 0 otherwise.
int16_t goods_signature(const QString& text) { return signature_test(cut_catalogue(text, GOODS_TAG), GOODS_TAG); }

// Returns the text from the opening tag up to and including the line break, without any blanks in
// front of the tag. The element must be present and followed by a line break.
QString element_line(const QString& text, const QString& tag) {
    const qsizetype from = text.indexOf("<" + tag + ">");
    const qsizetype to = text.indexOf("\n", from);
    return text.mid(from, to + 1 - from);
}

} // namespace

// The expected digests pin down the encoding. "a" is hashed as the two bytes 61 00, so a change to
// UTF-8 or Latin-1 would give another digest and make signed files fail.
TEST(digest_text, md5_of_the_utf16le_bytes_in_lower_case) {
    EXPECT_EQ(digest_text(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(digest_text(QStringLiteral("a")), QStringLiteral("4144e195f46de78a3623da7364d04f11"));
    EXPECT_EQ(digest_text(QStringLiteral("Caf\u00e9 \u20ac")), QStringLiteral("318fdde219a8d5d439c45c685505c462"));
}

TEST_F(catalogue_test, digest_covers_records_in_tags_then_the_timestamp_line_then_the_salt) {
    // A tag with attributes counts after the last plain one; text between records and the tags as written do not count.
    const QString text = QStringLiteral("<goods><timestamp>T1</timestamp><good>y </good> junk <good a=\"1\">x</good></goods>");
    const catalogue_text cut = cut_catalogue(text, GOODS_TAG);
    ASSERT_EQ(cut.records.size(), 3);
    // The blank inside the first record stays, the attribute and the junk are gone, and the
    // timestamp moves from the front to the end. Each part ends in CR LF whatever the source used,
    // and the salt follows with no separator.
    const QString data = QStringLiteral("<good>y </good>\r\n<good>x</good>\r\n<timestamp>T1</timestamp>\r\n");
    EXPECT_EQ(catalogue_digest(cut, GOODS_TAG), digest_text(data + catalogue_salt()));
    EXPECT_EQ(catalogue_salt().size(), 12);
    // No records: the timestamp line alone.
    EXPECT_EQ(catalogue_digest(cut_catalogue(QStringLiteral("<timestamp>T</timestamp>"), SHIP_TYPE_TAG), SHIP_TYPE_TAG),
              digest_text(QStringLiteral("<timestamp>T</timestamp>\r\n") + catalogue_salt()));
}

TEST_F(catalogue_test, moving_timestamp_and_signature_or_blanks_between_records_keep_the_signature) {
    const QString original = good0_text();
    ASSERT_EQ(goods_signature(original), 1);
    const QString timestamp = element_line(original, QStringLiteral("timestamp"));
    const QString signature = element_line(original, QStringLiteral("signature"));
    QString bare = original;
    bare.remove(timestamp).remove(signature);
    // Looks for the first opening tag after the first closing tag. Inserting there puts the moved
    // lines between two records and not inside one.
    const qsizetype second_record = bare.indexOf(QStringLiteral("<good>"), bare.indexOf(QStringLiteral("</good>")));

    // Inserting and replacing change a QString in place, so each variant works on its own copy and
    // bare and original stay as they were.
    const QString variants[] = {
        bare + timestamp + signature,                                        // after the records
        QString(bare).insert(second_record, signature + timestamp),           // between records, swapped
        signature + QString(bare).insert(second_record, timestamp),           // before and between
        QString(original).replace(QStringLiteral("</good>\n<good>"), QStringLiteral("</good>\r\n\r\n  \t<good>")),
    };
    for (const QString& v : variants)
        EXPECT_EQ(goods_signature(v), 1) << v.toStdString();

    // This blank lies between the record's own tags, so it belongs to the hashed text, unlike the
    // blanks between records in the last variant above.
    QString blank_inside = original;
    blank_inside.replace(QStringLiteral("<warenname>Coal</warenname>"), QStringLiteral("<warenname>Coal</warenname> "));
    EXPECT_EQ(goods_signature(blank_inside), 0);
}

TEST_F(catalogue_test, signature_in_the_other_letter_case_or_trimmed_fails) {
    const QString original = good0_text();
    const QString sig = cut_catalogue(original, GOODS_TAG).signature;
    // The signature must be in lower case already, or the upper-case copy below would not be the
    // only change tested.
    ASSERT_EQ(sig, sig.toLower());
    EXPECT_EQ(goods_signature(QString(original).replace(sig, sig.toUpper())), 0);
    EXPECT_EQ(goods_signature(QString(original).replace(sig, " " + sig)), 0);
}

TEST_F(catalogue_test, another_salt_setting_fails_files_signed_with_the_built_in_one) {
    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), CATALOGUE_SALT_KEY, QStringLiteral("0123456789ab"));
    EXPECT_EQ(goods_signature(good0_text()), 0);
}

TEST_F(catalogue_test, a_changed_character_marks_that_file_and_the_game_but_loads_it_in_full) {
    // The file is edited in a copy of the world, so the fixture files keep their signatures for
    // the other tests.
    const QString world = use_world_copy();
    const QString path = world + "/harbors/good/good0.xml";
    write_bytes(path, read_bytes(path).replace("<tonperteu>20</tonperteu>", "<tonperteu>21</tonperteu>"));

    load_goods(1);
    load_harbours(0);
    ASSERT_EQ(glob_fracht_cnt, 10);
    // The flag covers the whole game and stays set, although the harbours loaded after the goods
    // pass their test. The flag in each record follows its own file: slots 0 to 7 fail, while the
    // two add-on files pass.
    EXPECT_EQ(glob_scenexml_modified, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g_goods[i].signature_ok, 0) << i;
    EXPECT_EQ(g_goods[1].tonperteu, 21);
    EXPECT_EQ(g_goods[8].signature_ok, 1); // A.xml
    EXPECT_EQ(g_goods[9].signature_ok, 1); // b.xml
    EXPECT_EQ(g_harbours[0].signature_ok, 1);
}

TEST_F(catalogue_test, an_empty_file_passes_only_with_the_digest_of_the_timestamp_line_alone) {
    // Having no records is not enough to pass: the empty text has no signature that could equal
    // the digest.
    EXPECT_EQ(goods_signature(QString()), 0);
    QByteArray empty;
    QString error;
    ASSERT_TRUE(sign_catalogue(empty, QStringLiteral("now"), error));
    EXPECT_EQ(empty, QByteArray("<timestamp>now</timestamp>\r\n<signature>") +
                         catalogue_digest(cut_catalogue(QStringLiteral("<timestamp>now</timestamp>"), GOODS_TAG), GOODS_TAG)
                             .toLatin1() +
                         "</signature>\r\n");
    EXPECT_EQ(goods_signature(decode_1252(empty)), 1);
}

TEST(catsign, adds_missing_elements_before_the_first_record_and_keeps_every_other_byte) {
    const QByteArray original = "<?xml version=\"1.0\"?>\n<ships>\n  <ship>\n  <schiffsname>Caf\xe9</schiffsname>\n  </ship>\n</ships>\n";
    QByteArray bytes = original;
    QString error;
    ASSERT_TRUE(sign_catalogue(bytes, QStringLiteral("2021-01-01"), error));
    const QString text = decode_1252(bytes);
    EXPECT_EQ(signature_test(cut_catalogue(text, SHIP_TYPE_TAG), SHIP_TYPE_TAG), 1);
    const QString added_timestamp = QStringLiteral("  <timestamp>2021-01-01</timestamp>\n");
    // The added lines take over the indentation of the first record and the line ending of the
    // file. element_line leaves leading blanks out, so the two spaces are put back here.
    const QString added_signature = element_line(text, QStringLiteral("signature")).prepend(QStringLiteral("  "));
    EXPECT_TRUE(text.contains(added_timestamp + added_signature + QStringLiteral("  <ship>")));
    // Taking the two added lines out again must give the original bytes, including the single byte
    // \xe9, which has gone through decoding and encoding.
    EXPECT_EQ(encode_1252(QString(text).remove(added_timestamp).remove(added_signature)), original);

    // The timestamp "later" is not used, because the file already has a timestamp and its
    // signature is right.
    QByteArray again = bytes;
    ASSERT_TRUE(sign_catalogue(again, QStringLiteral("later"), error));
    EXPECT_EQ(again, bytes); // signed files stay as they are
}

TEST(catsign, rewrites_a_stale_signature_in_place) {
    QByteArray bytes = "<towns><timestamp>t</timestamp>\r\n<signature>ABC</signature>\r\n<town><name>X</name></town></towns>";
    QString error;
    ASSERT_TRUE(sign_catalogue(bytes, QStringLiteral("unused"), error));
    // The old timestamp stays and only the text between the signature tags is replaced. This line
    // and the next check that everything before and after it is untouched.
    EXPECT_TRUE(bytes.startsWith("<towns><timestamp>t</timestamp>\r\n<signature>"));
    EXPECT_TRUE(bytes.endsWith("</signature>\r\n<town><name>X</name></town></towns>"));
    EXPECT_EQ(signature_test(cut_catalogue(decode_1252(bytes), HARBOUR_TAG), HARBOUR_TAG), 1);
}

TEST(catsign, refuses_files_it_cannot_sign_and_leaves_them_unchanged) {
    // Each case leaves no single correct place for a signature. In the last one the signature
    // would be part of the record text it signs, so writing it would change the digest it has to
    // equal.
    const QByteArray cases[] = {
        "<good><warenname>a</warenname></good><ship><schiffsname>b</schiffsname></ship>", // two catalogues
        "<timestamp>t</timestamp><signature>open<good>x</good>",                         // signature not closed
        "<timestamp>t</timestamp><good><signature></signature></good>",                 // signature inside a record
    };
    for (const QByteArray& c : cases) {
        QByteArray bytes = c;
        QString error;
        EXPECT_FALSE(sign_catalogue(bytes, QStringLiteral("t"), error)) << c.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(bytes, c);
    }
}

TEST_F(catalogue_test, a_salt_that_cannot_be_read_fails_the_test_and_loading_goes_on) {
    // A settings file of which nothing reads is moved aside and the store starts afresh; one whose dated name would be too
    // long for a file name cannot be moved, and the store stays unreadable.
    const QString damaged = temp.filePath(QString(240, QLatin1Char('d')) + QStringLiteral(".ini"));
    write_bytes(damaged, "[Tidewick\nCatalogueSalt\n");
    set_settings_file(damaged);
    load_goods(0);
    EXPECT_EQ(glob_fracht_cnt, 8);
    EXPECT_EQ(g_goods[0].signature_ok, 0);
    EXPECT_EQ(glob_scenexml_modified, 1);
    // Only the start of the message is compared, since the reason after the colon comes from the
    // settings store.
    EXPECT_TRUE(catalogue_reports().back().problems.first().startsWith(QStringLiteral("the signature test failed: ")));
}
