// Fuzz target: the XML text helpers on damaged texts. The first line is the tag, the rest the text; the
// collected values are checked against a plain element-by-element scan.
#include "core/codec.h"
#include "core/xml_text.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The contents' end of the element starting at `start`, by the plain scan; -1 when it is not closed.
qsizetype plain_end(const QString& text, qsizetype start, const QString& open, const QString& close) {
    int depth = 1;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (QStringView(text).mid(i).startsWith(close)) {
            if (--depth == 0)
                return i;
        } else if (QStringView(text).mid(i).startsWith(open)) {
            ++depth;
        }
    }
    return -1;
}

QStringList plain_values(const QString& text, const QString& tag) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString attributes = QLatin1Char('<') + tag + QLatin1Char(' ');
    const QString close = QLatin1String("</") + tag + QLatin1Char('>');
    QStringList values{QString()};
    for (qsizetype p = 0;;) {
        qsizetype b = text.indexOf(open, p);
        if (b >= 0) {
            p = b + open.size();
        } else {
            b = text.indexOf(attributes, p);
            const qsizetype gt = b < 0 ? -1 : text.indexOf(QLatin1Char('>'), b + attributes.size());
            if (gt < 0)
                break;
            p = gt + 1;
        }
        const qsizetype end = plain_end(text, p, open, close);
        values << (end < 0 ? QString() : text.mid(p, end - p));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype line_end = input.indexOf('\n');
    const QString tag = decode_1252(line_end < 0 ? input.left(16) : input.left(std::min<qsizetype>(line_end, 40)));
    const QString text = decode_1252(line_end < 0 ? input : input.mid(line_end + 1));
    const QString absent = QStringLiteral("\x01absent");

    const QStringList values = get_xml_values(text, tag);
    if (values.isEmpty() || !values[0].isEmpty())
        std::abort();
    if (text.size() < 4096 && values != plain_values(text, tag))
        std::abort();
    for (int32_t k = -1; k <= 4; ++k) {
        const QString value = get_xml_value(text, tag, k, absent);
        if (k >= 1 && k < values.size() && value != absent && value != values[k])
            std::abort();
    }
    return make_xml_header().isEmpty() ? 1 : 0;
}
