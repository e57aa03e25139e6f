// The language text table: every text the game shows, by key, from the language files.
#pragma once

#include "core/formats.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One entry of the table; entry 0 is always empty and never looked up.
struct text_entry {
    QString key;
    QString text;
};

// The loaded texts in the order of the default file, each with the chosen language's text where it has one.
extern std::vector<text_entry> g_text_table;

// What the title lines of a language file say: the start-up screen lists the files by them.
struct language_file_info {
    QString title;
    double version = 0;
    QString contributor; // "Unknown" for versions 100 and 101
};
constexpr double LANGUAGE_FILE_MIN_VERSION = 100;
constexpr double LANGUAGE_FILE_HEADER_VERSION = 102; // header lines "#..." from this version on

// Queries
QString get_text(const QString& key);
// The text with "%0", "%1", ... replaced by the arguments in turn; a placeholder is a whole token.
QString get_text(const QString& key, const QStringList& arguments);
template <typename... Args> QString get_text(const QString& key, const Args&... arguments);
// Reads a language file's title, version and contributor; false when the file cannot be read.
bool read_language_file_info(const QString& path, language_file_info& info);

// A text looked up once and read again while the table's entry still holds it: the fills that write the
// same few texts on every row of every list. It answers as get_text does.
class kept_text {
public:
    explicit kept_text(const char* key) : key_(QString::fromLatin1(key)) {}
    QString get();

private:
    QString key_;
    const text_entry* storage_ = nullptr; ///< the table the entry was found in, and its size
    std::size_t size_ = 0;
    std::size_t index_ = 0; ///< the entry found last; 0 none
    QString entry_key_, text_; ///< shared with that entry while it is unchanged
};

// Operations
// Makes the table one empty entry: every lookup gives "?=" and the key.
void reset_text_table();
// Loads default_file, then overlays language_file unless both paths are the same text. Shows the
// messages for an unknown version and a wrong line count, and the version message once for a default file
// that ends inside a record; other failures keep what was read. Files are read only when they are regular
// files of a sane size: anything else counts as missing.
void load_language_texts(const QString& language_file, const QString& default_file);

// Where the loader's messages go; the screens install their message box. Unset, they go to the log.
using language_message_sink = std::function<void(const QString& message)>;
void set_language_message_sink(language_message_sink sink);

// ---- argument conversion ----

inline QString text_argument(const QString& v) { return v; }
inline QString text_argument(const char* v) { return QString::fromUtf8(v); }
inline QString text_argument(QChar v) { return QString(v); }
template <typename T> QString text_argument(const T& v) { return number_text(v); }

template <typename... Args> QString get_text(const QString& key, const Args&... arguments) {
    return get_text(key, QStringList{text_argument(arguments)...});
}
