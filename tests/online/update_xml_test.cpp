// The update answers' XML reader with its quirks: prefixes, substrings, the value rule, element order, nesting.
#include "online/update_xml.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using ux = clsOnlineUpdateXML;

namespace {

// Instances count from 1. Like the helpers below, it takes Latin-1 literals so that the cases stay
// short.
QString attr(const char* source, const char* name, const char* attribute, int32_t instance = 1) {
    return ux::XML_Parse_Attr(QString::fromLatin1(source), QString::fromLatin1(name), QString::fromLatin1(attribute), instance);
}

// The list starts with a stale entry, so an expected list without it also shows that the reader
// empties what it is given. contents() does the same.
QStringList attr_array(const char* source, const char* name, const char* attribute) {
    QStringList values{QStringLiteral("stale")};
    ux::XML_Parse_Attr_Array(QString::fromLatin1(source), QString::fromLatin1(name), QString::fromLatin1(attribute), values);
    return values;
}

QStringList contents(const char* source, const char* name) {
    QStringList values{QStringLiteral("stale")};
    ux::XML_Parse_Array(QString::fromLatin1(source), QString::fromLatin1(name), values);
    return values;
}

// The fallback "D" tells an element that wasn't found, or never closes, from one whose content is
// empty.
QString element(const char* source, const char* name, int32_t instance, const update_xml_value& fallback = QStringLiteral("D")) {
    return ux::XML_Parse(QString::fromLatin1(source), QString::fromLatin1(name), instance, fallback);
}

} // namespace

// An unquoted value ends at a blank, a backslash or the tag's ">". Only the double quote opens
// quoted reading, so 'x y' is cut at its blank and gives 'x with the single quote kept. An
// attribute that is missing and one without a value both read as empty.
TEST(update_xml, attribute_values_by_the_fixed_character_rule) {
    const struct {
        const char* source;
        const char* attribute;
        const char* value;
    } cases[] = {
        {"<p v=abc def>", "v", "abc"},
        {"<p v=\"abc def\">", "v", "abc def"},
        {"<p v=a\\b>", "v", "a"},
        {"<p v='x y'>", "v", "'x"},
        {"<p v='x'>", "v", "'x'"},
        {"<p v=\"a>b\">", "v", "a"},              // the first ">" ends the tag, inside quotes too
        {"<p v=x\"y z\"w>", "v", "xy z"},         // a quote after the start still opens quoted reading
        {"<p v=\"unclosed>", "v", "unclosed"},
        {"<p v=&amp;>", "v", "&amp;"},            // entities stay
        {"<p filename=\"f.txt\" name=\"n\">", "name", "f.txt"}, // "name=" inside "filename="
        {"<p name=\"n\" filename=\"f.txt\">", "name", "n"},
        {"<p other=1>", "v", ""},
        {"<p v=1", "v", ""},                      // no ">" after the tag
        {"<p v=>", "v", ""},
        {"<p>", "v", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attr(c.source, "p", c.attribute), QString::fromLatin1(c.value)) << c.source;
}

// The single lookup takes a name as a prefix, while the array lookup wants the whole name followed
// by a blank. So "package" finds "plural" as instance 1 in the first, but the array leaves it out
// and starts at "one". Both respect case. Index 0 of an array is an empty slot, which makes its
// indexes match instances that count from 1.
TEST(update_xml, names_match_exactly_or_as_a_prefix) {
    const char* source = "<Package name=\"A\"><packages name=\"plural\"><package name=\"one\"><package name=\"two\">";
    EXPECT_EQ(attr(source, "package", "name"), QStringLiteral("plural")); // "<package" begins "<packages"
    EXPECT_EQ(attr(source, "package", "name", 2), QStringLiteral("one"));
    EXPECT_EQ(attr(source, "package", "name", 3), QStringLiteral("two"));
    EXPECT_EQ(attr(source, "package", "name", 4), QString());
    // Instance 0 finds nothing, just like an instance past the last one.
    EXPECT_EQ(attr(source, "package", "name", 0), QString());
    EXPECT_EQ(attr_array(source, "package", "name"), QStringList({QString(), QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(attr_array(source, "Package", "name"), QStringList({QString(), QStringLiteral("A")}));
    EXPECT_EQ(attr_array(source, "pack", "name"), QStringList{QString()});
    // The last tag has no ">" but still gets an entry, an empty one, so the array counts tags and
    // not values found.
    EXPECT_EQ(attr_array("<f src=a><f><f version=4 src=c><f x", "f", "src"),
              QStringList({QString(), QStringLiteral("a"), QStringLiteral("c"), QString()})); // "<f>" has no blank
}

TEST(update_xml, elements_plain_first_then_with_attributes) {
    // The plain "<N>" is looked for first, and the element with attributes that stands before it
    // is passed over for good: the array below holds no "first" either.
    EXPECT_EQ(element("<N k=1>first</N><N>second</N>", "N", 1), QStringLiteral("second"));
    EXPECT_EQ(contents("<N k=1>first</N><N>second</N>", "N"), QStringList({QString(), QStringLiteral("second")}));
    EXPECT_EQ(contents("<N>a</N><N k=1>b</N><N k=2>c</N>", "N"),
              QStringList({QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Plain elements and those with attributes after them share one count: a is 1, b is 2 and c is
    // 3.
    EXPECT_EQ(element("<N>a</N><N k=1>b</N><N k=2>c</N>", "N", 3), QStringLiteral("c"));
    EXPECT_EQ(element("<N>a</N>", "N", 2), QStringLiteral("D"));
    EXPECT_EQ(element("<N>a</N>", "N", 0), QStringLiteral("D"));
    EXPECT_EQ(contents("none here", "N"), QStringList{QString()});
    EXPECT_EQ(contents("<N k=1 never closed", "N"), QStringList{QString()});
}

// Each further "<a>" inside an element needs an end tag of its own before the outer one can close.
// "<a k=1>" isn't counted, so in the third case the first "</a>" already ends the outer element
// and "z" is lost. The search goes on inside an element found, which makes the nested one instance
// 2.
TEST(update_xml, contents_nest_by_plain_start_tags_only) {
    EXPECT_EQ(element("<a>x<a>y</a>z</a>", "a", 1), QStringLiteral("x<a>y</a>z"));
    EXPECT_EQ(element("<a>x<a>y</a>z</a>", "a", 2), QStringLiteral("y"));
    EXPECT_EQ(element("<a>x<a k=1>y</a>z</a>", "a", 1), QStringLiteral("x<a k=1>y"));
    EXPECT_EQ(contents("<a>x<a>y</a>z</a>", "a"), QStringList({QString(), QStringLiteral("x<a>y</a>z"), QStringLiteral("y")}));
    EXPECT_EQ(element("<a>open", "a", 1), QStringLiteral("D"));
    EXPECT_EQ(element("text<a>", "a", 1), QStringLiteral("D")); // opened at the very end
    // The only end tag closes the inner element. The outer one never closes and keeps its place as
    // an empty entry ahead of "x".
    EXPECT_EQ(contents("<a>open<a>x</a>", "a"), QStringList({QString(), QString(), QStringLiteral("x")}));
    // A fallback that isn't text is turned into text: true becomes "True", and a monostate an
    // empty string.
    EXPECT_EQ(element("<a>open", "a", 1, 2.5), QStringLiteral("2.5"));
    EXPECT_EQ(element("<a>open", "a", 1, true), QStringLiteral("True"));
    EXPECT_EQ(element("<a>open", "a", 1, std::monostate{}), QString());
}

// The key comes back through the reference and the wanted attribute as the result. In the first
// item "a" stands before the key and isn't found, while "b" after it is. The second item has no
// key, so its "a" is found and the key is emptied rather than left at "k 1".
TEST(update_xml, key_attribute_hides_what_stands_before_it) {
    QString key = QStringLiteral("stale");
    const QString source = QStringLiteral("<item a=1 key=\"k 1\" b=2><item a=3>");
    EXPECT_EQ(ux::XML_Parse_AttrKey(source, key, QStringLiteral("item"), QStringLiteral("b"), 1), QStringLiteral("2"));
    EXPECT_EQ(key, QStringLiteral("k 1"));
    EXPECT_EQ(ux::XML_Parse_AttrKey(source, key, QStringLiteral("item"), QStringLiteral("a"), 1), QString());
    EXPECT_EQ(ux::XML_Parse_AttrKey(source, key, QStringLiteral("item"), QStringLiteral("a"), 2), QStringLiteral("3"));
    EXPECT_EQ(key, QString());
    EXPECT_EQ(ux::XML_Parse_AttrKey(source, key, QStringLiteral("item"), QStringLiteral("a"), 3), QString());
}

// A tag name ends at white space, a backslash, a double quote, a slash, ">" or the end of the
// text. In "</a>" the slash comes first, so the name is empty.
TEST(update_xml, tag_names_and_formatted_elements) {
    const struct {
        const char* xml;
        const char* tag;
    } tags[] = {
        {"<package name=x>", "package"}, {"</a>", ""}, {"none", ""}, {"x<a\r\n", "a"}, {"<a\\b>", "a"},
        {"<a\"b>", "a"}, {"<a\tb>", "a"}, {"<abc", "abc"}, {"<a/>", "a"},
    };
    for (const auto& t : tags)
        EXPECT_EQ(ux::XML_GetTag(QString::fromLatin1(t.xml)), QString::fromLatin1(t.tag)) << t.xml;

    // Text is put between the tags unescaped, so "a<b&" stays as it is, and a monostate gives no
    // element at all, not an empty one.
    const struct {
        update_xml_value value;
        const char* text;
    } formats[] = {
        {int64_t(5), "<n>5</n>"},      {2.5, "<n>2.5</n>"},     {-0.25f, "<n>-0.25</n>"},
        {true, "<n>True</n>"},         {false, "<n>False</n>"}, {QStringLiteral("a<b&"), "<n>a<b&</n>"},
        {std::monostate{}, ""},        {int64_t(-3), "<n>-3</n>"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(ux::XML_Format(QStringLiteral("n"), f.value), QString::fromLatin1(f.text)) << f.text;
}

TEST(update_xml, a_manifest_read_the_way_the_update_reads_it) {
    const QString manifest = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<UpdateManifest>\n"
        "<application name=\"Twk QZT\">\n"
        "  <package name=\"core\" display=\"Core files\" version=\"2.1.5\">\n"
        "    <filelist version=\"5\" src=\"http://example.invalid/core.lst\"/>\n"
        "  </package>\n"
        "  <package name=\"maps\" display=\"Maps\" version=\"1.0.0\"></package>\n"
        "</application>\n</UpdateManifest>\n");
    QStringList bodies, names, versions;
    ux::XML_Parse_Array(manifest, QStringLiteral("application"), bodies);
    ux::XML_Parse_Attr_Array(manifest, QStringLiteral("application"), QStringLiteral("name"), names);
    // Two entries mean one application, since index 0 is the empty slot. The check must stop the
    // test here, because bodies[1] is read next.
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(names, QStringList({QString(), QStringLiteral("Twk QZT")}));
    // Read from the application's body, the versions come from its package tags alone; the
    // filelist's version "5" isn't among them.
    ux::XML_Parse_Attr_Array(bodies[1], QStringLiteral("package"), QStringLiteral("version"), versions);
    EXPECT_EQ(versions, QStringList({QString(), QStringLiteral("2.1.5"), QStringLiteral("1.0.0")}));
    QStringList packages;
    ux::XML_Parse_Array(bodies[1], QStringLiteral("package"), packages);
    ASSERT_EQ(packages.size(), 3);
    EXPECT_EQ(ux::XML_Parse_Attr(packages[1], QStringLiteral("filelist"), QStringLiteral("src"), 1),
              QStringLiteral("http://example.invalid/core.lst"));
    // The "maps" package is empty but still has its entry, and looking for a filelist in it gives
    // an empty string.
    EXPECT_EQ(ux::XML_Parse_Attr(packages[2], QStringLiteral("filelist"), QStringLiteral("version"), 1), QString());
}
