// The network lines' numbers and fields: the invariant number forms, the tolerant readers and the field cutters.
#pragma once

#include <QString>

#include <cstdint>

// Queries

// The signed form: a blank before zero and positive values, "-" before negative ones, "." as decimal point.
QString net_signed(double value);
// The trimmed form: the signed form without its leading blank.
QString net_trimmed(double value);

// A numeric field: blanks skipped, read up to the first character that cannot continue the number; an empty
// or non-numeric field is 0. The whole-number readers round halves to even and give 0 outside their width.
double read_net_double(const QString& field);
int16_t read_net_integer(const QString& field);
int32_t read_net_long(const QString& field);

// Operations: each takes the text before the first ";" of `rest` as the field and leaves what follows that ";"
// in `rest`; with no ";" left the whole rest is the field and `rest` becomes empty.

QString cut_net_field(QString& rest);
double cut_net_double(QString& rest);
int16_t cut_net_integer(QString& rest);
int32_t cut_net_long(QString& rest);
