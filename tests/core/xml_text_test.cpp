// Elements of the game's XML texts by tag text: nesting, occurrences, defaults and unclosed tags.
#include "core/xml_text.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

namespace {

// The inner element has the outer one's name, so stopping at the first closing tag would give
// "x<a>y"; the right end needs the nesting depth.
const QString NESTED = QStringLiteral("<a>x<a>y</a>z</a>");
const QString A = QStringLiteral("a");
// A default that is not empty tells an element that was not found from one found empty.
const QString NONE = QStringLiteral("none");

} // namespace

TEST(xml_text, header_line) { EXPECT_EQ(make_xml_header(), QStringLiteral("<?xml version=\"1.0\"?>")); }

TEST(xml_text, nested_elements_of_one_name_are_counted) {
    // Occurrences number the opening tags in text order: the outer is 1, the inner 2.
    EXPECT_EQ(get_xml_value(NESTED, A, 1, NONE), QStringLiteral("x<a>y</a>z"));
    EXPECT_EQ(get_xml_value(NESTED, A, 2, NONE), QStringLiteral("y"));
    EXPECT_EQ(get_xml_value(NESTED, A, 3, NONE), NONE);
    // Entry 0 is an empty filler, so the index in the list equals the occurrence number.
    EXPECT_EQ(get_xml_values(NESTED, A), (QStringList{{}, QStringLiteral("x<a>y</a>z"), QStringLiteral("y")}));
}

TEST(xml_text, lookups_by_occurrence_and_default) {
    const QString text = QStringLiteral("<goods><name> Coal \r\n</name><preis>12.5</preis></goods>"
                                        "<goods><name>Ore</name></goods>");
    const QString name = QStringLiteral("name");
    EXPECT_EQ(get_xml_value(text, name, 1, NONE), QStringLiteral(" Coal \r\n")); // never trimmed
    EXPECT_EQ(get_xml_value(text, name, 2, NONE), QStringLiteral("Ore"));
    EXPECT_EQ(get_xml_value(text, QStringLiteral("preis"), 2, NONE), NONE);
    // A numeric default comes back as text, here 0.0 as "0".
    EXPECT_EQ(get_xml_value(text, QStringLiteral("preis"), 2, 0.0), QStringLiteral("0"));
    EXPECT_EQ(get_xml_value(text, QStringLiteral("Name"), 1, NONE), NONE); // letter case counts
    EXPECT_EQ(get_xml_value(QStringLiteral("<a>only</a>"), A, 2, NONE), NONE);
    EXPECT_EQ(get_xml_value(QStringLiteral("<a></a>"), A, 1, NONE), QString());
    // An occurrence below 1 reads from the start of the text.
    EXPECT_EQ(get_xml_value(QStringLiteral("head</a>tail"), A, 0, NONE), QStringLiteral("head"));
    // The opening tag raises the depth and the one closing tag only undoes that, so nothing ends
    // the value read from the start.
    EXPECT_EQ(get_xml_value(QStringLiteral("<a>x</a>"), A, -3, NONE), NONE); // its own opening tag nests
    EXPECT_EQ(get_xml_values(text, name), (QStringList{{}, QStringLiteral(" Coal \r\n"), QStringLiteral("Ore")}));
    EXPECT_EQ(get_xml_values(text, QStringLiteral("missing")), QStringList{QString()});
}

TEST(xml_text, unclosed_elements_give_the_default_or_empty) {
    EXPECT_EQ(get_xml_value(QStringLiteral("<a>never closed"), A, 1, NONE), NONE);
    EXPECT_EQ(get_xml_value(QStringLiteral("text <a>"), A, 1, NONE), NONE);
    // The single closing tag ends the inner element and leaves the outer one open.
    EXPECT_EQ(get_xml_value(QStringLiteral("<a>x<a>y</a>"), A, 1, NONE), NONE);
    EXPECT_EQ(get_xml_value(QStringLiteral("<a>x<a>y</a>"), A, 2, NONE), QStringLiteral("y"));
    // The unclosed outer element keeps its place as an empty entry, so "y" stays at index 2.
    EXPECT_EQ(get_xml_values(QStringLiteral("<a>x<a>y</a>"), A), (QStringList{{}, {}, QStringLiteral("y")}));
    EXPECT_EQ(get_xml_values(QStringLiteral("<a>"), A), (QStringList{{}, {}}));
}

TEST(xml_text, tags_with_attributes_count_after_the_last_plain_one) {
    const QString text = QStringLiteral("<a id=\"1\">first</a><a>second</a><a id=\"3\">third</a>");
    // A plain tag further on wins over an earlier one with attributes, so "first" is skipped;
    // "third" counts because no plain tag follows it.
    EXPECT_EQ(get_xml_values(text, A), (QStringList{{}, QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(get_xml_value(text, A, 1, NONE), QStringLiteral("second"));
    // A tag with attributes that no ">" closes ends the collection instead of being found forever.
    EXPECT_EQ(get_xml_values(QStringLiteral("<a>v</a><a x=\"1\""), A), (QStringList{{}, QStringLiteral("v")}));
    EXPECT_EQ(get_xml_values(QStringLiteral("<a b"), A), QStringList{QString()});
}

TEST(xml_text, many_unclosed_tags_take_no_rescans) {
    QString text;
    // Searching to the end of the text for each opening tag would pass about 100000 x 100000 / 2,
    // or 5 billion, tags.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("<a>x");
    text += QStringLiteral("</a>");
    QElapsedTimer clock;
    clock.start();
    const QStringList values = get_xml_values(text, A);
    ASSERT_EQ(values.size(), 100001);
    // The only closing tag belongs to the innermost element, the last one opened.
    EXPECT_EQ(values[100000], QStringLiteral("x"));
    EXPECT_TRUE(values[1].isEmpty());
    EXPECT_LT(clock.elapsed(), 5000);
}
