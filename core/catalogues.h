// Catalogue files: where they lie and in which order they are read, records and fields cut out of their text, the signature test and the loading report.
#pragma once

#include "core/globals.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Record tags of the three catalogues; a file holds records of one catalogue only.
inline const QString GOODS_TAG = QStringLiteral("good");
inline const QString SHIP_TYPE_TAG = QStringLiteral("ship");
inline const QString HARBOUR_TAG = QStringLiteral("town");

// The settings key of the catalogue salt: 12 characters appended to the signed text. Never logged or shown.
inline const QString CATALOGUE_SALT_KEY = QStringLiteral("CatalogueSalt");

// What the reader takes out of one catalogue text.
struct catalogue_text {
    QString timestamp;   // contents of the first <timestamp>, empty when there is none
    QString signature;   // contents of the first <signature>, empty when there is none
    QStringList records; // contents of every record element at 1..n; index 0 is empty
    bool too_nested = false; // records nest so deeply that cutting them out would take unbounded memory
};

// What one file gave while loading; catcheck prints it, the game does not read it.
struct catalogue_file_report {
    QString path;          // the file as the system names it
    QString tag;           // GOODS_TAG, SHIP_TYPE_TAG or HARBOUR_TAG
    bool opened = false;   // false: missing or unreadable, nothing loaded
    int16_t signature_ok = 0;
    int32_t records = 0;   // records added to the catalogue
    QStringList problems;  // every problem met, in order
};

// Queries

// The salt from the settings, or its built-in default.
QString catalogue_salt();
// The file's timestamp, signature and records, as the game's reader cuts them out.
catalogue_text cut_catalogue(const QString& text, const QString& tag);
// The digest the file's signature must equal (salt from catalogue_salt()).
QString catalogue_digest(const catalogue_text& file, const QString& tag);
QString catalogue_digest(const catalogue_text& file, const QString& tag, const QString& salt);
// 1 when the signature equals the digest exactly (letter case counts, nothing trimmed), else 0.
int16_t signature_test(const catalogue_text& file, const QString& tag);
// A path of the game's text under the data folder (g_app_path), as this system names it.
QString catalogue_path(const QString& relative);
// The "*.xml" files of a folder under the data folder (letter case ignored), in ascending order of their
// names, letter case ignored; none when the folder does not exist.
QStringList catalogue_folder_files(const QString& relative_folder);
// 1 when user_addons\goods, user_addons\harbors and user_addons\ships all exist and one of them holds a
// "*.xml" file; the test stops at the first missing folder.
int16_t check_user_addons();
// A picture or layout name from catalogue text that is to become part of a path: a plain file name
// holding no "..". Any other name is kept in its record but looked up as missing.
bool is_catalogue_file_name(const QString& name);
// Leading and trailing blanks removed; other white space stays, as in the game.
QString trim_blanks(const QString& text);

// The accepted ranges of a catalogue's numeric fields, by its record tag (catalogue_records.h).
std::span<const catalogue_range> catalogue_ranges(const QString& tag);

// Reading a record's fields. Every field is one guarded step: a value that cannot be stored (a number
// outside its field's accepted range, or outside a Long or Integer field) leaves the field as the slot held
// it and is noted as a problem.
class record_reader {
public:
    record_reader(const QString& record, QStringList& problems, int32_t record_number,
                  std::span<const catalogue_range> ranges);

    // The contents of the first <key> element of the record, the empty text when there is none.
    QString text(const QString& key) const;
    // The leading number of that text, 0 when there is none.
    double number(const QString& key) const;
    // file_value / divisor when file_value lies in the accepted range of range_key; otherwise an error
    // naming the value and the range.
    double accepted(double file_value, const QString& range_key, double divisor = 1) const;
    // accepted() of the key's own number.
    double accepted_number(const QString& key, double divisor = 1) const;

    void read(QString& field, const QString& key);
    void read_trimmed(QString& field, const QString& key);
    void read(double& field, const QString& key, double divisor = 1);
    void read(int32_t& field, const QString& key); // nearest Long, halves to even
    void read(int16_t& field, const QString& key); // nearest Integer, halves to even
    // Any other step of filling the record, guarded the same way.
    void step(const QString& name, const std::function<void()>& action);
    // A problem the filler met (also shown to the player where the game shows it).
    void note(const QString& problem);

private:
    const QString& record_;
    QStringList& problems_;
    int32_t record_number_;
    std::span<const catalogue_range> ranges_;
};

// Operations

// Reads one catalogue file: the not-found message when it cannot be opened, else the signature test
// (glob_scenexml_modified set on a mismatch) and add_record for each record in file order, with the
// file's flag. add_record grows the catalogue and fills the slot through the reader.
void read_catalogue_file(const QString& path, const QString& tag, const QString& not_found_message,
                         const std::function<void(record_reader& reader, int16_t signature_ok)>& add_record);
// Reads one file onto the end of a catalogue: with reset 1 its count becomes 0 first (capacity and old slots
// stay); each record makes room (growth), is filled at index count by fill(index, reader, signature_ok) and
// counted.
template <typename Record, typename Fill>
void read_catalogue_records(const QString& path, int16_t reset, const QString& tag, const QString& not_found_message,
                            std::vector<Record>& array, int32_t& count, int32_t& capacity, Fill fill) {
    if (reset == 1)
        count = 0;
    read_catalogue_file(path, tag, not_found_message, [&](record_reader& reader, int16_t signature_ok) {
        make_room_for_record(array, count, capacity);
        fill(count, reader, signature_ok);
        ++count;
    });
}
// Reads every "*.xml" file of a folder (catalogue_folder_files) with read_file.
void read_catalogue_folder(const QString& relative_folder, const std::function<void(const QString& path)>& read_file);
// What the three loaders share: the catalogue's report cleared, its main file read from scratch (reset 1),
// then the files of each extra folder appended in order (reset 0).
void load_catalogue(const QString& tag, const QString& main_file, const QStringList& extra_folders,
                    const std::function<void(const QString& path, int16_t reset)>& read_file);

// The loading report: one entry per file a loader tried, since the last start of that catalogue's loader.
const std::vector<catalogue_file_report>& catalogue_reports();
void clear_catalogue_reports();
// Forgets the entries of one catalogue (its loader starts again).
void clear_catalogue_reports(const QString& tag);
