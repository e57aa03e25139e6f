// Number texts (the game's patterns and the classic conversions) and reading numbers back.
#pragma once

#include <QString>

#include <cstdint>
#include <type_traits>

// Every text here is the same in every locale: "," groups thousands and "." marks decimals.

// Number patterns: "0" a digit always written, "#" a digit written only when significant, "," in the
// whole part groups thousands, the first "." is the decimal mark, "%" multiplies by 100; any other
// character (or one quoted or after "\") is written as it stands. Rounded halves to even.
QString format_value(double value, const QString& pattern);
// "#,##0.00", with NUL characters turned into the no-break space as the game does.
QString format_money(double amount);
// The amount as format_money writes it, to the cent: a limit the player reads is the limit that holds.
double money_amount(double amount);

// The classic conversions of numbers to text (the game's Str and CStr), 15 significant digits for
// Double and 7 for Single, an exponent ("1E+20") beyond that.
// Plain conversion: a leading blank for non-negative numbers and no "0" before the point (" 5", "-3.5",
// " .25").
QString double_str(double v);
QString single_str(float v);
// As text without a sign blank ("5", "-3.5", "0.25"): what a number becomes when text is expected.
QString double_text(double v);
QString single_text(float v);

template <typename T> QString number_str(T v) {
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_same_v<T, bool>)
        return v ? QStringLiteral("True") : QStringLiteral("False");
    else if constexpr (std::is_same_v<T, float>)
        return single_str(v);
    else
        return double_str(double(v));
}
template <typename T> QString number_text(T v) {
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_same_v<T, bool>)
        return v ? QStringLiteral("True") : QStringLiteral("False");
    else if constexpr (std::is_same_v<T, float>)
        return single_text(v);
    else
        return double_text(double(v));
}

// Reads the leading number of a text, as the game's Val: blanks, tabs and line feeds anywhere are
// skipped; a sign, digits, one "." and an exponent ("E" or "D") are read up to the first character that
// cannot continue the number; "&H" and "&O" start hexadecimal and octal whole numbers. No number gives 0.
double val_number(const QString& text);

// A money text back to a number; the later of "." and "," is the decimal mark, a minus before the first digit
// makes it negative.
double parse_money(const QString& text);
// The characters "0" to "9" of the text, in their order.
QString keep_digits(const QString& text);
// An amount the player typed: the first "," becomes ".", then the leading number is read.
double parse_decimal(const QString& text);

