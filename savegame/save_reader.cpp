// Save-file lookups through an index of the first opening tags, and list fields.
#include "savegame/save_reader.h"

#include "core/formats.h"
#include "core/numbers.h"
#include "core/xml_text.h"

namespace {

// xml_element_end for "<key>" and "</key>" without texts of their own: a load looks up some hundred
// thousand elements.
qsizetype element_end(const QString& text, qsizetype start, QStringView key) {
    const QStringView all(text);
    // Asking for ">" right behind the key keeps "ship1" from matching "<ship10>", and the size
    // test keeps that look-up inside the text.
    const auto tag_at = [&](qsizetype at) {
        const QStringView rest = all.mid(at);
        return rest.size() > key.size() && rest.startsWith(key) && rest[key.size()] == QLatin1Char('>');
    };
    // The caller's opening tag counts as depth 1, so a nested element of the same key does not end
    // the outer one: in "<a>1<a>2</a>3</a>" the search starts at 3, goes to depth 2 at 4, back to
    // 1 at 8, and returns 13.
    int depth = 1;
    for (qsizetype i = start; (i = text.indexOf(QLatin1Char('<'), i)) >= 0; ++i) {
        if (i + 1 < all.size() && all[i + 1] == QLatin1Char('/') && tag_at(i + 2)) {
            if (--depth == 0)
                return i;
        } else if (tag_at(i + 1)) {
            ++depth;
        }
    }
    return -1;
}

} // namespace

void save_text::build_index() const {
    // Every "<...>" that holds no other "<" is an opening text indexOf would find first at its first place.
    const qsizetype n = text_.size();
    // About one element in 20 characters: the table is made once at its size instead of growing.
    first_.reserve(n / 20);
    for (qsizetype i = text_.indexOf(QLatin1Char('<')); i >= 0 && i < n;) {
        const qsizetype gt = text_.indexOf(QLatin1Char('>'), i + 1);
        if (gt < 0)
            break;
        const qsizetype lt = text_.indexOf(QLatin1Char('<'), i + 1);
        // A "<" ahead of the next ">" starts a new candidate: in "<x<crc>" the scan moves from 0
        // to 2 and indexes "crc".
        if (lt >= 0 && lt < gt) {
            i = lt;
            continue;
        }
        const QStringView tag = QStringView(text_).mid(i + 1, gt - i - 1);
        // The keys are views into text_, not copies, so text_ must stay unchanged once it is
        // indexed.
        if (!tag.startsWith(QLatin1Char('/')) && !first_.contains(tag))
            first_.insert(tag, i);
        i = lt;
    }
    indexed_ = true;
}

QString save_text::text(const QString& key) const {
    if (!indexed_)
        build_index();
    const auto found = first_.constFind(QStringView(key));
    if (found == first_.cend())
        return {};
    // Skips the key and its two brackets: "<crc>" found at 40 has its contents from 45.
    const qsizetype start = found.value() + key.size() + 2;
    const qsizetype end = element_end(text_, start, key);
    return end < 0 ? QString() : text_.mid(start, end - start);
}

bool save_text::has(const QString& key) const {
    if (!indexed_)
        build_index();
    const auto found = first_.constFind(QStringView(key));
    return found != first_.cend() && element_end(text_, found.value() + key.size() + 2, key) >= 0;
}

double save_text::real(const QString& key) const { return val_number(text(key)); }

// The range is tested before rounding, so with a high bound of 10 a stored 10.4 is refused,
// although it would round to 10.
int32_t save_text::whole(const QString& key, value_range range) const { return to_long(real(key, range)); }

QString damaged_reason(const QString& what) {
    return QStringLiteral("The file is damaged (%1 is missing or cut short).").arg(what);
}

QString value_reason(const QString& key, const QString& text) {
    return QStringLiteral("The file holds a value no game can have (%1: %2).").arg(key, text);
}

double checked_value(const QString& key, double value, value_range range) {
    if (!(value >= range.low && value <= range.high)) // NaN fails too
        throw bad_save_file(value_reason(key, QString::number(value)));
    return value;
}

int32_t save_text::whole(const QString& key) const { return to_long(real(key)); }

bool save_list::next(double& value) {
    // A last field without its ";" is not taken: "5;7" gives 5, then false.
    const qsizetype semi = text_.indexOf(QLatin1Char(';'), at_);
    if (semi < 0)
        return false;
    const QString field = text_.mid(at_, semi - at_);
    // Moves on before the conversion, so that a field that raises is not met again by the next
    // call.
    at_ = semi + 1;
    value = val_number(field);
    return true;
}

double save_list::take(const QString& what, value_range range) {
    // A double picks the unrounded overload of next, so the range check sees the fraction too.
    double v = 0;
    if (!next(v))
        throw bad_save_file(damaged_reason(what));
    return checked_value(what, v, range);
}

int32_t save_list::take_whole(const QString& what, value_range range) { return to_long(take(what, range)); }

bool save_list::next(int32_t& value) {
    // `value` is written only after both steps succeed; otherwise the caller's number stays.
    double v = 0;
    if (!next(v))
        return false;
    value = to_long(v);
    return true;
}
