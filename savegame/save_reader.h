// Reading a save file's plain layer: elements by key, numbers and lists as the reader takes them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <stdexcept>

// A file whose contents cannot belong to a game (an index outside its table, an impossible count): the
// load stops and the game is reset.
class bad_save_file : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    // Fields still in the list.
    int32_t left() const { return int32_t(QStringView(text_).mid(at_).count(QLatin1Char(';'))); }

private:
    QString text_;
    qsizetype at_ = 0;
};
