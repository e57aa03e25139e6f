// Lines and typed numbers of the harbour scene files, and their berth block.
#include "core/scene_input.h"

#include "core/numbers.h"

#include <QStringList>

// Reads the fields of a scene file in order and counts those that fail instead of throwing. The
// line and number calls go through read, which catches input and overflow errors, notes where the
// first one began and applies the rule: under stop, later reads return false at once.
// read_berth_block takes the same path.
scene_input::scene_input(QString text, scene_errors rule) : in_(std::move(text)), rule_(rule) {}

bool scene_input::at_end() const { return in_.at_end() || (rule_ == scene_errors::stop && failed_); }

template <typename Read> bool scene_input::read(Read&& read_field) {
    if (rule_ == scene_errors::stop && failed_)
        return false;
    // Taken before the read, since a malformed number is used up and the position has then moved
    // on.
    const qsizetype at = in_.position();
    try {
        read_field();
        return true;
    } catch (const input_error&) {
    } catch (const overflow_error&) {
    }
    failed_ = true;
    if (errors_++ == 0)
        first_error_line_ = in_.line_at(at);
    return false;
}

bool scene_input::line(QString& field) {
    return read([&] { field = in_.read_line(); });
}

bool scene_input::number(double& field) {
    return read([&] { field = in_.read_number(); });
}

bool scene_input::number(int16_t& field) {
    return read([&] { field = to_integer(in_.read_number()); });
}

bool scene_input::number(int32_t& field) {
    return read([&] { field = to_long(in_.read_number()); });
}

bool scene_input::pair(double& x, double& y) {
    // Both are read before the results are combined; a short circuit would leave y unread after a
    // bad x, and the next field would take it.
    const bool got_x = number(x);
    const bool got_y = number(y);
    return got_x && got_y;
}

void read_berth_block(scene_input& in, berth_block& b) {
    in.pair(b.x1, b.y1);
    in.pair(b.x2, b.y2);
    in.line(b.kind);
    // A failed read keeps the old length, so this flag tells a fresh value from a leftover.
    b.length_read = in.number(b.max_ship_length);
    in.number(b.second);
}

QString PlyReadReport::text() const {
    if (!opened)
        return file + QStringLiteral(": cannot be opened");
    QStringList parts;
    if (unreadable > 0)
        parts << QStringLiteral("%1 field(s) could not be read, the first at line %2").arg(unreadable).arg(first_line);
    if (dropped > 0)
        parts << QStringLiteral("%1 entries beyond the arrays left out").arg(dropped);
    return parts.isEmpty() ? QString() : file + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}
