// The hall of fame's file, its signature checked before a name is shown; the program never writes it.
#include "online/hall_of_fame.h"

#include "core/codec.h"
#include "core/globals.h"
#include "core/paths.h"
#include "online/online_connection.h"
#include "platform/regular_file.h"

#include <QRegularExpression>

namespace {

const QString SIGNED_SEPARATOR = QStringLiteral("---");
constexpr qint64 FAME_FILE_LIMIT = qint64(4) << 20;

// The file's lines as the game reads them: each ends at CR LF, a lone CR or a lone LF.
std::vector<QString> lines_of(const QString& text) {
    static const QRegularExpression line_end(QStringLiteral("\r\n|\r|\n"));
    QStringList parts = text.split(line_end);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast(); // the end of the last line, not a line of its own
    return {parts.begin(), parts.end()};
}

fame_list read_signed_form(const std::vector<QString>& lines) {
    fame_list list;
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QString data, signature;
    clsOnlineConnection::CutBlocks(text, SIGNED_SEPARATOR, data, signature);
    QString verified = clsOnlineConnection::CrLfToLf(data);
    clsOnlineConnection::VerifySignature(verified, signature);
    if (data.isEmpty() || verified.isEmpty()) {
        list.outcome = fame_outcome::altered;
        return list;
    }
    QString rest = data;
    while (!rest.isEmpty())
        list.names.push_back(clsOnlineConnection::StripWord(rest, QStringLiteral("\n")).trimmed());
    return list;
}

// What stands under the file's name when it could not be read.
fame_outcome refused_outcome(const QString& file) {
    switch (why_refused(file, FAME_FILE_LIMIT)) {
    case file_refusal::missing:
    case file_refusal::link_loop:
        return fame_outcome::missing;
    case file_refusal::not_regular:
        return fame_outcome::not_a_file;
    case file_refusal::too_large:
        return fame_outcome::too_large;
    case file_refusal::unreadable:
    case file_refusal::none:
        break;
    }
    return fame_outcome::no_access;
}

} // namespace

QString fame_file() { return game_path(g_app_path + QStringLiteral("fame\\platinum.txt")); }

QString fame_message(fame_outcome outcome) {
    switch (outcome) {
    case fame_outcome::missing:
        return QStringLiteral("Sorry a file is missing.");
    case fame_outcome::not_a_file:
        return QStringLiteral("Sorry, the hall of fame file is a folder, a pipe or a device, not a file.");
    case fame_outcome::too_large:
        return QStringLiteral("Sorry, the hall of fame file is too large to be the list of names.");
    case fame_outcome::no_access:
        return QStringLiteral("Sorry, the hall of fame file could not be read.");
    case fame_outcome::modified:
        return QStringLiteral("Sorry the hall of fame file has been modified.");
    case fame_outcome::altered:
        return QStringLiteral("The Hall of Fame has been altered");
    default:
        return {};
    }
}

std::array<fame_row, FAME_PAGE_ROWS> fame_page(const fame_list& list, int32_t start) {
    std::array<fame_row, FAME_PAGE_ROWS> rows;
    for (int32_t r = 0; r < FAME_PAGE_ROWS; ++r) {
        const int64_t index = int64_t(start) + r;
        if (index >= 1 && index <= list.last())
            rows.at(std::size_t(r)) = {QString::number(index), list.names.at(std::size_t(index))};
    }
    return rows;
}

int32_t fame_next_page(int32_t start, int32_t last) {
    const int32_t next = start + FAME_PAGE_ROWS;
    return next > last ? 1 : next;
}

int32_t fame_previous_page(int32_t start, int32_t last) {
    int32_t previous = start - FAME_PAGE_ROWS;
    if (previous <= 1 - FAME_PAGE_ROWS) // the first page was shown: on to the last names
        previous = last - (FAME_PAGE_ROWS - 1);
    return previous < 1 ? 1 : previous;
}

fame_list read_fame_file(const QString& file) {
    const std::optional<QByteArray> bytes = read_regular_file(file, FAME_FILE_LIMIT);
    if (!bytes) {
        fame_list refused;
        refused.outcome = refused_outcome(file);
        return refused;
    }
    const std::vector<QString> lines = lines_of(decode_1252(*bytes));
    if (!lines.empty() && lines.front().trimmed() == SIGNED_SEPARATOR)
        return read_signed_form(lines);
    // The old form's check value is a digest with a salt the program itself must hold, so anyone with the
    // program can make one for names of their own: only the signed form is shown.
    fame_list refused;
    refused.outcome = fame_outcome::modified;
    return refused;
}
