// Number texts, reading numbers back, and the small helpers every part uses.
#include "core/formats.h"

#include "core/numbers.h"


#include <QHash>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- number patterns ----

struct pattern_token {
    QChar placeholder; // '0' or '#'; null for a literal
    QString literal;
};

struct number_pattern {
    std::vector<pattern_token> whole;
    std::vector<pattern_token> fraction;
    bool grouping = false;
    bool percent = false;
};

bool is_placeholder(const pattern_token& t) { return !t.placeholder.isNull(); }

int count_placeholders(const std::vector<pattern_token>& tokens) {
    int n = 0;
    for (const auto& t : tokens)
        n += is_placeholder(t) ? 1 : 0;
    return n;
}

number_pattern parse_pattern(const QString& pattern) {
    number_pattern p;
    bool in_fraction = false;
    std::vector<int> comma_positions; // whole-part token counts at each ","
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        auto& tokens = in_fraction ? p.fraction : p.whole;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            tokens.push_back({c, {}});
        } else if (c == QLatin1Char('.') && !in_fraction) {
            in_fraction = true;
        } else if (c == QLatin1Char(',') && !in_fraction) {
            comma_positions.push_back(int(p.whole.size()));
        } else if (c == QLatin1Char('%')) {
            p.percent = true;
            tokens.push_back({{}, QStringLiteral("%")});
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            tokens.push_back({{}, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            tokens.push_back({{}, QString(pattern[++i])});
        } else {
            tokens.push_back({{}, QString(c)});
        }
    }
    // A "," groups thousands when digit placeholders stand on both sides of it.
    for (const int at : comma_positions) {
        bool before = false, after = false;
        for (int k = 0; k < int(p.whole.size()); ++k)
            (k < at ? before : after) |= is_placeholder(p.whole[std::size_t(k)]);
        p.grouping |= before && after;
    }
    // A pattern without digit placeholders still writes the whole part, after its text.
    if (count_placeholders(p.whole) == 0 && count_placeholders(p.fraction) == 0)
        p.whole.push_back({QLatin1Char('#'), {}});
    return p;
}

// The parsed form of each pattern met so far: the grids format the same few patterns over and over.
// A pattern's parse depends on its text alone; the table is emptied when odd patterns would fill it.
const number_pattern& known_pattern(const QString& pattern) {
    constexpr qsizetype MOST_PATTERNS = 256;
    static QHash<QString, number_pattern> known;
    if (const auto it = known.constFind(pattern); it != known.constEnd())
        return *it;
    if (known.size() >= MOST_PATTERNS)
        known.clear();
    return *known.insert(pattern, parse_pattern(pattern));
}

// |v| with exactly `decimals` decimals, rounded halves to even on the exact binary value.
std::string fixed_digits(double v, int decimals) {
    // The largest double has 309 digits before the point; grids write thousands of numbers, so the
    // usual few decimals go through a buffer on the stack.
    constexpr int STACK_DECIMALS = 40;
    const std::size_t size = std::size_t(340 + decimals);
    if (decimals <= STACK_DECIMALS) {
        char buffer[340 + STACK_DECIMALS];
        const auto r = std::to_chars(buffer, buffer + size, std::fabs(v), std::chars_format::fixed, decimals);
        return std::string(buffer, r.ptr);
    }
    std::string buffer(size, '\0');
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(v),
                                 std::chars_format::fixed, decimals);
    buffer.resize(std::size_t(r.ptr - buffer.data()));
    return buffer;
}

// A number text is put together in one string: grids write thousands of them, and each piece made
// apart was an allocation of its own.
using reversed_text = QVarLengthArray<QChar, 96>;

// The whole part's text, written from its last character to its first.
void layout_whole(const std::vector<pattern_token>& tokens, std::string_view digits, bool grouping, reversed_text& out) {
    int first = -1, last = -1;
    for (int k = 0; k < int(tokens.size()); ++k)
        if (is_placeholder(tokens[std::size_t(k)])) {
            if (first < 0)
                first = k;
            last = k;
        }
    std::size_t remaining = digits.size();
    int written = 0;
    for (int k = int(tokens.size()) - 1; k >= 0; --k) {
        const pattern_token& t = tokens[std::size_t(k)];
        if (!is_placeholder(t)) {
            // Text between digit placeholders is written only where digits stand on its left.
            if (k < first || k > last || remaining > 0)
                for (qsizetype i = t.literal.size(); i-- > 0;)
                    out.append(t.literal[i]);
            continue;
        }
        // The leftmost placeholder takes every digit the others have no room for.
        std::size_t take = k == first ? remaining : std::min<std::size_t>(1, remaining);
        for (; take > 0; --take) {
            if (grouping && written > 0 && written % 3 == 0)
                out.append(QLatin1Char(','));
            out.append(QLatin1Char(digits[--remaining]));
            ++written;
        }
    }
}

void layout_fraction(const std::vector<pattern_token>& tokens, std::string_view digits, QString& out) {
    int last = -1;
    for (int k = 0; k < int(tokens.size()); ++k)
        if (is_placeholder(tokens[std::size_t(k)]))
            last = k;
    if (!digits.empty())
        out += QLatin1Char('.');
    std::size_t used = 0;
    for (int k = 0; k < int(tokens.size()); ++k) {
        const pattern_token& t = tokens[std::size_t(k)];
        if (is_placeholder(t)) {
            if (used < digits.size())
                out += QLatin1Char(digits[used]);
            ++used;
        } else if (k > last || used < digits.size()) {
            out += t.literal;
        }
    }
}

QString non_finite_text(double v) {
    if (std::isnan(v))
        return QStringLiteral("NaN");
    return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

// ---- classic conversions ----

template <typename T> QString general_text(T v, int precision) {
    if (!std::isfinite(v))
        return non_finite_text(double(v));
    if (v == 0)
        v = 0; // no "-0"
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision);
    QString text = QString::fromLatin1(buffer, r.ptr - buffer);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

QString with_sign_blank(QString text, bool negative) {
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return negative ? text : QLatin1Char(' ') + text;
}

// ---- reading numbers ----

// The whole number after "&H" or "&O"; a value that fits 16 bits is an Integer, 32 bits a Long (so
// "&HFFFF" is -1). Longer values have no 32-bit form and read as 0.
double read_radix(const std::string& s, std::size_t at, int radix) {
    uint64_t value = 0;
    for (; at < s.size(); ++at) {
        const char c = s[at];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0 || d >= radix)
            break;
        value = value * uint64_t(radix) + uint64_t(d);
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    if (value <= 0xFFFF)
        return double(int16_t(uint16_t(value)));
    return double(int32_t(uint32_t(value)));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

double read_decimal(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string number;
    bool any_digit = false;
    for (; i < s.size() && is_digit(s[i]); ++i, any_digit = true)
        number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += '.';
        for (++i; i < s.size() && is_digit(s[i]); ++i, any_digit = true)
            number += s[i];
    }
    if (!any_digit)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        if (j < s.size() && is_digit(s[j])) {
            for (; j < s.size() && is_digit(s[j]); ++j)
                exponent += s[j];
            number += exponent;
        }
    }
    double value = 0;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number beyond Double has no value the game could use; it reads as no number.
    if (r.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

} // namespace

QString format_value(double value, const QString& pattern) {
    if (pattern.isEmpty())
        return double_text(value);
    if (!std::isfinite(value))
        return non_finite_text(value);
    const number_pattern& p = known_pattern(pattern);
    const double v = p.percent ? value * 100 : value;

    int min_fraction = 0, fraction_places = 0;
    for (const auto& t : p.fraction)
        if (is_placeholder(t)) {
            ++fraction_places;
            if (t.placeholder == QLatin1Char('0'))
                min_fraction = fraction_places;
        }
    int min_whole = 0;
    bool zero_seen = false;
    for (const auto& t : p.whole)
        if (is_placeholder(t)) {
            zero_seen |= t.placeholder == QLatin1Char('0');
            min_whole += zero_seen ? 1 : 0;
        }

    const std::string fixed = fixed_digits(v, fraction_places);
    const std::size_t point = fixed.find('.');
    std::string whole = fixed.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : fixed.substr(point + 1);

    whole.erase(0, whole.find_first_not_of('0'));
    // A value that rounds to zero carries no sign.
    const bool nonzero = !whole.empty() || fraction.find_first_not_of('0') != std::string::npos;
    const bool negative = v < 0 && nonzero;
    if (int(whole.size()) < min_whole)
        whole.insert(0, std::size_t(min_whole) - whole.size(), '0');
    while (int(fraction.size()) > min_fraction && fraction.back() == '0')
        fraction.pop_back();

    reversed_text whole_text;
    layout_whole(p.whole, whole, p.grouping, whole_text);
    QString text;
    text.reserve(1 + whole_text.size() + qsizetype(fraction.size()) + 8);
    if (negative)
        text += QLatin1Char('-');
    for (qsizetype i = whole_text.size(); i-- > 0;)
        text += whole_text[i];
    layout_fraction(p.fraction, fraction, text);
    return text;
}

QString format_money(double amount) {
    QString text = format_value(amount, QStringLiteral("#,##0.00"));
    text.replace(QChar(0), QChar(0xA0));
    return text;
}

double money_amount(double amount) {
    if (!std::isfinite(amount))
        return amount;
    const std::string cents = fixed_digits(amount, 2);
    double v = 0;
    std::from_chars(cents.data(), cents.data() + cents.size(), v);
    return amount < 0 ? -v : v;
}

QString double_text(double v) { return general_text(v, 15); }
QString single_text(float v) { return general_text(v, 7); }
QString double_str(double v) { return with_sign_blank(double_text(v), v < 0); }
QString single_str(float v) { return with_sign_blank(single_text(v), v < 0); }

double val_number(const QString& text) {
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        s += u < 0x80 ? char(u) : '\x01';
    }
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return read_radix(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return read_radix(s, 2, 8);
        return 0;
    }
    return read_decimal(s);
}

QString keep_digits(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

namespace {

double unsigned_money(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (point < 0 && comma < 0)
        return val_number(keep_digits(text));
    const qsizetype mark = std::max(point, comma);
    const double whole = val_number(keep_digits(text.left(mark)));
    const double cents = val_number(text.mid(mark + 1));
    return whole + cents / 100;
}

// A minus before the first digit; one after it is not a sign.
bool minus_before_digits(const QString& text) {
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return false;
        if (c == QLatin1Char('-'))
            return true;
    }
    return false;
}

} // namespace

double parse_money(const QString& text) {
    const double amount = unsigned_money(text);
    return minus_before_digits(text) && amount != 0 ? -amount : amount;
}

double parse_decimal(const QString& text) {
    QString t = text;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    return val_number(t);
}
