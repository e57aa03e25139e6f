// Reading the text of the harbour scene files: lines and typed numbers with the game's two error rules, and
// the berth block that both the harbour catalogue's berth counter and the 2D simulator's scene loader read.
#pragma once

#include "core/list_input.h"

#include <QString>

#include <cstdint>

// What a field that cannot be read does to the rest of the reading.
enum class scene_errors {
    skip_field, // the field keeps its value and reading goes on (the simulator's loader)
    stop,       // reading ends there: every later read fails and reads nothing (the berth counter)
};

// A failed read leaves its field as it was. A malformed number is used up; at the end of the text nothing is.
class scene_input {
public:
    scene_input(QString text, scene_errors rule);

    // True at the end of the text, and in the stop rule once a read has failed.
    bool at_end() const;
    // The rest of the current line.
    bool line(QString& field);
    bool number(double& field);
    // A number into a 16-bit or 32-bit field: the nearest whole number, halves to even; a value the field
    // cannot hold is a failed read.
    bool number(int16_t& field);
    bool number(int32_t& field);
    // A pair x, y.
    bool pair(double& x, double& y);

    // Reads that failed so far, and the line of the first (0 when none failed).
    int32_t errors() const { return errors_; }
    qsizetype first_error_line() const { return first_error_line_; }

private:
    template <typename Read> bool read(Read&& read_field);

    list_input in_;
    scene_errors rule_;
    bool failed_ = false;
    int32_t errors_ = 0;
    qsizetype first_error_line_ = 0;
};

// What reading one scene or outline file met. The game's loaders show no message; the report names the file
// for the tools and the tests.
struct PlyReadReport {
    QString file;
    bool opened = false;
    int32_t unreadable = 0;       ///< fields that could not be read (each kept its last value)
    qsizetype first_line = 0;     ///< the line of the first of them
    int32_t dropped = 0;          ///< entries beyond the arrays, read and left out
    // One line naming the file and what went wrong; empty for a file read cleanly.
    QString text() const;
};

// The fields of a "berth" block after its keyword line, in file order.
struct berth_block {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; ///< the quay line's two ends, file units as read (y not negated)
    QString kind;                          ///< ship-kind word ("Liner", "RoRo", "Tanker", ...)
    double max_ship_length = 0;            ///< longest ship the berth takes, m
    double second = 0;                     ///< read and not used
    bool length_read = false;              ///< whether max_ship_length was read by the last call
};

// Reads one berth block into b; fields that fail follow the input's rule.
void read_berth_block(scene_input& in, berth_block& b);
