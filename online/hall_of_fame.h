// The hall of fame's list: fame\platinum.txt in its signed form, and the pages of 50 names the screen shows.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int32_t FAME_PAGE_ROWS = 50;

enum class fame_outcome {
    shown,      ///< the names were read (maybe none)
    missing,    ///< there is no such file: "Sorry a file is missing."
    not_a_file, ///< a folder, a FIFO or a device stands under the file's name
    too_large,  ///< a file beyond the hall of fame's 4 MB, which no list of names reaches
    no_access,  ///< the file is there but cannot be read
    modified,   ///< the old form, whose check value anyone can make: "Sorry the hall of fame file has been modified."
    altered,    ///< signed form without data or with a refused signature: "The Hall of Fame has been altered"
    unreadable, ///< signed form that could not be read: nothing is said
};

struct fame_list {
    std::vector<QString> names{QString()}; ///< index 0 holds nothing; the names stand at 1..n in file order
    fame_outcome outcome = fame_outcome::shown;
    int32_t last() const { return int32_t(names.size()) - 1; }
};

struct fame_row {
    QString count; ///< the rank in decimal, empty beyond the last name
    QString name;
};

// Queries

// g_app_path's fame\platinum.txt.
QString fame_file();
// The message the player sees for an outcome; empty for shown and unreadable.
QString fame_message(fame_outcome outcome);
// The 50 rows of the page whose first row shows name `start`.
std::array<fame_row, FAME_PAGE_ROWS> fame_page(const fame_list& list, int32_t start);
// The first index of the next and of the previous page; the list wraps round at both ends.
int32_t fame_next_page(int32_t start, int32_t last);
int32_t fame_previous_page(int32_t start, int32_t last);

// Operations

// Reads and checks the file; a refused file gives no names.
fame_list read_fame_file(const QString& file);
