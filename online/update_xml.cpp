// clsOnlineUpdateXML: start tags, attribute values and element contents found by text search.
#include "online/update_xml.h"

#include "core/formats.h"
#include "core/xml_text.h"

#include <optional>
#include <type_traits>

namespace {

// The text of a tag whose name pattern ends just before `after`: up to the first ">"; none without one.
std::optional<QString> tag_text_from(const QString& source, qsizetype after) {
    // The tag ends at the first ">" even inside quotes, so `x="1>2"` yields the text `x="1`.
    const qsizetype end = source.indexOf(QLatin1Char('>'), after);
    if (end < 0)
        return std::nullopt;
    return source.mid(after, end - after);
}

// The value after position `from` (just past "="), by the fixed character rule.
QString value_from(const QString& tag, qsizetype from) {
    // Quotes are dropped and may open in mid-value: `a"b c" d` gives `ab c`. Inside them spaces
    // and backslashes are kept; an unclosed quote runs to the end of the tag text.
    QString value;
    bool quoted = false;
    for (qsizetype i = from; i < tag.size(); ++i) {
        const QChar c = tag[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                break;
            value += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('>') || c == QLatin1Char('\\')) {
            // Outside quotes a "/" does not end the value, so `v=5/` reads as `5/`.
            break;
        } else {
            value += c;
        }
    }
    return value;
}

// The search is case-sensitive and wants "=" directly after the name. An absent attribute and an
// empty value both come back as empty text.
QString attribute_value(const QString& tag, const QString& attribute) {
    const QString pattern = attribute + QLatin1Char('=');
    const qsizetype at = tag.indexOf(pattern);
    return at < 0 ? QString() : value_from(tag, at + pattern.size());
}

// Where the Instance-th match of `pattern` ends, each search starting just after the one before; -1 when
// there are fewer.
qsizetype after_match(const QString& source, const QString& pattern, int32_t instance) {
    // Instances count from 1; zero or less matches nothing.
    if (instance < 1)
        return -1;
    qsizetype after = 0;
    for (int32_t k = 0; k < instance; ++k) {
        const qsizetype at = source.indexOf(pattern, after);
        if (at < 0)
            return -1;
        // For `<f a><f b>`, the pattern `<f ` and instance 2, this is 3 after the first match and
        // 8 after the second.
        after = at + pattern.size();
    }
    return after;
}

QString with_attributes(const QString& name) { return QLatin1Char('<') + name + QLatin1Char(' '); }

// An unset value (monostate) becomes empty text, a string stays as it is, and a number goes
// through number_text.
QString value_text(const update_xml_value& value) {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return number_text(v);
        },
        value);
}

} // namespace

QString clsOnlineUpdateXML::XML_Parse_AttrKey(const QString& XMLSource, QString& keyerg, const QString& XMLName,
                                              const QString& XMLAttr, int32_t Instance) {
    // Cleared first, so every early return leaves the caller an empty key instead of an old one.
    keyerg.clear();
    const qsizetype after = after_match(XMLSource, with_attributes(XMLName), Instance);
    if (after < 0)
        return {};
    const std::optional<QString> tag = tag_text_from(XMLSource, after);
    if (!tag)
        return {};
    const QString key = QStringLiteral("key=");
    const qsizetype at = tag->indexOf(key);
    if (at < 0)
        return attribute_value(*tag, XMLAttr);
    keyerg = value_from(*tag, at + key.size());
    // Only the text behind "key=" is searched: `key="A" v="1"` gives A and 1, while a `v` written
    // before the key is not found.
    return attribute_value(tag->mid(at + key.size()), XMLAttr);
}

QString clsOnlineUpdateXML::XML_Parse_Attr(const QString& XMLSource, const QString& XMLName, const QString& XMLAttr,
                                           int32_t Instance) {
    const qsizetype after = after_match(XMLSource, QLatin1Char('<') + XMLName, Instance);
    if (after < 0)
        return {};
    const std::optional<QString> tag = tag_text_from(XMLSource, after);
    return tag ? attribute_value(*tag, XMLAttr) : QString();
}

QString clsOnlineUpdateXML::XML_Parse(const QString& XMLSource, const QString& XMLName, int32_t Instance,
                                      const update_xml_value& Default) {
    return get_xml_element(XMLSource, XMLName, Instance, value_text(Default));
}

void clsOnlineUpdateXML::XML_Parse_Array(const QString& XMLSource, const QString& XMLName, QStringList& XMLArray) {
    XMLArray = get_xml_values(XMLSource, XMLName);
}

void clsOnlineUpdateXML::XML_Parse_Attr_Array(const QString& XMLSource, const QString& XMLName,
                                              const QString& XMLAttr, QStringList& XMLArray) {
    // The empty entry at index 0 makes the values start at 1, as Instance does.
    XMLArray = QStringList{QString()};
    const QString pattern = with_attributes(XMLName);
    for (qsizetype at = XMLSource.indexOf(pattern); at >= 0; at = XMLSource.indexOf(pattern, at + pattern.size())) {
        const std::optional<QString> tag = tag_text_from(XMLSource, at + pattern.size());
        // A tag without the attribute still adds an empty entry, which keeps lists read for
        // different attributes aligned: `<f a=1 b=2><f b=3>` gives "", 1, "" for `a` and "", 2, 3
        // for `b`.
        XMLArray << (tag ? attribute_value(*tag, XMLAttr) : QString());
    }
}

QString clsOnlineUpdateXML::XML_GetTag(const QString& XML) {
    const qsizetype open = XML.indexOf(QLatin1Char('<'));
    if (open < 0)
        return {};
    static const QString ends = QStringLiteral("\r\n\t/\"\\> ");
    qsizetype end = open + 1;
    while (end < XML.size() && !ends.contains(XML[end]))
        ++end;
    return XML.mid(open + 1, end - open - 1);
}

// An unset value writes no element at all, whereas an empty string writes an empty pair of tags.
// The value is inserted without escaping.
QString clsOnlineUpdateXML::XML_Format(const QString& XMLName, const update_xml_value& XMLValue) {
    if (std::holds_alternative<std::monostate>(XMLValue))
        return {};
    return QLatin1Char('<') + XMLName + QLatin1Char('>') + value_text(XMLValue) + QStringLiteral("</") + XMLName +
           QLatin1Char('>');
}
