// The network lines' numbers and fields.
#include "network/net_lines.h"

#include "core/formats.h"
#include "core/numbers.h"

#include <cmath>

// Numbers become line fields and back: the cutters shorten the caller's string from the left, so
// calls must follow field order, and whole-number readers round what read_net_double yields.
QString net_signed(double value) { return double_str(value); }

QString net_trimmed(double value) {
    const QString s = double_str(value);
    return s.startsWith(QLatin1Char(' ')) ? s.mid(1) : s;
}

double read_net_double(const QString& field) {
    // Hexadecimal and octal forms are no part of the lines' number forms.
    if (field.trimmed().startsWith(QLatin1Char('&')))
        return 0;
    return val_number(field);
}

int16_t read_net_integer(const QString& field) {
    const double v = read_net_double(field);
    const double r = round_half_even(v);
    // The range is tested after rounding and before the cast: 32767.4 gives 32767, but 32767.5
    // rounds to 32768 and gives 0. NaN fails both comparisons, so it gives 0 too.
    return r >= -32768.0 && r <= 32767.0 ? int16_t(r) : int16_t(0);
}

int32_t read_net_long(const QString& field) {
    const double v = read_net_double(field);
    const double r = round_half_even(v);
    return r >= -2147483648.0 && r <= 2147483647.0 ? int32_t(r) : 0;
}

QString cut_net_field(QString& rest) {
    const qsizetype at = rest.indexOf(QLatin1Char(';'));
    QString field;
    // "5;;7" yields "5", "", "7", then empty fields on further calls, so a missing field looks
    // like an empty one.
    if (at < 0) {
        field = rest;
        rest.clear();
    } else {
        field = rest.left(at);
        rest = rest.mid(at + 1);
    }
    return field;
}

double cut_net_double(QString& rest) { return read_net_double(cut_net_field(rest)); }
int16_t cut_net_integer(QString& rest) { return read_net_integer(cut_net_field(rest)); }
int32_t cut_net_long(QString& rest) { return read_net_long(cut_net_field(rest)); }
