// Catalogue files: folders, order, records, fields, signature and the loading report.
#include "core/catalogues.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/xml_text.h"
#include "platform/regular_file.h"
#include "platform/util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The built-in salt; installations may set their own under CATALOGUE_SALT_KEY (the files must then be
// signed with it).
const QString DEFAULT_CATALOGUE_SALT = QStringLiteral("tWk-qzt.2021");

// Every opening tag starts a record, nested ones included, and each record is a copy of its contents:
// records nested n deep in a text of length L cost up to n x L characters. Beyond this bound a damaged
// file would exhaust memory, so its records are not cut out at all.
constexpr qsizetype MAX_RECORD_CHARACTERS = qsizetype(1) << 24;

// The one list behind the loading report, created on first use. read_catalogue_file appends to it
// and the clear functions remove from it.
std::vector<catalogue_file_report>& reports() {
    static std::vector<catalogue_file_report> list;
    return list;
}

// An upper bound of how many records cover one position of the text: the running count of opening
// tags (plain and with attributes) less closing tags.
qsizetype record_nesting(const QString& text, const QString& tag) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString with_attributes = QLatin1Char('<') + tag + QLatin1Char(' ');
    const QString close = QLatin1String("</") + tag + QLatin1Char('>');
    qsizetype depth = 0, deepest = 0;
    // Two records side by side run 1, 0, 1, 0 and give 1; one inside another runs 1, 2, 1, 0 and
    // gives 2. A stray closing tag at depth 0 is ignored, as a negative depth would hide later
    // nesting.
    for (qsizetype i = 0; (i = text.indexOf(QLatin1Char('<'), i)) >= 0; ++i) {
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(open) || rest.startsWith(with_attributes))
            deepest = std::max(deepest, ++depth);
        else if (rest.startsWith(close) && depth > 0)
            --depth;
    }
    return deepest;
}

// The number as a whole number of the field's width; out of range, an error that names the value.
template <typename Whole> Whole whole_number(double value, Whole (*convert)(double), const char* field_kind) {
    // The conversion's own error is replaced by one that carries the value, so a rejected 40000
    // reads "40000 is outside the range of an Integer field" in the report.
    try {
        return convert(value);
    } catch (const overflow_error&) {
        throw overflow_error(QStringLiteral("%1 is outside the range of %2 field")
                                 .arg(QString::number(value, 'g', 15), QLatin1String(field_kind))
                                 .toStdString());
    }
}

// A value outside its field's accepted range.
class range_error : public std::range_error {
public:
    using std::range_error::range_error;
};

QString range_number(double v) { return QString::number(v, 'g', 15); }

bool is_xml_name(const QString& name) { return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive); }

} // namespace

QString catalogue_salt() {
    return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), CATALOGUE_SALT_KEY, DEFAULT_CATALOGUE_SALT);
}

catalogue_text cut_catalogue(const QString& text, const QString& tag) {
    catalogue_text file;
    file.timestamp = get_xml_value(text, QStringLiteral("timestamp"), 1, QString());
    file.signature = get_xml_value(text, QStringLiteral("signature"), 1, QString());
    const qsizetype nesting = record_nesting(text, tag);
    // Two levels in a text of 9,000,000 characters could cost 18,000,000, above the bound of
    // 16,777,216, so nothing is cut. A text of that size without nesting passes.
    if (nesting > 1 && nesting * text.size() > MAX_RECORD_CHARACTERS) {
        file.too_nested = true;
        // Keeps the rule that index 0 is an empty entry, so loops starting at 1 find no records.
        file.records = QStringList(1);
        return file;
    }
    file.records = get_xml_values(text, tag);
    return file;
}

// Signs a rebuilt text, not the file's own. Each record gets a plain opening tag and a CRLF after
// its closing tag, so attributes on record tags and text between records do not affect the digest.
// The contents go in exactly as cut, line ends included, then the timestamp element and the salt.
QString catalogue_digest(const catalogue_text& file, const QString& tag, const QString& salt) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QLatin1String("</") + tag + QLatin1String(">\r\n");
    QString data;
    for (qsizetype i = 1; i < file.records.size(); ++i)
        data += open + file.records[i] + close;
    data += QLatin1String("<timestamp>") + file.timestamp + QLatin1String("</timestamp>\r\n");
    return digest_text(data + salt);
}

QString catalogue_digest(const catalogue_text& file, const QString& tag) {
    return catalogue_digest(file, tag, catalogue_salt());
}

int16_t signature_test(const catalogue_text& file, const QString& tag) {
    // The records were left out of the cut, so a digest here would cover the timestamp alone and
    // could match without them.
    if (file.too_nested)
        return 0;
    return file.signature == catalogue_digest(file, tag) ? 1 : 0;
}

QString catalogue_path(const QString& relative) {
    // The two parts are joined without a separator, and relative paths such as user_addons\goods
    // start without one, so g_app_path has to end with its own.
    return g_app_path.isEmpty() ? game_path(relative) : game_path(g_app_path + relative);
}

QStringList catalogue_folder_files(const QString& relative_folder) {
    const QString folder = catalogue_path(relative_folder);
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return !is_xml_name(n); }),
                names.end());
    // Names equal but for letter case (possible here, not on the game's file systems) keep a fixed order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // a.xml comes before B.xml. A.xml and a.xml tie here, and the exact comparison then puts
        // A.xml first.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList paths;
    for (const QString& n : names)
        paths << folder + QLatin1Char('/') + n;
    return paths;
}

int16_t check_user_addons() {
    bool any_file = false;
    for (const char* folder : {"user_addons\\goods", "user_addons\\harbors", "user_addons\\ships"}) {
        const QString relative = QString::fromLatin1(folder);
        if (!QFileInfo(catalogue_path(relative)).isDir())
            return 0;
        // Once a file is found the remaining folders are no longer listed, but the loop goes on,
        // since a missing folder still makes the result 0.
        any_file = any_file || !catalogue_folder_files(relative).isEmpty();
    }
    return any_file ? 1 : 0;
}

bool is_catalogue_file_name(const QString& name) {
    // Two dots are refused anywhere in the name, so a..b is turned down as well.
    return is_plain_file_name(name) && !name.contains(QLatin1String(".."));
}

// Only the space character counts; tabs and line breaks stay. A text of nothing but spaces ends
// with first equal to last and gives the empty text.
QString trim_blanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

std::span<const catalogue_range> catalogue_ranges(const QString& tag) {
    if (tag == GOODS_TAG)
        return GOODS_RANGES;
    if (tag == SHIP_TYPE_TAG)
        return SHIP_TYPE_RANGES;
    if (tag == HARBOUR_TAG)
        return HARBOUR_RANGES;
    return {};
}

// The reader keeps references to the record and the problem list and a view of the ranges, so all
// three must outlive it.
record_reader::record_reader(const QString& record, QStringList& problems, int32_t record_number,
                             std::span<const catalogue_range> ranges)
    : record_(record), problems_(problems), record_number_(record_number), ranges_(ranges) {}

QString record_reader::text(const QString& key) const { return get_xml_value(record_, key, 1, QString()); }

double record_reader::number(const QString& key) const { return val_number(text(key)); }

// The range is checked before the division, so its bounds are in the file's units: with a divisor
// of 100, a file value of 250 is compared as 250 and returned as 2.5. Both bounds are inclusive,
// and zero_too admits exactly 0 beside them.
double record_reader::accepted(double file_value, const QString& range_key, double divisor) const {
    const auto range = std::find_if(ranges_.begin(), ranges_.end(),
                                    [&](const catalogue_range& r) { return range_key == QLatin1String(r.key); });
    // A key without a range is a mistake in the calling code, not in the file, hence the different
    // kind of error.
    if (range == ranges_.end())
        throw std::logic_error("no accepted range for " + range_key.toStdString());
    if ((file_value >= range->low && file_value <= range->high) || (range->zero_too && file_value == 0))
        return file_value / divisor;
    QString accepted = range_number(range->low) + QStringLiteral(" to ") + range_number(range->high);
    if (range->low == -CLAMPED)
        accepted = QStringLiteral("at most ") + range_number(range->high);
    else if (range->high == CLAMPED)
        accepted = QStringLiteral("at least ") + range_number(range->low);
    if (range->zero_too)
        accepted = QStringLiteral("0 or ") + accepted;
    throw range_error(QStringLiteral("%1 is outside the accepted range (%2)").arg(range_number(file_value), accepted)
                          .toStdString());
}

double record_reader::accepted_number(const QString& key, double divisor) const {
    // A missing element counts as 0 and is checked like any other value, so it is a problem unless
    // the range admits 0.
    return accepted(number(key), key, divisor);
}

void record_reader::step(const QString& name, const std::function<void()>& action) {
    failure_record log;
    const QByteArray step_name = name.toUtf8();
    guarded(log, step_name.constData(), action);
    if (log.any())
        problems_ << QStringLiteral("record %1, field %2: %3").arg(record_number_).arg(name, log.first_reason);
}

void record_reader::read(QString& field, const QString& key) {
    // The assignment comes last in the action, so an error thrown while the value is worked out
    // leaves the field untouched. The other read methods rely on the same order.
    step(key, [&] { field = text(key); });
}

void record_reader::read_trimmed(QString& field, const QString& key) {
    step(key, [&] { field = trim_blanks(text(key)); });
}

void record_reader::read(double& field, const QString& key, double divisor) {
    step(key, [&] { field = accepted_number(key, divisor); });
}

// A whole number beyond its field's width is named as such; one that fits is then held to its range.
void record_reader::read(int32_t& field, const QString& key) {
    // The range sees the rounded number: with a range of 1 to 10, a file value of 0.6 becomes 1
    // and is accepted here, while a double field would refuse it.
    step(key, [&] { field = int32_t(accepted(whole_number<int32_t>(number(key), to_long, "a Long"), key)); });
}

void record_reader::read(int16_t& field, const QString& key) {
    step(key, [&] { field = int16_t(accepted(whole_number<int16_t>(number(key), to_integer, "an Integer"), key)); });
}

void record_reader::note(const QString& problem) { problems_ << problem; }

void read_catalogue_file(const QString& path, const QString& tag, const QString& not_found_message,
                         const std::function<void(record_reader& reader, int16_t signature_ok)>& add_record) {
    catalogue_file_report entry;
    entry.path = path;
    entry.tag = tag;
    // The entry goes in before the file is opened, so a missing file shows up in the report too.
    reports().push_back(entry);
    // An index survives the growth of the vector, where a reference would not. Entries must not be
    // cleared while a file is being read, or the index no longer fits.
    const std::size_t report_index = reports().size() - 1;
    auto report = [report_index]() -> catalogue_file_report& { return reports()[report_index]; };

    const std::optional<QByteArray> bytes = read_regular_file(path, TEXT_FILE_LIMIT);
    if (!bytes) {
        report().problems << not_found_message;
        call_hook(g_hooks.kit.show_warning, g_game_title, not_found_message);
        return;
    }
    report().opened = true;
    const QString text = decode_1252(*bytes);

    const catalogue_text cut = cut_catalogue(text, tag);
    if (cut.too_nested)
        report().problems << QStringLiteral("<%1> records are nested too deeply to be read").arg(tag);
    // A test that cannot run (the settings store holding the salt is unreadable) counts as failed.
    failure_record test_failure;
    // A failed test does not stop the loading: the records are still added, and add_record
    // receives 0 as the flag.
    const int16_t ok = guarded_test(test_failure, "signature", [&] { return signature_test(cut, tag) == 1; }) ? 1 : 0;
    report().signature_ok = ok;
    if (ok == 0) {
        // Only ever raised here, so a correctly signed file read later does not take it back.
        glob_scenexml_modified = 1;
        report().problems << (test_failure.any()       ? QStringLiteral("the signature test failed: ") + test_failure.first_reason
                              : cut.signature.isEmpty() ? QStringLiteral("no signature")
                                                        : QStringLiteral("the signature does not match"));
    }
    for (qsizetype i = 1; i < cut.records.size(); ++i) {
        // The filler may show messages that let other events run; the report is found again by index.
        QStringList problems;
        record_reader reader(cut.records[i], problems, int32_t(i), catalogue_ranges(tag));
        add_record(reader, ok);
        // The record's problems and its count are entered only after add_record has returned.
        report().problems << problems;
        ++report().records;
    }
}

void read_catalogue_folder(const QString& relative_folder, const std::function<void(const QString& path)>& read_file) {
    for (const QString& path : catalogue_folder_files(relative_folder))
        read_file(path);
}

// The result of the main file is not looked at, so the extra folders are read even when it is
// missing. The reports are cleared first because each file read adds its own entry.
void load_catalogue(const QString& tag, const QString& main_file, const QStringList& extra_folders,
                    const std::function<void(const QString& path, int16_t reset)>& read_file) {
    clear_catalogue_reports(tag);
    read_file(catalogue_path(main_file), 1);
    for (const QString& folder : extra_folders)
        read_catalogue_folder(folder, [&](const QString& path) { read_file(path, 0); });
}

// This is the live list, not a copy; references to its entries do not survive further loading or
// clearing.
const std::vector<catalogue_file_report>& catalogue_reports() { return reports(); }

void clear_catalogue_reports() { reports().clear(); }

void clear_catalogue_reports(const QString& tag) {
    auto& list = reports();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const catalogue_file_report& r) { return r.tag == tag; }),
               list.end());
}
