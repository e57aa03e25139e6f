// A value's text in an INI settings file: lines, names, quotes and escapes as QSettings reads them, the comma kept.
#include "core/ini_text.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>

namespace {

bool is_line_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The next line as QSettings cuts the file: a line break inside quotes or after a backslash does not end it, a ';'
// outside quotes does, and a line that begins with ';' is a comment. `equals` is the place in the line of its
// first '=' outside quotes, or -1.
bool next_line(QByteArrayView data, qsizetype& pos, QByteArrayView& line, qsizetype& equals) {
    qsizetype start = pos;
    while (start < data.size() && is_line_space(data[start]))
        ++start;
    bool quoted = false;
    equals = -1;
    qsizetype i = start;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!quoted && equals < 0)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size() && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < data.size() && is_line_space(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = data.sliced(start, i - start);
    if (equals >= 0)
        equals -= start;
    return !line.isEmpty();
}

// A key's or a section's name: "\" stands for "/", "%XX" and "%UXXXX" for the character of that code.
QString unescaped_name(QByteArrayView name) {
    const QString decoded = QString::fromUtf8(name);
    QString result;
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            result += c;
            ++i;
            continue;
        }
        const bool wide = decoded[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code = first + digits <= decoded.size() ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// What a group's header puts before the names of its keys, as Qt reads them: nothing for the general group, else
// the group's name and "/", so a group of no name ("[]") puts "/" alone.
QString key_prefix(QByteArrayView line) {
    qsizetype end = line.indexOf(']');
    if (end < 0)
        end = line.size();
    const QByteArrayView name = line.first(end).sliced(1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
    return unescaped_name(name) + QLatin1Char('/');
}

// Qt reads a header up to its first "]" and drops the rest of the line.
bool text_after_bracket(QByteArrayView line) {
    const qsizetype end = line.indexOf(']');
    return end >= 0 && std::any_of(line.begin() + end + 1, line.end(), [](char c) { return !is_line_space(c); });
}

// The character a backslash and `c` stand for, or 0 when they stand for none of these.
char escaped_character(char c) {
    constexpr char ESCAPES[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},  {'r', '\r'},   {'t', '\t'},
                                   {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    for (const auto& escape : ESCAPES)
        if (c == escape[0])
            return escape[1];
    return 0;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octal_digit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// The character of a "\x" or "\0" escape: digits of `base` for as long as they come.
QChar numbered_character(QByteArrayView raw, qsizetype& i, char16_t value, int base) {
    for (; i < raw.size(); ++i) {
        const int digit = base == 16 ? hex_digit(raw[i]) : octal_digit(raw[i]);
        if (digit < 0)
            break;
        value = char16_t(value * base + digit);
    }
    return QChar(value);
}

// The value's text under QSettings' quotes and escapes, a comma a character like any other: blanks before and
// after the value go unless quoted or escaped, blanks after a closing quote go, and a leading "@@" stands for "@".
QString value_text(QByteArrayView raw) {
    QString text;
    qsizetype i = 0;
    bool in_quotes = false;
    bool quoted = false;
    bool cut_end = true;
    qsizetype kept = 0; // blanks before this place were escaped or quoted: they stay
    const auto skip_blanks = [&] {
        while (i < raw.size() && is_blank(raw[i]))
            ++i;
        kept = text.size();
    };
    skip_blanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '"') {
            ++i;
            quoted = true;
            in_quotes = !in_quotes;
            if (!in_quotes)
                skip_blanks();
            continue;
        }
        if (c != '\\') {
            qsizetype end = i + 1;
            while (end < raw.size() && raw[end] != '\\' && raw[end] != '"')
                ++end;
            text += QString::fromUtf8(raw.sliced(i, end - i));
            i = end;
            continue;
        }
        if (++i >= raw.size()) {
            cut_end = false;
            break;
        }
        const char e = raw[i++];
        if (const char plain = escaped_character(e)) {
            text += QLatin1Char(plain);
        } else if (e == 'x' && i < raw.size() && hex_digit(raw[i]) >= 0) {
            text += numbered_character(raw, i, 0, 16);
        } else if (octal_digit(e) >= 0) {
            text += numbered_character(raw, i, char16_t(octal_digit(e)), 8);
        } else if (e == 'x' && i >= raw.size()) {
            cut_end = false;
            break;
        } else if ((e == '\n' || e == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
            ++i; // a line carried on: the escaped break and its partner are no text
        }
        // Any other escaped character is dropped, as QSettings drops it.
        kept = text.size();
    }
    if (cut_end && !quoted) {
        qsizetype end = text.size();
        while (end > kept && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
            --end;
        text.truncate(end);
    }
    if (text.startsWith(QLatin1String("@@")))
        text.remove(0, 1);
    return text;
}

// How much of a file's beginning tells whether it is text of two or four bytes a character.
constexpr qsizetype WIDE_TEXT_HEAD = 4096;

QByteArrayView without_byte_order_mark(const QByteArray& data) {
    QByteArrayView rest(data);
    return rest.startsWith("\xef\xbb\xbf") ? rest.sliced(3) : rest;
}

// The value of the last line holding `key` in `section`, as it stands in `data` (quotes and escapes as written),
// a view into it; nothing when no line holds it.
std::optional<QByteArrayView> written_value(const QByteArray& data, const QString& section, const QString& key) {
    const QByteArrayView rest = without_byte_order_mark(data);
    std::optional<QByteArrayView> found;
    const QString wanted = section.isEmpty() ? QString() : section + QLatin1Char('/');
    QString current;
    qsizetype pos = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (next_line(rest, pos, line, equals)) {
        if (line.startsWith('[')) {
            current = key_prefix(line);
            continue;
        }
        if (equals >= 0 && current == wanted && unescaped_name(line.first(equals).trimmed()) == key)
            found = line.sliced(equals + 1);
    }
    return found;
}

} // namespace

std::optional<QString> ini_text(const QByteArray& data, const QString& section, const QString& key) {
    const std::optional<QByteArrayView> written = written_value(data, section, key);
    return written ? std::optional<QString>(value_text(*written)) : std::nullopt;
}

std::optional<QByteArray> ini_value_as_written(const QByteArray& data, const QString& section, const QString& key) {
    const std::optional<QByteArrayView> written = written_value(data, section, key);
    return written ? std::optional<QByteArray>(written->trimmed().toByteArray()) : std::nullopt;
}

QByteArray ini_with_value_as_written(const QByteArray& data, const QString& section, const QString& key,
                                     const QByteArray& value) {
    const std::optional<QByteArrayView> written = written_value(data, section, key);
    if (!written)
        return data;
    const QByteArrayView trimmed = written->trimmed();
    const qsizetype start = trimmed.isEmpty() ? written->data() - data.data() : trimmed.data() - data.data();
    QByteArray changed = data;
    return changed.replace(start, trimmed.size(), value);
}

std::optional<QString> ini_unclosed_section(QByteArrayView line) {
    // A ';' outside quotes ends a line as QSettings reads it; a group's name has no quotes.
    const QByteArrayView text = line.first(line.contains(';') ? line.indexOf(';') : line.size()).trimmed();
    if (!text.startsWith('[') || text.contains(']'))
        return std::nullopt;
    // The group's name: what it puts before its keys' names, less the "/".
    const QString prefix = key_prefix(text);
    return prefix.isEmpty() ? prefix : prefix.chopped(1);
}

int ini_line_ends(QByteArrayView data) {
    int ends = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\n') {
            ++ends;
        } else if (data[i] == '\r') {
            ++ends;
            if (i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        }
    }
    return ends;
}

bool ini_key_named(const QString& key) {
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QLatin1String("//")) && !key.contains(QChar());
}

namespace {

// Calls `visit(number, line, equals)` for each line of `data` that next_line reads, numbered from 1 as an editor
// numbers them; a byte-order mark is no line.
template <typename Visit> void for_each_numbered_line(const QByteArray& data, Visit visit) {
    const QByteArrayView rest = without_byte_order_mark(data);
    int number = 1;
    qsizetype counted = 0;
    qsizetype pos = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (next_line(rest, pos, line, equals)) {
        const qsizetype start = line.data() - rest.data();
        // Lines begin after a line's end and its blanks, so no CR LF is cut in two here.
        number += ini_line_ends(rest.sliced(counted, start - counted));
        counted = start;
        visit(number, line, equals);
    }
}

// Whether Qt passes over `line` (as next_line reads it, with its first '=' at `equals`) or reads a key the game can
// never name in it; `prefix` is what the group the lines are in puts before the names of its keys, and a header
// changes it.
bool passed_over_line(QByteArrayView line, qsizetype equals, QString& prefix) {
    if (line.startsWith('[')) {
        prefix = key_prefix(line);
        return !line.contains(']') || text_after_bracket(line);
    }
    // A key of no name ("=value", " =x", any key under "[]") or with a NUL in its name Qt reads, but no name of the
    // game's reaches its value, nor removes it alone.
    return equals < 0 || !ini_key_named(prefix + unescaped_name(line.first(equals).trimmed()));
}

// How many lines of `data`, read one byte a character, hold a setting the game can name or open a group.
qsizetype lines_read_as_settings(const QByteArray& data) {
    qsizetype read = 0;
    QString prefix;
    for_each_numbered_line(data, [&](int, QByteArrayView line, qsizetype equals) {
        if (!passed_over_line(line, equals, prefix))
            ++read;
    });
    return read;
}

} // namespace

QList<int> ini_passed_over_lines(const QByteArray& data) {
    QList<int> passed_over;
    QString prefix;
    for_each_numbered_line(data, [&](int number, QByteArrayView line, qsizetype equals) {
        if (passed_over_line(line, equals, prefix))
            passed_over << number;
    });
    return passed_over;
}

QMap<int, QString> ini_unclosed_sections(const QByteArray& data) {
    QMap<int, QString> groups;
    for_each_numbered_line(data, [&](int number, QByteArrayView line, qsizetype) {
        if (const std::optional<QString> group = ini_unclosed_section(line))
            groups.insert(number, *group);
    });
    return groups;
}

bool ini_is_narrow_text(const QByteArray& data) {
    // The marks of UTF-32 and UTF-16, in either byte order.
    for (const QByteArrayView mark : {QByteArrayView("\x00\x00\xfe\xff", 4), QByteArrayView("\xff\xfe", 2), QByteArrayView("\xfe\xff", 2)})
        if (QByteArrayView(data).startsWith(mark))
            return false;
    // Without its mark, the file is read both ways, and it is wide text when more of its lines are settings read so.
    // No count of NULs or plain letters tells it: letters of another alphabet hold line ends' bytes, and a value
    // typed with NULs, or padded with them, holds NULs in the lines of a narrow file.
    const QByteArray head = data.first(std::min<qsizetype>(data.size(), WIDE_TEXT_HEAD));
    const qsizetype narrow = lines_read_as_settings(head);
    for (const QStringConverter::Encoding wide :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE, QStringConverter::Utf32BE}) {
        const qsizetype width = wide == QStringConverter::Utf16LE || wide == QStringConverter::Utf16BE ? 2 : 4;
        QStringDecoder decode(wide, QStringDecoder::Flag::Stateless);
        const QString text = decode(QByteArrayView(head).first(head.size() / width * width));
        if (lines_read_as_settings(text.toUtf8()) > narrow)
            return false;
    }
    return true;
}
