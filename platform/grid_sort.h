// The grid's row sorts: its sort orders, how it reads numbers from cell texts, and a stable order.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Sort orders by the grid control's numbers. Every sort is stable: rows that rank equal keep their order.
enum class grid_sort {
    generic_ascending = 1,      ///< numbers as numbers when both texts are numbers, else texts ignoring case
    numeric_ascending = 3,      ///< by the number each text starts with (grid_number)
    numeric_descending = 4,
    text_ascending_no_case = 5,
    text_ascending = 7,         ///< by character codes
    custom = 9,                 ///< through the grid's compare callback
};

// The number a money-like text starts with: leading blanks, a sign, digits with "," between groups of
// digits, "." and decimals; whatever follows (" USD", " days") is ignored. Nothing when no digit comes.
// `used` receives how many characters the number took.
std::optional<double> leading_number(const QString& text, int* used = nullptr);
// The numeric sorts' value of a cell: its leading number, 0 for a text without one ("-", "").
double grid_number(const QString& text);
// A text that is nothing but a number (blanks around it allowed): what the generic sort ranks as a number.
std::optional<double> whole_number(const QString& text);

// The order of the items 0..count-1 under compare (negative: the first goes before the second; positive:
// after; 0: equal, kept in order). A merge sort, so a compare that contradicts itself (a caller's
// callback) still ends with every item placed exactly once.
std::vector<int> stable_order(int count, const std::function<int(int, int)>& compare);
