// Reading a save file's plain layer: elements by key, numbers and lists as the reader takes them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <stdexcept>

// A file whose contents cannot belong to this game: the load stops, the running game stays, and the player
// is told the reason (in their words).
class bad_save_file : public std::runtime_error {
public:
    explicit bad_save_file(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

// The range a field of the file may hold; a value outside it (or not finite) refuses the file.
struct value_range {
    double low;
    double high;
};
// The value of `key`, refused when it lies outside `range`.
double checked_value(const QString& key, double value, value_range range);
// The reasons a file is refused, in the player's words.
QString damaged_reason(const QString& what);
QString value_reason(const QString& key, const QString& text);

// The plain layer, or one ship's or harbour's block of it. An element is found by its complete opening
// text "<key>"; the first occurrence counts. The first lookup indexes every opening tag once, so that a
// lookup costs the same wherever the element lies.
class save_text {
public:
    explicit save_text(QString text) : text_(std::move(text)) {}
    save_text(const save_text&) = delete;
    save_text& operator=(const save_text&) = delete;

    // The element's contents; empty when missing or not closed.
    QString text(const QString& key) const;
    QString text(const QString& key, int32_t index) const { return text(key + QString::number(index)); }
    // The number written at the start of the element, 0 when missing. Raises overflow_error for a whole
    // number beyond 32 bits, so that the assignment is skipped.
    double real(const QString& key) const;
    double real(const QString& key, int32_t index) const { return real(key + QString::number(index)); }
    int32_t whole(const QString& key) const;
    int32_t whole(const QString& key, int32_t index) const { return whole(key + QString::number(index)); }
    // The same, refused (bad_save_file) outside the range: a missing element reads 0 and must fit too.
    double real(const QString& key, value_range range) const { return checked_value(key, real(key), range); }
    double real(const QString& key, int32_t index, value_range range) const {
        return real(key + QString::number(index), range);
    }
    int32_t whole(const QString& key, value_range range) const;
    int32_t whole(const QString& key, int32_t index, value_range range) const {
        return whole(key + QString::number(index), range);
    }
    // Whether the element is there and closed (its contents may be empty).
    bool has(const QString& key) const;
    bool has(const QString& key, int32_t index) const { return has(key + QString::number(index)); }
    // How many times the text holds `prefix` (an opening tag's start): a bound for counts read from it.
    int32_t occurrences(const QString& prefix) const { return int32_t(text_.count(prefix)); }
    const QString& all() const { return text_; }

private:
    void build_index() const;

    QString text_;
    mutable QHash<QStringView, qsizetype> first_; // tag -> position of its first "<"
    mutable bool indexed_ = false;
};

// A list element's fields, each followed by ";", taken from the front one at a time.
class save_list {
public:
    explicit save_list(QString text) : text_(std::move(text)) {}
    // Takes the next field; false when no ";" is left (the list stays as it is).
    bool next(double& value);
    // The next field as a whole number, rounded halves to even; false when none is left. Raises
    // overflow_error for a field beyond 32 bits (the field is taken all the same).
    bool next(int32_t& value);
    // The next field checked against its range, refused when missing or outside (`what` names it).
    double take(const QString& what, value_range range);
    int32_t take_whole(const QString& what, value_range range);
    // Fields still in the list.
    int32_t left() const { return int32_t(QStringView(text_).mid(at_).count(QLatin1Char(';'))); }

private:
    QString text_;
    qsizetype at_ = 0;
};
