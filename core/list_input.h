// Reading a text as the game's sequential file input does: whole lines and list-directed numbers.
#pragma once

#include <QString>

#include <stdexcept>

// A number that cannot be read, or the end of the text where a line or a number was expected.
class input_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines end in CR LF, CR or LF. A number skips blanks, tabs and line ends before it and ends at a comma,
// a blank or its line's end; the comma or line end that ends it is consumed, so that the line after a
// number that ends its line is read next. The decimal mark is ".".
class list_input {
public:
    explicit list_input(QString text);

    bool at_end() const { return pos_ >= text_.size(); }
    // Where the reading stands, and the line (from 1) of the first item at or after a position: the line a
    // read that starts there reports.
    qsizetype position() const { return pos_; }
    qsizetype line_at(qsizetype position) const;
    // The rest of the current line; input_error at the end of the text.
    QString read_line();
    // The next number; input_error when the item is no number or the text ends first. An empty item
    // (two commas in a row) reads as 0.
    double read_number();

private:
    bool at_line_end() const;
    void skip_line_end();

    QString text_;
    qsizetype pos_ = 0;
};
