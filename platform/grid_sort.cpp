// The grid's row sorts: its sort orders, how it reads numbers from cell texts, and a stable order.
#include "platform/grid_sort.h"

#include <algorithm>

namespace {

// An index outside the text gives false, so callers may look ahead at i + 1 unchecked; the test
// below 128 turns away the digits of other scripts, which isDigit accepts.
bool is_digit(const QString& t, int i) { return i >= 0 && i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; }

bool is_blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

std::optional<double> leading_number(const QString& text, int* used) {
    int i = 0;
    while (i < text.size() && is_blank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    double value = 0;
    bool any_digit = false;
    // A comma is passed over only between two digits: "1,234" reads as 1234, while "1,,2" stops
    // after the 1.
    while (is_digit(text, i) || (any_digit && i < text.size() && text.at(i) == QLatin1Char(',') && is_digit(text, i + 1))) {
        if (text.at(i) != QLatin1Char(','))
            value = value * 10 + text.at(i).digitValue();
        any_digit = any_digit || is_digit(text, i);
        ++i;
    }
    // A point needs a digit on at least one side: "5." takes both characters and ".5" gives 0.5,
    // but a lone "." is no number.
    if (i < text.size() && text.at(i) == QLatin1Char('.') && (any_digit || is_digit(text, i + 1))) {
        ++i;
        double scale = 0.1;
        for (; is_digit(text, i); ++i, scale /= 10) {
            value += scale * text.at(i).digitValue();
            any_digit = true;
        }
    }
    // Returns before `used` is written, so the caller's value stays as it was.
    if (!any_digit)
        return std::nullopt;
    if (used)
        *used = i;
    return negative ? -value : value;
}

double grid_number(const QString& text) { return leading_number(text).value_or(0.0); }

std::optional<double> whole_number(const QString& text) {
    int used = 0;
    const std::optional<double> value = leading_number(text, &used);
    if (!value)
        return std::nullopt;
    // Anything but blanks after the number disqualifies the text: "12 " is 12, "12 USD" is
    // nothing, though grid_number reads 12 from both.
    for (int i = used; i < text.size(); ++i)
        if (!is_blank(text.at(i)))
            return std::nullopt;
    return value;
}

std::vector<int> stable_order(int count, const std::function<int(int, int)>& compare) {
    std::vector<int> order(count > 0 ? count : 0), merged(order.size());
    for (int i = 0; i < count; ++i)
        order[i] = i;
    // Merges neighbouring sorted runs of `width` items from `order` into `merged`, doubling the
    // width each pass.
    for (int width = 1; width < count; width *= 2) {
        for (int left = 0; left < count; left += 2 * width) {
            // Clamped for a short tail: with 5 items, width 2 and left 4, both are 5, and the lone
            // item is just copied across.
            const int mid = std::min(left + width, count), right = std::min(left + 2 * width, count);
            int a = left, b = mid, out = left;
            // A tie takes the left run's item, which keeps the sort stable.
            while (a < mid && b < right)
                merged[out++] = compare(order[a], order[b]) <= 0 ? order[a++] : order[b++];
            while (a < mid)
                merged[out++] = order[a++];
            while (b < right)
                merged[out++] = order[b++];
        }
        order.swap(merged);
    }
    return order;
}
