// The language text table and the reader of the language files.
#include "core/language.h"

#include "core/codec.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/regular_file.h"

#include <QDebug>
#include <QFile>
#include <QHash>

#include <stdexcept>

std::vector<text_entry> g_text_table(1);

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr std::size_t FIRST_TABLE_SIZE = 201; // entries 0..200
constexpr std::size_t TABLE_GROWTH = 200;

language_message_sink& message_sink() {
    static language_message_sink sink;
    return sink;
}

void show_message(const QString& message) {
    if (message_sink())
        message_sink()(message);
    else
        qWarning().noquote() << message;
}

// A file that cannot be read on, or ends inside a record: loading keeps what it has.
struct read_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file that is missing or no regular file of a sane size: nothing is read, without a message.
struct open_failure : read_failure {
    using read_failure::read_failure;
};

// Reads a language file as the game does: whole lines, and numbers as fields up to a "," or the line end.
class language_reader {
public:
    explicit language_reader(const QString& path) {
        const std::optional<QByteArray> bytes = read_regular_file(game_path(path), TEXT_FILE_LIMIT);
        if (!bytes)
            throw open_failure("cannot open");
        text_ = decode_1252(*bytes);
    }

    bool at_end() const { return pos_ >= text_.size(); }

    // Lines end with CR LF; a lone CR or LF ends one too.
    QString read_line() {
        if (at_end())
            throw read_failure("end of file");
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !is_line_end(text_[pos_]))
            ++pos_;
        const QString line = text_.mid(start, pos_ - start);
        skip_line_end();
        return line;
    }

    // The next field's leading number; blanks and empty lines before it are skipped.
    double read_number_field() {
        while (pos_ < text_.size() && (text_[pos_] == QLatin1Char(' ') || text_[pos_] == QLatin1Char('\t') ||
                                       is_line_end(text_[pos_])))
            ++pos_;
        if (at_end())
            throw read_failure("end of file");
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char(',') && !is_line_end(text_[pos_]))
            ++pos_;
        const QString field = text_.mid(start, pos_ - start);
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char(','))
            ++pos_;
        else
            skip_line_end();
        return val_number(field);
    }

private:
    static bool is_line_end(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

    void skip_line_end() {
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\r'))
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n'))
            ++pos_;
    }

    QString text_;
    qsizetype pos_ = 0;
};

struct language_record {
    QString key;
    int32_t count = 0;
    QString text;
};

// Title, version and header lines of an open file; the line that ends the header is the first key.
struct file_start {
    language_file_info info;
    bool has_first_key = false;
    QString first_key;
};

file_start read_file_start(language_reader& reader) {
    file_start start;
    start.info.title = reader.read_line();
    start.info.version = reader.read_number_field();
    start.info.contributor = QStringLiteral("Unknown");
    if (start.info.version < LANGUAGE_FILE_HEADER_VERSION)
        return start;
    while (!reader.at_end()) {
        const QString line = reader.read_line();
        if (!line.startsWith(QLatin1Char('#'))) {
            start.has_first_key = true;
            start.first_key = line;
            break;
        }
        const qsizetype word = line.indexOf(QLatin1String("Contributor"));
        if (word < 0)
            continue;
        QString name = line.mid(word + 11);
        while (name.startsWith(QLatin1Char(' ')))
            name.remove(0, 1);
        if (name.startsWith(QLatin1Char('='))) {
            name.remove(0, 1);
            while (name.startsWith(QLatin1Char(' ')))
                name.remove(0, 1);
        }
        start.info.contributor = name;
    }
    return start;
}

// The line count of a record. Version 100 has it as a field; later versions as a line, with one blank
// line before it allowed. Rounded halves to even.
int32_t read_count(language_reader& reader, double version) {
    if (version < 101)
        return to_long(reader.read_number_field());
    double count = val_number(reader.read_line());
    if (!(count > 0))
        count = reader.read_number_field();
    return to_long(count);
}

// The rest of a record whose key line is read; false when its count is 0 (the text is not read).
bool read_record(language_reader& reader, double version, language_record& record) {
    record.count = read_count(reader, version);
    record.text.clear();
    if (record.count == 0)
        return false;
    for (int32_t i = 0; i < record.count; ++i) {
        if (i > 0)
            record.text += CRLF;
        record.text += reader.read_line();
    }
    return true;
}

QString counter_message(const QString& path, const QString& last_key) {
    return QStringLiteral("Sorry, error in ") + path + QStringLiteral(": counter wrong, check last key: ") + last_key;
}

const QString VERSION_MESSAGE = QStringLiteral("Language file corrupt or unknown version");

// Reads every record of a file after its start; `take` gets each record with a key. False when the
// loading ends with a message.
template <typename Take>
bool read_records(language_reader& reader, const file_start& start, const QString& path, Take&& take) {
    QString last_key;
    bool pending = start.has_first_key;
    language_record record;
    while (pending || !reader.at_end()) {
        record.key = pending ? start.first_key : reader.read_line();
        pending = false;
        if (!read_record(reader, start.info.version, record)) {
            show_message(counter_message(path, last_key));
            return false;
        }
        if (record.key.isEmpty())
            continue;
        take(record);
        last_key = record.key;
    }
    return true;
}

// Reads the default file into the table; false when loading ends with a message.
bool load_default(const QString& path, std::size_t& n) {
    language_reader reader(path);
    const file_start start = read_file_start(reader);
    if (start.info.version < LANGUAGE_FILE_MIN_VERSION) {
        show_message(VERSION_MESSAGE);
        return false;
    }
    return read_records(reader, start, path, [&](const language_record& record) {
        ++n;
        g_text_table[n] = {record.key, record.text};
        if (n == g_text_table.size() - 1)
            g_text_table.resize(n + TABLE_GROWTH + 1);
    });
}

// The chosen file's texts replace the default's, matched in the default file's order.
void load_overlay(const QString& path) {
    try {
        language_reader reader(path);
        const file_start start = read_file_start(reader);
        if (start.info.version < LANGUAGE_FILE_MIN_VERSION) {
            show_message(VERSION_MESSAGE);
            return;
        }
        std::size_t search_from = 1;
        read_records(reader, start, path, [&](const language_record& record) {
            for (std::size_t i = search_from; i < g_text_table.size(); ++i)
                if (g_text_table[i].key == record.key) {
                    g_text_table[i].text = record.text;
                    search_from = i + 1;
                    return;
                }
        });
    } catch (const std::exception&) {
        // A broken chosen file keeps what it gave so far.
    }
}

// Key to the position of its first entry, so a lookup need not walk the whole table. The table is a plain
// global that loading, resetting and tests replace: the index is dropped by the loaders, rebuilt when the
// table's storage or size moved, and every hit is checked against the table's own key. A key the index
// does not hold is looked for in the table itself before it counts as missing.
struct text_index {
    QHash<QString, std::size_t> first;
    const text_entry* storage = nullptr;
    std::size_t size = 0;

    bool fits_table() const { return storage == g_text_table.data() && size == g_text_table.size(); }
    void rebuild() {
        first.clear();
        first.reserve(qsizetype(g_text_table.size()));
        for (std::size_t i = 1; i < g_text_table.size(); ++i)
            if (!first.contains(g_text_table[i].key))
                first.insert(g_text_table[i].key, i);
        storage = g_text_table.data();
        size = g_text_table.size();
    }
    void forget() { storage = nullptr; }
};

text_index& index_of_texts() {
    static text_index index;
    return index;
}

const text_entry* scan_for(const QString& key) {
    for (std::size_t i = 1; i < g_text_table.size(); ++i)
        if (g_text_table[i].key == key)
            return &g_text_table[i];
    return nullptr;
}

const text_entry* find_entry(const QString& key) {
    text_index& index = index_of_texts();
    if (!index.fits_table())
        index.rebuild();
    const auto at = index.first.constFind(key);
    if (at != index.first.cend() && g_text_table[*at].key == key)
        return &g_text_table[*at];
    const text_entry* entry = scan_for(key);
    if (entry || at != index.first.cend())
        index.forget(); // the table changed under the index
    return entry;
}

// The first "%<i>" that no further digit follows, so that "%1" is never the start of "%10".
qsizetype find_placeholder(const QString& text, const QString& token) {
    for (qsizetype at = text.indexOf(token); at >= 0; at = text.indexOf(token, at + 1)) {
        const qsizetype after = at + token.size();
        if (after >= text.size() || text[after] < QLatin1Char('0') || text[after] > QLatin1Char('9'))
            return at;
    }
    return -1;
}

} // namespace

void reset_text_table() {
    g_text_table.assign(1, text_entry{});
    index_of_texts().forget();
}

void load_language_texts(const QString& language_file, const QString& default_file) {
    g_text_table.assign(FIRST_TABLE_SIZE, text_entry{});
    index_of_texts().forget();
    std::size_t n = 0;
    try {
        // After a message the table keeps its spare empty entries and the chosen file is not read.
        if (!load_default(default_file, n))
            return;
    } catch (const open_failure&) {
        // A missing default file leaves every text at "?=" and its key.
    } catch (const std::exception&) {
        // A default file that cannot be read to its end keeps the entries read so far. It is damaged: said
        // once, or every text the file lost would show "?=" and its key without a word.
        show_message(VERSION_MESSAGE);
    }
    g_text_table.resize(n + 1);
    if (language_file != default_file)
        load_overlay(language_file);
}

QString get_text(const QString& key) {
    const text_entry* entry = find_entry(key);
    return entry ? entry->text : QStringLiteral("?=") + key;
}

// The copies share their characters with the entry, so an entry written since has other characters: the
// same characters where they were mean the same text under the same key. A table grown or shrunk may hold
// the key earlier now, so it is looked up again.
QString kept_text::get() {
    const bool same_table = storage_ == g_text_table.data() && size_ == g_text_table.size();
    if (same_table && index_ > 0 && index_ < g_text_table.size()) {
        const text_entry& e = g_text_table[index_];
        if (e.key.constData() == entry_key_.constData() && e.key.size() == entry_key_.size() &&
            e.text.constData() == text_.constData() && e.text.size() == text_.size())
            return text_;
    }
    const text_entry* entry = find_entry(key_);
    if (!entry) {
        index_ = 0;
        return QStringLiteral("?=") + key_;
    }
    index_ = std::size_t(entry - g_text_table.data());
    entry_key_ = entry->key;
    text_ = entry->text;
    storage_ = g_text_table.data();
    size_ = g_text_table.size();
    return text_;
}

QString get_text(const QString& key, const QStringList& arguments) {
    const text_entry* entry = find_entry(key);
    if (!entry)
        return QStringLiteral("?=") + key;
    QString text = entry->text;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString token = QLatin1Char('%') + QString::number(i);
        const qsizetype at = find_placeholder(text, token);
        if (at >= 0)
            text.replace(at, token.size(), arguments[i]);
    }
    return text;
}

bool read_language_file_info(const QString& path, language_file_info& info) {
    try {
        language_reader reader(path);
        info = read_file_start(reader).info;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void set_language_message_sink(language_message_sink sink) { message_sink() = std::move(sink); }
