// Elements of the game's XML texts by tag text.
#include "core/xml_text.h"

#include "core/formats.h"

#include <vector>

namespace {

struct tag_texts {
    QString open, with_attributes, close;
    explicit tag_texts(const QString& tag)
        : open(QLatin1Char('<') + tag + QLatin1Char('>')), with_attributes(QLatin1Char('<') + tag + QLatin1Char(' ')),
          close(QLatin1String("</") + tag + QLatin1Char('>')) {}
};

// The closing tag that ends an element whose contents start at `start`, nested plain opening tags
// counted; -1 when the text ends first.
qsizetype element_end(const QString& text, qsizetype start, const tag_texts& tags) {
    int depth = 1;
    for (qsizetype i = start; (i = text.indexOf(QLatin1Char('<'), i)) >= 0; ++i) {
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(tags.close)) {
            if (--depth == 0)
                return i;
        } else if (rest.startsWith(tags.open)) {
            ++depth;
        }
    }
    return -1;
}

// Where the contents of each opening tag start: plain ones first, then, once none is left, those with
// attributes.
std::vector<qsizetype> content_starts(const QString& text, const tag_texts& tags) {
    std::vector<qsizetype> starts;
    qsizetype p = 0;
    for (;;) {
        qsizetype b = text.indexOf(tags.open, p);
        if (b >= 0) {
            p = b + tags.open.size();
        } else {
            b = text.indexOf(tags.with_attributes, p);
            if (b < 0)
                break;
            const qsizetype gt = text.indexOf(QLatin1Char('>'), b + tags.with_attributes.size());
            // A tag that no ">" closes would be found again and again: the collection ends there.
            if (gt < 0)
                break;
            p = gt + 1;
        }
        starts.push_back(p);
    }
    return starts;
}

struct tag_mark {
    qsizetype at;
    int step; // +1 plain opening tag, -1 closing tag
};

std::vector<tag_mark> tag_marks(const QString& text, qsizetype from, const tag_texts& tags) {
    std::vector<tag_mark> marks;
    for (qsizetype i = from; (i = text.indexOf(QLatin1Char('<'), i)) >= 0; ++i) {
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(tags.close))
            marks.push_back({i, -1});
        else if (rest.startsWith(tags.open))
            marks.push_back({i, +1});
    }
    return marks;
}

} // namespace

QString make_xml_header() { return QStringLiteral("<?xml version=\"1.0\"?>"); }

QString get_xml_value(const QString& text, const QString& tag, int32_t occurrence, const QString& default_value) {
    const tag_texts tags(tag);
    qsizetype a = 0;
    for (int32_t k = 0; k < occurrence; ++k) {
        const qsizetype found = text.indexOf(tags.open, a);
        if (found < 0)
            return default_value;
        a = found + tags.open.size();
    }
    const qsizetype end = element_end(text, a, tags);
    return end < 0 ? default_value : text.mid(a, end - a);
}

qsizetype xml_element_end(const QString& text, qsizetype content_start, const QString& tag) {
    return element_end(text, content_start, tag_texts(tag));
}

QString get_xml_value(const QString& text, const QString& tag, int32_t occurrence, double default_value) {
    return get_xml_value(text, tag, occurrence, number_text(default_value));
}

QString get_xml_element(const QString& text, const QString& tag, int32_t occurrence, const QString& default_value) {
    const tag_texts tags(tag);
    const std::vector<qsizetype> starts = content_starts(text, tags);
    if (occurrence < 1 || std::size_t(occurrence) > starts.size())
        return default_value;
    const qsizetype start = starts[std::size_t(occurrence) - 1];
    const qsizetype end = element_end(text, start, tags);
    return end < 0 ? default_value : text.mid(start, end - start);
}

QStringList get_xml_values(const QString& text, const QString& tag) {
    const tag_texts tags(tag);
    const std::vector<qsizetype> starts = content_starts(text, tags);
    QStringList values(qsizetype(starts.size()) + 1);
    if (starts.empty())
        return values;

    // Every element's end in one pass from the right, so that unclosed nested tags cost no rescans: the
    // end of an element starting before mark j is the first mark k >= j where the running depth first
    // falls one below its value before j.
    const std::vector<tag_mark> marks = tag_marks(text, starts.front(), tags);
    const qsizetype n = qsizetype(marks.size());
    std::vector<qsizetype> depth_before(std::size_t(n) + 1, 0);
    for (qsizetype k = 0; k < n; ++k)
        depth_before[std::size_t(k) + 1] = depth_before[std::size_t(k)] + marks[std::size_t(k)].step;
    std::vector<qsizetype> first_at_depth(std::size_t(2 * n) + 3, -1); // depth d kept at index d + n + 1
    auto slot = [&](qsizetype depth) -> qsizetype& { return first_at_depth[std::size_t(depth + n + 1)]; };

    qsizetype k = n;
    for (qsizetype s = qsizetype(starts.size()) - 1; s >= 0; --s) {
        const qsizetype start = starts[std::size_t(s)];
        while (k > 0 && marks[std::size_t(k) - 1].at >= start) {
            --k;
            slot(depth_before[std::size_t(k) + 1]) = k;
        }
        const qsizetype end_mark = slot(depth_before[std::size_t(k)] - 1);
        if (end_mark >= 0)
            values[s + 1] = text.mid(start, marks[std::size_t(end_mark)].at - start);
    }
    return values;
}
