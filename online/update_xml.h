// clsOnlineUpdateXML: the update server's small XML answers read by plain text search, quirks included.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>

// Searches are exact and case-sensitive. For an element name N: "<N>" is a plain start tag, "<N " one
// with attributes, "</N>" its end tag. Contents nest by plain start tags only; entities stay as written;
// nothing fails on malformed text: a miss gives the empty text (or the caller's default).
// Attribute values: the first "A=" anywhere in the tag text (so "name" also matches "filename="); an
// unquoted value ends at a blank, ">" or "\"; a double quote starts quoted reading, which the next one ends.
// Arrays come back with index 0 empty and the results at 1 to n.

// A value of any kind for XML_Format and XML_Parse's default; monostate stands for an empty value.
using update_xml_value = std::variant<std::monostate, bool, int64_t, float, double, QString>;

class clsOnlineUpdateXML {
public:
    // The value of XMLAttr in the Instance-th (from 1) start tag with attributes; when that tag holds
    // "key=", keyerg gets its value and XMLAttr is looked for only after it.
    static QString XML_Parse_AttrKey(const QString& XMLSource, QString& keyerg, const QString& XMLName,
                                     const QString& XMLAttr, int32_t Instance);
    // The value of XMLAttr in the Instance-th "<" XMLName, which also matches longer names (packages).
    static QString XML_Parse_Attr(const QString& XMLSource, const QString& XMLName, const QString& XMLAttr,
                                  int32_t Instance);
    // The contents of the Instance-th element (plain start tags first, then those with attributes once no
    // plain one is left); Default as text when there are fewer or it is not closed.
    static QString XML_Parse(const QString& XMLSource, const QString& XMLName, int32_t Instance,
                             const update_xml_value& Default);
    // The contents of every element, in that order; an unclosed one gives the empty text.
    static void XML_Parse_Array(const QString& XMLSource, const QString& XMLName, QStringList& XMLArray);
    // The value of XMLAttr in every start tag with attributes, in text order (empty where absent).
    static void XML_Parse_Attr_Array(const QString& XMLSource, const QString& XMLName, const QString& XMLAttr,
                                     QStringList& XMLArray);
    // The name of the first tag: after the first "<" up to a line end, tab, "/", double quote, "\", ">"
    // or blank.
    static QString XML_GetTag(const QString& XML);
    // "<N>value</N>": numbers without a sign blank and with ".", True or False, texts as they are; an
    // empty value gives the empty text.
    static QString XML_Format(const QString& XMLName, const update_xml_value& XMLValue);
};
