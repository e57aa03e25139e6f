// Texts put together for the player from parts.
#include "core/player_text.h"

#include "core/formats.h"
#include "core/language.h"

#include <QRegularExpression>

namespace {

// Joins text parts into sentences and picks singular or plural units. count_words formats the
// number once, and unit_for chooses the unit from that written text rather than from the double,
// before join_words sets the blank between them.
const QString SINGULAR_SUFFIX = QStringLiteral("_one");

// Blanks and tabs only: a line break between parts is the text's own layout.
QString tidy_blanks(const QString& part) {
    static const QRegularExpression runs(QStringLiteral("[ \\t]+"));
    QString t = part;
    t.replace(runs, QStringLiteral(" "));
    qsizetype first = 0, last = t.size();
    // Tabs are blanks by now, so testing for the blank alone trims both; a part of blanks only
    // ends with first equal to last and comes back empty.
    while (first < last && t[first] == QLatin1Char(' '))
        ++first;
    while (last > first && t[last - 1] == QLatin1Char(' '))
        --last;
    return t.mid(first, last - first);
}

bool has_text(const QString& key) { return !get_text(key).startsWith(QStringLiteral("?=")); }

} // namespace

QString join_words(const QStringList& parts) {
    QString out;
    for (const QString& part : parts) {
        const QString word = tidy_blanks(part);
        if (word.isEmpty())
            continue;
        // A line break already separates the words: "a\r\n" and "b" give "a\r\nb", with no blank
        // at the start of the new line.
        const bool glued = out.isEmpty() || out.endsWith(QLatin1Char('\n')) || word.startsWith(QLatin1Char('\r'));
        if (!glued)
            out += QLatin1Char(' ');
        out += word;
    }
    return out;
}

QString unit_for(const QString& count_text, const QString& unit_key) {
    const QString singular = unit_key + SINGULAR_SUFFIX;
    // A count written as "1" takes the singular even if the double was 1.2; one written as "1.0"
    // takes the plural.
    if (reads_as_one(count_text) && has_text(singular))
        return get_text(singular);
    return get_text(unit_key);
}

QString count_text(double count) { return format_value(count, QStringLiteral("#,##0")); }

bool reads_as_one(const QString& count_text) { return count_text.trimmed() == QLatin1String("1"); }

QString count_words(double count, const QString& unit_key, const QString& pattern) {
    const QString number = format_value(count, pattern);
    return join_words({number, unit_for(number, unit_key)});
}
