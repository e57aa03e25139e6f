// Sequential reading of lines and list-directed numbers.
#include "core/list_input.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool is_blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// An item is a number when it is wholly a sign, digits with at most one point, and an exponent.
bool parse_item(const QString& item, double& value) {
    // The item is narrowed to plain ASCII first, because std::from_chars reads char; a character
    // outside ASCII makes the item no number instead of being cut down to some other character.
    std::string s;
    for (QChar c : item) {
        if (c.unicode() >= 0x80)
            return false;
        s += char(c.unicode());
    }
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool any_digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            any_digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // At least one digit is required before any exponent: "5." and ".5" pass, while ".", "-" and
    // "E5" are refused.
    if (!any_digit)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // std::from_chars knows only "e" as the exponent mark, so the copy is rewritten: "1.5D3"
        // becomes "1.5e3" and reads as 1500.
        s[i] = 'e';
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exponent_from = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        if (j == exponent_from)
            return false;
        i = j;
    }
    if (i != s.size())
        return false;
    // std::from_chars takes a leading "-" but no "+", so a plus is stepped over. s[0] exists here
    // because a digit was found. A value outside the range of double, such as "1e999", sets r.ec,
    // so it counts as no number.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(first, s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

list_input::list_input(QString text) : text_(std::move(text)) {}

qsizetype list_input::line_at(qsizetype position) const {
    qsizetype at = std::min(position, text_.size());
    // Blanks and line ends are passed just as read_number passes them, so the line reported is
    // that of the item and not of the empty lines before it.
    while (at < text_.size() && (is_blank(text_[at]) || text_[at] == QLatin1Char('\r') || text_[at] == QLatin1Char('\n')))
        ++at;
    qsizetype line = 1;
    // CR LF counts once, at its LF; a CR counts only when no LF follows. In "1", CR LF, CR LF,
    // "2", position 1 moves on to 5, two line ends lie before it, and the result is 3.
    for (qsizetype i = 0; i < at; ++i)
        if (text_[i] == QLatin1Char('\n') || (text_[i] == QLatin1Char('\r') && (i + 1 >= text_.size() || text_[i + 1] != QLatin1Char('\n'))))
            ++line;
    return line;
}

bool list_input::at_line_end() const {
    return !at_end() && (text_[pos_] == QLatin1Char('\r') || text_[pos_] == QLatin1Char('\n'));
}

void list_input::skip_line_end() {
    if (at_end())
        return;
    if (text_[pos_] == QLatin1Char('\r')) {
        ++pos_;
        if (!at_end() && text_[pos_] == QLatin1Char('\n'))
            ++pos_;
    } else if (text_[pos_] == QLatin1Char('\n')) {
        ++pos_;
    }
}

QString list_input::read_line() {
    if (at_end())
        throw input_error("input past end of file");
    const qsizetype from = pos_;
    while (!at_end() && !at_line_end())
        ++pos_;
    const QString line = text_.mid(from, pos_ - from);
    skip_line_end();
    return line;
}

double list_input::read_number() {
    while (!at_end() && (is_blank(text_[pos_]) || at_line_end()))
        ++pos_;
    if (at_end())
        throw input_error("input past end of file");
    const qsizetype from = pos_;
    while (!at_end() && text_[pos_] != QLatin1Char(',') && !is_blank(text_[pos_]) && !at_line_end())
        ++pos_;
    const QString item = text_.mid(from, pos_ - from);
    // Blanks after the item are passed before looking for what ends it, so in "5 , 6" the comma
    // still belongs to the 5. In "5 6" neither a comma nor a line end follows, and the next read
    // starts at the 6.
    while (!at_end() && is_blank(text_[pos_]))
        ++pos_;
    if (!at_end() && text_[pos_] == QLatin1Char(','))
        ++pos_;
    else
        skip_line_end();
    // Only a comma standing first leaves the item empty: "1,,2" reads as 1, 0, 2.
    if (item.isEmpty())
        return 0;
    double value = 0;
    // The position is already past the item and its separator, so a caller that catches the error
    // goes on with the next item.
    if (!parse_item(item, value))
        throw input_error("type mismatch");
    return value;
}
